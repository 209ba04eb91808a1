// The parametric equaliser page built alone (the nine channel pages and the Gain page on a bare form,
// bound to a recording context) and driven through its controls, with the model's frames caught by a
// recording sink and the curve timers on a fake clock: PEQ, crossovers and the graphs' mouse.
#include "app/pages/PeqPage.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "base/ValueScales.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "curves/Plot.h"
#include "eq/TMyPEQType8.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "rules/PeqRules.h"
#include "runtime/Timer.h"
#include "support/PageAlone.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace app;
using graph::LMyFFTDrawHpLp6dB;

namespace
{

// Fixture that builds the PEQ page on the nine channel pages and the Gain page, loads the default
// image and shows it, so each case starts with the first band of every channel selected and
// nothing sent.
class PeqPageAlone : public testapp::PageAlone<PeqPage>
{
  protected:
    // The graphs are grabbed before the model is loaded, so their plot frames have a size when
    // ShowAll draws the curves and the cases work out marker points.
    void SetUp() override
    {
        Build(testapp::kChannelLayoutPages, testapp::MakePage<PeqPage>());
        // Lay the graphs out (their plot pages get their size on the first paint).
        for (int ch = 0; ch < 9; ++ch)
            Graph(ch)->Grab();
        Unit().LoadDefaults();
        ShowAll();
        // The tick lets the timers armed by ShowAll fire before Sent is cleared, so none of their
        // frames land in a case.
        Tick();
        Sent().clear();
    }
    void TearDown() override
    {
        // No drag or pending edit is left behind.
        if (auto* g = Graph(0))
            page->fftDrawInAMouseUp(g, fw::mbLeft, 0, 0, 0);
        // The tick lets any store still waiting on a timer go out before the fixture ends.
        Tick();
    }
    // The page's part of a full refresh, as the refresher shows the whole image: no band selected
    // while the bands, cuts and bypass marks are filled under the refresh state, then the curves drawn
    // and every channel's first band selected.
    void ShowAll()
    {
        // Deselecting first means the rows are filled while no band drives the panel faders.
        page->DeselectPeqBands();
        {
            // The quiet scope keeps the refresh state raised until the closing brace; the curves
            // and the band selection come after it, with the state lowered.
            const TQuietScope quiet = context->Quiet();
            page->MarkAllCurvesDirty();
            page->RefreshGainPageOverlays();
            for (int ch = 0; ch < 9; ++ch) {
                const XoverParam x = Unit().GetXover(ch);
                // Inputs (channels 0 to 2) fill their bands before their cuts, outputs after them.
                if (ch < 3)
                    page->ShowChannelPeq(ch);
                // true passes the high-pass (low cut) of the channel's crossover, false below the
                // low-pass (high cut).
                page->ShowCut(ch, true, x.hpFreq, x.hpSlope);
                page->ShowCut(ch, false, x.lpFreq, x.lpSlope);
                if (ch >= 3)
                    page->ShowChannelPeq(ch);
                page->MarkChannelCurvesDirty(ch);
                page->ShowPeqBypassMark(ch);
            }
        }
        for (int ch = 0; ch < 9; ++ch)
            page->DrawChannelCurve(ch);
        page->SelectFirstPeqBands();
        // A second overlay refresh, now that each channel has a band selected.
        page->RefreshGainPageOverlays();
    }
    // Two units of the fake clock; the cases rely on this to fire the page's pending store and
    // draw timers.
    void Tick() { clock.Fake.Advance(2); }
    LMyFFTDrawHpLp6dB* Graph(int ch)
    {
        // ChannelTitle gives the suffix, so channel 3's graph is fftDrawOut1.
        return Get<LMyFFTDrawHpLp6dB>(QStringLiteral("fftDraw") + ChannelTitle(ch));
    }
    eq::TMyPEQType8* Peq(int ch) { return Get<eq::TMyPEQType8>(QStringLiteral("peqPeq") + ChannelTitle(ch)); }
    fx::TCustomTrackBar* Fader(const QString& prefix, int ch)
    {
        return Get<fx::TCustomTrackBar>(prefix + ChannelTitle(ch));
    }
    fx::TRoundEdit* Edit(const QString& prefix, int ch)
    {
        return Get<fx::TRoundEdit>(prefix + ChannelTitle(ch));
    }
    int Count(int code)
    {
        // Counts the frames of one command code among everything sent since the last clear.
        return int(std::count_if(Sent().begin(), Sent().end(),
                                 [&](const testapp::SentFrame& s) { return s.code == code; }));
    }
    // Widget point of marker p at level `db` on channel ch's graph, moved by (dx, ddb).
    QPoint MarkerPoint(int ch, int p, double db, int dx = 0)
    {
        const graph::TPlotFrame f = Graph(ch)->PlotFrame();
        // GetBlockPos(p) is the marker's x inside the plot, so the frame's left edge is added; p
        // may be a band or a cut section index.
        const int x = f.Left + Graph(ch)->GetBlockPos(p).X + dx;
        // Middle of the dB step of the level, so that the truncation lands on it.
        const double units = (f.YMax - db) / (f.YMax - f.YMin) * f.H;
        // Worked: with YMax 18, YMin -18 and H 230, 0 dB gives (18 - 0) / 36 * 230 = 115 rows
        // below the top.
        return {x, f.Top + int(std::lround(units))};
    }
    // Widget point of a frequency and of pixel row `row` of channel ch's plot area, whose level is
    // 18 - row * 36 / H dB (H = 230: 0.1565 dB per row).
    QPoint PointAt(int ch, double hz, int row)
    {
        const graph::TPlotFrame f = Graph(ch)->PlotFrame();
        // The dB per row in the drag cases is worked out for a 230-row plot, so another height
        // fails here first.
        EXPECT_EQ(f.H, 230);
        // The grid is log-frequency in 4096 steps up to 48 kHz: 1000 Hz gives 3 / 4.681 * 4096,
        // about 2625.
        const double grid = std::log10(hz) / std::log10(48000.0) * 4096;
        // ControlX turns the grid step into a widget x; the row is added to the plot's top
        // unchanged.
        return {int(std::lround(f.ControlX(grid))), f.Top + row};
    }
    // Only channel ch's graph and parameter boxes shown, as the window shows its page.
    void ShowChannelPage(int ch)
    {
        // Every other page's graph and parameter box is hidden; PageSuffix names the boxes of page
        // p.
        for (int p : testapp::kChannelLayoutPages)
            for (const char* box : {"rzgFft", "rzgParam"})
                Get<fw::TControl>(QLatin1String(box) + PageSuffix(p))->SetVisible(p == ch);
    }
    // Selects band k of channel ch as a click on its button does.
    void SelectBand(int ch, int k)
    {
        // The button names are 1-based, so band 2 is rzbEq3.
        auto* b = Get<sk::TSkBmpButton>(QStringLiteral("rzbEq%1").arg(k + 1) + ChannelTitle(ch));
        ASSERT_NE(b, nullptr);
        // Held down before the handler runs, as a click leaves it; the handler named for InA
        // serves each channel's band buttons, the sender telling it which.
        b->SetDown(true);
        page->rzbEq1InAClick(b);
    }

    // The page's timers run on the fake clock from before the page is built until after it goes.
    fw::FakeTimerScope clock;
};

// ---------------------------------------------------------------------------------------------------
// PEQ

TEST_F(PeqPageAlone, QRulesOfTheBandTypes)
{
    struct Case {
        const char* name;
        int fromType, fromQ; // the band as model and editor hold it
        int toType;          // the type the user picks
        int wantQ;           // -1: the default image's Q of the band
        int frames;
    };
    // Q indexes as the editor shows them: 10 is 0.71, 28 is 2.0 and 35 is 3.00, the shelf ceiling.
    const Case cases[] = {
        {"peak to low shelf takes 0.71", PeqTypePeak, 20, PeqTypeLowShelf, 10, 2},
        {"low shelf to high shelf takes 0.71", PeqTypeLowShelf, 20, PeqTypeHighShelf, 10, 2},
        {"a new cut type already at 0.71 needs no second pass", PeqTypeLowShelf, 10, PeqTypeLp12, 10, 1},
        {"high shelf to peak takes the default Q", PeqTypeHighShelf, 10, PeqTypePeak, -1, 2},
        {"cut to all-pass takes the default Q", PeqTypeHp12, 10, PeqTypeAllpass2, -1, 2},
        {"a shelf above 3.0 is pulled to 3.0 at its next change", PeqTypeLowShelf, 50, PeqTypeLowShelf, 35,
         2},
        {"a shelf at 2.0 keeps its Q", PeqTypeLowShelf, 28, PeqTypeLowShelf, 28, 1},
        {"a peak keeps any Q", PeqTypePeak, 80, PeqTypePeak, 80, 1},
    };
    const int ch = 3, k = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeqBand band = Unit().GetPeq(ch, k);
        band.type = uint8_t(c.fromType);
        band.q = uint8_t(c.fromQ);
        // The band is stored and shown before each case, so the editor starts from the case's type
        // and Q.
        Unit().SetPeq(ch, k, band, 0);
        ShowAll();
        SelectBand(ch, k);
        Sent().clear();
        eq::TMyPEQType8* peq = Peq(ch);
        // With the type kept, a gain change makes the row change, so the Q rule runs on the
        // unchanged type.
        if (c.toType == c.fromType)
            peq->SetGainValue(k, 1.5); // any change of the row
        else
            peq->SetTypeValue(k, c.toType);
        // -1 takes the band's Q from the default image for channel 3, band 2, whatever it holds.
        const int want = c.wantQ >= 0 ? c.wantQ : Unit().GetDefaultPeq(ch, k).q;
        EXPECT_EQ(peq->GetQIndex(k), want);
        EXPECT_EQ(Unit().GetPeq(ch, k).q, want);
        EXPECT_EQ(Unit().GetPeq(ch, k).type, c.toType);
        // In these cases a second PEQ frame goes out when the rule moves the Q, and only one when
        // the Q stays.
        EXPECT_EQ(Count(CM_MCS_PEQ::Code), c.frames);
        // The Q edit shows the same index through EqQText.
        EXPECT_EQ(Edit(QStringLiteral("cvdEqBw"), ch)->Text(), EqQText(want));
    }
}

TEST_F(PeqPageAlone, ThirtyFaderMovesGiveOneStoreAndOneFrame)
{
    // Band 0 of channel 0 (InA) is selected so the panel faders drive it.
    SelectBand(0, 0);
    Sent().clear();
    fx::TCustomTrackBar* gain = Fader(QStringLiteral("isEqGain"), 0);
    // Thirty moves, from 121 to 150; each updates the editor, none goes to the device yet.
    for (int p = 121; p <= 150; ++p)
        gain->SetPosition(p);
    EXPECT_EQ(Count(CM_MCS_PEQ::Code), 0) << "nothing goes out before the timer";
    // The edit already shows the last position: (150 - 120) * 0.1 = +3.0 dB.
    EXPECT_EQ(Edit(QStringLiteral("cvdEqGain"), 0)->Text(), QStringLiteral("+3.0dB"));
    Tick();
    const auto frames = Of(CM_MCS_PEQ::Code);
    ASSERT_EQ(frames.size(), 1u);
    // Payload: channel 0, band 0, then the gain 150 as little-endian bytes 0x96, 0x00.
    EXPECT_EQ(frames[0].payload[0], 0);
    EXPECT_EQ(frames[0].payload[1], 0);
    EXPECT_EQ(frames[0].payload[2], 0x96);
    EXPECT_EQ(frames[0].payload[3], 0x00);
    EXPECT_FALSE(frames[0].noCoalesce);
    EXPECT_EQ(Unit().GetPeq(0, 0).gain, 150);
    // The editor's gain position counts from 120, so 150 is held as 30.
    EXPECT_EQ(Peq(0)->GetGainPosition(0), 30);
}

TEST_F(PeqPageAlone, PanelFaderTextsAndTheQCeiling)
{
    // Band 1 of channel 4 (Out2).
    SelectBand(4, 1);
    struct Case {
        const char* name;
        const char* fader;
        int position;
        const char* edit;
        const char* text;
    };
    // Frequency positions 0, 140 and 170 read 19.7 Hz, 500 Hz and 1 kHz, the narrower texts with a
    // leading space; gain positions read (position - 120) * 0.1 dB; Q position 0 reads 0.40.
    const Case cases[] = {
        {"lowest frequency", "isEqFreq", 0, "cvdEqFreq", " 19.7Hz"},
        {"1 kHz", "isEqFreq", 170, "cvdEqFreq", "1.00KHz"},
        {"500 Hz", "isEqFreq", 140, "cvdEqFreq", " 500.0Hz"},
        {"gain -1.0 dB", "isEqGain", 110, "cvdEqGain", "-1.0dB"},
        {"gain 0 dB", "isEqGain", 120, "cvdEqGain", "+0.0dB"},
        {"gain +12 dB", "isEqGain", 240, "cvdEqGain", "+12.0dB"},
        {"Q 0.40", "isEqBw", 0, "cvdEqBw", "0.40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fader(QString::fromLatin1(c.fader), 4)->SetPosition(c.position);
        EXPECT_EQ(Edit(QString::fromLatin1(c.edit), 4)->Text(), QString::fromLatin1(c.text));
        // Each case's store goes out before the next case moves another fader.
        Tick();
    }
    // A shelf's Q fader stops at 3.0.
    Peq(4)->SetTypeValue(1, PeqTypeLowShelf);
    Tick();
    Sent().clear();
    // The band was made a low shelf in the editor just above, so the type change went through the
    // page as a user edit.
    Fader(QStringLiteral("isEqBw"), 4)->SetPosition(50);
    // Position 50 is clamped to 35, the 3.00 ceiling of a shelf, in the fader itself.
    EXPECT_EQ(Fader(QStringLiteral("isEqBw"), 4)->Position(), 35);
    EXPECT_EQ(Edit(QStringLiteral("cvdEqBw"), 4)->Text(), QStringLiteral("3.00"));
    Tick();
    // The clamped value, not the one asked for, is what the timer stores.
    EXPECT_EQ(Unit().GetPeq(4, 1).q, 35);
}

TEST_F(PeqPageAlone, GuardsKeepTheModelAndTheDeviceQuiet)
{
    // No band selected: the keys and faders reach no model byte.
    const ParamImage before = Unit().GetImage();
    eq::TMyPEQType8* peq = Peq(0);
    // Index 15 lies past the nine bands, which leaves no band selected.
    peq->SetNowIndex(15);
    // Key codes 38 and 39 step the gain and frequency of a selected band, as the key test below
    // shows.
    fw::Word key = 38;
    page->cvdEqFreqInAKeyDown(Edit(QStringLiteral("cvdEqFreq"), 0), key, 0);
    key = 39;
    page->cvdEqFreqInAKeyDown(Edit(QStringLiteral("cvdEqFreq"), 0), key, 0);
    Tick();
    EXPECT_TRUE(Sent().empty());
    // The image was copied before the keys; memcmp over sizeof before requires every byte of it to
    // stay.
    EXPECT_EQ(std::memcmp(&before, &Unit().GetImage(), sizeof before), 0);

    // A band being dragged on the graph: editor changes do not reach the model from the editor.
    SelectBand(0, 0);
    Sent().clear();
    // The press lands on band 0's marker at 0 dB; the assertion confirms the hit before the case
    // relies on it.
    page->fftDrawInAMouseDown(Graph(0), fw::mbLeft, 0, MarkerPoint(0, 0, 0).x(), MarkerPoint(0, 0, 0).y());
    ASSERT_EQ(page->SelectedHandle(), 0);
    Sent().clear();
    // While the drag holds the band, a gain change in the editor sends no PEQ frame.
    peq->SetGainValue(0, 5.0);
    EXPECT_EQ(Count(CM_MCS_PEQ::Code), 0);
    page->fftDrawInAMouseUp(Graph(0), fw::mbLeft, 0, 0, 0);
    // The release clears the handle to -1, the value for no marker held.
    EXPECT_EQ(page->SelectedHandle(), -1);
}

TEST_F(PeqPageAlone, KeysOfTheFrequencyEditStepTheFaders)
{
    // Channel 5 (Out3), band 0, so the keys have a band to step.
    SelectBand(5, 0);
    struct Case {
        const char* name;
        fw::Word key;
        const char* fader;
        int delta;
    };
    // Every key goes to the frequency edit's handler whatever fader it moves; shift moves none.
    const Case cases[] = {
        {"left", 37, "isEqFreq", -1}, {"right", 39, "isEqFreq", +1}, {"plus", 107, "isEqBw", +1},
        {"minus", 189, "isEqBw", -1}, {"up", 38, "isEqGain", +1},    {"down", 40, "isEqGain", -1},
        {"shift", 16, "isEqGain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx::TCustomTrackBar* f = Fader(QString::fromLatin1(c.fader), 5);
        const int before = f->Position();
        fw::Word key = c.key;
        // The key is taken by reference, so a fresh copy is handed in each time.
        page->cvdEqFreqInAKeyDown(Edit(QStringLiteral("cvdEqFreq"), 5), key, 0);
        EXPECT_EQ(f->Position(), before + c.delta);
        // Flushes the store of each step before the next.
        Tick();
    }
}

TEST_F(PeqPageAlone, UpdatingFlagStopsFadersButNotTheQRule)
{
    // The refresh fills a shelf band whose stored Q is above the ceiling: the editor is pulled to
    // 3.0, the model and the device are not touched.
    // (The rule runs for the editor's current row, band 0 while the refresh fills the rows.)
    PeqBand band = Unit().GetPeq(1, 0);
    // A high shelf with Q 60, above the 35 ceiling.
    band.type = PeqTypeHighShelf;
    band.q = 60;
    Unit().SetPeq(1, 0, band, 0);
    Sent().clear();
    ShowAll();
    Tick();
    // Editor at 35, model still 60 and no PEQ frame: the rule runs on the display while the store
    // is held back.
    EXPECT_EQ(Peq(1)->GetQIndex(0), 35);
    EXPECT_EQ(Unit().GetPeq(1, 0).q, 60);
    EXPECT_EQ(Count(CM_MCS_PEQ::Code), 0);
}

TEST_F(PeqPageAlone, ResetSendsEveryBandFromTheLastAndLeavesTheDefaults)
{
    const int ch = 3;
    // All nine bands of Out1 get gain 150, so the reset visibly changes each of them.
    for (int b = 0; b < 9; ++b) {
        PeqBand band = Unit().GetPeq(ch, b);
        band.gain = 150;
        Unit().SetPeq(ch, b, band, 1);
    }
    ShowAll();
    Sent().clear();
    // The click goes through the context, which only records the channel; the reset itself is then
    // run directly.
    page->vrbEqResetInAClick(Get<fw::TControl>(QStringLiteral("vrbEqResetOut1")));
    EXPECT_EQ(context->resets, (std::vector<int>{ch})) << "the confirmation opens for the channel";
    page->ResetPeqBands(ch);
    const auto frames = Of(CM_MCS_PEQ::Code);
    // Each band once with coalescing off, then once through the store (kept: sent twice).
    ASSERT_EQ(frames.size(), 18u);
    for (int i = 0; i < 9; ++i) {
        // Frames run from band 8 down: i = 0 covers frames 0 and 1 for band 8, i = 8 frames 16 and
        // 17 for band 0.
        const int b = 8 - i;
        SCOPED_TRACE(b);
        EXPECT_EQ(frames[2 * i].payload[1], b);
        EXPECT_TRUE(frames[2 * i].noCoalesce);
        EXPECT_EQ(frames[2 * i + 1].payload[1], b);
        EXPECT_FALSE(frames[2 * i + 1].noCoalesce);
        const PeqBand d = Unit().GetDefaultPeq(ch, b);
        const PeqBand m = Unit().GetPeq(ch, b);
        EXPECT_EQ(std::tie(m.gain, m.freq, m.q, m.type), std::tie(d.gain, d.freq, d.q, d.type));
        EXPECT_FALSE(Unit().GetPeqBypass(ch, b));
        // The editor holds the default gain minus 120, and the plot's section gain in dB is that
        // times 0.1.
        EXPECT_EQ(Peq(ch)->GetGainPosition(b), d.gain - 120);
        EXPECT_FALSE(Peq(ch)->GetBypassValue(b));
        EXPECT_NEAR(context->Plots(ch)->Section(b).gain(), (d.gain - 120) * 0.1, 1e-9);
    }
}

TEST_F(PeqPageAlone, BypassCoversTheLinkGroupAndMarksTheClickedGraph)
{
    // Channel 1's word 0b110 holds InB and InC; clearing channel 2's word leaves channel 1's word
    // the only one naming them.
    Unit().SetLink(1, 0b110);
    Unit().SetLink(2, 0);
    ShowAll();
    Sent().clear();
    auto* button = Get<fw::TControl>(QStringLiteral("vrbEqBypassInB"));
    // One click on InB's bypass.
    page->vrbEqBypassInAClick(button);
    // Only bits 1 and 2 are looked at: both group members are bypassed and InA is untouched.
    EXPECT_EQ(Unit().GetEqBypassMask(1) & 0b111, 0b110);
    // A single frame for the whole group: code 60 with channel 1 and state 1.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].code, 60);
    EXPECT_EQ(Sent()[0].payload, (std::vector<uint8_t>{1, 1}));
    EXPECT_FALSE(Sent()[0].noCoalesce);
    // Kept as the editor does it: only the clicked graph shows the mark.
    auto text = [this](int ch) { return Graph(ch)->Grab(); };
    // Grab renders each graph to an image, compared after the second click.
    const QImage markedB = text(1), plainC = text(2);
    // The second click turns the group's bypass off and sends state 0 for channel 1.
    page->vrbEqBypassInAClick(button);
    EXPECT_EQ(Unit().GetEqBypassMask(1) & 0b111, 0);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1].payload, (std::vector<uint8_t>{1, 0}));
    EXPECT_NE(text(1), markedB) << "the mark goes again from B";
    EXPECT_EQ(text(2), plainC) << "C never had one";
}

TEST_F(PeqPageAlone, ViewSwitchChangesTheAxesOnlyOnAChange)
{
    const int ch = 6;
    // Channel 6 is Out4.
    LMyFFTDrawHpLp6dB* g = Graph(ch);
    auto* phase = Get<fw::TControl>(QStringLiteral("rbShowPhaseOut4"));
    auto* gain = Get<fw::TControl>(QStringLiteral("rbShowGainOut4"));
    // The graph starts in magnitude, so this click changes no axis.
    page->rbShowGainInAClick(gain); // already magnitude: nothing
    EXPECT_FALSE(context->Plots(ch)->GetPhaseMode());
    page->rbShowPhaseInAClick(phase);
    EXPECT_TRUE(context->Plots(ch)->GetPhaseMode());
    // Phase view: 7 horizontal grid lines, no y label, labels scaled by 10.
    EXPECT_EQ(g->NumHorzGrid(), 7);
    EXPECT_EQ(g->YLabel(), QString());
    EXPECT_EQ(g->YLabelScale(), 10);
    // The chosen view's radio text turns yellow, the other one light grey.
    EXPECT_EQ(phase->Font().Color(), fw::RGB(255, 255, 0));
    EXPECT_EQ(gain->Font().Color(), fw::RGB(192, 192, 192));
    EXPECT_TRUE(g->CurveDisplay()) << "the selected band's detail stays";
    page->rbShowGainInAClick(gain);
    EXPECT_FALSE(context->Plots(ch)->GetPhaseMode());
    // Back in magnitude: 11 grid lines, the dB label, scale 1.
    EXPECT_EQ(g->NumHorzGrid(), 11);
    EXPECT_EQ(g->YLabel(), QStringLiteral("dB"));
    EXPECT_EQ(g->YLabelScale(), 1);
    // With no band selected the switch shows no detail.
    Peq(ch)->SetNowIndex(15);
    // With no band selected and the detail off, the switch must not turn the detail on.
    g->SetCurveDisplay(false);
    page->rbShowPhaseInAClick(phase);
    EXPECT_FALSE(g->CurveDisplay());
    // Leaves the graph in magnitude for the rest of the case.
    page->rbShowGainInAClick(gain);
}

TEST_F(PeqPageAlone, ShowAllFollowsItsButtonsState)
{
    const int ch = 4;
    auto* button = Get<sk::TLedPowerButton>(QStringLiteral("vrbEqShowAllOut2"));
    ASSERT_NE(button, nullptr);
    LMyFFTDrawHpLp6dB* g = Graph(ch);
    // Both start off after SetUp.
    ASSERT_FALSE(button->Active());
    ASSERT_FALSE(g->ParameterDisplay());
    // Clicks with the mouse: on, then off.
    testapp::ClickAt(button, 5, 5);
    // A real click at (5, 5) toggles the button, and its handler copies the new state to the
    // graph.
    EXPECT_TRUE(button->Active());
    EXPECT_TRUE(g->ParameterDisplay());
    testapp::ClickAt(button, 5, 5);
    EXPECT_FALSE(button->Active());
    EXPECT_FALSE(g->ParameterDisplay());

    // The display takes the button's state, however often the handler runs and whatever it showed.
    struct Case {
        const char* name;
        bool active;
        int calls;
    };
    const Case cases[] = {
        {"on, handled once", true, 1},
        {"on, handled twice", true, 2},
        {"off, handled once", false, 1},
        {"off, handled twice", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The display starts opposite to the wanted state, so only the handler can bring it there.
        g->SetParameterDisplay(!c.active);
        button->SetActive(c.active);
        EXPECT_EQ(g->ParameterDisplay(), !c.active) << "setting the state alone does nothing";
        // Repeated calls give the same result: the handler copies the state, it does not toggle
        // it.
        for (int i = 0; i < c.calls; ++i)
            page->vrbEqShowAllInAClick(button);
        EXPECT_EQ(g->ParameterDisplay(), c.active);
    }

    // Each channel's button reaches its own graph only; another kind of sender reaches none.
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        auto* b = Get<sk::TLedPowerButton>(QStringLiteral("vrbEqShowAll") + ChannelTitle(k));
        ASSERT_NE(b, nullptr);
        // Each button's Tag is its channel index, and only that channel's graph follows its state.
        EXPECT_EQ(b->Tag(), k);
        b->SetActive(true);
        page->vrbEqShowAllInAClick(b);
        for (int m = 0; m < 9; ++m)
            EXPECT_EQ(Graph(m)->ParameterDisplay(), m == k) << m;
        b->SetActive(false);
        // Turned off again, so the next channel's check sees every other graph off.
        page->vrbEqShowAllInAClick(b);
    }
    auto* reset = Get<fw::TControl>(QStringLiteral("vrbEqResetOut2"));
    // A reset button as sender changes no display and, as the empty resets list shows, starts no
    // reset either.
    page->vrbEqShowAllInAClick(reset);
    EXPECT_FALSE(g->ParameterDisplay());
    EXPECT_TRUE(context->resets.empty());
}

TEST_F(PeqPageAlone, TypeWheelAndSlopeWheelChangeNothing)
{
    auto* combo = Get<sk::TSkComboBox>(QStringLiteral("rzcLowCutSlopInA"));
    const int before = combo->ItemIndex();
    // Wheel steps of -120 and 120 over the slope combo leave its item where it was.
    testapp::Wheel(combo, -120);
    testapp::Wheel(combo, 120);
    EXPECT_EQ(combo->ItemIndex(), before);
    bool handled = false;
    // The type wheel event is marked handled, so it goes no further, and nothing is sent.
    Peq(0)->OnPeqTypeMouseWheel(Peq(0), 0, -120, {}, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PeqPageAlone, LinkGroupOfAChannel)
{
    struct Case {
        const char* name;
        int ch;
        std::vector<std::pair<int, int>> links;
        int want;
    };
    // Output words count their bits from the first output: in channel 3's word bit 0 is channel 3,
    // so 0b000111 holds channels 3, 4 and 5, and channel 4 alone is 0b000010. Input words count
    // from channel 0.
    const Case cases[] = {
        {"own word", 1, {{1, 0b010}}, 0b010},
        {"member of a lower leader", 2, {{0, 0b101}, {2, 0}}, 0b101},
        {"output member", 5, {{3, 0b000111}, {4, 0}, {5, 0}}, 0b000111},
        {"in no word: alone", 4, {{3, 0b000001}, {4, 0}}, 0b000010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded per case, so no word from the last case stays.
        Unit().LoadDefaults();
        for (auto [ch, word] : c.links)
            Unit().SetLink(ch, uint16_t(word));
        EXPECT_EQ(Unit().GetLinkMembers(c.ch), c.want);
    }
}

// ---------------------------------------------------------------------------------------------------
// Crossovers

TEST_F(PeqPageAlone, CutFaderTextsStoreAtOnceAndDrawOnTheTimer)
{
    struct Case {
        const char* name;
        int position;
        const char* text;
    };
    // Position 300 is the top of the range, 20.16 kHz, and needs both payload bytes.
    const Case cases[] = {{"1 kHz", 170, "1.00KHz"}, {"lowest", 0, " 19.7Hz"}, {"highest", 300, "20.16KHz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().clear();
        // The low-cut fader drives the high-pass filter: its frame is CM_MCS_HIGH_PASS and its
        // model field hpFreq.
        Fader(QStringLiteral("isLowCutFreq"), 0)->SetPosition(c.position);
        EXPECT_EQ(Edit(QStringLiteral("cvdLowCutFreq"), 0)->Text(), QString::fromLatin1(c.text));
        // The frame is checked before any tick, so it goes out at once.
        const auto frames = Of(CM_MCS_HIGH_PASS::Code);
        ASSERT_EQ(frames.size(), 1u);
        // Bytes 1 and 2 are the position, little endian: 300 is 0x2C, 0x01.
        EXPECT_EQ(frames[0].payload[1] | frames[0].payload[2] << 8, c.position);
        EXPECT_EQ(Unit().GetXover(0).hpFreq, c.position);
        // Read before the tick, so the message shows what the curve held.
        const double before = context->Plots(0)->Section(Plot::HighPassSection).frequency();
        // Only the tick moves the plot's corner to the new frequency.
        Tick();
        EXPECT_NEAR(context->Plots(0)->Section(Plot::HighPassSection).frequency(), IndexToFreq(c.position),
                    1e-3)
            << "was " << before;
    }
}

TEST_F(PeqPageAlone, SlopeAndBypassOfACut)
{
    // The high cut of Out2 is the low-pass filter of channel 4.
    auto* combo = Get<sk::TSkComboBox>(QStringLiteral("rzcHighCutSlopOut2"));
    auto* bypass = Get<sk::TSkBmpButton>(QStringLiteral("rzbHighCutBypassOut2"));
    Fader(QStringLiteral("isHighCutFreq"), 4)->SetPosition(200);
    bypass->SetDown(false);
    Tick();
    Sent().clear();
    // Item 9 sends slope code 10: the code is the item index plus one.
    combo->SetItemIndex(9); // LK -24
    // One handler serves both the combo and the bypass button.
    page->rzcHighCutSlopInAChange(combo);
    auto frames = Of(CM_MCS_LOW_PASS::Code);
    ASSERT_EQ(frames.size(), 1u);
    // Channel 4, frequency 200 as two bytes, slope 10.
    EXPECT_EQ(frames[0].payload, (std::vector<uint8_t>{4, 200, 0, 10}));
    const Plot& plot = *context->Plots(4);
    // LK -24 reads about -6 dB at its corner.
    const int corner = int(std::lround(std::log10(IndexToFreq(200)) / std::log10(48000.0) * 4096));
    // The corner's grid index is worked out as PointAt does it.
    EXPECT_NEAR(plot.Section(Plot::LowPassSection).curve()[std::size_t(corner)], -6.0, 0.5);

    Sent().clear();
    bypass->SetDown(true);
    page->rzcHighCutSlopInAChange(bypass);
    frames = Of(CM_MCS_LOW_PASS::Code);
    ASSERT_EQ(frames.size(), 1u);
    // Bypassed, the slope byte goes out as 0 while the frequency stays.
    EXPECT_EQ(frames[0].payload, (std::vector<uint8_t>{4, 200, 0, 0}));
    for (double v : plot.Section(Plot::LowPassSection).curve())
        ASSERT_EQ(v, 0.0) << "bypassed: flat";
    EXPECT_NEAR(plot.Section(Plot::LowPassSection).frequency(), IndexToFreq(200), 1e-3) << "marker stays";
    Sent().clear();
    bypass->SetDown(false);
    page->rzcHighCutSlopInAChange(bypass);
    // Out of bypass, the combo's slope 10 goes out again.
    EXPECT_EQ(Of(CM_MCS_LOW_PASS::Code).at(0).payload, (std::vector<uint8_t>{4, 200, 0, 10}));
}

TEST_F(PeqPageAlone, CutsDuringARefresh)
{
    // The fader does nothing at all; a slope change redraws and sends nothing.
    XoverParam x = Unit().GetXover(2);
    // hpFreq 100 with slope code 8, item 7 in the combo.
    x.hpFreq = 100;
    x.hpSlope = 8;
    Unit().SetHighPass(2, x);
    Sent().clear();
    ShowAll();
    Tick();
    // No HIGH_PASS frame: the refresh fills the fader and the combo without a store.
    EXPECT_EQ(Count(CM_MCS_HIGH_PASS::Code), 0);
    EXPECT_EQ(Fader(QStringLiteral("isLowCutFreq"), 2)->Position(), 100);
    EXPECT_EQ(Get<sk::TSkComboBox>(QStringLiteral("rzcLowCutSlopInC"))->ItemIndex(), 7);
    // A Butterworth cut reads about -3 dB at its frequency.
    const int corner = int(std::lround(std::log10(IndexToFreq(100)) / std::log10(48000.0) * 4096));
    EXPECT_NEAR(context->Plots(2)->Section(Plot::HighPassSection).curve()[std::size_t(corner)], -3.0, 0.5);
}

TEST_F(PeqPageAlone, SlopeCodeOutsideTheTableDrawsAsBypass)
{
    // A device may send any code: the curve is flat with its marker, never a row past the table.
    XoverParam x = Unit().GetXover(5);
    x.lpFreq = 150;
    // Code 25 goes into the model with no range check by the page; only the draw has to cope with
    // it.
    x.lpSlope = 25;
    Unit().SetLowPass(5, x);
    // Drawn directly, not through a refresh or a timer.
    page->DrawLowPassCurve(5);
    const Plot& plot = *context->Plots(5);
    for (double v : plot.Section(Plot::LowPassSection).curve())
        ASSERT_EQ(v, 0.0);
    EXPECT_NEAR(plot.Section(Plot::LowPassSection).frequency(), IndexToFreq(150), 1e-3);
}

// ---------------------------------------------------------------------------------------------------
// Graph mouse

TEST_F(PeqPageAlone, HitTestOfABandMarker)
{
    const int ch = 0, band = 2;
    SelectBand(ch, band);
    Tick();
    // The marker's level is read from the editor, so the points below start on it.
    const double db = Peq(ch)->GetGainValue(band);
    struct Case {
        const char* name;
        int dx;
        double ddb;
        fw::TMouseButton button;
        int want;
    };
    // Within 4 px to either side selects and 5 px misses; 3 dB above or below misses; the right
    // button never selects.
    const Case cases[] = {
        {"on the marker", 0, 0, fw::mbLeft, band},
        {"4 px to the left", -4, 0, fw::mbLeft, band},
        {"4 px to the right", 4, 0, fw::mbLeft, band},
        {"5 px to the side", 5, 0, fw::mbLeft, -1},
        {"3 dB above", 0, 3, fw::mbLeft, -1},
        {"3 dB below", 0, -3, fw::mbLeft, -1},
        {"right button on the marker", 0, 0, fw::mbRight, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint p = MarkerPoint(ch, band, db + c.ddb, c.dx);
        // Each press is released before the next, so no drag carries over.
        page->fftDrawInAMouseDown(Graph(ch), c.button, 0, p.x(), p.y());
        EXPECT_EQ(page->SelectedHandle(), c.want);
        page->fftDrawInAMouseUp(Graph(ch), c.button, 0, p.x(), p.y());
    }
}

TEST_F(PeqPageAlone, BandDragClampsAndTheMinusOneDbRule)
{
    const int ch = 3, band = 1;
    struct Case {
        const char* name;
        double startDb;
        int pointerRow;
        double hz;
        double wantDb;
        int wantFreq;
    };
    // Levels follow 18 - row * 36 / 230: row 86 is +4.54, held as 4.5; row 112 is +0.47, and a
    // negative band takes one dB less, -0.53, so -0.5; row 106 is +1.41, less one is +0.41, so
    // 0.4; rows 10 and 220 pass ±16.4 and clamp to ±12.
    const Case cases[] = {
        {"above +12 stops at +12 (+16.4 dB)", 2.0, 10, 1000, 12.0, 170},
        {"below -12 stops at -12 (-16.4 dB)", 2.0, 220, 1000, -12.0, 170},
        {"positive band: the level under the pointer (+4.54 dB)", 2.0, 86, 1000, 4.5, 170},
        {"negative band: one dB below the pointer (+0.47 dB)", -4.0, 112, 1000, -0.5, 170},
        {"negative band turns positive above +1 dB (+1.41 dB)", -4.0, 106, 1000, 0.4, 170},
        {"left of the grid: 19.7 Hz (+3.13 dB)", 2.0, 95, 5, 3.1, 0},
        {"right of the grid: 20160 Hz (+3.13 dB)", 2.0, 95, 23000, 3.1, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeqBand b = Unit().GetPeq(ch, band);
        // Gain and frequency are set per case; frequency index 170 is 1 kHz.
        b.gain = int16_t(GainToIndex(c.startDb));
        b.freq = 170;
        Unit().SetPeq(ch, band, b, 0);
        ShowAll();
        Tick();
        // Pressed on the marker at its start level, so the hit does not depend on the last case.
        const QPoint start = MarkerPoint(ch, band, c.startDb);
        page->fftDrawInAMouseDown(Graph(ch), fw::mbLeft, 0, start.x(), start.y());
        ASSERT_EQ(page->SelectedHandle(), band);
        Sent().clear();
        const QPoint to = PointAt(ch, c.hz, c.pointerRow);
        // Timers armed before the move, compared with those after it.
        const std::size_t timers = clock.Fake.ActiveCount();
        page->fftDrawInAMouseMove(Graph(ch), 0, to.x(), to.y());
        const auto frames = Of(CM_MCS_PEQ::Code);
        ASSERT_EQ(frames.size(), 1u) << "one store per move";
        const PeqBand m = Unit().GetPeq(ch, band);
        EXPECT_EQ(m.gain, GainToIndex(c.wantDb));
        EXPECT_EQ(m.freq, c.wantFreq);
        // 23000 Hz, past the grid, clamps to 300.
        EXPECT_LE(m.freq, 300);
        EXPECT_NEAR(Peq(ch)->GetGainValue(band), c.wantDb, 1e-9);
        // The curve is drawn with the move, in its frame: no timer draws it a frame later.
        EXPECT_NEAR(context->Plots(ch)->Section(band).gain(), c.wantDb, 1e-9) << "the move draws the band";
        EXPECT_EQ(clock.Fake.ActiveCount(), timers);
        // Released where the move ended, to close the drag before the next case.
        page->fftDrawInAMouseUp(Graph(ch), fw::mbLeft, 0, to.x(), to.y());
    }
}

TEST_F(PeqPageAlone, CornerDragMovesTheFaderAndColoursItsText)
{
    const int ch = 0;
    XoverParam x = Unit().GetXover(ch);
    // Index 100 with slope code 3.
    x.hpFreq = 100;
    x.hpSlope = 3;
    Unit().SetHighPass(ch, x);
    ShowAll();
    Tick();
    // The cut's marker is found by its section index, as a band's is.
    const QPoint start = MarkerPoint(ch, Plot::HighPassSection, 0);
    page->fftDrawInAMouseDown(Graph(ch), fw::mbLeft, 0, start.x(), start.y());
    ASSERT_EQ(page->SelectedHandle(), Plot::HighPassSection);
    Sent().clear();
    // Dragged to where index 130 sits, on row 60; the check below allows the fader one position
    // either way.
    const QPoint to = PointAt(ch, IndexToFreq(130), 60);
    const std::size_t timers = clock.Fake.ActiveCount();
    page->fftDrawInAMouseMove(Graph(ch), 0, to.x(), to.y());
    EXPECT_EQ(clock.Fake.ActiveCount(), timers) << "no timer draws the curve a frame later";
    const int pos = Fader(QStringLiteral("isLowCutFreq"), ch)->Position();
    EXPECT_NEAR(pos, 130, 1);
    EXPECT_NEAR(context->Plots(ch)->Section(Plot::HighPassSection).frequency(), IndexToFreq(pos), 1e-3)
        << "the move draws the corner";
    EXPECT_EQ(Unit().GetXover(ch).hpFreq, pos);
    EXPECT_EQ(Unit().GetXover(ch).hpSlope, 3) << "the slope stays";
    const auto frames = Of(CM_MCS_HIGH_PASS::Code);
    ASSERT_FALSE(frames.empty());
    // Channel 0, the position in one byte since it is below 256, high byte 0, slope 3 kept.
    EXPECT_EQ(frames.back().payload, (std::vector<uint8_t>{0, uint8_t(pos), 0, 3}));
    EXPECT_EQ(Edit(QStringLiteral("cvdLowCutFreq"), ch)->Text(), EditFreqText(float(IndexToFreq(pos))));
    // The dragged corner's edit is green during the drag.
    EXPECT_EQ(Edit(QStringLiteral("cvdLowCutFreq"), ch)->Font().Color(), fw::TColor(0x008000));
    page->fftDrawInAMouseUp(Graph(ch), fw::mbLeft, 0, to.x(), to.y());
    // The release brings it back to black; the other cut's edit is black as well.
    EXPECT_EQ(Edit(QStringLiteral("cvdLowCutFreq"), ch)->Font().Color(), fw::clBlack);
    EXPECT_EQ(Edit(QStringLiteral("cvdHighCutFreq"), ch)->Font().Color(), fw::clBlack);
    EXPECT_EQ(page->SelectedHandle(), -1);
}

TEST_F(PeqPageAlone, HoverAndRepeatedPositions)
{
    const int ch = 1, band = 0;
    SelectBand(ch, band);
    Tick();
    const double db = Peq(ch)->GetGainValue(band);
    const QPoint on = MarkerPoint(ch, band, db);
    LMyFFTDrawHpLp6dB* g = Graph(ch);
    // The hover range is in pixels at 96 dpi, so the case asserts that first.
    ASSERT_EQ(context->ScreenDpi(), 96) << "the hover scale of 96 pixels per inch";
    page->fftDrawInAMouseMove(g, 0, on.x(), on.y());
    // On the marker the cursor is a cross.
    EXPECT_EQ(g->cursor().shape(), Qt::CrossCursor);
    page->fftDrawInAMouseMove(g, 0, on.x() + 4, on.y());
    // 4 px off, the cursor goes back to an arrow, though a press there still selects.
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor) << "4 px selects on a press but shows no cross";
    // The same position again, even on another graph, does nothing.
    Graph(2)->setCursor(Qt::WaitCursor);
    // The wait cursor shows whether the handler touched graph 2; the page keeps the last position
    // across graphs.
    page->fftDrawInAMouseMove(Graph(2), 0, on.x() + 4, on.y());
    EXPECT_EQ(Graph(2)->cursor().shape(), Qt::WaitCursor);
    Graph(2)->setCursor(Qt::ArrowCursor);
}

TEST_F(PeqPageAlone, BandDragThroughRealMouseEvents)
{
    const int ch = 4, band = 3;
    SelectBand(ch, band);
    Tick();
    const double db = Peq(ch)->GetGainValue(band);
    const QPoint start = MarkerPoint(ch, band, db);
    // Press, Move and Release go through the widget's own mouse events instead of calling the
    // handlers.
    testapp::Press(Graph(ch), start.x(), start.y());
    EXPECT_EQ(page->SelectedHandle(), band);
    // Row 76 is 18 - 76 * 36 / 230 = +6.10 dB.
    const QPoint to = PointAt(ch, 2000, 76); // +6.10 dB
    testapp::Move(Graph(ch), to.x(), to.y());
    testapp::Release(Graph(ch), to.x(), to.y());
    EXPECT_EQ(page->SelectedHandle(), -1);
    // The tick lets the editor's pending store reach the model.
    Tick();
    // Gain index 181 is 120 + 61, +6.1 dB; frequency index 200 is 2.00 kHz.
    EXPECT_EQ(Unit().GetPeq(ch, band).gain, 181);
    EXPECT_EQ(Unit().GetPeq(ch, band).freq, 200);
    EXPECT_EQ(Edit(QStringLiteral("cvdEqGain"), ch)->Text(), QStringLiteral("+6.1dB"));
    EXPECT_EQ(Edit(QStringLiteral("cvdEqFreq"), ch)->Text(), QStringLiteral("2.00KHz"));
}

// A drag whose release never reached the graph (the button went up over a message box, or beyond the
// window) ends with the first move that has no button held: the band stays where the last held move put
// it, nothing goes to the device, and the table's edits reach the model again.
TEST_F(PeqPageAlone, BandDragEndsWhenItsReleaseIsLost)
{
    const int ch = 3, band = 5;
    struct Case {
        const char* name;
        bool modal;
    };
    const Case cases[] = {{"the release went elsewhere", false}, {"a message box took the mouse", true}};
    // Shown, so the mouse events and the modal window reach shown widgets.
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectBand(ch, band);
        Tick();
        const QPoint start = MarkerPoint(ch, band, Peq(ch)->GetGainValue(band));
        testapp::Press(Graph(ch), start.x(), start.y());
        ASSERT_EQ(page->SelectedHandle(), band);
        const QPoint held = PointAt(ch, 2000, 76);
        testapp::Move(Graph(ch), held.x(), held.y());
        // The held move stores the band; these values must survive the moves below.
        Tick();
        const PeqBand dragged = Unit().GetPeq(ch, band);
        const QString freq = Edit(QStringLiteral("cvdEqFreq"), ch)->Text();
        // Cleared after the drag, so only frames from the moves with no button held would count.
        Sent().clear();
        // In the modal case a window takes the mouse between the held move and the moves below.
        if (c.modal)
            testapp::ModalWindowComesAndGoes(Graph(ch));
        // Three moves with no button, far from the marker; the first ends the drag and none may
        // move the band.
        for (const QPoint p : {PointAt(ch, 200, 20), PointAt(ch, 8000, 200), start})
            testapp::Hover(Graph(ch), p.x(), p.y());
        Tick();
        EXPECT_EQ(page->SelectedHandle(), -1);
        EXPECT_EQ(Unit().GetPeq(ch, band).freq, dragged.freq);
        EXPECT_EQ(Unit().GetPeq(ch, band).gain, dragged.gain);
        EXPECT_EQ(Edit(QStringLiteral("cvdEqFreq"), ch)->Text(), freq);
        EXPECT_TRUE(Sent().empty()) << "a pointer with no button down sent " << Sent().size() << " frames";
        // With the drag over, a table edit reaches the model again: 500 Hz is stored as
        // FreqToIndex(500.0) after the tick.
        Peq(ch)->SetFreqValue(band, 500.0);
        Tick();
        EXPECT_EQ(Unit().GetPeq(ch, band).freq, FreqToIndex(500.0)) << "the table's edit is applied";
        EXPECT_GE(Count(CM_MCS_PEQ::Code), 1) << "and sent";
    }
}

// A press in a band's row selects that band as its button does, presses the button and leaves the
// focus where the press put it; the button's click takes the focus to the frequency edit. (The form is shown
// with the channel's page, as the window shows it.)
TEST_F(PeqPageAlone, PressInABandsRowSelectsTheBand)
{
    struct Case {
        const char* name;
        int ch, band;
        // Pointer to the editor's accessor for the row's edit, so each case presses a different
        // edit.
        eq::TPeqEdit* (eq::TMyPEQType8::*edit)(int) const;
    };
    const Case cases[] = {
        {"frequency edit of input B", 1, 5, &eq::TMyPEQType8::FreqEdit},
        {"gain edit of output 2", 4, 3, &eq::TMyPEQType8::GainEdit},
        {"Q edit of output 6's last band", 8, 8, &eq::TMyPEQType8::QEdit},
    };
    // The form's focus is on the edit or on a part of it.
    auto focusIn = [this](QWidget* e) {
        QWidget* f = form->focusWidget();
        return f && (f == e || e->isAncestorOf(f));
    };
    form->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString s = ChannelTitle(c.ch);
        PeqBand band = Unit().GetPeq(c.ch, c.band);
        band.gain = 150;
        band.freq = 200;
        band.q = 20;
        band.type = PeqTypePeak;
        Unit().SetPeq(c.ch, c.band, band, 0);
        // The band holds gain 150, frequency 200, Q 20 and the peak type, so the panel's faders
        // can be checked against it.
        ShowAll(); // band 0 selected
        // Only this channel's page is visible, as the window would show it.
        ShowChannelPage(c.ch);
        Tick();
        auto* first = Get<sk::TSkBmpButton>(QStringLiteral("rzbEq1") + s);
        auto* own = Get<sk::TSkBmpButton>(QStringLiteral("rzbEq%1").arg(c.band + 1) + s);
        auto* label = Get<fw::TControl>(QStringLiteral("lbFftParam") + s);
        fx::TRoundEdit* freqEdit = Edit(QStringLiteral("cvdEqFreq"), c.ch);
        ASSERT_TRUE(first->Down());
        ASSERT_FALSE(own->Down());
        // Hidden and switched off here, so the checks below show that the selection turns them on.
        label->SetVisible(false);
        Graph(c.ch)->SetCurveDisplay(false);
        Sent().clear();

        eq::TPeqEdit* e = (Peq(c.ch)->*c.edit)(c.band);
        ASSERT_NE(e, nullptr);
        // A press and release at (3, 3) inside the edit.
        testapp::Press(e, 3, 3);
        testapp::Release(e, 3, 3);
        EXPECT_EQ(Peq(c.ch)->GetNowIndex(), c.band);
        EXPECT_TRUE(own->Down());
        EXPECT_FALSE(first->Down());
        // The faders take the band's values: frequency 200, Q 20, gain 150.
        EXPECT_EQ(Fader(QStringLiteral("isEqFreq"), c.ch)->Position(), 200);
        EXPECT_EQ(Fader(QStringLiteral("isEqBw"), c.ch)->Position(), 20);
        EXPECT_EQ(Fader(QStringLiteral("isEqGain"), c.ch)->Position(), 150);
        // 150 reads +3.0 dB and frequency 200 reads 2.00 kHz.
        EXPECT_EQ(Edit(QStringLiteral("cvdEqGain"), c.ch)->Text(), QStringLiteral("+3.0dB"));
        EXPECT_EQ(freqEdit->Text(), QStringLiteral("2.00KHz"));
        EXPECT_TRUE(label->Visible());
        EXPECT_TRUE(Graph(c.ch)->CurveDisplay());
        EXPECT_FALSE(focusIn(freqEdit)) << "the press keeps the focus off the panel";
        // Nothing is sent, since selecting a band is not a change.
        EXPECT_TRUE(Sent().empty()) << "a selection sends nothing";

        // The band button's click selects the same way and moves the focus to the panel.
        first->SetDown(true);
        // The click on band 1's button brings the selection back to band 0.
        page->rzbEq1InAClick(first);
        EXPECT_EQ(Peq(c.ch)->GetNowIndex(), 0);
        // Unlike the press, the button's click puts the focus on the frequency edit.
        EXPECT_TRUE(focusIn(freqEdit));
        Tick();
    }
    // Hidden again, so later cases start with the form hidden.
    form->hide();
}

} // namespace
