// The channel base's drawing: trace, clipped segments, markers and the geometry helpers.
#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/component/ChartDraw.h"
#include "chart/objects/MasterManager.h"

#include <algorithm>
#include <cstdlib>

namespace chart
{

using namespace fw;

namespace
{

// A width of 1 becomes 0 and every other width, 0 included, passes through unchanged, so solid()
// below counts both 0 and 1 as a thin pen.
int TracePenWidth(int width)
{
    return width == 1 ? 0 : width;
}

// The segments of a trace between points inside one pixel column, X not falling, drawn as one line
// that sets the pixels they would set: a line leaves out its end pixel, so the run leaves out its
// last point where that point is a new extreme of the run.
class TColumnRun
{
  public:
    // Reversed swaps the roles of the axes: the run's column is then a pixel row and its Y values
    // are horizontal pixels.
    TColumnRun(TCanvas& Canvas, bool Reversed) : FCanvas(Canvas), FReversed(Reversed) {}
    // A run starts at one point, so low, high and current Y are all that point's level; nothing is
    // drawn until a second distinct level arrives.
    void Start(int Column, int Y)
    {
        FColumn = Column;
        FLo = FHi = FAt = Y;
        FCovered = false;
        FActive = true;
    }
    bool Extends(int Column) const { return FActive && Column == FColumn; }
    // A repeated level changes nothing. FCovered records only whether the latest level lay inside
    // the range already seen, that is, whether it was not a new extreme.
    void Step(int Y)
    {
        if (Y == FAt)
            return;
        FCovered = Y >= FLo && Y <= FHi;
        FLo = std::min(FLo, Y);
        FHi = std::max(FHi, Y);
        FAt = Y;
    }
    void Flush()
    {
        if (FActive && FLo != FHi) {
            if (FCovered)
                Line(FLo, FHi + 1);
            else
                Line(FAt == FLo ? FHi : FLo, FAt);
        }
        FActive = false;
    }

  private:
    // Draws along the run's column, from From up to but not including To.
    void Line(int From, int To)
    {
        FCanvas.MoveTo(FReversed ? From : FColumn, FReversed ? FColumn : From);
        FCanvas.LineTo(FReversed ? To : FColumn, FReversed ? FColumn : To);
    }
    TCanvas& FCanvas;
    bool FReversed;
    bool FActive = false, FCovered = false;
    int FColumn = 0, FLo = 0, FHi = 0, FAt = 0;
};

// Takes the pen from one point's style and the brush colour from the background; the brush style
// set by DrawTrace is left as it is.
void ApplyTracePen(TCanvas& Canvas, const TcPlotPointStyle& Style, TColor BackGroundColor)
{
    Canvas.Pen.Color = Style.TraceLineColor;
    Canvas.Pen.Style = TPenStyle(Style.TraceLineStyle);
    Canvas.Pen.Width = TracePenWidth(Style.TraceLineWidth);
    Canvas.Brush.Color = BackGroundColor;
}

// Dashed and dotted pens. RunClippedLine gathers their segments into one polyline, so the pattern
// carries along the whole run.
bool Patterned(const TPen& Pen)
{
    return Pen.Style != psSolid && Pen.Style != psInsideFrame && Pen.Style != psClear;
}

} // namespace

// Evaluates the line through both points at X: (0,0),(10,20) at X 5 has slope 2 and gives 10. A
// vertical segment gives 0.
double TcPlotChannelCustom::InterpolateYAtX(double X1, double Y1, double X2, double Y2, double X)
{
    if (X1 == X2)
        return 0;
    const double slope = (Y2 - Y1) / (X2 - X1);
    return slope * X + (Y1 - slope * X1);
}

// The inverse of InterpolateYAtX: (0,0),(10,20) at Y 10 gives (10 - 0) / 2 = 5. A vertical segment
// gives X1 for any Y.
double TcPlotChannelCustom::InterpolateXAtY(double X1, double Y1, double X2, double Y2, double Y)
{
    if (X1 == X2)
        return X1;
    const double slope = (Y2 - Y1) / (X2 - X1);
    return (Y - (Y1 - slope * X1)) / slope;
}

// Walks the drawn points. A break ends every pending run, and the first point after a break only
// sets the start. Each later point draws the segment from the previous point in the pen of its own
// style. Thin solid segments that stay inside one pixel column are merged into a TColumnRun
// instead.
void TcPlotChannelCustom::DrawTrace(TCanvas& Canvas, bool XYAxesReversed, TColor BackGroundColor)
{
    if (!TraceVisible())
        return;
    // This channel pen is overwritten by ApplyTracePen before the first segment is drawn, because
    // styled starts false; only the clear brush stays in effect.
    Canvas.Pen.Color = Color();
    Canvas.Brush.Style = bsClear;
    Canvas.Pen.Style = TPenStyle(TraceLineStyle());
    Canvas.Pen.Width = TracePenWidth(TraceLineWidth());
    // Fewer than two points in the range leave no segment.
    if (FStopIndex <= FStartIndex)
        return;
    // The object lives until the method returns, so it spans every line drawn here.
    const TcOpaqueLineGaps gaps(Canvas, BackGroundColor);
    // Starting as broken makes the first point a start only.
    bool broken = true;
    double px = 0, py = 0;
    // The pen of the segment drawn last: a run of segments of one style sets it once.
    bool styled = false;
    TColor runColor = 0;
    TcPlotLineStyle runStyle = iplsSolid;
    int runWidth = 0;
    const TcPlotDataCustomList& data = DataList();
    // Many points to a pixel column: the segments within a column, in a solid pen one pixel wide and
    // wholly on the scales, are drawn as one line.
    TcPlotAxis* xa = GetXAxis();
    TcPlotAxis* ya = GetYAxis();
    TColumnRun run(Canvas, XYAxesReversed);
    std::vector<TPoint> path;
    const bool clip = ClipToAxes();
    bool prevOn = false;
    int column = 0, level = 0;
    // X is always checked against the axis range, Y only when clipping to the axes. A point off
    // scale never starts or extends a column run, but its segments are still drawn, clipped.
    auto onScale = [&](double x, double y) {
        return xa && ya && x >= xa->Min() && x <= xa->Max() &&
               (!clip || (y >= ya->Min() && y <= ya->Max() && xa->ValueOnScale(x) && ya->ValueOnScale(y)));
    };
    // Only a thin solid copy pen sets exactly the pixels a single merged line sets, so only such a
    // pen merges columns.
    auto solid = [&] {
        return (Canvas.Pen.Style == psSolid || Canvas.Pen.Style == psInsideFrame) && Canvas.Pen.Width <= 1 &&
               Canvas.Pen.Mode == pmCopy;
    };
    ForEachDrawnPoint(
        [&](double) {
            // Flushing and ending the polyline here keep any line from joining points across a
            // break.
            run.Flush();
            EndRun(Canvas, path);
            broken = true;
        },
        [&](int i, double x, double y) {
            const bool on = onScale(x, y);
            if (on) {
                // Pixels are worked out only for points on scale; for other points column and
                // level keep stale values that are never read.
                column = xa->PositionToPixels(x);
                level = ya->PositionToPixels(y);
            }
            if (broken) {
                broken = false;
            } else {
                // A segment's pen comes from the style of its end point i.
                const TcPlotPointStyle style = data.GetPointStyle(i);
                const bool same = styled && style.TraceLineColor == runColor &&
                                  style.TraceLineStyle == runStyle && style.TraceLineWidth == runWidth;
                // The point joins the column run only if the pen is unchanged, both ends are on
                // scale, X does not fall and the pixel column is the run's. Extends is false when
                // no run is active.
                if (same && on && prevOn && x >= px && run.Extends(column)) {
                    run.Step(level);
                    px = x;
                    py = y;
                    return;
                }
                // The merged column is drawn before the next ordinary segment, keeping the drawing
                // order.
                run.Flush();
                if (!same) {
                    // A polyline has one pen, so a change of style ends the gathered path first.
                    EndRun(Canvas, path);
                    styled = true;
                    runColor = style.TraceLineColor;
                    runStyle = style.TraceLineStyle;
                    runWidth = style.TraceLineWidth;
                    ApplyTracePen(Canvas, style, BackGroundColor);
                }
                RunClippedLine(Canvas, path, XYAxesReversed, px, py, x, y, false);
            }
            // Each point on scale under a thin solid pen starts a new run, so the next point in
            // the same column can extend it.
            if (on && styled && solid())
                run.Start(column, level);
            prevOn = on;
            px = x;
            py = y;
        });
    run.Flush();
    EndRun(Canvas, path);
}

// Moves each end lying above YMax or below YMin onto that bound along the segment. Example:
// (0,0)-(10,20) with YMax 10 moves the second end to (5,10). The second end is interpolated from
// the moved first end, which lies on the same line.
void TcPlotChannelCustom::ClipToYRange(double& x1, double& y1, double& x2, double& y2, double YMin,
                                       double YMax)
{
    const double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (y1 > YMax) {
        x1 = InterpolateXAtY(cx1, cy1, cx2, cy2, YMax);
        y1 = YMax;
    } else if (y1 < YMin) {
        x1 = InterpolateXAtY(cx1, cy1, cx2, cy2, YMin);
        y1 = YMin;
    }
    if (y2 > YMax) {
        x2 = InterpolateXAtY(x1, y1, cx2, cy2, YMax);
        y2 = YMax;
    } else if (y2 < YMin) {
        x2 = InterpolateXAtY(x1, y1, cx2, cy2, YMin);
        y2 = YMin;
    }
}

// Because the end pixel is left out, the pixel at the higher X is the one omitted, whatever order
// the ends came in.
void TcPlotChannelCustom::DrawClippedLine(TCanvas& Canvas, bool XYAxesReversed, double X1, double Y1,
                                          double X2, double Y2, bool YInPercent)
{
    TPoint from, to;
    if (!ClippedLine(XYAxesReversed, X1, Y1, X2, Y2, YInPercent, from, to))
        return;
    // Drawn from the lower X value.
    if (X2 < X1)
        std::swap(from, to);
    Canvas.MoveTo(from.X, from.Y);
    Canvas.LineTo(to.X, to.Y);
}

// Solid and clear pens draw each clipped segment at once. Patterned pens extend the path when the
// segment starts where the path ends, and otherwise flush the path and begin again. A segment
// clipped away ends the path, and a segment of zero pixels adds nothing.
void TcPlotChannelCustom::RunClippedLine(TCanvas& Canvas, std::vector<TPoint>& Run, bool XYAxesReversed,
                                         double X1, double Y1, double X2, double Y2, bool YInPercent)
{
    if (!Patterned(Canvas.Pen)) {
        DrawClippedLine(Canvas, XYAxesReversed, X1, Y1, X2, Y2, YInPercent);
        return;
    }
    TPoint from, to;
    if (!ClippedLine(XYAxesReversed, X1, Y1, X2, Y2, YInPercent, from, to)) {
        EndRun(Canvas, Run);
        return;
    }
    if (Run.empty() || Run.back() != from) {
        EndRun(Canvas, Run);
        Run.push_back(from);
    }
    if (to == Run.back())
        return;
    // Points a pixel apart would make a staircase, longer than the line and its pattern shorter:
    // a point next to the one before the last takes the place of the last, where that lies between.
    const std::size_t n = Run.size();
    auto between = [](int a, int b, int c) { return std::min(a, c) <= b && b <= std::max(a, c); };
    // Example: path (10,5),(11,5) and new point (11,6). It lies within a pixel of (10,5), and
    // (11,5) lies between them, so the last point becomes (11,6): a diagonal instead of a step.
    if (n > 1 && std::abs(to.X - Run[n - 2].X) <= 1 && std::abs(to.Y - Run[n - 2].Y) <= 1 &&
        between(Run[n - 2].X, Run.back().X, to.X) && between(Run[n - 2].Y, Run.back().Y, to.Y))
        Run.back() = to;
    else
        Run.push_back(to);
}

// A path of one point draws nothing, but the path is cleared in every case.
void TcPlotChannelCustom::EndRun(TCanvas& Canvas, std::vector<TPoint>& Run)
{
    if (Run.size() > 1)
        Canvas.Polyline(Run);
    Run.clear();
}

// Sorts the ends by X and rejects a segment that misses the X range or, when clipping Y, the Y
// range. It cuts the ends to XMin and XMax, then to the Y range, checks the cut ends against the
// scales and converts them to pixels. It returns false when nothing is to be drawn.
bool TcPlotChannelCustom::ClippedLine(bool XYAxesReversed, double X1, double Y1, double X2, double Y2,
                                      bool YInPercent, TPoint& From, TPoint& To)
{
    TcPlotAxis* xa = GetXAxis();
    TcPlotAxis* ya = GetYAxis();
    // With Y given in percent, no Y axis is needed.
    if (!xa || (!ya && !YInPercent))
        return false;
    double x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double XMin = xa->Min(), XMax = xa->Max();
    // Example: range 0..10 with ends 12 and 15 fails all three tests; ends -5 and 15 pass by
    // spanning the range.
    const bool xIn = (x1 < XMin && x2 > XMax) || (XMin <= x1 && x1 <= XMax) || (XMin <= x2 && x2 <= XMax);
    const bool clipY = !YInPercent && ClipToAxes();
    double YMin = 0, YMax = 0;
    bool yIn = true;
    if (clipY) {
        YMin = ya->Min();
        YMax = ya->Max();
        // Unlike X, the Y ends are not sorted, so spanning the range is tested in both directions.
        yIn = (y1 < YMin && y2 > YMax) || (y1 > YMax && y2 < YMin) || (YMin <= y1 && y1 <= YMax) ||
              (YMin <= y2 && y2 <= YMax);
    }
    if (!xIn || !yIn)
        return false;
    // Both X cuts interpolate on the unclipped segment.
    const double ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    if (x1 < XMin) {
        y1 = InterpolateYAtX(ox1, oy1, ox2, oy2, XMin);
        x1 = XMin;
    }
    if (x2 > XMax) {
        y2 = InterpolateYAtX(ox1, oy1, ox2, oy2, XMax);
        x2 = XMax;
    }
    bool on1, on2;
    if (!clipY) {
        on1 = xa->ValueOnScale(x1);
        on2 = xa->ValueOnScale(x2);
    } else {
        ClipToYRange(x1, y1, x2, y2, YMin, YMax);
        on1 = xa->ValueOnScale(x1) && ya->ValueOnScale(y1);
        on2 = xa->ValueOnScale(x2) && ya->ValueOnScale(y2);
    }
    // Without clipping the scale checks are void, but the ends stay cut to the X range.
    if (!ClipToAxes())
        on1 = on2 = true;
    if (!on1 || !on2)
        return false;
    const int px1 = xa->PositionToPixels(x1), px2 = xa->PositionToPixels(x2);
    int py1, py2;
    if (YInPercent) {
        // Percent Y is placed through the first data area, on its X scale when the axes are
        // reversed; without an owner or area nothing is drawn.
        const TcPlotDataArea* dv = FOwner ? FOwner->Master().FirstDataArea() : nullptr;
        if (!dv)
            return false;
        py1 = XYAxesReversed ? dv->PositionPercentToPixelsX(y1) : dv->PositionPercentToPixelsY(y1);
        py2 = XYAxesReversed ? dv->PositionPercentToPixelsX(y2) : dv->PositionPercentToPixelsY(y2);
    } else {
        py1 = ya->PositionToPixels(y1);
        py2 = ya->PositionToPixels(y2);
    }
    From = XYAxesReversed ? TPoint{py1, px1} : TPoint{px1, py1};
    To = XYAxesReversed ? TPoint{py2, px2} : TPoint{px2, py2};
    // Back in the order given.
    if (X2 < X1)
        std::swap(From, To);
    return true;
}

// The per-point visibility counts only when individual markers are allowed, and the scale test
// only when clipping to the axes.
bool TcPlotChannelCustom::IsMarkerShown(int Index)
{
    if (!MarkersVisible() || GetPointNull(Index) || GetPointEmpty(Index) || !GetXAxis() || !GetYAxis())
        return false;
    if (MarkersAllowIndividual() && !GetPointMarkerVisible(Index))
        return false;
    if (ClipToAxes() &&
        (!GetXAxis()->ValueOnScale(GetPointX(Index)) || !GetYAxis()->ValueOnScale(GetPointY(Index))))
        return false;
    return true;
}

// Expects both axes to exist, because it does not test for them.
TPoint TcPlotChannelCustom::GetPointPixels(int Index)
{
    const int px = GetXAxis()->PositionToPixels(GetPointX(Index));
    const int py = GetYAxis()->PositionToPixels(GetPointY(Index));
    return XYAxesReversed() ? TPoint{py, px} : TPoint{px, py};
}

// The size is a half-width: centre (50,40) with size 4 gives (46,36,54,44).
TRect TcPlotChannelCustom::GetMarkerRect(int Index)
{
    const TPoint c = GetPointPixels(Index);
    const int r = MarkersAllowIndividual() ? DataList().GetPointStyle(Index).MarkerSize : MarkersSize();
    return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

// The unnamed flag is unused. Above the turn-off limit no marker is drawn at all: limit 100 with
// indexes 0..150 gives 150 > 100.
void TcPlotChannelCustom::DrawMarkers(TCanvas& Canvas, bool, TColor BackGroundColor)
{
    if (!MarkersVisible())
        return;
    Canvas.Font.Assign(MarkersFont());
    if (MarkersTurnOffLimit() > 0 && std::abs(FStopIndex - FStartIndex) > MarkersTurnOffLimit())
        return;
    if (FStopIndex < FStartIndex)
        return;
    for (int i = FStartIndex; i <= FStopIndex; ++i)
        if (IsMarkerShown(i))
            DrawMarker(Canvas, i, BackGroundColor, GetPointPixels(i));
}

// Index -1 draws a marker tied to no point: stored style, channel marker style and size capped at
// 6 (10 becomes 6). A real index uses the point's style and size only when individual markers are
// allowed. Channel-colour flags override the pen and brush colours.
void TcPlotChannelCustom::DrawMarker(TCanvas& Canvas, int Index, TColor BackGroundColor, TPoint Center)
{
    if (!MarkersVisible())
        return;
    const TcPlotPointStyle& stored = DataList().Stored();
    TcPlotPointStyle style = stored;
    int r = MarkersSize();
    if (Index == -1) {
        r = std::min(r, 6);
    } else if (MarkersAllowIndividual()) {
        style = DataList().GetPointStyle(Index);
        r = style.MarkerSize;
    }
    Canvas.Pen.Width = style.MarkerPenWidth;
    Canvas.Pen.Style = TPenStyle(style.MarkerPenStyle);
    Canvas.Pen.Color = MarkersPenUseChannelColor() ? Color() : style.MarkerPenColor;
    Canvas.Brush.Color = MarkersBrushUseChannelColor() ? Color() : style.MarkerBrushColor;
    Canvas.Brush.Style = TBrushStyle(style.MarkerBrushStyle);
    const int cx = Center.X, cy = Center.Y;
    switch (Index == -1 || !MarkersAllowIndividual() ? MarkersStyle() : style.MarkerStyle) {
    case ipmsCircle:
        Canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
        break;
    case ipmsSquare:
        Canvas.Rectangle(cx - r, cy - r, cx + r, cy + r);
        break;
    case ipmsDiamond:
        Canvas.Polygon({{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}});
        break;
    case ipmsCross:
        Canvas.Polyline({{cx + r, cy + r}, {cx - r, cy - r}});
        Canvas.Polyline({{cx + r, cy - r}, {cx - r, cy + r}});
        break;
    case ipmsPlus:
        Canvas.Polyline({{cx, cy + r}, {cx, cy - r}});
        Canvas.Polyline({{cx + r, cy}, {cx - r, cy}});
        break;
    // Each triangle has its apex on the centre and its base r away, on the side opposite the
    // direction it points.
    case ipmsTriangleUp:
        Canvas.Polygon({{cx - r, cy + r}, {cx, cy}, {cx + r, cy + r}});
        break;
    case ipmsTriangleDown:
        Canvas.Polygon({{cx - r, cy - r}, {cx, cy}, {cx + r, cy - r}});
        break;
    case ipmsTriangleLeft:
        Canvas.Polygon({{cx + r, cy - r}, {cx, cy}, {cx + r, cy + r}});
        break;
    case ipmsTriangleRight:
        Canvas.Polygon({{cx - r, cy - r}, {cx, cy}, {cx - r, cy + r}});
        break;
    case ipmsVerticalLine:
        Canvas.Polyline({{cx, cy - r}, {cx, cy + r}});
        break;
    case ipmsHorizontalLine:
        Canvas.Polyline({{cx - r, cy}, {cx + r, cy}});
        break;
    // The character comes from the point's style for any real index, even when individual markers
    // are off; a null character draws nothing.
    case ipmsCharacter: {
        const QChar ch =
            Index == -1 ? stored.MarkerCharacter : DataList().GetPointStyle(Index).MarkerCharacter;
        if (ch.isNull())
            break;
        Canvas.Brush.Style = bsClear;
        // An empty rectangle at the centre, with centring and no clipping, centres the character
        // on the point; the clear brush leaves no box behind it.
        TRect rect{cx, cy, cx, cy};
        DrawTextInRect(Canvas, QString(ch), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, true,
                       BackGroundColor);
        break;
    }
    }
}

// Converts four value pairs to pixels and fills them in the given order; nothing is drawn without
// both axes.
void TcPlotChannelCustom::DrawQuad(TCanvas& Canvas, bool XYAxesReversed, const double (&A)[2],
                                   const double (&B)[2], const double (&C)[2], const double (&D)[2])
{
    TcPlotAxis* xa = GetXAxis();
    TcPlotAxis* ya = GetYAxis();
    if (!xa || !ya)
        return;
    auto corner = [&](const double(&p)[2]) {
        const int px = xa->PositionToPixels(p[0]), py = ya->PositionToPixels(p[1]);
        return XYAxesReversed ? TPoint{py, px} : TPoint{px, py};
    };
    Canvas.Polygon({corner(A), corner(B), corner(C), corner(D)});
}

// Normalised so that left ≤ right and top ≤ bottom in pixels, whichever way each axis runs. Both
// axes must exist.
TRect TcPlotChannelCustom::ValuesToPixelRect(double X1, double Y1, double X2, double Y2)
{
    int x1 = GetXAxis()->PositionToPixels(X1), x2 = GetXAxis()->PositionToPixels(X2);
    int y1 = GetYAxis()->PositionToPixels(Y1), y2 = GetYAxis()->PositionToPixels(Y2);
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    return XYAxesReversed() ? TRect{y1, x1, y2, x2} : TRect{x1, y1, x2, y2};
}

} // namespace chart
