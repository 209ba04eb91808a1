// Where a colour shows in a picture of a chart: its pixels (or nearly that colour) and their
// bounding box, so that a test presses where an object is drawn.
#pragma once

#include "support/DrawnSpots.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <vector>

namespace charttest
{

struct Found {
    std::vector<QPoint> points;
    QRect box;
    bool empty() const { return points.empty(); }
    QPoint centre() const { return box.center(); }
};

inline Found PixelsOf(const QImage& image, fw::TColor colour, QRect within = {})
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const QRgb want = fw::ToQColor(colour).rgb();
    Found f;
    const QRect area = within.isNull() ? img.rect() : within;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.valid(x, y) && testapp::Near(img.pixel(x, y), want)) {
                f.points.push_back({x, y});
                f.box |= QRect(x, y, 1, 1);
            }
    return f;
}

// Plain colours (BGR) to draw objects in, so that PixelsOf finds each one.
constexpr fw::TColor Red = 0x0000FF, Yellow = 0x00FFFF, Blue = 0xFF8000, Green = 0x00FF00, Magenta = 0xFF00FF;

// Channel 0 of Chart, with the trace style the caller gave it, as a red flat line at 50 from 3 to 97
// over vertical grid lines (both axes 0 .. 100): its dashes' gaps must take the chart's background
// colour, so that no grid line shows through them. The trace's row is the one with the most red.
template <class Chart> void ExpectTraceGapsTakeTheBackground(Chart& chart)
{
    constexpr fw::TColor background = 0x402010, grid = 0x00FF00;
    chart.SetBounds(0, 0, 400, 300);
    chart.SetBackGroundColor(background);
    chart.GetDataView(0)->SetBackgroundTransparent(true);
    chart.GetDataView(0)->SetGridLineColor(grid);
    chart.GetXAxis(0)->SetGridLinesVisible(true);
    chart.GetXAxis(0)->SetDesiredIncrement(5);
    chart.GetYAxis(0)->SetGridLinesVisible(false);
    chart.GetXAxis(0)->SetTrackingEnabled(false);
    chart.GetXAxis(0)->SetMinSpan(0, 100);
    chart.GetYAxis(0)->SetTrackingEnabled(false);
    chart.GetYAxis(0)->SetMinSpan(0, 100);
    auto* c = chart.GetChannel(0);
    c->SetColor(Red);
    c->AddXY(3, 50);
    c->AddXY(97, 50);
    const QImage image = chart.PaintToImage().convertToFormat(QImage::Format_RGB32);
    const QRect view = chart.GetDataView(0)->DrawRect().ToQRect();
    ASSERT_GT(PixelsOf(image, grid, view).points.size(), 100u) << "the grid is drawn";
    int traceRow = -1;
    std::size_t most = 0;
    for (int y = view.top(); y <= view.bottom(); ++y) {
        const std::size_t n = PixelsOf(image, Red, QRect(view.left(), y, view.width(), 1)).points.size();
        if (n > most) {
            most = n;
            traceRow = y;
        }
    }
    ASSERT_GT(most, 50u);
    const Found trace = PixelsOf(image, Red, QRect(view.left(), traceRow, view.width(), 1));
    const QRect along(trace.box.left(), traceRow, trace.box.width(), 1);
    EXPECT_TRUE(PixelsOf(image, grid, along).empty()) << "a grid line shows through a gap";
    EXPECT_GT(PixelsOf(image, background, along).points.size(), 10u) << "the gaps are the background";
}

} // namespace charttest
