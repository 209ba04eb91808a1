// TViewRefresher: the one road from a change to the screen. The model's notices and the sync
// machine's full refresh come here; while the pages show what changed from the model the refresher
// holds the refresh state raised, and it alone writes that state (the pages' quiet scope is its
// helper, lent through their context). UI thread only.
#pragma once

#include "app/pages/PageContext.h"
#include "model/CommandSink.h"

#include <functional>
#include <string>
#include <utility>

namespace app
{

// Where each kind of notice is shown; the window fills them when it builds the refresher.
struct TRefreshTargets {
    std::function<void()> showImage;                                         // every page from the model
    std::function<void(int channel)> showChannelResponse;                    // a channel's response curves
    std::function<void(int preset, const std::string& name)> showPresetName; // the preset lists
};

class TViewRefresher
{
  public:
    explicit TViewRefresher(TRefreshTargets targets) : FTargets(std::move(targets)) {}
    TViewRefresher(const TViewRefresher&) = delete;
    TViewRefresher& operator=(const TViewRefresher&) = delete;

    // A stored value changed: the whole image is shown again, a channel's response curves are marked
    // stale where other graphs overlay them, a preset name goes into the preset lists.
    void Changed(const LChange& what);
    // The controls are being filled from the model: handlers store and send nothing.
    bool Updating() const { return FUpdating; }
    // The refresh state raised while the scope lives.
    [[nodiscard]] TQuietScope Quiet() { return TQuietScope(FUpdating); }

  private:
    TRefreshTargets FTargets;
    bool FUpdating = false;
};

} // namespace app
