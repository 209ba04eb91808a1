// TcPlotChannelOPC: the base of the channels two OPC items can feed (the XY chart's and the strip
// chart's). The channel holds the published settings of the feed (ChannelFeed.h); the feed itself is
// made by the installed feed source on the first activation, so a channel fed only by code never
// has one. Fed as a pair, the two items share a private group whose updates add one point each.
// UI thread only.
#pragma once

#include "chart/channels/ChannelFeed.h"
#include "chart/channels/PlotChannelCustom.h"
#include "framework/Property.h"

#include <memory>

namespace chart
{

class TcPlotChannelOPC : public TcPlotChannelCustom, private TcChannelFeedTarget
{
  public:
    TcPlotChannelOPC(TcPlotOwner* AOwner, const TcPlotHandlers& handlers);
    ~TcPlotChannelOPC() override;

    QString OPCComputerName() const { return FFeedSettings.ComputerName; }
    void SetOPCComputerName(const QString& v) { SetFeedSetting(FFeedSettings.ComputerName, v); }
    QString OPCServerName() const { return FFeedSettings.ServerName; }
    void SetOPCServerName(const QString& v) { SetFeedSetting(FFeedSettings.ServerName, v); }
    QString OPCItemName() const { return FFeedSettings.ItemName; }
    void SetOPCItemName(const QString& v) { SetFeedSetting(FFeedSettings.ItemName, v); }
    QString OPCItem2Name() const { return FFeedSettings.Item2Name; }
    void SetOPCItem2Name(const QString& v) { SetFeedSetting(FFeedSettings.Item2Name, v); }
    int OPCUpdateRate() const { return FFeedSettings.UpdateRate; }
    void SetOPCUpdateRate(int v) { SetFeedSetting(FFeedSettings.UpdateRate, v); }
    double OPCScalar() const { return FFeedSettings.Scalar; }
    void SetOPCScalar(double v) { SetFeedSetting(FFeedSettings.Scalar, v); }
    double OPCOffset() const { return FFeedSettings.Offset; }
    void SetOPCOffset(double v) { SetFeedSetting(FFeedSettings.Offset, v); }
    double OPCScalar2() const { return FFeedSettings.Scalar2; }
    void SetOPCScalar2(double v) { SetFeedSetting(FFeedSettings.Scalar2, v); }
    double OPCOffset2() const { return FFeedSettings.Offset2; }
    void SetOPCOffset2(double v) { SetFeedSetting(FFeedSettings.Offset2, v); }
    bool OPCAutoConnect() const { return FFeedSettings.AutoConnect; }
    void SetOPCAutoConnect(bool v) { SetFeedSetting(FFeedSettings.AutoConnect, v); }
    bool OPCActive() const { return FFeed && FFeed->Active(); }
    bool OPCQualityGood() const { return FFeed && FFeed->QualityGood(); }
    bool HasOPCBinding() const { return FFeed != nullptr; }
    // The attached feed; nullptr until an activation made one.
    TcChannelFeed* OPCFeed() const { return FFeed.get(); }

    // Reconnects: both items of a pair join the channel's own group (see OPCOwnGroup), a single
    // item 0 connects alone. Nothing while the chart is designed or without a feed source.
    void OPCActivate();
    void OPCActivateSuspend();
    void OPCDeactivate();
    // The pair's group, or item 0 alone.
    void OPCUpdateSuspend();
    void OPCUpdateResume();

    // Connects when item 0 connects automatically and the feed source can reach a server.
    void DoInsert() override;

  protected:
    // The published OPC properties, from OPCComputerName to OPCAutoConnect.
    static void DeclareOPCProperties(TPropertyTable& t);
    // Whether both items feed the channel as a pair; otherwise item 0 alone.
    virtual bool OPCPaired() const { return true; }
    // Whether a pair gets a group of the channel's own; otherwise both items take item 0's group.
    virtual bool OPCOwnGroup() const { return true; }
    // Stores a changed setting and passes it to the feed.
    template <class T> void SetFeedSetting(T& Field, const T& Value)
    {
        if (fw::StoreProperty(Field, Value) && FFeed)
            FFeed->SettingsChanged();
    }
    // A number item 0 delivered alone (the XY channel takes pairs only).
    void FeedValue(double, double) override {}
    TcChannelFeedSettings FFeedSettings;

  private:
    // Connects item 0 (and item 1 of a pair), suspended from the start when asked.
    void ActivateItems(bool Suspended);
    TcChannelFeedSettings& FeedSettings() override { return FFeedSettings; }
    bool FeedDesigning() const override;
    void FeedPair(double X, double Y) override;
    std::unique_ptr<TcChannelFeed> FFeed;
};

} // namespace chart
