/*
 * A response-graph widget that keeps a list of plots and the axis ranges, and hands the drawing to
 * five parts (axes, markers, readout, images, navigation), each built with a reference back to the
 * graph. Property setters store their value, then usually redraw through Changed, Full or Redraw,
 * but only while FAutoRedraw is set. Plot changes only set FPlotsDirty; the plot layer is drawn
 * later by FImages->UpdateLayer. Page copies go through UpdatePaintPage, which is deferred while
 * the widget is hidden when FDrawWhenShown is set; a later paint or Grab then lays out and redraws
 * every page. Up to three hidden graphs keep their pictures; older ones drop them.
 */
#include "graph/LMyFFTDrawHpLp6dB.h"

#include "graph/GraphAxes.h"
#include "graph/GraphImages.h"
#include "graph/GraphMarkers.h"
#include "graph/GraphNavigation.h"
#include "graph/GraphReadout.h"

#include <QPaintEvent>
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace graph
{

namespace
{
// How many hidden graphs keep their pictures: three, so switching back and forth between two pages
// (a graph each, or the gain page's two halves) fills no new images.
constexpr std::size_t kKeptHiddenGraphs = 3;

// The graphs drawing when shown that keep their pictures while hidden, hidden last first (UI thread).
std::deque<LMyFFTDrawHpLp6dB*>& KeptHidden()
{
    // Most recently hidden first. The destructor and showEvent remove their graph, so no entry
    // outlives its graph or stays while it is shown.
    static std::deque<LMyFFTDrawHpLp6dB*> kept;
    return kept;
}

// A log axis's bounds made positive (1 .. 10 when both are not) and their logarithms.
void LogBounds(double& min, double& max, double& logMin, double& logMax)
{
    // Example: max 50, min -5 gives min 5, so the logs are about 0.699 and 1.699; max 0 gives 1 ..
    // 10.
    if (max <= 0) {
        max = 10;
        min = 1;
    } else if (min <= 0) {
        min = 0.1 * max;
    }
    logMin = std::log10(min);
    logMax = std::log10(max);
}

// The span of one coordinate over every plot; -1 .. 1 without plots.
void SpanOf(const std::vector<std::unique_ptr<TPlotListMember>>& plots,
            std::vector<double> TPlotListMember::*values, double& min, double& max)
{
    if (plots.empty()) {
        max = 1;
        min = -1;
        return;
    }
    // Seeds from the first plot's first value; Store refuses plots without points.
    max = min = (*plots.front().*values)[0];
    for (const auto& m : plots)
        for (double v : *m.*values) {
            max = std::max(max, v);
            min = std::min(min, v);
        }
}

// `out` must have room for all the plot's values; a missing plot writes nothing and gives false.
bool CopyValues(const TPlotListMember* m, std::vector<double> TPlotListMember::*values, double* out)
{
    if (!m)
        return false;
    std::copy((m->*values).begin(), (m->*values).end(), out);
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Construction

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(QWidget* parent) : TControl(parent)
{
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
}

LMyFFTDrawHpLp6dB::LMyFFTDrawHpLp6dB(const LMyFFTDrawHpLp6dB& source, QWidget* parent) : TControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetProperties();
    Initialize();
    // AssignPlot cleans up and initialises again, then copies the source's plots and properties.
    AssignPlot(source);
}

LMyFFTDrawHpLp6dB::~LMyFFTDrawHpLp6dB()
{
    // Leaves the kept list first, so another graph's hideEvent never calls DropPictures on this
    // destroyed one.
    std::erase(KeptHidden(), this);
    CleanUp();
}

void LMyFFTDrawHpLp6dB::SetProperties()
{
    FAxes = std::make_unique<TGraphAxes>(*this);
    FMarkers = std::make_unique<TGraphMarkers>(*this);
    FReadout = std::make_unique<TGraphReadout>(*this);
    FImages = std::make_unique<TGraphImages>(*this);
    FNavigation = std::make_unique<TGraphNavigation>(*this);
    resize(500, 250);
    SetColor(fw::clBlack);
    FXTitle = QStringLiteral("Frequency ");
    FYTitle = QStringLiteral("dB");
    FYLabelText = QStringLiteral("dB");
    FPlotTitle = QStringLiteral("Frequency Response");
}

void LMyFFTDrawHpLp6dB::Initialize()
{
    FPlots.clear();
    for (auto& p : FPages)
        p = std::make_unique<TPaintPage>();
    FPlotTitleFont.SetColor(fw::clLime);
    FAxisTitleFont.SetColor(fw::clLime);
    FAxisLabelFont.SetColor(fw::clYellow);
    FMouseCoordFont.SetColor(fw::clLime);
}

void LMyFFTDrawHpLp6dB::CleanUp()
{
    FPlots.clear();
    for (auto& p : FPages)
        p.reset();
}

void LMyFFTDrawHpLp6dB::Change()
{
    // Nothing happens when no handler is set.
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------------
// Properties

void LMyFFTDrawHpLp6dB::Changed(bool plotsOnly)
{
    // With auto redraw off, changes wait for an explicit redraw. plotsOnly redraws just the plot
    // layer; otherwise labels are redrawn and the plot page is copied too.
    if (!FAutoRedraw)
        return;
    if (plotsOnly)
        DrawAllPlots();
    else
        DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::Full()
{
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDrawHpLp6dB::SetAutoRedraw(bool v)
{
    FAutoRedraw = v;
    if (v)
        Redraw();
}

void LMyFFTDrawHpLp6dB::SetAxisColor(TColor v)
{
    FAxisColor = v;
    // Pending plots are drawn first so that DrawAxis paints over an up-to-date plot page.
    FlushPlots();
    DrawAxis();
    // The layer gets the new axes at the next copy.
    FPlotsDirty = true;
}

void LMyFFTDrawHpLp6dB::SetAxisStyle(TMyAxisStyle v)
{
    FAxisStyle = v;
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetXAxisFormat(TMyAxisFormat v)
{
    // An unchanged format returns at once, unlike SetYAutoScale, which rescales each time.
    if (FXAxisFormat == v)
        return;
    FXAxisFormat = v;
    FindXMaxMin();
    // Forces positive bounds for the log axis even when auto scale is off and FindXMaxMin changed
    // nothing.
    if (v == Log)
        LogBounds(FXMin, FXMax, FLogXMin, FLogXMax);
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetYAxisFormat(TMyAxisFormat v)
{
    if (FYAxisFormat == v)
        return;
    FYAxisFormat = v;
    FindYMaxMin();
    if (v == Log)
        LogBounds(FYMin, FYMax, FLogYMin, FLogYMax);
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetShowPlotTitle(bool v)
{
    FWantPlotTitle = v;
    Full();
}

void LMyFFTDrawHpLp6dB::SetShowCoordinates(bool v)
{
    FShowCoordinates = v;
    // Only a visible graph with auto redraw clears and copies the coordinates page; otherwise only
    // the flag changes.
    if (Visible() && FAutoRedraw) {
        FPages[CoordPage]->Clear(Color());
        UpdatePaintPage(CoordPage);
        DrawAllPlots();
    }
}

// Switching auto scale on scales to the plots again, also when it was on already.
void LMyFFTDrawHpLp6dB::SetYAutoScale(bool v)
{
    FYAutoScale = v;
    FindYMaxMin();
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetXAutoScale(bool v)
{
    FXAutoScale = v;
    FindXMaxMin();
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetYLabelScale(double v)
{
    FYLabelScale = v;
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetRange(double& field, double v)
{
    // `field` is one of the range members. Equal bounds are widened first, then the logs are
    // taken, e.g. linear FYMin = FYMax = 5 gives FYMax 6.
    if (field == v)
        return;
    field = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    Changed(false);
}

void LMyFFTDrawHpLp6dB::SetPointSize(int v)
{
    // Keeps the size within 1 .. 10: 0 or -3 become 1, 25 becomes 10.
    FPointSize = v <= 0 ? 1 : std::min(v, 10);
    Changed(true);
}

void LMyFFTDrawHpLp6dB::SetGridColor(TColor v)
{
    FGridColor = v;
    Changed(true);
}

void LMyFFTDrawHpLp6dB::SetXTitle(const QString& v)
{
    if (FXTitle == v)
        return;
    FXTitle = v;
    if (FAutoRedraw)
        FAxes->DrawTitles();
}
void LMyFFTDrawHpLp6dB::SetPlotTitle(const QString& v)
{
    FPlotTitle = v;
    if (FAutoRedraw)
        FAxes->DrawTitles();
}
void LMyFFTDrawHpLp6dB::SetYTitle(const QString& v)
{
    if (FYTitle == v)
        return;
    FYTitle = v;
    // Unlike the X title, a new Y title runs ResizePaintPage before the titles are drawn.
    ResizePaintPage();
    if (FAutoRedraw)
        FAxes->DrawTitles();
}
void LMyFFTDrawHpLp6dB::SetYLabel(const QString& v)
{
    FYLabelText = v;
    ResizePaintPage();
    Changed(false);
}

void LMyFFTDrawHpLp6dB::ApplyFont(fw::TFont& to, const fw::TFont& from, int page1, int page2)
{
    to.Assign(from);
    // page2 below 0 means only one page takes the font; the page layout is redone afterwards.
    FPages[std::size_t(page1)]->SetFont(from);
    if (page2 >= 0)
        FPages[std::size_t(page2)]->SetFont(from);
    ResizePaintPage();
}

void LMyFFTDrawHpLp6dB::SetPlotTitleFont(const fw::TFont& f)
{
    ApplyFont(FPlotTitleFont, f, PlotTitlePage);
    if (FAutoRedraw)
        Redraw();
}
void LMyFFTDrawHpLp6dB::SetAxisTitleFont(const fw::TFont& f)
{
    ApplyFont(FAxisTitleFont, f, XTitlePage, YTitlePage);
    if (FAutoRedraw)
        Redraw();
}
void LMyFFTDrawHpLp6dB::SetAxisLabelFont(const fw::TFont& f)
{
    ApplyFont(FAxisLabelFont, f, XLabelPage, YLabelPage);
    if (FAutoRedraw)
        Redraw();
}
void LMyFFTDrawHpLp6dB::SetMouseCoordFont(const fw::TFont& f)
{
    ApplyFont(FMouseCoordFont, f, CoordPage);
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

// ---------------------------------------------------------------------------------------------------
// Plot list

TPlotListMember* LMyFFTDrawHpLp6dB::Find(int number)
{
    // Returns the first match; Store keeps plot numbers unique, so there is only one.
    for (auto& m : FPlots)
        if (m->Number == number)
            return m.get();
    return nullptr;
}

const TPlotListMember* LMyFFTDrawHpLp6dB::Find(int number) const
{
    for (const auto& m : FPlots)
        if (m->Number == number)
            return m.get();
    return nullptr;
}

std::vector<int> LMyFFTDrawHpLp6dB::PlotNumbers() const
{
    std::vector<int> out;
    for (const auto& m : FPlots)
        out.push_back(m->Number);
    return out;
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* x, const double* y, int count, int plotNumber, TColor colour,
                                int style)
{
    // A null x only reports whether the plot exists and stores nothing; use the overload without x
    // for index abscissae.
    return x ? Store(x, y, count, plotNumber, colour, style) : Find(plotNumber) != nullptr;
}

// FFTDraw with x = 0, 1, ... when no x values are given.
bool LMyFFTDrawHpLp6dB::Store(const double* x, const double* y, int count, int plotNumber, TColor colour,
                              int style)
{
    // A plot without points is refused: the drawing and the ranges read the first point.
    if (count <= 0 || !y)
        return Find(plotNumber) != nullptr;
    TPlotListMember* m = Find(plotNumber);
    const bool found = m != nullptr;
    // New plots go in at the head of the list.
    if (!m) {
        auto fresh = std::make_unique<TPlotListMember>();
        fresh->Number = plotNumber;
        fresh->Color = colour;
        fresh->Style = style;
        m = fresh.get();
        FPlots.insert(FPlots.begin(), std::move(fresh));
    }
    if (!x) {
        // An index abscissa with an unchanged count keeps its X values.
        if (!m->IndexX || int(m->X.size()) != count) {
            m->X.resize(std::size_t(count));
            for (int i = 0; i < count; ++i)
                m->X[std::size_t(i)] = i;
        }
        m->IndexX = true;
    } else {
        m->X.assign(x, x + count);
        m->IndexX = true;
        // IndexX stays true only while each x equals its index, e.g. {0,1,2} keeps it, {0,2,4}
        // drops it at i = 1.
        for (int i = 0; i < count && m->IndexX; ++i)
            m->IndexX = x[i] == i;
    }
    m->Y.assign(y, y + count);
    m->Count = count;
    // The version changes on every store, also when the values are the same.
    ++m->Version;
    FindXMaxMin();
    FindYMaxMin();
    // Marks the plots and redraws the labels without copying the plot page.
    if (FAutoRedraw)
        DrawPlotsAndLabelsNoUpdate();
    // True when the number already existed and its plot was replaced, false when a new plot was
    // added.
    return found;
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* y, int count, int plotNumber, TColor colour, int style)
{
    return Store(nullptr, y, count, plotNumber, colour, style);
}

bool LMyFFTDrawHpLp6dB::FFTDraw(const double* y, int count, double x0, double x1, int plotNumber,
                                TColor colour, int style)
{
    std::vector<double> x(std::size_t(std::max(count, 0)));
    // One point stands at x0 (no step to divide by).
    const double step = count > 1 ? (x1 - x0) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i)
        x[std::size_t(i)] = x0 + i * step;
    return FFTDraw(x.data(), y, count, plotNumber, colour, style);
}

bool LMyFFTDrawHpLp6dB::RemovePlot(int plotNumber)
{
    auto it =
        std::find_if(FPlots.begin(), FPlots.end(), [&](const auto& m) { return m->Number == plotNumber; });
    if (it == FPlots.end())
        return false;
    FPlots.erase(it);
    // The ranges shrink to the remaining plots when auto scale is on; without plots they become -1
    // .. 1.
    FindXMaxMin();
    FindYMaxMin();
    if (FAutoRedraw)
        DrawPlotsAndLabelsNoUpdate();
    return true;
}

bool LMyFFTDrawHpLp6dB::SetPlotColor(TColor colour, int plotNumber)
{
    TPlotListMember* m = Find(plotNumber);
    if (!m)
        return false;
    m->Color = colour;
    // The copy below draws the plot in its new colour over the others, as it lies in the list.
    RedrawScreen();
    return true;
}

bool LMyFFTDrawHpLp6dB::SetPlotStyle(int style, int plotNumber)
{
    TPlotListMember* m = Find(plotNumber);
    if (!m)
        return false;
    m->Style = style;
    // Only the plot layer is redrawn; the ranges and labels stay.
    if (FAutoRedraw)
        DrawAllPlots();
    return true;
}

bool LMyFFTDrawHpLp6dB::GetPlotStyle(int& style, int plotNumber) const
{
    const TPlotListMember* m = Find(plotNumber);
    if (m)
        style = m->Style;
    return m != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotColor(TColor& colour, int plotNumber) const
{
    const TPlotListMember* m = Find(plotNumber);
    if (m)
        colour = m->Color;
    return m != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotNumPoints(int& count, int plotNumber) const
{
    const TPlotListMember* m = Find(plotNumber);
    if (m)
        count = m->Count;
    return m != nullptr;
}

bool LMyFFTDrawHpLp6dB::GetPlotX(double* out, int plotNumber) const
{
    return CopyValues(Find(plotNumber), &TPlotListMember::X, out);
}

bool LMyFFTDrawHpLp6dB::GetPlotY(double* out, int plotNumber) const
{
    return CopyValues(Find(plotNumber), &TPlotListMember::Y, out);
}

void LMyFFTDrawHpLp6dB::CopyPlots(const LMyFFTDrawHpLp6dB& other)
{
    // Copies go in at the head one by one, so the copy runs in the reverse order of the source.
    for (const auto& src : other.FPlots) {
        auto m = std::make_unique<TPlotListMember>(*src);
        // The member copy brought over the source's CachedVersion; setting it apart from Version
        // treats the copy as not yet drawn.
        m->CachedVersion = ~0u;
        FPlots.insert(FPlots.begin(), std::move(m));
    }
}

void LMyFFTDrawHpLp6dB::Refit()
{
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (FAutoRedraw)
        Redraw();
}

void LMyFFTDrawHpLp6dB::AssignPlotData(const LMyFFTDrawHpLp6dB& other)
{
    // The plots come in the reverse of the source's order.
    FPlots.clear();
    CopyPlots(other);
    Refit();
}

void LMyFFTDrawHpLp6dB::AppendPlotData(const LMyFFTDrawHpLp6dB& other)
{
    const bool autoRedraw = FAutoRedraw;
    // Auto redraw is off while storing, so the labels are not redrawn for every plot; Refit then
    // scales, lays out and redraws once.
    FAutoRedraw = false;
    for (const auto& src : other.FPlots)
        FFTDraw(src->X.data(), src->Y.data(), src->Count, src->Number, src->Color, src->Style);
    FAutoRedraw = autoRedraw;
    Refit();
}

void LMyFFTDrawHpLp6dB::AssignPlot(const LMyFFTDrawHpLp6dB& other)
{
    CleanUp();
    Initialize();
    CopyPlots(other);
    const bool autoRedraw = other.FAutoRedraw;
    FAutoRedraw = false;
    AssignPlotProperties(other);
    FAutoRedraw = autoRedraw;
    // Rescales to the copied plots and lays the pages out before the single redraw.
    Refit();
}

void LMyFFTDrawHpLp6dB::AssignPlotProperties(const LMyFFTDrawHpLp6dB& o)
{
    FAutoRedraw = o.FAutoRedraw;
    FAxisColor = o.FAxisColor;
    FAxisStyle = o.FAxisStyle;
    FXAxisFormat = o.FXAxisFormat;
    FYAxisFormat = o.FYAxisFormat;
    FWantXLabel = o.FWantXLabel;
    FWantYLabel = o.FWantYLabel;
    FShowXLabel = o.FShowXLabel;
    FShowYLabel = o.FShowYLabel;
    FShowCoordinates = o.FShowCoordinates;
    FYAutoScale = o.FYAutoScale;
    FXAutoScale = o.FXAutoScale;
    FYLabelScale = o.FYLabelScale;
    FYMax = o.FYMax;
    FYMin = o.FYMin;
    FXMax = o.FXMax;
    FXMin = o.FXMin;
    FLogXMin = o.FLogXMin;
    FLogXMax = o.FLogXMax;
    FLogYMin = o.FLogYMin;
    FLogYMax = o.FLogYMax;
    FXLabel = o.FXLabel;
    FYLabel = o.FYLabel;
    FPointSize = o.FPointSize;
    FShowVertGrid = o.FShowVertGrid;
    FShowHorzGrid = o.FShowHorzGrid;
    FShowVertTicks = o.FShowVertTicks;
    FShowHorzTicks = o.FShowHorzTicks;
    FVertTickLength = o.FVertTickLength;
    FHorzTickLength = o.FHorzTickLength;
    FNumVertGrid = o.FNumVertGrid;
    FNumHorzGrid = o.FNumHorzGrid;
    FGridColor = o.FGridColor;
    FMouseControl = o.FMouseControl;
    FWantXTitle = o.FWantXTitle;
    FWantYTitle = o.FWantYTitle;
    FWantPlotTitle = o.FWantPlotTitle;
    FShowXTitle = o.FShowXTitle;
    FShowYTitle = o.FShowYTitle;
    FShowPlotTitle = o.FShowPlotTitle;
    FXTitle = o.FXTitle;
    FYTitle = o.FYTitle;
    FYLabelText = o.FYLabelText;
    FPlotTitle = o.FPlotTitle;
    FPlotTitleFont.Assign(o.FPlotTitleFont);
    FAxisTitleFont.Assign(o.FAxisTitleFont);
    FAxisLabelFont.Assign(o.FAxisLabelFont);
    FMouseCoordFont.Assign(o.FMouseCoordFont);
    // The font fields alone do not reach the pages; each page takes the font it draws with.
    FPages[PlotTitlePage]->SetFont(FPlotTitleFont);
    FPages[XTitlePage]->SetFont(FAxisTitleFont);
    FPages[YTitlePage]->SetFont(FAxisTitleFont);
    FPages[XLabelPage]->SetFont(FAxisLabelFont);
    FPages[YLabelPage]->SetFont(FAxisLabelFont);
    FPages[CoordPage]->SetFont(FMouseCoordFont);
    FFFTNumber = o.FFFTNumber;
    if (FAutoRedraw)
        Redraw();
}

// ---------------------------------------------------------------------------------------------------
// Ranges

void LMyFFTDrawHpLp6dB::SetXYMinMax(double xMin, double xMax, double yMin, double yMax)
{
    FXMin = xMin;
    FXMax = xMax;
    FYMin = yMin;
    FYMax = yMax;
    CalculateLogMaxMin();
    CompareMaxMin();
    // The bounds hold as given; while auto scale is on, the next plot change replaces them through
    // FindXMaxMin and FindYMaxMin.
    if (FAutoRedraw)
        DrawPlotsAndLabels();
}

void LMyFFTDrawHpLp6dB::FindYMaxMin()
{
    if (!FYAutoScale)
        return;
    SpanOf(FPlots, &TPlotListMember::Y, FYMin, FYMax);
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDrawHpLp6dB::FindXMaxMin()
{
    if (!FXAutoScale)
        return;
    SpanOf(FPlots, &TPlotListMember::X, FXMin, FXMax);
    CompareMaxMin();
    CalculateLogMaxMin();
}

void LMyFFTDrawHpLp6dB::CompareMaxMin()
{
    // Equal bounds would divide by zero; e.g. 2 and 2 become 2 .. 20 on a log axis and 2 .. 3 on a
    // linear one.
    if (FYMax == FYMin)
        FYMax = FYAxisFormat == Log ? FYMin * 10 : FYMax + 1;
    if (FXMax == FXMin)
        FXMax = FXAxisFormat == Log ? FXMin * 10 : FXMax + 1;
}

void LMyFFTDrawHpLp6dB::CalculateLogMaxMin()
{
    if (FXAxisFormat == Log) {
        // Example: Y bounds -20 .. -3 on a log axis become 0.1 .. 10, with logs -1 and 1; the X
        // minimum falls back to a tenth of the maximum, Y to a hundredth.
        if (FXMax <= 0)
            FXMax = 10;
        if (FXMin <= 0)
            FXMin = 0.1 * FXMax;
        FLogXMin = std::log10(FXMin);
        FLogXMax = std::log10(FXMax);
    }
    if (FYAxisFormat == Log) {
        if (FYMax <= 0)
            FYMax = 10;
        if (FYMin <= 0)
            FYMin = 0.01 * FYMax;
        FLogYMin = std::log10(FYMin);
        FLogYMax = std::log10(FYMax);
    }
}

TAxisMap LMyFFTDrawHpLp6dB::Map() const
{
    TAxisMap m;
    // Any change of page size, range or format gives an unequal map, which changes the selected
    // fill's key.
    m.W = FPages[PlotPage]->Width();
    m.H = FPages[PlotPage]->Height();
    m.XMin = FXMin;
    m.XMax = FXMax;
    m.YMin = FYMin;
    m.YMax = FYMax;
    m.LogXMin = FLogXMin;
    m.LogXMax = FLogXMax;
    m.LogYMin = FLogYMin;
    m.LogYMax = FLogYMax;
    m.XFormat = FXAxisFormat;
    m.YFormat = FYAxisFormat;
    return m;
}

TPlotFrame LMyFFTDrawHpLp6dB::PlotFrame() const
{
    const TPaintPage& p = *FPages[PlotPage];
    return {p.Dest.Left, p.Dest.Top, p.Width(), p.Height(), FXMin, FXMax, FYMin, FYMax};
}

bool LMyFFTDrawHpLp6dB::SetPlotWidth(int width)
{
    TPaintPage& p = *FPages[PlotPage];
    const int h = p.Height();
    // Keeps the page height; a width or height of 0 or less leaves a null image. The generation
    // rises either way, and the result is always true.
    p.Bitmap = width > 0 && h > 0 ? QImage(width, h, QImage::Format_RGB32) : QImage();
    p.W = p.Bitmap.width();
    p.H = p.Bitmap.height();
    ++p.Generation;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Layout

void LMyFFTDrawHpLp6dB::ResizePaintPage()
{
    FAxes->Layout();
    // After the axes part lays out the pages, each page's CopySeq is reset and FScreenAll is set;
    // then the markers are placed on the new layout.
    for (auto& p : FPages)
        p->CopySeq = 0;
    FImages->FScreenAll = true;
    FMarkers->Place();
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void LMyFFTDrawHpLp6dB::Redraw()
{
    DrawPlotsAndLabels();
    FAxes->DrawTitles();
}

void LMyFFTDrawHpLp6dB::DrawPlotsAndLabels()
{
    DrawPlotsAndLabelsNoUpdate();
    UpdatePaintPage(PlotPage);
}

void LMyFFTDrawHpLp6dB::DrawPlotsAndLabelsNoUpdate()
{
    // The plot page is drawn when it is next used: a burst of plot changes draws it once.
    if (Visible())
        FPlotsDirty = true;
    FAxes->DrawXAxisLabels();
    FAxes->DrawYAxisLabels();
}

void LMyFFTDrawHpLp6dB::FlushPlots()
{
    if (FPlotsDirty)
        DrawAllPlots();
}

void LMyFFTDrawHpLp6dB::DrawAllPlots()
{
    FImages->UpdateLayer();
}

bool LMyFFTDrawHpLp6dB::DeferDrawing()
{
    // Copies are deferred only when FDrawWhenShown is set, no paint is running and the widget is
    // hidden; FDrawDeferred then makes the next paint or Grab draw everything.
    if (!FDrawWhenShown || FPainting || isVisible())
        return false;
    FDrawDeferred = true;
    return true;
}

void LMyFFTDrawHpLp6dB::UpdatePaintPage(int page)
{
    UpdatePaintPage(page, false);
}

void LMyFFTDrawHpLp6dB::UpdatePaintPage(int page, bool unchanged)
{
    if (!DeferDrawing())
        FImages->CopyPage(page, unchanged);
}

std::vector<int> LMyFFTDrawHpLp6dB::ShownPages() const
{
    std::vector<int> pages;
    // The optional label and title pages come first, in this order; the right strip and the plot
    // page always follow, the plot page last.
    for (auto [page, shown] : {std::pair{XLabelPage, FShowXLabel}, std::pair{XTitlePage, FShowXTitle},
                               std::pair{YLabelPage, FShowYLabel}, std::pair{YTitlePage, FShowYTitle},
                               std::pair{PlotTitlePage, FShowPlotTitle}})
        if (shown)
            pages.push_back(page);
    pages.push_back(RightStripPage);
    pages.push_back(PlotPage);
    return pages;
}

void LMyFFTDrawHpLp6dB::RedrawScreen()
{
    for (int page : ShownPages())
        UpdatePaintPage(page);
}

void LMyFFTDrawHpLp6dB::ClearPlot()
{
    for (int page : ShownPages())
        FPages[std::size_t(page)]->Clear(Color());
    // The Y title's scratch page is cleared with the Y title page.
    if (FShowYTitle)
        FPages[YTitleScratch]->Clear(Color());
    FImages->FPageValid = false;
    // The label pages hold nothing now: the next label drawing draws them again.
    FAxes->ForgetLabels();
}

void LMyFFTDrawHpLp6dB::PaintPages()
{
    // A size change since the last paint lays the pages out again before they are drawn.
    if (Width() != FLastWidth || Height() != FLastHeight) {
        FLastWidth = Width();
        FLastHeight = Height();
        ResizePaintPage();
    }
    // A framework paint draws the label pages anew; the plot page gets its overlays once.
    FAxes->ForgetLabels();
    FDrawDeferred = false;
    const bool wasPainting = FPainting;
    // While FPainting is set, DeferDrawing and hideEvent do not defer. The old value is restored
    // so that nested calls keep it.
    FPainting = true;
    Redraw();
    FPainting = wasPainting;
}

QImage LMyFFTDrawHpLp6dB::Grab()
{
    // Deferred drawing is done first, so a hidden graph grabs its current picture.
    if (FDrawDeferred)
        PaintPages();
    // At least 1×1 pixels, filled with the background before the pages are laid on it.
    QImage out(std::max(1, Width()), std::max(1, Height()), QImage::Format_RGB32);
    out.fill(fw::ToQColor(Color()));
    FImages->ComposeScreen(out);
    return out;
}

void LMyFFTDrawHpLp6dB::ComposeScreen(QPainter& p)
{
    // Pages go in the images part's copy order, null bitmaps are skipped, and the navigation band
    // goes on top.
    for (const TPaintPage* pg : FImages->CopyOrder()) {
        const QImage& img = pg->Bitmap;
        if (!img.isNull())
            p.drawImage(QPoint(pg->Dest.Left, pg->Dest.Top), img);
    }
    if (FNavigation->BandShown())
        FNavigation->DrawBand(p);
}

void LMyFFTDrawHpLp6dB::paintEvent(QPaintEvent*)
{
    // A copy asked for by the control shows its pages; any other paint is the framework's Paint.
    if (!FCopyPending || FDrawDeferred || Width() != FLastWidth || Height() != FLastHeight)
        PaintPages();
    FCopyPending = false;
    QPainter p(this);
    // The background fills the whole widget, so areas no page covers show the graph colour.
    p.fillRect(rect(), fw::ToQColor(Color()));
    ComposeScreen(p);
}

void LMyFFTDrawHpLp6dB::hideEvent(QHideEvent* e)
{
    TControl::hideEvent(e);
    if (!FDrawWhenShown || FPainting)
        return;
    // Example: hiding A, B, C, D in turn leaves D, C, B kept, and A drops its pictures.
    FDrawDeferred = true;
    // The graphs hidden last keep their pictures and caches for their next show, which draws over
    // them; a graph hidden before them lets go of its own.
    auto& kept = KeptHidden();
    std::erase(kept, this);
    kept.push_front(this);
    if (kept.size() > kKeptHiddenGraphs) {
        kept.back()->DropPictures();
        kept.pop_back();
    }
}

void LMyFFTDrawHpLp6dB::showEvent(QShowEvent* e)
{
    TControl::showEvent(e);
    // A shown graph leaves the kept list, so hiding others never drops its pictures.
    std::erase(KeptHidden(), this);
}

void LMyFFTDrawHpLp6dB::DropPictures()
{
    for (auto& p : FPages) {
        p->Bitmap = QImage();
        // Each page's bitmap becomes null and its generation rises; the images and axes parts drop
        // theirs too.
        ++p->Generation;
        p->CopySeq = 0;
    }
    FImages->Drop();
    FAxes->Drop();
    FLastWidth = FLastHeight = 0; // the next paint lays the pages out again
}

// ---------------------------------------------------------------------------------------------------
// Axes, grid, ticks, labels, titles

void LMyFFTDrawHpLp6dB::DrawAxis()
{
    // A hidden graph does not paint its axis.
    if (!Visible())
        return;
    FAxes->PaintAxis(FPages[PlotPage]->Bitmap);
    FImages->FPageValid = false;
}

void LMyFFTDrawHpLp6dB::DrawGrid()
{
    FAxes->PaintGrid(FPages[PlotPage]->Bitmap);
    FImages->FPageValid = false;
}

void LMyFFTDrawHpLp6dB::DrawTicks()
{
    FAxes->PaintTicks(FPages[PlotPage]->Bitmap);
    FImages->FPageValid = false;
}

// ---------------------------------------------------------------------------------------------------
// Markers, parameter text, fill, free text, marker line

TParamLines LMyFFTDrawHpLp6dB::ParamLinesFor(int typeIndex, bool) const
{
    // The second argument is ignored; both uses get the same lines.
    return ParamLinesHpLp(typeIndex);
}

bool LMyFFTDrawHpLp6dB::SetCurveDisplay(bool on)
{
    // Only the flag changes; nothing is redrawn, and the argument is returned.
    FReadout->FSelDisplay = on;
    return on;
}

bool LMyFFTDrawHpLp6dB::SetParameterDisplay(bool on)
{
    FReadout->FParamDisplay = on;
    return on;
}

// ---------------------------------------------------------------------------------------------------
// Navigation and readout

double LMyFFTDrawHpLp6dB::PlotX(double px) const
{
    const TPlotFrame f = PlotFrame();
    if (FXAxisFormat == Linear)
        return f.AxisX(px);
    // Example: FLogXMin 1, FLogXMax 4, width 300, px 100 past Left gives 10^(1 + 100·3/300) = 100.
    return std::pow(10.0, FLogXMin + (px - f.Left) * (FLogXMax - FLogXMin) / f.W);
}

double LMyFFTDrawHpLp6dB::PlotY(double py) const
{
    const TPlotFrame f = PlotFrame();
    const double H = f.H;
    // Rows count up from the page's bottom: with H 200, range -20 .. 20 and py 50 below Top, y =
    // -20 + 150·40/200 = 10.
    if (FYAxisFormat == Linear)
        return FYMin + (H - (py - f.Top)) * (FYMax - FYMin) / H;
    return std::pow(10.0, FLogYMin + (H - (py - f.Top)) * (FLogYMax - FLogYMin) / H);
}
// ---------------------------------------------------------------------------------------------------
// The parts' published surface

void LMyFFTDrawHpLp6dB::DrawXAxisLabels()
{
    FAxes->DrawXAxisLabels();
}

void LMyFFTDrawHpLp6dB::DrawYAxisLabels()
{
    FAxes->DrawYAxisLabels();
}

void LMyFFTDrawHpLp6dB::DrawTitles()
{
    FAxes->DrawTitles();
}

void LMyFFTDrawHpLp6dB::DrawBlock(double y, double x, TColor colour, int slot, bool hidden, int shape)
{
    FMarkers->DrawBlock(y, x, colour, slot, hidden, shape);
}

int LMyFFTDrawHpLp6dB::SetBlockParameter(int slot, double frequency, double gain, double q, int typeCode)
{
    return FMarkers->SetBlockParameter(slot, frequency, gain, q, typeCode);
}

void LMyFFTDrawHpLp6dB::SetBlockPosition(double px, double py, int slot)
{
    FMarkers->SetBlockPosition(px, py, slot);
}

fw::TPoint LMyFFTDrawHpLp6dB::GetBlockPos(int slot) const
{
    return FMarkers->GetBlockPos(slot);
}

const TBlockSlot& LMyFFTDrawHpLp6dB::Block(int slot) const
{
    return FMarkers->Block(slot);
}

void LMyFFTDrawHpLp6dB::BlockPaint()
{
    FMarkers->BlockPaint();
}

void LMyFFTDrawHpLp6dB::ShowParam(int typeIndex, double gain, double x, float frequency, double q,
                                  TColor colour)
{
    FReadout->ShowParam(typeIndex, gain, x, frequency, q, colour);
}

void LMyFFTDrawHpLp6dB::DrawParam(int typeIndex, double gain, double x, float frequency, double q,
                                  TColor colour)
{
    FReadout->DrawParam(typeIndex, gain, x, frequency, q, colour);
}

void LMyFFTDrawHpLp6dB::DrawCurveFill(int, const double* curve, int count)
{
    // The first argument is ignored.
    FReadout->DrawCurveFill(curve, count);
}

bool LMyFFTDrawHpLp6dB::CurveDisplay() const
{
    return FReadout->FSelDisplay;
}

void LMyFFTDrawHpLp6dB::CuveDisplayPaint()
{
    FReadout->CuveDisplayPaint();
}

bool LMyFFTDrawHpLp6dB::ParameterDisplay() const
{
    return FReadout->FParamDisplay;
}

void LMyFFTDrawHpLp6dB::DrawTextA(int x, int y, int size, TColor colour, const QString& fontName,
                                  const QString& text)
{
    FReadout->DrawTextA(x, y, size, colour, fontName, text);
}

const QString& LMyFFTDrawHpLp6dB::FreeText() const
{
    return FReadout->FText;
}

void LMyFFTDrawHpLp6dB::TextPaint()
{
    FReadout->TextPaint();
}

void LMyFFTDrawHpLp6dB::DrawLine(double x, TColor colour, bool marker)
{
    FReadout->DrawLine(x, colour, marker);
}

void LMyFFTDrawHpLp6dB::LinePaint()
{
    FReadout->LinePaint();
}

void LMyFFTDrawHpLp6dB::DrawMouseCoord()
{
    FReadout->DrawMouseCoord();
}

void LMyFFTDrawHpLp6dB::ComposeScreen(QImage& screen)
{
    FImages->ComposeScreen(screen);
}

void LMyFFTDrawHpLp6dB::MouseDown1(fw::TMouseButton button, fw::TShiftState shift, int x, int y)
{
    // The framework's handler runs before navigation sees the press; the other mouse handlers
    // below keep the same order.
    TControl::MouseDown(button, shift, x, y);
    FNavigation->MouseDown(button, shift, x, y);
}

void LMyFFTDrawHpLp6dB::MouseMove1(fw::TShiftState shift, int x, int y)
{
    TControl::MouseMove(shift, x, y);
    FNavigation->MouseMove(x, y);
}

void LMyFFTDrawHpLp6dB::MouseUp1(fw::TMouseButton button, fw::TShiftState shift, int x, int y)
{
    TControl::MouseUp(button, shift, x, y);
    FNavigation->MouseUp();
}

void LMyFFTDrawHpLp6dB::DblClick1()
{
    TControl::DblClick();
    FNavigation->DblClick();
}

} // namespace graph
