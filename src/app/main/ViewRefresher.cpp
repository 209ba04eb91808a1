// TViewRefresher: each notice to the page that shows it.
#include "app/main/ViewRefresher.h"

namespace app
{

void TViewRefresher::Changed(const LChange& what)
{
    switch (what.what) {
    case LChange::What::Image:
        FTargets.showImage();
        break;
    case LChange::What::Channel:
        FTargets.showChannelResponse(what.channel);
        break;
    case LChange::What::PresetName:
        FTargets.showPresetName(what.preset, what.name);
        break;
    }
}

} // namespace app
