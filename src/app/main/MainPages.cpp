// The pages and the link: made and bound once the controls exist, with the window's own controls, and
// wired with the window's other handlers.
#include "app/dialogs/SmallDialogs.h"
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/TfmMain.h"
#include "app/main/ViewRefresher.h"
#include "app/pages/DelayPage.h"
#include "app/pages/DynamicsPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"
#include "session/LLinkSession.h"

#include <stdexcept>

namespace app
{

namespace
{

// The window as its pages' context.
class TWindowPageContext final : public TPageContext
{
  public:
    TWindowPageContext(TfmMain& main, TViewRefresher& refresher) : FMain(main), FRefresher(refresher) {}
    LUnitControl* Unit() const override { return FMain.Unit(); }
    bool Updating() const override { return FRefresher.Updating(); }
    TQuietScope Quiet() override { return FRefresher.Quiet(); }
    Plot* Plots(int i) const override { return FMain.Plots(i); }
    QString LookupText(const QString& key) const override { return FMain.LookupText(key); }
    void OpenBandReset(int target) override
    {
        if (TDialogs* d = FMain.Dialogs()) {
            d->fmPeqRst->SetTarget(target);
            d->fmPeqRst->ShowModal();
        }
    }
    int ScreenDpi() const override { return FMain.logicalDpiX(); }

  private:
    TfmMain& FMain;
    TViewRefresher& FRefresher;
};

} // namespace

void TfmMain::BindPages()
{
    FControls = std::make_unique<TMainControls>();
    FLink = std::make_unique<TLinkController>(*this);
    FPageContext = std::make_unique<TWindowPageContext>(*this, *FRefresher);
    TPageContext& context = *FPageContext;
    FDelayPage = std::make_unique<DelayPage>(context);
    FDynamicsPage = std::make_unique<DynamicsPage>(context);
    FStripPage = std::make_unique<StripPage>(context, *FDynamicsPage);
    FStripPage->OnLevelPoll = [this] { FSession->RequestLevels(); };
    FGeqPage = std::make_unique<GeqPage>(context);
    FMatrixPage = std::make_unique<MatrixPage>(context);
    FPeqPage = std::make_unique<PeqPage>(context);
    TControlBinder binder(*this);
    FControls->Bind(binder);
    FLink->Bind(binder);
    for (TPage* page : std::initializer_list<TPage*>{FDelayPage.get(), FDynamicsPage.get(), FStripPage.get(),
                                                     FGeqPage.get(), FMatrixPage.get(), FPeqPage.get()})
        page->Bind(binder);
    if (!binder.Complete()) {
        FCreationStoppedAt = binder.Missing();
        throw std::runtime_error("The main window has no control " + binder.Missing().toStdString() + ".");
    }
}

bool TfmMain::Updating() const
{
    return FRefresher->Updating();
}

unsigned TfmMain::CurveDirty(int graph) const
{
    return FPeqPage->CurveDirty(graph);
}

void TfmMain::ConnectPageHandlers()
{
    FDelayPage->Connect();
    FDynamicsPage->Connect();
    FStripPage->Connect();
    FGeqPage->Connect();
    FMatrixPage->Connect();
    FPeqPage->Connect();
}

} // namespace app
