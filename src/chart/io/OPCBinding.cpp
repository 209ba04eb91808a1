/*
 * Makes OPC the source behind two seams: each control gets a binding holding its OPC item list,
 * and each OPC channel gets a feed built from two items and a group manager. A control's items ask
 * the control whether it is designing and what type a property path has, hand each new value to
 * the control's OPCNewData, and take the control's own property changes through OutputData. A
 * channel's feed copies the channel's settings into its items, connects them on Activate, and
 * feeds single values from item 0 or pairs from the group's update.
 */
#include "chart/io/OPCBinding.h"

#include "chart/channels/ChannelFeed.h"
#include "chart/channels/PlotChannelOPC.h"
#include "chart/component/Component.h"

namespace chart
{

namespace
{

// A control's OPC items.
class TcOPCControlBinding : public TcControlBinding
{
  public:
    // A new value reaches the control as the item's position in the list, its property path, its
    // data and whether its quality is good; the callbacks capture this.
    explicit TcOPCControlBinding(TcVCLComponent& Control) : FControl(Control), FItems(&Control)
    {
        FItems.OnGetDesigning = [this] { return FControl.IsDesigning(); };
        FItems.OnGetType = [this](const QString& Path) { return FControl.GetPropertyTypeKind(Path); };
        FItems.OnNewData = [this](TcOPCItem* Item) {
            FControl.OPCNewData(FItems.FindIndex(Item), Item->PropertyName(), Item->Data(),
                                Item->GetQualityGood());
        };
    }
    // Clearing in the body destroys each item, whose destructor calls Deactivate, while the
    // control reference and the callbacks the items reach are still whole.
    ~TcOPCControlBinding() override { FItems.Clear(); }

    void ReadData(TcReader& Reader) override { FItems.ReadItems(Reader); }
    void WriteData(TcWriter& Writer) override { FItems.WriteItems(Writer); }
    bool Empty() const override { return FItems.Count() == 0; }
    bool OutputData(const QString& PropertyName, const QVariant& Value) override
    {
        // Every active item bound to the property, compared without case, sends the value;
        // inactive items are skipped, and the result is true once any item sent.
        bool sent = false;
        for (int i = 0; i < FItems.Count(); ++i) {
            TcOPCItem& item = FItems.Item(i);
            if (item.GetActive() && item.PropertyName().compare(PropertyName, Qt::CaseInsensitive) == 0) {
                item.SetData(Value);
                sent = true;
            }
        }
        return sent;
    }
    TcOPCItemManager& Items() { return FItems; }

  private:
    TcVCLComponent& FControl;
    TcOPCItemManager FItems;
};

// A channel's two items, both binding "Data", and the group a pair shares.
class TcOPCChannelFeed : public TcChannelFeed
{
  public:
    explicit TcOPCChannelFeed(TcChannelFeedTarget& Target) : FTarget(Target)
    {
        FItems.OnGetDesigning = [this] { return FTarget.FeedDesigning(); };
        FItems.OnNewData = [this](TcOPCItem* Item) { NewData(*Item); };
        // Both items bind Data, since Connect refuses an item whose property name is blank.
        for (int i = 0; i < 2; ++i)
            FItems.Item(FItems.Add()).SetPropertyName(QStringLiteral("Data"));
        FManager.OnAfterGroupUpdate = [this](TcOPCManager*, const QString&) {
            // After each group update the latest data of both items is read as doubles (a
            // non-number gives 0) and fed as one pair.
            FTarget.FeedPair(First().Data().toDouble(), Second().Data().toDouble());
        };
        // Runs last, after both items exist, since it reaches items 0 and 1 through Item, which
        // raises on a missing index.
        SettingsChanged();
    }
    ~TcOPCChannelFeed() override { FItems.Clear(); }

    void SettingsChanged() override;
    void Activate(bool Paired, bool OwnGroup, bool Suspended) override;
    void Deactivate() override
    {
        First().Deactivate();
        Second().Deactivate();
    }
    void UpdateSuspend() override
    {
        // When Activate made a group, suspension goes through group 0; otherwise only item 0 is
        // suspended or resumed.
        if (FManager.GroupCount() > 0)
            FManager.GetGroup(0).Suspend();
        else
            First().UpdateSuspend();
    }
    void UpdateResume() override
    {
        if (FManager.GroupCount() > 0)
            FManager.GetGroup(0).Resume();
        else
            First().UpdateResume();
    }
    bool Active() const override { return First().GetActive(); }
    bool QualityGood() const override { return First().GetQualityGood(); }
    TcOPCManager& Manager() { return FManager; }

  private:
    TcOPCItem& First() const { return FItems.Item(0); }
    TcOPCItem& Second() const { return FItems.Item(1); }
    // Item 1 only feeds a pair, through the group's update.
    void NewData(const TcOPCItem& Item)
    {
        bool number = false;
        const double value = Item.Data().toDouble(&number);
        if (&Item == &First() && number)
            FTarget.FeedValue(value, Item.TimeStamp());
    }
    TcChannelFeedTarget& FTarget;
    // The manager is declared after the item list so that it goes after the items.
    TcOPCItemManager FItems;
    TcOPCManager FManager;
};

// Passes each changed setting to its item (whose setter reconnects it when connected).
template <class T, class Get, class Set> void Pass(TcOPCItem& Item, const T& Value, Get get, Set set)
{
    // Comparing first keeps an unchanged setting from calling its setter, and so from reconnecting
    // an active item; the Scalar and Offset setters only store.
    if ((Item.*get)() != Value)
        (Item.*set)(Value);
}

void TcOPCChannelFeed::SettingsChanged()
{
    const TcChannelFeedSettings& s = FTarget.FeedSettings();
    TcOPCItem& first = First();
    Pass(first, s.ComputerName, &TcOPCItem::ComputerName, &TcOPCItem::SetComputerName);
    Pass(first, s.ServerName, &TcOPCItem::ServerName, &TcOPCItem::SetServerName);
    Pass(first, s.GroupName, &TcOPCItem::GroupName, &TcOPCItem::SetGroupName);
    Pass(first, s.ItemName, &TcOPCItem::ItemName, &TcOPCItem::SetItemName);
    Pass(first, s.UpdateRate, &TcOPCItem::UpdateRate, &TcOPCItem::SetUpdateRate);
    Pass(first, s.Scalar, &TcOPCItem::Scalar, &TcOPCItem::SetScalar);
    Pass(first, s.Offset, &TcOPCItem::Offset, &TcOPCItem::SetOffset);
    Pass(first, s.AutoConnect, &TcOPCItem::AutoConnect, &TcOPCItem::SetAutoConnect);
    // Item 1 takes only its name, scale and offset here; its computer, server and rate are not
    // copied, and its group is set in Activate.
    Pass(Second(), s.Item2Name, &TcOPCItem::ItemName, &TcOPCItem::SetItemName);
    Pass(Second(), s.Scalar2, &TcOPCItem::Scalar, &TcOPCItem::SetScalar);
    Pass(Second(), s.Offset2, &TcOPCItem::Offset, &TcOPCItem::SetOffset);
}

void TcOPCChannelFeed::Activate(bool Paired, bool OwnGroup, bool Suspended)
{
    TcOPCItem& first = First();
    TcOPCItem& second = Second();
    // Both handles are dropped first, so the group settings below apply to fresh connections; with
    // item 0 inactive, SetGroupName below does not reconnect it early.
    first.Deactivate();
    second.Deactivate();
    // A group left from an earlier pair would take the suspension meant for item 0.
    FManager.GroupClear();
    // Suspended signals are made so: no value arrives before the suspension.
    if (Paired && OwnGroup) {
        // The group is named after the target's address, giving each live target its own name; the
        // name is stored back in the target's settings and in item 0 so both match the group.
        const QString group = QString::asprintf("%p", static_cast<const void*>(&FTarget));
        FManager.GroupAdd(group, first.ComputerName(), first.ServerName(), first.UpdateRate());
        FTarget.FeedSettings().GroupName = group;
        first.SetGroupName(group);
        if (Suspended)
            FManager.GetGroup(0).Suspend();
    }
    // Item 0 connects suspended itself only when no group exists; a created group was already
    // suspended above, so the item connects normally inside it.
    if (Suspended && FManager.GroupCount() == 0)
        first.ActivateSuspend();
    else
        first.Activate();
    if (Paired) {
        second.SetGroupName(first.GroupName());
        second.Activate();
    }
}

class TcOPCFeedSource : public TcChannelFeedSource
{
  public:
    bool Available() const override { return !TcOPCDLL::OPCDLLMissing(); }
    std::unique_ptr<TcChannelFeed> MakeFeed(TcChannelFeedTarget& Target) override
    {
        return std::make_unique<TcOPCChannelFeed>(Target);
    }
};

TcOPCFeedSource gFeedSource;

} // namespace

void InstallOPCBinding()
{
    SetControlBindingMaker(
        [](TcVCLComponent& Control) { return std::make_unique<TcOPCControlBinding>(Control); });
    SetChannelFeedSource(&gFeedSource);
}

void UninstallOPCBinding()
{
    SetControlBindingMaker({});
    // Only a source still pointing at this one is removed, so a source installed by others
    // afterwards stays.
    if (ChannelFeedSource() == &gFeedSource)
        SetChannelFeedSource(nullptr);
}

TcOPCItemManager& OPCItems(TcVCLComponent& Control)
{
    if (auto* binding = dynamic_cast<TcOPCControlBinding*>(Control.Binding()))
        return binding->Items();
    // No OPC binding yet (none, or one of another kind): a new one is made and attached, and the
    // items' reference is taken before the move empties the pointer.
    auto binding = std::make_unique<TcOPCControlBinding>(Control);
    TcOPCItemManager& items = binding->Items();
    Control.AttachBinding(std::move(binding));
    return items;
}

TcOPCManager* OPCGroups(const TcPlotChannelOPC& Channel)
{
    auto* feed = dynamic_cast<TcOPCChannelFeed*>(Channel.OPCFeed());
    return feed ? &feed->Manager() : nullptr;
}

} // namespace chart
