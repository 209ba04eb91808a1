/*
 * Each case in the table edits an LUnitControl whose link words form two groups, then compares the
 * frames and marked channels a RecordingSink captured with the expected ones, and reads the stored
 * values back. The main loop reloads the defaults and reruns SetUp before every case, so no case
 * sees another's edits. Further tests cover resets that send every band appended, a unit with no
 * sink, link words where the edited channel is listed by no lower channel, and CopyChannel, which
 * copies processing fields while the target keeps its own link, name, routing and mix.
 */
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "model/LUnitControl.h"

namespace
{

// Put on the sink by SetUp and expected as the first field of every Sent that the cases build.
constexpr uint8_t kSetterDeviceId = 7;

// Inputs A and B linked under A; outputs 1 and 2 linked under output 1; all others alone.
class LinkedModel : public ::testing::Test
{
  protected:
    // Channels 0 to 2 are the inputs and 3 to 8 the outputs, and a word's bits count from the
    // first channel of its own side, so 0x03 on channel 3 names outputs 1 and 2. On the fixture's
    // first SetUp the links are set before any sink is attached, but when a test body calls SetUp
    // again the sink is already there and SetLink sends frames, so callers clear the recording
    // afterwards.
    void SetUp() override
    {
        // Word 0 on channels 1 and 4 leaves them to be listed by channels 0 and 3, while 0x04,
        // 0x08, 0x10 and 0x20 list only the channel's own bit.
        const uint16_t words[9] = {0x03, 0, 0x04, 0x03, 0, 0x04, 0x08, 0x10, 0x20};
        for (int ch = 0; ch < 9; ++ch)
            unit.SetLink(ch, words[ch]);
        sink.deviceId = kSetterDeviceId;
        unit.SetSink(&sink);
    }

    LUnitControl unit;
    // Collects, in order, every frame sent and every channel marked; the cases compare both
    // vectors whole.
    RecordingSink sink;
};

// Expected frame for this device with its last field false, the form nearly every setter produces.
Sent Coalesced(uint8_t code, std::vector<uint8_t> payload)
{
    return {kSetterDeviceId, code, std::move(payload), false};
}
// Expected frame with its last field true, as the link, name, test-signal and reset cases expect.
Sent Appended(uint8_t code, std::vector<uint8_t> payload)
{
    return {kSetterDeviceId, code, std::move(payload), true};
}

struct Case {
    const char* name;
    // Runs the setter calls on a unit freshly loaded with defaults and links.
    std::function<void(LUnitControl&)> edit;
    // Every frame expected, in sending order; an extra or missing frame fails the case.
    std::vector<Sent> frames;
    std::vector<int> marked; // in both modes
    // Reads the stored values back, including channels outside the group that must keep their
    // defaults.
    std::function<void(const LUnitControl&)> check;
};

// In the expected payloads the channel comes first, then the band where there is one, and each
// 16-bit field is sent low byte first: 300 is 0x012C, so it goes out as 0x2C, 0x01.
const Case kCases[] = {
    {"gate of input B stored into A and B",
     [](LUnitControl& u) {
         // B is listed by A's word, so the values land in both A and B, yet the single frame names
         // channel 1 alone.
         u.SetGate(1, GateParam{10, 200, 300, 150});
     },
     {Coalesced(62, Bytes({1, 10, 0, 200, 0, 0x2C, 0x01, 150, 0}))},
     {},
     [](const LUnitControl& u) {
         for (int ch : {0, 1}) {
             EXPECT_EQ(u.GetGate(ch).release, 200);
             EXPECT_EQ(u.GetGate(ch).hold, 300);
         }
         // Input C is alone and keeps the default release of 99.
         EXPECT_EQ(u.GetGate(2).release, 99);
     }},
    {"compressor of output 2 stored into outputs 1 and 2",
     [](LUnitControl& u) {
         // Each of the five fields goes out as two bytes; the release of 600 is 0x0258, sent as
         // 0x58, 0x02.
         u.SetComp(4, CompParam{3, 20, 600, 5, 190});
     },
     {Coalesced(48, Bytes({4, 3, 0, 20, 0, 0x58, 0x02, 5, 0, 190, 0}))},
     {},
     [](const LUnitControl& u) {
         EXPECT_EQ(u.GetComp(3).ratio, 3);
         EXPECT_EQ(u.GetComp(4).release, 600);
         // Output 3 is outside the group and keeps ratio 0.
         EXPECT_EQ(u.GetComp(5).ratio, 0);
     }},
    {"limiter of output 2",
     [](LUnitControl& u) {
         // The release of 700 is 0x02BC, sent as 0xBC, 0x02.
         u.SetLimit(4, LimitParam{30, 700, 2, 210});
     },
     {Coalesced(63, Bytes({4, 30, 0, 0xBC, 0x02, 2, 0, 210, 0}))},
     {},
     [](const LUnitControl& u) {
         EXPECT_EQ(u.GetLimit(3).release, 700);
         EXPECT_EQ(u.GetLimit(4).threshold, 210);
         EXPECT_EQ(u.GetLimit(5).release, 499);
     }},
    {"PEQ band of input B with bypass",
     [](LUnitControl& u) {
         // The last argument is the bypass flag; it goes out as the payload's last byte after gain
         // and frequency (two bytes each), then Q and type (one byte each).
         u.SetPeq(1, 3, PeqBand{130, 150, 40, 2}, 1);
     },
     {Coalesced(51, Bytes({1, 3, 130, 0, 150, 0, 40, 2, 1}))},
     {1},
     [](const LUnitControl& u) {
         for (int ch : {0, 1}) {
             EXPECT_EQ(u.GetPeq(ch, 3).freq, 150);
             EXPECT_EQ(u.GetPeq(ch, 3).type, 2);
             EXPECT_TRUE(u.GetPeqBypass(ch, 3));
         }
         // Input C keeps band 3's default frequency of 140 and its bypass stays clear.
         EXPECT_EQ(u.GetPeq(2, 3).freq, 140);
         EXPECT_FALSE(u.GetPeqBypass(2, 3));
     }},
    {"PEQ band of output 1 clears the bypass bit",
     [](LUnitControl& u) {
         // Both calls mark channel 3; the second one, with flag 0, must clear the bypass the first
         // one set in both outputs of the group.
         u.SetPeq(3, 8, PeqBand{100, 285, 35, 0}, 1);
         u.SetPeq(3, 8, PeqBand{110, 285, 35, 0}, 0);
     },
     {Coalesced(51, Bytes({3, 8, 100, 0, 0x1D, 0x01, 35, 0, 1})),
      Coalesced(51, Bytes({3, 8, 110, 0, 0x1D, 0x01, 35, 0, 0}))},
     {3, 3},
     [](const LUnitControl& u) {
         for (int ch : {3, 4}) {
             EXPECT_EQ(u.GetPeq(ch, 8).gain, 110);
             EXPECT_FALSE(u.GetPeqBypass(ch, 8));
         }
     }},
    {"GEQ band of input B",
     [](LUnitControl& u) { u.SetGeq(1, 30, 200); },
     {Coalesced(72, Bytes({1, 30, 200, 0}))},
     {1},
     [](const LUnitControl& u) {
         // Band 30's default of 120 stays on input C, which is outside A's group.
         EXPECT_EQ(u.GetGeq(0, 30), 200);
         EXPECT_EQ(u.GetGeq(1, 30), 200);
         EXPECT_EQ(u.GetGeq(2, 30), 120);
     }},
    {"GEQ on an output stores nothing but is still sent",
     [](LUnitControl& u) { u.SetGeq(5, 4, 99); },
     {Coalesced(72, Bytes({5, 4, 99, 0}))},
     {5},
     [](const LUnitControl& u) {
         // SetGeq on an output still sends a frame and marks channel 5, yet no input's band
         // changes.
         for (int in = 0; in < 3; ++in)
             EXPECT_EQ(u.GetGeq(in, 4), 120);
     }},
    {"high pass keeps the low-pass half",
     [](LUnitControl& u) {
         // SetHighPass takes only hpFreq and hpSlope from the XoverParam; the low-pass values 250
         // and 7 must not be stored or sent.
         u.SetHighPass(4, XoverParam{100, 250, 5, 7});
     },
     {Coalesced(50, Bytes({4, 100, 0, 5}))},
     {4},
     [](const LUnitControl& u) {
         for (int ch : {3, 4}) {
             const XoverParam x = u.GetXover(ch);
             EXPECT_EQ(x.hpFreq, 100);
             EXPECT_EQ(x.hpSlope, 5);
             // 300 with slope 0 is the outputs' default low-pass half, still in place.
             EXPECT_EQ(x.lpFreq, 300);
             EXPECT_EQ(x.lpSlope, 0);
         }
         // Output 3 is outside the group and its high pass stays at 0.
         EXPECT_EQ(u.GetXover(5).hpFreq, 0);
     }},
    {"low pass keeps the high-pass half",
     [](LUnitControl& u) {
         // SetLowPass takes only lpFreq and lpSlope; the payload is the channel, 250 as two bytes
         // and slope 7.
         u.SetLowPass(1, XoverParam{100, 250, 5, 7});
     },
     {Coalesced(49, Bytes({1, 250, 0, 7}))},
     {1},
     [](const LUnitControl& u) {
         for (int ch : {0, 1}) {
             const XoverParam x = u.GetXover(ch);
             EXPECT_EQ(x.hpFreq, 0);
             EXPECT_EQ(x.hpSlope, 0);
             EXPECT_EQ(x.lpFreq, 250);
             EXPECT_EQ(x.lpSlope, 7);
         }
     }},
    {"gain of output 2 stored into outputs 1 and 2, sent once for output 2",
     [](LUnitControl& u) { u.SetGain(4, 300); },
     {Coalesced(52, Bytes({4, 0x2C, 0x01}))},
     {},
     [](const LUnitControl& u) {
         // The value goes into both outputs of the group, while the one frame names channel 4.
         EXPECT_EQ(u.GetGain(3), 300);
         EXPECT_EQ(u.GetGain(4), 300);
         EXPECT_EQ(u.GetGain(5), 280);
     }},
    {"delay above the int16 range",
     [](LUnitControl& u) { u.SetDelay(1, 65280); },
     {Coalesced(56, Bytes({1, 0x00, 0xFF}))},
     {},
     [](const LUnitControl& u) {
         // 65280 is 0xFF00, above the int16 range; it is stored and read back whole and sent as
         // 0x00, 0xFF.
         EXPECT_EQ(u.GetDelay(0), 65280);
         EXPECT_EQ(u.GetDelay(1), 65280);
         EXPECT_EQ(u.GetDelay(2), 0);
     }},
    {"polarity of output 1",
     [](LUnitControl& u) { u.SetPolarity(3, 1); },
     {Coalesced(54, Bytes({3, 1}))},
     {},
     [](const LUnitControl& u) {
         EXPECT_TRUE(u.GetPolarity(3));
         EXPECT_TRUE(u.GetPolarity(4));
         EXPECT_FALSE(u.GetPolarity(5));
     }},
    {"mute of input B sets both bits",
     [](LUnitControl& u) { u.SetMute(1, 1); },
     {Coalesced(53, Bytes({1, 1}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetImage().inputMute, 0x03); }},
    {"unmute of output 2 clears both bits",
     [](LUnitControl& u) {
         // Trace: muting 4 sets bits 0 and 1 (0x03), muting 5 adds bit 2 (0x07), and unmuting 4
         // clears bits 0 and 1 for both outputs of the group, leaving 0x04.
         u.SetMute(4, 1);
         u.SetMute(5, 1);
         u.SetMute(4, 0);
     },
     {Coalesced(53, Bytes({4, 1})), Coalesced(53, Bytes({5, 1})), Coalesced(53, Bytes({4, 0}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetImage().outputMute, 0x04); }},
    {"matrix on for output 1 input B",
     [](LUnitControl& u) { u.SetMatrix(3, 1, true); },
     {Coalesced(58, Bytes({3, 0x03}))},
     {},
     [](const LUnitControl& u) {
         // The payload carries the whole resulting mask: output 1's default bit 0x01 plus input
         // B's bit 0x02 gives 0x03.
         EXPECT_EQ(u.GetMatrix(3), 0x03);
         EXPECT_EQ(u.GetMatrix(4), 0x02); // routing is not shared by the group
     }},
    {"matrix off for output 4 input A",
     [](LUnitControl& u) { u.SetMatrix(6, 0, false); },
     {Coalesced(58, Bytes({6, 0x00}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetMatrix(6), 0); }},
    {"mix level of one cell",
     [](LUnitControl& u) { u.SetMix(4, 2, 100); },
     {Coalesced(65, Bytes({4, 2, 100, 0}))},
     {},
     [](const LUnitControl& u) {
         // Only the cell of output 2 and input C changes; output 1 and output 2's input B cell
         // keep the default 280.
         EXPECT_EQ(u.GetMix(4, 2), 100);
         EXPECT_EQ(u.GetMix(3, 2), 280);
         EXPECT_EQ(u.GetMix(4, 1), 280);
     }},
    {"delay unit",
     [](LUnitControl& u) { u.SetDelayUnit(2); },
     {Coalesced(21, Bytes({2}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetDelayUnit(), 2); }},
    {"link word sends its low byte, appended",
     [](LUnitControl& u) { u.SetLink(3, 0x0103); },
     {Appended(59, Bytes({3, 0x03}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetLink(3), 0x0103); }},
    {"short channel name padded with zero bytes, appended",
     [](LUnitControl& u) {
         // The caller supplies all eight bytes, zero-padded; the payload is the channel followed
         // by those eight bytes.
         const uint8_t name[8] = {'S', 'u', 'b', ' ', 'L', 0, 0, 0};
         u.SetChannelName(4, name);
     },
     {Appended(61, Bytes({4, 'S', 'u', 'b', ' ', 'L', 0, 0, 0}))},
     {},
     [](const LUnitControl& u) {
         const auto n = u.GetChannelName(4);
         EXPECT_EQ(std::string(n.begin(), n.end()), std::string("Sub L\0\0\0", 8));
         // Output 1 keeps its default name even though it shares a group with output 2.
         EXPECT_EQ(u.GetChannelName(3)[0], 'O'); // names are not shared
     }},
    {"EQ bypass of output 2's group: the word stored, one command for output 2 with its bit",
     [](LUnitControl& u) { u.SetEqBypass(4, 0x03); },
     {Coalesced(60, Bytes({4, 1}))},
     {},
     [](const LUnitControl& u) {
         // The whole word is stored as the outputs' mask, and the frame carries output 2's own
         // bit: output 2 is bit 1 of 0x03, so the byte sent is 1.
         EXPECT_EQ(u.GetEqBypassMask(3), 0x03);
         EXPECT_EQ(u.GetEqBypassMask(0), 0); // the inputs' word stays
     }},
    {"EQ bypass off for input B",
     [](LUnitControl& u) { u.SetEqBypass(1, 0x04); },
     {Coalesced(60, Bytes({1, 0}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetEqBypassMask(0), 0x04); }},
    {"GEQ bypass of input A's group",
     [](LUnitControl& u) { u.SetGeqBypass(0, 0x03); },
     {Coalesced(73, Bytes({0, 1}))},
     {},
     [](const LUnitControl& u) { EXPECT_EQ(u.GetGeqBypassMask(), 0x03); }},
    {"test signal: sine with its index, appended",
     [](LUnitControl& u) { u.SetTestSignal(3, 17); },
     {Appended(57, Bytes({3, 17}))},
     {},
     [](const LUnitControl& u) {
         // Mode 3 and index 17 are both stored and sent in one appended frame.
         EXPECT_EQ(u.GetWorkMode(), 3);
         EXPECT_EQ(u.GetSineFreq(), 17);
     }},
    {"test signal without a sine index chosen: 0 stored and sent alike",
     [](LUnitControl& u) { u.SetTestSignal(1, -1); },
     {Appended(57, Bytes({1, 0}))},
     {},
     [](const LUnitControl& u) {
         // An index of -1 is stored as 0 and sent as 0.
         EXPECT_EQ(u.GetWorkMode(), 1);
         EXPECT_EQ(u.GetSineFreq(), 0);
     }},
    {"eight-character name without terminator",
     [](LUnitControl& u) {
         // Eight characters fill the field completely, with no zero byte.
         const uint8_t name[8] = {'M', 'a', 'i', 'n', 'L', 'e', 'f', 't'};
         u.SetChannelName(0, name);
     },
     {Appended(61, Bytes({0, 'M', 'a', 'i', 'n', 'L', 'e', 'f', 't'}))},
     {},
     [](const LUnitControl& u) {
         const auto n = u.GetChannelName(0);
         // Compared as an eight-character string, because no terminator follows in the stored
         // name.
         EXPECT_EQ(std::string(n.begin(), n.end()), "MainLeft");
         EXPECT_EQ(u.GetImage().inputs[0].gate.attack, 0); // the next field is untouched
     }},
};

} // namespace

TEST_F(LinkedModel, EverySetterStoresIntoItsGroupAndSendsOneCommand)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Resets every stored value, so each case starts from the same defaults.
        unit.LoadDefaults();
        // Reapplies the link words, which the defaults replace, and reattaches the sink.
        SetUp();
        // With the sink already attached, the SetLink calls in SetUp sent frames; clearing them
        // leaves only the case's own frames.
        sink.sent.clear();
        sink.marked.clear();
        c.edit(unit);
        EXPECT_EQ(sink.sent, c.frames);
        EXPECT_EQ(sink.marked, c.marked);
        c.check(unit);
    }
}

// An EQ reset goes out with every band appended, with the default values.
TEST_F(LinkedModel, ResetsStoreTheDefaultsIntoTheGroupAndSendEveryBandAppended)
{
    {
        unit.LoadDefaults();
        SetUp();
        // Type 3 and the bypass flag differ from the defaults, so the reset visibly changes both.
        for (int ch : {3, 4})
            unit.SetPeq(ch, 8, PeqBand{150, 100, 60, 3}, 1);
        // Setting input 0 already fills A and B through their group, and input 2 is set on its
        // own, so all three inputs hold 200.
        for (int in : {0, 1, 2})
            unit.SetGeq(in, 30, 200);
        sink.sent.clear();
        sink.marked.clear();

        // The default band goes into outputs 1 and 2, while one appended frame for channel 4 is
        // sent and channel 4 is marked.
        unit.ResetPeqBand(4, 8);
        // Output 2, band 9: gain 120, 285 (0x011D), Q 35, peak, not bypassed.
        EXPECT_EQ(sink.sent, (std::vector<Sent>{Appended(51, Bytes({4, 8, 120, 0, 0x1D, 0x01, 35, 0, 0}))}));
        for (int ch : {3, 4}) {
            EXPECT_EQ(unit.GetPeq(ch, 8).gain, 120);
            EXPECT_EQ(unit.GetPeq(ch, 8).type, 0);
            EXPECT_FALSE(unit.GetPeqBypass(ch, 8));
        }
        EXPECT_EQ(unit.GetPeq(5, 8).freq, 285) << "output 3 is in no group with output 2";
        EXPECT_EQ(sink.marked, (std::vector<int>{4}));

        sink.sent.clear();
        // All 31 bands go out appended with the default 120, and the values are stored into A and
        // B through their group.
        unit.ResetGeq(1);
        ASSERT_EQ(sink.sent.size(), 31u);
        for (int b = 0; b < 31; ++b)
            EXPECT_EQ(sink.sent[size_t(b)], Appended(72, Bytes({1, b, 120, 0}))) << "band " << b;
        EXPECT_EQ(unit.GetGeq(0, 30), 120);
        EXPECT_EQ(unit.GetGeq(1, 30), 120);
        EXPECT_EQ(unit.GetGeq(2, 30), 200) << "input C is in no group with B";
    }
}

TEST(Setters, WithoutSinkTheModelIsAPureStore)
{
    // No sink is ever attached, yet every setter still stores, including the PEQ bypass flag.
    LUnitControl unit;
    unit.SetGain(0, 10);
    unit.SetPeq(3, 0, PeqBand{1, 2, 3, 4}, 1);
    EXPECT_EQ(unit.GetGain(0), 10);
    EXPECT_EQ(unit.GetPeq(3, 0).type, 4);
    EXPECT_TRUE(unit.GetPeqBypass(3, 0));
}

// A member that no lower channel lists, and a first channel without its own bit: the edited channel
// still takes the value, so model and device agree.
TEST(Setters, EditedChannelAlwaysTakesTheValue)
{
    struct Case {
        const char* name;
        uint16_t words[9];
        int ch;
        // Channels that must end with gain 77; every other channel keeps the default 280.
        std::vector<int> changed;
    };
    // In the first case input C is listed by no lower channel's word; in the other two the edited
    // channel's own word is 0.
    const Case cases[] = {
        {"orphan input C", {1, 2, 0, 1, 2, 4, 8, 16, 32}, 2, {1, 2}},
        {"input A with word 0", {0, 2, 4, 1, 2, 4, 8, 16, 32}, 0, {0}},
        {"output 1 with word 0", {1, 2, 4, 0, 2, 4, 8, 16, 32}, 3, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LUnitControl unit;
        RecordingSink sink;
        unit.SetSink(&sink);
        for (int ch = 0; ch < 9; ++ch)
            unit.SetLink(ch, c.words[ch]);
        sink.sent.clear();
        unit.SetGain(c.ch, 77);
        for (int ch = 0; ch < 9; ++ch) {
            const bool changed = std::find(c.changed.begin(), c.changed.end(), ch) != c.changed.end();
            EXPECT_EQ(unit.GetGain(ch), changed ? 77 : 280) << "channel " << ch;
        }
        ASSERT_EQ(sink.sent.size(), 1u);
        // Exactly one frame is sent, naming the edited channel, with 77 sent as two bytes.
        EXPECT_EQ(sink.sent[0].payload, Bytes({c.ch, 77, 0}));
    }
}

namespace
{

// Fills every copied and every kept field of a channel with values unlike the defaults.
void Decorate(LUnitControl& unit, int ch, int seed)
{
    // A channel with word 0 and no lower channel listing it is shown above to change alone, so
    // each setter here reaches only this channel.
    unit.SetLink(ch, 0);
    if (ch < 3) {
        unit.SetGate(ch, GateParam{int16_t(seed), int16_t(seed + 1), int16_t(seed + 2), int16_t(seed + 3)});
        for (int b = 0; b < 31; ++b)
            unit.SetGeq(ch, b, int16_t(seed + b));
        for (int b = 0; b < 8; ++b)
            unit.SetPeq(ch, b, PeqBand{int16_t(seed + b), int16_t(b * 30), uint8_t(b), uint8_t(b)}, b % 2);
    } else {
        unit.SetComp(ch, CompParam{int16_t(seed % 16), int16_t(seed), 2, 3, 4});
        unit.SetLimit(ch, LimitParam{int16_t(seed), 5, 6, 7});
        // Outputs take nine PEQ bands where inputs take eight.
        for (int b = 0; b < 9; ++b)
            unit.SetPeq(ch, b, PeqBand{int16_t(seed + b), int16_t(b * 30), uint8_t(b), uint8_t(b % 9)},
                        b % 2);
    }
    // The two halves need separate calls because each crossover setter reads only its own half.
    unit.SetHighPass(ch, XoverParam{int16_t(seed), 0, 3, 0});
    unit.SetLowPass(ch, XoverParam{0, int16_t(seed + 100), 0, 4});
    unit.SetGain(ch, uint16_t(seed + 5));
    unit.SetPolarity(ch, 1);
    unit.SetDelay(ch, uint16_t(seed * 100));
    // Muting the channel lets the copy tests see the mute bit carried to the target.
    unit.SetMute(ch, 1);
}

} // namespace

TEST(CopyChannel, InputCopiesProcessingAndKeepsIdentity)
{
    LUnitControl unit;
    RecordingSink sink;
    Decorate(unit, 0, 11);
    // The inputs' EQ bypass word gets only A's bit, so the copy must add B's bit.
    unit.SetEqBypassMask(0, 0x01);
    unit.SetGeqBypassMask(0x02); // B's GEQ bypass stays
    // B's own link word, which the copy must leave in place.
    unit.SetLink(1, 0x06);
    // The sink is attached only after decorating, so any frame recorded here would come from
    // CopyChannel itself.
    unit.SetSink(&sink);

    unit.CopyChannel(0, 1);

    EXPECT_TRUE(sink.sent.empty());
    const ParamImage& im = unit.GetImage();
    const InputBlock& a = im.inputs[0];
    const InputBlock& b = im.inputs[1];
    // The bytes from gate up to, but not including, link must match, so every processing field in
    // that span is copied as a block.
    EXPECT_EQ(std::memcmp(&a.gate, &b.gate, offsetof(InputBlock, link) - offsetof(InputBlock, gate)), 0);
    EXPECT_EQ(im.bandBypass[1], im.bandBypass[0]);
    // Decorate bypassed the odd bands, so this word is nonzero and the equality above is not
    // trivially met by zeros.
    EXPECT_NE(im.bandBypass[0], 0);
    // A was muted by Decorate, and copying it to B adds bit 1, giving 0x03.
    EXPECT_EQ(im.inputMute, 0x03);
    EXPECT_EQ(im.inputEqBypass, 0x03);
    EXPECT_EQ(im.geqBypass, 0x02);
    EXPECT_EQ(b.link, 0x06);
    EXPECT_EQ(std::string(b.name, b.name + 8), std::string("InB\0\0\0\0\0", 8));
    EXPECT_EQ(im.inputs[2].gain, 280); // C untouched

    // Copying an unmuted, active channel clears the target's bits.
    unit.CopyChannel(2, 1);
    EXPECT_EQ(unit.GetImage().inputMute, 0x01);
    EXPECT_EQ(unit.GetImage().inputEqBypass, 0x01);
    EXPECT_EQ(unit.GetImage().bandBypass[1], 0);
}

TEST(CopyChannel, OutputCopiesProcessingAndKeepsRoutingAndMix)
{
    LUnitControl unit;
    Decorate(unit, 3, 21);
    unit.SetEqBypassMask(3, 0x01);
    unit.SetMix(3, 1, 50);

    // Channel 8 is output 6, which sits at outputs[5].
    unit.CopyChannel(3, 8);

    const ParamImage& im = unit.GetImage();
    const OutputBlock& s = im.outputs[0];
    const OutputBlock& t = im.outputs[5];
    EXPECT_EQ(std::memcmp(&s.xover, &t.xover, offsetof(OutputBlock, link) - offsetof(OutputBlock, xover)), 0);
    EXPECT_EQ(im.bandBypass[8], im.bandBypass[3]);
    // 0x21 holds output 1's bit 0 and output 6's bit 5, copied there.
    EXPECT_EQ(im.outputMute, 0x21);
    EXPECT_EQ(im.outputEqBypass, 0x21);
    // Output 6 keeps its own routing of 4, its mix of 280 (not the source's 50) and its link word
    // 0x20, which is its own bit.
    EXPECT_EQ(t.routeMask, 4);
    EXPECT_EQ(t.mix[1], 280);
    EXPECT_EQ(t.link, 32);
    EXPECT_EQ(std::string(t.name, t.name + 8), std::string("Out6\0\0\0\0", 8));
}
