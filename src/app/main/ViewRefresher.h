// TViewRefresher: the one road from a change to the screen. The model's notices and the sync
// machine's full refresh come here; while the pages show what changed from the model the refresher
// holds the refresh state raised, and it alone writes that state (the pages' quiet scope is its
// helper, lent through their context). UI thread only.
#pragma once

#include "app/pages/PageContext.h"
#include "model/CommandSink.h"

namespace app
{

class TfmMain;

class TViewRefresher
{
  public:
    explicit TViewRefresher(TfmMain& main) : FMain(main) {}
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
    TfmMain& FMain;
    bool FUpdating = false;
};

} // namespace app
