/*
 * Implements the XY chart and its channel. The channel treats every point from first to last as
 * drawable, clips to its axes, and derives zoom limits and data-cursor readouts from its points
 * and the cursor's pointer positions. PrepareDraw decides whether Draw may run by checking the
 * axes, visibility and start/stop indices. ZoomExtent serves all four zoom getters.
 * CalcDataCursorValues writes the cursor's values and text and keeps copies in the channel's own
 * fields. The plot's constructor installs a factory so the master creates XY channels, then adds
 * the default objects.
 */
#include "chart/view/XYPlot.h"

#include "chart/view/ChartDefaults.h"

#include <cmath>
#include <limits>

namespace chart
{

using namespace fw;

// TcXYPlotChannel.

TcXYPlotChannel::TcXYPlotChannel(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotChannelOPC(AOwner, handlers)
{
}

const TPropertyTable& TcXYPlot::PropertyTable() const
{
    return TitledChartTable();
}

const TPropertyTable& TcXYPlotChannel::PropertyTable() const
{
    // The table is built once, on the first call. It extends the custom channel class table with
    // the OPC properties.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcPlotChannelCustom::ClassTable());
        DeclareOPCProperties(t);
        return t;
    }();
    return table;
}

int TcXYPlotChannel::AddNull()
{
    // AddNull and AddEmpty both add a point at (0, 0); they differ only in which of AddPoint's two
    // flags is set.
    return AddPoint(0, 0, true, false);
}
int TcXYPlotChannel::AddEmpty()
{
    return AddPoint(0, 0, false, true);
}

void TcXYPlotChannel::PrepareDraw()
{
    TcPlotObject::PrepareDraw();
    bool can = GetXAxis() && GetYAxis() && Visible() && Count() > 0;
    if (can) {
        CalcStartIndex();
        CalcStopIndex();
        // With this channel's index calculation, both indices are -1 only when the channel is
        // empty, and the Count check has already excluded that case.
        can = FStartIndex != -1 && FStopIndex != -1;
    }
    SetCanDraw(can);
}

void TcXYPlotChannel::Draw(TCanvas& Canvas, TColor BackGroundColor)
{
    if (ClipToAxes()) {
        // When the axes are reversed, the Y axis runs horizontally, so the clip rectangle takes
        // its left and right from the Y axis pixels.
        TcPlotAxis* h = XYAxesReversed() ? GetYAxis() : GetXAxis();
        TcPlotAxis* v = XYAxesReversed() ? GetXAxis() : GetYAxis();
        if (h && v)
            Canvas.IntersectClipRect(
                RectFromCorners(h->MinPixels(), v->MinPixels(), h->MaxPixels(), v->MaxPixels()));
    }
    DrawTrace(Canvas, XYAxesReversed(), BackGroundColor);
    DrawMarkers(Canvas, XYAxesReversed(), BackGroundColor);
}

double TcXYPlotChannel::ZoomExtent(bool x, double sign)
{
    CalcStartIndex();
    CalcStopIndex();
    // The search starts from -1e300 for a maximum or 1e300 for a minimum. A channel with no valid
    // point returns that value, which any real extent beats.
    double result = sign > 0 ? -1e300 : 1e300;
    if (!GetXAxis() || !GetYAxis() || !Visible() || Count() == 0)
        return result;
    for (int i = 0; i < Count(); ++i) {
        if (!IsPointValid(i))
            continue;
        // Each point contributes its marker extent in the chosen direction, not its raw value;
        // invalid points are skipped.
        const double v = x ? (sign > 0 ? GetMarkerXMax(i) : GetMarkerXMin(i))
                           : (sign > 0 ? GetMarkerYMax(i) : GetMarkerYMin(i));
        result = sign > 0 ? std::max(result, v) : std::min(result, v);
    }
    return result;
}

void TcXYPlotChannel::CalcDataCursorValues(TcPlotCursorProbe* Cursor)
{
    TcPlotAxis* xa = GetXAxis();
    TcPlotAxis* ya = GetYAxis();
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, xv = 0, yv = 0;
    const double p1 = Cursor->Pointer1Position(), p2 = Cursor->Pointer2Position();
    TcPlotDataArea* dv = Cursor->Area();
    if (xa) {
        // The pixel route is taken only when the axis both starts away from 0 percent and stops
        // away from 100 percent; if either end is at its limit, the percent route is used.
        if (dv && xa->StartPercent() != 0 && xa->StopPercent() != 100) {
            X1 = xa->PixelsToPosition(dv->PositionPercentToPixelsX(p1));
            X2 = xa->PixelsToPosition(dv->PositionPercentToPixelsX(p2));
        } else {
            // The pointer positions are percentages, so a pointer at 25 maps to the position 0.25
            // of the way along the axis.
            X1 = xa->PercentToPosition(p1 / 100);
            X2 = xa->PercentToPosition(p2 / 100);
        }
    }
    if (ya) {
        if (dv && ya->StartPercent() != 0 && ya->StopPercent() != 100) {
            Y1 = ya->PixelsToPosition(dv->PositionPercentToPixelsY(p1));
            Y2 = ya->PixelsToPosition(dv->PositionPercentToPixelsY(p2));
        } else {
            Y1 = ya->PercentToPosition(p1 / 100);
            Y2 = ya->PercentToPosition(p2 / 100);
        }
    }
    bool showX = false, showY = false, infinite = false;
    switch (Cursor->Style()) {
    case ipcsValueXY:
        // The XY style reads X from pointer 1 and Y from pointer 2.
        xv = X1;
        yv = Y2;
        showX = showY = true;
        break;
    case ipcsValueX:
        xv = X1;
        showX = true;
        break;
    case ipcsValueY:
        yv = Y2;
        showY = true;
        break;
    case ipcsDeltaX:
        xv = std::fabs(X1 - X2);
        showX = true;
        break;
    case ipcsDeltaY:
        yv = std::fabs(Y1 - Y2);
        showY = true;
        break;
    case ipcsInverseDeltaX: {
        const double d = (xa ? xa->CursorScaler() : 0) * (X1 - X2);
        // Example: with a scaler of 1 and X1 - X2 = 0.5, the value is 2. Equal positions, or a
        // missing X axis (scaler 0), give infinity. Any value of 1e301 or more is shown as
        // "Infinite".
        xv = d == 0 ? std::numeric_limits<double>::infinity() : std::fabs(1 / d);
        infinite = !(xv < 1e301);
        showX = true;
        break;
    }
    }
    // If either axis is missing, both values are zeroed, and the zeros are what is stored and
    // passed to the cursor.
    if (!xa || !ya)
        xv = yv = 0;
    FDataCursorXText.clear();
    FDataCursorYText.clear();
    FDataCursorXValue = xv;
    FDataCursorYValue = yv;
    FDataCursorStatus = 0;
    Cursor->SetValues(xv, yv, 0);
    // Without an X axis, the display shows only "No X-Axis", and the channel's text fields stay
    // empty.
    if (!xa) {
        Cursor->SetCursorDisplayText(TranslateText(QStringLiteral("No X-Axis")));
        return;
    }
    if (showX)
        FDataCursorXText = infinite ? TranslateText(QStringLiteral("Infinite")) : xa->GetCursorText(xv);
    if (showY)
        FDataCursorYText = ya ? ya->GetCursorText(yv) : TranslateText(QStringLiteral("No Y-Axis"));
    QString text;
    if (showX && showY)
        text = FDataCursorXText + QStringLiteral(", ") + FDataCursorYText;
    else
        text = showX ? FDataCursorXText : FDataCursorYText;
    Cursor->SetCursorDisplayText(text);
}

// TcXYPlot.

TcXYPlot::TcXYPlot(QWidget* parent) : TcPlotComponent(parent)
{
    // The master creates channels through this factory, so every channel added to this plot is an
    // XY channel.
    Master().SetChannelClass([](TcPlotOwner* o, const TcPlotHandlers& h) -> TcPlotChannelCustom* {
        return new TcXYPlotChannel(o, h);
    });
    AddDefaultObjects(*this);
}

TcXYPlotChannel* TcXYPlot::GetChannel(int Index) const
{
    auto* c = dynamic_cast<TcXYPlotChannel*>(GetChannelCustom(Index));
    // A channel of another class raises "Invalid class typecast".
    if (!c)
        throw EChartError(QStringLiteral("Invalid class typecast"));
    return c;
}

} // namespace chart
