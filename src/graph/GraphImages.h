// The response graph's page images: the plots drawn in a layer over the background, the overlays
// (markers, marker line, texts) on a transparent layer of their own, the plot page composed of both
// where tiles changed, and the screen composed of the copied pages. UI thread only.
#pragma once

#include "graph/GraphParts.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "graph/PlotRaster.h"

namespace graph
{

class TGraphImages
{
  public:
    explicit TGraphImages(LMyFFTDrawHpLp6dB& g) : G(g) {}
    // Page columns of the indices 0 .. count - 1 on a linear X axis.
    const std::vector<int>& IndexColumns(int count) const;
    void UpdateLayer();
    void DrawPlotOn(QImage& image, TPlotListMember& m);
    // Marks a page copied to the screen (the plot page drawn again where needed first); `unchanged`:
    // the page was not drawn since its last copy.
    void CopyPage(int page, bool unchanged);
    // Draws the plot page again where needed; returns the bounds of what changed.
    QRect RefreshPlotPage();
    // The copied pages in their copy order.
    std::vector<const TPaintPage*> CopyOrder() const;
    // The copied pages into an RGB32 image; the image composed last time, untouched since, gets
    // only what changed.
    void ComposeScreen(QImage& screen);
    // Lets go of every image (the graph was hidden).
    void Drop();
    // The plot page is composed whole at its next copy.
    bool FPageValid = false;
    // What the copies changed on the screen since the last ComposeScreen into an image (all:
    // compose everything).
    QRegion FScreenDirty;
    bool FScreenAll = true;

  private:
    struct TLayerPlot {
        std::shared_ptr<const TPlotPixels> Pixels; // null: the plot draws no line
        fw::TColor Color = 0;
        int Number = 0;
    };
    void EnsurePixels(TPlotListMember& m, const TAxisMap& map);
    void RedrawChangedTiles(const std::vector<TLayerPlot>& now, QSize size);
    // Views the overlay at a new page size over its kept store, all clear.
    void ResizeOverlay(const QSize& size);
    // The overlays' states now (markers, marker line, free text, selected band's text).
    std::vector<TOverlayState> OverlayStates(const TPaintPage& page, const fw::TFont& markerFont) const;
    // Damage where a changed overlay was and where it goes; each state gets its area.
    void MarkOverlayChanges(std::vector<TOverlayState>& now, const TPaintPage& page,
                            const fw::TFont& markerFont);
    void RedrawOverlays(const std::vector<TOverlayState>& now, const TPaintPage& page,
                        const fw::TFont& markerFont);

    LMyFFTDrawHpLp6dB& G;
    // Grid and plots as drawn, with what each plot drew; the markers, the line and the texts on a
    // transparent layer of their own; the plot page is the one over the other with the selected
    // band's fill over both.
    QImage FLayer, FOverlay;
    std::vector<TLayerPlot> FLayerPlots;
    // Tiles of the page and tiles of the overlay layer to draw again at the next copy; both are
    // whole only while the page is valid.
    TTileMask FDamage, FOverlayDamage;
    // Tiles of the overlay layer that hold a pixel; every other pixel of its store is clear.
    TTileMask FOverlayUsed;
    // The overlay's pixels once the page was resized: rows of FOverlayStride, kept (with room to grow)
    // while the page fits.
    std::vector<QRgb> FOverlayStore;
    int FOverlayStride = 0, FOverlayRows = 0;
    unsigned FPageGeneration = 0;
    // The overlays as drawn at the last copy: 50 markers, the marker line, the free text, the
    // selected band's text.
    std::vector<TOverlayState> FDrawn;
    mutable std::vector<int> FIndexColumns;
    mutable TAxisMap FIndexMap;
    qint64 FScreenKey = 0;
    QSize FScreenSize;
};

} // namespace graph
