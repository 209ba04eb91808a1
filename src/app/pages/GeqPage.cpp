/*
 * Drives the graphic equaliser page for three inputs of 31 bands each. A fader change writes its
 * gain text and the band's filter section at once, and stores the position in the model outside a
 * refresh. The total curve waits for a 1 ms timer, which reads the last edit from FGeqCurve. The
 * refresh entry points rebuild faders, texts, bypass marks and curves from the model, and a reset
 * reaches ResetGeqBands through the context's confirmation dialog. Each input's panels lie on top
 * of each other, and the selector shows only the leader of the clicked input's link group.
 */
#include "app/pages/GeqPage.h"

#include "app/kit/MainLayout.h"
#include "base/ValueScales.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/TrackBar.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"
#include "proto/LCmd.h"
#include "rules/GeqRules.h"
#include "rules/PageRules.h"

namespace app
{

namespace
{

constexpr int kGeqGraphTag = 11; // the GEQ graphs' Tag: 11 + input

QString BandName(int band)
{
    // Two digits, zero-padded and one-based, as the control names carry them: band 0 gives "01"
    // and band 30 gives "31".
    return QStringLiteral("%1").arg(band + 1, 2, 10, QChar(u'0'));
}

} // namespace

void GeqPage::Bind(TControlBinder& b)
{
    // Names join a per-band part and the input's title, e.g. band 4 of input 0 is "isGeqCh05" +
    // ChannelTitle(0); faders[b] and gains[b] always belong to band b.
    for (int input = 0; input < 3; ++input) {
        const QString in = ChannelTitle(input);
        Input& c = FInputs[std::size_t(input)];
        for (int band = 0; band < 31; ++band) {
            b.Bind(c.faders[std::size_t(band)], QStringLiteral("isGeqCh") + BandName(band) + in);
            b.Bind(c.gains[std::size_t(band)], QStringLiteral("lbGeqGainCh") + BandName(band) + in);
        }
        b.Bind(c.graph, QStringLiteral("fftDrawGeq") + in);
        // The selector's name takes ChannelSuffix where the other controls take ChannelTitle.
        b.Bind(c.selector, QStringLiteral("rzbGeqSelIn") + ChannelSuffix(input));
        b.Bind(c.bypass, QStringLiteral("vrbEqBypassGeq") + in);
        b.Bind(c.reset, QStringLiteral("vrbEqResetGeq") + in);
        b.Bind(c.faderBox, QStringLiteral("rzgGeq") + in);
        b.Bind(c.graphBox, QStringLiteral("rzgFftGeq") + in);
        b.Bind(c.faderCaption, QStringLiteral("lbGeq") + in); // finds lbGeqinA too
        b.Bind(c.graphCaption, QStringLiteral("lbFftChGeq") + in);
    }
}

void GeqPage::Connect()
{
    // A 1 ms interval, with the handler switching the timer off first, makes it one-shot: the
    // curve is drawn once for the edit held in FGeqCurve when it fires.
    tmGeqCurve.SetInterval(1);
    tmGeqCurve.OnTimer = [this](fw::TTimer*) { tmGeqCurveTimer(); };
    for (int input = 0; input < 3; ++input) {
        Input& c = FInputs[std::size_t(input)];
        for (fx::TCustomTrackBar* f : c.faders)
            f->OnChange = [this, input](fw::TControl* s) {
                if (input == 0)
                    isGeqCh01InAChange(s);
                else if (input == 1)
                    isGeqCh01InBChange(s);
                else
                    isGeqCh01InCChange(s);
            };
        // All three selectors share one handler that reads the clicked input from its Tag; only
        // input A's starts pressed.
        c.selector->OnClick = [this](fw::TControl* s) { rzbGeqSelInAClick(s); };
        if (input == 0)
            c.selector->SetDown(true);
        c.bypass->OnClick = [this](fw::TControl* s) { vrbEqBypassGeqInAClick(s); };
        c.reset->OnClick = [this](fw::TControl* s) { vrbEqResetGeqInAClick(s); };
    }
}

void GeqPage::isGeqCh01InAChange(fw::TControl* Sender)
{
    GeqFaderChange(Sender, 0);
}

void GeqPage::isGeqCh01InBChange(fw::TControl* Sender)
{
    GeqFaderChange(Sender, 1);
}

void GeqPage::isGeqCh01InCChange(fw::TControl* Sender)
{
    GeqFaderChange(Sender, 2);
}

void GeqPage::GeqFaderChange(fw::TControl* Sender, int input)
{
    auto* fader = dynamic_cast<fx::TCustomTrackBar*>(Sender);
    // The Tag is the band 0..30; any other Tag, an input outside 0..2, or a sender that is not a
    // track bar is ignored.
    if (!fader || fader->Tag() < 0 || fader->Tag() > 30 || input < 0 || input > 2)
        return;
    const int band = int(fader->Tag());
    const int p = fader->Position();
    // Position 120 is flat: 145 gives (145 - 120) * 0.1 = 2.5 and 100 gives -2.0.
    const double gain = (p - 120) * 0.1;
    FInputs[std::size_t(input)].gains[std::size_t(band)]->SetCaption(GeqGainText(p));
    // Only the band's own section changes now; the total curve is left to the timer.
    FCtx.Plots(kGeqGraphTag + input)
        ->Section(band)
        .SetFilterSection(gain, GeqCentres[std::size_t(band)], GeqBandQ, 1);
    // Each change overwrites FGeqCurve, so the timer shows only the latest edited band.
    tmGeqCurve.SetEnabled(true);
    // A refresh redraws the curve only: its detail is the user's last edit's.
    FGeqCurve = {kGeqGraphTag + input, band, gain, float(GeqBandQ), !FCtx.Updating()};
    // A refresh only shows the model: storing here would copy one input onto its linked partners.
    if (!FCtx.Updating() && FCtx.Unit())
        FCtx.Unit()->SetGeq(input, band, int16_t(p));
}

void GeqPage::tmGeqCurveTimer()
{
    // Switched off first, so it fires once for the pending edit.
    tmGeqCurve.SetEnabled(false);
    const int tag = FGeqCurve.tag;
    Plot& plot = *FCtx.Plots(tag);
    // The band's fill shows only when its gain is not 0; a change made during a refresh skips the
    // detail and only redraws the total.
    if (FGeqCurve.detail)
        plot.ShowBandDetail(1, FGeqCurve.band, float(FGeqCurve.gain), FGeqCurve.q, FGeqCurve.gain != 0);
    plot.DrawTotalCurve(tag);
    // The input is recovered from the tag: tag 13 gives input 2.
    FInputs[std::size_t(tag - kGeqGraphTag)].graph->UpdateCurvePage();
}

void GeqPage::HideBandDetail()
{
    // Repeats the last edit's arguments with the show flag false, so it hides exactly what the
    // timer showed.
    FCtx.Plots(FGeqCurve.tag)->ShowBandDetail(1, FGeqCurve.band, float(FGeqCurve.gain), FGeqCurve.q, false);
    FInputs[std::size_t(FGeqCurve.tag - kGeqGraphTag)].graph->UpdateCurvePage();
}

void GeqPage::DrawGeqCurve(int input)
{
    LUnitControl* unit = FCtx.Unit();
    if (input < 0 || input > 2 || !unit)
        return;
    Plot& plot = *FCtx.Plots(kGeqGraphTag + input);
    // Every section is rebuilt from the stored indexes rather than from the faders, so the curve
    // matches the model.
    for (int b = 0; b < 31; ++b)
        plot.Section(b).SetFilterSection(IndexToGain(unit->GetGeq(input, b)), GeqCentres[std::size_t(b)],
                                         GeqBandQ, 1);
    plot.DrawTotalCurve(kGeqGraphTag + input);
    FInputs[std::size_t(input)].graph->UpdateCurvePage();
}

void GeqPage::rzbGeqSelInAClick(fw::TControl* Sender)
{
    if (!Sender || Sender->Tag() < 0 || Sender->Tag() > 2)
        return;
    const int a = int(Sender->Tag());
    // Linked inputs share their leader's panels; without a model or a leader in 0..2 the page is
    // left as it is.
    const int leader = FCtx.Unit() ? FCtx.Unit()->LeaderOf(a) : -1;
    if (leader < 0 || leader > 2)
        return;
    Input& l = FInputs[std::size_t(leader)];
    Plot& plot = *FCtx.Plots(kGeqGraphTag + leader);
    plot.RemoveCurve(Plot::TotalSection);
    // The leader's total curve is redrawn in the clicked input's colour, and both captions take
    // its title, so the shared panels read as the clicked input.
    plot.DrawSectionCurve(Plot::TotalSection, ChannelColours[std::size_t(a)]);
    l.graph->UpdateCurvePage();
    l.graphCaption->SetCaption(ChannelTitle(a));
    l.faderCaption->SetCaption(ChannelTitle(a));
    // Only the leader's two boxes stay visible; raising them puts them above the stacked boxes of
    // the other inputs.
    for (int i = 0; i < 3; ++i) {
        FInputs[std::size_t(i)].faderBox->SetVisible(i == leader);
        FInputs[std::size_t(i)].graphBox->SetVisible(i == leader);
    }
    l.faderBox->raise();
    l.graphBox->raise();
    // Any band detail left by the last fader edit is hidden, since it may sit on another input's
    // graph.
    FCtx.Plots(FGeqCurve.tag)->ShowBandDetail(1, FGeqCurve.band, float(FGeqCurve.gain), FGeqCurve.q, false);
}

void GeqPage::MarkBypass(Input& in, bool bypass)
{
    graph::LMyFFTDrawHpLp6dB* g = in.graph;
    // The same call with an empty text removes the mark.
    g->DrawTextA(g->Width() / 3, g->Height() / 4, 60, fw::clBtnFace, QStringLiteral("Times New Roman"),
                 bypass ? QStringLiteral("BYPASS") : QString());
    g->update();
}

void GeqPage::vrbEqBypassGeqInAClick(fw::TControl* Sender)
{
    LUnitControl* unit = FCtx.Unit();
    if (!Sender || Sender->Tag() < 0 || Sender->Tag() > 2 || !unit)
        return;
    const int a = int(Sender->Tag());
    // The group always contains the clicked input: input 1 with link group 0b100 gives 0b110.
    const unsigned group = unit->GetLinkGroup(a) | (1u << a);
    const GeqBypassToggle t = GeqBypassMaskToggle(unit->GetGeqBypassMask(), group, a);
    // Every member of the group gets the same mark, the new state computed for the clicked input.
    for (int i = 0; i < 3; ++i)
        if (group & (1u << i))
            MarkBypass(FInputs[std::size_t(i)], t.bypass);
    unit->SetGeqBypass(a, t.mask);
}

void GeqPage::vrbEqResetGeqInAClick(fw::TControl* Sender)
{
    // Targets 9..11 mark a GEQ input for the reset dialog, apart from the PEQ channels 0..8.
    if (Sender)
        FCtx.OpenBandReset(int(Sender->Tag()) + 9);
}

void GeqPage::ResetGeqBands(int target)
{
    const int input = target - 9;
    LUnitControl* unit = FCtx.Unit();
    if (input < 0 || input > 2 || !unit)
        return;
    unit->ResetGeq(input);
    // While the scope lives, the fader changes below still update captions and sections, but
    // GeqFaderChange sees Updating and neither stores again nor shows band detail.
    const TQuietScope shown = FCtx.Quiet(); // the faders show the stored defaults
    for (int b = 0; b < 31; ++b)
        FInputs[std::size_t(input)].faders[std::size_t(b)]->SetPosition(unit->GetGeq(input, b));
}

void GeqPage::ShowGeqBands(int input)
{
    LUnitControl* unit = FCtx.Unit();
    if (input < 0 || input > 2 || !unit)
        return;
    Input& c = FInputs[std::size_t(input)];
    for (int band = 0; band < 31; ++band) {
        fx::TCustomTrackBar* f = c.faders[std::size_t(band)];
        // The caption is taken from the fader's position after SetPosition, so the text shows the
        // value the fader holds.
        f->SetPosition(unit->GetGeq(input, band));
        c.gains[std::size_t(band)]->SetCaption(GeqGainText(f->Position()));
    }
}

void GeqPage::ShowGeqBypass(int input)
{
    if (input >= 0 && input <= 2 && FCtx.Unit())
        MarkBypass(FInputs[std::size_t(input)], FCtx.Unit()->GetGeqBypassMask() & (1u << input));
}

} // namespace app
