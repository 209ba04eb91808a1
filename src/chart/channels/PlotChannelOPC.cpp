/*
 * Ties an OPC-fed channel to a feed made on demand by one feed source for the whole process, which
 * SetChannelFeedSource installs. The first activation outside design mode asks that source for the
 * feed; later calls reuse it, and suspend, resume and deactivate do nothing until it exists. The
 * feed delivers pairs through FeedPair, which adds them as points. DoInsert activates
 * automatically when auto-connect is on and the source reports itself available.
 */
#include "chart/channels/PlotChannelOPC.h"

#include "chart/component/Component.h"
#include "chart/core/ChartError.h"

#include <utility>

namespace chart
{

TcPlotChannelOPC::TcPlotChannelOPC(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotChannelCustom(AOwner, handlers)
{
}

TcPlotChannelOPC::~TcPlotChannelOPC()
{
    // The feed is destroyed before any other member or the base part of the channel.
    FFeed.reset();
}

namespace
{
// Not owned here; null until a source is installed, and then activations make no feed.
TcChannelFeedSource* gFeedSource = nullptr;
} // namespace

// Returns the source it replaces, so a caller can put it back.
TcChannelFeedSource* SetChannelFeedSource(TcChannelFeedSource* Source)
{
    return std::exchange(gFeedSource, Source);
}

TcChannelFeedSource* ChannelFeedSource()
{
    return gFeedSource;
}

void TcPlotChannelOPC::DeclareOPCProperties(TPropertyTable& t)
{
    using C = TcPlotChannelOPC;
    t.String("OPCComputerName", &C::OPCComputerName, &C::SetOPCComputerName, QStringLiteral("Local"));
    t.String("OPCServerName", &C::OPCServerName, &C::SetOPCServerName, QString());
    t.String("OPCItemName", &C::OPCItemName, &C::SetOPCItemName, QString());
    t.String("OPCItem2Name", &C::OPCItem2Name, &C::SetOPCItem2Name, QString());
    t.Ordinal("OPCUpdateRate", "Integer", &C::OPCUpdateRate, &C::SetOPCUpdateRate, 500);
    t.Float("OPCScalar", &C::OPCScalar, &C::SetOPCScalar, 0);
    t.Float("OPCOffset", &C::OPCOffset, &C::SetOPCOffset, 0);
    t.Float("OPCScalar2", &C::OPCScalar2, &C::SetOPCScalar2, 0);
    t.Float("OPCOffset2", &C::OPCOffset2, &C::SetOPCOffset2, 0);
    t.Boolean("OPCAutoConnect", &C::OPCAutoConnect, &C::SetOPCAutoConnect, true);
}

// Only an owner that is a component in design mode counts; any other owner never does.
bool TcPlotChannelOPC::FeedDesigning() const
{
    auto* c = dynamic_cast<TcComponent*>(FOwner);
    return c && c->IsDesigning();
}

void TcPlotChannelOPC::OPCActivate()
{
    ActivateItems(false);
}

void TcPlotChannelOPC::OPCActivateSuspend()
{
    ActivateItems(true);
}

// The feed is made once and kept. Without a source the call returns and a later call tries again.
void TcPlotChannelOPC::ActivateItems(bool Suspended)
{
    if (FeedDesigning())
        return;
    if (!FFeed) {
        TcChannelFeedSource* source = ChannelFeedSource();
        if (!source)
            return;
        FFeed = source->MakeFeed(*this);
    }
    FFeed->Activate(OPCPaired(), OPCOwnGroup(), Suspended);
}

void TcPlotChannelOPC::OPCDeactivate()
{
    if (FFeed)
        FFeed->Deactivate();
}

void TcPlotChannelOPC::OPCUpdateSuspend()
{
    if (FFeed)
        FFeed->UpdateSuspend();
}

void TcPlotChannelOPC::OPCUpdateResume()
{
    if (FFeed)
        FFeed->UpdateResume();
}

void TcPlotChannelOPC::FeedPair(double X, double Y)
{
    try {
        // AddXY raises EChartError for a refused pair; other exceptions pass through.
        AddXY(X, Y);
    } catch (const EChartError&) {
        // A pair against the channel's X order is dropped.
    }
}

void TcPlotChannelOPC::DoInsert()
{
    TcPlotChannelCustom::DoInsert();
    // Without a reachable server an activation could connect nothing; a channel fed by code keeps no feed.
    const TcChannelFeedSource* source = ChannelFeedSource();
    if (OPCAutoConnect() && source && source->Available())
        OPCActivate();
}

} // namespace chart
