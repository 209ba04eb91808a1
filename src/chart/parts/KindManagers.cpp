/*
 * Creates the objects of the axis and channel managers and fills in defaults for new axes,
 * channels, data views, cursors and limits. It also picks each new channel's colour and gives the
 * chart owner its default axis lookups and select-mode test through the master manager.
 * CreateObjectFor builds an object of the manager's kind, and ApplyDefaults then seeds it from its
 * own name and from the first axis names or the first items of related managers. Managers that
 * refer to other managers handle each removal notice themselves before passing it on to the base.
 */
#include "chart/parts/KindManagers.h"

#include "chart/objects/MasterManager.h"

namespace chart
{

const TColor ChannelPalette[30] = {
    0x0000FF, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFFFFFF, 0x000080, 0x008000, 0x008080,
    0x800000, 0x800080, 0x808000, 0x808080, 0x0000C0, 0x00C000, 0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000,
    0xC0C0C0, 0x0080FF, 0x8000FF, 0x8080FF, 0xFF0080, 0xFF8000, 0xFF8080, 0x00FF80, 0x80FF00, 0x80FF80};

TcPlotObject* TcPlotXAxisManager::CreateObjectFor(TcPlotOwner* AOwner, const TcPlotHandlers& Handlers)
{
    // The strip-chart flag comes from the owner and is false when there is no owner.
    return new TcPlotXAxis(AOwner, Handlers, AOwner && AOwner->IsStripChart());
}
void TcPlotXAxisManager::ApplyDefaults(TcPlotXAxis* o)
{
    o->SetTitle(o->Name());
}
TcPlotObject* TcPlotYAxisManager::CreateObjectFor(TcPlotOwner* AOwner, const TcPlotHandlers& Handlers)
{
    return new TcPlotYAxis(AOwner, Handlers);
}
void TcPlotYAxisManager::ApplyDefaults(TcPlotYAxis* o)
{
    o->SetTitle(o->Name());
}

TcPlotObject* TcPlotChannelManager::CreateObjectFor(TcPlotOwner* AOwner, const TcPlotHandlers& Handlers)
{
    // ChannelClass is the factory for channels and must be assigned before any channel is created.
    // Without it the manager raises the library error instead of filing nothing.
    if (!ChannelClass)
        throw EChartError(QStringLiteral("Channel Class not Assigned"));
    return ChannelClass(AOwner, Handlers);
}

void TcPlotChannelManager::NotificationRemove(TcPersistent* AObject)
{
    // The removed object goes to the axis-link side first, and only then to the kind manager's own
    // removal.
    ForgetManager(AObject);
    TcPlotKindManager::NotificationRemove(AObject);
}

void TcPlotChannelManager::ApplyDefaults(TcPlotChannelCustom* o)
{
    o->SetTitleText(o->Name());
    o->SetColor(GetNextChannelColor());
    // An empty first axis name leaves the channel's own axis name as it is. The same holds for the
    // Y axis below.
    if (!FirstXAxisName().isEmpty())
        o->SetXAxisName(FirstXAxisName());
    if (!FirstYAxisName().isEmpty())
        o->SetYAxisName(FirstYAxisName());
}

TColor TcPlotChannelManager::GetNextChannelColor() const
{
    // With fewer than two filed channels the colour is always red, whatever the palette holds.
    if (Count() < 2)
        return fw::clRed;
    int counts[30] = {};
    for (const TcPlotObject* o : FList) {
        const TColor c = static_cast<const TcPlotChannelCustom*>(o)->Color();
        // A colour that is not in the palette is counted nowhere, so it does not hold back any
        // palette entry.
        for (int i = 0; i < 30; ++i)
            if (ChannelPalette[i] == c) {
                ++counts[i]; // the palette's colours differ
                break;
            }
    }
    // This takes the first least-used entry. If entries 0 and 1 are used once and the rest not at
    // all, the minimum is 0 and entry 2 is returned. If all 30 are used once, entry 0 comes back.
    const int smallest = *std::min_element(std::begin(counts), std::end(counts));
    for (int i = 0; i < 30; ++i)
        if (counts[i] == smallest)
            return ChannelPalette[i];
    return fw::clRed;
}

void TcPlotDataViewManager::NotificationRemove(TcPersistent* AObject)
{
    ForgetManager(AObject);
    TcPlotKindManager::NotificationRemove(AObject);
}

void TcPlotDataViewManager::ApplyDefaults(TcPlotDataView* o)
{
    if (!FirstXAxisName().isEmpty())
        o->SetGridXAxisName(FirstXAxisName());
    if (!FirstYAxisName().isEmpty())
        o->SetGridYAxisName(FirstYAxisName());
}

void TcPlotDataCursorManager::NotificationRemove(TcPersistent* AObject)
{
    // Both links are cleared when their manager goes away, so ApplyDefaults never follows a
    // removed manager.
    if (AObject == FChannelManager)
        FChannelManager = nullptr;
    if (AObject == FDataViewManager)
        FDataViewManager = nullptr;
    TcPlotKindManager::NotificationRemove(AObject);
}

void TcPlotDataCursorManager::ApplyDefaults(TcPlotDataCursor* o)
{
    // Each default is applied only when its manager is linked and holds at least one item;
    // otherwise the cursor keeps its own setting.
    if (FDataViewManager && FDataViewManager->Count() > 0)
        o->SetDataView(static_cast<TcPlotDataView*>(FDataViewManager->Item(0)));
    if (FChannelManager && FChannelManager->Count() > 0)
        o->SetChannelName(FChannelManager->Item(0)->Name());
}

void TcPlotLimitManager::NotificationRemove(TcPersistent* AObject)
{
    ForgetManager(AObject);
    TcPlotKindManager::NotificationRemove(AObject);
}

void TcPlotLimitManager::ApplyDefaults(TcPlotLimit* o)
{
    if (!FirstXAxisName().isEmpty())
        o->SetXAxisName(FirstXAxisName());
    if (!FirstYAxisName().isEmpty())
        o->SetYAxisName(FirstYAxisName());
}

// The manager of all objects.

// The owner's default lookups, which reach the axes and the toolbar by their managers.

TcPlotAxis* TcPlotOwner::GetXAxisByName(const QString& Name)
{
    auto* m = Master().XAxisManager();
    // The cast relies on the X-axis manager filing only axes. The result is null when the manager
    // is absent or when no object has that name.
    return m ? static_cast<TcPlotAxis*>(m->GetObjectByName(Name)) : nullptr;
}

TcPlotAxis* TcPlotOwner::GetYAxisByName(const QString& Name)
{
    auto* m = Master().YAxisManager();
    return m ? static_cast<TcPlotAxis*>(m->GetObjectByName(Name)) : nullptr;
}

bool TcPlotOwner::SelectModeActive()
{
    auto* m = Master().ToolBarManager();
    // The checks short-circuit, so GetItem(0) is reached only after Count confirms that there is a
    // toolbar.
    return m && m->Count() > 0 && m->GetItem(0)->SelectActive();
}

} // namespace chart
