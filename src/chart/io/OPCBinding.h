// The OPC binding attached to the chart from outside: a control's OPC items (bound to its published
// properties by path, through the control's binding seam) and the feed of a channel's two items
// with their group (through the channels' feed seam). InstallOPCBinding puts both makers in place;
// a program that never installs them keeps controls and channels without OPC. UI thread only.
#pragma once

#include "chart/io/OPCItem.h"
#include "chart/io/OPCManager.h"

namespace chart
{

class TcPlotChannelOPC;
class TcVCLComponent;

// Installs the makers of the controls' OPC items (what a control's stream brings under
// "OPCItems") and of the channels' OPC feeds.
void InstallOPCBinding();
// Removes both makers again (attached bindings stay).
void UninstallOPCBinding();

// The OPC items binding the control's properties, attached on first use. Each good incoming value
// is set by path through the control (TcVCLComponent::OPCNewData); a property the control changes
// itself goes to the active items bound to it.
TcOPCItemManager& OPCItems(TcVCLComponent& Control);
// The group manager of the channel's OPC feed; nullptr while the channel has none (or one from
// another source).
TcOPCManager* OPCGroups(const TcPlotChannelOPC& Channel);

} // namespace chart
