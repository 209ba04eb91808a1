// The channel's mouse: hit on its legend entry or, in select mode, on a shown marker; the point
// hint placed round the point inside data view 0; pressing, dragging and releasing a point, with
// the chart's data-point and channel events.
#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/objects/MasterManager.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace chart
{

using namespace fw;

// The legend entry wins. Otherwise, only in select mode, points in the drawn index range are tried
// in order, by bar rectangle in bar mode or by shown marker. The first rectangle holding the
// cursor sets FSelectDataIndex, which later mouse calls use.
bool TcPlotChannelCustom::iHitTest(const TcPlotMouseData& M)
{
    // Reset first, so that a hit on the legend entry never reports an earlier point.
    FSelectDataIndex = -1;
    const TPoint p{M.X, M.Y};
    if (FVisibleInLegend && FLegendRect.Contains(p))
        return true;
    if (!FOwner || !FOwner->SelectModeActive())
        return false;
    const bool bars = BarHitMode();
    if ((!bars && !MarkersVisible()) || Count() == 0)
        return false;
    CalcStartIndex();
    CalcStopIndex();
    if (FStartIndex < 0)
        return false;
    for (int i = FStartIndex; i <= FStopIndex && i < Count(); ++i) {
        if ((!bars && !IsMarkerShown(i)) || !IsPointValid(i))
            continue;
        // The rectangle is kept even on a miss, but then FSelectDataIndex stays -1, which
        // DoMouseHint tests first.
        FSelectHitTestRect = bars ? GetBarRect(i) : GetMarkerRect(i);
        if (FSelectHitTestRect.Contains(p)) {
            FSelectDataIndex = i;
            return true;
        }
    }
    return false;
}

// Values holds button, shift, x, y with a button, or shift, x, y without one.
void TcPlotChannelCustom::FireDataPointEvent(TcPlotEventKind Kind, int DataIndex, const TcPlotMouseData& M,
                                             bool WithButton)
{
    TcPlotEvent e{Kind};
    e.DataIndex = DataIndex;
    if (WithButton) {
        e.Values[0] = M.Button;
        e.Values[1] = M.Shift;
        e.Values[2] = M.X;
        e.Values[3] = M.Y;
    } else {
        e.Values[0] = M.Shift;
        e.Values[1] = M.X;
        e.Values[2] = M.Y;
    }
    FireEvent(e);
}

// The move event fires for every call, even with index -1. A hint is shown only over a hit point
// still under the cursor. Its text is the two axis labels, which a DataPointCustomizeHint handler
// may rewrite through the pointer, measured in the hints font plus 4 pixels.
void TcPlotChannelCustom::DoMouseHint(const TcPlotMouseData& M, TcHintData& Hint)
{
    FireDataPointEvent(TcPlotEventKind::MouseMoveDataPoint, FSelectDataIndex, M, false);
    if (!FShowDataPointHints || FSelectDataIndex == -1 || !FSelectHitTestRect.Contains({M.X, M.Y}) ||
        !HasAxes())
        return;
    QString text = GetXAxis()->GetLabelText(GetPointX(FSelectDataIndex)) + QStringLiteral(", ") +
                   GetYAxis()->GetLabelText(GetPointY(FSelectDataIndex));
    TcPlotEvent e{TcPlotEventKind::DataPointCustomizeHint};
    e.DataIndex = FSelectDataIndex;
    e.Text = &text;
    FireEvent(e);
    Hint.Text = text;

    // A 1x1 image only gives the canvas a painter to measure text with.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    TCanvas canvas(painter);
    if (const TFont* font = FOwner ? FOwner->HintsFontOf() : nullptr)
        canvas.Font.Assign(*font);
    const int W = GetMaxLineWidth(canvas, text) + 4;
    const int H = GetTextHeight(canvas, text) + 4;
    Hint.Width = W;
    Hint.Height = H;
    const TcPlotDataArea* view = FOwner->Master().FirstDataArea();
    const TRect R = view ? view->AreaRect() : TRect{};
    const int m = MarkersSize() / 2;
    const int x = M.X, y = M.Y;
    // By default the hint sits centred above the cursor: y 100, H 20 and m 3 put its top at 73. If
    // that reaches the area's top it goes below instead; if it reaches a side it moves beside the
    // point, centred on it. At the end it is kept inside the area vertically.
    int top = y - (H + 4 + m);
    int left = x - W / 2;
    if (top <= R.Top)
        top = y + H + 4 + m;
    if (left <= R.Left) {
        left = x + m + 8;
        top = y - H / 2;
    } else if (left + W >= R.Right) {
        left = x - m - 4 - W;
        top = y - H / 2;
    }
    if (top + H >= R.Bottom)
        top = R.Bottom - H;
    if (top <= R.Top)
        top = R.Top;
    Hint.Left = left;
    Hint.Top = top;
}

// The press event fires always. A drag starts only when the cursor is still inside the rectangle
// of the last hit. It records the point's values and the axis pixels for DoMouseMove and
// DoMouseUp.
void TcPlotChannelCustom::DoMouseLeft(const TcPlotMouseData& M)
{
    FireDataPointEvent(TcPlotEventKind::MouseDownDataPoint, FSelectDataIndex, M, true);
    FMouseDownDataIndex = FSelectDataIndex;
    if (FMouseDownDataIndex == -1)
        return;
    if (FSelectHitTestRect.Contains({M.X, M.Y})) {
        FSelectMouseDown = true;
        FSelectMouseDownIndex = FSelectDataIndex;
        FSelectDownRect = FSelectHitTestRect;
        FMouseDownValueX = GetPointX(FSelectDataIndex);
        FMouseDownValueY = GetPointY(FSelectDataIndex);
        FMouseDownPixelX = M.XAxisPixels;
        FMouseDownPixelY = M.YAxisPixels;
    }
}

void TcPlotChannelCustom::DoMouseMove(const TcPlotMouseData& M)
{
    if (!FSelectMouseDown)
        return;
    FireDataPointEvent(TcPlotEventKind::MouseMoveDataPoint, FMouseDownDataIndex, M, false);
    if (!FUserCanMoveDataPoints || !HasAxes())
        return;
    // The offset is always taken from the press, not from the last move, so no error builds up.
    // Press at X pixel 100 (5.0) and now 120 (6.0) give dX -1, so X becomes its original value
    // plus 1.
    double dX = 0, dY = 0;
    if (FUserCanMoveDataPointsStyle != ipcdpmsYOnly)
        dX = GetXAxis()->PixelsToPosition(FMouseDownPixelX) - GetXAxis()->PixelsToPosition(M.XAxisPixels);
    if (FUserCanMoveDataPointsStyle != ipcdpmsXOnly)
        dY = GetYAxis()->PixelsToPosition(FMouseDownPixelY) - GetYAxis()->PixelsToPosition(M.YAxisPixels);
    SetPointX(FSelectMouseDownIndex, FMouseDownValueX - dX);
    SetPointY(FSelectMouseDownIndex, FMouseDownValueY - dY);
}

// The up event fires always. A click needs the release inside the rectangle held at the press.
// DataPointMoved reports the old and new values only if either changed and the index is still
// within Count(). Without a point drag, a release on the legend entry clicks the channel.
void TcPlotChannelCustom::DoMouseUp(const TcPlotMouseData& M)
{
    FireDataPointEvent(TcPlotEventKind::MouseUpDataPoint, FMouseDownDataIndex, M, true);
    if (!FMouseDown && !FSelectMouseDown)
        return;
    const TPoint p{M.X, M.Y};
    if (FSelectMouseDown) {
        FSelectMouseDown = false;
        const int index = FSelectMouseDownIndex;
        if (FSelectDownRect.Contains(p)) {
            TcPlotEvent e{M.DblClickActive ? TcPlotEventKind::DblClickDataPoint
                                           : TcPlotEventKind::ClickDataPoint};
            e.DataIndex = index;
            FireEvent(e);
        }
        if (index >= 0 && index < Count() &&
            (GetPointX(index) != FMouseDownValueX || GetPointY(index) != FMouseDownValueY)) {
            TcPlotEvent e{TcPlotEventKind::DataPointMoved};
            e.DataIndex = index;
            e.Values[0] = FMouseDownValueX;
            e.Values[1] = FMouseDownValueY;
            e.Values[2] = GetPointX(index);
            e.Values[3] = GetPointY(index);
            FireEvent(e);
        }
    } else if (FLegendRect.Contains(p)) {
        FireEvent(M.DblClickActive ? TcPlotEventKind::DblClick : TcPlotEventKind::Click);
    }
}

bool TcPlotChannelCustom::iMouseWheel(int WheelDelta, TShiftState Shift, TPoint MousePos)
{
    // Only the strip chart's channels report the wheel.
    return DoMouseWheel(WheelDelta, Shift, MousePos.X, MousePos.Y);
}

int TcPlotChannelCustom::GetMouseCursor(TPoint)
{
    // The position is ignored; the cursor is whatever CustomizeMouseCursor makes of the fixed
    // value.
    return CustomizeMouseCursor(-21);
}

void TcPlotChannelCustom::FillPopupMenu(TcPopupMenu& Menu)
{
    TcPlotObject::FillPopupMenu(Menu);
    AddEditMenuItem(Menu);
}

// Acts only for the axis this channel uses, with names compared without case, and only ever
// widens. Example: 0..10 with channel data 5..12 becomes 0..12. Fast takes the running extremes,
// otherwise the zoom extremes.
void TcPlotChannelCustom::WidenAxisExtent(bool XAxis, const QString& AxisName, bool Fast, double& Min,
                                          double& Max)
{
    if ((XAxis ? XAxisName() : YAxisName()).compare(AxisName, Qt::CaseInsensitive) != 0)
        return;
    if (Fast) {
        Max = std::max(Max, XAxis ? RunningXMax() : RunningYMax());
        Min = std::min(Min, XAxis ? RunningXMin() : RunningYMin());
    } else {
        Max = std::max(Max, XAxis ? GetZoomXMax() : GetZoomYMax());
        Min = std::min(Min, XAxis ? GetZoomXMin() : GetZoomYMin());
    }
}

// When another object becomes selected, this channel drops its own selection unless that object
// keeps it; its own selection and unselected objects change nothing.
void TcPlotChannelCustom::NotificationSetFocus(TcPlotObject* AObject)
{
    if (AObject == this || !AObject->UserSelected())
        return;
    if (AObject->KeepsSelectionOf(*this))
        return;
    SetUserSelected(false);
}

} // namespace chart
