/*
 * Tracks the chart's layout objects, such as axes, toolbars, legends, labels and data views, in
 * numbered z-order bands per orientation, and sorts them into four side lists around the plot.
 * NotificationInsert and DoObjectRemoved keep the bands packed through InsertZOrder and
 * RemoveZOrder, and both of those end in RebuildSideLists. Two placeholder data views made in
 * Announce split each orientation: objects ordered above the placeholder go to the top or right
 * list, the rest to the bottom or left. FEnabled gates all of it: while it is false, inserts and
 * removals skip the renumbering and RebuildSideLists returns at once.
 */
#include "chart/objects/LayoutManager.h"
#include "chart/parts/KindManagers.h"

#include "chart/axes/PlotAxis.h"

#include <limits>

namespace chart
{

TcPlotLayoutManager::TcPlotLayoutManager(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotObjectManagerCustom(AOwner, handlers)
{
}

TcPlotLayoutManager::~TcPlotLayoutManager()
{
    // Deleting is a no-op after Dispose, which has already freed both placeholders and set the
    // pointers to null.
    delete FDataViewHorz;
    delete FDataViewVert;
}

void TcPlotLayoutManager::Announce()
{
    TcPlotObjectManagerCustom::Announce();
    // FEnabled stays false while the placeholders are inserted, so NotificationInsert does not
    // pass them through InsertZOrder and each keeps the z-order 1 set here, and RebuildSideLists
    // does not run with a placeholder still null.
    FEnabled = false;
    FDataViewHorz = new TcPlotDataViewHorz(FOwner, FHandlers);
    FDataViewHorz->SetHorizontal(true);
    FDataViewHorz->SetZOrder(1);
    FDataViewHorz->SetName(QStringLiteral("Data View"));
    FDataViewHorz->DoInsert();
    FDataViewVert = new TcPlotDataViewVert(FOwner, FHandlers);
    FDataViewVert->SetHorizontal(false);
    FDataViewVert->SetZOrder(1);
    FDataViewVert->SetName(QStringLiteral("Data View"));
    FDataViewVert->DoInsert();
    FEnabled = true;
}

void TcPlotLayoutManager::Dispose()
{
    FreeObject(FDataViewHorz);
    FDataViewHorz = nullptr;
    FreeObject(FDataViewVert);
    FDataViewVert = nullptr;
    TcPlotObjectManagerCustom::Dispose();
}

// The layout manager only mirrors objects that the other managers create, so asking it to create
// one is an error.
TcPlotObject* TcPlotLayoutManager::CreateObjectFor(TcPlotOwner*, const TcPlotHandlers&)
{
    throw EChartError(QStringLiteral("Object Manager does not support creation of objects"));
}

TcPlotLayoutObject* TcPlotLayoutManager::GetItem(int Index) const
{
    auto* o = dynamic_cast<TcPlotLayoutObject*>(Item(Index));
    if (!o)
        throw EChartError(QStringLiteral("Invalid class typecast"));
    return o;
}

void TcPlotLayoutManager::NotificationInsert(TcPlotObject* AObject)
{
    // Objects that are not layout objects are ignored, so FList holds only TcPlotLayoutObject
    // instances; Others and RebuildSideLists rely on this when they static_cast.
    auto* o = dynamic_cast<TcPlotLayoutObject*>(AObject);
    if (!o)
        return;
    InsertObject(o);
    // Only these kinds rebuild the side lists when their layout changes; other layout objects are
    // re-sorted only on the next insert, remove or enable.
    if (dynamic_cast<TcPlotAxis*>(o) || dynamic_cast<TcPlotToolBar*>(o) || dynamic_cast<TcPlotLegend*>(o) ||
        dynamic_cast<TcPlotDataView*>(o) || dynamic_cast<TcPlotLabel*>(o))
        o->OnLayoutChange = [this](TcPersistent*) { RebuildSideLists(); };
    // X axes run horizontally unless the X and Y axes are swapped, and Y axes the other way round.
    if (dynamic_cast<TcPlotXAxis*>(o))
        o->SetHorizontal(!FXYAxesReverse);
    else if (dynamic_cast<TcPlotYAxis*>(o))
        o->SetHorizontal(FXYAxesReverse);
    if (FEnabled)
        InsertZOrder(o, 0, iidMerge);
}

void TcPlotLayoutManager::DoObjectRemoved(TcPlotObject* AObject)
{
    auto* o = dynamic_cast<TcPlotLayoutObject*>(AObject);
    if (!o)
        return;
    // An object sits in at most one side list, so removing it from all four needs no check of
    // which one.
    FTopList.Remove(o);
    FBottomList.Remove(o);
    FLeftList.Remove(o);
    FRightList.Remove(o);
    if (FEnabled)
        RemoveZOrder(o);
}

// Returns the peers that share the object's orientation; bands are numbered separately for
// horizontal and vertical objects.
std::vector<TcPlotLayoutObject*> TcPlotLayoutManager::Others(const TcPlotLayoutObject* o) const
{
    std::vector<TcPlotLayoutObject*> out;
    for (TcPlotObject* x : FList) {
        auto* l = static_cast<TcPlotLayoutObject*>(x);
        if (l != o && l->Horizontal() == o->Horizontal())
            out.push_back(l);
    }
    return out;
}

void TcPlotLayoutManager::InsertZOrder(TcPlotLayoutObject* NewObject, int Value, TcInsertDirection Direction)
{
    const auto others = Others(NewObject);
    // In merge mode the object joins band Value unless a non-data-view peer already in that band
    // overlaps its start-stop span, for example peers at 0..50 and 40..100 conflict.
    if (Direction == iidMerge) {
        bool conflict = false;
        for (TcPlotLayoutObject* o : others) {
            if (o->ZOrder() != Value || dynamic_cast<TcPlotDataView*>(o))
                continue;
            const bool overlap =
                o->StartPercent() < NewObject->StopPercent() && o->StopPercent() > NewObject->StartPercent();
            // Equal spans also count, so two zero-width objects both at 50..50 conflict although
            // the strict overlap test misses them.
            const bool same = o->StartPercent() == NewObject->StartPercent() &&
                              o->StopPercent() == NewObject->StopPercent();
            if (overlap || same)
                conflict = true;
        }
        if (!conflict) {
            NewObject->SetZOrder(Value);
            RebuildSideLists();
            return;
        }
    }
    // On a conflict, or for another direction, the bands open a gap: below-insertion shifts every
    // band >= Value up one and the object takes Value; iidAbove shifts bands > Value and the
    // object takes Value + 1. Example: bands 0, 1, 2 and a merge conflict at 0 give 1, 2, 3 with
    // the new object at 0.
    for (TcPlotLayoutObject* o : others) {
        if (dynamic_cast<TcPlotDataView*>(o))
            continue;
        // A band order read from a file may sit at the end of int: it stays there, never wraps.
        if ((Direction == iidAbove ? o->ZOrder() > Value : o->ZOrder() >= Value) &&
            o->ZOrder() < std::numeric_limits<int>::max())
            o->SetZOrder(o->ZOrder() + 1);
    }
    NewObject->SetZOrder(Direction == iidAbove && Value < std::numeric_limits<int>::max() ? Value + 1
                                                                                          : Value);
    RebuildSideLists();
}

void TcPlotLayoutManager::RemoveZOrder(TcPlotLayoutObject* AObject)
{
    const auto others = Others(AObject);
    bool shared = false;
    // The gap is closed only when the leaving object was alone in its band. Example: with bands 0,
    // 1, 2, 3 and the sole member of 1 removed, 2 becomes 1 and 3 becomes 2.
    for (TcPlotLayoutObject* o : others)
        if (!dynamic_cast<TcPlotDataView*>(o) && o->ZOrder() == AObject->ZOrder())
            shared = true;
    if (!shared)
        for (TcPlotLayoutObject* o : others)
            if (o->ZOrder() > AObject->ZOrder())
                o->SetZOrder(o->ZOrder() - 1);
    RebuildSideLists();
}

// Builds the sort key for the side lists: z-order then start percent, each zero-padded to three
// digits so that text order matches number order for values 0 to 999; z-order 2 at 40 percent
// gives "002040".
QString TcPlotLayoutManager::SideKey(const TcPlotLayoutObject* o)
{
    return QString::number(o->ZOrder()).rightJustified(3, QLatin1Char('0')) +
           QString::number(RoundHalfEven(o->StartPercent())).rightJustified(3, QLatin1Char('0'));
}

// Counts the distinct bands in a sorted side list by reading the z-order back from the first three
// key characters; keys "001000", "001050" and "003000" give 2. An empty list gives 0.
int TcPlotLayoutManager::UniqueCount(const TcSortedKeyList<TcPlotLayoutObject*>& list)
{
    int count = 0;
    int previous = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const int band = list.Key(i).left(3).toInt();
        if (i == 0 || band > previous)
            ++count;
        previous = band;
    }
    return count;
}

void TcPlotLayoutManager::RebuildSideLists()
{
    // Also returns while the placeholders do not exist yet, that is before Announce has made them
    // or after Dispose.
    if (!FEnabled || !FDataViewHorz || !FDataViewVert)
        return;
    FTopList.Clear();
    FBottomList.Clear();
    FLeftList.Clear();
    FRightList.Clear();
    for (TcPlotObject* x : FList) {
        auto* o = static_cast<TcPlotLayoutObject*>(x);
        // The data views and the placeholders are the plot area itself and belong to no side.
        if (dynamic_cast<TcPlotDataView*>(o) || dynamic_cast<TcPlotDataViewLayout*>(o))
            continue;
        const TcPlotLayoutObject* placeholder = o->Horizontal()
                                                    ? static_cast<TcPlotLayoutObject*>(FDataViewHorz)
                                                    : static_cast<TcPlotLayoutObject*>(FDataViewVert);
        // The side is decided against the placeholder of the same orientation; SetReverseSide
        // tells the object which side it ended up on.
        const bool reverse = o->ZOrder() > placeholder->ZOrder();
        o->SetReverseSide(reverse);
        auto& list =
            o->Horizontal() ? (reverse ? FTopList : FBottomList) : (reverse ? FRightList : FLeftList);
        list.Add(SideKey(o), o);
    }
    FTopUniqueCount = UniqueCount(FTopList);
    FBottomUniqueCount = UniqueCount(FBottomList);
    FLeftUniqueCount = UniqueCount(FLeftList);
    FRightUniqueCount = UniqueCount(FRightList);
}

// Counts the visible entries of one side list; hidden objects stay in the lists and in the unique
// counts.
int TcPlotLayoutManager::VisibleCount(const TcSortedKeyList<TcPlotLayoutObject*>& AList) const
{
    int n = 0;
    for (int i = 0; i < AList.Count(); ++i)
        if (AList.Item(i)->Visible())
            ++n;
    return n;
}

void TcPlotLayoutManager::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // The lists are not maintained while disabled, so they are rebuilt in full when enabling.
    if (Value)
        RebuildSideLists();
}

void TcPlotLayoutManager::SetXYAxesReverse(bool Value)
{
    if (Value == FXYAxesReverse)
        return;
    FXYAxesReverse = Value;
    if (!FEnabled)
        return;
    // The axes are collected sorted by their z-order key, so they are moved one by one in that
    // order.
    TcSortedKeyList<TcPlotAxis*> axes;
    for (TcPlotObject* x : FList)
        if (auto* a = dynamic_cast<TcPlotAxis*>(x))
            axes.Add(QString::number(a->ZOrder()), a);
    for (int i = 0; i < axes.Count(); ++i) {
        TcPlotAxis* a = axes.Item(i);
        // Each axis leaves the bands of its old orientation first, so that gap closes among its
        // old peers, and is then merged at band 0 of its new orientation.
        RemoveZOrder(a);
        a->SetHorizontal(dynamic_cast<TcPlotXAxis*>(a) ? !Value : Value);
        InsertZOrder(a, 0, iidMerge);
    }
}

} // namespace chart
