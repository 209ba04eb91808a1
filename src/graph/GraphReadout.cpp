/*
 * Keeps the graph's plot-page overlays (a marker line, a free text, the selected band's parameter
 * text) and the selected band's grey filled curve. DrawParam, DrawTextA, DrawLine and
 * DrawCurveFill only store values. The *Paint methods draw those values straight onto the plot
 * page's bitmap and set FImages->FPageValid to false. States, Area and Redraw let the caller
 * compare overlay states between copies and redraw, through a TOverlayClip, only the overlays
 * whose area meets the damage. UpdateSelectedFill caches the fill's path and cover under a key and
 * adds their changes to the damage; BlendFill blends that cached fill.
 */
#include "graph/GraphReadout.h"

#include "graph/GraphImages.h"
#include "graph/GraphMarkers.h"

#include <algorithm>
#include <cmath>

namespace graph
{

namespace
{
// Every selected fill blends this grey at alpha 30; BlendFill repeats the blend `passes` times
// over the same pixels, so more passes darken it.
const QRgb FillGrey = qRgb(128, 128, 128);
constexpr int FillAlpha = 30;

// The fill over the page: its outline (the curve without the closing lines) when asked, then the
// whole path outlined and filled.
void BlendSelectedFill(QImage& img, const std::vector<TPointF>& path, std::size_t outline,
                       const TCover& cover, bool outlineBeforeClosing, const TTileMask* only)
{
    BlendPolyline(img, path, outlineBeforeClosing ? outline : path.size(), FillGrey, FillAlpha, only);
    BlendCover(img, cover, FillGrey, FillAlpha, only);
}
} // namespace

// FSelCurve starts as SelectedCurveLength zeros, so DrawCurveFill copies into it without growing
// it and SelectedFillPath can read that many values before any curve arrives.
TGraphReadout::TGraphReadout(LMyFFTDrawHpLp6dB& g) : G(g), FSelCurve(Graph::SelectedCurveLength, 0.0) {}
void TGraphReadout::DrawParamText(TParamLines lines, double gain, double x, float frequency, double q,
                                  TColor colour, const fw::TFont& font, const TOverlayClip* clip, bool moved)
{
    // With a clip the text goes to the clip's target, limited to its region; without one it goes
    // straight onto the plot page. A page without pixels yields no canvas and nothing is drawn.
    PageCanvas c(clip ? *clip->Target : G.FPages[Graph::PlotPage]->Bitmap, font, G.Color(),
                 clip ? &clip->Region : nullptr);
    if (!c)
        return;
    // Anchor pixel of the band; every line starts 20 px left of it, at the offset ParamLineTops
    // gives for that line.
    const int sx = Trunc(G.ScreenX(x)), sy = Trunc(G.ScreenY(gain));
    c->Pen.Color = colour;
    c->Pen.Width = 1;
    c->Font.SetColor(colour);
    // Size 8 matches the 8-point font that ParamTextArea measures and ParamTextState records, so
    // the area found there fits what is drawn here.
    c->Font.SetSize(8);
    c->Brush.Style = fw::bsClear;
    const std::vector<QString> texts = ParamTexts(lines, gain, frequency, q);
    const std::vector<int> tops = ParamLineTops(lines, gain, moved);
    for (std::size_t i = 0; i < texts.size(); ++i)
        c->TextOut(sx - 20, sy + tops[i], texts[i]);
}

// Records everything that changes this text's pixels (line set, anchor pixel, values, colour,
// moved flag, font state from slot 8 on), so Same reports a change in any of them. Text stays
// empty because the lines are derived from these values.
TOverlayState TGraphReadout::ParamTextState(TParamLines lines, double gain, double x, float frequency,
                                            double q, TColor colour, const fw::TFont& font) const
{
    TOverlayState s;
    // plNone gives a state with Drawn false and all values zero, so two hidden texts compare the
    // same.
    s.Drawn = lines != plNone;
    if (!s.Drawn)
        return s;
    s.V = {double(lines),
           double(Trunc(G.ScreenX(x))),
           double(Trunc(G.ScreenY(gain))),
           gain,
           frequency,
           q,
           double(colour),
           double(G.FMarkers->FPlan.SelectedMoved)};
    SetFontState(s.V, 8, font);
    s.Font = font.Name();
    return s;
}

// Union of every line's box, laid out and measured exactly as DrawParamText draws. An empty list
// of texts gives an empty QRect.
QRect TGraphReadout::ParamTextArea(TParamLines lines, double gain, double x, float frequency, double q,
                                   const fw::TFont& font, bool moved) const
{
    // Works on a copy so the caller's font keeps its size.
    fw::TFont f;
    f.Assign(font);
    f.SetSize(8);
    const int sx = Trunc(G.ScreenX(x)), sy = Trunc(G.ScreenY(gain));
    const std::vector<QString> texts = ParamTexts(lines, gain, frequency, q);
    const std::vector<int> tops = ParamLineTops(lines, gain, moved);
    QRect area;
    for (std::size_t i = 0; i < texts.size(); ++i)
        area |= TextBox(sx - 20, sy + tops[i], TextWidthOf(f, texts[i]), TextHeightOf(f, texts[i]));
    return area;
}

// Draws at once and stores nothing. States and Redraw read only the FSel fields, so this text has
// no overlay state of its own.
void TGraphReadout::ShowParam(int typeIndex, double gain, double x, float frequency, double q, TColor colour)
{
    DrawParamText(G.ParamLinesFor(typeIndex, false), gain, x, frequency, q, colour,
                  G.FPages[Graph::PlotPage]->Font, nullptr, false);
    G.FImages->FPageValid = false;
}

// Only stores the selection; CuveDisplayPaint and Redraw draw it, and only while FSelDisplay is
// set.
void TGraphReadout::DrawParam(int typeIndex, double gain, double x, float frequency, double q, TColor colour)
{
    FSelType = typeIndex;
    FSelGain = gain;
    FSelX = x;
    FSelFreq = frequency;
    FSelQ = q;
    FSelColor = colour;
}

// The selected band's curve as the fill's outline, then the closing lines of its type; `outline`
// receives the number of outline points.
std::vector<TPointF> TGraphReadout::SelectedFillPath(int count, std::size_t& outline) const
{
    const QImage& img = G.FPages[Graph::PlotPage]->Bitmap;
    const int H = img.height();
    // Far-off values stay within what the rasteriser can take.
    constexpr int limit = 1 << 20;
    std::vector<TIntPoint> pts;
    pts.reserve(std::size_t(count));
    const std::vector<int>& columns = G.FImages->IndexColumns(count);
    // A negative count gives no rows and the loop below does not run, so the path holds only the
    // closing lines.
    std::vector<int> rows(std::size_t(std::max(count, 0)));
    TruncLinearRows(H, FSelCurve.data(), count, G.FYMin, G.FYMax, rows.data());
    for (int i = 0; i < count; ++i) {
        const int px = std::clamp(columns[std::size_t(i)], -limit, limit);
        const int py = std::clamp(rows[std::size_t(i)], -limit, limit);
        if (!pts.empty() && pts.back().X == px && pts.back().Y == py)
            continue; // a repeated pixel adds nothing to the curve
        // A straight stretch along a row is one piece of the curve.
        if (pts.size() >= 2 && pts[pts.size() - 2].Y == py && pts.back().Y == py &&
            pts.back().X > pts[pts.size() - 2].X && px > pts.back().X) {
            // E.g. with (5,10),(6,10) kept, a next pixel (7,10) moves the last point to (7,10), so
            // a flat stretch stays two points. The rising-X tests keep a row that turns back from
            // being merged.
            pts.back().X = px;
            continue;
        }
        pts.push_back({px, py});
    }
    // The outline is the smoothed curve alone; the closing lines added below fall outside
    // `outline`.
    std::vector<TPointF> path = CardinalPolyline(pts);
    outline = path.size();
    // Closing lines are given in axis values and go through ScreenX/ScreenY, clamped like the
    // curve pixels.
    auto line = [&](double x1, double y1, double x2, double y2) {
        auto cx = [&](double v) { return std::clamp(G.ScreenX(v), -double(limit), double(limit)); };
        auto cy = [&](double v) { return std::clamp(G.ScreenY(v), -double(limit), double(limit)); };
        path.push_back({cx(x1), cy(y1)});
        path.push_back({cx(x2), cy(y2)});
    };
    // Type 0 adds one line along y = 0 from x = 10 to 20000. Type 1 returns along y = 0, then goes
    // to gainEnd at x = 10. Type 2 drops from gainEnd to 0 at x = 20000, then runs along y = 0.
    // Types above 2 go down to FYMin at x = 20000 and back along FYMin. A negative type adds
    // nothing.
    const int t = FSelType;
    // Closes toward the bottom of the axis for a negative gain, otherwise toward the top; the gain
    // enters the path only through its sign.
    const double gainEnd = FSelGain < 0 ? G.FYMin : G.FYMax;
    if (t == 0) {
        line(10, 0, 20000, 0);
    } else if (t == 1) {
        line(20000, 0, 10, 0);
        line(10, 0, 10, gainEnd);
    } else if (t == 2) {
        line(20000, gainEnd, 20000, 0);
        line(20000, 0, 10, 0);
    } else if (t > 2) {
        line(20000, 0, 20000, G.FYMin);
        line(20000, G.FYMin, 10, G.FYMin);
    }
    return path;
}

// Draws the fill once, directly, with no tile mask; a null page image draws nothing.
void TGraphReadout::FillSelectedCurve(bool outlineBeforeClosing, int count)
{
    QImage& img = G.FPages[Graph::PlotPage]->Bitmap;
    if (img.isNull())
        return;
    std::size_t outline = 0;
    const std::vector<TPointF> path = SelectedFillPath(count, outline);
    BlendSelectedFill(img, path, outline, PolygonCover(path, img.width(), img.height()), outlineBeforeClosing,
                      nullptr);
}

void TGraphReadout::DrawCurveFill(const double* curve, int count)
{
    // A count above SelectedCurveLength copies only that many values, and values past the copied
    // count keep their old contents.
    count = std::clamp(count, 0, Graph::SelectedCurveLength);
    if (curve)
        std::copy_n(curve, count, FSelCurve.begin());
    // The version rises even for a null curve, so UpdateSelectedFill's key changes and the fill is
    // built again.
    ++FSelCurveVersion;
}

void TGraphReadout::CuveDisplayPaint()
{
    if (!FSelDisplay)
        return;
    // Unlike ShowParam, this uses the selected-band line set and the markers' moved layout, as
    // Redraw does.
    DrawParamText(G.ParamLinesFor(FSelType, true), FSelGain, FSelX, FSelFreq, FSelQ, FSelColor,
                  G.FPages[Graph::PlotPage]->Font, nullptr, G.FMarkers->FPlan.SelectedMoved);
    FillSelectedCurve(true, Graph::SelectedCurveLength);
    G.FImages->FPageValid = false;
}

void TGraphReadout::DrawTextA(int x, int y, int size, TColor colour, const QString& fontName,
                              const QString& text)
{
    FTextX = x;
    FTextY = y;
    FTextSize = size;
    FTextColor = colour;
    FTextFont = fontName;
    FText = text;
}

// The plot page's font takes the free text's name, size and colour (the markers drawn next use it).
void TGraphReadout::ApplyFreeTextFont()
{
    TPaintPage& page = *G.FPages[Graph::PlotPage];
    // An empty name and a size of 0 or less keep the page font's name and size; the colour is
    // always applied.
    if (!FTextFont.isEmpty())
        page.Font.SetName(FTextFont);
    if (FTextSize > 0)
        page.Font.SetSize(FTextSize);
    page.Font.SetColor(FTextColor);
}

void TGraphReadout::DrawFreeText(const TOverlayClip* clip)
{
    if (FText.isEmpty())
        return;
    // Uses the plot page's font, so the stored name and size show only after ApplyFreeTextFont,
    // which TextPaint runs first.
    PageCanvas c(clip ? *clip->Target : G.FPages[Graph::PlotPage]->Bitmap, G.FPages[Graph::PlotPage]->Font,
                 G.Color(), clip ? &clip->Region : nullptr);
    if (!c)
        return;
    // A clear brush draws the text without a background box.
    c->Brush.Style = fw::bsClear;
    c->TextOut(FTextX, FTextY, FText);
}

void TGraphReadout::TextPaint()
{
    ApplyFreeTextFont();
    DrawFreeText(nullptr);
    G.FImages->FPageValid = false;
}

void TGraphReadout::DrawLine(double x, TColor colour, bool marker)
{
    FLineX = x;
    FLineColor = colour;
    FLineMarker = marker;
    FLineShown = true;
}

void TGraphReadout::DrawMarkerLine(const TOverlayClip* clip)
{
    PageCanvas c(clip ? *clip->Target : G.FPages[Graph::PlotPage]->Bitmap, G.FPages[Graph::PlotPage]->Font,
                 G.Color(), clip ? &clip->Region : nullptr);
    if (!c)
        return;
    // Dotted line at the stored x from the top to 10 px above the control's bottom; the solid
    // style is restored afterwards for the marker box.
    const int sx = Trunc(G.ScreenX(FLineX));
    c->Pen.Width = 1;
    c->Pen.Color = fw::clRed;
    c->Pen.Style = fw::psDot;
    c->MoveTo(sx, 0);
    c->LineTo(sx, G.Height() - 10);
    c->Pen.Style = fw::psSolid;
    if (FLineMarker) {
        FLineColumn = sx;
        // The marker box spans sx±4 around the pixel of y = -3 on the axis.
        const int sy = Trunc(G.ScreenY(-3.0));
        c->Pen.Color = fw::clYellow;
        c->Brush.Style = fw::bsClear;
        c->Rectangle(sx - 4, sy - 4, sx + 4, sy + 4);
    }
}

void TGraphReadout::LinePaint()
{
    DrawMarkerLine(nullptr);
    G.FImages->FPageValid = false;
}

void TGraphReadout::UpdateSelectedFill(const TPaintPage& page, TTileMask& damage)
{
    // The fill changes only where its outline moved (columns, all rows: the area below it may change).
    const TFillKey fillKey{FSelDisplay, FSelType, FSelGain < 0, FSelCurveVersion, G.Map()};
    if (FFillKnown && fillKey == FFillKey)
        return;
    std::size_t outline = 0;
    std::vector<TPointF> path;
    // A hidden fill gives an empty path and cover, so the differences below damage wherever the
    // old fill lay.
    if (FSelDisplay)
        path = SelectedFillPath(Graph::SelectedCurveLength, outline);
    TCover cover = PolygonCover(path, page.Width(), page.Height());
    // Covers of different sizes cannot be compared tile by tile, so the whole mask is damaged.
    if (FFillCover.Width != cover.Width || FFillCover.Height != cover.Height)
        damage.SetAll();
    AddOutlineDifference(damage, FFillPath, FFillOutline, path, outline);
    AddCoverDifference(damage, FFillCover, cover);
    FFillPath = std::move(path);
    FFillOutline = outline;
    FFillCover = std::move(cover);
    FFillKey = fillKey;
    FFillKnown = true;
}

void TGraphReadout::DrawMouseCoord()
{
    // Does nothing while coordinates are off or the graph is hidden. Otherwise the coordinates
    // page is cleared and written anew each time.
    if (!G.FShowCoordinates || !G.Visible())
        return;
    TPaintPage& page = *G.FPages[Graph::CoordPage];
    page.SetFont(G.FMouseCoordFont);
    page.Clear(G.Color());
    PageCanvas c(page.Bitmap, page.Font, G.Color());
    if (c) {
        const QString xs = QStringLiteral("x = ") + Q(LabelNumber(G.FMouseX, G.FXLabel));
        c->TextOut(0, 0, xs);
        const int h = c->TextHeight(xs);
        // The y line sits one text height plus 3 px below the x line.
        c->TextOut(0, h + 3, QStringLiteral("y = ") + Q(LabelNumber(G.FMouseY, G.FYLabel)));
    }
    // Copies the coordinates page to the screen, or defers the copy while the graph is hidden.
    G.UpdatePaintPage(Graph::CoordPage);
}

// `out` must hold three states. out[2] is written only while FSelDisplay is set; otherwise it
// keeps what the caller put there. Area is not set here.
void TGraphReadout::States(TOverlayState* out, const TPaintPage& page) const
{
    TOverlayState& line = out[0];
    line.Drawn = FLineShown;
    if (line.Drawn)
        line.V = {double(Trunc(G.ScreenX(FLineX))), double(FLineMarker), double(Trunc(G.ScreenY(-3.0))),
                  double(G.Height())};
    TOverlayState& text = out[1];
    text.Drawn = !FText.isEmpty();
    if (text.Drawn) {
        text.V = {double(FTextX), double(FTextY), double(page.Font.Height()), double(page.Font.Color())};
        SetFontState(text.V, 4, page.Font);
        text.Font = page.Font.Name();
        text.Text = FText;
    }
    if (FSelDisplay)
        out[2] = ParamTextState(G.ParamLinesFor(FSelType, true), FSelGain, FSelX, FSelFreq, FSelQ, FSelColor,
                                page.Font);
}

QRect TGraphReadout::Area(int which, const TOverlayState& s, const TPaintPage& page) const
{
    // Example: line column 100 with marker row 50 gives a 3 px wide strip from y = -1 down to
    // Height()-9, joined with QRect(95,45,11,11), which holds the 8 px marker box.
    if (which == 0)
        return QRect(QPoint(int(s.V[0]) - 1, -1), QPoint(int(s.V[0]) + 1, G.Height() - 9)) |
               QRect(int(s.V[0]) - 5, int(s.V[2]) - 5, 11, 11);
    if (which == 1) {
        // Example: h = 16 widens TextBox's 3 px margin by a further 4 px on each side.
        const int h = TextHeightOf(page.Font, FText);
        return TextBox(FTextX, FTextY, TextWidthOf(page.Font, FText), h)
            .adjusted(-h / 4, -h / 4, h / 4, h / 4);
    }
    // The parameter text's area comes from the current FSel fields, not from `s`.
    return ParamTextArea(G.ParamLinesFor(FSelType, true), FSelGain, FSelX, FSelFreq, FSelQ, page.Font,
                         G.FMarkers->FPlan.SelectedMoved);
}

void TGraphReadout::Redraw(const TOverlayState* states, const TPaintPage& page, const TOverlayClip& clip,
                           const TTileMask& damage)
{
    // Each state's Area must already be set. The overlays are drawn in this order, so the
    // parameter text lands on top of the line and the free text.
    if (states[0].Drawn && damage.Intersects(states[0].Area))
        DrawMarkerLine(&clip);
    if (states[1].Drawn && damage.Intersects(states[1].Area))
        DrawFreeText(&clip);
    if (states[2].Drawn && damage.Intersects(states[2].Area))
        DrawParamText(G.ParamLinesFor(FSelType, true), FSelGain, FSelX, FSelFreq, FSelQ, FSelColor, page.Font,
                      &clip, G.FMarkers->FPlan.SelectedMoved);
}

void TGraphReadout::BlendFill(QImage& image, int passes, const TTileMask* only) const
{
    // Blends the fill as of the last UpdateSelectedFill, not the current FSel fields.
    if (FSelDisplay)
        for (int pass = 0; pass < passes; ++pass)
            BlendSelectedFill(image, FFillPath, FFillOutline, FFillCover, true, only);
}

} // namespace graph
