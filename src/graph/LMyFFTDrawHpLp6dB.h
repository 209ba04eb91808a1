// LMyFFTDrawHpLp6dB: the response graph. It draws plots (X/Y point series) with grid, axes, labels
// and titles into nine off-screen pages, paints the band markers, the selected band's parameter text
// and filled curve, a free text and a marker line over the plot page, and copies pages to the screen
// (a copy marks the page for the next paintEvent, which blits the copied pages in their copy order).
// The plots are kept drawn in a layer under the plot page, and a copy of the plot page draws again
// only the tiles where a plot or an overlay changed.
// It owns its plot list, pages and fonts and the parts it draws with: the axes (GraphAxes), the band
// markers (GraphMarkers), the readout texts (GraphReadout), the page images (GraphImages) and the
// mouse handlers (GraphNavigation). A Plot draws through it as its PlotPainter. UI thread only.
#pragma once

#include "curves/PlotPainter.h"
#include "framework/Control.h"
#include "framework/FloatFormat.h"
#include "graph/GraphGeometry.h"
#include "graph/PlotRaster.h"

#include <QImage>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace graph
{

using fw::TColor;
using fw::TStringFloatFormat;

class TGraphAxes;
class TGraphMarkers;
class TGraphReadout;
class TGraphImages;
class TGraphNavigation;

enum TMyPlotStyle {
    psLines = 0,
    psFilledSquares = 1,
    psHollowSquares = 2,
    psLinesFilled = 3,
    psLinesHollow = 4
};

struct TPlotListMember {
    std::vector<double> X, Y;
    TColor Color = 0;
    int Style = 0;
    int Count = 0;
    int Number = 0;
    // X holds 0, 1, 2, ... (a curve over its point indices).
    bool IndexX = false;
    // The page points of the last drawing, kept while the data and the mapping stay the same.
    unsigned Version = 0;
    unsigned CachedVersion = ~0u;
    TAxisMap CachedMap;
    std::vector<TRun> CachedRuns;
    // Its line pixels on the plot page, from the cached runs.
    std::shared_ptr<const TPlotPixels> CachedPixels;
};

// An off-screen page: its bitmap, its place on the control and the font drawn with.
struct TPaintPage {
    QImage Bitmap;
    fw::TRect Dest;
    fw::TRect Src;
    fw::TFont Font;
    // Order of the last copy to the screen (0: never copied since the last layout).
    unsigned CopySeq = 0;
    // Counts the bitmaps the page has had (a new one holds nothing drawn).
    unsigned Generation = 0;
    void SetRect(int left, int top, int right, int bottom);
    void Clear(TColor colour);
    void SetFont(const fw::TFont& f) { Font.Assign(f); }
    // The page's size as laid out; the bitmap may be let go while the graph is hidden.
    int Width() const { return W; }
    int Height() const { return H; }
    int W = 0, H = 0;
};

struct TBlockSlot {
    double X = 0, Y = 0;
    TColor Color = 0;
    int Shape = 0;
    bool Hidden = false;
    double PX = 0, PY = 0;
    fw::TPoint Pos;
    double Freq = 0, Gain = 0, Q = 0, Type = 0;
};

class LMyFFTDrawHpLp6dB : public fw::TControl, public PlotPainter
{
  public:
    static constexpr int SlotCount = 50;
    static constexpr int SelectedCurveLength = 4096;
    enum PageIndex {
        PlotPage,
        XLabelPage,
        YLabelPage,
        XTitlePage,
        YTitlePage,
        YTitleScratch,
        PlotTitlePage,
        RightStripPage,
        CoordPage,
        PageCount
    };

    explicit LMyFFTDrawHpLp6dB(QWidget* parent = nullptr);
    // A copy of the source's plots and properties (not its markers, texts or line).
    LMyFFTDrawHpLp6dB(const LMyFFTDrawHpLp6dB& source, QWidget* parent);
    ~LMyFFTDrawHpLp6dB() override;

    virtual void Change();
    fw::TNotifyEvent OnChange;

    // Properties.
    bool AutoRedraw() const { return FAutoRedraw; }
    virtual void SetAutoRedraw(bool v);
    TColor AxisColor() const { return FAxisColor; }
    virtual void SetAxisColor(TColor v);
    TMyAxisStyle AxisStyle() const { return FAxisStyle; }
    virtual void SetAxisStyle(TMyAxisStyle v);
    TMyAxisFormat YAxisFormat() const { return FYAxisFormat; }
    virtual void SetYAxisFormat(TMyAxisFormat v);
    TMyAxisFormat XAxisFormat() const { return FXAxisFormat; }
    virtual void SetXAxisFormat(TMyAxisFormat v);
    TStringFloatFormat YLabelFormat() const { return TStringFloatFormat(FYLabel.Format); }
    virtual void SetYLabelFormat(TStringFloatFormat v) { Relayout(FYLabel.Format, int(v)); }
    TStringFloatFormat XLabelFormat() const { return TStringFloatFormat(FXLabel.Format); }
    virtual void SetXLabelFormat(TStringFloatFormat v) { Relayout(FXLabel.Format, int(v)); }
    int YLabelPrecision() const { return FYLabel.Precision; }
    virtual void SetYLabelPrecision(int v) { Relayout(FYLabel.Precision, v); }
    int XLabelPrecision() const { return FXLabel.Precision; }
    virtual void SetXLabelPrecision(int v) { Relayout(FXLabel.Precision, v); }
    int YLabelDigits() const { return FYLabel.Digits; }
    virtual void SetYLabelDigits(int v) { Relayout(FYLabel.Digits, v); }
    int XLabelDigits() const { return FXLabel.Digits; }
    virtual void SetXLabelDigits(int v) { Relayout(FXLabel.Digits, v); }
    // The label and title switches read false while the control is too small to show them; the
    // value asked for comes back when it grows again.
    bool ShowXLabel() const { return FShowXLabel; }
    virtual void SetShowXLabel(bool v) { Relayout(FWantXLabel, v); }
    bool ShowYLabel() const { return FShowYLabel; }
    virtual void SetShowYLabel(bool v) { Relayout(FWantYLabel, v); }
    bool ShowCoordinates() const { return FShowCoordinates; }
    virtual void SetShowCoordinates(bool v);
    bool YAutoScale() const { return FYAutoScale; }
    virtual void SetYAutoScale(bool v);
    bool XAutoScale() const { return FXAutoScale; }
    virtual void SetXAutoScale(bool v);
    double YLabelScale() const { return FYLabelScale; }
    virtual void SetYLabelScale(double v);
    double YMax() const { return FYMax; }
    virtual void SetYMax(double v) { SetRange(FYMax, v); }
    double YMin() const { return FYMin; }
    virtual void SetYMin(double v) { SetRange(FYMin, v); }
    double XMax() const { return FXMax; }
    virtual void SetXMax(double v) { SetRange(FXMax, v); }
    double XMin() const { return FXMin; }
    virtual void SetXMin(double v) { SetRange(FXMin, v); }
    int PointSize() const { return FPointSize; }
    virtual void SetPointSize(int v);
    bool ShowHorzGrid() const { return FShowHorzGrid; }
    virtual void SetShowHorzGrid(bool v) { Update(FShowHorzGrid, v, true); }
    bool ShowVertGrid() const { return FShowVertGrid; }
    virtual void SetShowVertGrid(bool v) { Update(FShowVertGrid, v, true); }
    bool ShowHorzTicks() const { return FShowHorzTicks; }
    virtual void SetShowHorzTicks(bool v) { Update(FShowHorzTicks, v, true); }
    bool ShowVertTicks() const { return FShowVertTicks; }
    virtual void SetShowVertTicks(bool v) { Update(FShowVertTicks, v, true); }
    int HorzTickLength() const { return FHorzTickLength; }
    virtual void SetHorzTickLength(int v)
    {
        Update(FHorzTickLength, std::clamp(v, 0, std::max(0, Width())), true);
    }
    int VertTickLength() const { return FVertTickLength; }
    virtual void SetVertTickLength(int v)
    {
        Update(FVertTickLength, std::clamp(v, 0, std::max(0, Height())), true);
    }
    int NumHorzGrid() const { return FNumHorzGrid; }
    virtual void SetNumHorzGrid(int v) { Update(FNumHorzGrid, std::max(0, v), false); }
    int NumVertGrid() const { return FNumVertGrid; }
    virtual void SetNumVertGrid(int v) { Update(FNumVertGrid, std::max(0, v), false); }
    TColor GridColor() const { return FGridColor; }
    virtual void SetGridColor(TColor v);
    bool ShowXTitle() const { return FShowXTitle; }
    virtual void SetShowXTitle(bool v) { Relayout(FWantXTitle, v); }
    bool ShowYTitle() const { return FShowYTitle; }
    virtual void SetShowYTitle(bool v) { Relayout(FWantYTitle, v); }
    bool ShowPlotTitle() const { return FShowPlotTitle; }
    virtual void SetShowPlotTitle(bool v);
    const QString& XTitle() const { return FXTitle; }
    virtual void SetXTitle(const QString& v);
    const QString& YTitle() const { return FYTitle; }
    virtual void SetYTitle(const QString& v);
    const QString& YLabel() const { return FYLabelText; }
    virtual void SetYLabel(const QString& v);
    const QString& PlotTitle() const { return FPlotTitle; }
    virtual void SetPlotTitle(const QString& v);
    const fw::TFont& PlotTitleFont() const { return FPlotTitleFont; }
    virtual void SetPlotTitleFont(const fw::TFont& f);
    const fw::TFont& AxisTitleFont() const { return FAxisTitleFont; }
    virtual void SetAxisTitleFont(const fw::TFont& f);
    const fw::TFont& AxisLabelFont() const { return FAxisLabelFont; }
    virtual void SetAxisLabelFont(const fw::TFont& f);
    const fw::TFont& MouseCoordFont() const { return FMouseCoordFont; }
    virtual void SetMouseCoordFont(const fw::TFont& f);
    bool MouseControl() const { return FMouseControl; }
    void SetMouseControl(bool v) { FMouseControl = v; }
    double MouseX() const { return FMouseX; }
    double MouseY() const { return FMouseY; }
    TFFTNumber FFTNuimber() const { return FFFTNumber; }
    void SetFFTNuimber(TFFTNumber v) { FFFTNumber = v; }
    TSampleRate SampleRate() const { return FSampleRate; }
    void SetSampleRate(TSampleRate v) { FSampleRate = v; }

    // Plot list.
    bool FFTDraw(const double* x, const double* y, int count, int plotNumber, TColor colour, int style);
    bool FFTDraw(const double* y, int count, int plotNumber, TColor colour, int style) override;
    bool FFTDraw(const double* y, int count, double x0, double x1, int plotNumber, TColor colour, int style);
    bool RemovePlot(int plotNumber) override;
    bool SetPlotColor(TColor colour, int plotNumber);
    bool SetPlotStyle(int style, int plotNumber);
    bool GetPlotStyle(int& style, int plotNumber) const;
    bool GetPlotColor(TColor& colour, int plotNumber) const;
    bool GetPlotNumPoints(int& count, int plotNumber) const;
    bool GetPlotX(double* out, int plotNumber) const;
    bool GetPlotY(double* out, int plotNumber) const;
    int PlotCount() const { return int(FPlots.size()); }
    // Plot numbers from the head of the list (newest first).
    std::vector<int> PlotNumbers() const;
    void AssignPlot(const LMyFFTDrawHpLp6dB& other);
    void AssignPlotData(const LMyFFTDrawHpLp6dB& other);
    void AppendPlotData(const LMyFFTDrawHpLp6dB& other);
    void AssignPlotProperties(const LMyFFTDrawHpLp6dB& other);

    // Ranges and mapping.
    void SetXYMinMax(double xMin, double xMax, double yMin, double yMax);
    void FindXMaxMin();
    void FindYMaxMin();
    void CompareMaxMin();
    void CalculateLogMaxMin();
    double ScreenX(double x) const { return Map().ScreenX(x); }
    double ScreenY(double y) const { return Map().ScreenY(y); }
    double FFTScreenX(double x) const { return ScreenX(x); }
    double FFTScreenY(double y) const { return ScreenY(y); }
    int GetPlotWidth() const { return FPages[PlotPage]->Width(); }
    int GetPlotHeight() const { return FPages[PlotPage]->Height(); }
    bool SetPlotWidth(int width);
    TAxisMap Map() const;
    // Where the plot page stands on the control (laid out by ResizePaintPage) and the axis ranges.
    TPlotFrame PlotFrame() const;

    // Drawing.
    void Redraw();
    void DrawPlotsAndLabels();
    void DrawPlotsAndLabelsNoUpdate();
    void DrawAllPlots();
    void UpdatePaintPage(int page);
    void UpdateCurvePage() { UpdatePaintPage(PlotPage); }
    void RedrawScreen();
    void ClearPlot();
    void ResizePaintPage();
    void DrawAxis();
    void DrawGrid();
    void DrawTicks();
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();

    // Markers, parameter texts, curve fill, free text, marker line.
    void DrawBlock(double y, double x, TColor colour, int slot, bool hidden, int shape) override;
    int SetBlockParameter(int slot, double frequency, double gain, double q, int typeCode) override;
    void SetBlockPosition(double px, double py, int slot);
    fw::TPoint GetBlockPos(int slot) const;
    const TBlockSlot& Block(int slot) const;
    void BlockPaint();
    void ShowParam(int typeIndex, double gain, double x, float frequency, double q, TColor colour);
    void DrawParam(int typeIndex, double gain, double x, float frequency, double q, TColor colour) override;
    void DrawCurveFill(int typeIndex, const double* curve, int count) override;
    bool SetCurveDisplay(bool on) override;
    bool CurveDisplay() const;
    void CuveDisplayPaint();
    bool SetParameterDisplay(bool on);
    bool ParameterDisplay() const;
    void DrawTextA(int x, int y, int size, TColor colour, const QString& fontName, const QString& text);
    const QString& FreeText() const;
    void TextPaint();
    void DrawLine(double x, TColor colour, bool marker);
    void LinePaint();

    // Navigation and readout.
    void MouseDown1(fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    void MouseMove1(fw::TShiftState shift, int x, int y);
    void MouseUp1(fw::TMouseButton button, fw::TShiftState shift, int x, int y);
    void DblClick1();
    double PlotX(double px) const;
    double PlotY(double py) const;
    void DrawMouseCoord();

    const TPaintPage& Page(int page) const { return *FPages[std::size_t(page)]; }
    // The control as the screen shows it (the copied pages over Color), for tests and pictures.
    QImage Grab();
    // Blits the copied pages in their copy order (what paintEvent shows).
    void ComposeScreen(QPainter& p);
    // The same into an RGB32 image of the control's size, row by row; the image composed last time,
    // untouched since, gets only what changed.
    void ComposeScreen(QImage& screen);
    // The Paint of the framework: relayout after a size change, redraw, overlays.
    void PaintPages();
    // On: while the control is not on screen, changes draw nothing; its next paint (or Grab) draws it
    // whole. Off by default, for graphs drawn only into pictures.
    void SetDrawWhenShown(bool v) { FDrawWhenShown = v; }

  protected:
    // Which parameter lines a type index gets: in ShowParam (curveDisplay false) and in the repaint of
    // the selected band (true).
    virtual TParamLines ParamLinesFor(int typeIndex, bool curveDisplay) const;
    void paintEvent(QPaintEvent* e) override;
    // Drawing when shown (SetDrawWhenShown), a hidden graph's next paint draws it whole: over the
    // pictures and caches it kept when it is one of the three hidden last, else into new ones.
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    // Lets go of the page pictures and the images' and axes' caches (hidden long ago).
    void DropPictures();
    friend class TGraphAxes;
    friend class TGraphMarkers;
    friend class TGraphReadout;
    friend class TGraphImages;
    friend class TGraphNavigation;
    void SetProperties();
    void Initialize();
    void CleanUp();
    bool Store(const double* x, const double* y, int count, int plotNumber, TColor colour, int style);
    // A copy of a page; `unchanged`: the page was not drawn since its last copy.
    void UpdatePaintPage(int page, bool unchanged);
    // Copies of the other's plots at the head of the list; the ranges and pages again, then a redraw.
    void CopyPlots(const LMyFFTDrawHpLp6dB& other);
    void Refit();
    // The pages shown, in their copy order.
    std::vector<int> ShownPages() const;
    TPlotListMember* Find(int number);
    const TPlotListMember* Find(int number) const;
    void Changed(bool plotsOnly);
    void Full();
    void FlushPlots();
    // Stores a changed value, then draws again: the plots only, or with the labels.
    template <class T> void Update(T& field, T v, bool plotsOnly)
    {
        if (field == v)
            return;
        field = v;
        Changed(plotsOnly);
    }
    // Stores a changed value, then lays the pages out again.
    template <class T> void Relayout(T& field, T v)
    {
        if (field == v)
            return;
        field = v;
        Full();
    }
    // Stores a changed axis bound, then draws again.
    void SetRange(double& field, double v);
    // True (and the change noted) when a change is not drawn now; see SetDrawWhenShown.
    bool DeferDrawing();
    void ApplyFont(fw::TFont& to, const fw::TFont& from, int page1, int page2 = -1);

    // Properties.
    bool FAutoRedraw = true;
    TColor FAxisColor = 0x008C00;
    TMyAxisStyle FAxisStyle = CenteredBox;
    TMyAxisFormat FXAxisFormat = Linear, FYAxisFormat = Linear;
    TLabelFormat FXLabel{fw::sffGeneral, 4, 4}, FYLabel{fw::sffGeneral, 5, 4};
    bool FWantXLabel = true, FWantYLabel = true, FWantXTitle = false, FWantYTitle = false,
         FWantPlotTitle = false;
    bool FShowXLabel = true, FShowYLabel = true, FShowXTitle = false, FShowYTitle = false,
         FShowPlotTitle = false;
    bool FShowCoordinates = true;
    bool FYAutoScale = true, FXAutoScale = true;
    double FYLabelScale = 1.0;
    double FYMax = 18.0, FYMin = -18.0, FXMax = 4130.0, FXMin = 1030.0;
    double FLogXMin = 0, FLogXMax = 0, FLogYMin = 0, FLogYMax = 0;
    int FPointSize = 2;
    bool FMouseControl = true;
    bool FShowVertGrid = true, FShowHorzGrid = true, FShowVertTicks = true, FShowHorzTicks = true;
    int FVertTickLength = 0, FHorzTickLength = 0;
    int FNumVertGrid = 10, FNumHorzGrid = 11;
    TColor FGridColor = 0x004800;
    double FMouseX = 0, FMouseY = 0;
    QString FXTitle, FYTitle, FYLabelText, FPlotTitle;
    fw::TFont FPlotTitleFont, FAxisTitleFont, FAxisLabelFont, FMouseCoordFont;
    TFFTNumber FFFTNumber = n4096;
    TSampleRate FSampleRate = n48000;

    // Plot list, head first.
    std::vector<std::unique_ptr<TPlotListMember>> FPlots;
    std::array<std::unique_ptr<TPaintPage>, PageCount> FPages;
    unsigned FCopySeq = 0;
    bool FCopyPending = false;
    bool FDrawWhenShown = false;
    bool FDrawDeferred = false; // a change was not drawn while hidden
    bool FPainting = false;     // inside PaintPages: draw even while hidden
    bool FPlotsDirty = false;
    int FLastWidth = 0, FLastHeight = 0;

    std::unique_ptr<TGraphAxes> FAxes;
    std::unique_ptr<TGraphMarkers> FMarkers;
    std::unique_ptr<TGraphReadout> FReadout;
    std::unique_ptr<TGraphImages> FImages;
    std::unique_ptr<TGraphNavigation> FNavigation;
};

// The main window's scales, colours and fonts of a response graph (magnitude view); redraws once.
void SetMainWindowLook(LMyFFTDrawHpLp6dB& g);

} // namespace graph
