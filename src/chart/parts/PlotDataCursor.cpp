/*
 * Implements a data cursor: one or two pointer lines laid across a data view, with positions held
 * in percent of the view, plus a hint box that shows the values of the chosen channel.
 * UpdatePointerStyle derives from the style which pointers show and how they are oriented, and
 * flips them when the XY axes are swapped. Every draw calls RecalcValues, which asks the chosen
 * channel, or every channel for the all-channels name, to compute cursor values; SetValues stores
 * the results and announces changes. Mouse drags and keys move the pointers and the hint, always
 * clamped to 0–100. On strip charts with snapping on, pointers jump to the nearest data point and
 * the axis scrolls to show it. GetChannel caches the channel found by name; the remove and rename
 * notifications keep that cache consistent.
 */
#include "chart/parts/PlotDataCursor.h"
#include "chart/parts/KindManagers.h"

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannel.h"
#include "chart/objects/MasterManager.h"
#include "chart/parts/PlotDataView.h"

#include <algorithm>
#include <cmath>

namespace chart
{

using namespace fw;

namespace
{

// kAll is the channel name meaning every channel. For it GetChannel returns null, RecalcValues
// loops over all channels, and the hint is never shown.
const QString kAll = QStringLiteral("<All>");
// Pointer and hint positions are percentages of the data view, for example 130 becomes 100 and -4
// becomes 0. A NaN passes through std::clamp unchanged, because both of its comparisons are false.
double Clamp100(double v)
{
    return std::clamp(v, 0.0, 100.0);
}

} // namespace

// The table is built once, on first use, by a static local initialised from a lambda, and all
// cursors share it. Visible is redeclared with default 0 to match the constructor hiding every new
// cursor. The pointer positions carry the same 0–100 range that Clamp100 enforces.
const TPropertyTable& TcPlotDataCursor::PropertyTable() const
{
    using D = TcPlotDataCursor;
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotObject::ClassTable());
        t.Redeclare("Visible", QStringLiteral("0"));
        t.String("ChannelName", &D::ChannelName, &D::SetChannelName, QString());
        t.Boolean("ChannelAllowAll", &D::ChannelAllowAll, &D::SetChannelAllowAll, true);
        t.Boolean("ChannelShowAllInLegend", &D::ChannelShowAllInLegend, &D::SetChannelShowAllInLegend, true);
        // The names must stay in the order of the TcPlotDataCursorStyle values. FillPopupMenu also
        // walks the styles as integers from ipcsValueXY to ipcsInverseDeltaX and indexes the
        // caption and visibility arrays with them.
        t.Enum("Style", "TcPlotDataCursorStyle", &D::Style, &D::SetStyle, ipcsValueXY,
               {"ipcsValueXY", "ipcsValueX", "ipcsValueY", "ipcsDeltaX", "ipcsDeltaY", "ipcsInverseDeltaX"});
        t.Object("Font", "TFont", &D::Font);
        t.Ordinal("Color", "TColor", &D::Color, &D::SetColor, 0x00FFFF);
        t.Boolean("UseChannelColor", &D::UseChannelColor, &D::SetUseChannelColor, true);
        t.Boolean("HintShow", &D::HintShow, &D::SetHintShow, true);
        t.Boolean("HintHideOnRelease", &D::HintHideOnRelease, &D::SetHintHideOnRelease, false);
        t.Enum("HintOrientationSide", "TcOrientationSide", &D::HintOrientationSide,
               &D::SetHintOrientationSide, iosBottomRight, {"iosBottomRight", "iosTopLeft"});
        t.Float("HintPosition", &D::HintPosition, &D::SetHintPosition, 50);
        t.Float("Pointer1Position", &D::Pointer1Position, &D::SetPointer1Position, 50, 0, 100);
        t.Float("Pointer2Position", &D::Pointer2Position, &D::SetPointer2Position, 60, 0, 100);
        t.Ordinal("PointerPenWidth", "Integer", &D::PointerPenWidth, &D::SetPointerPenWidth, 1).Range(0, 100);
        t.Boolean("MenuUserCanChangeOptions", &D::MenuUserCanChangeOptions, &D::SetMenuUserCanChangeOptions,
                  true);
        t.Boolean("SnapToDataPoint", &D::SnapToDataPoint, &D::SetSnapToDataPoint, false);
        t.Boolean("UseCachedInterpolatedData", &D::UseCachedInterpolatedData,
                  &D::SetUseCachedInterpolatedData, false);
        t.Boolean("MenuItemVisibleValueXY", &D::MenuItemVisibleOf<ipcsValueXY>,
                  &D::SetMenuItemVisibleOf<ipcsValueXY>, true);
        t.Boolean("MenuItemVisibleValueX", &D::MenuItemVisibleOf<ipcsValueX>,
                  &D::SetMenuItemVisibleOf<ipcsValueX>, true);
        t.Boolean("MenuItemVisibleValueY", &D::MenuItemVisibleOf<ipcsValueY>,
                  &D::SetMenuItemVisibleOf<ipcsValueY>, true);
        t.Boolean("MenuItemVisibleDeltaX", &D::MenuItemVisibleOf<ipcsDeltaX>,
                  &D::SetMenuItemVisibleOf<ipcsDeltaX>, true);
        t.Boolean("MenuItemVisibleDeltaY", &D::MenuItemVisibleOf<ipcsDeltaY>,
                  &D::SetMenuItemVisibleOf<ipcsDeltaY>, true);
        t.Boolean("MenuItemVisibleInverseDeltaX", &D::MenuItemVisibleOf<ipcsInverseDeltaX>,
                  &D::SetMenuItemVisibleOf<ipcsInverseDeltaX>, true);
        t.String("MenuItemCaptionValueXY", &D::MenuItemCaptionOf<ipcsValueXY>,
                 &D::SetMenuItemCaptionOf<ipcsValueXY>, QStringLiteral("Value X-Y"));
        t.String("MenuItemCaptionValueX", &D::MenuItemCaptionOf<ipcsValueX>,
                 &D::SetMenuItemCaptionOf<ipcsValueX>, QStringLiteral("Value X"));
        t.String("MenuItemCaptionValueY", &D::MenuItemCaptionOf<ipcsValueY>,
                 &D::SetMenuItemCaptionOf<ipcsValueY>, QStringLiteral("Value Y"));
        t.String("MenuItemCaptionDeltaX", &D::MenuItemCaptionOf<ipcsDeltaX>,
                 &D::SetMenuItemCaptionOf<ipcsDeltaX>, QStringLiteral("Period"));
        t.String("MenuItemCaptionDeltaY", &D::MenuItemCaptionOf<ipcsDeltaY>,
                 &D::SetMenuItemCaptionOf<ipcsDeltaY>, QStringLiteral("Peak-Peak"));
        t.String("MenuItemCaptionInverseDeltaX", &D::MenuItemCaptionOf<ipcsInverseDeltaX>,
                 &D::SetMenuItemCaptionOf<ipcsInverseDeltaX>, QStringLiteral("Frequency"));
        return t;
    }();
    return table;
}

TcPlotDataCursor::TcPlotDataCursor(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotManagerObject(AOwner, handlers)
{
    // A font edit reaches DoChange through this callback, because Font hands out the object itself
    // and no setter runs.
    FFont.OnChange = [this](TFont*) { DoChange(); };
    // A new cursor is hidden; the base setter would announce the change, the field is set quietly.
    TcPlotObject::SetVisible(false);
    // The pointer layout is set at construction from the default style. With no owner the plot
    // counts as non-XY.
    UpdatePointerStyle();
}

void TcPlotDataCursor::SetChannelName(const QString& v)
{
    if (v == FChannelName)
        return;
    FChannelName = v;
    // Dropping the cached pointer makes the next GetChannel look the new name up again.
    FChannel = nullptr;
    DoChange();
}

void TcPlotDataCursor::SetStyle(TcPlotDataCursorStyle v)
{
    if (v == FStyle)
        return;
    FStyle = v;
    // The pointer layout is updated before DoChange, so anything that repaints in response already
    // sees the new orientations.
    UpdatePointerStyle();
    DoChange();
}

void TcPlotDataCursor::SetHintOrientationSide(TcOrientationSide v)
{
    if (v == FHintOrientationSide)
        return;
    FHintOrientationSide = v;
    DoChange();
}

void TcPlotDataCursor::SetPointer1Position(double v)
{
    // The value is clamped before the compare-and-store, so setting 120 when 100 is already stored
    // causes no change notice.
    SetDoubleValue(Clamp100(v), FPointer1Position, &TcPlotObject::DoChange);
}
void TcPlotDataCursor::SetPointer2Position(double v)
{
    SetDoubleValue(Clamp100(v), FPointer2Position, &TcPlotObject::DoChange);
}

// The orientation of a hidden pointer is left as it was. Example: ipcsValueY on a non-XY plot
// shows only pointer 1, vertical, exactly like ipcsValueX; on an XY plot it shows only pointer 2,
// horizontal. When the XY axes are reversed, both pointers and the hint orientation are flipped
// after the switch.
void TcPlotDataCursor::UpdatePointerStyle()
{
    const bool xy = FOwner && FOwner->IsXYPlot();
    switch (FStyle) {
    case ipcsValueXY:
        FPointer1Orientation = ioVertical;
        FPointer1Show = true;
        if (xy) {
            FPointer2Orientation = ioHorizontal;
            FPointer2Show = true;
        } else {
            FPointer2Show = false;
        }
        FHintOrientation = ioVertical;
        break;
    case ipcsValueX:
        FPointer1Orientation = ioVertical;
        FPointer1Show = true;
        FPointer2Show = false;
        FHintOrientation = ioVertical;
        break;
    case ipcsValueY:
        if (xy) {
            FPointer1Show = false;
            FPointer2Orientation = ioHorizontal;
            FPointer2Show = true;
            FHintOrientation = ioHorizontal;
        } else {
            FPointer1Orientation = ioVertical;
            FPointer1Show = true;
            FPointer2Show = false;
            FHintOrientation = ioVertical;
        }
        break;
    case ipcsDeltaX:
    case ipcsInverseDeltaX:
        FPointer1Orientation = FPointer2Orientation = ioVertical;
        FPointer1Show = FPointer2Show = true;
        FHintOrientation = ioVertical;
        break;
    case ipcsDeltaY:
        FPointer1Orientation = FPointer2Orientation = ioHorizontal;
        FPointer1Show = FPointer2Show = true;
        FHintOrientation = ioHorizontal;
        break;
    }
    if (XYAxesReversed()) {
        auto flip = [](TcOrientation o) { return o == ioVertical ? ioHorizontal : ioVertical; };
        FPointer1Orientation = flip(FPointer1Orientation);
        FPointer2Orientation = flip(FPointer2Orientation);
        FHintOrientation = flip(FHintOrientation);
    }
}

// The result is cached only once a lookup succeeds. A name that matches no TcPlotChannelCustom
// returns null and is looked up again on every call. It also returns null when there is no owner
// or no channel manager, and for kAll.
TcPlotChannelCustom* TcPlotDataCursor::GetChannel()
{
    if (FChannel)
        return FChannel;
    if (!FOwner || FChannelName == kAll || !FOwner->Master().ChannelManager())
        return nullptr;
    FChannel =
        dynamic_cast<TcPlotChannelCustom*>(FOwner->Master().ChannelManager()->GetObjectByName(FChannelName));
    return FChannel;
}

TcPlotDataArea* TcPlotDataCursor::Area() const
{
    return FDataView;
}

void TcPlotDataCursor::RecalcValues()
{
    // The before-update event fires ahead of any channel computing, even when no channel is found.
    FireEvent(TcPlotEventKind::BeforeDataCursorUpdate);
    if (FChannelName == kAll) {
        auto* channels = FOwner ? FOwner->Master().ChannelManager() : nullptr;
        for (int i = 0; channels && i < channels->Count(); ++i)
            channels->GetItem(i)->CalcDataCursorValues(this);
    } else if (TcPlotChannelCustom* c = GetChannel()) {
        c->CalcDataCursorValues(this);
    }
}

// This reads one channel's Y at XValue by reconfiguring the cursor, and possibly the channel's X
// axis, and then reading FValueY and FStatus. Kept's members are initialised in declaration order,
// so cursor and axis are bound before the other defaults read from them. Its destructor restores
// the saved state on every exit path, including exceptions, through the public setters. The
// restore therefore itself raises change notices.
int TcPlotDataCursor::GetInterpolatedYValue(const QString& ChannelName, double& YValue, double XValue)
{
    YValue = 0;
    auto* channels = FOwner ? FOwner->Master().ChannelManager() : nullptr;
    auto* channel = channels ? dynamic_cast<TcPlotChannel*>(channels->GetObjectByName(ChannelName)) : nullptr;
    TcPlotAxis* axis = channel ? channel->GetXAxis() : nullptr;
    // This returns ipdpsNull, with YValue 0, when the name does not resolve to a TcPlotChannel
    // with an X axis. Reaching the code below implies FOwner is non-null, which is why
    // ReCalcLayoutNow is called without a check.
    if (!axis)
        return ipdpsNull;
    struct Kept {
        TcPlotDataCursor& cursor;
        TcPlotAxis& axis;
        bool visible = cursor.Visible();
        TcPlotDataCursorStyle style = cursor.Style();
        QString channel = cursor.ChannelName();
        double pointer = cursor.Pointer1Position(), min = axis.Min();
        ~Kept()
        {
            cursor.SetVisible(visible);
            cursor.SetStyle(style);
            cursor.SetChannelName(channel);
            cursor.SetPointer1Position(pointer);
            axis.SetMin(min);
            axis.SetBlockMinSpanEvents(false);
        }
    } kept{*this, *axis};
    axis->SetBlockMinSpanEvents(true);
    SetVisible(true);
    SetStyle(ipcsValueXY);
    SetChannelName(ChannelName);
    // Cached path: the pointer goes to XValue's percent on the axis. For example, with axis min 0
    // and span 10, XValue 2.5 gives 25. An XValue beyond the view is clamped, so 15 gives 150,
    // stored as 100. Uncached path: the axis minimum is moved to XValue and the pointer is put at
    // the left edge, then the layout is recalculated.
    if (FUseCachedInterpolatedData) {
        SetPointer1Position(axis->PositionToPercent(XValue) * 100);
        RecalcValues();
    } else {
        SetPointer1Position(0);
        axis->SetMin(XValue);
        FOwner->ReCalcLayoutNow();
    }
    YValue = FValueY;
    return FStatus;
}

void TcPlotDataCursor::SetValues(double X, double Y, int Status)
{
    // Only a real change stores the values and fires DataCursorChange, so the repeated
    // recalculation on every draw does not flood listeners.
    if (X == FValueX && Y == FValueY && Status == FStatus)
        return;
    FValueX = X;
    FValueY = Y;
    FStatus = Status;
    FireEvent(TcPlotEventKind::DataCursorChange);
}

void TcPlotDataCursor::SetVisible(bool Value)
{
    // The base setter runs first, so Visible() is already true when the recalculation runs.
    TcPlotObject::SetVisible(Value);
    if (Value)
        RecalcValues();
}

void TcPlotDataCursor::SetXYAxesReverse(bool Value)
{
    TcPlotObject::SetXYAxesReverse(Value);
    UpdatePointerStyle();
}

void TcPlotDataCursor::NotificationRemove(TcPlotObject* AObject)
{
    // Cached pointers to a removed object are cleared, so that neither GetChannel nor drawing uses
    // them afterwards.
    if (AObject == FChannel)
        FChannel = nullptr;
    if (AObject == FDataView)
        FDataView = nullptr;
}

void TcPlotDataCursor::NotificationRename(TcPlotObject* AObject)
{
    // This keeps FChannelName in step with a renamed channel. It works only while that channel is
    // cached in FChannel.
    if (AObject && AObject == FChannel)
        FChannelName = AObject->Name();
}

void TcPlotDataCursor::NotificationSetFocus(TcPlotObject* AObject)
{
    // The cursor selects its own channel when it gains the focus: that keeps the cursor selected.
    if (AObject == this || !AObject->UserSelected() || AObject == GetChannel())
        return;
    // When another channel gains the focus while the cursor is selected, the cursor follows that
    // channel. Any other focused object takes the selection away from the cursor.
    if (dynamic_cast<TcPlotChannelCustom*>(AObject) && UserSelected()) {
        SetChannelName(AObject->Name());
        return;
    }
    SetUserSelected(false);
}

void TcPlotDataCursor::DoGotFocus()
{
    TcPlotObject::DoGotFocus();
    if (TcPlotChannelCustom* c = GetChannel())
        c->SetUserSelected(true);
}

TColor TcPlotDataCursor::LineColor()
{
    TcPlotChannelCustom* c = GetChannel();
    // The cursor uses the channel colour only when UseChannelColor is on and a single channel
    // resolves. With kAll or an unknown name it uses FColor.
    return FUseChannelColor && c ? c->Color() : FColor;
}

// Position is a percent of the data view. The line spans the full view, and HitRect is 11 pixels
// across the line. For example, a vertical line at x = 200 gets a hit rectangle from 195 to 206.
void TcPlotDataCursor::DrawPointer(TCanvas& Canvas, TcOrientation Orientation, double Position,
                                   TRect& HitRect)
{
    const TRect R = FDataView->DrawRect();
    if (Orientation == ioVertical) {
        const int x = FDataView->PositionPercentToPixelsX(Position);
        Canvas.MoveTo(x, R.Top);
        Canvas.LineTo(x, R.Bottom);
        HitRect = {x - 5, R.Top, x + 6, R.Bottom};
    } else {
        const int y = FDataView->PositionPercentToPixelsY(Position);
        Canvas.MoveTo(R.Left, y);
        Canvas.LineTo(R.Right, y);
        HitRect = {R.Left, y - 5, R.Right, y + 6};
    }
}

void TcPlotDataCursor::Draw(TCanvas& Canvas, TColor)
{
    if (!FDataView || !Visible())
        return;
    // Values are recomputed on every draw, so the hint text follows data changes without any mouse
    // input.
    RecalcValues();
    const TColor color = LineColor();
    Canvas.Pen.Color = color;
    Canvas.Pen.Width = 0;
    Canvas.Pen.Style = psSolid;
    if (FPointer1Show) {
        // A pointer being dragged is drawn with pen width 0. The others use PointerPenWidth.
        Canvas.Pen.Width = FMouseDownPointer1 ? 0 : FPointerPenWidth;
        DrawPointer(Canvas, FPointer1Orientation, FPointer1Position, FPointer1Rect);
    }
    if (FPointer2Show) {
        Canvas.Pen.Width = FMouseDownPointer2 ? 0 : FPointerPenWidth;
        DrawPointer(Canvas, FPointer2Orientation, FPointer2Position, FPointer2Rect);
    }
    const bool dragging = FMouseDownHint || FMouseDownPointer1 || FMouseDownPointer2;
    // The hint shows only when HintShow is on and a single channel is chosen. With
    // HintHideOnRelease it shows only while something is being dragged. The result is kept in
    // FHintShowing so that hit tests match what was drawn.
    FHintShowing = FHintShow && FChannelName != kAll && !(FHintHideOnRelease && !dragging);
    if (FHintShowing)
        DrawHint(Canvas, color);
}

// This picks the hint box in pixels. As a side effect it can permanently change
// FHintOrientationSide. If both edge checks fail, the second one wins. Example with a vertical
// hint: k = 700, AW = 8, TW = 100 and DV.Right = 780 gives 700 + 8 + 100 + 5 = 813 > 780. The side
// becomes iosTopLeft, and the box spans x = 587 to 695. Delta styles instead centre the box
// between the two pointers.
TRect TcPlotDataCursor::PlaceHintBox(int TW, int TH, int AW)
{
    const TRect DV = FDataView->DrawRect();
    const TRect& P1 = FPointer1Rect;
    const TRect& P2 = FPointer2Rect;
    const TRect& centreRect = FPointer1Show ? P1 : P2;
    const bool delta = IsDeltaStyle();
    TRect box;
    if (FHintOrientation == ioVertical) {
        const int k = (centreRect.Left + centreRect.Right) / 2;
        if (k + AW + TW + 5 > DV.Right)
            FHintOrientationSide = iosTopLeft;
        if (k - AW - TW - 5 < DV.Left)
            FHintOrientationSide = iosBottomRight;
        // The hint position runs along the pointer, so a vertical hint uses it as Y and a
        // horizontal hint uses it as X.
        const int e = FDataView->PositionPercentToPixelsY(FHintPosition);
        if (delta) {
            const int cx = (P1.Left + P1.Right + P2.Left + P2.Right) / 4;
            box = {cx - FHintWidth / 2, e - FHintHeight / 2, cx + FHintWidth / 2, e + FHintHeight / 2};
        } else if (FHintOrientationSide == iosBottomRight) {
            box = {k + 5, e - FHintHeight / 2, k + TW + AW + 5, e + FHintHeight / 2};
        } else {
            box = {k - TW - AW - 5, e - FHintHeight / 2, k - 5, e + FHintHeight / 2};
        }
    } else {
        const int k = (centreRect.Top + centreRect.Bottom) / 2;
        if (k + AW + TH > DV.Bottom)
            FHintOrientationSide = iosTopLeft;
        if (k - AW - TH < DV.Top)
            FHintOrientationSide = iosBottomRight;
        const int e = FDataView->PositionPercentToPixelsX(FHintPosition);
        if (delta) {
            const int cy = (P1.Top + P1.Bottom + P2.Top + P2.Bottom) / 4;
            box = {e - FHintWidth / 2, cy - FHintHeight / 2, e + FHintWidth / 2, cy + FHintHeight / 2};
        } else if (FHintOrientationSide == iosBottomRight) {
            box = {e - FHintWidth / 2, k + 5, e + FHintWidth / 2, k + FHintHeight + 5};
        } else {
            box = {e - FHintWidth / 2, k - FHintHeight - 5, e + FHintWidth / 2, k - 5};
        }
    }
    auto shift = [&](int dx, int dy) {
        box.Left += dx;
        box.Right += dx;
        box.Top += dy;
        box.Bottom += dy;
    };
    // The shifts pull the box back inside the view. Right is applied after left and bottom after
    // top, so a box larger than the view ends up aligned to the right and bottom edges.
    if (box.Left < DV.Left)
        shift(DV.Left - box.Left, 0);
    if (box.Right > DV.Right)
        shift(DV.Right - box.Right, 0);
    if (box.Top < DV.Top)
        shift(0, DV.Top - box.Top);
    if (box.Bottom > DV.Bottom)
        shift(0, DV.Bottom - box.Bottom);
    return box;
}

// This draws the dotted span between the two pointer centres through the middle of the box. It is
// drawn before the box, so the box covers the part that overlaps it.
void TcPlotDataCursor::DrawDeltaLine(TCanvas& Canvas, const TRect& box, TColor PenColor)
{
    const TRect& P1 = FPointer1Rect;
    const TRect& P2 = FPointer2Rect;
    Canvas.Pen.Color = PenColor;
    Canvas.Pen.Style = psDot;
    Canvas.Pen.Width = 0;
    Canvas.Brush.Style = bsClear;
    if (FHintOrientation == ioVertical) {
        const int my = (box.Top + box.Bottom) / 2;
        Canvas.MoveTo((P1.Left + P1.Right) / 2, my);
        Canvas.LineTo((P2.Left + P2.Right) / 2, my);
    } else {
        const int mx = (box.Left + box.Right) / 2;
        Canvas.MoveTo(mx, (P1.Top + P1.Bottom) / 2);
        Canvas.LineTo(mx, (P2.Top + P2.Bottom) / 2);
    }
}

void TcPlotDataCursor::DrawHint(TCanvas& Canvas, TColor PenColor)
{
    TcPlotChannelCustom* channel = GetChannel();
    // Event handlers can rewrite the text through the pointer placed in the
    // DataCursorCustomizeHint event, before anything is measured.
    QString text = channel ? FCursorDisplayText : TranslateText(QStringLiteral("No Channel"));
    if (FOwner) {
        TcPlotEvent e{TcPlotEventKind::DataCursorCustomizeHint, this, KindIndex()};
        e.Text = &text;
        FOwner->DoPlotEvent(e);
    }
    Canvas.Font.Assign(FFont);
    // The text is measured first. TW is the widest line, TH comes from a calculate-only pass
    // word-wrapped at TW, and the width of "A" serves as padding. Height is AW / 2 + TH and width
    // is TW + AW.
    const int TW = GetMaxLineWidth(Canvas, text);
    TRect calc{0, 0, TW, 0};
    const int TH = DrawTextInRect(Canvas, text, calc, DT_WORDBREAK | DT_CALCRECT, true, clBlack);
    const int AW = Canvas.TextWidth(QStringLiteral("A"));
    FHintHeight = AW / 2 + TH;
    FHintWidth = TW + AW;
    const TRect box = PlaceHintBox(TW, TH, AW);
    FHintRect = box;
    if (IsDeltaStyle())
        DrawDeltaLine(Canvas, box, PenColor);
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 0;
    Canvas.Pen.Color = FUseChannelColor && channel ? channel->Color() : clBlack;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clInfoBk;
    Canvas.Font.SetColor(clInfoText);
    // The filled box is painted first and the text is drawn over it with a clear brush. The
    // outline is then painted again, so its border sits on top of any text that touches it.
    Canvas.Rectangle(box);
    TRect textRect{box.Left + 2, box.Top + 1, box.Right, box.Bottom};
    Canvas.Brush.Style = bsClear;
    DrawTextInRect(Canvas, text, textRect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, true, clInfoBk);
    Canvas.Rectangle(box);
    if (UserSelected()) {
        Canvas.Font.SetColor(clWhite);
        // The focus rectangle is drawn 2 pixels outside the box on every side.
        DrawFocusRectangle(Canvas, {box.Left - 2, box.Top - 2, box.Right + 2, box.Bottom + 2});
    }
}

bool TcPlotDataCursor::iHitTest(const TcPlotMouseData& M)
{
    if (!FDataView)
        return false;
    const TPoint p{M.X, M.Y};
    // These rectangles come from the last draw. The show flags keep a hidden pointer's stale
    // rectangle from counting as a hit.
    return (FPointer1Show && FPointer1Rect.Contains(p)) || (FPointer2Show && FPointer2Rect.Contains(p)) ||
           (FHintShowing && FHintRect.Contains(p));
}

void TcPlotDataCursor::DoMouseLeft(const TcPlotMouseData& M)
{
    FMouseDownX = M.X;
    FMouseDownY = M.Y;
    if (!FDataView)
        return;
    const TPoint p{M.X, M.Y};
    // Where they overlap, the hint takes priority over pointer 1, and pointer 1 over pointer 2.
    // Both pixel coordinates of the grabbed item are recorded, because its orientation decides
    // which one DoMouseMove uses.
    if (FHintShowing && FHintRect.Contains(p)) {
        FMouseDownXPixels = FDataView->PositionPercentToPixelsX(FHintPosition);
        FMouseDownYPixels = FDataView->PositionPercentToPixelsY(FHintPosition);
        FMouseDownHint = true;
        DoInvalidateNow();
    } else if (FPointer1Show && FPointer1Rect.Contains(p)) {
        FMouseDownXPixels = FDataView->PositionPercentToPixelsX(FPointer1Position);
        FMouseDownYPixels = FDataView->PositionPercentToPixelsY(FPointer1Position);
        FMouseDownPointer1 = true;
        DoInvalidateNow();
        RecalcValues();
    } else if (FPointer2Show && FPointer2Rect.Contains(p)) {
        FMouseDownXPixels = FDataView->PositionPercentToPixelsX(FPointer2Position);
        FMouseDownYPixels = FDataView->PositionPercentToPixelsY(FPointer2Position);
        FMouseDownPointer2 = true;
        DoInvalidateNow();
        RecalcValues();
    }
}

void TcPlotDataCursor::DoMouseMove(const TcPlotMouseData& M)
{
    if (!FDataView)
        return;
    // The new position is the pixel recorded at the press plus the mouse offset since the press,
    // converted back to percent and clamped. For example, a pointer at pixel 300 dragged 20 pixels
    // right is placed at the percent of pixel 320.
    auto along = [&](bool horizontalMove) {
        return Clamp100(horizontalMove
                            ? FDataView->PixelsXToPositionPercent(FMouseDownXPixels + M.X - FMouseDownX)
                            : FDataView->PixelsYToPositionPercent(FMouseDownYPixels + M.Y - FMouseDownY));
    };
    if (FMouseDownHint)
        FHintPosition = along(FHintOrientation == ioHorizontal);
    else if (FMouseDownPointer1)
        FPointer1Position = along(FPointer1Orientation == ioVertical);
    else if (FMouseDownPointer2)
        FPointer2Position = along(FPointer2Orientation == ioVertical);
    else
        return;
    RecalcValues();
    DoInvalidateNow();
}

void TcPlotDataCursor::DoMouseUp(const TcPlotMouseData& M)
{
    if (!FMouseDownHint && !FMouseDownPointer1 && !FMouseDownPointer2)
        return;
    // Only the pointer that was released snaps to a data point, and only when snapping applies
    // (see SnapPointer).
    if (FMouseDownPointer1)
        SnapPointer(1);
    else if (FMouseDownPointer2)
        SnapPointer(2);
    FMouseDownHint = FMouseDownPointer1 = FMouseDownPointer2 = false;
    DoInvalidateNow();
    // A click or double-click fires only when the press started on this object and the release
    // still hits it.
    if (FMouseDown && iHitTest(M))
        FireEvent(M.DblClickActive ? TcPlotEventKind::DblClick : TcPlotEventKind::Click);
}

namespace
{
// These are the standard Windows virtual-key codes. SnapKeyDown relies on PgUp through Down
// forming the contiguous range 33 to 40.
enum : Word { PgUp = 33, PgDn = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40 };

// Page Up and Down move a pointer five steps, End and Home to the ends; false for another key.
bool PageKey(Word Key, double step, double& position)
{
    switch (Key) {
    case PgUp:
        position += 5 * step;
        return true;
    case PgDn:
        position -= 5 * step;
        return true;
    case End:
        position = 100;
        return true;
    case Home:
        position = 0;
        return true;
    default:
        return false;
    }
}
} // namespace

// Arrow keys move pointer 2 only along its own orientation. An arrow across it is still consumed
// but moves nothing.
bool TcPlotDataCursor::MovePointer2ByKey(Word Key, double px, double py)
{
    if (PageKey(Key, FPointer2Orientation == ioVertical ? px : py, FPointer2Position))
        return true;
    switch (Key) {
    case Left:
        if (FPointer2Orientation == ioVertical)
            FPointer2Position -= px;
        return true;
    case Right:
        if (FPointer2Orientation == ioVertical)
            FPointer2Position += px;
        return true;
    case Up:
        if (FPointer2Orientation == ioHorizontal)
            FPointer2Position += py;
        return true;
    case Down:
        if (FPointer2Orientation == ioHorizontal)
            FPointer2Position -= py;
        return true;
    default:
        return false;
    }
}

// Pointer 1 carries the hint with it. Left and Right move a horizontal hint and a vertical pointer
// 1; Up and Down move a vertical hint and a horizontal pointer 1.
bool TcPlotDataCursor::MovePointer1ByKey(Word Key, double px, double py)
{
    if (PageKey(Key, FPointer1Orientation == ioVertical ? px : py, FPointer1Position))
        return true;
    switch (Key) {
    case Left:
    case Right: {
        const double d = Key == Left ? -px : px;
        if (FHintShowing && FHintOrientation == ioHorizontal)
            FHintPosition += d;
        if (FPointer1Show && FPointer1Orientation == ioVertical)
            FPointer1Position += d;
        return true;
    }
    case Up:
    case Down: {
        const double d = Key == Up ? py : -py;
        if (FHintShowing && FHintOrientation == ioVertical)
            FHintPosition += d;
        if (FPointer1Show && FPointer1Orientation == ioHorizontal)
            FPointer1Position += d;
        return true;
    }
    default:
        return false;
    }
}

void TcPlotDataCursor::iKeyDown(Word& Key, TShiftState Shift, TcPopupMenu* Menu)
{
    TcPlotObject::iKeyDown(Key, Shift, Menu);
    if (!FDataView)
        return;
    // The percent covered by one pixel is measured between pixels 100 and 101. std::fabs removes
    // the sign that an inverted axis would give. For example, a view 500 pixels wide gives about
    // 0.2 percent per pixel.
    const double px =
        std::fabs(FDataView->PixelsXToPositionPercent(101) - FDataView->PixelsXToPositionPercent(100));
    const double py =
        std::fabs(FDataView->PixelsYToPositionPercent(101) - FDataView->PixelsYToPositionPercent(100));
    // On a strip chart with snapping on, keys step through data points instead, and the clamping
    // below is skipped.
    if (FSnapToDataPoint && FOwner && FOwner->IsStripChart()) {
        if (SnapKeyDown(Key, Shift))
            DoInvalidateNow();
        return;
    }
    // Any key then brings the hint and the pointers back onto the data view.
    if (!(Shift & ssCtrl))
        MovePointer1ByKey(Key, px, py);
    else if (FPointer2Show)
        MovePointer2ByKey(Key, px, py);
    FHintPosition = Clamp100(FHintPosition);
    FPointer1Position = Clamp100(FPointer1Position);
    FPointer2Position = Clamp100(FPointer2Position);
    DoInvalidateNow();
}

void TcPlotDataCursor::FillPopupMenu(TcPopupMenu& Menu)
{
    TcPlotObject::FillPopupMenu(Menu);
    auto item = [this](const QString& caption, bool checked, std::function<void()> click) {
        TcMenuItem i;
        i.Caption = TranslateText(caption);
        i.Checked = checked;
        i.OnClick = std::move(click);
        return i;
    };
    auto* channels = FOwner ? FOwner->Master().ChannelManager() : nullptr;

    TcMenuItem channel = item(QStringLiteral("Channel"), false, nullptr);
    if (FChannelAllowAll)
        channel.Items.push_back(item(kAll, FChannelName == kAll, [this, channels] {
            SetChannelName(kAll);
            for (int i = 0; channels && i < channels->Count(); ++i)
                channels->GetItem(i)->SetUserSelected(false);
        }));
    for (int i = 0; channels && i < channels->Count(); ++i) {
        TcPlotChannelCustom* c = channels->GetItem(i);
        if (!c->Visible())
            continue;
        QString title = c->TitleText();
        // Line breaks are removed so that a multi-line title fits on a single menu line.
        title.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const QString name = c->Name();
        channel.Items.push_back(item(title, name == FChannelName, [this, name, channels] {
            SetChannelName(name);
            if (auto* chosen = channels ? channels->GetObjectByName(name) : nullptr)
                chosen->SetUserSelected(true);
            DoSnapToDataPoint();
        }));
    }
    Menu.Items.push_back(std::move(channel));

    TcMenuItem style = item(QStringLiteral("Style"), false, nullptr);
    // This loop relies on the style values being contiguous. Each value also indexes
    // FMenuItemCaption and FMenuItemVisible.
    for (int s = ipcsValueXY; s <= ipcsInverseDeltaX; ++s) {
        const auto value = TcPlotDataCursorStyle(s);
        TcMenuItem i = item(FMenuItemCaption[s], FStyle == value, [this, value] { SetStyle(value); });
        i.Visible = FMenuItemVisible[s];
        style.Items.push_back(std::move(i));
    }
    Menu.Items.push_back(std::move(style));

    if (FMenuUserCanChangeOptions) {
        // The options repaint at once, without a change notice.
        TcMenuItem options = item(QStringLiteral("Options"), false, nullptr);
        options.Items.push_back(item(QStringLiteral("Use Channel Color"), FUseChannelColor, [this] {
            FUseChannelColor = !FUseChannelColor;
            DoInvalidateNow();
        }));
        options.Items.push_back(item(QStringLiteral("Hide Hint On Release"), FHintHideOnRelease, [this] {
            FHintHideOnRelease = !FHintHideOnRelease;
            DoInvalidateNow();
        }));
        TcMenuItem flip = item(QStringLiteral("Flip Alignment"), false, [this] {
            FHintOrientationSide = FHintOrientationSide == iosBottomRight ? iosTopLeft : iosBottomRight;
            DoInvalidateNow();
        });
        // Flipping is offered only for the three single-value styles, and not for the all-channels
        // choice. The comparison with kAll ignores case, unlike the one in Draw.
        flip.Enabled = FStyle <= ipcsValueY && FChannelName.compare(kAll, Qt::CaseInsensitive) != 0;
        options.Items.push_back(std::move(flip));
        Menu.Items.push_back(std::move(options));
    }
    // Snapping is offered only on non-XY plots. SnapPointer further limits it to strip charts.
    if (!(FOwner && FOwner->IsXYPlot()))
        Menu.Items.push_back(item(QStringLiteral("Snap to Data-Point"), FSnapToDataPoint, [this] {
            FSnapToDataPoint = !FSnapToDataPoint;
            DoSnapToDataPoint();
        }));
    AddEditMenuItem(Menu);
}

// Snapping to data points (strip charts only).

namespace
{

// The point of Channel nearest to X along X; -1 for an empty channel.
int FindNearestIndex(TcPlotChannel& Channel, double X, double& Distance)
{
    // This assumes X rises with the index: anything past the last point maps to the last index,
    // and anything before the first maps to 0. Between them, the index from CalcIndex is compared
    // with its two neighbours. For example, X = 2.6 among the points 1, 2, 3 picks the point at 3.
    Distance = 1e300;
    const int n = Channel.Count();
    if (n == 0)
        return -1;
    int result;
    if (X >= Channel.GetPointX(n - 1)) {
        result = n - 1;
    } else if (X <= Channel.GetPointX(0)) {
        result = 0;
    } else {
        result = Channel.CalcIndex(X);
        if (result < 0)
            return -1;
        for (int k : {result - 1, result + 1})
            if (k >= 0 && k < n &&
                std::fabs(X - Channel.GetPointX(k)) < std::fabs(X - Channel.GetPointX(result)))
                result = k;
    }
    Distance = std::fabs(X - Channel.GetPointX(result));
    return result;
}

} // namespace

void TcPlotDataCursor::DoSnapToDataPoint()
{
    SnapPointer(1);
    SnapPointer(2);
}

// Snapping is skipped for ipcsDeltaY, whose pointers are horizontal. With a single channel, only
// that channel is considered, and its result is kept even when the index is -1. With all channels,
// the nearest valid point across all of them wins. P / 100 turns the percent into the fraction
// that PercentToPosition takes.
void TcPlotDataCursor::SnapPointer(int Pointer)
{
    if (!FSnapToDataPoint || !FOwner || !FOwner->IsStripChart() || FStyle == ipcsDeltaY)
        return;
    const double P = Pointer == 1 ? FPointer1Position : FPointer2Position;
    TcPlotChannelManager* channels = FOwner->Master().ChannelManager();
    FSnapToIndexChannel = FSnapToIndexData = -1;
    double best = 1e300;
    for (int i = 0; channels && i < channels->Count(); ++i) {
        auto* c = dynamic_cast<TcPlotChannel*>(channels->GetItem(i));
        const bool all = FChannelName == kAll;
        if (!c || !c->GetXAxis() || (!all && c != GetChannel()))
            continue;
        double distance;
        const int index = FindNearestIndex(*c, c->GetXAxis()->PercentToPosition(P / 100), distance);
        // The lower channel index wins a tie.
        if (!all || (index >= 0 && distance < best)) {
            best = distance;
            FSnapToIndexChannel = i;
            FSnapToIndexData = index;
        }
    }
    MovePointerToIndex(FSnapToIndexChannel, FSnapToIndexData, Pointer, 0);
}

void TcPlotDataCursor::MovePointerToIndex(int ChannelIndex, int DataIndex, int Pointer, int Step)
{
    TcPlotChannelManager* channels =
        FOwner && FOwner->IsStripChart() ? FOwner->Master().ChannelManager() : nullptr;
    if (!channels || ChannelIndex < 0 || ChannelIndex >= channels->Count())
        return;
    auto* c = dynamic_cast<TcPlotChannel*>(channels->GetItem(ChannelIndex));
    TcPlotAxis* xa = c ? c->GetXAxis() : nullptr;
    if (!xa || c->Count() == 0)
        return;
    // On a reversed axis the step direction is inverted, so a key step still moves the pointer on
    // screen the way the key points. The index is clamped to the channel, so -1 becomes 0.
    const int index = std::clamp(xa->ReverseScale() ? DataIndex - Step : DataIndex + Step, 0, c->Count() - 1);
    const double X = c->GetPointX(index);
    // The axis scrolls to show the point, 1/40 of its span inside the edge.
    if (X > xa->Max())
        xa->SetMin(X - xa->Span() + xa->Span() / 40);
    else if (X < xa->Min())
        xa->SetMin(X - xa->Span() / 40);
    const double position = xa->PositionToPercent(X) * 100;
    if (Pointer == 1)
        SetPointer1Position(position);
    else
        SetPointer2Position(position);
}

void TcPlotDataCursor::MoveHint(bool Up)
{
    if (!FDataView)
        return;
    const double px =
        std::fabs(FDataView->PixelsXToPositionPercent(101) - FDataView->PixelsXToPositionPercent(100));
    const double py =
        std::fabs(FDataView->PixelsYToPositionPercent(101) - FDataView->PixelsYToPositionPercent(100));
    // The hint moves one pixel's worth of percent along its own orientation.
    const double d = FHintOrientation == ioHorizontal ? px : py;
    FHintPosition = Clamp100(FHintPosition + (Up ? d : -d));
    DoInvalidateNow();
}

bool TcPlotDataCursor::SnapKeyDown(Word Key, TShiftState Shift)
{
    int pointer = 1;
    // Ctrl selects pointer 2, and is refused when pointer 2 is hidden. Keys outside 33 to 40
    // return false, so the caller skips the repaint.
    if (Shift & ssCtrl) {
        if (!FPointer2Show)
            return false;
        pointer = 2;
    }
    if (Key < PgUp || Key > Down)
        return false;
    // Snapping first finds the data index the pointer currently sits on, and the steps below count
    // from that index.
    SnapPointer(pointer);
    const int ci = FSnapToIndexChannel, di = FSnapToIndexData;
    const bool swapped = XYAxesReversed();
    auto step = [&](int n) { MovePointerToIndex(ci, di, pointer, n); };
    switch (Key) {
    case PgUp:
        step(5);
        break;
    case PgDn:
        step(-5);
        break;
    case End: {
        auto* channels = FOwner->Master().ChannelManager();
        if (ci >= 0 && channels && ci < channels->Count())
            MovePointerToIndex(ci, channels->GetItem(ci)->Count() - 1, pointer, 0);
        break;
    }
    case Home:
        MovePointerToIndex(ci, 0, pointer, 0);
        break;
    case Left:
    case Right:
        // With swapped axes, Left and Right move the hint and Up and Down step through the data
        // points. Without swapped axes it is the other way round.
        if (swapped)
            MoveHint(Key == Right);
        else
            step(Key == Left ? -1 : 1);
        break;
    case Up:
    case Down:
        if (swapped)
            step(Key == Up ? 1 : -1);
        else
            MoveHint(Key == Up);
        break;
    }
    // Every key in range reports true, even when the channel index was invalid and nothing moved.
    return true;
}

} // namespace chart
