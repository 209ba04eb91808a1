// TViewRefresher: each notice to the page that shows it.
#include "app/main/ViewRefresher.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "app/pages/PeqPage.h"

namespace app
{

void TViewRefresher::Changed(const LChange& what)
{
    switch (what.what) {
    case LChange::What::Image:
        FMain.ShowAllParams(FMain.Unit());
        break;
    case LChange::What::Channel:
        FMain.Peq().MarkChannelCurvesDirty(what.channel);
        break;
    case LChange::What::PresetName:
        FMain.View().ShowPresetName(what.preset, what.name);
        break;
    }
}

} // namespace app
