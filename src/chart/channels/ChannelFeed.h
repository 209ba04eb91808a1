// The seam through which an outside service feeds a channel (the OPC binding of io/ attaches here):
// the channel holds the feed's published settings, the service connects two items from them. Item 0
// names the computer, server, group and update rate and gives X (or the value), item 1 gives Y.
// UI thread only.
#pragma once

#include <QString>
#include <memory>

namespace chart
{

struct TcChannelFeedSettings {
    QString ComputerName = QStringLiteral("Local");
    QString ServerName;
    QString GroupName;
    QString ItemName;
    QString Item2Name;
    int UpdateRate = 500;
    // Incoming numbers become value * Scalar + Offset (item 1: Scalar2, Offset2); 0 leaves out a step.
    double Scalar = 0;
    double Offset = 0;
    double Scalar2 = 0;
    double Offset2 = 0;
    bool AutoConnect = true;
};

// What the feed calls on its channel. Nothing raised goes back into the feed.
class TcChannelFeedTarget
{
  public:
    // The settings the feed connects with; the feed stores the name of a group it makes.
    virtual TcChannelFeedSettings& FeedSettings() = 0;
    // Whether the chart is being designed (no connection then).
    virtual bool FeedDesigning() const = 0;
    // A number item 0 delivered alone, stamped by the server at TimeStamp.
    virtual void FeedValue(double Value, double TimeStamp) = 0;
    // A group update of the pair: X from item 0, Y from item 1.
    virtual void FeedPair(double X, double Y) = 0;

  protected:
    ~TcChannelFeedTarget() = default;
};

class TcChannelFeed
{
  public:
    virtual ~TcChannelFeed() = default;
    // The settings changed: the items take the new values, a connected item reconnects (failures
    // pass on).
    virtual void SettingsChanged() = 0;
    // Reconnects: a pair's items join the channel's own group when OwnGroup (else item 0's group),
    // a single item 0 connects alone; Suspended: no value arrives before UpdateResume.
    virtual void Activate(bool Paired, bool OwnGroup, bool Suspended) = 0;
    virtual void Deactivate() = 0;
    // The pair's group, or item 0 alone.
    virtual void UpdateSuspend() = 0;
    virtual void UpdateResume() = 0;
    // Item 0's state.
    virtual bool Active() const = 0;
    virtual bool QualityGood() const = 0;
};

// The service that makes feeds; installed by it (none: a channel is fed by code only).
class TcChannelFeedSource
{
  public:
    virtual ~TcChannelFeedSource() = default;
    // Whether a connection could reach a server at all.
    virtual bool Available() const = 0;
    virtual std::unique_ptr<TcChannelFeed> MakeFeed(TcChannelFeedTarget& Target) = 0;
};
// Installs Source (nullptr: none) and returns the one it replaces; the caller keeps ownership.
TcChannelFeedSource* SetChannelFeedSource(TcChannelFeedSource* Source);
TcChannelFeedSource* ChannelFeedSource();

} // namespace chart
