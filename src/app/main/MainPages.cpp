// The pages and the link: made and bound once the controls exist, with the window's own controls, and
// wired with the window's other handlers.
#include "app/dialogs/NetworkSetupDialog.h"
#include "app/dialogs/ScanDialog.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "app/main/ViewRefresher.h"
#include "app/pages/DelayPage.h"
#include "app/pages/DynamicsPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "proto/ParamImage.h"
#include "session/LLinkSession.h"

#include <stdexcept>
#include <utility>

namespace app
{

namespace
{

// The window as its pages' context.
class TWindowPageContext final : public TPageContext
{
  public:
    // Forwards the page calls to the window and its refresher by reference, so both must outlive
    // it; MakePages makes it from an existing FRefresher.
    TWindowPageContext(TfmMain& main, TViewRefresher& refresher) : FMain(main), FRefresher(refresher) {}
    LUnitControl* Unit() const override { return FMain.Unit(); }
    // Pages read the refresher's flag through this, the same flag the full refresh sets.
    bool Updating() const override { return FRefresher.Updating(); }
    TQuietScope Quiet() override { return FRefresher.Quiet(); }
    // Plot i as the window has bound it.
    Plot* Plots(int i) const override { return FMain.BoundPlot(i); }
    QString LookupText(const QString& key) const override { return FMain.LookupText(key); }
    // Sets the target and opens the band reset dialog; with no dialogs it does nothing.
    void OpenBandReset(int target) override
    {
        if (TDialogs* d = FMain.Dialogs()) {
            d->fmPeqRst->SetTarget(target);
            d->fmPeqRst->ShowModal();
        }
    }
    // The window's horizontal logical DPI.
    int ScreenDpi() const override { return FMain.logicalDpiX(); }

  private:
    TfmMain& FMain;
    TViewRefresher& FRefresher;
};

// The window as its link controller's host.
class TWindowLinkHost final : public TLinkHost
{
  public:
    // Forwards the link controller's calls to the window, its view and its dialogs.
    explicit TWindowLinkHost(TfmMain& main) : FMain(main) {}
    bool HasSession() const override { return FMain.HasSession(); }
    LLinkSession& Session() const override { return FMain.Session(); }
    QAction* MenuItem(const QString& name) const override { return FMain.MenuItem(name); }
    QString LookupText(const QString& key) const override { return FMain.LookupText(key); }
    void SetTitle(const QString& title) override { FMain.setWindowTitle(title); }
    void SetEnabled(bool enabled) override { FMain.setEnabled(enabled); }
    void SetLevelPoll(bool on) override { FMain.View().SetLevelPoll(on); }
    void ShowMessage(const QString& text) override { FMain.View().ShowMessage(text.toStdString()); }
    void ShowInformation(const std::string& key) override { FMain.View().ShowInformation(key); }
    // f waits until the information dialog's messages are done; with no dialogs it runs at once.
    void AfterMessages(std::function<void()> f) override
    {
        if (TDialogs* d = FMain.Dialogs())
            d->fmInformation->AfterMessages(std::move(f));
        else
            f();
    }
    void CloseProcessDialog() override
    {
        if (TDialogs* d = FMain.Dialogs())
            d->fmProcess->Close();
    }
    // Null when the window has no dialogs.
    TfmSending* SendingDialog() const override
    {
        return FMain.Dialogs() ? FMain.Dialogs()->fmSending.get() : nullptr;
    }
    QObject* Receiver() override { return &FMain; }
    // Made on request, each dialog parented to the window and given its link.
    std::unique_ptr<TLinkDialogs> MakeLinkDialogs() override
    {
        return std::make_unique<TLinkDialogs>(&FMain);
    }

  private:
    TfmMain& FMain;
};

} // namespace

TLinkDialogs::TLinkDialogs(TfmMain* main)
    : fmNetwork(std::make_unique<TfmNetwork>(main, main->Link())),
      fmNetworkSetup(std::make_unique<TfmNetworkSetup>(main, main->Link())),
      fmHidData(std::make_unique<TfmHidData>(main, main->Link()))
{
}

TLinkContext& TfmMain::DeviceLink() const
{
    return *FLink;
}

// Order matters: the host before the controller that takes it, and the dynamics page before the
// strip page that takes it.
void TfmMain::MakePages()
{
    FLinkHost = std::make_unique<TWindowLinkHost>(*this);
    FLink = std::make_unique<TLinkController>(*FLinkHost);
    FPageContext = std::make_unique<TWindowPageContext>(*this, *FRefresher);
    TPageContext& context = *FPageContext;
    FDelayPage = std::make_unique<DelayPage>(context);
    FDynamicsPage = std::make_unique<DynamicsPage>(context);
    FStripPage = std::make_unique<StripPage>(context, *FDynamicsPage);
    // The strip page's level poll asks the session for levels, so FSession must exist when it
    // fires.
    FStripPage->OnLevelPoll = [this] { FSession->RequestLevels(); };
    FGeqPage = std::make_unique<GeqPage>(context);
    FMatrixPage = std::make_unique<MatrixPage>(context);
    FPeqPage = std::make_unique<PeqPage>(context);
}

std::unique_ptr<TStandIns> TfmMain::MakeStandIns()
{
    // Holds the controls that pages not yet built bind to.
    auto standIns = std::make_unique<TStandIns>();
    // Never shown: its curves are stored, not scaled or drawn (every plot of a page not built draws there).
    graph::LMyFFTDrawHpLp6dB& graph = *standIns->Get<graph::LMyFFTDrawHpLp6dB>();
    graph.SetAutoRedraw(false);
    graph.SetDrawWhenShown(true);
    graph.SetXAutoScale(false);
    graph.SetYAutoScale(false);
    return standIns;
}

void TfmMain::BindPages(const std::function<bool(const QWidget*)>& only)
{
    FControls = std::make_unique<TMainControls>();
    if (!FPagesBuilt && !FStandIns)
        FStandIns = MakeStandIns();
    TControlBinder binder(*this, FPagesBuilt && !only ? nullptr : FStandIns.get(), only);
    FControls->Bind(binder);
    FLink->Bind(binder);
    for (TPage* page : std::initializer_list<TPage*>{FDelayPage.get(), FDynamicsPage.get(), FStripPage.get(),
                                                     FGeqPage.get(), FMatrixPage.get(), FPeqPage.get()})
        page->Bind(binder);
    // The name of the missing control is kept in FCreationStoppedAt before the throw.
    if (!binder.Complete()) {
        FCreationStoppedAt = binder.Missing();
        throw std::runtime_error("The main window has no control " + binder.Missing().toStdString() + ".");
    }
}

bool TfmMain::Updating() const
{
    return FRefresher->Updating();
}

void TfmMain::ResetBands(int target)
{
    EnsurePages();
    // Targets at or past kChannelCount are graphic EQs; the others are channels with parametric
    // bands.
    if (target >= kChannelCount)
        FGeqPage->ResetGeqBands(target);
    else
        FPeqPage->ResetPeqBands(target);
}

// The dirty bits of a graph's curves, as the PEQ page keeps them.
unsigned TfmMain::CurveDirty(int graph) const
{
    EnsurePages();
    return FPeqPage->CurveDirty(graph);
}

// The pages' handlers are connected in the order the pages are made.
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
