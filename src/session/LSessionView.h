// The surface the main window shows the link session through: the state machine's view, the model's
// change notices, and the link going offline. User-interface thread only.
#pragma once

#include "model/CommandSink.h"
#include "model/LSyncView.h"

class LSessionView : public LSyncView, public LUnitView
{
  public:
    // The editor closed the link, or lost it once its disconnect was queued: captions and controls offline.
    // Any other lost link comes as ReportLinkLost.
    virtual void ShowOffline() = 0;
};
