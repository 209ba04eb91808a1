// The compressor, limiter and gate pages built alone (their three layout pages on a bare form, the
// dynamics page bound to a recording context), with the model's frames caught by a recording sink:
// stores and frames, mirroring onto link groups, the deferred redraws, typed entries, presses and the
// refresh.
#include "app/pages/DynamicsPage.h"
#include "app/kit/StdControls.h"
#include "app/kit/TransferChartControl.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "rules/DynamicsRules.h"
#include "runtime/Timer.h"
#include "support/PageAlone.h"
#include "support/TestApp.h"

#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

using namespace app;

namespace
{

// The fake clock, counting how often a timer was started (one start = one pending redraw).
class CountingTimers : public fw::FakeTimerService
{
  public:
    // Every Start is one redraw put off until the clock runs. The cases read Starts to tell a
    // redraw that waits from one drawn at once, and to count how many a run of edits asked for.
    int Start(int intervalMs, std::function<void()> tick) override
    {
        ++Starts;
        return FakeTimerService::Start(intervalMs, std::move(tick));
    }
    // SetUp does not clear this, so table rows that call SetUp again keep adding to it. Only the
    // fixture of a new test starts it at zero.
    int Starts = 0;
};

// The page is built once per fixture. The table tests call SetUp and TearDown themselves for each
// row, so the two must leave the page ready to be set up again.
class DynamicsPageAlone : public testapp::PageAlone<DynamicsPage>
{
  protected:
    // Builds the page the first time; every case (and every table row that calls it again) starts
    // from the default model, shown, with no redraw pending and nothing sent.
    void SetUp() override
    {
        // Build runs only on the fixture's first SetUp; a row's later SetUp reuses the same page
        // and its controls.
        if (!page)
            Build({kPageComp, kPageLimit, kPageGate}, testapp::MakePage<DynamicsPage>());
        // Stopping both display timers drops any redraw an earlier row left pending, so the next
        // Tick runs only what the current case started.
        page->tmCompDisp.SetEnabled(false);
        page->tmLimitDisp.SetEnabled(false);
        // Points the timers at this fixture's fake clock. TearDown takes it out again before the
        // fixture, and the clock with it, goes away.
        fw::SetTimerService(&timers);
        // Defaults first, then ShowAll, so every control shows the default model before the case
        // moves anything.
        Unit().LoadDefaults();
        ShowAll();
        // Whatever loading and showing sent is dropped, so a case's frame count covers its own
        // edits only.
        Sent().clear();
    }
    void TearDown() override
    {
        page->tmCompDisp.SetEnabled(false);
        page->tmLimitDisp.SetEnabled(false);
        fw::SetTimerService(nullptr);
    }
    // The page's part of a full refresh, under the refresh state: every channel's values, input A's
    // gate curve and output 1's compressor and limiter curves.
    void ShowAll()
    {
        Shown([&] {
            // Channels 0 to 2 are inputs A to C and 3 to 8 are outputs 1 to 6, nine in all.
            for (int ch = 0; ch < 9; ++ch) {
                page->ShowChannelDynamics(ch);
                if (ch == 0)
                    page->ShowGateCurveOfA();
            }
            // Channel 3 is Out1, the first output.
            page->DrawCompCurve(3);
            page->DrawLimitCurve(3);
        });
    }
    fx::TCustomTrackBar* Fader(const QString& name) { return Get<fx::TCustomTrackBar>(name); }
    TUpDown* UpDown(const QString& name) { return Get<TUpDown>(name); }
    fx::TRoundEdit* Edit(const QString& name) { return Get<fx::TRoundEdit>(name); }
    QString TextOf(const QString& name) { return Edit(name)->Text(); }
    QString CaptionOf(const char* name) { return Get<fw::TControl>(QLatin1String(name))->Caption(); }
    std::vector<ChartPoint> Curve(const char* chart)
    {
        return ChartCurve(Get<fw::TControl>(QLatin1String(chart)));
    }
    // Links channels through the model: the leader's word holds every member's bit, the members' own
    // words are empty.
    void Link(int leader, uint16_t word)
    {
        // Bit r of the word names channel first + r. The first channel is 0 for the inputs (three
        // bits) and 3 for the outputs (six bits). Link(3, 0b101): r 0 is the leader and is
        // skipped, r 2 clears channel 5's word, then channel 3 gets 0b101, so Out1 leads Out3.
        const int first = leader < 3 ? 0 : 3;
        for (int r = 0; r < (leader < 3 ? 3 : 6); ++r)
            if (((word >> r) & 1) && first + r != leader)
                Unit().SetLink(first + r, 0);
        Unit().SetLink(leader, word);
        // Anything that setting the links sent is dropped, so the case counts only its edit's
        // frames.
        Sent().clear();
    }
    // A 1 ms advance is what the cases use to let a pending redraw run.
    void Tick(int ms = 1) { timers.Advance(ms); }

    // A payload as the cases expect it: the channel byte, then each value as two bytes, low byte
    // first. Words(5, {0, 4, 499, 0, 220}) gives 5, 0 0, 4 0, F3 01, 0 0, DC 00.
    static std::vector<uint8_t> Words(int channel, std::initializer_list<int> words)
    {
        std::vector<uint8_t> out{uint8_t(channel)};
        for (int v : words) {
            out.push_back(uint8_t(v & 0xFF));
            out.push_back(uint8_t((v >> 8) & 0xFF));
        }
        return out;
    }

    CountingTimers timers;
};

TEST_F(DynamicsPageAlone, CompressorAttackOnALinkedOutputStoresBothSendsOnceAndRedrawsLater)
{
    Link(3, 0b101); // Out1 leads Out3
    // The edit is made on the member, Out3 (channel 5), not on the leader.
    Fader("isCompAttackOut3")->SetPosition(4);

    // The leader's fader and both edits follow. Out2 (channel 4) is outside the group and keeps
    // the default 49.
    EXPECT_EQ(Fader("isCompAttackOut1")->Position(), 4);
    EXPECT_EQ(TextOf("cvdCompAttackOut1"), "  5ms");
    EXPECT_EQ(TextOf("cvdCompAttackOut3"), "  5ms");
    EXPECT_EQ(Fader("isCompAttackOut2")->Position(), 49);
    EXPECT_EQ(Unit().GetComp(3).attack, 4);
    EXPECT_EQ(Unit().GetComp(5).attack, 4);
    EXPECT_EQ(Unit().GetComp(4).attack, 49);
    // One frame for the whole group, with compressor code 48, addressed to channel 5. Its values
    // follow the order the refresh case fills CompParam: ratio, attack, release, knee, threshold.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].code, 48);
    EXPECT_EQ(Sent()[0].payload, Words(5, {0, 4, 499, 0, 220}));
    // The page already names channel 5 as its compressor channel, though the curve and labels
    // still wait for the timer.
    EXPECT_EQ(page->CompChannel(), 5);
    // The store leaves the refresh flag clear once it is done.
    EXPECT_FALSE(context->updating);

    // The curve waits for the timer.
    EXPECT_EQ(CaptionOf("lbCompName"), "Out 1  RMS Compressor");
    // The put-off redraw runs on this tick; until then the title still names Out1, drawn by
    // ShowAll.
    Tick();
    EXPECT_EQ(CaptionOf("lbCompName"), "Out 3  RMS Compressor");
    EXPECT_EQ(CaptionOf("lbHeadCompOut"), "Out 3");
}

TEST_F(DynamicsPageAlone, MirroringCoversTheLinkGroupWithOneFrame)
{
    struct Case {
        const char* name;
        int leader;
        uint16_t word;
        const char* control; // moved on the addressed channel
        int value;
        int code, channel;
        std::vector<const char*> memberEdits; // every member's edit, addressed one included
        const char* text;
    };
    const Case cases[] = {
        {"compressor threshold, Out2 leads Out2+Out3",
         4,
         0b110,
         "isCompThresholdOut3",
         -40,
         48,
         5,
         {"cvdCompThresholdOut2", "cvdCompThresholdOut3"},
         "-20.0dB"},
        {"compressor ratio, Out1 leads Out1+Out2",
         3,
         0b011,
         "udCompRatioOut1",
         9,
         48,
         3,
         {"cvdCompRatioOut1", "cvdCompRatioOut2"},
         "1:4.0"},
        {"limiter threshold, Out2 leads Out2+Out3",
         4,
         0b110,
         "isLimitThresholdOut2",
         -12,
         63,
         4,
         {"cvdLimitThresholdOut2", "cvdLimitThresholdOut3"},
         "-6.0dB"},
        {"limiter knee, Out4 leads Out4..Out6",
         6,
         0b111000,
         "udLimitKneeOut5",
         7,
         63,
         7,
         {"cvdLimitKneeOut4", "cvdLimitKneeOut5", "cvdLimitKneeOut6"},
         "7dB"},
        {"gate release, A leads A+B",
         0,
         0b011,
         "isGateReleaseInB",
         249,
         62,
         1,
         {"cvdGateReleaseInA", "cvdGateReleaseInB"},
         "250ms"},
        {"gate threshold, B leads B+C",
         1,
         0b110,
         "isGateThresholdInC",
         -100,
         62,
         2,
         {"cvdGateThresholdInB", "cvdGateThresholdInC"},
         "-50.0dB"},
    };
    // Each row links a group, moves one member's control, and checks the one frame, every member's
    // edit and control, and the model's records.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling SetUp again restores the defaults with no links and nothing sent, so no row sees
        // an earlier row's group.
        SetUp();
        Link(c.leader, c.word);
        const QString control = QLatin1String(c.control);
        // The control's prefix picks its kind: ud for an up-down, else a fader.
        if (control.startsWith(u"ud"))
            UpDown(control)->SetPosition(c.value);
        else
            Fader(control)->SetPosition(c.value);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].code, c.code);
        // The frame is addressed to the moved channel, not to the leader: 5 for Out3 in the first
        // row, whose leader is 4.
        EXPECT_EQ(Sent()[0].payload[0], c.channel);
        for (const char* e : c.memberEdits) {
            SCOPED_TRACE(e);
            EXPECT_EQ(TextOf(QLatin1String(e)), QLatin1String(c.text));
            // The member's own control holds the value too.
            QString twin = QLatin1String(e).mid(3);
            const QString prefix = control.left(2);
            const int held =
                prefix == u"ud" ? UpDown(prefix + twin)->Position() : Fader(prefix + twin)->Position();
            EXPECT_EQ(held, c.value);
        }
        // The model holds the value for every member: the device image's bytes of each member's
        // record are the addressed channel's.
        const ParamImage& image = Unit().GetImage();
        // The gate page covers the three inputs from channel 0, the other pages the six outputs
        // from channel 3. The image indexes outputs from 0, so the addressed output's record is
        // outputs[channel - 3]. For the limiter knee row, 0b111000 gives r 3, 4 and 5 (Out4 to
        // Out6), each compared with outputs[4].
        const bool gate = c.code == 62;
        const int first = gate ? 0 : 3;
        for (int r = 0; r < (gate ? 3 : 6); ++r) {
            if (!((c.word >> r) & 1))
                continue;
            SCOPED_TRACE(r);
            const int same =
                gate ? std::memcmp(&image.inputs[r].gate, &image.inputs[c.channel].gate, sizeof(GateParam))
                : c.code == 48 ? std::memcmp(&image.outputs[r].comp, &image.outputs[c.channel - first].comp,
                                             sizeof(CompParam))
                               : std::memcmp(&image.outputs[r].limit, &image.outputs[c.channel - first].limit,
                                             sizeof(LimitParam));
            EXPECT_EQ(same, 0);
        }
        EXPECT_FALSE(context->updating);
        TearDown();
    }
}

// Every column of a page: each parameter's control position and edit text, by channel.
using Columns = std::vector<std::vector<std::pair<int, QString>>>;

// An edit of a linked channel stores that channel's whole record into every member; members that held
// other values (a preset file, a read, a recall) then show the model's record in every parameter, not
// only in the one edited. From the leader's column and from a member's, each parameter of each page.
TEST_F(DynamicsPageAlone, EditOfALinkedChannelShowsEveryMembersRecordAsTheModelHoldsIt)
{
    struct Group {
        DynKind kind;
        int leader;
        uint16_t word; // the page's channels, the leader's bit included
        int member;    // a member other than the leader
    };
    // The word's bits count from the page's first channel. For the compressor, 0b1011 sets r 0, 1
    // and 3, which are channels 3, 4 and 6.
    const Group groups[] = {
        {DynKind::Comp, 3, 0b1011, 6},    // Out1 leads Out1, Out2, Out4
        {DynKind::Limit, 4, 0b100110, 8}, // Out2 leads Out2, Out3, Out6
        {DynKind::Gate, 1, 0b110, 2},     // InB leads InB, InC
    };
    // Each channel its own record, every field unlike the others'.
    auto giveOwnRecords = [&] {
        // Every field grows with r in its own step, so no two channels share a record. For
        // example, r 1 gives the compressor {3, 17, 150, 2, 160}.
        for (int r = 0; r < 6; ++r) {
            const auto v = int16_t(r);
            Unit().SetComp(3 + r, CompParam{int16_t(2 + v), int16_t(10 + 7 * v), int16_t(100 + 50 * v),
                                            int16_t(1 + v), int16_t(170 - 10 * v)});
            Unit().SetLimit(3 + r, LimitParam{int16_t(5 + 3 * v), int16_t(200 + 40 * v), int16_t(2 + v),
                                              int16_t(176 - 4 * v)});
            // Only the three inputs carry a gate.
            if (r < 3)
                Unit().SetGate(r, GateParam{int16_t(3 + v), int16_t(300 + 20 * v), int16_t(50 + 10 * v),
                                            int16_t(80 - 10 * v)});
        }
    };
    // Reads a page back as the user sees it. For each channel it takes each parameter's control
    // position (ud up-down or is fader) and its cvd edit text, with names built from kind,
    // parameter and channel title.
    auto columns = [&](DynKind kind) {
        const QString k = QLatin1String(DynKindName(kind));
        Columns out;
        for (int r = 0; r < DynChannelCount(kind); ++r) {
            const QString s = ChannelTitle(DynFirstChannel(kind) + r);
            auto& column = out.emplace_back();
            for (const DynParam& p : DynParams(kind)) {
                const QString name = k + QLatin1String(p.name) + s;
                const int at = p.upDown ? UpDown(QStringLiteral("ud") + name)->Position()
                                        : Fader(QStringLiteral("is") + name)->Position();
                column.emplace_back(at, TextOf(QStringLiteral("cvd") + name));
            }
        }
        return out;
    };
    // Each group is edited from the leader and from a member, once for every parameter of its
    // page, each from a fresh SetUp.
    for (const Group& g : groups)
        for (const int from : {g.leader, g.member})
            for (std::size_t i = 0; i < DynParams(g.kind).size(); ++i) {
                const DynParam& param = DynParams(g.kind)[i];
                SCOPED_TRACE(std::string(DynKindName(g.kind)) + " " + param.name + " from " +
                             ChannelTitle(from).toStdString());
                SetUp();
                giveOwnRecords();
                // Linking after giving the records keeps the members' differing values. ShowAll
                // then puts them on screen, as a preset or recall would leave them.
                Link(g.leader, g.word);
                ShowAll();
                const Columns before = columns(g.kind);
                // r is the edited channel's column and other is the other named member's; other is
                // the leader when the edit is made from the member.
                const int r = from - DynFirstChannel(g.kind),
                          other = (g.member == from ? g.leader : g.member) - DynFirstChannel(g.kind);
                // Without differing columns the final equality would already hold before any edit
                // and would prove nothing.
                ASSERT_NE(before[std::size_t(r)], before[std::size_t(other)]) << "the members differ";

                const QString name =
                    QLatin1String(DynKindName(g.kind)) + QLatin1String(param.name) + ChannelTitle(from);
                // One step up, or one step down at the top, so the edit always changes the value
                // and sends.
                if (param.upDown) {
                    TUpDown* u = UpDown(QStringLiteral("ud") + name);
                    u->SetPosition(u->Position() < u->Max ? u->Position() + 1 : u->Position() - 1);
                } else {
                    fx::TCustomTrackBar* f = Fader(QStringLiteral("is") + name);
                    f->SetPosition(f->Position() < f->Max() ? f->Position() + 1 : f->Position() - 1);
                }
                ASSERT_EQ(Sent().size(), 1u);
                const Columns edited = columns(g.kind);
                EXPECT_NE(edited, before);
                // A second full refresh shows what the model holds; the edit's display must
                // already equal it, column by column.
                ShowAll(); // what the model holds, as the refresh shows it
                const Columns model = columns(g.kind);
                for (std::size_t c = 0; c < model.size(); ++c)
                    EXPECT_EQ(edited[c], model[c])
                        << "the column of " << ChannelTitle(DynFirstChannel(g.kind) + int(c)).toStdString();
                // The edit copied the whole record, so the two members' columns match in every
                // parameter, not only the edited one.
                EXPECT_EQ(edited[std::size_t(other)], edited[std::size_t(r)])
                    << "the members show one record";
                TearDown();
            }
}

TEST_F(DynamicsPageAlone, UnlinkedChangeLeavesTheOtherChannelsAlone)
{
    // The first step moves Out6's knee off the default 0; only the frame of the second edit is
    // kept.
    UpDown("udLimitKneeOut6")->SetPosition(4);
    Sent().clear();
    UpDown("udLimitKneeOut6")->SetPosition(5);
    EXPECT_EQ(TextOf("cvdLimitKneeOut6"), "5dB");
    // Channel 8 is Out6; channels 3 to 7 keep the default knee 0.
    EXPECT_EQ(Unit().GetLimit(8).knee, 5);
    for (int ch = 3; ch < 8; ++ch)
        EXPECT_EQ(Unit().GetLimit(ch).knee, 0) << ch;
    ASSERT_EQ(Sent().size(), 1u);
    // The limiter frame carries Out6 alone, with its default attack, release and threshold around
    // the new knee.
    EXPECT_EQ(Sent()[0].payload, Words(8, {49, 499, 5, 220}));
    Tick();
    EXPECT_EQ(CaptionOf("lbLimitName"), "Out 6  Peak Limit");
    EXPECT_EQ(page->LimitChannel(), 8);
}

TEST_F(DynamicsPageAlone, RatioStepUpFromTwentyShowsLimitAndFlattensTheCurve)
{
    Fader("isCompThresholdOut2")->SetPosition(-40);
    // Position 14 is the last numbered step, shown as 1:20.
    UpDown("udCompRatioOut2")->SetPosition(14);
    EXPECT_EQ(TextOf("cvdCompRatioOut2"), "1:20");
    Sent().clear();
    TUpDown* u = UpDown("udCompRatioOut2");
    // A press in the upper half steps up to 15, the top, shown as Limit.
    testapp::Press(u, u->Width() / 2, 2); // the upper half
    EXPECT_EQ(u->Position(), 15);
    EXPECT_EQ(TextOf("cvdCompRatioOut2"), "Limit");
    EXPECT_EQ(Unit().GetComp(4).ratio, 15);
    ASSERT_EQ(Sent().size(), 1u);
    Tick();
    // The threshold is -20 dB (fader -40) and the ratio is Limit, so inputs above the threshold
    // come out at -20. The curve's first two points, at inputs 20 and -20, both sit at -20.
    const std::vector<ChartPoint> curve = Curve("ipComp");
    ASSERT_EQ(curve.size(), 4u);
    EXPECT_EQ(curve[0], ChartPoint(20, -20));
    EXPECT_EQ(curve[1], ChartPoint(-20, -20));

    // At the top another click changes nothing.
    testapp::Press(u, u->Width() / 2, 2);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(DynamicsPageAlone, PositionsOutsideTheUpDownsRangeAreIgnored)
{
    bool allow = true;
    // Calls the changing handlers directly with positions past the ends: 16 is above the ratio's
    // top of 15, -1 is below the knee's 0, and 13 goes to the limiter knee.
    page->udCompRatioOut1ChangingEx(UpDown("udCompRatioOut1"), allow, 16);
    page->udCompKneeOut1ChangingEx(UpDown("udCompKneeOut1"), allow, -1);
    page->udLimitKneeOut1ChangingEx(UpDown("udLimitKneeOut1"), allow, 13);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TextOf("cvdCompRatioOut1"), "1:1.0");
    EXPECT_EQ(TextOf("cvdCompKneeOut1"), "0dB");
    EXPECT_EQ(TextOf("cvdLimitKneeOut1"), "0dB");
    EXPECT_EQ(timers.Starts, 0);
}

TEST_F(DynamicsPageAlone, ARunOfChangesRedrawsOnceTheChannelChangedLast)
{
    Fader("isCompThresholdOut1")->SetPosition(-20);
    Fader("isCompAttackOut2")->SetPosition(10);
    Fader("isCompThresholdOut2")->SetPosition(-60);
    UpDown("udCompKneeOut2")->SetPosition(6);
    UpDown("udCompRatioOut2")->SetPosition(5);
    // Five edits over Out1 and Out2 start the compressor timer once; the later edits do not start
    // it again.
    EXPECT_EQ(timers.Starts, 1);
    EXPECT_EQ(Sent().size(), 5u);
    EXPECT_EQ(CaptionOf("lbCompName"), "Out 1  RMS Compressor");

    Tick();
    // The single redraw shows the channel changed last, Out2, with its threshold -60, knee 6 and
    // ratio 5.
    const TransferCurve expected = CompCurve(-60, 6, 5);
    EXPECT_EQ(Curve("ipComp"), expected.points);
    EXPECT_EQ(CaptionOf("lbCompName"), "Out 2  RMS Compressor");
    // Once the redraw has run, nothing starts the timer again.
    Tick(50);
    EXPECT_EQ(timers.Starts, 1);

    // The limiter's timer is its own.
    Fader("isLimitThresholdOut3")->SetPosition(-12);
    UpDown("udLimitKneeOut3")->SetPosition(3);
    Fader("isCompReleaseOut4")->SetPosition(100);
    EXPECT_EQ(timers.Starts, 3);
    Tick();
    EXPECT_EQ(Curve("ipLimit"), LimitCurve(-12, 3).points);
    EXPECT_EQ(CaptionOf("lbLimitName"), "Out 3  Peak Limit");
    EXPECT_EQ(CaptionOf("lbCompName"), "Out 4  RMS Compressor");
}

TEST_F(DynamicsPageAlone, GateRedrawsAtOnceWithoutTheHeadLabel)
{
    // A's gate is drawn first, so the move on B shows as a change.
    page->DrawGateCurve(0);
    Fader("isGateThresholdInB")->SetPosition(-80);
    // The gate draws at once and starts no timer; the head label keeps In A.
    EXPECT_EQ(timers.Starts, 0);
    EXPECT_EQ(Curve("ipGate"), GateCurve(-80).points);
    EXPECT_EQ(CaptionOf("lbGateName"), "In B  Gate");
    EXPECT_EQ(CaptionOf("lbHeadGateIn"), "In A");
    EXPECT_EQ(page->GateChannel(), 1);
    // Fader -80 shows -40.0dB, half the position.
    EXPECT_EQ(TextOf("cvdGateThresholdInB"), "-40.0dB");

    // Any gate fader shows its input's curve from the threshold fader.
    Fader("isGateThresholdInC")->SetPosition(-20);
    // Any of C's gate faders draws C's curve from its threshold fader, -20, not from the hold
    // value.
    Fader("isGateHoldInC")->SetPosition(99);
    Fader("isGateHoldInC")->SetPosition(150);
    EXPECT_EQ(Curve("ipGate"), GateCurve(-20).points);
    // Times show one more than the position, so 150 shows as 151ms.
    EXPECT_EQ(TextOf("cvdGateHoldInC"), "151ms");
    EXPECT_EQ(CaptionOf("lbGateName"), "In C  Gate");
    EXPECT_EQ(Unit().GetGate(2).hold, 150);
    // C's last frame carries the hold 150 and the threshold 160, which is the fader's -20 plus
    // 180.
    EXPECT_EQ(Sent().back().payload, Words(2, {0, 99, 150, 160}));
}

TEST_F(DynamicsPageAlone, TypedEntries)
{
    struct Case {
        const char* name;
        const char* edit;
        QString text;
        bool enter; // else the edit loses the focus
        const char* shown;
        const char* control;
        int position;
        std::size_t frames;
        int code;
    };
    // Rows that repeat the value shown, or that are refused, send no frame. Values past a
    // control's end clamp to it. The ratio 25 becomes the top step 15 (Limit). Sixty nines for the
    // release become 2999 (3000ms). +10 for the gate threshold becomes the fader's top, 0
    // (+0.0dB).
    const Case cases[] = {
        {"threshold with its unit", "cvdCompThresholdOut1", "-10.5dB", true, "-10.5dB", "isCompThresholdOut1",
         -21, 1, 48},
        {"typed attack has no padding", "cvdCompAttackOut1", "5", true, "5ms", "isCompAttackOut1", 4, 1, 48},
        {"the value shown sends nothing", "cvdCompThresholdOut2", "+20.0dB", true, "+20.0dB",
         "isCompThresholdOut2", 40, 0, 0},
        {"refused knee shows the knee again", "cvdCompKneeOut1", "5.", true, "0dB", "udCompKneeOut1", 0, 0,
         0},
        {"ratio above the last step", "cvdCompRatioOut1", "25", true, "Limit", "udCompRatioOut1", 15, 1, 48},
        {"refused ratio", "cvdCompRatioOut2", "2:4", true, "1:1.0", "udCompRatioOut2", 0, 0, 0},
        {"ratio on focus loss", "cvdCompRatioOut3", "1:4", false, "1:4.0", "udCompRatioOut3", 9, 1, 48},
        {"huge release", "cvdCompReleaseOut3", QString(60, u'9'), true, "3000ms", "isCompReleaseOut3", 2999,
         1, 48},
        {"limiter knee", "cvdLimitKneeOut1", "3", true, "3dB", "udLimitKneeOut1", 3, 1, 63},
        {"limiter release on focus loss", "cvdLimitReleaseOut2", "5000", false, "3000ms",
         "isLimitReleaseOut2", 2999, 1, 63},
        {"gate threshold ends at the fader's top", "cvdGateThresholdInA", "+10", true, "+0.0dB",
         "isGateThresholdInA", 0, 1, 62},
        {"gate threshold five on focus loss", "cvdGateThresholdInB", "5", false, "+0.0dB",
         "isGateThresholdInB", 0, 1, 62},
        {"gate hold minimum", "cvdGateHoldInC", "0", true, "10ms", "isGateHoldInC", 9, 1, 62},
        {"seconds are refused", "cvdGateAttackInA", "12s", true, "1ms", "isGateAttackInA", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString edit = QLatin1String(c.edit), control = QLatin1String(c.control);
        // The focus-loss path types over the text and then calls the edit's OnExit handler itself.
        if (c.enter) {
            Type(edit, c.text);
        } else {
            testapp::TypeOver(Edit(edit)->InnerEdit(), c.text);
            Edit(edit)->OnExit(Edit(edit));
        }
        // Refused text is replaced by the value held, so 5. for the knee shows 0dB again.
        EXPECT_EQ(TextOf(edit), QLatin1String(c.shown));
        EXPECT_EQ(control.startsWith(u"ud") ? UpDown(control)->Position() : Fader(control)->Position(),
                  c.position);
        ASSERT_EQ(Sent().size(), c.frames);
        if (c.frames) {
            EXPECT_EQ(Sent()[0].code, c.code);
        }
        TearDown();
    }
}

TEST_F(DynamicsPageAlone, TypedGateThresholdStoresTheFadersTop)
{
    // The typed 5 lies above the fader's top, so it stores 180, the value at position 0, and the
    // gate curve redraws at once at 0.
    Type("cvdGateThresholdInA", "5");
    EXPECT_EQ(Unit().GetGate(0).threshold, 180);
    EXPECT_EQ(Curve("ipGate"), GateCurve(0).points);
}

TEST_F(DynamicsPageAlone, TypedLimiterKneeRedrawsThatOutput)
{
    // The limiter is drawn on Out3 (channel 5) first, so the redraw to Out1 shows.
    page->DrawLimitCurve(5);
    Type("cvdLimitKneeOut1", "3");
    EXPECT_EQ(UpDown("udLimitKneeOut1")->Position(), 3);
    Tick();
    // Out1's default threshold is position 40; the knee is the typed 3.
    EXPECT_EQ(Curve("ipLimit"), LimitCurve(40, 3).points);
    EXPECT_EQ(CaptionOf("lbLimitName"), "Out 1  Peak Limit");
}

TEST_F(DynamicsPageAlone, FaderChangeAndTypedEntryShowTimesDifferently)
{
    Fader("isCompAttackOut4")->SetPosition(4);
    // A fader move pads the time to five characters.
    EXPECT_EQ(TextOf("cvdCompAttackOut4"), "  5ms");
    Fader("isLimitAttackOut4")->SetPosition(4);
    EXPECT_EQ(TextOf("cvdLimitAttackOut4"), "  5ms");
    Type("cvdCompAttackOut4", "5ms");
    // A typed entry keeps the text as typed, with no padding.
    EXPECT_EQ(TextOf("cvdCompAttackOut4"), "5ms");
    // Only the two fader frames are sent; 5ms is the value position 4 already holds.
    EXPECT_EQ(Sent().size(), 2u); // the typed entry named the value held
}

TEST_F(DynamicsPageAlone, PressesShowAChannelsCurve)
{
    enum How { Widget, Handler };
    struct Case {
        const char* name;
        const char* control;
        How how;
        const char* title; // the page's title label
        const char* expected;
    };
    const Case cases[] = {
        {"compressor knee edit", "cvdCompKneeOut4", Widget, "lbCompName", "Out 4  RMS Compressor"},
        {"compressor attack fader", "isCompAttackOut5", Handler, "lbCompName", "Out 5  RMS Compressor"},
        {"compressor column label", "lbCompOut6", Widget, "lbCompName", "Out 6  RMS Compressor"},
        {"limiter release edit", "cvdLimitReleaseOut2", Widget, "lbLimitName", "Out 2  Peak Limit"},
        {"limiter threshold fader", "isLimitThresholdOut4", Handler, "lbLimitName", "Out 4  Peak Limit"},
        {"limiter column label", "lbLimitOut5", Widget, "lbLimitName", "Out 5  Peak Limit"},
        {"gate threshold edit", "cvdGateThresholdInB", Widget, "lbGateName", "In B  Gate"},
        {"gate attack edit of A", "cvdGateAttackInA", Widget, "lbGateName", "In A  Gate"},
        {"gate release edit of A", "cvdGateReleaseInA", Widget, "lbGateName", "In A  Gate"},
        {"gate attack edit of B does nothing", "cvdGateAttackInB", Widget, "lbGateName", "In C  Gate"},
        {"gate hold edit does nothing", "cvdGateHoldInA", Widget, "lbGateName", "In C  Gate"},
        {"gate hold fader", "isGateHoldInB", Handler, "lbGateName", "In B  Gate"},
        {"gate threshold fader has no press handler", "isGateThresholdInA", Handler, "lbGateName",
         "In C  Gate"},
        {"gate column label", "lbGateInA", Widget, "lbGateName", "In A  Gate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from Out1, Out1 and In C, so a press that does nothing leaves the gate
        // title at In C.
        page->DrawCompCurve(3);
        page->DrawLimitCurve(3);
        page->DrawGateCurve(2);
        auto* control = Get<fw::TControl>(QLatin1String(c.control));
        // Handler rows call the control's OnMouseDown as a fader press would, and do nothing when
        // none is set.
        if (c.how == Handler) {
            if (control->OnMouseDown)
                control->OnMouseDown(control, fw::mbLeft, 0, 2, 2);
        } else if (auto* e = dynamic_cast<fx::TRoundEdit*>(control)) {
            testapp::Press(e->InnerEdit(), 2, 2);
            testapp::Release(e->InnerEdit(), 2, 2);
        } else {
            testapp::Press(control, 2, 2);
            testapp::Release(control, 2, 2);
        }
        EXPECT_EQ(CaptionOf(c.title), QLatin1String(c.expected));
    }
    // Presses only choose what is shown; none of them sends.
    EXPECT_TRUE(Sent().empty());
    // Gate presses change the curve and title but not the head label. The last row, In A's column
    // label, leaves the gate channel at 0.
    EXPECT_EQ(CaptionOf("lbHeadGateIn"), "In A");
    EXPECT_EQ(page->GateChannel(), 0);
}

TEST_F(DynamicsPageAlone, RefreshFillsThePagesDrawsOut1AndSendsNothing)
{
    LUnitControl& u = Unit();
    // Out1's record: ratio 9, attack 4, release 99, knee 6, threshold 140 (fader -40).
    u.SetComp(3, CompParam{9, 4, 99, 6, 140});
    u.SetLimit(3, LimitParam{0, 9, 3, 168});
    u.SetGate(0, GateParam{0, 9, 9, 100});
    // Out4 at ratio 15, shown as Limit.
    u.SetComp(6, CompParam{15, 0, 9, 12, 0});
    // Other channels are drawn first, so the refresh's return to Out1 and In A shows.
    page->DrawCompCurve(6);
    page->DrawLimitCurve(7);
    page->DrawGateCurve(2);
    Sent().clear();
    // A byte copy of the image, to prove the refresh wrote nothing back into the model.
    const ParamImage before = u.GetImage();

    ShowAll();

    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(0, std::memcmp(&before, &u.GetImage(), sizeof before));
    EXPECT_FALSE(context->updating);
    // The refresh draws at once, so no timer starts.
    EXPECT_EQ(timers.Starts, 0);
    EXPECT_EQ(TextOf("cvdCompThresholdOut1"), "-20.0dB");
    EXPECT_EQ(TextOf("cvdCompAttackOut1"), "  5ms");
    EXPECT_EQ(TextOf("cvdCompRatioOut1"), "1:4.0");
    EXPECT_EQ(TextOf("cvdCompKneeOut1"), "6dB");
    EXPECT_EQ(TextOf("cvdCompRatioOut4"), "Limit");
    EXPECT_EQ(TextOf("cvdLimitThresholdOut1"), "-6.0dB");
    EXPECT_EQ(TextOf("cvdGateThresholdInA"), "-40.0dB");
    EXPECT_EQ(TextOf("cvdGateHoldInA"), "10ms");
    // The stored thresholds 140, 168 and 100 are the fader positions -40, -12 and -80, each plus
    // 180.
    EXPECT_EQ(Curve("ipComp"), CompCurve(-40, 6, 9).points);
    EXPECT_EQ(Curve("ipLimit"), LimitCurve(-12, 3).points);
    EXPECT_EQ(Curve("ipGate"), GateCurve(-80).points);
    EXPECT_EQ(CaptionOf("lbCompName"), "Out 1  RMS Compressor");
    EXPECT_EQ(CaptionOf("lbLimitName"), "Out 1  Peak Limit");
    EXPECT_EQ(CaptionOf("lbGateName"), "In A  Gate");
}

// A write nested inside a refresh keeps the refresh's flag: the rest of the refresh still sends nothing.
TEST_F(DynamicsPageAlone, NestedWritesKeepTheRefreshFlag)
{
    // Two hooks fire while ShowAll moves these faders under the refresh flag.
    auto* threshold = Fader("isCompThresholdOut1");
    auto* release = Fader("isGateReleaseInA");
    std::vector<bool> flagAfter;
    bool inside = false;
    {
        // inside keeps the hook's own nested calls, which can move the fader again, from
        // re-entering it.
        const testapp::HookScope thresholdNested(threshold->OnChange, [&](fw::TControl*) {
            if (std::exchange(inside, true))
                return;
            page->SetCompParam(3, 0, -40); // moves the fader with the flag set, then would store
            page->SyncCompDisplay(3, 1, 20);
            flagAfter.push_back(context->updating);
            inside = false;
        });
        const testapp::HookScope releaseNested(release->OnChange, [&](fw::TControl*) {
            if (std::exchange(inside, true))
                return;
            page->SyncGateDisplay(0, 2, 300);
            flagAfter.push_back(context->updating);
            inside = false;
        });
        // The model gets values unlike the shown defaults, so ShowAll moves both faders and fires
        // both hooks.
        CompParam c = Unit().GetComp(3);
        c.threshold = 100;
        Unit().SetComp(3, c);
        GateParam g = Unit().GetGate(0);
        g.release = 500;
        Unit().SetGate(0, g);
        Sent().clear();

        ShowAll();
    }

    // Each hook ran once, and the flag was still set after its nested writes.
    EXPECT_EQ(flagAfter, std::vector<bool>({true, true}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(context->updating);
    // The value stays 100; the nested SetCompParam at -40 stored nothing in the model.
    EXPECT_EQ(Unit().GetComp(3).threshold, 100); // the nested write stored nothing
}

} // namespace
