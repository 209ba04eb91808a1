#include "graph/GraphImages.h"

#include "graph/GraphAxes.h"
#include "graph/GraphMarkers.h"
#include "graph/GraphNavigation.h"
#include "graph/GraphReadout.h"

#include <algorithm>
#include <cstring>

namespace graph
{

namespace
{
bool DrawsLines(int style)
{
    return style == psLines || style == psLinesFilled || style == psLinesHollow;
}
bool DrawsSquares(int style)
{
    return style >= psFilledSquares && style <= psLinesHollow;
}
} // namespace

void TPaintPage::SetRect(int left, int top, int right, int bottom)
{
    const int w = std::max(0, right - left), h = std::max(0, bottom - top);
    if (Bitmap.width() != w || Bitmap.height() != h) {
        Bitmap = w > 0 && h > 0 ? QImage(w, h, QImage::Format_RGB32) : QImage();
        ++Generation;
    }
    W = Bitmap.width();
    H = Bitmap.height();
    Src = fw::Rect(0, 0, right - left, bottom - top);
    Dest = fw::Rect(left, top, right, bottom);
}

void TPaintPage::Clear(fw::TColor colour)
{
    if (!Bitmap.isNull())
        Bitmap.fill(fw::ToQColor(colour));
}

const std::vector<int>& TGraphImages::IndexColumns(int count) const
{
    const TPaintPage& page = *G.FPages[Graph::PlotPage];
    const int W = page.Width();
    if (FIndexMap.W != W || FIndexMap.XMin != G.FXMin || FIndexMap.XMax != G.FXMax) {
        FIndexColumns.clear();
        FIndexMap.W = W;
        FIndexMap.XMin = G.FXMin;
        FIndexMap.XMax = G.FXMax;
    }
    for (int i = int(FIndexColumns.size()); i < count; ++i)
        FIndexColumns.push_back(Trunc(W * (i - G.FXMin) / (G.FXMax - G.FXMin)));
    return FIndexColumns;
}

void TGraphImages::EnsurePixels(TPlotListMember& m, const TAxisMap& map)
{
    if (m.CachedVersion == m.Version && m.CachedMap == map && m.CachedPixels)
        return;
    // A curve over its indices on a linear axis takes its columns from the shared list.
    if (m.IndexX && map.XFormat == Linear && map.W == G.GetPlotWidth())
        m.CachedRuns = PlotRunsAt(IndexColumns(m.Count).data(), m.Y.data(), m.Count, map);
    else
        m.CachedRuns = PlotRuns(m.X.data(), m.Y.data(), m.Count, map);
    m.CachedPixels = std::make_shared<const TPlotPixels>(PolylinePixels(m.CachedRuns, map.W, map.H, 2));
    m.CachedVersion = m.Version;
    m.CachedMap = map;
}

void TGraphImages::RedrawChangedTiles(const std::vector<TLayerPlot>& now, QSize size)
{
    // Only the tiles where a plot's pixels or colour changed are drawn again, with every plot.
    TTileMask dirty;
    dirty.Reset(size.width(), size.height());
    const int tiles = dirty.TileCount();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const TLayerPlot& was = FLayerPlots[i];
        const TLayerPlot& is = now[i];
        if (was.Pixels == is.Pixels && was.Color == is.Color)
            continue;
        for (int t = 0; t < tiles; ++t) {
            const bool wasEmpty = !was.Pixels || was.Pixels->Empty(t);
            const bool isEmpty = !is.Pixels || is.Pixels->Empty(t);
            if (wasEmpty && isEmpty)
                continue;
            if (wasEmpty != isEmpty || was.Color != is.Color || !was.Pixels->SameIn(*is.Pixels, t))
                dirty.Add(t);
        }
    }
    if (dirty.Any()) {
        CopyTiles(FLayer, G.FAxes->Background(), dirty);
        std::vector<int> list;
        for (int t = 0; t < tiles; ++t)
            if (dirty.Tile(t))
                list.push_back(t);
        for (const TLayerPlot& p : now)
            if (p.Pixels)
                PutPixels(FLayer, *p.Pixels, fw::ToQColor(p.Color).rgb(), &list);
        FDamage.Merge(dirty);
    }
}

void TGraphImages::UpdateLayer()
{
    G.FPlotsDirty = false;
    if (!G.Visible() || G.DeferDrawing())
        return;
    const TPaintPage& page = *G.FPages[Graph::PlotPage];
    if (page.Bitmap.isNull()) {
        FLayer = QImage();
        FLayerPlots.clear();
        return;
    }
    const QSize size = page.Bitmap.size();
    if (FDamage.Width() != size.width() || FDamage.Height() != size.height()) {
        FDamage.Reset(size.width(), size.height());
        FOverlayDamage.Reset(size.width(), size.height());
        ResizeOverlay(size);
        FPageValid = false;
    }
    // Grid, ticks and axes change only with the ranges, sizes and colours: kept as a background.
    const bool newBackground = G.FAxes->RefreshBackground(size);
    bool full = newBackground || FLayer.size() != size;
    const TAxisMap map = G.Map();
    std::vector<TLayerPlot> now;
    now.reserve(G.FPlots.size());
    for (auto& m : G.FPlots) {
        TLayerPlot p;
        p.Number = m->Number;
        p.Color = m->Color;
        if (m->Count > 0 && DrawsLines(m->Style)) {
            EnsurePixels(*m, map);
            p.Pixels = m->CachedPixels;
        }
        full = full || DrawsSquares(m->Style);
        now.push_back(std::move(p));
    }
    full = full || now.size() != FLayerPlots.size();
    for (std::size_t i = 0; !full && i < now.size(); ++i)
        full = now[i].Number != FLayerPlots[i].Number;
    if (full) {
        // A new background is drawn straight on the layer; a copy of it is kept once the layer is
        // drawn again over the same one (a graph drawn once needs none).
        if (newBackground)
            G.FAxes->PaintBackground(FLayer);
        else
            FLayer = G.FAxes->Background().copy();
        for (auto& m : G.FPlots)
            DrawPlotOn(FLayer, *m);
        FDamage.SetAll();
    } else {
        RedrawChangedTiles(now, size);
    }
    FLayerPlots = std::move(now);
}

void TGraphImages::ResizeOverlay(const QSize& size)
{
    const bool first = FOverlay.isNull() && FOverlayStore.empty();
    // A resized page keeps a store with room to grow, all clear but for the tiles it uses: clearing
    // those leaves it clear for the next size, so a resize neither allocates nor clears it.
    if (!FOverlayStore.empty())
        ClearTiles(FOverlay, FOverlayUsed);
    FOverlayUsed.Reset(size.width(), size.height());
    // A page at its first size has an image of its own, cleared only where something is drawn.
    if (first) {
        FOverlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
        return;
    }
    if (size.width() > FOverlayStride || size.height() > FOverlayRows) {
        FOverlay = QImage();
        FOverlayStride = size.width() + size.width() / 4;
        FOverlayRows = size.height() + size.height() / 4;
        FOverlayStore.assign(std::size_t(FOverlayStride) * std::size_t(FOverlayRows), 0);
    }
    FOverlay =
        QImage(reinterpret_cast<uchar*>(FOverlayStore.data()), size.width(), size.height(),
               qsizetype(FOverlayStride) * qsizetype(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
}

void TGraphImages::DrawPlotOn(QImage& img, TPlotListMember& m)
{
    if (img.isNull() || m.Count <= 0)
        return;
    const TAxisMap map = G.Map();
    if (DrawsLines(m.Style)) {
        EnsurePixels(m, map);
        PutPixels(img, *m.CachedPixels, fw::ToQColor(m.Color).rgb());
    }
    if (DrawsSquares(m.Style)) {
        PageCanvas c(img, G.FPages[Graph::PlotPage]->Font, G.Color());
        c->Pen.Color = m.Color;
        c->Pen.Width = 2;
        c->Brush.Color = (m.Style == psFilledSquares || m.Style == psLinesFilled) ? m.Color : G.Color();
        const int s = G.FPointSize;
        for (int i = 0; i < m.Count; ++i) {
            const int px = Trunc(map.ScreenX(m.X[std::size_t(i)])),
                      py = Trunc(map.ScreenY(m.Y[std::size_t(i)]));
            if (px < -2LL * map.W || px >= 3LL * map.W || py < -2LL * map.H || py >= 3LL * map.H)
                continue;
            c->Rectangle(px - s, py - s, px + s, py + s);
        }
    }
}

std::vector<TOverlayState> TGraphImages::OverlayStates(const TPaintPage& page,
                                                       const fw::TFont& markerFont) const
{
    std::vector<TOverlayState> now(std::size_t(Graph::SlotCount) + 3);
    for (int i = 0; i < Graph::SlotCount; ++i)
        now[std::size_t(i)] = G.FMarkers->MarkerState(i, markerFont);
    G.FReadout->States(&now[Graph::SlotCount], page);
    return now;
}

void TGraphImages::MarkOverlayChanges(std::vector<TOverlayState>& now, const TPaintPage& page,
                                      const fw::TFont& markerFont)
{
    const bool known = FDrawn.size() == now.size();
    for (std::size_t i = 0; i < now.size(); ++i) {
        TOverlayState& is = now[i];
        if (known && is.Same(FDrawn[i])) {
            is.Area = FDrawn[i].Area;
            continue;
        }
        if (known && FDrawn[i].Drawn)
            FOverlayDamage.AddRect(FDrawn[i].Area);
        if (!is.Drawn)
            continue;
        if (i < std::size_t(Graph::SlotCount))
            is.Area = G.FMarkers->MarkerArea(int(i), markerFont);
        else
            is.Area = G.FReadout->Area(int(i) - Graph::SlotCount, is, page);
        FOverlayDamage.AddRect(is.Area);
    }
}

void TGraphImages::RedrawOverlays(const std::vector<TOverlayState>& now, const TPaintPage& page,
                                  const fw::TFont& markerFont)
{
    // The tiles an overlay drawn now reaches.
    TTileMask reach;
    reach.Reset(FOverlayDamage.Width(), FOverlayDamage.Height());
    for (const TOverlayState& s : now)
        if (s.Drawn)
            reach.AddRect(s.Area);
    // Only the tiles that hold something, or are drawn on now, need clearing: a kept store is clear
    // elsewhere, and the tiles of a page's own image that nothing uses are never read (a new image
    // is not cleared where nothing is drawn).
    TTileMask dirty;
    dirty.Reset(FOverlayDamage.Width(), FOverlayDamage.Height());
    const bool storeClear = !FOverlayStore.empty() && FOverlayUsed.TileCount() == FOverlayDamage.TileCount();
    const bool usedKnown = FOverlayUsed.TileCount() == FOverlayDamage.TileCount();
    for (int t = 0; t < FOverlayDamage.TileCount(); ++t)
        if (FOverlayDamage.Tile(t) && (!usedKnown || FOverlayUsed.Tile(t) || (!storeClear && reach.Tile(t))))
            dirty.Add(t);
    ClearTiles(FOverlay, dirty);
    TOverlayClip clip;
    clip.Target = &FOverlay;
    const std::vector<QRect> rects = FOverlayDamage.Rects();
    clip.Region.setRects(rects.data(), int(rects.size()));
    for (int i = 0; i < Graph::SlotCount; ++i)
        if (now[std::size_t(i)].Drawn && FOverlayDamage.Intersects(now[std::size_t(i)].Area))
            G.FMarkers->DrawMarker(i, 5, true, markerFont, &clip);
    G.FReadout->Redraw(&now[Graph::SlotCount], page, clip, FOverlayDamage);
    // The repaired tiles that no overlay drawn now reaches hold nothing: they are not scanned.
    MarkUsedTiles(FOverlayUsed, FOverlay, FOverlayDamage, &reach);
    FDamage.Merge(FOverlayDamage);
}

QRect TGraphImages::RefreshPlotPage()
{
    TPaintPage& page = *G.FPages[Graph::PlotPage];
    if (page.Bitmap.isNull() || FLayer.size() != page.Bitmap.size())
        return {};
    if (page.Generation != FPageGeneration) {
        FPageGeneration = page.Generation;
        FPageValid = false;
    }

    // What every overlay draws now; those that changed mark where they were and where they go.
    // The markers use the font the free text left on the page at the last copy, the texts after
    // them the font it sets now.
    fw::TFont markerFont;
    markerFont.Assign(page.Font);
    G.FReadout->ApplyFreeTextFont();
    G.FMarkers->FPlan = G.FMarkers->PlanTexts(markerFont, page.Font);
    std::vector<TOverlayState> now = OverlayStates(page, markerFont);
    MarkOverlayChanges(now, page, markerFont);
    G.FReadout->UpdateSelectedFill(page, FDamage);
    if (!FPageValid) {
        FOverlayDamage.SetAll();
        FDamage.SetAll();
        FPageValid = true;
    }
    // The overlay layer again where an overlay changed, every overlay there drawn once more.
    if (FOverlayDamage.Any())
        RedrawOverlays(now, page, markerFont);
    FDrawn = std::move(now);
    if (!FDamage.Any())
        return {};
    // The page: the overlays over the plots, the fill over both.
    ComposeTiles(page.Bitmap, FLayer, FOverlay, FDamage, &FOverlayUsed);
    // A full paint lays the overlays on the plot page once per label page it copies and once more
    // for the plot page itself: the translucent fill reaches the screen that many times over.
    G.FReadout->BlendFill(page.Bitmap, 1 + int(G.FShowXLabel) + int(G.FShowYLabel), &FDamage);
    QRect bounds;
    for (const QRect& r : FDamage.Rects())
        bounds |= r;
    FDamage.Clear();
    FOverlayDamage.Clear();
    return bounds;
}

std::vector<const TPaintPage*> TGraphImages::CopyOrder() const
{
    std::vector<const TPaintPage*> order;
    for (const auto& pg : G.FPages)
        if (pg->CopySeq != 0 && pg.get() != G.FPages[Graph::YTitleScratch].get())
            order.push_back(pg.get());
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a->CopySeq < b->CopySeq; });
    return order;
}

void TGraphImages::ComposeScreen(QImage& screen)
{
    // The image composed last time, untouched since, needs only what the copies since changed (as
    // a paint gets only the region its updates asked for).
    const bool again = !FScreenAll && screen.cacheKey() == FScreenKey && screen.size() == FScreenSize;
    const QRegion region = again ? FScreenDirty : QRegion(screen.rect());
    for (const TPaintPage* pg : CopyOrder()) {
        const QImage& img = pg->Bitmap;
        if (img.isNull())
            continue;
        const QRect page = QRect(pg->Dest.Left, pg->Dest.Top, img.width(), img.height()) & screen.rect();
        for (const QRect& part : region) {
            const QRect r = part & page;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(reinterpret_cast<QRgb*>(screen.scanLine(y)) + r.left(),
                            reinterpret_cast<const QRgb*>(img.constScanLine(y - pg->Dest.Top)) +
                                (r.left() - pg->Dest.Left),
                            std::size_t(r.width()) * sizeof(QRgb));
        }
    }
    FScreenAll = G.FNavigation->BandShown(); // the band is drawn over the image: the next one starts afresh
    if (G.FNavigation->BandShown()) {
        QPainter p(&screen);
        G.FNavigation->DrawBand(p);
    }
    FScreenDirty = QRegion();
    FScreenKey = screen.cacheKey();
    FScreenSize = screen.size();
}

void TGraphImages::CopyPage(int page, bool unchanged)
{
    TPaintPage& pg = *G.FPages[std::size_t(page)];
    const QRect whole(pg.Dest.Left, pg.Dest.Top, pg.Dest.Width(), pg.Dest.Height());
    // A label page copied before and not drawn since shows nothing new (no page lies over it).
    QRect changed = unchanged && pg.CopySeq != 0 ? QRect() : whole;
    if (page == Graph::PlotPage) {
        UpdateLayer();
        const QRect damage = RefreshPlotPage();
        // A page copied last already lies over the others: only what changed is shown again.
        if (pg.CopySeq != 0 && pg.CopySeq == G.FCopySeq)
            changed = damage.translated(pg.Dest.Left, pg.Dest.Top);
    }
    pg.CopySeq = ++G.FCopySeq;
    G.FCopyPending = true;
    if (!changed.isEmpty()) {
        // A paint in progress shows every page: asking for another one would paint without end.
        if (!G.FPainting)
            G.update(changed);
        FScreenDirty += changed;
    }
}

void TGraphImages::Drop()
{
    FLayer = QImage();
    FOverlay = QImage();
    FOverlayStore = {};
    FOverlayStride = FOverlayRows = 0;
    FLayerPlots.clear();
    FDamage.Reset(0, 0);
    FOverlayDamage.Reset(0, 0);
    FOverlayUsed.Reset(0, 0);
    FPageValid = false;
    FScreenAll = true;
}

} // namespace graph
