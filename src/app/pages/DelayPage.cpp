/*
 * Runs the delay page. Each channel has a fader, an edit, a marker, a dashed line and a time
 * label, and three unit buttons carry the unit index as Tag. A fader change stores the delay into
 * the model, then mirrors it under the context's quiet scope onto every member of the channel's
 * link group. The change can come from a hand move, a typed entry or a marker drag. Refresh
 * methods write the controls from the model, and every storing handler checks FCtx.Updating().
 * Every handler finds its channel through the sender's Tag.
 */
#include "app/pages/DelayPage.h"

#include "app/kit/MainLayout.h"
#include "app/kit/ResizeRules.h"
#include "app/kit/StdControls.h"
#include "app/kit/ValueTexts.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "model/LUnitControl.h"
#include "proto/ParamImage.h"
#include "rules/PageRules.h"

#include <QPainter>

namespace app
{

namespace
{

// The delay line: the caption's dashes up to the marker in green 16-pixel Times New Roman, centred
// vertically, on the panel (the box itself is transparent).
void PaintDelayLine(TPaintBox* line, fw::TCanvas& canvas)
{
    QPainter& p = canvas.Painter();
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(16);
    // A dash stands for 6 pixels of travel: spaced so, the dashes end at the marker.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6 - QFontMetrics(f).horizontalAdvance(QChar(u'-')));
    p.setFont(f);
    p.setPen(QColor(0, 255, 0));
    // Only the caption is drawn, left aligned, so the dashes put there by DelayDashes or
    // DragDashes decide how far the green line reaches.
    p.drawText(QRect(0, 0, line->Width(), line->Height()), Qt::AlignLeft | Qt::AlignVCenter, line->Caption());
}

// The drag rules take the line to start 40 px into its panel, as the input lines do; the output lines
// start further in, so a pointer on a line is counted from that origin.
int FromDelayOrigin(const fw::TControl* line, int x)
{
    // An output line at Left 70 pressed at x 10 gives 40; an input line at Left 40 passes x
    // through unchanged.
    return x + line->Left() - 40;
}

} // namespace

// Controls are found by name, prefix plus ChannelTitle(ch). Of() later maps a sender's Tag back to
// this slot, so each bound control's Tag must be its channel index.
void DelayPage::Bind(TControlBinder& b)
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString s = ChannelTitle(ch);
        Channel& c = FChannels[std::size_t(ch)];
        b.Bind(c.fader, QStringLiteral("isDelay") + s);
        b.Bind(c.edit, QStringLiteral("cvdDelay") + s);
        b.Bind(c.marker, QStringLiteral("imDelay") + s);
        b.Bind(c.line, QStringLiteral("lbDelayLine") + s);
        b.Bind(c.time, QStringLiteral("lbFftDelayTime") + s);
    }
    for (int u = 0; u < 3; ++u)
        b.Bind(FUnitButtons[std::size_t(u)], QStringLiteral("rzbUnit%1").arg(u));
}

void DelayPage::Connect()
{
    for (Channel& c : FChannels) {
        // One face for the delays of every unit.
        const int min = c.fader->Min(), max = c.fader->Max();
        // The fit texts join the texts of all three units over the fader's range, so the edit is
        // sized for the widest text of any unit.
        c.edit->SetFitTexts(RangeTexts([](int s) { return DelayText(s, 0); }, min, max) +
                            RangeTexts([](int s) { return DelayText(s, 1); }, min, max) +
                            RangeTexts([](int s) { return DelayText(s, 2); }, min, max));
        c.fader->OnChange = [this](fw::TControl* s) { isDelayInAChange(s); };
        c.edit->OnKeyDown = [this](fw::TControl* s, fw::Word& k, fw::TShiftState sh) {
            cvdDelayInBKeyDown(s, k, sh);
        };
        c.edit->OnExit = [this](fw::TControl* s) { cvdDelayInAExit(s); };
        // The time label rides beside the marker over the line: presses there reach the line.
        c.time->setAttribute(Qt::WA_TransparentForMouseEvents);
        c.line->OnPaint = PaintDelayLine;
        c.line->OnMouseDown = [this](fw::TControl* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
            lbDelayLineInAMouseDown(s, b, sh, x, y);
        };
        c.line->OnMouseMove = [this](fw::TControl* s, fw::TShiftState sh, int x, int y) {
            lbDelayLineInAMouseMove(s, sh, x, y);
        };
        c.line->OnMouseUp = [this](fw::TControl* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
            lbDelayLineInAMouseUp(s, b, sh, x, y);
        };
    }
    // All three buttons share one handler, which tells them apart by Tag.
    for (sk::TSkBmpButton* b : FUnitButtons)
        b->OnClick = [this](fw::TControl* s) { rzbUnit0Click(s); };
}

DelayPage::Channel* DelayPage::Of(const fw::TControl* sender)
{
    // A null sender or a Tag outside 0..kChannelCount-1 gives nullptr, and every handler then does
    // nothing.
    if (!sender || sender->Tag() < 0 || sender->Tag() >= kChannelCount)
        return nullptr;
    return &FChannels[std::size_t(sender->Tag())];
}

int DelayPage::DelayUnit() const
{
    // Without a model the texts are written in unit 0.
    return FCtx.Unit() ? FCtx.Unit()->GetDelayUnit() : 0;
}

void DelayPage::isDelayInAChange(fw::TControl* Sender)
{
    Channel* c = Of(Sender);
    // Skipped during a refresh, so a SetPosition from the model or from mirroring neither stores
    // nor sends again.
    if (FCtx.Updating() || !c)
        return;
    const int t = int(Sender->Tag());
    const int samples = c->fader->Position();
    // The own marker, time label and texts follow the fader first; the model write follows, and
    // only then are the other members mirrored.
    c->marker->SetLeft(DelayMarkerLeft(samples, c->line->Width(), c->fader->Max()));
    PlaceDelayMarker(t);
    const QString text = DelayText(samples, DelayUnit());
    c->edit->SetText(text);
    c->time->SetCaption(text);
    if (LUnitControl* unit = FCtx.Unit())
        unit->SetDelay(t, uint16_t(samples));
    SyncDelayDisplay(t, samples, c->marker->Left());
}

void DelayPage::SyncDelayDisplay(int channel, int samples, int markerLeft)
{
    LUnitControl* unit = FCtx.Unit();
    if (!unit || channel < 0 || channel >= kChannelCount)
        return;
    // Under the quiet scope each member's SetPosition below re-enters isDelayInAChange, which
    // returns at once.
    const TQuietScope updating = FCtx.Quiet();
    const QString text = DelayText(samples, DelayUnit());
    const bool input = channel < 3;
    // Inputs use bits 0..2 for channels 0..2, outputs bits 0..5 for channels from 3 on. The own
    // bit is added so the edited channel is shown even when unlinked. For example, output channel
    // 5 is bit 2, and a group of 0b000101 shows channels 3 and 5.
    const unsigned group = unit->GetLinkGroup(channel) | (1u << (input ? channel : channel - 3));
    for (int bit = 0; bit < (input ? 3 : 6); ++bit) {
        if (!(group & (1u << bit)))
            continue;
        Channel& c = FChannels[std::size_t(input ? bit : bit + 3)];
        c.marker->SetLeft(markerLeft);
        // Only the time label's left moves here; its top stays where PlaceDelayMarker last put it.
        c.time->SetLeft(c.marker->Left() + c.marker->Width());
        c.line->SetCaption(DelayDashes(c.marker->Left()));
        c.edit->SetText(text);
        c.time->SetCaption(text);
        c.fader->SetPosition(samples);
    }
}

void DelayPage::PlaceDelayMarker(int channel)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    Channel& c = FChannels[std::size_t(channel)];
    // The label keeps its size and sits right of the marker, a quarter of the marker's height
    // below its top.
    c.time->SetBounds(c.marker->Left() + c.marker->Width(), c.marker->Top() + c.marker->Height() / 4,
                      c.time->Width(), c.time->Height());
    c.line->SetCaption(DelayDashes(c.marker->Left()));
}

void DelayPage::rzbUnit0Click(fw::TControl* Sender)
{
    if (!Sender)
        return;
    // The texts are rewritten even during a refresh; the unit is stored only outside one and with
    // a model.
    const int u = int(Sender->Tag());
    WriteDelayTexts(u);
    if (!FCtx.Updating() && FCtx.Unit())
        FCtx.Unit()->SetDelayUnit(uint16_t(u));
}

void DelayPage::cvdDelayInBKeyDown(fw::TControl* Sender, fw::Word& Key, fw::TShiftState)
{
    if (Key == fw::VK_RETURN)
        TypedDelay(Sender);
}

void DelayPage::cvdDelayInAExit(fw::TControl* Sender)
{
    TypedDelay(Sender);
}

void DelayPage::TypedDelay(fw::TControl* Sender)
{
    Channel* c = Of(Sender);
    // Nothing happens unless the edit reports typed text, so leaving an edit that only showed a
    // value changes nothing.
    if (!c || !c->edit->Typed())
        return;
    const int unit = DelayUnit();
    const std::optional<int> samples = ParseTypedDelay(c->edit->Text(), unit, c->fader->Max());
    c->edit->SetText(QString());
    // ParseTypedDelay gets only the maximum, so the minimum is applied here. The value goes to the
    // fader alone, leaving storing and mirroring to its change handler.
    if (samples)
        c->fader->SetPosition(std::max(*samples, c->fader->Min()));
    // Parsed or not, the edit ends showing the fader's position in the current unit, so a bad
    // entry reverts to the last value.
    c->edit->SetText(DelayText(c->fader->Position(), unit));
    c->edit->InnerEdit()->end(false);
}

void DelayPage::lbDelayLineInAMouseDown(fw::TControl* Sender, fw::TMouseButton, fw::TShiftState, int X, int Y)
{
    Channel* c = Of(Sender);
    // A drag starts only on a press near the marker. FDelayDragging is one flag shared by all the
    // lines.
    if (c && NearDelayMarker(FromDelayOrigin(Sender, X), Y, c->marker->Left(), Sender->Height()))
        FDelayDragging = 1;
}

void DelayPage::lbDelayLineInAMouseMove(fw::TControl* Sender, fw::TShiftState, int X, int Y)
{
    Channel* c = Of(Sender);
    if (!c)
        return;
    // Not dragging: the cursor is a pointing hand only while over the marker.
    if (FDelayDragging != 1) {
        Sender->unsetCursor();
        if (NearDelayMarker(FromDelayOrigin(Sender, X), Y, c->marker->Left(), Sender->Height()))
            Sender->setCursor(Qt::PointingHandCursor);
        return;
    }
    const std::optional<int> position =
        DelayDragPosition(FromDelayOrigin(Sender, X), Sender->Width(), c->fader->Max());
    if (!position)
        return;
    c->fader->SetPosition(*position);
    // The dashes follow the raw pointer x, not the origin-corrected one, and stop 75 px short of
    // the line's right end.
    Sender->SetCaption(DragDashes(std::min(X, Sender->Width() - 75)));
}

void DelayPage::lbDelayLineInAMouseUp(fw::TControl*, fw::TMouseButton, fw::TShiftState, int, int)
{
    // A release on any line ends the drag.
    FDelayDragging = 0;
}

void DelayPage::ShowChannelDelay(int ch)
{
    LUnitControl* unit = FCtx.Unit();
    if (!unit || ch < 0 || ch >= kChannelCount)
        return;
    Channel& c = FChannels[std::size_t(ch)];
    c.fader->SetPosition(unit->GetDelay(ch));
    // The marker is placed from the fader's position, not the stored delay, so it stays within the
    // fader's range.
    c.marker->SetLeft(DelayMarkerLeft(c.fader->Position(), c.line->Width(), c.fader->Max()));
}

void DelayPage::ShowDelayUnit(int unit)
{
    // Only 0..2 press a button; the texts are written for any value.
    if (unit >= 0 && unit < 3)
        FUnitButtons[std::size_t(unit)]->SetDown(true);
    WriteDelayTexts(unit);
}

void DelayPage::WriteDelayTexts(int unit)
{
    for (Channel& c : FChannels) {
        const QString text = DelayText(c.fader->Position(), unit);
        c.edit->SetText(text);
        c.time->SetCaption(text);
    }
}

void DelayPage::PlaceDelayMarkers()
{
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Channel& c = FChannels[std::size_t(ch)];
        // After a resize the line widths differ, so each marker is placed again from its fader,
        // and its time label and dashes follow.
        c.marker->SetLeft(DelayMarkerLeft(c.fader->Position(), c.line->Width(), c.fader->Max()));
        PlaceDelayMarker(ch);
    }
}

} // namespace app
