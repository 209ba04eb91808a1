/*
 * Turns mouse events into view changes: a drag pans, an Alt drag zooms, a Ctrl drag draws a band
 * that sets the axes on release, and a double click fits the axes to the plots. MouseMove applies
 * the pixel deltas since the last event.
 */
#include "graph/GraphNavigation.h"

#include "graph/GraphReadout.h"
#include "graph/LMyFFTDrawHpLp6dB.h"

#include <algorithm>
#include <cmath>

namespace graph
{

void TGraphNavigation::MouseDown(fw::TMouseButton button, fw::TShiftState shift, int x, int y)
{
    if (button == fw::mbLeft) {
        // The shift state must match exactly; any other mix of keys with the left button pans.
        if (shift == (fw::ssAlt | fw::ssLeft) || shift == (fw::ssAlt | fw::ssRight))
            FZoom = true;
        else if (shift == (fw::ssCtrl | fw::ssLeft))
            FBandZoom = true;
        else
            FPan = true;
    }
    if (FBandZoom && G.FMouseControl) {
        FBand = fw::Rect(x, y, x + 2, y + 2);
        FAnchor = {x, y};
        // This toggles whether the band is drawn; the band starts 2 pixels square at the press.
        FBandShown = !FBandShown;
        G.update();
    }
    FLastX = x;
    FLastY = y;
}

void TGraphNavigation::MouseMove(int x, int y)
{
    const int dx = x - FLastX, dy = y - FLastY;
    FLastX = x;
    FLastY = y;
    const TPaintPage& p = *G.FPages[Graph::PlotPage];
    const double W = p.Width(), H = p.Height();
    // Pixel deltas become axis deltas: with a linear X of 0..1000 over 100 pixels, dx = 10 gives
    // du = 100.
    const double du =
        G.FXAxisFormat == Linear ? dx * (G.FXMax - G.FXMin) / W : dx * (G.FLogXMax - G.FLogXMin) / W;
    const double dv =
        G.FYAxisFormat == Linear ? dy * (G.FYMax - G.FYMin) / H : dy * (G.FLogYMax - G.FLogYMin) / H;
    if (G.FMouseControl) {
        if (FPan || FZoom) {
            double yMin, yMax, xMin, xMax;
            // Pan shifts both ends by the delta, while zoom moves them opposite ways: from the X
            // example, pan gives -100..900 and zoom gives 100..900.
            const double sign = FPan ? 1 : -1;
            if (G.FYAxisFormat == Linear) {
                yMin = G.FYMin + sign * dv;
                yMax = G.FYMax + dv;
            } else {
                // On log axes the delta is in decades and is applied as a factor of 10^dv.
                yMin = FPan ? G.FYMin * std::pow(10.0, dv) : G.FYMin / std::pow(10.0, dv);
                yMax = G.FYMax * std::pow(10.0, dv);
            }
            if (G.FXAxisFormat == Linear) {
                xMin = G.FXMin - sign * du;
                xMax = G.FXMax - du;
            } else {
                xMin = FPan ? G.FXMin / std::pow(10.0, du) : G.FXMin * std::pow(10.0, du);
                xMax = G.FXMax / std::pow(10.0, du);
            }
            G.SetXYMinMax(xMin, xMax, yMin, yMax);
            if (!G.FAutoRedraw) {
                G.DrawAllPlots();
                G.DrawXAxisLabels();
                G.DrawYAxisLabels();
            }
        } else if (FBandZoom) {
            FBand = fw::Bounds(std::min(FAnchor.X, x), std::min(FAnchor.Y, y), std::abs(x - FAnchor.X),
                               std::abs(y - FAnchor.Y));
            G.update();
        }
    }
    G.FMouseX = G.PlotX(x);
    G.FMouseY = G.PlotY(y);
    if (!FPan && !FZoom)
        G.DrawMouseCoord();
}

void TGraphNavigation::MouseUp()
{
    FPan = FZoom = false;
    if (FBandZoom && G.FMouseControl) {
        FBandShown = false;
        G.update();
        // Screen Y grows downward, so the band's bottom gives the Y minimum.
        G.SetXYMinMax(G.PlotX(FBand.Left), G.PlotX(FBand.Right), G.PlotY(FBand.Bottom), G.PlotY(FBand.Top));
    }
    FBandZoom = false;
}

void TGraphNavigation::DblClick()
{
    if (G.FMouseControl) {
        G.FindYMaxMin();
        G.FindXMaxMin();
        G.DrawPlotsAndLabels();
    }
}

void TGraphNavigation::DrawBand(QPainter& p) const
{
    // Inverting the pixels underneath keeps the dotted outline visible on any background.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 0, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Qt's outline covers one pixel past the width and height, so one is taken off each.
    p.drawRect(QRect(FBand.Left, FBand.Top, FBand.Width() - 1, FBand.Height() - 1));
}

} // namespace graph
