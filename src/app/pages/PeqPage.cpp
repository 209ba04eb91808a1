/*
 * Drives the parametric equaliser and crossover controls of all channels (inputs with 8 bands,
 * outputs with 9), mouse editing on the graphs, and the curve overlays on the channel and Gain
 * page graphs. A band edit comes from the PEQ table's change handler, from the three faders
 * through tmEqCurve writing into the table, or from a drag on the graph. A drag stores directly,
 * while FSelectedHandle keeps the table handler out. Cut faders store at once and redraw through
 * tmHpLpCurve from FCurveEdit; slope and bypass controls redraw at once. Each graph keeps a dirty
 * mask of the other channels' curves, so overlays are copied only after a total curve changed, and
 * the refresh entry points rebuild tables, cuts, marks and curves from the model without storing.
 */
#include "app/pages/PeqPage.h"

#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/kit/ValueTexts.h"
#include "base/ValueScales.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "curves/Crossover.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "eq/TMyPEQType8.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/LCmd.h"
#include "proto/ParamImage.h"
#include "rules/PageRules.h"
#include "rules/PeqRules.h"

#include <cmath>

namespace app
{

using graph::LMyFFTDrawHpLp6dB;

namespace
{

// Graphs 0..8 are the channels' own; these two are the Gain page's, the same numbers the context's
// Plots uses.
constexpr int kGainInGraph = 9;
constexpr int kGainOutGraph = 10;
// Handles 0..30 are bands and the higher ones corners; the graph search runs from here down.
constexpr int kLastHandle = 35;
constexpr fw::TColor kDragTextColour = 0x008000;

bool ValidChannel(long long c)
{
    // Channels 0..kChannelCount - 1, inputs first, then outputs.
    return c >= 0 && c < kChannelCount;
}

// An edit's frequency text for a fader position, as the fader's change writes it.
QString FaderFreqText(int position)
{
    return EditFreqText(float(IndexToFreq(position)));
}

int BandCount(int ch)
{
    // Channels 0..2 are inputs with 8 bands; the others have 9.
    return ch < 3 ? 8 : 9;
}

// The kind's channels: the inputs 0..2 or the outputs 3..8.
int FirstOfKind(int ch)
{
    return ch < kInputCount ? 0 : kInputCount;
}

int EndOfKind(int ch)
{
    return ch < kInputCount ? kInputCount : kChannelCount;
}

// Section and plot number of channel k's curve on graph g.
int OverlaySlot(int g, int k)
{
    // The Gain graphs keep channel k in section k; a channel graph keeps its kind's other channels
    // from FirstOverlaySection on, e.g. output 7 on graph 4 goes to FirstOverlaySection + 4.
    if (g >= kGainInGraph)
        return k;
    return Plot::FirstOverlaySection + (k < 3 ? k : k - 3);
}

// The big mark over a bypassed equaliser's graph (empty: none).
void DrawBypassMark(LMyFFTDrawHpLp6dB& g, bool on)
{
    // An empty text removes the mark.
    g.DrawTextA(g.Width() / 3, g.Height() / 4, 60, fw::clBtnFace, QStringLiteral("Times New Roman"),
                on ? QStringLiteral("BYPASS") : QString());
}

// Handle p's negated level: the band's gain for a band, 0 dB for a corner.
double NegatedLevel(const eq::TMyPEQType8& peq, int p)
{
    return p <= 30 ? -peq.GetGainValue(p) : 0.0;
}

bool Hit(const LMyFFTDrawHpLp6dB& graph, const eq::TMyPEQType8& peq, int p, int X, int Y, double s)
{
    // The plot page as the graph draws it: markers lie at their page position plus the page's place.
    const graph::TPlotFrame m = graph.PlotFrame();
    // An empty plot frame matches no handle.
    if (m.Empty())
        return false;
    const double xv = m.AxisX(X);
    // The cursor's x goes to its axis value and back to a page pixel scaled by s, like the
    // marker's position, so both are compared in the same pixels.
    const int mx = int(std::trunc(m.W * (xv - m.XMin) / (m.XMax - m.XMin) * s));
    const double g = NegatedLevel(peq, p);
    // The level is cut to a whole step above YMin, plus 1 for a positive target: a band at -3
    // gives target 3, and a cursor at 2.4 with YMin -18 gives 20 - 18 = 2, then 3, a hit.
    double yv = std::trunc(m.DownY(Y) - m.YMin) + m.YMin;
    if (g > 0)
        yv += 1;
    const int dx = std::abs(mx - int(std::trunc(graph.GetBlockPos(p).X * s)));
    const int dy = int(std::trunc(std::abs(yv - g)));
    // A hit needs under 5 pixels across and under 2 level steps.
    return dx < 5 && dy < 2;
}

// The cut as the model holds it, on the channel's plot, and the total curve.
void DrawCutFromModel(Plot& plot, const LUnitControl& unit, int ch, bool highPass)
{
    // The model's index for the chosen side goes through IndexToFreq, and its slope is passed
    // along with it.
    const XoverParam x = unit.GetXover(ch);
    const int index = highPass ? x.hpFreq : x.lpFreq;
    ComputeHpLpCurve(plot, highPass, highPass ? x.hpSlope : x.lpSlope, float(IndexToFreq(index)),
                     Plot::HighPassSection);
    // The total curve is redrawn with the changed cut.
    plot.DrawTotalCurve(ch);
}

} // namespace

void PeqPage::Bind(TControlBinder& b)
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString s = ChannelTitle(ch);
        Channel& c = FChannels[std::size_t(ch)];
        // Names join a base name and the channel title; band buttons are numbered from 1, so band
        // 0 is "rzbEq1" + the title.
        b.Bind(c.peq, QStringLiteral("peqPeq") + s);
        b.Bind(c.heading, QStringLiteral("lbEq") + s);
        b.Bind(c.param, QStringLiteral("lbFftParam") + s);
        for (int band = 0; band < BandCount(ch); ++band)
            b.Bind(c.bands[std::size_t(band)], QStringLiteral("rzbEq%1").arg(band + 1) + s);
        b.Bind(c.graph, QStringLiteral("fftDraw") + s);
        b.Bind(c.box, QStringLiteral("rzgFft") + s);
        b.Bind(c.freq, QStringLiteral("isEqFreq") + s);
        b.Bind(c.q, QStringLiteral("isEqBw") + s);
        b.Bind(c.gain, QStringLiteral("isEqGain") + s);
        b.Bind(c.freqEdit, QStringLiteral("cvdEqFreq") + s);
        b.Bind(c.qEdit, QStringLiteral("cvdEqBw") + s);
        b.Bind(c.gainEdit, QStringLiteral("cvdEqGain") + s);
        b.Bind(c.reset, QStringLiteral("vrbEqReset") + s);
        b.Bind(c.bypass, QStringLiteral("vrbEqBypass") + s);
        b.Bind(c.showGain, QStringLiteral("rbShowGain") + s);
        b.Bind(c.showPhase, QStringLiteral("rbShowPhase") + s);
        b.Bind(c.showAll, QStringLiteral("vrbEqShowAll") + s);
        // cuts[0] is the low cut, which the handlers treat as the high-pass (hp true); cuts[1] is
        // the high cut.
        for (int hp = 0; hp < 2; ++hp) {
            const QString n = hp == 0 ? QStringLiteral("LowCut") : QStringLiteral("HighCut");
            Cut& cut = c.cuts[std::size_t(hp)];
            b.Bind(cut.fader, QStringLiteral("is") + n + QStringLiteral("Freq") + s);
            b.Bind(cut.edit, QStringLiteral("cvd") + n + QStringLiteral("Freq") + s);
            b.Bind(cut.slope, QStringLiteral("rzc") + n + QStringLiteral("Slop") + s);
            b.Bind(cut.bypass, QStringLiteral("rzb") + n + QStringLiteral("Bypass") + s);
        }
        // Overlay buttons exist only for the other channels of the same kind; the entries for the
        // channel itself and for the other kind stay null.
        for (int k = FirstOfKind(ch); k < EndOfKind(ch); ++k)
            if (k != ch)
                b.Bind(c.overlays[std::size_t(k)], QStringLiteral("vrbShow") + ChannelSuffix(k) + s);
    }
    b.Bind(FGainGraphs[0], QStringLiteral("fftDrawGainIn"));
    b.Bind(FGainGraphs[1], QStringLiteral("fftDrawGainOut"));
    // Each channel has one overlay button on the Gain page, on the input or output graph by its
    // kind.
    for (int k = 0; k < kChannelCount; ++k)
        b.Bind(FGainOverlays[std::size_t(k)],
               QStringLiteral("vrbShow") + ChannelSuffix(k) + QStringLiteral("Gain"));
}

void PeqPage::Connect()
{
    // Both timers are used one-shot: 1 ms, off until an edit enables them, and each handler
    // switches its timer off first.
    for (auto [timer, handler] : {std::pair{&tmEqCurve, &PeqPage::tmEqCurveTimer},
                                  std::pair{&tmHpLpCurve, &PeqPage::tmHpLpCurveTimer}}) {
        timer->SetInterval(1);
        timer->SetEnabled(false);
        timer->OnTimer = [this, handler = handler](fw::TTimer*) { (this->*handler)(); };
    }
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Channel& c = FChannels[std::size_t(ch)];
        // PEQ.
        c.heading->SetTable(c.peq);
        c.peq->OnChange = [this](fw::TControl* s) { peqPeqInAChange(s); };
        c.peq->OnEditMouseDown = [this](fw::TControl* s, fw::TMouseButton, fw::TShiftState, int, int) {
            peqPeqInAEditMouseDown(s);
        };
        // The wheel never changes a band's type in the table.
        c.peq->OnPeqTypeMouseWheel = [](fw::TControl*, fw::TShiftState, int, fw::TPoint, bool& handled) {
            handled = true;
        };
        // All band buttons of a channel share one handler, which reads the channel and band from
        // the button.
        for (int band = 0; band < BandCount(ch); ++band)
            c.bands[std::size_t(band)]->OnClick = [this](fw::TControl* s) { rzbEq1InAClick(s); };
        // Fit texts cover each fader's whole range in the texts the faders' changes write.
        c.freqEdit->SetFitTexts(RangeTexts(FaderFreqText, c.freq->Min(), c.freq->Max()));
        c.qEdit->SetFitTexts(RangeTexts(EqQText, c.q->Min(), c.q->Max()));
        c.gainEdit->SetFitTexts(RangeTexts(EqGainText, c.gain->Min(), c.gain->Max()));
        c.freq->OnChange = [this](fw::TControl* s) { isEqFreqInAChange(s); };
        c.q->OnChange = [this](fw::TControl* s) { isEqBwInAChange(s); };
        c.gain->OnChange = [this](fw::TControl* s) { isEqGainInAChange(s); };
        c.freqEdit->OnKeyDown = [this](fw::TControl* s, fw::Word& key, fw::TShiftState shift) {
            cvdEqFreqInAKeyDown(s, key, shift);
        };
        c.reset->OnClick = [this](fw::TControl* s) { vrbEqResetInAClick(s); };
        c.bypass->OnClick = [this](fw::TControl* s) { vrbEqBypassInAClick(s); };
        c.showGain->OnClick = [this](fw::TControl* s) { rbShowGainInAClick(s); };
        c.showPhase->OnClick = [this](fw::TControl* s) { rbShowPhaseInAClick(s); };
        ConnectCuts(c);
    }
    ConnectGraphs();
    // Start-up state: the Gain page shows input A and output 1.
    FGainOverlays[0]->SetActive(true);
    FGainOverlays[3]->SetActive(true);
}

void PeqPage::ConnectCuts(Channel& c)
{
    for (bool hp : {true, false}) {
        Cut& cut = c.cuts[hp ? 0 : 1];
        const int min = cut.fader->Min(), max = cut.fader->Max();
        // The edit is fitted to both formats: FaderFreqText as the fader's change writes it, and
        // CutFrequencyText as the refresh writes it.
        cut.edit->SetFitTexts(RangeTexts(FaderFreqText, min, max) + RangeTexts(CutFrequencyText, min, max));
        cut.fader->OnChange = [this, hp](fw::TControl* s) { CutFaderChange(s, hp); };
        cut.slope->OnChange = [this, hp](fw::TControl* s) { CutSlopeChange(s, hp); };
        // The wheel never changes a slope.
        cut.slope->OnMouseWheel = [](fw::TControl*, fw::TShiftState, int, fw::TPoint, bool& handled) {
            handled = true;
        };
        // The bypass button goes to the slope handler because the slope code joins the bypass
        // state and the selector item.
        cut.bypass->OnClick = [this, hp](fw::TControl* s) { CutSlopeChange(s, hp); };
    }
}

void PeqPage::ConnectGraphs()
{
    // Graph mouse, on the Gain page's graphs too.
    for (int g = 0; g <= kGainOutGraph; ++g) {
        // Graphs 0..10, both Gain graphs included, get the same handlers; the down and move
        // handlers do nothing on a graph with no channel editor.
        LMyFFTDrawHpLp6dB* graph = Graph(g);
        graph->OnMouseDown = [this](fw::TControl* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
            fftDrawInAMouseDown(s, b, sh, x, y);
        };
        graph->OnMouseMove = [this](fw::TControl* s, fw::TShiftState sh, int x, int y) {
            fftDrawInAMouseMove(s, sh, x, y);
        };
        graph->OnMouseUp = [this](fw::TControl* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
            fftDrawInAMouseUp(s, b, sh, x, y);
        };
    }
    for (Channel& c : FChannels)
        c.showAll->OnClick = [this](fw::TControl* s) { vrbEqShowAllInAClick(s); };
    // Overlays.
    for (int g = 0; g < kChannelCount; ++g)
        for (sk::TLedPowerButton* b : FChannels[std::size_t(g)].overlays)
            if (b)
                b->OnClick = [this, g](fw::TControl* s) { vrbShowOverlayClick(s, g); };
    // Gain page overlay k draws on graph 9 for an input and on graph 10 for an output.
    for (int k = 0; k < kChannelCount; ++k) {
        const int g = k < 3 ? kGainInGraph : kGainOutGraph;
        FGainOverlays[std::size_t(k)]->OnClick = [this, g](fw::TControl* s) { vrbShowOverlayClick(s, g); };
    }
}

PeqPage::Channel* PeqPage::Of(const fw::TControl* sender)
{
    // A control's Tag is its channel.
    if (!sender || !ValidChannel(sender->Tag()))
        return nullptr;
    return &FChannels[std::size_t(sender->Tag())];
}

sk::TSkBmpButton* PeqPage::BandButton(int ch, int band)
{
    // Null for a band the channel lacks, e.g. band 8 of an input.
    if (!ValidChannel(ch) || band < 0 || band >= BandCount(ch))
        return nullptr;
    return FChannels[std::size_t(ch)].bands[std::size_t(band)];
}

LMyFFTDrawHpLp6dB* PeqPage::Graph(int g)
{
    // Numbers follow Plots: 9 and 10 are the Gain graphs, and any other number is the channel's
    // own graph.
    if (g == kGainInGraph || g == kGainOutGraph)
        return FGainGraphs[std::size_t(g - kGainInGraph)];
    return FChannels[std::size_t(g)].graph;
}

// The sender as a graph and the editor of its channel (none on the Gain page's graphs): both or null.
eq::TMyPEQType8* PeqPage::EditorOf(fw::TControl* sender, LMyFFTDrawHpLp6dB*& graph)
{
    graph = dynamic_cast<LMyFFTDrawHpLp6dB*>(sender);
    if (!graph || !ValidChannel(graph->Tag()))
        return nullptr;
    return FChannels[std::size_t(graph->Tag())].peq;
}

// ---- PEQ ----

void PeqPage::peqPeqInAChange(fw::TControl* Sender)
{
    auto* peq = dynamic_cast<eq::TMyPEQType8*>(Sender);
    LUnitControl* unit = FCtx.Unit();
    // Ignored while a graph handle is held, since the drag writes the table and stores the band
    // itself.
    if (!peq || FSelectedHandle != -1 || !ValidChannel(peq->Tag()) || !unit)
        return;
    const int c = int(peq->Tag());
    const int k = peq->GetNowIndex();
    Channel& channel = FChannels[std::size_t(c)];
    // k is the table's current band; an index without a band button ends here.
    sk::TSkBmpButton* button = BandButton(c, k);
    if (!button)
        return;
    const double f = peq->GetFreqValue(k);
    const double g = peq->GetGainValue(k);
    double q = peq->GetQValue(k);
    const int t = peq->GetTypeValue(k);
    const bool bypass = peq->GetBypassValue(k);
    // A type outside the known codes leaves everything as it was.
    if (t < 0 || t >= PeqTypeCount)
        return;

    // Q rules of the type; a set Q runs this handler again, which completes the update first.
    if (const std::optional<PeqQ> held =
            PeqQRule(t, unit->GetPeq(c, k).type, q, unit->GetDefaultPeq(c, k).q)) {
        q = held->q;
        peq->SetQValue(k, held->index);
    }

    // The band is built before the refresh check but stored only outside a refresh; frequency,
    // gain and Q become the model's indexes.
    const PeqBand band{int16_t(GainToIndex(g)), int16_t(FreqToIndex(f)), uint8_t(QToIndex(q)), uint8_t(t)};
    // During a refresh the table only shows the model, so nothing is pressed, drawn or stored.
    if (FCtx.Updating())
        return;
    button->SetDown(true);
    peq->SetNowIndex(k);
    Plot& plot = *FCtx.Plots(c);
    // A bypassed band keeps its marker at its gain but adds a flat section (gain 0,
    // FilterCodeBypass) to the total.
    plot.Section(k).SetFilterSection(bypass ? 0.0 : g, f, q,
                                     bypass ? FilterCodeBypass : PeqTypeCodes[std::size_t(t)]);
    plot.DrawBandMarker(k, float(g), 1);
    plot.ShowBandDetail(t, k, float(g), float(q), true);
    plot.DrawTotalCurve(c);
    channel.graph->UpdateCurvePage();
    // The model gets the bypass flag as 1 or 0 beside the band.
    unit->SetPeq(c, k, band, bypass ? 1 : 0);
    // The panel follows last, and ShowPeqParams writes it only outside a refresh.
    ShowPeqParams(c, true, q, g, f);
}

// The band's values on the panel, its marker, detail and the total curve.
void PeqPage::ShowBandOnGraph(int ch, int band, bool focus, bool pressButton)
{
    if (!ValidChannel(ch) || band < 0 || band >= BandCount(ch))
        return;
    Channel& c = FChannels[std::size_t(ch)];
    eq::TMyPEQType8* peq = c.peq;
    const double f = peq->GetFreqValue(band), g = peq->GetGainValue(band), q = peq->GetQValue(band);
    const int t = peq->GetTypeValue(band);
    // A button click has pressed its button already; the table's edit mouse-down asks for it to be
    // pressed.
    if (pressButton)
        c.bands[std::size_t(band)]->SetDown(true);
    peq->SetNowIndex(band);
    ShowPeqParams(ch, true, q, g, f);
    Plot& plot = *FCtx.Plots(ch);
    plot.DrawBandMarker(band, float(g), 1);
    plot.ShowBandDetail(t, band, float(g), float(q), true);
    plot.DrawTotalCurve(ch);
    c.graph->UpdateCurvePage();
    c.param->SetVisible(true);
    // Focus moves to the frequency edit for a button click only, so the table keeps focus while it
    // is edited.
    if (focus)
        FocusEqFreqEdit(ch);
}

void PeqPage::rzbEq1InAClick(fw::TControl* Sender)
{
    auto* b = dynamic_cast<sk::TSkBmpButton*>(Sender);
    // Band buttons are grouped per channel, group index g being channel g - 1, and the Tag is the
    // band.
    if (!b || !ValidChannel(b->GroupIndex() - 1))
        return;
    ShowBandOnGraph(b->GroupIndex() - 1, int(b->Tag()), true, false);
}

void PeqPage::peqPeqInAEditMouseDown(fw::TControl* Sender)
{
    auto* peq = dynamic_cast<eq::TMyPEQType8*>(Sender);
    if (!peq || !ValidChannel(peq->Tag()))
        return;
    ShowBandOnGraph(int(peq->Tag()), peq->GetNowIndex(), false, true);
}

void PeqPage::FocusEqFreqEdit(int ch)
{
    if (!ValidChannel(ch))
        return;
    fx::TRoundEdit* e = FChannels[std::size_t(ch)].freqEdit;
    // Focus is set only on a visible edit.
    if (e->isVisible())
        e->SetFocus();
}

void PeqPage::isEqFreqInAChange(fw::TControl* Sender)
{
    auto* fader = dynamic_cast<fx::TCustomTrackBar*>(Sender);
    Channel* c = Of(fader);
    // A refresh positions the faders without editing the table.
    if (FCtx.Updating() || !c)
        return;
    const float f = float(IndexToFreq(fader->Position()));
    // The edit follows at once; the table gets the value later from tmEqCurve.
    c->freqEdit->SetText(EditFreqText(f));
    tmEqCurve.SetEnabled(true);
    // Only the last change before the timer fires reaches the table: kind 0 is a frequency, 1 a Q
    // fader index, 2 a gain.
    FPendingEq = {0, int(fader->Tag()), f};
}

void PeqPage::isEqBwInAChange(fw::TControl* Sender)
{
    auto* fader = dynamic_cast<fx::TCustomTrackBar*>(Sender);
    Channel* c = Of(fader);
    if (FCtx.Updating() || !c)
        return;
    // PeqQFaderPosition limits the position for the current band's type; setting the limited
    // position runs this handler again before the lines below.
    const int held = PeqQFaderPosition(c->peq->GetTypeValue(c->peq->GetNowIndex()), fader->Position());
    if (held != fader->Position())
        fader->SetPosition(held);
    // The position as it stands after a pull to the ceiling (the nested change already ran).
    const int p = fader->Position();
    c->qEdit->SetText(EqQText(p));
    tmEqCurve.SetEnabled(true);
    FPendingEq = {1, int(fader->Tag()), double(p)};
}

void PeqPage::isEqGainInAChange(fw::TControl* Sender)
{
    auto* fader = dynamic_cast<fx::TCustomTrackBar*>(Sender);
    Channel* c = Of(fader);
    if (FCtx.Updating() || !c)
        return;
    const int p = fader->Position();
    c->gainEdit->SetText(EqGainText(p));
    tmEqCurve.SetEnabled(true);
    // GainIndexZero is flat: a position 15 above it gives 1.5.
    FPendingEq = {2, int(fader->Tag()), (p - GainIndexZero) * 0.1};
}

void PeqPage::tmEqCurveTimer()
{
    // Off first, so it fires once for the pending edit.
    tmEqCurve.SetEnabled(false);
    if (!ValidChannel(FPendingEq.channel))
        return;
    eq::TMyPEQType8* peq = FChannels[std::size_t(FPendingEq.channel)].peq;
    const int k = peq->GetNowIndex();
    // The value goes into the table's band that is current now, not necessarily the one current
    // when the fader moved.
    if (FPendingEq.kind == 0)
        peq->SetFreqValue(k, float(FPendingEq.value));
    else if (FPendingEq.kind == 1)
        peq->SetQValue(k, FPendingEq.value);
    else
        peq->SetGainValue(k, FPendingEq.value);
}

void PeqPage::cvdEqFreqInAKeyDown(fw::TControl* Sender, fw::Word& Key, fw::TShiftState)
{
    Channel* c = Of(Sender);
    if (!c)
        return;
    // A step key moves its fader and goes no further: the edit neither types it nor moves its caret.
    auto step = [&Key](fx::TCustomTrackBar* f, int d) {
        f->SetPosition(f->Position() + d);
        Key = 0;
    };
    // Left and right step the frequency, plus and minus the Q, up and down the gain; any other key
    // reaches the edit unchanged.
    switch (Key) {
    case fw::VK_LEFT:
        step(c->freq, -1);
        break;
    case fw::VK_RIGHT:
        step(c->freq, +1);
        break;
    case fw::VK_ADD:
    case fw::VK_OEM_PLUS:
        step(c->q, +1);
        break;
    case fw::VK_SUBTRACT:
    case fw::VK_OEM_MINUS:
        step(c->q, -1);
        break;
    case fw::VK_UP:
        step(c->gain, +1);
        break;
    case fw::VK_DOWN:
        step(c->gain, -1);
        break;
    default:
        break;
    }
}

void PeqPage::ShowPeqParams(int ch, bool enabled, double q, double gain, double freq)
{
    // Outside a refresh only; WritePeqPanel itself also writes during one.
    if (FCtx.Updating())
        return;
    WritePeqPanel(ch, enabled, q, gain, freq);
}

void PeqPage::WritePeqPanel(int ch, bool enabled, double q, double gain, double freq)
{
    if (!ValidChannel(ch))
        return;
    const Channel& c = FChannels[std::size_t(ch)];
    // Quiet makes the fader changes below take their refresh path, so they neither start tmEqCurve
    // nor reach the table.
    const TQuietScope quiet = FCtx.Quiet();
    c.freq->SetPosition(FreqToIndex(freq));
    c.freq->SetEnabled(enabled);
    c.freqEdit->SetText(EditFreqText(float(freq)));
    c.gain->SetPosition(GainToIndex(gain));
    c.gain->SetEnabled(enabled);
    // Gain and Q texts come from the faders' positions after SetPosition, the frequency text from
    // the given value.
    c.gainEdit->SetText(EqGainText(c.gain->Position()));
    c.q->SetPosition(QToIndex(q));
    c.q->SetEnabled(enabled);
    c.qEdit->SetText(EqQText(c.q->Position()));
}

void PeqPage::DeselectPeqBands()
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Channel& c = FChannels[std::size_t(ch)];
        // A current index of 15 is taken as band 0.
        const int k = c.peq->GetNowIndex() == 15 ? 0 : c.peq->GetNowIndex();
        sk::TSkBmpButton* button = BandButton(ch, k);
        if (!button)
            return;
        button->SetDown(false);
        // The panel is written disabled, with fixed values.
        WritePeqPanel(ch, false, 0.4, 0, 19.7);
        c.peq->SetNowIndex(15);
        c.peq->SetNowIndex(-1);
        Plot& plot = *FCtx.Plots(ch);
        // With no band selected, the detail is hidden and only the total is redrawn.
        plot.ShowBandDetail(0, 0, 0, 0, false);
        plot.DrawTotalCurve(ch);
        c.graph->UpdateCurvePage();
    }
}

void PeqPage::SelectFirstPeqBands()
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Channel& c = FChannels[std::size_t(ch)];
        eq::TMyPEQType8* peq = c.peq;
        // The first band of every channel is pressed, put on the panel, and marked with its
        // detail.
        c.bands[0]->SetDown(true);
        const double f = peq->GetFreqValue(0), g = peq->GetGainValue(0), q = peq->GetQValue(0);
        peq->SetNowIndex(0);
        WritePeqPanel(ch, true, q, g, f);
        Plot& plot = *FCtx.Plots(ch);
        plot.DrawBandMarker(0, float(g), 1);
        plot.ShowBandDetail(peq->GetTypeValue(0), 0, float(g), float(q), true);
        plot.DrawTotalCurve(ch);
        c.graph->UpdateCurvePage();
    }
}

void PeqPage::DrawPeqCurve(int ch)
{
    if (!ValidChannel(ch))
        return;
    eq::TMyPEQType8* peq = FChannels[std::size_t(ch)].peq;
    Plot& plot = *FCtx.Plots(ch);
    // Sections come from the table, not the model, and a type out of range is clamped to the last
    // one.
    for (int r = 0; r < peq->ChannelNumber(); ++r) {
        const bool bypass = peq->GetBypassValue(r);
        const double g = peq->GetGainValue(r);
        const int t = std::clamp(peq->GetTypeValue(r), 0, PeqTypeCount - 1);
        plot.Section(r).SetFilterSection(bypass ? 0.0 : g, peq->GetFreqValue(r), peq->GetQValue(r),
                                         bypass ? FilterCodeBypass : PeqTypeCodes[std::size_t(t)]);
        plot.DrawBandMarker(r, float(g), 1);
    }
    // The graph page is not updated here; ViewSwitch updates it after the cuts are drawn.
    plot.DrawTotalCurve(ch);
}

void PeqPage::vrbEqResetInAClick(fw::TControl* Sender)
{
    // Targets 0..8 are the PEQ channels in the reset confirmation.
    if (Sender && ValidChannel(Sender->Tag()))
        FCtx.OpenBandReset(int(Sender->Tag()));
}

void PeqPage::ResetPeqBands(int channel)
{
    LUnitControl* unit = FCtx.Unit();
    if (!ValidChannel(channel) || !unit)
        return;
    eq::TMyPEQType8* peq = FChannels[std::size_t(channel)].peq;
    Plot& plot = *FCtx.Plots(channel);
    peq->SetNowIndex(0);
    // Bands are reset from the last down, so band 0 is the table's current band at the end.
    for (int b = BandCount(channel) - 1; b >= 0; --b) {
        const PeqBand band = unit->GetDefaultPeq(channel, b);
        unit->ResetPeqBand(channel, b);
        const double hz = IndexToFreq(band.freq), gain = IndexToGain(band.gain);
        // Defaults are clamped to the Q table and the type codes before they index them.
        const int qi = std::min<int>(band.q, QIndexMax), type = std::min<int>(band.type, PeqTypeCount - 1);
        peq->SetNowIndex(b);
        // Written with bypass off, and the section takes the default type's code directly.
        peq->SetEqParamValue(b, hz, qi, gain, type, false);
        plot.Section(b).SetFilterSection(gain, hz, QTable[std::size_t(qi)], PeqTypeCodes[std::size_t(type)]);
        plot.DrawBandMarker(b, float(gain), 1);
    }
}

void PeqPage::vrbEqBypassInAClick(fw::TControl* Sender)
{
    Channel* channel = Of(Sender);
    LUnitControl* unit = FCtx.Unit();
    if (!channel || !unit)
        return;
    const int c = int(Sender->Tag());
    const uint16_t mask = unit->GetEqBypassMask(c);
    // The mask bit is the channel within its kind: input 1 is bit 1, output 5 is bit 2.
    const int bit = c < 3 ? c : c - 3;
    const bool wasOn = mask & (1u << bit);
    // The mark goes on the clicked channel's graph only.
    DrawBypassMark(*channel->graph, !wasOn);
    // ToggledEqBypass gets the linked members and the kind's size, 3 or 6, to build the new mask.
    unit->SetEqBypass(c, ToggledEqBypass(mask, bit, unit->GetLinkMembers(c), c < 3 ? 3 : 6));
    channel->graph->UpdateCurvePage();
}

void PeqPage::ViewSwitch(fw::TControl* Sender, bool phase)
{
    Channel* channel = Of(Sender);
    if (!channel)
        return;
    const int c = int(Sender->Tag());
    Plot& plot = *FCtx.Plots(c);
    // Nothing happens when the plot is already in the requested mode.
    if (plot.GetPhaseMode() == phase)
        return;
    LMyFFTDrawHpLp6dB* graph = channel->graph;
    plot.SetPhaseMode(phase);
    (phase ? channel->showPhase : channel->showGain)->Font().SetColor(fw::RGB(255, 255, 0));
    (phase ? channel->showGain : channel->showPhase)->Font().SetColor(fw::RGB(192, 192, 192));
    // A switch from code moves the mark as a click does (the click's handler finds the mode set).
    if (auto* r = dynamic_cast<TRadioButton*>(phase ? channel->showPhase : channel->showGain))
        r->SetChecked(true);
    // The curves are recomputed in the new mode: bands first, then both cuts.
    DrawPeqCurve(c);
    DrawHighPassCurve(c);
    DrawLowPassCurve(c);
    // Phase view has 7 grid lines and labels scaled by 10 with no unit; gain view has 11 lines
    // labelled dB; the range is 18 to -18 in both.
    graph->SetNumHorzGrid(phase ? 7 : 11);
    graph->SetYLabel(phase ? QString() : QStringLiteral("dB"));
    graph->SetYLabelScale(phase ? 10 : 1);
    graph->SetYMax(18);
    graph->SetYMin(-18);
    eq::TMyPEQType8* peq = channel->peq;
    const int k = peq->GetNowIndex();
    // The detail comes back only for a valid current band.
    if (k >= 0 && k < peq->ChannelNumber())
        plot.ShowBandDetail(peq->GetTypeValue(k), k, float(peq->GetGainValue(k)), float(peq->GetQValue(k)),
                            true);
    graph->UpdateCurvePage();
    channel->box->update();
    // The channel's total curve changed, so every graph that overlays it is marked, and this
    // graph's own overlays are recomputed.
    MarkChannelCurvesDirty(c);
    RefreshChannelOverlays(c);
}

void PeqPage::rbShowGainInAClick(fw::TControl* Sender)
{
    ViewSwitch(Sender, false);
}

void PeqPage::rbShowPhaseInAClick(fw::TControl* Sender)
{
    ViewSwitch(Sender, true);
}

// ---- Crossovers ----

void PeqPage::isLowCutFreqInAChange(fw::TControl* Sender)
{
    CutFaderChange(Sender, true);
}

void PeqPage::isHighCutFreqInAChange(fw::TControl* Sender)
{
    CutFaderChange(Sender, false);
}

void PeqPage::rzcLowCutSlopInAChange(fw::TControl* Sender)
{
    CutSlopeChange(Sender, true);
}

void PeqPage::rzcHighCutSlopInAChange(fw::TControl* Sender)
{
    CutSlopeChange(Sender, false);
}

void PeqPage::StoreCut(int ch, bool highPass, int freqIndex, int slope)
{
    // Callers have checked the model; only the chosen side changes, and the other side is written
    // back as read.
    LUnitControl& unit = *FCtx.Unit();
    XoverParam x = unit.GetXover(ch);
    if (highPass) {
        x.hpFreq = int16_t(freqIndex);
        x.hpSlope = uint8_t(slope);
        unit.SetHighPass(ch, x);
    } else {
        x.lpFreq = int16_t(freqIndex);
        x.lpSlope = uint8_t(slope);
        unit.SetLowPass(ch, x);
    }
}

void PeqPage::CutFaderChange(fw::TControl* Sender, bool highPass)
{
    auto* fader = dynamic_cast<fx::TCustomTrackBar*>(Sender);
    Channel* channel = Of(fader);
    if (FCtx.Updating() || !channel || !FCtx.Unit())
        return;
    const int ch = int(fader->Tag());
    const Cut& c = channel->cuts[highPass ? 0 : 1];
    const float f = float(IndexToFreq(fader->Position()));
    c.edit->SetText(EditFreqText(f));
    // The slope code joins the bypass button and the selector item.
    const int slope = CutSlopeCode(c.bypass->Down(), c.slope->ItemIndex());
    // The curve waits for tmHpLpCurve, while the store happens at once.
    tmHpLpCurve.SetEnabled(true);
    FCurveEdit.channel = ch;
    FCurveEdit.frequency = f;
    FCurveEdit.slope = slope;
    FCurveEdit.kind = highPass ? 1 : 0;
    StoreCut(ch, highPass, fader->Position(), slope);
}

// Slope selector and bypass button: the curve at once (also during a refresh), then the store.
void PeqPage::CutSlopeChange(fw::TControl* Sender, bool highPass)
{
    Channel* channel = Of(Sender);
    if (!channel || !FCtx.Unit())
        return;
    const int ch = int(Sender->Tag());
    const Cut& c = channel->cuts[highPass ? 0 : 1];
    const int slope = CutSlopeCode(c.bypass->Down(), c.slope->ItemIndex());
    // The frequency comes from the fader's position, not from its edit.
    ComputeCut(ch, highPass, slope, IndexToFreq(c.fader->Position()));
    Plot& plot = *FCtx.Plots(ch);
    // Detail kind 5 goes with the high-pass section and 6 with the low-pass one.
    plot.ShowBandDetail(highPass ? 5 : 6, highPass ? Plot::HighPassSection : Plot::LowPassSection, 0, 0,
                        true);
    plot.DrawTotalCurve(ch);
    channel->graph->UpdateCurvePage();
    // During a refresh the curve still follows the control, but the store is skipped.
    if (FCtx.Updating())
        return;
    StoreCut(ch, highPass, c.fader->Position(), slope);
}

void PeqPage::ComputeCut(int ch, bool highPass, int slope, double frequency)
{
    ComputeHpLpCurve(*FCtx.Plots(ch), highPass, slope, frequency, Plot::HighPassSection);
}

void PeqPage::tmHpLpCurveTimer()
{
    tmHpLpCurve.SetEnabled(false);
    const TCurveEdit e = FCurveEdit;
    if (!ValidChannel(e.channel))
        return;
    ComputeCut(e.channel, e.kind != 0, e.slope, e.frequency);
    Plot& plot = *FCtx.Plots(e.channel);
    // Kind 1 is the high-pass, 0 the low-pass.
    if (e.kind == 1)
        plot.ShowBandDetail(5, Plot::HighPassSection, 0, 0, true);
    else if (e.kind == 0)
        plot.ShowBandDetail(6, Plot::LowPassSection, 0, 0, true);
    plot.DrawTotalCurve(e.channel);
    FChannels[std::size_t(e.channel)].graph->UpdateCurvePage();
}

void PeqPage::DrawHighPassCurve(int ch)
{
    if (ValidChannel(ch) && FCtx.Unit())
        DrawCutFromModel(*FCtx.Plots(ch), *FCtx.Unit(), ch, true);
}

void PeqPage::DrawLowPassCurve(int ch)
{
    if (ValidChannel(ch) && FCtx.Unit())
        DrawCutFromModel(*FCtx.Plots(ch), *FCtx.Unit(), ch, false);
}

// ---- Graph mouse ----

void PeqPage::fftDrawInAMouseDown(fw::TControl* Sender, fw::TMouseButton Button, fw::TShiftState, int X,
                                  int Y)
{
    // Every press starts with no handle; only a left press on a handle selects one.
    FSelectedHandle = -1;
    LMyFFTDrawHpLp6dB* graph = nullptr;
    eq::TMyPEQType8* peq = EditorOf(Sender, graph);
    if (!peq)
        return;
    const int ch = int(graph->Tag());
    // Handles are searched from 35 down. A corner hit returns at once; with overlapping bands the
    // search goes on, pressing and showing each band hit, so the lowest-numbered one stays
    // selected.
    for (int p = kLastHandle; p >= 0; --p) {
        if (Button != fw::mbLeft || !Hit(*graph, *peq, p, X, Y, 1.0))
            continue;
        FSelectedHandle = p;
        sk::TSkBmpButton* button = BandButton(ch, p);
        if (!button)
            return; // a corner (or a band the channel lacks) stays selected
        button->SetDown(true);
        rzbEq1InAClick(button);
    }
}

void PeqPage::fftDrawInAMouseMove(fw::TControl* Sender, fw::TShiftState, int X, int Y)
{
    // Repeated events at the same point do nothing.
    if (X == FLastMouseX && Y == FLastMouseY)
        return;
    FLastMouseX = X;
    FLastMouseY = Y;
    const double scale = FCtx.ScreenDpi() == 96 ? 1.5 : 1.0;
    LMyFFTDrawHpLp6dB* graph = nullptr;
    eq::TMyPEQType8* peq = EditorOf(Sender, graph);
    if (!peq)
        return;
    // With no handle held, a move only sets the cursor: a cross over any handle, an arrow
    // elsewhere, tested at scale 1.5 when the screen is 96 DPI.
    if (FSelectedHandle == -1) {
        for (int p = kLastHandle; p >= 0; --p) {
            graph->setCursor(Qt::ArrowCursor);
            if (Hit(*graph, *peq, p, X, Y, scale)) {
                graph->setCursor(Qt::CrossCursor);
                return;
            }
        }
        return;
    }
    const int h = FSelectedHandle;
    const int ch = int(graph->Tag());
    const graph::TPlotFrame m = graph->PlotFrame();
    if (m.Empty())
        return;
    const double gain = DragGain(m.DownY(Y), peq->GetGainValue(h));
    const double f = DragFrequency(m.AxisX(X));
    // Handles up to 30 are bands, the rest corners.
    if (h <= 30)
        DragBand(*peq, h, ch, f, gain);
    else
        DragCorner(*peq, h, ch, f);
}

void PeqPage::DragBand(eq::TMyPEQType8& peq, int h, int ch, double f, double gain)
{
    sk::TSkBmpButton* button = BandButton(ch, h);
    if (!button)
        return;
    // Q and type stay as they are; only frequency and gain follow the cursor.
    const double q = peq.GetQValue(h);
    const int type = peq.GetTypeValue(h);
    peq.SetFreqValue(h, f);
    peq.SetGainValue(h, gain);
    button->SetDown(true);
    const int bypass = peq.GetBypassValue(h) ? 1 : 0;
    FCurveEdit.channel = ch;
    FCurveEdit.frequency = float(f);
    FCurveEdit.gain = gain;
    FCurveEdit.q = float(q);
    FCurveEdit.type = type;
    FCurveEdit.band = h;
    FCurveEdit.bypass = bypass;
    // The model gets the band at once, with the index from DragBandFreqIndex and a negative type
    // stored as 0.
    const PeqBand band{int16_t(GainToIndex(gain)), int16_t(DragBandFreqIndex(f)), uint8_t(QToIndex(q)),
                       uint8_t(std::max(type, 0))};
    peq.SetNowIndex(h);
    if (LUnitControl* unit = FCtx.Unit())
        unit->SetPeq(ch, h, band, uint8_t(bypass));
    // Drawn now, not through a timer, so the curve follows every move.
    DrawDraggedBand();
}

void PeqPage::DragCorner(eq::TMyPEQType8& peq, int h, int ch, double f)
{
    LUnitControl* unit = FCtx.Unit();
    if (!ValidChannel(ch) || !unit)
        return;
    // Corner handles are numbered as the plot's sections: the high-pass section's handle moves the
    // low cut controls in cuts[0].
    const bool highPass = h == Plot::HighPassSection;
    const Cut& c = FChannels[std::size_t(ch)].cuts[highPass ? 0 : 1];
    if (highPass)
        c.edit->SetText(EditFreqText(float(f)));
    // Setting the fader runs CutFaderChange, which writes the edit text, starts tmHpLpCurve and
    // stores the cut.
    c.fader->SetPosition(CornerFaderPosition(f));
    FCurveEdit.channel = ch;
    FCurveEdit.frequency = float(f);
    FCurveEdit.slope = CutSlopeCode(c.bypass->Down(), c.slope->ItemIndex());
    FCurveEdit.kind = highPass ? 1 : 0;
    // The model gets the fader's position, so the stored index is one the fader can hold.
    XoverParam x = unit->GetXover(ch);
    if (highPass) {
        x.hpFreq = int16_t(c.fader->Position());
        unit->SetHighPass(int(c.fader->Tag()), x);
    } else {
        x.lpFreq = int16_t(c.fader->Position());
        unit->SetLowPass(int(c.fader->Tag()), x);
    }
    // A band still current in the table is released, and the cut's edit takes the drag colour.
    if (sk::TSkBmpButton* rowButton = BandButton(ch, peq.GetNowIndex())) {
        peq.SetNowIndex(-1);
        rowButton->SetDown(false);
        c.edit->Font().SetColor(kDragTextColour);
    }
    // The curve is drawn with the move, in its frame (the fader's change started the timer).
    tmHpLpCurveTimer();
}

void PeqPage::fftDrawInAMouseUp(fw::TControl* Sender, fw::TMouseButton, fw::TShiftState, int, int)
{
    auto* graph = dynamic_cast<LMyFFTDrawHpLp6dB*>(Sender);
    if (!graph)
        return;
    // The Gain page's graphs act for input A.
    const int ch = ValidChannel(graph->Tag()) ? int(graph->Tag()) : 0;
    // Both cut edits lose the drag colour, and the handle is released.
    for (Cut& c : FChannels[std::size_t(ch)].cuts)
        c.edit->Font().SetColor(fw::clBlack);
    FSelectedHandle = -1;
}

void PeqPage::DrawDraggedBand()
{
    const TCurveEdit e = FCurveEdit;
    // Only bands 0..30 are drawn this way.
    if (!ValidChannel(e.channel) || e.band < 0 || e.band > 30)
        return;
    // The panel and its frequency edit follow the drag first, then the band's section, marker,
    // detail and total curve.
    ShowPeqParams(e.channel, true, e.q, e.gain, e.frequency);
    FocusEqFreqEdit(e.channel);
    Plot& plot = *FCtx.Plots(e.channel);
    const int type = std::clamp(e.type, 0, PeqTypeCount - 1);
    plot.Section(e.band).SetFilterSection(e.bypass ? 0.0 : e.gain, e.frequency, e.q,
                                          e.bypass ? FilterCodeBypass : PeqTypeCodes[std::size_t(type)]);
    plot.DrawBandMarker(e.band, float(e.gain), 1);
    plot.ShowBandDetail(type, e.band, float(e.gain), e.q, true);
    plot.DrawTotalCurve(e.channel);
    const Channel& c = FChannels[std::size_t(e.channel)];
    c.param->SetVisible(true);
    c.graph->UpdateCurvePage();
}

void PeqPage::vrbEqShowAllInAClick(fw::TControl* Sender)
{
    auto* button = dynamic_cast<sk::TLedPowerButton*>(Sender);
    Channel* c = Of(button);
    if (!c)
        return;
    // The display follows the button (it has switched itself before the click), so a click that
    // arrives twice, or a state set by code, cannot leave the two apart.
    c->graph->SetParameterDisplay(button->Active());
    c->graph->UpdateCurvePage();
    c->box->update();
}

// ---- Overlays ----

void PeqPage::MarkChannelCurvesDirty(int ch)
{
    if (!ValidChannel(ch))
        return;
    // Channel ch's curve changed: for ch 4, graphs 3..8 get bit 4, and so does the output Gain
    // graph.
    for (int g = FirstOfKind(ch); g < EndOfKind(ch); ++g)
        CurveDirtyMask(g) |= 1u << ch;
    CurveDirtyMask(ch < 3 ? kGainInGraph : kGainOutGraph) |= 1u << ch;
}

void PeqPage::MarkAllCurvesDirty()
{
    // Each mask gets a fixed value by graph kind: the inputs' graphs, the outputs' graphs, then
    // the two Gain graphs.
    for (int g = 0; g < 11; ++g)
        FCurveDirty[std::size_t(g)] = g < 3 ? 0x0F : g < kChannelCount ? 0xFF : 0xFFF;
}

void PeqPage::RefreshChannelOverlays(int ch)
{
    if (!ValidChannel(ch))
        return;
    Plot& plot = *FCtx.Plots(ch);
    const Channel& c = FChannels[std::size_t(ch)];
    // Only the other channels of the same kind overlay a channel graph.
    for (int k = FirstOfKind(ch); k < EndOfKind(ch); ++k) {
        if (k == ch)
            continue;
        const unsigned bit = 1u << k;
        unsigned& dirty = CurveDirtyMask(ch);
        // Clean curves are left as they are.
        if (!(dirty & bit))
            continue;
        dirty &= ~bit;
        const int slot = OverlaySlot(ch, k);
        // The source's total curve is copied even when its button is off, so switching the button
        // on later draws a current curve.
        plot.Section(slot).SetCurve(FCtx.Plots(k)->Section(Plot::TotalSection).curve());
        if (c.overlays[std::size_t(k)]->Active())
            plot.DrawSectionCurve(slot, ChannelColours[std::size_t(k)]);
    }
    c.graph->UpdateCurvePage();
}

void PeqPage::RefreshGainPageOverlays()
{
    // Every channel's total is copied into its section of its Gain graph, whether dirty or not.
    for (int k = 0; k < kChannelCount; ++k) {
        Plot& target = *FCtx.Plots(k < 3 ? kGainInGraph : kGainOutGraph);
        target.Section(k).SetCurve(FCtx.Plots(k)->Section(Plot::TotalSection).curve());
    }
    for (int k = 0; k < kChannelCount; ++k) {
        const int g = k < 3 ? kGainInGraph : kGainOutGraph;
        const unsigned bit = 1u << k;
        unsigned& dirty = CurveDirtyMask(g);
        // Only active buttons draw; an inactive one keeps its dirty bit.
        if (FGainOverlays[std::size_t(k)]->Active() && (dirty & bit)) {
            dirty &= ~bit;
            FCtx.Plots(g)->DrawSectionCurve(k, ChannelColours[std::size_t(k)]);
        }
    }
    for (LMyFFTDrawHpLp6dB* graph : FGainGraphs)
        graph->UpdateCurvePage();
}

void PeqPage::UpdateLinkedOverlayButtons(int ch, bool visible)
{
    if (!ValidChannel(ch))
        return;
    auto apply = [&](sk::TLedPowerButton* b, int graph) {
        // Hiding also switches the button off, drops its dirty bit and removes its curve, so a
        // hidden overlay leaves nothing drawn.
        b->SetVisible(visible);
        if (!visible) {
            b->SetActive(false);
            CurveDirtyMask(graph) &= ~(1u << ch);
            FCtx.Plots(graph)->RemoveCurve(OverlaySlot(graph, ch));
        }
    };
    // Channel ch's overlay buttons are its Gain page button and its button on every other channel
    // page of its kind.
    apply(FGainOverlays[std::size_t(ch)], ch < 3 ? kGainInGraph : kGainOutGraph);
    for (int page = FirstOfKind(ch); page < EndOfKind(ch); ++page)
        if (page != ch)
            apply(FChannels[std::size_t(page)].overlays[std::size_t(ch)], page);
}

void PeqPage::vrbShowOverlayClick(fw::TControl* Sender, int g)
{
    auto* b = dynamic_cast<sk::TLedPowerButton*>(Sender);
    if (!b || g < 0 || g > kGainOutGraph)
        return;
    const int k = int(b->Tag());
    if (!ValidChannel(k))
        return;
    // A click draws the slot as it stands, so the dirty bit is cleared.
    CurveDirtyMask(g) &= ~(1u << k);
    Plot& plot = *FCtx.Plots(g);
    const int slot = OverlaySlot(g, k);
    if (b->Active())
        plot.DrawSectionCurve(slot, ChannelColours[std::size_t(k)]);
    else
        plot.RemoveCurve(slot);
    Graph(g)->UpdateCurvePage();
}

// ---- Refresh ----

void PeqPage::ShowChannelPeq(int ch)
{
    LUnitControl* unit = FCtx.Unit();
    if (!unit || !ValidChannel(ch))
        return;
    eq::TMyPEQType8* peq = FChannels[std::size_t(ch)].peq;
    peq->SetNowIndex(0);
    for (int b = 0; b < BandCount(ch); ++b) {
        const PeqBand band = unit->GetPeq(ch, b);
        // Frequency index 170 is 1000, and each step multiplies by FreqStepRatio; gain index 120
        // is 0 with steps of 0.1, so 150 gives 3.
        const float hz = float(1000.0 * std::pow(FreqStepRatio, band.freq - 170));
        peq->SetEqParamValue(b, hz, band.q, (band.gain - 120) * 0.1, band.type, unit->GetPeqBypass(ch, b));
    }
}

void PeqPage::ShowCut(int ch, bool highPass, int freqIndex, int slope)
{
    if (!ValidChannel(ch))
        return;
    const Cut& c = FChannels[std::size_t(ch)].cuts[highPass ? 0 : 1];
    // The text comes from the fader's position, the requested index as the fader holds it.
    c.fader->SetPosition(freqIndex);
    c.edit->SetText(CutFrequencyText(c.fader->Position()));
    // Slope 0 is bypass; slope n ≥ 1 selects item n - 1 and releases bypass, e.g. 3 selects item
    // 2.
    if (slope >= 1) {
        c.slope->SetItemIndex(slope - 1);
        c.bypass->SetDown(false);
    } else {
        c.bypass->SetDown(true);
    }
}

void PeqPage::ShowPeqBypassMark(int ch)
{
    LUnitControl* unit = FCtx.Unit();
    if (!unit || !ValidChannel(ch))
        return;
    // The bit is the channel within its kind, as in the bypass click.
    DrawBypassMark(*FChannels[std::size_t(ch)].graph,
                   unit->GetEqBypassMask(ch) & (1u << (ch < 3 ? ch : ch - 3)));
}

// The channel's bands, cuts and total curve on its graph.
void PeqPage::DrawChannelCurve(int ch)
{
    // Requires a model; the bands come straight from the model here, not from the table.
    LUnitControl& unit = *FCtx.Unit();
    Plot& plot = *FCtx.Plots(ch);
    const int bands = BandCount(ch);
    for (int b = 0; b < bands; ++b) {
        const PeqBand band = unit.GetPeq(ch, b);
        const int type =
            unit.GetPeqBypass(ch, b) ? 10 : PeqTypeCodes[std::size_t(std::min<int>(band.type, 9))];
        plot.Section(b).SetFilterSection((band.gain - 120) * 0.1, IndexToFreq(band.freq),
                                         QTable[std::min<int>(band.q, 100)], type);
    }
    const XoverParam x = unit.GetXover(ch);
    ComputeHpLpCurve(plot, true, x.hpSlope, IndexToFreq(x.hpFreq), Plot::HighPassSection);
    ComputeHpLpCurve(plot, false, x.lpSlope, IndexToFreq(x.lpFreq), Plot::HighPassSection);
    // The total curve is drawn before the band markers.
    plot.DrawTotalCurve(ch);
    for (int b = 0; b < bands; ++b)
        plot.DrawBandMarker(b, float((unit.GetPeq(ch, b).gain - 120) * 0.1), 1);
    FChannels[std::size_t(ch)].graph->UpdateCurvePage();
}

} // namespace app
