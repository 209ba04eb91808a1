/*
 * Keeps each chart object kind in a vector of object pointers: it names new objects, finds them by
 * name without regard to case, and reads and writes them as nested property lists. An object joins
 * a list when its DoInsert calls the OnInsert handler, which leads to NotificationInsert and then
 * InsertObject. It leaves through NotificationRemove. The owning manager also disposes and deletes
 * what it holds, and tells the remaining objects about each removal. The all-objects manager only
 * passes input on to objects that are both user-selected and enabled. Check objects get a private
 * owner that answers the chart's queries, plus four no-op handlers.
 */
#include "chart/objects/ObjectManagers.h"

#include <QStringView>

#include <memory>

namespace chart
{

namespace
{
// The owner of objects made for a check: it answers what the chart would (names, axes, kinds,
// settings) and takes in nothing (events, repaints, tracking, commands keep the base's nothing).
class TcPlotCheckOwner : public TcPlotOwner
{
  public:
    // Holds a reference, so it is valid only while the chart lives; the manager builds it from
    // *FOwner and keeps it in FCheckOwner.
    explicit TcPlotCheckOwner(TcPlotOwner& Chart) : FChart(Chart) {}
    // Each query is passed to the real chart unchanged, so a check object sees the same master,
    // axes and settings as a filed one.
    TcPlotMasterManager& Master() override { return FChart.Master(); }
    QString TranslateText(const QString& Text) override { return FChart.TranslateText(Text); }
    TcPlotAxis* GetXAxisByName(const QString& Name) override { return FChart.GetXAxisByName(Name); }
    TcPlotAxis* GetYAxisByName(const QString& Name) override { return FChart.GetYAxisByName(Name); }
    bool IsXYPlot() const override { return FChart.IsXYPlot(); }
    bool IsStripChart() const override { return FChart.IsStripChart(); }
    fw::TCustomImageList* ImageList(int Index) override { return FChart.ImageList(Index); }
    bool ToolBarCommandAvailable(int Type) const override { return FChart.ToolBarCommandAvailable(Type); }
    const fw::TFont* HintsFontOf() override { return FChart.HintsFontOf(); }
    bool ClipAnnotationsToAxesOf() const override { return FChart.ClipAnnotationsToAxesOf(); }
    QChar DataFileSeparatorOf() const override { return FChart.DataFileSeparatorOf(); }
    bool DifferentialPropertySaveOf() const override { return FChart.DifferentialPropertySaveOf(); }
    bool UserCanAddRemoveChannelsOf() const override { return FChart.UserCanAddRemoveChannelsOf(); }
    bool EditorStaysOnTopOf() const override { return FChart.EditorStaysOnTopOf(); }

  private:
    TcPlotOwner& FChart;
};
} // namespace

TcPlotObjectManagerCustom::TcPlotObjectManagerCustom(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : FOwner(AOwner), FHandlers(handlers)
{
    // Throws EChartError when the owner is null or any of the four handlers is empty, so every
    // later handler call in Announce can rely on them.
    CheckHandlers(AOwner, handlers, "Owner must be Assigned");
}

std::unique_ptr<TcPlotObject> TcPlotObjectManagerCustom::CreateCheckObject()
{
    // Built once on first use and then reused; with a null FOwner it stays null and the object is
    // created without an owner.
    if (FOwner && !FCheckOwner)
        FCheckOwner = std::make_unique<TcPlotCheckOwner>(*FOwner);
    // These are no-op lambdas rather than empty handlers, because CheckHandlers in object
    // constructors rejects empty ones; calls to them go nowhere, so the object's DoInsert never
    // files it.
    const TcObjectHandler none = [](TcPersistent*) {};
    return std::unique_ptr<TcPlotObject>(CreateObjectFor(FCheckOwner.get(), {none, none, none, none}));
}

void TcPlotObjectManagerCustom::Announce()
{
    FHandlers.OnInsert(this);
}

void TcPlotObjectManagerCustom::Dispose()
{
    // Objects go first, while the master still knows this manager. The handlers are then reset, so
    // a later NotificationRemove finds OnChange empty and fires nothing.
    Clear();
    if (FHandlers.OnRemove)
        FHandlers.OnRemove(this);
    FHandlers = {};
}

void TcPlotObjectManagerCustom::NotificationRemove(TcPersistent* AObject)
{
    // InsertObject never files a pointer twice, so the first match found is the only one; a
    // pointer not in the list triggers no hook and no OnChange.
    for (int i = int(FList.size()) - 1; i >= 0; --i)
        if (FList[std::size_t(i)] == AObject) {
            FList.erase(FList.begin() + i);
            DoObjectRemoved(static_cast<TcPlotObject*>(AObject));
            if (FHandlers.OnChange)
                FHandlers.OnChange(this);
            return;
        }
}

void TcPlotObjectManagerCustom::NotificationRename(TcPlotObject* AObject)
{
    // Loops over a copy, so an object that adds or removes objects during the call cannot
    // invalidate the loop.
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        o->NotificationRename(AObject);
}

void TcPlotObjectManagerCustom::NotificationSetFocus(TcPlotObject* AObject)
{
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        o->NotificationSetFocus(AObject);
}

void TcPlotObjectManagerCustom::Delete(int Index)
{
    // Only drops the pointer: the object is neither disposed nor deleted, and no handler fires.
    if (Index < 0 || Index >= Count())
        throw EChartError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FList.erase(FList.begin() + Index);
}

void TcPlotObjectManagerCustom::InsertObject(TcPlotObject* AObject)
{
    // A repeated insert of the same pointer is ignored, so the list keeps insertion order without
    // duplicates.
    if (std::find(FList.begin(), FList.end(), AObject) == FList.end())
        FList.push_back(AObject);
}

namespace
{
// Decimal digits after optional leading blanks, nothing else.
bool NameNumber(QStringView rest, long long& n)
{
    // Example: " 12" gives 12, while "", "   " and "12a" fail; values above 2147483647 are
    // rejected, and the check at each step keeps n*10+9 inside long long.
    qsizetype i = 0;
    while (i < rest.size() && rest[i] == QLatin1Char(' '))
        ++i;
    if (i == rest.size())
        return false;
    n = 0;
    for (; i < rest.size(); ++i) {
        if (rest[i] < QLatin1Char('0') || rest[i] > QLatin1Char('9'))
            return false;
        n = n * 10 + (rest[i].unicode() - '0');
        if (n > 2147483647)
            return false;
    }
    return true;
}
} // namespace

// Example: with base "Channel" and objects "Channel 1", "channel 3" and "Channel X", the highest
// number is 3, giving "Channel 4"; an empty list gives "Channel 1". "Channel3" also counts,
// because the blank is optional.
QString TcPlotObjectManagerCustom::GetNextName() const
{
    const QString base = GetBaseName();
    long long highest = 0;
    for (const TcPlotObject* o : FList) {
        if (!o->Name().startsWith(base, Qt::CaseInsensitive))
            continue;
        long long n;
        if (NameNumber(QStringView(o->Name()).mid(base.size()), n) && n > highest)
            highest = n;
    }
    return base + QLatin1Char(' ') + QString::number(highest + 1);
}

// Returns -1 when the pointer is not in the list.
int TcPlotObjectManagerCustom::GetIndex(const TcPlotObject* AObject) const
{
    auto it = std::find(FList.begin(), FList.end(), AObject);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

TcPlotObject* TcPlotObjectManagerCustom::GetObjectByName(const QString& Text) const
{
    const int i = GetIndexByName(Text);
    return i < 0 ? nullptr : FList[std::size_t(i)];
}

// The first name matching without regard to case wins; no match gives -1, and GetObjectByName then
// returns null.
int TcPlotObjectManagerCustom::GetIndexByName(const QString& Text) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i]->Name().compare(Text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TcPlotObjectManagerCustom::WriteToStream(TcWriter& Writer)
{
    Writer.WriteListBegin();
    for (TcPlotObject* o : FList) {
        Writer.WriteListBegin();
        WriteObjectProperties(Writer, *o);
        Writer.WriteListEnd();
    }
    Writer.WriteListEnd();
}

// Clear runs first, so the old objects go even when the value turns out not to be a list.
void TcPlotObjectManagerCustom::ReadFromStream(TcReader& Reader)
{
    Clear();
    if (Reader.NextValue() != TcValueType::List) {
        Reader.SkipValue();
        return;
    }
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        Reader.ReadListBegin();
        // Properties are read before DoInsert, so a stored Name is already set; NotificationInsert
        // then neither renames the object nor applies the defaults, since it does both only for an
        // empty name.
        std::unique_ptr<TcPlotObject> o(CreateObject());
        ReadObjectProperties(Reader, *o);
        Reader.ReadListEnd();
        // Ownership passes to the list only at filing; if reading throws, the unique_ptr deletes
        // the unfiled object.
        o.release()->DoInsert();
    }
    Reader.ReadListEnd();
}

TcPlotObject* TcPlotObjectManagerCustom::Item(int Index) const
{
    // Throws EChartError carrying the bad index rather than reading out of range.
    if (Index < 0 || Index >= Count())
        throw EChartError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FList[std::size_t(Index)];
}

// Owning managers.

TcPlotObjectOwnedManager::~TcPlotObjectOwnedManager()
{
    // Objects still held when the manager goes are freed without telling anyone.
    for (TcPlotObject* o : FList)
        delete o;
}

// Each Dispose usually fires OnRemove, which leads back to NotificationRemove and removes the
// object. When the list is unchanged, it is erased here so the loop still ends; each object is
// then deleted.
void TcPlotObjectOwnedManager::Clear()
{
    while (!FList.empty()) {
        TcPlotObject* o = FList.front();
        const std::size_t before = FList.size();
        o->Dispose();
        if (FList.size() == before && !FList.empty() && FList.front() == o)
            FList.erase(FList.begin()); // not announced anywhere: forget it here
        delete o;
    }
}

void TcPlotObjectOwnedManager::NotificationRemove(TcPersistent* AObject)
{
    // Skips its own removal. Every other listed object then learns that o is going, before the
    // base drops o from the list.
    if (AObject == this)
        return;
    if (auto* o = dynamic_cast<TcPlotObject*>(AObject))
        for (TcPlotObject* other : std::vector<TcPlotObject*>(FList))
            if (other != o)
                other->NotificationRemove(o);
    TcPlotObjectManagerCustom::NotificationRemove(AObject);
}

// Links to the first axes.

QString TcPlotAxisLinks::FirstXAxisName() const
{
    // Gives an empty string when no manager is linked or the manager has no axes.
    return FXAxisManager && FXAxisManager->Count() > 0 ? FXAxisManager->Item(0)->Name() : QString();
}
QString TcPlotAxisLinks::FirstYAxisName() const
{
    return FYAxisManager && FYAxisManager->Count() > 0 ? FYAxisManager->Item(0)->Name() : QString();
}
void TcPlotAxisLinks::ForgetManager(TcPersistent* AObject)
{
    // Both links are tested, so one manager used for both axes is cleared from each.
    if (AObject == FXAxisManager)
        FXAxisManager = nullptr;
    if (AObject == FYAxisManager)
        FYAxisManager = nullptr;
}

// Because of this, CreateObject, CreateCheckObject and ReadFromStream all throw on the all-objects
// manager.
TcPlotObject* TcPlotObjectManager::CreateObjectFor(TcPlotOwner*, const TcPlotHandlers&)
{
    throw EChartError(QStringLiteral("Object Manager does not support creation of objects"));
}

void TcPlotObjectManager::ClearAllUserSelections()
{
    // SetUserSelected(false) triggers a repaint request and the focus-lost hook on each object
    // that was selected.
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        o->SetUserSelected(false);
}

void TcPlotObjectManager::SetShiftState(TShiftState Value)
{
    for (TcPlotObject* o : FList)
        o->SetShiftState(Value);
}

void TcPlotObjectManager::MouseDownFocusObjects(TMouseButton Button, TShiftState Shift, int X, int Y,
                                                int ScreenX, int ScreenY, TcPopupMenu* Menu)
{
    // Only objects that are both user-selected and enabled get input; the copy protects the loop
    // from handlers that change the list.
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        if (o->UserSelected() && o->Enabled())
            o->iMouseDown(Button, Shift, X, Y, ScreenX, ScreenY, Menu);
}

void TcPlotObjectManager::MouseMoveFocusObjects(const TcHintData& Hint, TShiftState Shift, int X, int Y,
                                                int ScreenX, int ScreenY, bool DblClickActive)
{
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        if (o->UserSelected() && o->Enabled()) {
            // Each object gets its own copy of Hint, so one object's changes never reach the next
            // object or the caller.
            TcHintData copy = Hint;
            o->iMouseMove(copy, Shift, X, Y, ScreenX, ScreenY, DblClickActive);
        }
}

void TcPlotObjectManager::MouseUpFocusObjects(TMouseButton Button, TShiftState Shift, int X, int Y,
                                              int ScreenX, int ScreenY, bool DblClickActive,
                                              TcPopupMenu* Menu)
{
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        if (o->UserSelected() && o->Enabled())
            o->iMouseUp(Button, Shift, X, Y, ScreenX, ScreenY, DblClickActive, Menu);
}

void TcPlotObjectManager::KeyDownFocusObjects(Word& CharCode, TShiftState Shift, TcPopupMenu* Menu)
{
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        if (o->UserSelected() && o->Enabled())
            o->iKeyDown(CharCode, Shift, Menu);
}

bool TcPlotObjectManager::MouseWheelFocusObjects(int WheelDelta, TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    for (TcPlotObject* o : std::vector<TcPlotObject*>(FList))
        if (o->UserSelected() && o->Enabled())
            handled = o->iMouseWheel(WheelDelta, Shift, MousePos) || handled;
    return handled;
}

void TcPlotObjectManager::ShutDownSetup()
{
    // Clears OnRemove, OnChange and OnLayoutChange on every object, so disposals during shut-down
    // fire nothing.
    for (TcPlotObject* o : FList)
        o->ClearNotifications();
}

} // namespace chart
