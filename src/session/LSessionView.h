// The surface the main window shows the link session through: the state machine's view, the model's
// change notices, and the link going offline. User-interface thread only.
#pragma once

#include "link/LSendQueue.h"
#include "model/CommandSink.h"
#include "model/LSyncView.h"

// What a link that ended with its disconnect left: the edits (and the lock setting) the device did not
// take, and whether they were given up by a Cancel.
struct LLinkEnd {
    LUnsentEdits Unsent;
    bool Cancelled = false;
    bool operator==(const LLinkEnd&) const = default;
};

class LSessionView : public LSyncView, public LUnitView
{
  public:
    // The editor closed the link, or lost it once its disconnect was queued: captions and controls offline.
    // Any other lost link comes as ReportLinkLost.
    virtual void ShowOffline() = 0;
    // A link that ended with its disconnect on a road that does not report it itself (the lock setup, a
    // refused device, the unlock prompt's Cancel) left edits or the lock setting the device did not take.
    virtual void ReportLinkEnd(const LLinkEnd& end) = 0;
};
