// The channel strip and the level meters built alone (the channel pages, the Gain page and the
// dynamics pages on a bare form, the strip page and the dynamics page whose shown channels its meters
// follow, bound to a recording context), with the model's frames caught by a recording sink.
#include "app/pages/StripPage.h"
#include "app/kit/StdControls.h"
#include "app/pages/DynamicsPage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "eq/LProgressBar.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "proto/Levels.h"
#include "rules/StripRules.h"
#include "runtime/Timer.h"
#include "support/PageAlone.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace app;

namespace
{

class StripPageAlone : public testapp::PageAlone<StripPage>
{
  protected:
    void SetUp() override
    {
        // Pages 0..8 are the nine channel pages. The meter names later treat channels 0..2 as
        // inputs A..C and channels 3..8 as outputs 1..6. The Gain page and the three dynamics
        // pages follow them.
        Build({0, 1, 2, 3, 4, 5, 6, 7, 8, kPageGain, kPageComp, kPageLimit, kPageGate},
              [this](TPageContext& c) {
                  // The dynamics page is made first and kept in the fixture. StripPage takes it by
                  // reference and reads which channels it shows to feed its page meters and lamps.
                  dynamics = std::make_unique<DynamicsPage>(c);
                  return std::make_unique<StripPage>(c, *dynamics);
              });
        // The binder looks the dynamics page's controls up on the form by name. Complete fails
        // with the list of missing names, which ends SetUp before Connect could use an unbound
        // control.
        TControlBinder binder(*form);
        dynamics->Bind(binder);
        ASSERT_TRUE(binder.Complete()) << binder.Missing().toStdString();
        dynamics->Connect();
        // Defaults go to the model first, then ShowAll copies them into the controls. Clearing
        // Sent afterwards means each test counts only its own frames.
        Unit().LoadDefaults();
        ShowAll();
        Sent().clear();
    }
    // The strip's and the dynamics pages' part of a full refresh, under the refresh state.
    void ShowAll()
    {
        // Fader changes made under the refresh state store and send nothing, as
        // StripHandlersIgnoreWrongSendersAndRefreshes checks.
        Shown([&] {
            for (int ch = 0; ch < 9; ++ch) {
                dynamics->ShowChannelDynamics(ch);
                page->ShowChannelStrip(ch);
            }
        });
    }
    fx::TCustomTrackBar* Fader(const QString& prefix, int ch)
    {
        return Get<fx::TCustomTrackBar>(prefix + ChannelTitle(ch));
    }
    fx::TRoundEdit* Edit(const QString& prefix, int ch)
    {
        return Get<fx::TRoundEdit>(prefix + ChannelTitle(ch));
    }
    // The compressor's ratio and the limiter's threshold of ch in the model alone, on the dynamics pages'
    // scales; the dynamics pages' controls keep what they show.
    void SetDynamics(int ch, int ratio, int threshold)
    {
        CompParam comp = Unit().GetComp(ch);
        // The ratio is stored as given, but the threshold is moved onto the model's scale by
        // adding 180. For example, the page's 20 is stored as 200.
        comp.ratio = int16_t(ratio);
        Unit().SetComp(ch, comp);
        LimitParam limit = Unit().GetLimit(ch);
        limit.threshold = int16_t(threshold + 180);
        Unit().SetLimit(ch, limit);
    }

    // The timers run on the fake clock from before the pages are built until after they go.
    fw::FakeTimerScope clock;
    // Declared after clock, so it is destroyed before the fake clock goes.
    std::unique_ptr<DynamicsPage> dynamics;
};

// ---------------------------------------------------------------------------------------------------
// Channel strip

TEST_F(StripPageAlone, GainScaleOfTheStrip)
{
    struct Case {
        int position;
        const char* text;
        int stored;
    };
    // Down to -200, stored gain = position + 280 and each position is 0.1 dB (120 → +12.0 dB, 400;
    // -200 → -20.0 dB, 80). Below that each position is 0.5 dB: -201 → -20.5 dB, and -280 → -20 −
    // 80 × 0.5 = -60 dB, stored as 0.
    const Case cases[] = {
        {0, "+0.0dB", 280},    {120, "+12.0dB", 400}, {-200, "-20.0dB", 80},
        {-201, "-20.5dB", 79}, {-280, "-60.0dB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Moving the strip fader must update the strip edit, the Gain page's edit and fader, and
        // the model.
        Fader(QStringLiteral("isGain"), 7)->SetPosition(c.position);
        EXPECT_EQ(Edit(QStringLiteral("cvdGain"), 7)->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(Edit(QStringLiteral("cvdGainBackup"), 7)->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(Fader(QStringLiteral("isGainBackup"), 7)->Position(), c.position);
        EXPECT_EQ(Unit().GetGain(7), c.stored);
    }
}

TEST_F(StripPageAlone, StripMirrorsAcrossTheLinkGroup)
{
    // Channel 0's mask 0b011 groups channels 0 and 1; channel 1's mask 0 leaves channel 0 as the
    // only leader.
    Unit().SetLink(0, 0b011);
    Unit().SetLink(1, 0);
    // The refresh applies the link before the test starts, and its effects are not counted.
    ShowAll();
    Sent().clear();
    // The member's Gain-page fader is moved, and the group's leader must follow. 230 is 280 − 50.
    Fader(QStringLiteral("isGainBackup"), 1)->SetPosition(-50);
    for (int ch : {0, 1}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(Fader(QStringLiteral("isGain"), ch)->Position(), -50);
        EXPECT_EQ(Fader(QStringLiteral("isGainBackup"), ch)->Position(), -50);
        EXPECT_EQ(Edit(QStringLiteral("cvdGain"), ch)->Text(), QStringLiteral("-5.0dB"));
        EXPECT_EQ(Edit(QStringLiteral("cvdGainBackup"), ch)->Text(), QStringLiteral("-5.0dB"));
        EXPECT_EQ(Unit().GetGain(ch), 230);
    }
    // Channel 2 is outside the group and keeps its default position 0.
    EXPECT_EQ(Fader(QStringLiteral("isGain"), 2)->Position(), 0);
    // Kept: the mirror's handler stores and sends the same gain again.
    const auto frames = Of(CM_MCS_GAIN::Code);
    ASSERT_EQ(frames.size(), 2u);
    for (const testapp::SentFrame& f : frames)
        EXPECT_EQ(f.payload, (std::vector<uint8_t>{1, 230, 0}));
    // No frame other than the two gain frames is sent.
    EXPECT_EQ(Sent().size(), 2u);

    Sent().clear();
    auto* phase = Get<sk::TSkBmpButton>(QStringLiteral("rzbPhaseInA"));
    // The button is set down before the handler runs because the handler reads its state. The
    // caption Inverse or Normal follows that state.
    phase->SetDown(true);
    page->rzbPhaseInAClick(phase);
    for (const char* n : {"rzbPhaseInA", "rzbPhaseBackupInA", "rzbPhaseInB", "rzbPhaseBackupInB"}) {
        SCOPED_TRACE(n);
        auto* b = Get<sk::TSkBmpButton>(QString::fromLatin1(n));
        EXPECT_TRUE(b->Down());
        EXPECT_EQ(b->Caption(), QStringLiteral("Inverse"));
    }
    EXPECT_FALSE(Get<sk::TSkBmpButton>(QStringLiteral("rzbPhaseInC"))->Down());
    // Unlike gain, polarity sends a single frame for the whole group.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].code, CM_MCS_POLARITY::Code);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{0, 1}));
    phase->SetDown(false);
    page->rzbPhaseInAClick(phase);
    EXPECT_EQ(Get<sk::TSkBmpButton>(QStringLiteral("rzbPhaseBackupInB"))->Caption(),
              QStringLiteral("Normal"));

    Sent().clear();
    auto* mute = Get<sk::TSkBmpButton>(QStringLiteral("rzbMuteBackupInB"));
    mute->SetDown(true);
    // The handler named for InA is called with InB's Gain-page button, and the frame starts with
    // 1. So the channel is taken from the sender, not from the handler's name.
    page->rzbMuteBackupInAClick(mute);
    for (const char* n : {"rzbMuteInA", "rzbMuteBackupInA", "rzbMuteInB"})
        EXPECT_TRUE(Get<sk::TSkBmpButton>(QString::fromLatin1(n))->Down()) << n;
    EXPECT_TRUE(Unit().GetMute(0) && Unit().GetMute(1));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].code, CM_MCS_MUTE::Code);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{1, 1}));
}

TEST_F(StripPageAlone, StripHandlersIgnoreWrongSendersAndRefreshes)
{
    // A sender of another class ends the handler.
    auto* label = Get<fw::TControl>(QStringLiteral("lbGainNameInA"));
    // Tag 0 ties the label to channel 0, so only its class differs from a real sender. Each
    // handler must return before using it.
    label->SetTag(0);
    page->isGainInAChange(label);
    page->rzbPhaseInAClick(label);
    page->rzbMuteInAClick(label);
    // A refresh that sets the faders stores and sends nothing.
    Unit().SetGain(2, 300);
    Sent().clear();
    ShowAll();
    EXPECT_EQ(Fader(QStringLiteral("isGain"), 2)->Position(), 20);
    EXPECT_EQ(Fader(QStringLiteral("isGainBackup"), 2)->Position(), 20);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Unit().GetGain(2), 300);
}

// ---------------------------------------------------------------------------------------------------
// Levels

std::vector<uint8_t> LevelPayload(const std::array<float, 12>& levels, uint16_t flags)
{
    // Each float goes out as three bytes: bits 16–23, then 24–31, then 8–15, with the low 8 bits
    // dropped. 12 levels × 3 = 36 bytes, plus two flag bytes (low byte first) gives 38. That is
    // the shortest reply DecodeLevelReply accepts.
    std::vector<uint8_t> p;
    for (float l : levels) {
        const uint32_t bits = std::bit_cast<uint32_t>(l);
        p.push_back(uint8_t(bits >> 16));
        p.push_back(uint8_t(bits >> 24));
        p.push_back(uint8_t(bits >> 8));
    }
    p.push_back(uint8_t(flags));
    p.push_back(uint8_t(flags >> 8));
    return p;
}

TEST(LevelDecode, SegmentsOfLevels)
{
    struct Case {
        const char* name;
        std::array<uint8_t, 3> bytes;
        int input, output;
    };
    const Case cases[] = {
        {"1.0 is 0 dB: full scale", {0x80, 0x3F, 0x00}, 9, 8},
        {"zero counts as -140 dB", {0x00, 0x00, 0x00}, 0, 0},
        {"0.125 is -18.06 dB: -18 not passed", {0x00, 0x3E, 0x00}, 5, 6},
        {"0.12589 is -18.0005 dB: just below -18", {0x00, 0x3E, 0xE8}, 5, 6},
        {"0.12592 is -17.998 dB: just above -18", {0x00, 0x3E, 0xF0}, 6, 6},
        {"negative level lights nothing", {0x80, 0xBF, 0x00}, 0, 0},
        {"infinity lights everything", {0x80, 0x7F, 0x00}, 9, 8},
        {"not a number lights nothing", {0xC0, 0x7F, 0x00}, 0, 0},
        {"negative not a number lights nothing", {0xC0, 0xFF, 0x00}, 0, 0},
        {"negative zero counts as zero", {0x00, 0x80, 0x00}, 0, 0},
        {"negative infinity lights nothing", {0x80, 0xFF, 0x00}, 0, 0},
        {"the smallest number above zero lights nothing", {0x00, 0x00, 0x01}, 0, 0},
        {"the largest finite number lights everything", {0x7F, 0x7F, 0xFF}, 9, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A zeroed 38-byte reply with only level 0 set, its three bytes in LevelPayload's order.
        std::vector<uint8_t> p(38, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), p.begin());
        const auto r = proto::DecodeLevelReply(p);
        ASSERT_TRUE(r);
        // true selects the input scale, which tops out at 9 segments; false selects the output
        // scale, which tops out at 8, as the full-scale cases show.
        EXPECT_EQ(MeterSegments(r->levels[0], true), c.input);
        EXPECT_EQ(MeterSegments(r->levels[0], false), c.output);
    }
    // A reply one byte short of 38 is rejected.
    EXPECT_FALSE(proto::DecodeLevelReply(std::vector<uint8_t>(37, 0)));
}

TEST_F(StripPageAlone, LevelRepliesSetMetersAndLamps)
{
    std::array<float, 12> levels{};
    levels[0] = 1.0f;   // input A full
    levels[1] = 0.125f; // input B 5 segments
    // Slot 3 lies between the inputs (slots 0..2) and the outputs (slots 4..9). So output n is
    // slot n + 3 and channel n + 2.
    levels[3] = 1.0f;   // slot 3: shown nowhere
    levels[4] = 1.0f;   // output 1 full
    levels[9] = 0.125f; // output 6: -18 dB, 6 steps below it
    page->ShowLevels(LevelPayload(levels, 0));
    auto pos = [this](const char* n) { return Get<eq::LProgressBar>(QString::fromLatin1(n))->Position(); };
    EXPECT_EQ(pos("pbLevelInA"), 9);
    EXPECT_EQ(pos("pbLevelBackupInA"), 9);
    EXPECT_EQ(pos("pbLevelGateInA"), 9);
    EXPECT_EQ(pos("pbLevelGateIn"), 9) << "the gate page shows input A";
    EXPECT_EQ(pos("pbLevelInB"), 5);
    EXPECT_EQ(pos("pbLevelInC"), 0);
    EXPECT_EQ(pos("pbLevelOut1"), 8);
    EXPECT_EQ(pos("pbLevelBackupOut1"), 8);
    EXPECT_EQ(pos("pbLevelCompOut1"), 8);
    EXPECT_EQ(pos("pbLevelLimitOut1"), 8);
    EXPECT_EQ(pos("pbLevelCompOut"), 8) << "the compressor page shows output 1";
    EXPECT_EQ(pos("pbLevelOut6"), 6);
    EXPECT_EQ(pos("pbLevelOut2"), 0);

    // Lamps: (flags, the model's ratio and limiter threshold on the pages' scales) -> lamps of output 1,
    // whatever the dynamics pages' controls show.
    struct Case {
        const char* name;
        uint16_t flags;
        int ratio, threshold;
        int comp, limit, either;
    };
    // Flag 0x0001 marks output 1's compressor acting and 0x0100 its limiter. A lamp lights only
    // when the model's ratio is above 0 and its limiter threshold is below 40 on the page scale.
    const Case cases[] = {
        {"compressor acting", 0x0001, 5, 20, 1, 0, 1},
        {"compressor acting at 1:1.0", 0x0001, 0, 20, 0, 0, 0},
        {"limiter acting", 0x0100, 5, 20, 0, 1, 1},
        {"limiter acting at +20 dB", 0x0100, 5, 40, 0, 0, 0},
        {"limiter acting above its top", 0x0100, 5, 70, 0, 0, 0},
        {"both", 0x0101, 5, 20, 1, 1, 1},
        {"none", 0x0000, 5, 20, 0, 0, 0},
    };
    auto* ratio = Get<TUpDown>(QStringLiteral("udCompRatioOut1"));
    auto* threshold = Get<fx::TCustomTrackBar>(QStringLiteral("isLimitThresholdOut1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each control is set to the value that would flip the expected lamp (ratio 5 against 0,
        // threshold 40 against 20). A lamp that read the controls instead of the model would then
        // fail its case.
        ratio->SetPosition(c.ratio == 0 ? 5 : 0); // their handlers store: the model's settings come after
        threshold->SetPosition(c.threshold == 20 ? 40 : 20);
        // Channel 3 is output 1.
        SetDynamics(3, c.ratio, c.threshold);
        page->ShowLevels(LevelPayload(levels, c.flags));
        EXPECT_EQ(pos("pbLimitCompOut1"), c.comp);
        EXPECT_EQ(pos("pbLimitCompOut"), c.comp);
        EXPECT_EQ(pos("pbLimitLimitOut1"), c.limit);
        EXPECT_EQ(pos("pbLimitLimitOut"), c.limit);
        EXPECT_EQ(pos("pbLimitOut1"), c.either);
        EXPECT_EQ(pos("pbLimitBackupOut1"), c.either);
    }

    // A short reply changes nothing.
    std::vector<uint8_t> shortReply = LevelPayload({}, 0);
    // Cut to 10 bytes, far below the 38 a reply needs.
    shortReply.resize(10);
    page->ShowLevels(shortReply);
    EXPECT_EQ(pos("pbLevelInA"), 9);
    // The reset clears the per-channel meters, the page meters and the lamps alike.
    page->ResetLevelMeters();
    for (const char* n : {"pbLevelInA", "pbLevelOut1", "pbLimitOut1", "pbLevelGateIn", "pbLimitLimitOut"})
        EXPECT_EQ(pos(n), 0) << n;
}

TEST_F(StripPageAlone, PageMetersShowTheSelectedChannel)
{
    // Levels that give every channel its own segment count: inputs A..C 1, 3, 9; outputs 1..6
    // 1, 2, 3, 4, 6, 7.
    auto db = [](double d) { return float(std::pow(10.0, d / 20.0)); };
    std::array<float, 12> levels{};
    levels[0] = db(-60);
    levels[1] = db(-30);
    levels[2] = 1.0f;
    // Outputs 1..6 sit in slots 4..9, as in the previous test.
    const double outDb[6] = {-73, -43, -33, -28, -18, -11};
    for (int n = 0; n < 6; ++n)
        levels[std::size_t(4 + n)] = db(outDb[n]);
    const int inSegments[3] = {1, 3, 9};
    const int outSegments[6] = {1, 2, 3, 4, 6, 7};
    // Output 4's compressor and output 6's limiter may act; output 1's may too.
    for (int ch : {3, 6, 8})
        SetDynamics(ch, 5, 20);
    auto pos = [this](const char* n) { return Get<eq::LProgressBar>(QString::fromLatin1(n))->Position(); };

    struct Case {
        const char* name;
        int gate, comp, limit; // the channels shown on the gate, compressor and limiter pages
        uint16_t flags;
        int compLamp, limitLamp;
    };
    // In the crossed case the compressor page shows channel 8 (output 6) and the limiter page
    // channel 6 (output 4). Flags 0x2008 mark output 4's compressor and output 6's limiter, so
    // both page lamps stay dark.
    const Case cases[] = {
        {"input C, outputs 4 and 6, their lamps acting", 2, 6, 8, 0x2008, 1, 1},
        {"input B, outputs 4 and 6, only output 1 acting", 1, 6, 8, 0x0101, 0, 0},
        {"input A, outputs 6 and 4, crossed", 0, 8, 6, 0x2008, 0, 0},
        {"the start: input A, output 1", 0, 3, 3, 0x0101, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawing a curve makes that channel the one its page shows, and the asserts confirm it.
        // Without that, the page meters below would follow the previous case's channels.
        dynamics->DrawGateCurve(c.gate);
        dynamics->DrawCompCurve(c.comp);
        dynamics->DrawLimitCurve(c.limit);
        ASSERT_EQ(dynamics->GateChannel(), c.gate);
        ASSERT_EQ(dynamics->CompChannel(), c.comp);
        ASSERT_EQ(dynamics->LimitChannel(), c.limit);
        page->ShowLevels(LevelPayload(levels, c.flags));
        EXPECT_EQ(pos("pbLevelGateIn"), inSegments[c.gate]);
        // Subtracting 3 turns channels 3..8 into output indices 0..5.
        EXPECT_EQ(pos("pbLevelCompOut"), outSegments[c.comp - 3]);
        EXPECT_EQ(pos("pbLevelLimitOut"), outSegments[c.limit - 3]);
        EXPECT_EQ(pos("pbLimitCompOut"), c.compLamp);
        EXPECT_EQ(pos("pbLimitLimitOut"), c.limitLamp);
        // The per-channel meters are the same whichever channel a page shows.
        EXPECT_EQ(pos("pbLevelGateInC"), 9);
        EXPECT_EQ(pos("pbLevelCompOut4"), 4);
        EXPECT_EQ(pos("pbLevelLimitOut6"), 7);
        // 0x0008 marks output 4's compressor and 0x2000 output 6's limiter, whichever channel the
        // pages show.
        EXPECT_EQ(pos("pbLimitCompOut4"), c.flags & 0x0008 ? 1 : 0);
        EXPECT_EQ(pos("pbLimitLimitOut6"), c.flags & 0x2000 ? 1 : 0);
    }
}

TEST_F(StripPageAlone, LevelRepliesOutsideTheRangeKeepTheMetersSane)
{
    auto pos = [this](const QString& n) { return Get<eq::LProgressBar>(n)->Position(); };
    // Reads the nine per-channel strip meters: input meters for channels 0..2 and output meters
    // for channels 3..8.
    auto meters = [&] {
        std::vector<int> all;
        for (int c = 0; c < 9; ++c)
            all.push_back(
                pos((c < 3 ? QStringLiteral("pbLevelIn") : QStringLiteral("pbLevelOut")) + ChannelSuffix(c)));
        return all;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float level;
        int input, output; // segments lit
    };
    const Case cases[] = {
        {"not a number", nan, 0, 0},
        {"negative not a number", -nan, 0, 0},
        {"infinity", inf, 9, 8},
        {"negative infinity", -inf, 0, 0},
        {"negative", -0.5f, 0, 0},
        {"far above full scale", 1e30f, 9, 8},
        {"far below the lowest step", 1e-30f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<float, 12> levels;
        // Every slot carries the same value, so each meter sees it.
        levels.fill(c.level);
        page->ShowLevels(LevelPayload(levels, 0));
        const std::vector<int> m = meters();
        for (int ch = 0; ch < 9; ++ch)
            EXPECT_EQ(m[std::size_t(ch)], ch < 3 ? c.input : c.output) << ch;
        EXPECT_EQ(pos(QStringLiteral("pbLevelGateIn")), c.input);
        EXPECT_EQ(pos(QStringLiteral("pbLevelLimitOut")), c.output);
        // The bars still paint.
        EXPECT_FALSE(Get<eq::LProgressBar>(QStringLiteral("pbLevelInA"))->grab().isNull());
    }

    // Replies shorter than 38 bytes leave every meter as it was; a longer one is read.
    std::array<float, 12> full;
    full.fill(1.0f);
    // The meters are lit fully first. A short reply that was read would zero them, so an unchanged
    // result shows it was ignored.
    page->ShowLevels(LevelPayload(full, 0));
    const std::vector<int> lit = meters();
    for (std::size_t size : {0u, 1u, 36u, 37u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> p = LevelPayload({}, 0);
        p.resize(size);
        page->ShowLevels(p);
        EXPECT_EQ(meters(), lit);
    }
    std::vector<uint8_t> longer = LevelPayload({}, 0);
    // A 39-byte reply with zeroed levels. Since it is read, the full meters drop to 0.
    longer.push_back(0xFF);
    page->ShowLevels(longer);
    EXPECT_EQ(pos(QStringLiteral("pbLevelInA")), 0);
}

} // namespace
