/*
 * Implements a chart limit: its property table, binding to one X and one Y axis by name, drawing
 * of lines, bands and poly bands, and dragging of its edges with the mouse. Each axis pointer is
 * looked up by name only when it is needed, and the cached pointer is dropped when the name
 * changes or that axis is removed. Draw first clears both lines' Shown flags, and the drawer for
 * the style then sets Shown and the grab strip again. iHitTest and the mouse handlers read those
 * flags and strips until the next paint. A drag runs DoMouseLeft to hold an edge, then DoMouseMove
 * to clamp and set its position, then DoMouseUp to release it and report a click.
 */
#include "chart/parts/PlotLimit.h"

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"

#include <algorithm>

namespace chart
{

using namespace fw;

TcPlotLimit::TcPlotLimit(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotManagerObject(AOwner, handlers)
{
}

const TPropertyTable& TcPlotLimit::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcPlotLimit::ClassTable()
{
    using L = TcPlotLimit;
    // Built once, on the first call, by a function-local static. The defaults given here match the
    // member initializers in the header.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotObject::ClassTable());
        t.Ordinal("Color", "TColor", &L::Color, &L::SetColor, 0x0000FF);
        t.Enum("LineStyle", "TPenStyle", &L::LineStyle, &L::SetLineStyle, psSolid, PenStyleNames());
        t.Ordinal("LineWidth", "Integer", &L::LineWidth, &L::SetLineWidth, 0).Range(0, 100);
        t.Enum("FillStyle", "TBrushStyle", &L::FillStyle, &L::SetFillStyle, bsSolid, BrushStyleNames());
        t.String("XAxisName", &L::XAxisName, &L::SetXAxisName, QString());
        t.String("YAxisName", &L::YAxisName, &L::SetYAxisName, QString());
        // The names are listed in the same order as the TcPlotLimitStyle values, so each name's
        // index is its enum value.
        t.Enum("Style", "TcPlotLimitStyle", &L::Style, &L::SetStyle, iplsLineY,
               {"iplsLineX", "iplsLineY", "iplsBandX", "iplsBandY", "iplsPolyBandX", "iplsPolyBandY"});
        t.Float("Line1Position", &L::Line1Position, &L::SetLine1Position, 50);
        t.Float("Line2Position", &L::Line2Position, &L::SetLine2Position, 50);
        t.Boolean("UserCanMove", &L::UserCanMove, &L::SetUserCanMove, false);
        t.Boolean("SelectModeOnlyInteraction", &L::SelectModeOnlyInteraction,
                  &L::SetSelectModeOnlyInteraction, true);
        t.Boolean("ClipToAxes", &L::ClipToAxes, &L::SetClipToAxes, false);
        return t;
    }();
    return table;
}

void TcPlotLimit::SetXAxisName(const QString& v)
{
    if (v == FXAxisName)
        return;
    FXAxisName = v;
    // Clearing the cached pointer makes the next XAxis() call look the axis up again under the new
    // name.
    FXAxis = nullptr;
    DoChange();
}

void TcPlotLimit::SetYAxisName(const QString& v)
{
    if (v == FYAxisName)
        return;
    FYAxisName = v;
    FYAxis = nullptr;
    DoChange();
}

void TcPlotLimit::SetLinePosition(int Index, double Value)
{
    // The old value is taken before the store, because the event carries both the old and the new
    // value.
    const double old = FLinePosition[Index];
    if (!SetDoubleValue(Value, FLinePosition[Index], &TcPlotObject::DoChange))
        return;
    FireEvent(Index == 0 ? TcPlotEventKind::LimitLine1PositionChange
                         : TcPlotEventKind::LimitLine2PositionChange,
              {old, Value});
}

void TcPlotLimit::AddBandElement(double Position, double UpperLimit, double LowerLimit)
{
    // Equal limits are accepted. For example, (10, 5, 8) throws before Add runs, and DoChange is
    // not called.
    if (LowerLimit > UpperLimit)
        throw EChartError(QStringLiteral("the Upper Limit must be greater than or equal to the Lower Limit"));
    FElements.Add(Position, UpperLimit, LowerLimit);
    DoChange();
}

void TcPlotLimit::ClearAllElements()
{
    FElements.Clear();
    DoChange();
}

bool TcPlotLimit::DrawsFilledArea() const
{
    // Poly bands always count as filled, even with bsClear. Bands count as filled only when their
    // fill style is not bsClear, and lines never do.
    switch (FStyle) {
    case iplsPolyBandX:
    case iplsPolyBandY:
        return true;
    case iplsBandX:
    case iplsBandY:
        return FFillStyle != bsClear;
    default:
        return false;
    }
}

TcPlotAxis* TcPlotLimit::XAxis()
{
    // The lookup runs only while nothing is cached. A null result is not cached, so the next call
    // tries again, and without an owner the result stays null.
    if (!FXAxis && FOwner)
        FXAxis = FOwner->GetXAxisByName(FXAxisName);
    return FXAxis;
}

TcPlotAxis* TcPlotLimit::YAxis()
{
    if (!FYAxis && FOwner)
        FYAxis = FOwner->GetYAxisByName(FYAxisName);
    return FYAxis;
}

void TcPlotLimit::NotificationRemove(TcPlotObject* AObject)
{
    // Both checks run, so an object cached as both axes clears both.
    if (AObject == FXAxis)
        FXAxis = nullptr;
    if (AObject == FYAxis)
        FYAxis = nullptr;
}

void TcPlotLimit::NotificationRename(TcPlotObject* AObject)
{
    // Adopting the renamed axis's new name goes through the setter. The setter also clears the
    // cache and calls DoChange, so the binding follows the rename.
    if (AObject == FXAxis)
        SetXAxisName(AObject->Name());
    else if (AObject == FYAxis)
        SetYAxisName(AObject->Name());
}

void TcPlotLimit::NotificationSetFocus(TcPlotObject* AObject)
{
    // A limit gives up its selection when any other object that is user-selected takes the focus.
    if (AObject != this && AObject->UserSelected())
        SetUserSelected(false);
}

TPoint TcPlotLimit::At(int limitPixel, int spanPixel) const
{
    // X styles put the limit pixel first into PointXY, and Y styles put the span pixel first.
    // PointXY then applies the reversal of the X and Y axes.
    return IsXStyle() ? PointXY(XYAxesReversed(), limitPixel, spanPixel)
                      : PointXY(XYAxesReversed(), spanPixel, limitPixel);
}

TRect TcPlotLimit::Strip(int p, int q1, int q2) const
{
    // The strip spans 5 pixels to either side of the line. For p = 100 it covers 95..105 along the
    // limit axis and q1..q2 along the span axis.
    const TPoint a = At(p - 5, q1), b = At(p + 5, q2);
    return RectFromCorners(a.X, a.Y, b.X, b.Y);
}

void TcPlotLimit::Draw(TCanvas& Canvas, TColor BackGroundColor)
{
    // The flags are cleared before the early return. This way a hidden limit, or one with a
    // missing axis, leaves no grab strip from an earlier paint.
    FLine[0].Shown = FLine[1].Shown = false;
    if (!Visible() || !XAxis() || !YAxis())
        return;
    TcPlotAxis& x = *FXAxis;
    TcPlotAxis& y = *FYAxis;
    if (FClipToAxes)
        Canvas.IntersectClipRect(
            RectFromCornersXY(XYAxesReversed(), x.MinPixels(), y.MinPixels(), x.MaxPixels(), y.MaxPixels()));
    TcPlotAxis& limitAxis = IsXStyle() ? x : y;
    TcPlotAxis& spanAxis = IsXStyle() ? y : x;
    switch (FStyle) {
    case iplsLineX:
    case iplsLineY:
        DrawLines(Canvas, limitAxis, spanAxis, BackGroundColor);
        break;
    case iplsBandX:
    case iplsBandY:
        DrawBand(Canvas, limitAxis, spanAxis);
        break;
    case iplsPolyBandX:
    case iplsPolyBandY:
        // The arguments are passed as (span, limit): element positions run along the span axis,
        // and element limits along the limit axis.
        DrawPolyBand(Canvas, spanAxis, limitAxis);
        break;
    }
}

void TcPlotLimit::DrawLines(TCanvas& Canvas, TcPlotAxis& limitAxis, TcPlotAxis& spanAxis,
                            TColor BackGroundColor)
{
    const double v = FLinePosition[0];
    // A line outside its axis range is not drawn, and its Shown flag stays false, so it cannot be
    // grabbed.
    if (v < limitAxis.Min() || v > limitAxis.Max())
        return;
    Canvas.Pen.Color = FColor;
    Canvas.Pen.Width = FLineWidth;
    Canvas.Pen.Style = FLineStyle;
    Canvas.Brush.Color = BackGroundColor;
    Canvas.Brush.Style = bsSolid;
    const int p = limitAxis.PositionToPixels(v);
    const int q1 = spanAxis.MinPixels(), q2 = spanAxis.MaxPixels();
    const TPoint a = At(p, q1), b = At(p, q2);
    Canvas.MoveTo(a.X, a.Y);
    Canvas.LineTo(b.X, b.Y);
    FLine[0].Shown = true;
    FLine[0].Grab = Strip(p, q1, q2);
}

void TcPlotLimit::DrawBand(TCanvas& Canvas, TcPlotAxis& limitAxis, TcPlotAxis& spanAxis)
{
    const int p1 = limitAxis.PositionToPixels(FLinePosition[0]);
    const int p2 = limitAxis.PositionToPixels(FLinePosition[1]);
    const int q1 = spanAxis.MinPixels(), q2 = spanAxis.MaxPixels();
    // An edge off its axis is drawn (and clipped) but cannot be grabbed: its strip could lie over
    // another object and take its clicks.
    for (int i = 0; i < 2; ++i) {
        const double v = FLinePosition[i];
        FLine[i].Shown = v >= limitAxis.Min() && v <= limitAxis.Max();
        FLine[i].Grab = Strip(i == 0 ? p1 : p2, q1, q2);
    }
    Canvas.Pen.Color = FColor;
    Canvas.Brush.Color = FColor;
    Canvas.Brush.Style = FFillStyle;
    auto edges = [&](int width) {
        Canvas.Pen.Style = FLineStyle;
        Canvas.Pen.Width = width;
        for (int p : {p1, p2}) {
            const TPoint a = At(p, q1), b = At(p, q2);
            Canvas.MoveTo(a.X, a.Y);
            Canvas.LineTo(b.X, b.Y);
        }
    };
    const TPoint a = At(p1, q1), b = At(p2, q2);
    const TRect box = RectFromCorners(a.X, a.Y, b.X, b.Y);
    // There are three ways to draw. bsSolid draws the filled box with a 1-pixel outline in the
    // line style. bsClear draws only the two edges at the line width. Any other fill draws the box
    // without an outline and then the edges at width 1.
    if (FFillStyle == bsSolid) {
        Canvas.Pen.Style = FLineStyle;
        Canvas.Pen.Width = 1;
        Canvas.Rectangle(box);
    } else if (FFillStyle == bsClear) {
        edges(FLineWidth);
    } else {
        Canvas.Pen.Style = psClear;
        Canvas.Rectangle(box);
        edges(1);
    }
}

void TcPlotLimit::DrawPolyBand(TCanvas& Canvas, TcPlotAxis& positionAxis, TcPlotAxis& limitAxis)
{
    // One element gives no segment, so fewer than two elements draw nothing.
    if (FElements.Count() < 2)
        return;
    Canvas.Pen.Color = FColor;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Style = psSolid;
    Canvas.Brush.Color = FColor;
    Canvas.Brush.Style = FFillStyle;
    const double lo = positionAxis.Min(), hi = positionAxis.Max();
    auto pt = [&](double position, double limit) {
        return At(limitAxis.PositionToPixels(limit), positionAxis.PositionToPixels(position));
    };
    // Each segment joins two consecutive elements. The skip and the break rely on positions in
    // ascending order. With axis range 0..10 and positions 0, 5, 12, 20, the segments 0-5 and 5-12
    // are drawn, then the loop stops at pa = 12.
    for (int i = 1; i < FElements.Count(); ++i) {
        const double pa = FElements.First(i - 1), pb = FElements.First(i);
        if (pa < lo && pb < lo)
            continue;
        if (pa > hi)
            break;
        const TPoint ua = pt(pa, FElements.Second(i - 1)), ub = pt(pb, FElements.Second(i));
        const TPoint lb = pt(pb, FElements.Third(i)), la = pt(pa, FElements.Third(i - 1));
        // A non-solid fill draws the polygon without an outline, then strokes only the upper and
        // lower edges. The sides between the elements stay unstroked.
        if (FFillStyle == bsSolid) {
            Canvas.Polygon({ua, ub, lb, la});
        } else {
            Canvas.Pen.Style = psClear;
            Canvas.Polygon({ua, ub, lb, la});
            Canvas.Pen.Style = psSolid;
            Canvas.MoveTo(ua.X, ua.Y);
            Canvas.LineTo(ub.X, ub.Y);
            Canvas.MoveTo(la.X, la.Y);
            Canvas.LineTo(lb.X, lb.Y);
        }
    }
}

bool TcPlotLimit::iHitTest(const TcPlotMouseData& M)
{
    // With select-mode-only interaction on, a limit without an owner, or one whose owner is not in
    // select mode, is never hit.
    if (FSelectModeOnlyInteraction && !(FOwner && FOwner->SelectModeActive()))
        return false;
    const TPoint p{M.X, M.Y};
    return (FLine[0].Shown && FLine[0].Grab.Contains(p)) || (FLine[1].Shown && FLine[1].Grab.Contains(p));
}

int TcPlotLimit::GetMouseCursor(TPoint)
{
    // A limit that cannot be moved starts from cursor 0. CustomizeMouseCursor has the last word in
    // every case.
    int cursor = 0;
    if (FUserCanMove) {
        cursor = -21;
        if (FStyle == iplsBandX || FStyle == iplsBandY)
            cursor = IsXStyle() != XYAxesReversed() ? -9 : -7;
    }
    return CustomizeMouseCursor(cursor);
}

void TcPlotLimit::FillPopupMenu(TcPopupMenu& Menu)
{
    TcPlotObject::FillPopupMenu(Menu);
    AddEditMenuItem(Menu);
}

void TcPlotLimit::DoMouseLeft(const TcPlotMouseData& M)
{
    if (!FUserCanMove)
        return;
    const TPoint p{M.X, M.Y};
    if (FLine[0].Shown && FLine[0].Grab.Contains(p))
        FLine[0].Held = true;
    else if (FLine[1].Shown && FLine[1].Grab.Contains(p))
        FLine[1].Held = true;
    else
        return;
    // Repaints at once, so that the held state is shown without waiting for a later paint.
    DoInvalidateNow();
}

void TcPlotLimit::DoMouseMove(const TcPlotMouseData& M)
{
    // An X style drags along the X axis, and the others along the Y axis. Without that axis the
    // move is ignored.
    TcPlotAxis* axis = IsXStyle() ? XAxis() : YAxis();
    if (!axis)
        return;
    // A dragged line stays on its axis, where it can be seen and grabbed again.
    const double v = std::clamp(axis->PixelsToPosition(IsXStyle() ? M.XAxisPixels : M.YAxisPixels),
                                axis->Min(), axis->Max());
    // Only lines marked Held by DoMouseLeft move. Each one goes through SetLinePosition, so every
    // actual change fires its position event.
    for (int i = 0; i < 2; ++i)
        if (FLine[i].Held)
            SetLinePosition(i, v);
}

void TcPlotLimit::DoMouseUp(const TcPlotMouseData& M)
{
    // Both lines are released first. A click is reported only if the press began on this limit and
    // the release is still over a shown strip.
    FLine[0].Held = FLine[1].Held = false;
    if (FMouseDown && iHitTest(M))
        FireEvent(M.DblClickActive ? TcPlotEventKind::DblClick : TcPlotEventKind::Click);
}

} // namespace chart
