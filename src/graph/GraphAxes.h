// The response graph's axes part: the layout of its pages, the grid, ticks and axes under the plots
// (kept as a background image while their key stays), the axis labels and the titles. UI thread only.
#pragma once

#include "graph/GraphParts.h"

#include <QSize>

namespace graph
{

class TGraphAxes
{
  public:
    explicit TGraphAxes(LMyFFTDrawHpLp6dB& g) : G(g) {}
    // Places the pages, leaving out the labels and titles for which the control is too small.
    void Layout();
    // Grid, ticks and axes to be drawn again when their key or the size changed; true if so.
    bool RefreshBackground(QSize size);
    // Grid, ticks and axes drawn on a new image of the page's size.
    void PaintBackground(QImage& img);
    // The background, drawn when first asked for after a change.
    const QImage& Background();
    void PaintGrid(QImage& image);
    void PaintTicks(QImage& image);
    void PaintAxis(QImage& image);
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();
    // The label pages are drawn again at their next drawing.
    void ForgetLabels();
    // Lets go of the background (the graph was hidden).
    void Drop();

  private:
    // Places the pages for the label and title switches as they stand; fitsV/fitsH: the plot page
    // has room.
    void LayoutOnce(int& left, int& plotTop, int& plotBottom, bool& fitsV, bool& fitsH);
    // What a drawing depends on; an unchanged key lets the drawing stand.
    struct TDrawKey {
        bool Valid = false;
        std::array<double, 26> V{};
        QString Text, Text2;
        bool operator==(const TDrawKey&) const = default;
    };
    TDrawKey LabelKey(bool y) const;
    TDrawKey BackgroundKey() const;

    LMyFFTDrawHpLp6dB& G;
    TDrawKey FXLabelKey, FYLabelKey;
    QImage FBackground;
    TDrawKey FBackgroundKey;
    QSize FBackgroundSize;
};

} // namespace graph
