/*
 * Draws a miniature of the chart's layout and lets the user rearrange it with the mouse. Each
 * layout object appears as a labelled rectangle in one-cell-wide bands around the data view. The
 * user can drag an object to another band or another orientation, merge it into a band, swap its
 * span with a neighbour, or drag its edges to change its start and stop percentages. Painting runs
 * ForgetRemovedObjects, then CalcLayout (which sets each object's LayoutRect and the drop bands in
 * FBlockList), then the painting steps. Mouse down picks the object and the mode, mouse move
 * tracks hover, drag target or resize, and mouse up commits the edit, calls OnChange and resets
 * all held pointers.
 */
#include "chart/editor/LayoutViewer.h"

#include "base/Rounding.h"
#include "chart/axes/PlotAxis.h"
#include "chart/component/ChartDraw.h"
#include "chart/parts/PlotDataView.h"
#include "chart/parts/PlotLabel.h"
#include "chart/parts/PlotLegend.h"
#include "chart/parts/PlotTable.h"
#include "chart/parts/PlotToolBar.h"
#include "framework/Events.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace chart
{

using namespace fw;

namespace
{
// How near an edge the pointer must be to move it, in pixels.
constexpr int SizingDistance = 6;
// The step an edge moves in, in percent.
constexpr double SizingStep = 1.25;

int Nearest(double v)
{
    // Every pixel position derived from a percentage goes through RoundHalfEven here, so all edges
    // round the same way.
    return int(RoundHalfEven(v));
}

bool Contains(const TRect& r, int X, int Y)
{
    // Half-open test: the right and bottom edges are excluded, so rectangles sharing an edge never
    // both claim a point; {0,0,10,10} contains (9,9) but not (10,5).
    return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

template <class T> bool Is(const TcPlotLayoutObject* o)
{
    // A type test that is true for T and its subclasses; a null pointer gives false.
    return dynamic_cast<const T*>(o) != nullptr;
}

// The kinds whose edges can be dragged and that can change orientation.
bool IsSizable(const TcPlotLayoutObject* o)
{
    return Is<TcPlotAxis>(o) || Is<TcPlotLabel>(o) || Is<TcPlotTable>(o) || Is<TcPlotLegend>(o);
}

bool MayMerge(const TcPlotLayoutObject* s, const TcPlotLayoutObject* r)
{
    // Decides whether the dragged object s may share r's band in a merge: axis with axis, label
    // with label or legend, legend with label. When false, DragOver offers only above or below.
    return (Is<TcPlotAxis>(s) && Is<TcPlotAxis>(r)) ||
           (Is<TcPlotLabel>(s) && (Is<TcPlotLabel>(r) || Is<TcPlotLegend>(r))) ||
           (Is<TcPlotLegend>(s) && Is<TcPlotLabel>(r));
}

TRect Shifted(TRect r, int dx, int dy)
{
    // Moves the rectangle by dx, dy and keeps its size.
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
} // namespace

TcPlotLayoutViewer::TcPlotLayoutViewer(QWidget* parent) : TcCustomComponent(parent)
{
    // This font sizes the cell in CalcLayout and draws the block captions.
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(10);
}

TcPlotLayoutViewer::~TcPlotLayoutViewer() = default;

void TcPlotLayoutViewer::ShowLayoutOf(TcPlotMasterManager* Master)
{
    // Every held pointer refers to the previous master's objects, so all interaction state is
    // reset; with a null Master only the background is painted.
    FMaster = Master;
    FLayoutManager = Master ? Master->LayoutManager() : nullptr;
    FTranslationManager = Master ? Master->TranslationManager() : nullptr;
    FEditMode = ilemNone;
    FMouseDown = false;
    FSelectedBlock = FResizeBlock = FOverLayoutObject = nullptr;
    FDragOverRefBlock2 = nullptr;
    FBlockList.clear();
    setCursor(Qt::ArrowCursor);
    InvalidateChange();
}

void TcPlotLayoutViewer::DoChange()
{
    // Fired only when an edit completes: on a drop, or on mouse up after a resize.
    if (OnChange)
        OnChange(this);
}

void TcPlotLayoutViewer::iPaint(TCanvas& Canvas)
{
    // Stale pointers are dropped before anything is painted, and CalcLayout must run before
    // PaintBlocks because PaintBlocks draws the LayoutRect that CalcLayout sets.
    ForgetRemovedObjects();
    CalcLayout(Canvas);
    PaintBackground(Canvas);
    if (FLayoutManager)
        PaintBlocks(Canvas);
}

void TcPlotLayoutViewer::CalcLayout(TCanvas& Canvas)
{
    // A 5 px margin is kept around the view.
    FViewRect = {5, 5, Width() - 5, Height() - 5};
    if (!FLayoutManager)
        return;
    Canvas.Font.Assign(FFont);
    // One cell is the thickness of a band, 1.1 times the text height so a caption fits; a text
    // height of 16 gives 17.6, rounded to 18.
    FCellWidth = Nearest(Canvas.TextHeight(QStringLiteral("ABC")) * 1.1);
    const int k = FCellWidth;
    const TcPlotLayoutManager& m = *FLayoutManager;
    // The data view is inset by one cell for each band on each side; with 3 left bands and k = 18,
    // its left edge is 5 + 54 = 59.
    FDataViewRect = {FViewRect.Left + m.LeftUniqueCount() * k, FViewRect.Top + m.TopUniqueCount() * k,
                     FViewRect.Right - m.RightUniqueCount() * k,
                     FViewRect.Bottom - m.BottomUniqueCount() * k};
    FDataViewWidth = FDataViewRect.Right - FDataViewRect.Left;
    FDataViewHeight = FDataViewRect.Bottom - FDataViewRect.Top;
    // While a drop target is held, FDragOverRefBlock2 points into FBlockList, so rebuilding the
    // list would leave that pointer dangling.
    if (!FDragOverRefBlock2)
        BuildBlocks();

    const TRect& v = FViewRect;
    const TRect& dv = FDataViewRect;
    // The z orders of the data view's two placeholders split the bands: a higher z puts a
    // horizontal object above the data view and a vertical one to its right.
    const int horzP = m.DataViewHorz()->ZOrder();
    const int vertP = m.DataViewVert()->ZOrder();
    for (int i = 0; i < m.Count(); ++i) {
        TcPlotLayoutObject* o = m.GetItem(i);
        TRect r;
        if (Is<TcPlotDataView>(o) || Is<TcPlotDataViewLayout>(o)) {
            r = dv;
        } else if (o->IsHorz()) {
            const int z = o->ZOrder();
            // With horzP = 3, z = 5 gives Top = dv.Top - 2k and Bottom = dv.Top - k, the second
            // band above; z = 2 gives dv.Bottom to dv.Bottom + k, the first band below.
            if (z > horzP) {
                r.Top = dv.Top - (z - horzP) * k;
                r.Bottom = dv.Top - (z - horzP - 1) * k;
            } else {
                r.Top = dv.Bottom + (horzP - z - 1) * k;
                r.Bottom = dv.Bottom + (horzP - z) * k;
            }
            // Axes span the data view's width, while other horizontal objects span the whole view;
            // with start 25, stop 75, width 400 and dv.Left 59, an axis gets 159 to 359.
            if (Is<TcPlotAxis>(o)) {
                r.Left = Nearest(dv.Left + FDataViewWidth * o->StartPercent() / 100);
                r.Right = Nearest(dv.Left + FDataViewWidth * o->StopPercent() / 100);
            } else {
                r.Left = v.Left + Nearest((v.Right - v.Left) * o->StartPercent() / 100);
                r.Right = v.Left + Nearest((v.Right - v.Left) * o->StopPercent() / 100);
            }
        } else {
            const int z = o->ZOrder();
            if (z > vertP) {
                r.Left = dv.Right + (z - vertP - 1) * k;
                r.Right = dv.Right + (z - vertP) * k;
            } else {
                r.Left = dv.Left - (vertP - z) * k;
                r.Right = dv.Left - (vertP - z - 1) * k;
            }
            // Vertical percentages count upward from the data view's bottom, so Stop gives Top;
            // with height 300 and stop 50, Top = dv.Bottom - 150.
            r.Top = dv.Bottom - Nearest(FDataViewHeight * o->StopPercent() / 100);
            r.Bottom = dv.Bottom - Nearest(FDataViewHeight * o->StartPercent() / 100);
        }
        o->SetLayoutRect(r);
    }
}

void TcPlotLayoutViewer::BuildBlocks()
{
    // Builds one drop band per cell plus the data view once for each orientation. Vertical bands
    // are numbered from 0 at the outermost left band rightward. Horizontal bands count down from
    // TopUnique + BottomUnique at the top edge, so 2 top and 1 bottom band give 3, 2, the data
    // view at 1, and 0.
    FBlockList.clear();
    const int k = FCellWidth;
    const TRect& v = FViewRect;
    const TRect& dv = FDataViewRect;
    const TcPlotLayoutManager& m = *FLayoutManager;
    auto add = [this](bool horizontal, int zorder, TRect r) {
        auto b = std::make_unique<TBlockObject>();
        b->Horizontal = horizontal;
        b->ZOrder = zorder;
        b->ARect = r;
        FBlockList.push_back(std::move(b));
        return FBlockList.back().get();
    };
    int counter = 0;
    for (int d = 0; d < m.LeftUniqueCount(); ++d)
        add(false, counter++, RectFromCorners(v.Left + d * k, dv.Top, v.Left + (d + 1) * k, dv.Bottom));
    add(false, counter++, dv)->DataView = true;
    for (int d = 0; d < m.RightUniqueCount(); ++d)
        add(false, counter++, RectFromCorners(dv.Right + d * k, dv.Top, dv.Right + (d + 1) * k, dv.Bottom));
    // Only the outermost top band is flagged ToolBar.
    counter = m.TopUniqueCount() + m.BottomUniqueCount();
    for (int i = 0; i < m.TopUniqueCount(); ++i)
        add(true, counter--, RectFromCorners(v.Left, v.Top + i * k, v.Right, v.Top + (i + 1) * k))->ToolBar =
            i == 0;
    add(true, counter--, dv)->DataView = true;
    for (int d = 0; d < m.BottomUniqueCount(); ++d)
        add(true, counter--, RectFromCorners(v.Left, dv.Bottom + d * k, v.Right, dv.Bottom + (d + 1) * k));
}

void TcPlotLayoutViewer::PaintBackground(TCanvas& Canvas)
{
    // The whole control is filled blue, then the view rectangle inside the margin is filled white.
    Canvas.Brush.Style = bsSolid;
    Canvas.Pen.Style = psSolid;
    Canvas.Brush.Color = clBlue;
    Canvas.Pen.Color = clBlue;
    Canvas.FillRect({0, 0, Width(), Height()});
    Canvas.Brush.Color = clWhite;
    Canvas.Pen.Color = clWhite;
    Canvas.FillRect(FViewRect);
}

QString TcPlotLayoutViewer::BlockName(const TcPlotLayoutObject* Object) const
{
    // Uses the translated caption when a translation manager is set, otherwise the object's raw
    // name.
    return FTranslationManager ? FTranslationManager->FindReplacement(Object->Name()) : Object->Name();
}

void TcPlotLayoutViewer::PaintBlocks(TCanvas& Canvas)
{
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Style = psClear;
    Canvas.Font.Assign(FFont);
    const TcPlotLayoutManager& m = *FLayoutManager;
    // The selected object is drawn yellow and the others silver; hidden objects are cross-hatched,
    // and vertical captions are rotated 90 degrees.
    for (int i = 0; i < m.Count(); ++i) {
        TcPlotLayoutObject* o = m.GetItem(i);
        if (Is<TcPlotDataViewVert>(o) || Is<TcPlotDataView>(o))
            continue;
        Canvas.Brush.Color = o == FSelectedBlock ? clYellow : clSilver;
        Canvas.Brush.Style = o->Visible() ? bsSolid : bsDiagCross;
        Canvas.Rectangle(o->LayoutRect());
        Canvas.Brush.Style = bsClear;
        TRect drawn;
        DrawRotatedText(Canvas, BlockName(o), o->LayoutRect(), o->IsHorz() ? ira000 : ira090, iahCenter, true,
                        clSilver, drawn);
    }
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 2;
    Canvas.Brush.Style = bsClear;
    // A 2 px frame marks either the swap target or the drop frame; the swap target takes
    // precedence.
    if (FOverLayoutObject)
        Canvas.Rectangle(FOverLayoutObject->LayoutRect());
    else if (FDragOverRefBlock2)
        Canvas.Rectangle(DragFrame());
    Canvas.Pen.Width = 1;
}

// The target band's frame moved half a cell toward the side the object goes to; on the data
// view cut to one cell beside it.
TRect TcPlotLayoutViewer::DragFrame() const
{
    const TBlockObject& b = *FDragOverRefBlock2;
    const int k = FCellWidth;
    const int h = k / 2;
    TRect r = b.ARect;
    if (b.Horizontal) {
        // The frame is shifted half a cell so it straddles the boundary with the neighbouring
        // band; with k = 18, h = 9. On vertical bands "below" lies to the left, because lower z is
        // further left; merge leaves the frame unshifted.
        if (FInsertDirection == iidBelow)
            r = Shifted(r, 0, h);
        else if (FInsertDirection == iidAbove)
            r = Shifted(r, 0, -(h - 1));
    } else {
        if (FInsertDirection == iidBelow)
            r = Shifted(r, -h, 0);
        else if (FInsertDirection == iidAbove)
            r = Shifted(r, h + 1, 0);
    }
    if (!b.DataView)
        return r;
    // The data-view block covers the whole data view, so its frame is cut to one cell at the edge
    // being inserted at; horizontally it is widened to the full view like the other bands.
    if (b.Horizontal) {
        if (FInsertDirection == iidBelow)
            r.Top = r.Bottom - k;
        else if (FInsertDirection == iidAbove)
            r.Bottom = r.Top + k;
        r.Left = FViewRect.Left;
        r.Right = FViewRect.Right;
    } else {
        if (FInsertDirection == iidBelow)
            r.Right = r.Left + k;
        else if (FInsertDirection == iidAbove)
            r.Left = r.Right - k;
    }
    return r;
}

TcPlotLayoutObject* TcPlotLayoutViewer::GetMouseOverBlock(int X, int Y) const
{
    // Returns the first object in manager order whose rectangle holds the point, skipping
    // data-view layout placeholders; callers exclude the data view themselves.
    if (!FLayoutManager)
        return nullptr;
    for (int i = 0; i < FLayoutManager->Count(); ++i) {
        TcPlotLayoutObject* o = FLayoutManager->GetItem(i);
        if (!Is<TcPlotDataViewLayout>(o) && Contains(o->LayoutRect(), X, Y))
            return o;
    }
    return nullptr;
}

TBlockObject* TcPlotLayoutViewer::GetMouseOverBlock2(int X, int Y) const
{
    const int k = FCellWidth;
    for (const auto& p : FBlockList) {
        const TRect& r = p->ARect;
        if (!Contains(r, X, Y))
            continue;
        // The toolbar band accepts only its lower half.
        if (p->ToolBar && Y < (r.Top + r.Bottom) / 2)
            continue;
        // The data-view block accepts only points within one cell of its edges across its
        // orientation; with k = 18 and dv.Top = 59, a horizontal block takes Y < 77.
        if (p->DataView) {
            const bool nearEdge =
                p->Horizontal ? (Y < r.Top + k || Y >= r.Bottom - k) : (X < r.Left + k || X >= r.Right - k);
            if (!nearEdge)
                continue;
        }
        return p.get();
    }
    return nullptr;
}

TcPlotLayoutObject* TcPlotLayoutViewer::FindBandObject(const TcPlotLayoutObject* Exclude, bool Horizontal,
                                                       int ZOrder) const
{
    // Returns the first other object in the band with that orientation and z, excluding the data
    // view and the placeholder of the other orientation. It needs FLayoutManager to be set, and
    // returns null when the band holds only Exclude.
    for (int i = 0; i < FLayoutManager->Count(); ++i) {
        TcPlotLayoutObject* o = FLayoutManager->GetItem(i);
        if (o == Exclude || Is<TcPlotDataView>(o) || o->ZOrder() != ZOrder || o->IsHorz() != Horizontal)
            continue;
        if (Horizontal ? Is<TcPlotDataViewVert>(o) : Is<TcPlotDataViewHorz>(o))
            continue;
        return o;
    }
    return nullptr;
}

void TcPlotLayoutViewer::ForgetRemovedObjects()
{
    // Clears each held pointer whose object the manager no longer lists, or all of them without a
    // manager; if the selection is lost mid-edit, the edit and its drop target are abandoned.
    auto held = [this](TcPlotLayoutObject*& o) {
        if (o && (!FLayoutManager || FLayoutManager->GetIndex(o) < 0))
            o = nullptr;
    };
    held(FSelectedBlock);
    held(FResizeBlock);
    held(FOverLayoutObject);
    if (!FSelectedBlock && FEditMode != ilemNone) {
        FEditMode = ilemNone;
        FMouseDown = false;
        FDragOverRefBlock2 = nullptr;
    }
}

void TcPlotLayoutViewer::iMouseDown(TMouseButton, TShiftState Shift, int X, int Y)
{
    if (!FLayoutManager)
        return;
    ForgetRemovedObjects();
    TcPlotLayoutObject* o = GetMouseOverBlock(X, Y);
    // The data view and the toolbar cannot be picked.
    if (!o || Is<TcPlotDataView>(o) || Is<TcPlotToolBar>(o))
        return;
    FSelectedBlock = o;
    FMouseDown = true;
    FMouseDownX = X;
    FMouseDownY = Y;
    // Without the left button in Shift, the direction is preset to merge; DragOver overwrites it
    // once the pointer is over a band that holds an object.
    if (!(Shift & ssLeft))
        FInsertDirection = iidMerge;
    // FResizeBlock is set only when the last hover found an edge, which chooses sizing. The
    // percentages are saved so Resize measures from the press point rather than cumulatively.
    if (FResizeBlock) {
        FEditMode = ilemSize;
        FMouseDownStartPercent = o->StartPercent();
        FMouseDownStopPercent = o->StopPercent();
    } else {
        FEditMode = ilemDrag;
    }
    InvalidateChange();
}

void TcPlotLayoutViewer::iMouseMove(TShiftState Shift, int X, int Y)
{
    if (!FLayoutManager)
        return;
    ForgetRemovedObjects();
    setCursor(Qt::ArrowCursor);
    // A drag move with the left button released is ignored.
    if (!(Shift & ssLeft) && FEditMode == ilemDrag)
        return;
    // The hover and drop targets are recomputed on every move.
    FOverLayoutObject = nullptr;
    FDragOverRefBlock2 = nullptr;
    TcPlotLayoutObject* o = GetMouseOverBlock(X, Y);
    TBlockObject* b = GetMouseOverBlock2(X, Y);
    switch (FEditMode) {
    case ilemNone:
        HoverEdges(o, X, Y);
        InvalidateChange();
        break;
    case ilemDrag:
        if (FMouseDown)
            DragOver(o, b, X, Y);
        break;
    case ilemSize:
        if (FMouseDown)
            Resize(X, Y);
        break;
    }
}

void TcPlotLayoutViewer::HoverEdges(TcPlotLayoutObject* Over, int X, int Y)
{
    // Moving over nothing drops the edge candidate.
    if (!Over) {
        FResizeBlock = nullptr;
        return;
    }
    if (!IsSizable(Over))
        return;
    const TRect r = Over->LayoutRect();
    const bool horz = Over->IsHorz();
    // Edges are taken along the object's axis: left and right X for horizontal objects, bottom and
    // top Y for vertical ones.
    const int start = horz ? r.Left : r.Bottom;
    const int stop = horz ? r.Right : r.Top;
    const int at = horz ? X : Y;
    if (std::abs(at - start) <= SizingDistance || std::abs(at - stop) <= SizingDistance) {
        // When both edges are within reach, as on a narrow object, the start edge wins.
        FSizingSide = std::abs(at - start) <= SizingDistance ? ilssStart : ilssStop;
        FResizeBlock = Over;
        setCursor(horz ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    } else {
        FResizeBlock = nullptr;
    }
}

void TcPlotLayoutViewer::DragOver(TcPlotLayoutObject* Over, TBlockObject* Band, int X, int Y)
{
    TcPlotLayoutObject* s = FSelectedBlock;
    // Over another object in the same band (same orientation and z), the drop swaps spans with it.
    if (Over)
        FOverLayoutObject = !Is<TcPlotDataView>(Over) && Over->IsHorz() == s->IsHorz() &&
                                    Over->ZOrder() == s->ZOrder() && Over != s
                                ? Over
                                : nullptr;
    if (!Band) {
        InvalidateChange();
        return;
    }
    TcPlotLayoutObject* r = FindBandObject(s, Band->Horizontal, Band->ZOrder);
    // Axes cannot change orientation, so a band of the other orientation gets no frame.
    if (Is<TcPlotAxis>(s) && s->IsHorz() != Band->Horizontal) {
        InvalidateChange();
        return;
    }
    FDragOverRefBlock2 = Band;
    // An empty band is still kept as the target; the direction keeps its previous value.
    if (!r)
        return;
    const TRect& a = Band->ARect;
    const int w = a.Right - a.Left;
    const int h = a.Bottom - a.Top;
    if (MayMerge(s, r)) {
        if (Band->ToolBar) {
            if (Y > a.Top + 2 * h / 3)
                FInsertDirection = iidBelow;
            else
                FDragOverRefBlock2 = nullptr;
        } else if (Band->Horizontal) {
            // With h = 18 and a.Top = 100: Y = 105 inserts above, 110 merges, and 115 inserts
            // below (the cut points are 106 and 112).
            FInsertDirection = Y > a.Top + 2 * h / 3 ? iidBelow : Y > a.Top + h / 3 ? iidMerge : iidAbove;
        } else {
            FInsertDirection = X < a.Left + w / 3 ? iidBelow : X < a.Left + 2 * w / 3 ? iidMerge : iidAbove;
        }
    } else if (Band->Horizontal) {
        // Objects that cannot merge split the band in halves, above or below.
        FInsertDirection = Y > a.Top + h / 2 ? iidBelow : iidAbove;
    } else {
        FInsertDirection = X < a.Left + w / 2 ? iidBelow : iidAbove;
    }
    InvalidateChange();
}

void TcPlotLayoutViewer::Resize(int X, int Y)
{
    if (!FResizeBlock)
        return;
    const bool vert = FResizeBlock->IsVert();
    const int span = vert ? FDataViewHeight : FDataViewWidth;
    // A miniature without a data-view extent gives no measure: the percentages stay.
    if (span <= 0)
        return;
    // The offset is a percentage of the data view's extent, counted upward for vertical objects.
    // It snaps to 1.25 steps: 13 px on a 400 px span gives 3.25, then 2.6 steps, rounded to 3,
    // giving 3.75.
    double p = vert ? double(FMouseDownY - Y) / span * 100 : double(X - FMouseDownX) / span * 100;
    p = double(RoundHalfEven(p / SizingStep)) * SizingStep;
    if (FSizingSide == ilssStart)
        FResizeBlock->SetStartPercent(FMouseDownStartPercent + p);
    else
        FResizeBlock->SetStopPercent(FMouseDownStopPercent + p);
    InvalidateChange();
}

void TcPlotLayoutViewer::iMouseUp(TMouseButton, TShiftState, int, int)
{
    if (!FLayoutManager)
        return;
    ForgetRemovedObjects();
    FMouseDown = false;
    // A drag commits through Drop; a resize has already been applied, so it only notifies. Either
    // way, all state is reset below.
    if (FEditMode == ilemDrag && FSelectedBlock)
        Drop();
    else if (FEditMode == ilemSize && FResizeBlock)
        DoChange();
    FEditMode = ilemNone;
    setCursor(Qt::ArrowCursor);
    FOverLayoutObject = nullptr;
    FDragOverRefBlock2 = nullptr;
    FSelectedBlock = nullptr;
    FResizeBlock = nullptr;
    InvalidateChange();
}

void TcPlotLayoutViewer::Drop()
{
    TcPlotLayoutObject* s = FSelectedBlock;
    const TBlockObject* b = FDragOverRefBlock2;
    // Priority order: swap with an object, move to the other orientation, merge, then reorder.
    if (!b)
        return;
    if (FOverLayoutObject) {
        SwapStartStop(s, FOverLayoutObject);
        DoChange();
        return;
    }
    if (b->Horizontal != s->IsHorz()) {
        if (MoveToOtherOrientation(s, *b))
            DoChange();
        return;
    }
    if (FInsertDirection == iidMerge) {
        MergeInto(s, *b);
        DoChange();
        return;
    }
    // Reordering takes the object out of the z order and inserts it next to the band's object; in
    // an empty band only its span is reset to the full 0 to 100.
    if (TcPlotLayoutObject* r = FindBandObject(s, b->Horizontal, b->ZOrder)) {
        FLayoutManager->RemoveZOrder(s);
        FLayoutManager->InsertZOrder(s, r->ZOrder(), FInsertDirection);
    }
    s->SetStartPercent(0);
    s->SetStopPercent(100);
    // The editor's pages show the new order too.
    DoChange();
}

void TcPlotLayoutViewer::SwapStartStop(TcPlotLayoutObject* A, TcPlotLayoutObject* B)
{
    // A's span is saved first, because setting A overwrites it.
    const double start = A->StartPercent();
    const double stop = A->StopPercent();
    A->SetStartStopPercent(B->StartPercent(), B->StopPercent());
    B->SetStartStopPercent(start, stop);
}

void TcPlotLayoutViewer::MergeInto(TcPlotLayoutObject* Object, const TBlockObject& Band)
{
    // The members are the band's objects apart from the dragged one, which is appended last so it
    // takes the final slice.
    std::vector<TcPlotLayoutObject*> members;
    for (int i = 0; i < FLayoutManager->Count(); ++i) {
        TcPlotLayoutObject* o = FLayoutManager->GetItem(i);
        if (!Is<TcPlotDataView>(o) && !Is<TcPlotDataViewLayout>(o) && o != Object &&
            o->IsHorz() == Band.Horizontal && o->ZOrder() == Band.ZOrder)
            members.push_back(o);
    }
    TcPlotLayoutObject* r = FindBandObject(Object, Band.Horizontal, Band.ZOrder);
    members.push_back(Object);
    // The band is split into equal slices: 3 members plus the dragged object give 0–25, 25–50,
    // 50–75 and 75–100.
    const double x = 100.0 / double(members.size());
    for (std::size_t a = 0; a < members.size(); ++a) {
        members[a]->SetStopPercent(x * double(a) + x);
        members[a]->SetStartPercent(x * double(a));
    }
    // The z order moves only when the band holds another object to merge beside.
    if (r) {
        FLayoutManager->RemoveZOrder(Object);
        FLayoutManager->InsertZOrder(Object, r->ZOrder(), iidMerge);
    }
}

bool TcPlotLayoutViewer::MoveToOtherOrientation(TcPlotLayoutObject* Object, const TBlockObject& Band)
{
    // This refuses a band with no object to insert relative to; Drop then sends no change notice.
    TcPlotLayoutObject* r = FindBandObject(Object, Band.Horizontal, Band.ZOrder);
    if (!r)
        return false;
    FLayoutManager->RemoveZOrder(Object);
    // The orientation is flipped between removal and insertion, so the object enters the new
    // side's z order.
    Object->SetHorizontal(Band.Horizontal);
    FLayoutManager->InsertZOrder(Object, r->ZOrder(), FInsertDirection);
    return true;
}

} // namespace chart
