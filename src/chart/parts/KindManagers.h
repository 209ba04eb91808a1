// The managers of each kind of chart object (toolbars, legends, tables, axes, channels, data views,
// cursors, limits, labels, annotations): each files the objects of its class and gives a new one its
// name and defaults. The master manager makes them; objects below reach them through the owner.
#pragma once

#include "chart/axes/PlotAxis.h"
#include "chart/channels/PlotChannelCustom.h"
#include "chart/objects/ObjectManagers.h"
#include "chart/parts/PlotObjectKinds.h"

#include <functional>

namespace chart
{

class TcPlotToolBarManager : public TcPlotKindManager<TcPlotToolBar>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    // This is the base from which the kind manager builds new toolbar names. The other managers
    // below give their own base in the same way.
    QString GetBaseName() const override { return QStringLiteral("Toolbar"); }
};
class TcPlotLegendManager : public TcPlotKindManager<TcPlotLegend>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Legend"); }
};
class TcPlotTableManager : public TcPlotKindManager<TcPlotTable>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Table"); }
};

class TcPlotXAxisManager : public TcPlotKindManager<TcPlotXAxis>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    // Only the two axis managers and the channel manager replace CreateObjectFor. The other
    // managers keep the kind manager's own creation.
    QString GetBaseName() const override { return QStringLiteral("X-Axis"); }

  protected:
    TcPlotObject* CreateObjectFor(TcPlotOwner* AOwner, const TcPlotHandlers& Handlers) override;
    // A new axis takes its own name as its title.
    void ApplyDefaults(TcPlotXAxis* o) override;
};
class TcPlotYAxisManager : public TcPlotKindManager<TcPlotYAxis>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Y-Axis"); }

  protected:
    TcPlotObject* CreateObjectFor(TcPlotOwner* AOwner, const TcPlotHandlers& Handlers) override;
    void ApplyDefaults(TcPlotYAxis* o) override;
};

// Through TcPlotAxisLinks this manager gets FirstXAxisName and FirstYAxisName, which it uses to
// point new channels at the first axes. The data view and limit managers below use the same base.
class TcPlotChannelManager : public TcPlotKindManager<TcPlotChannelCustom>, public TcPlotAxisLinks
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Channel"); }
    void NotificationRemove(TcPersistent* AObject) override;
    // Returns red for fewer than two channels. Otherwise it returns the first palette colour that
    // the fewest filed channels use.
    TColor GetNextChannelColor() const;
    // This is the factory that CreateObjectFor calls with the owner and handlers. It must be set
    // before a channel is created.
    TcChannelClass ChannelClass;

  protected:
    TcPlotObject* CreateObjectFor(TcPlotOwner* AOwner, const TcPlotHandlers& Handlers) override;
    void ApplyDefaults(TcPlotChannelCustom* o) override;
};

class TcPlotDataViewManager : public TcPlotKindManager<TcPlotDataView>, public TcPlotAxisLinks
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Data View"); }
    void NotificationRemove(TcPersistent* AObject) override;

  protected:
    // Only the grid axis names are seeded, and only when the first axis names are not empty.
    void ApplyDefaults(TcPlotDataView* o) override;
};

class TcPlotDataCursorManager : public TcPlotKindManager<TcPlotDataCursor>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Cursor"); }
    void NotificationRemove(TcPersistent* AObject) override;
    // These links are public and start null. NotificationRemove clears each one when its manager
    // is removed, and ApplyDefaults skips a null link.
    TcPlotObjectManagerCustom* FChannelManager = nullptr;
    TcPlotObjectManagerCustom* FDataViewManager = nullptr;

  protected:
    // A new cursor takes the first data view and the name of the first channel, when those exist.
    void ApplyDefaults(TcPlotDataCursor* o) override;
};

class TcPlotLimitManager : public TcPlotKindManager<TcPlotLimit>, public TcPlotAxisLinks
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Limit"); }
    void NotificationRemove(TcPersistent* AObject) override;

  protected:
    void ApplyDefaults(TcPlotLimit* o) override;
};

class TcPlotLabelManager : public TcPlotKindManager<TcPlotLabel>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Label"); }

  protected:
    // A new label's caption starts as its own name.
    void ApplyDefaults(TcPlotLabel* o) override { o->SetCaption(o->Name()); }
};

// Annotations are filed but never named or linked.
class TcPlotAnnotationManager : public TcPlotKindManager<TcPlotAnnotation>
{
  public:
    using TcPlotKindManager::TcPlotKindManager;
    QString GetBaseName() const override { return QStringLiteral("Annotation"); }
    // The dynamic_cast lets only annotations through. An insert notice for any other kind of
    // object is ignored here and not passed to the base.
    void NotificationInsert(TcPlotObject* AObject) override
    {
        if (auto* o = dynamic_cast<TcPlotAnnotation*>(AObject))
            InsertObject(o);
    }
};

// The 30 channel colours, in the order new channels take them.
extern const TColor ChannelPalette[30];

} // namespace chart
