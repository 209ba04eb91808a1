// Edits of linked channels against the in-process test device: the editor sends one command for the
// channel touched and both sides store it into the same channels, so the device's set and the model
// stay byte-equal and a resync changes nothing. A preset file opened on a device with link groups
// ends the same way, and so do channel copies and link moves, offline and online.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SyncRig.h"
#include "base/ValueScales.h"
#include "model/PresetFile.h"
#include "proto/Commands.h"
#include "rules/GeqRules.h"
#include "rules/PeqRules.h"

namespace
{

// Link words: inputs A and B under A, C alone; outputs 1..3 under output 1, outputs 4 and 6 under
// output 4, output 5 held by no word (its edits go where the editor's group rule sends them).
constexpr uint16_t kWords[kChannelCount] = {0x03, 0, 0x04, 0x07, 0, 0, 0x28, 0, 0};
const std::vector<int> kInputs = {0, 1, 2};
const std::vector<int> kOutputs = {3, 5, 6, 8, 7};

// Every channel holds values of its own in every shared field, inside the tables' ranges, so a value
// stored into one channel too many or too few shows.
ParamImage GroupedImage()
{
    ParamImage image = SampleImage(5);
    for (int c = 0; c < kInputCount; ++c) {
        InputBlock& in = image.inputs[c];
        in.gate = GateParam{int16_t(c), int16_t(90 - c), int16_t(80 - c), int16_t(10 + c)};
        for (int b = 0; b < kGeqBands; ++b)
            in.geq[b] = int16_t((b * 5 + 40 * c) % 241);
        for (int b = 0; b < kInputPeqBands; ++b)
            in.peq[b] = PeqBand{int16_t(100 + b + 10 * c), int16_t(40 + 30 * b + c), uint8_t(30 + c),
                                uint8_t((b + c) % PeqTypeCount)};
        in.xover = XoverParam{int16_t(10 + c), int16_t(290 - c), uint8_t(c + 1), uint8_t(c + 2)};
        in.link = kWords[c];
    }
    for (int j = 0; j < kOutputCount; ++j) {
        OutputBlock& out = image.outputs[j];
        for (int b = 0; b < kOutputPeqBands; ++b)
            out.peq[b] = PeqBand{int16_t(110 + b + 10 * j), int16_t(30 + 30 * b + j), uint8_t(40 + j),
                                 uint8_t((b + j) % PeqTypeCount)};
        out.xover = XoverParam{int16_t(20 + j), int16_t(280 - j), uint8_t(j + 3), uint8_t(j + 4)};
        out.comp = CompParam{int16_t(j % RatioCount), int16_t(40 + j), int16_t(400 + j), int16_t(j & 1),
                             int16_t(200 + j)};
        out.limit = LimitParam{int16_t(30 + j), int16_t(300 + j), int16_t(j & 1), int16_t(180 + j)};
        out.delay = uint16_t(48 * j);
        out.link = kWords[kInputCount + j];
    }
    // Each toggle below changes another channel of the group, and output 5's neighbours.
    image.inputMute = 0b010;
    image.outputMute = 0b000101;
    image.inputEqBypass = 0b100;
    image.outputEqBypass = 0b111010;
    image.geqBypass = 0b100;
    for (int c = 0; c < kChannelCount; ++c)
        image.bandBypass[c] = uint16_t(0x55 << (c % 2));
    return image;
}

// The test device holding GroupedImage(), connected and read.
struct GroupedDevice {
    GroupedDevice()
    {
        Device.State.SetImage(GroupedImage());
        Rig.Exchange = std::ref(Device);
        Rig.Connect();
    }
    InProcessDevice Device;
    SyncRig Rig;
};

// The device holds the model's set byte for byte and a resync reads it back unchanged.
void ExpectAlikeAfterResync(GroupedDevice& d, const std::vector<uint8_t>& set)
{
    EXPECT_EQ(ImageBody(d.Device.State.Image()), set);
    d.Rig.Machine.ResyncAllParams();
    d.Rig.Run();
    EXPECT_EQ(ImageBody(d.Rig.Unit.GetImage()), set) << "a resync reads the same set back";
}

struct EditCase {
    const char* name;
    const std::vector<int>& channels; // leaders, members and the channel no word holds
    std::function<void(LUnitControl&, int)> edit;
};

// Both bypass buttons turn the group their page finds, as the pages do.
void ToggleEqBypass(LUnitControl& unit, int ch)
{
    const int bit = ch < kInputCount ? ch : ch - kInputCount;
    const int count = ch < kInputCount ? kInputCount : kOutputCount;
    unit.SetEqBypass(ch,
                     rules::ToggledEqBypass(unit.GetEqBypassMask(ch), bit, unit.GetLinkMembers(ch), count));
}

void ToggleGeqBypass(LUnitControl& unit, int input)
{
    const unsigned group = unit.GetLinkGroup(input) | (1u << input);
    unit.SetGeqBypass(input, rules::GeqBypassMaskToggle(unit.GetGeqBypassMask(), group, input).mask);
}

TEST(SyncLinkGroups, AnEditOfALinkedChannelLeavesTheDeviceAndTheModelAlike)
{
    const uint8_t name[kChannelNameSize] = {'K', 'i', 'c', 'k', ' ', 'L', 0, 0};
    const EditCase cases[] = {
        {"gate", kInputs,
         [](LUnitControl& u, int ch) {
             u.SetGate(ch, GateParam{7, 11, 13, 17});
         }},
        {"compressor", kOutputs,
         [](LUnitControl& u, int ch) {
             u.SetComp(ch, CompParam{9, 21, 31, 1, 150});
         }},
        {"limiter", kOutputs,
         [](LUnitControl& u, int ch) {
             u.SetLimit(ch, LimitParam{22, 33, 1, 140});
         }},
        {"input PEQ band, bypassed", kInputs,
         [](LUnitControl& u, int ch) {
             u.SetPeq(ch, 2, PeqBand{77, 123, 44, 3}, 1);
         }},
        {"output PEQ band, not bypassed", kOutputs,
         [](LUnitControl& u, int ch) {
             u.SetPeq(ch, 8, PeqBand{66, 250, 12, 5}, 0);
         }},
        {"PEQ band reset", kOutputs, [](LUnitControl& u, int ch) { u.ResetPeqBand(ch, 4); }},
        {"GEQ band", kInputs, [](LUnitControl& u, int ch) { u.SetGeq(ch, 30, 199); }},
        {"GEQ reset", kInputs, [](LUnitControl& u, int ch) { u.ResetGeq(ch); }},
        {"input high-pass", kInputs,
         [](LUnitControl& u, int ch) {
             u.SetHighPass(ch, XoverParam{60, 5, 9, 0});
         }},
        {"output low-pass", kOutputs,
         [](LUnitControl& u, int ch) {
             u.SetLowPass(ch, XoverParam{3, 222, 0, 11});
         }},
        {"input gain", kInputs, [](LUnitControl& u, int ch) { u.SetGain(ch, 311); }},
        {"output gain", kOutputs, [](LUnitControl& u, int ch) { u.SetGain(ch, 312); }},
        {"delay", kOutputs, [](LUnitControl& u, int ch) { u.SetDelay(ch, 4321); }},
        {"polarity", kInputs, [](LUnitControl& u, int ch) { u.SetPolarity(ch, 1); }},
        {"mute", kOutputs, [](LUnitControl& u, int ch) { u.SetMute(ch, u.GetMute(ch) ? 0 : 1); }},
        {"input EQ bypass", kInputs, ToggleEqBypass},
        {"output EQ bypass", kOutputs, ToggleEqBypass},
        {"GEQ bypass", kInputs, ToggleGeqBypass},
        // Routing, mix and names stay with the channel touched.
        {"routing", kOutputs,
         [](LUnitControl& u, int ch) { u.SetMatrix(ch, 1, !((u.GetMatrix(ch) >> 1) & 1u)); }},
        {"mix", kOutputs, [](LUnitControl& u, int ch) { u.SetMix(ch, 2, 123); }},
        {"channel name", kInputs, [&](LUnitControl& u, int ch) { u.SetChannelName(ch, name); }},
    };
    for (const EditCase& c : cases) {
        for (int ch : c.channels) {
            SCOPED_TRACE(std::string(c.name) + " of channel " + std::to_string(ch));
            GroupedDevice d;
            ASSERT_TRUE(d.Rig.Machine.Online());
            const std::vector<uint8_t> before = ImageBody(d.Rig.Unit.GetImage());

            c.edit(d.Rig.Unit, ch);
            d.Rig.Run();
            const std::vector<uint8_t> edited = ImageBody(d.Rig.Unit.GetImage());
            ASSERT_NE(edited, before) << "the edit changes the set";
            ExpectAlikeAfterResync(d, edited);
        }
    }
}

// A set to load over GroupedImage(): every shared field of every channel differs from the device's
// and from the other channels', under the given link words.
ParamImage LoadedSet(const uint16_t (&words)[kChannelCount])
{
    ParamImage image = GroupedImage();
    for (int c = 0; c < kInputCount; ++c) {
        InputBlock& in = image.inputs[c];
        in.gate = GateParam{int16_t(20 + c), int16_t(60 + c), int16_t(70 + c), int16_t(30 - c)};
        for (int b = 0; b < kGeqBands; ++b)
            in.geq[b] = int16_t((b * 7 + 30 * c + 11) % 241);
        for (int b = 0; b < kInputPeqBands; ++b)
            in.peq[b] = PeqBand{int16_t(150 + b + 7 * c), int16_t(200 + 10 * b + c), uint8_t(50 + c),
                                uint8_t((b + c + 1) % PeqTypeCount)};
        in.xover = XoverParam{int16_t(40 + c), int16_t(250 - c), uint8_t(c + 4), uint8_t(c + 5)};
        in.gain = uint16_t(150 + 50 * c);
        in.polarity = uint16_t((c + 1) & 1);
        in.delay = uint16_t(17 * c + 5);
        in.link = words[c];
    }
    for (int j = 0; j < kOutputCount; ++j) {
        OutputBlock& out = image.outputs[j];
        for (int b = 0; b < kOutputPeqBands; ++b)
            out.peq[b] = PeqBand{int16_t(160 + b + 5 * j), int16_t(100 + 20 * b + j), uint8_t(20 + j),
                                 uint8_t((b + j + 2) % PeqTypeCount)};
        out.xover = XoverParam{int16_t(60 + j), int16_t(260 - j), uint8_t(j + 1), uint8_t(j + 2)};
        out.comp = CompParam{int16_t((j + 3) % RatioCount), int16_t(10 + j), int16_t(100 + j),
                             int16_t((j + 1) & 1), int16_t(120 + j)};
        out.limit = LimitParam{int16_t(60 + j), int16_t(200 + j), int16_t((j + 1) & 1), int16_t(100 + j)};
        out.gain = uint16_t(110 + 30 * j);
        out.polarity = uint16_t(j & 1);
        out.delay = uint16_t(100 + 31 * j);
        out.link = words[kInputCount + j];
    }
    image.inputMute = 0b101;
    image.outputMute = 0b011010;
    for (int c = 0; c < kChannelCount; ++c)
        image.bandBypass[c] = uint16_t(0x33 >> (c % 3));
    return image;
}

TEST(SyncLinkGroups, APresetFileOpenedOnADeviceWithLinkGroupsLeavesTheDeviceAndTheModelAlike)
{
    // Inputs B and C under B; outputs 2, 3 and 5 under output 2, output 4 alone, output 6 alone.
    constexpr uint16_t kOther[kChannelCount] = {0x01, 0x06, 0, 0x01, 0x16, 0, 0x08, 0, 0x20};
    constexpr uint16_t kNone[kChannelCount] = {0x01, 0x02, 0x04, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
    const struct {
        const char* name;
        const uint16_t (&words)[kChannelCount];
    } cases[] = {
        {"other link groups", kOther},
        {"no link groups", kNone},
        {"the device's link groups, members differing", kWords},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ParamImage set = LoadedSet(c.words);
        {
            LUnitControl source;
            source.StoreImage(set);
            ASSERT_TRUE(SavePresetFile(source, (dir.Path / "set").string()));
        }
        GroupedDevice d;
        ASSERT_TRUE(d.Rig.Machine.Online());

        ASSERT_TRUE(d.Rig.Machine.OpenPresetFile((dir.Path / "set.prs").string()));
        d.Rig.Run();
        ASSERT_FALSE(d.Rig.Machine.Busy());
        const std::vector<uint8_t> loaded = ImageBody(d.Rig.Unit.GetImage());
        const std::vector<uint8_t> file = ImageBody(set);
        ASSERT_TRUE(std::equal(file.begin(), file.begin() + kStreamSize, loaded.begin()))
            << "the model holds the file";
        ExpectAlikeAfterResync(d, loaded);
    }
}

// ---- channel copies and link moves, offline and online ----

std::string ChannelName(int ch)
{
    return ch < kInputCount ? std::string("In") + char('A' + ch)
                            : "Out" + std::to_string(ch - kInputCount + 1);
}

// The channels whose settings differ between two sets (their block, their bits of the masks), or
// "rest" when only other bytes do: empty when the sets are byte-equal.
std::vector<std::string> Differing(const ParamImage& a, const ParamImage& b)
{
    std::vector<std::string> out;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const bool in = ch < kInputCount;
        const int bit = in ? ch : ch - kInputCount;
        auto bits = [&](const ParamImage& i) {
            const unsigned mute = in ? i.inputMute : i.outputMute;
            const unsigned eq = in ? i.inputEqBypass : i.outputEqBypass;
            const unsigned geq = in ? i.geqBypass : 0u;
            return std::vector<unsigned>{(mute >> bit) & 1u, (eq >> bit) & 1u, (geq >> bit) & 1u,
                                         i.bandBypass[ch]};
        };
        const bool block = in ? std::memcmp(&a.inputs[ch], &b.inputs[ch], sizeof(InputBlock)) != 0
                              : std::memcmp(&a.outputs[bit], &b.outputs[bit], sizeof(OutputBlock)) != 0;
        if (block || bits(a) != bits(b))
            out.push_back(ChannelName(ch));
    }
    if (out.empty() && ImageBody(a) != ImageBody(b))
        out.push_back("rest");
    return out;
}

// One road's end: the model and, online, the device's set.
struct RoadEnd {
    ParamImage Model;
    ParamImage Device;
};

// Runs `act` on the model holding `set`, offline.
ParamImage Offline(const ParamImage& set, const std::function<void(SyncRig&)>& act)
{
    SyncRig rig;
    rig.Unit.StoreImage(set);
    act(rig);
    EXPECT_TRUE(rig.Sent().empty()) << "offline, nothing is sent";
    return rig.Unit.GetImage();
}

// Runs `act` connected to the test device holding `set`, until the read that follows is over; the
// copy commands it sent go to `copies` (source, target).
RoadEnd Online(const ParamImage& set, const std::function<void(SyncRig&)>& act, std::vector<BSTM>& copies)
{
    InProcessDevice device;
    device.State.SetImage(set);
    SyncRig rig;
    rig.Exchange = std::ref(device);
    rig.Connect();
    EXPECT_TRUE(rig.Machine.Online());
    rig.ClearSent();
    act(rig);
    rig.Run();
    EXPECT_FALSE(rig.Machine.Busy());
    EXPECT_EQ(rig.Machine.ProcessState(), PS_IDLE);
    copies.clear();
    for (const BSTM& f : rig.Sent())
        if (f[5] == proto::kCopy)
            copies.push_back(BSTM(f.begin() + 6, f.end() - 3));
    return {rig.Unit.GetImage(), device.State.Image()};
}

ParamImage WithWords(const uint16_t (&words)[kChannelCount])
{
    ParamImage image = GroupedImage();
    for (int c = 0; c < kInputCount; ++c)
        image.inputs[c].link = words[c];
    for (int j = 0; j < kOutputCount; ++j)
        image.outputs[j].link = words[kInputCount + j];
    return image;
}

// Both roads end with `expected`, the device equal to the model byte for byte.
void ExpectBothRoads(const ParamImage& offline, const RoadEnd& online, const ParamImage& expected)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(Differing(offline, expected), Names{}) << "offline";
    EXPECT_EQ(Differing(online.Model, expected), Names{}) << "online";
    EXPECT_EQ(Differing(online.Device, online.Model), Names{}) << "the device and the model differ";
    EXPECT_EQ(Differing(offline, online.Model), Names{}) << "the two roads differ";
}

TEST(SyncLinkGroups, ALinkMoveCopiesOntoTheMovingChannelsAlone)
{
    struct Move {
        const char* name;
        uint16_t before[kChannelCount];
        uint16_t grid[kChannelCount];
        std::vector<std::pair<int, int>> joins; // the moving channel, its new leader
    };
    const Move moves[] = {
        {"input C, a member of B, joins A",
         {1, 6, 0, 1, 2, 4, 8, 16, 32},
         {5, 2, 0, 1, 2, 4, 8, 16, 32},
         {{2, 0}}},
        {"output 6, a member of 5, joins 1",
         {1, 2, 4, 1, 2, 4, 8, 48, 0},
         {1, 2, 4, 33, 2, 4, 8, 16, 0},
         {{8, 3}}},
        {"input B, leading C, joins A; C leads itself",
         {1, 6, 0, 1, 2, 4, 8, 16, 32},
         {3, 0, 4, 1, 2, 4, 8, 16, 32},
         {{1, 0}}},
        {"output 5, leading 6, joins 2; 6 leads itself",
         {1, 2, 4, 1, 2, 4, 8, 48, 0},
         {1, 2, 4, 1, 18, 4, 8, 0, 32},
         {{7, 4}}},
        {"output 2 and its member 3 both join 1",
         {1, 2, 4, 1, 6, 0, 8, 16, 32},
         {1, 2, 4, 7, 0, 0, 8, 16, 32},
         {{4, 3}, {5, 3}}},
        {"input C, a member of A, back to itself",
         {5, 2, 0, 1, 2, 4, 8, 16, 32},
         {1, 2, 4, 1, 2, 4, 8, 16, 32},
         {}},
        {"output 3, a member of 1, back to itself; 2 stays",
         {1, 2, 4, 7, 0, 0, 8, 16, 32},
         {1, 2, 4, 3, 0, 4, 8, 16, 32},
         {}},
        {"output 5, a member of 4, joins 2 that leads 3",
         {1, 2, 4, 1, 6, 0, 24, 0, 32},
         {1, 2, 4, 1, 22, 0, 8, 0, 32},
         {{7, 4}}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        const ParamImage before = WithWords(m.before);
        std::array<uint16_t, kChannelCount> grid{};
        std::copy(std::begin(m.grid), std::end(m.grid), grid.begin());
        const auto apply = [&](SyncRig& r) { EXPECT_TRUE(r.Machine.ApplyLinkWords(grid)); };

        // The moving channels take their new leader's settings; every other keeps its own.
        LUnitControl model;
        model.StoreImage(WithWords(m.grid));
        for (auto [mover, leader] : m.joins)
            model.CopyChannel(leader, mover);
        const ParamImage expected = model.GetImage();

        std::vector<BSTM> copies;
        const ParamImage offline = Offline(before, apply);
        const RoadEnd online = Online(before, apply, copies);
        ExpectBothRoads(offline, online, expected);
        std::vector<BSTM> oneEach;
        for (auto [mover, leader] : m.joins)
            oneEach.push_back({uint8_t(leader), uint8_t(mover)});
        EXPECT_EQ(copies, oneEach) << "one copy per moving channel";
    }
}

TEST(SyncLinkGroups, ACopyReachesTheTargetsGroupOnBothRoads)
{
    struct Copy {
        const char* name;
        uint16_t words[kChannelCount];
        int source, target;
        std::vector<int> reached; // in channel order, the source left out
    };
    const Copy copies[] = {
        {"output 3 onto output 2, a member of 1", {1, 2, 4, 3, 0, 4, 8, 16, 32}, 5, 4, {3, 4}},
        {"input A onto input B, leading C", {1, 6, 0, 1, 2, 4, 8, 16, 32}, 0, 1, {1, 2}},
        {"output 4 onto output 5, leading 6", {1, 2, 4, 1, 2, 4, 8, 48, 0}, 6, 7, {7, 8}},
        {"output 1 onto output 2 of its own group", {1, 2, 4, 7, 0, 0, 8, 16, 32}, 3, 4, {4, 5}},
        {"output 3 onto output 2, both members of 1", {1, 2, 4, 7, 0, 0, 8, 16, 32}, 5, 4, {3, 4}},
        {"input C onto input A, alone", {1, 2, 4, 1, 2, 4, 8, 16, 32}, 2, 0, {0}},
    };
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.name);
        const ParamImage before = WithWords(c.words);
        const auto copy = [&](SyncRig& r) { EXPECT_TRUE(r.Machine.CopyChannel(c.source, c.target, true)); };

        LUnitControl model;
        model.StoreImage(before);
        for (int ch : c.reached)
            model.CopyChannel(c.source, ch);
        const ParamImage expected = model.GetImage();

        std::vector<BSTM> sent;
        const ParamImage offline = Offline(before, copy);
        const RoadEnd online = Online(before, copy, sent);
        ExpectBothRoads(offline, online, expected);
        std::vector<BSTM> oneEach;
        for (int ch : c.reached)
            oneEach.push_back({uint8_t(c.source), uint8_t(ch)});
        EXPECT_EQ(sent, oneEach) << "one copy per channel of the target's group";
    }
}

} // namespace
