// TfmMain: the editor's main window. It owns the link session (and with it the parameter model), the
// fourteen response computations and every control of the 16 pages (built from the layout tables); the
// pages, the link and the session's view are objects it composes. Edits reach the device through the
// model and the session alone. One class, defined across the files of this folder by concern
// (creation, language, menus and navigation, refresh, resize). UI thread only.
#pragma once

#include "app/dialogs/LinkDialogs.h"
#include "framework/Control.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
namespace fx
{
class TFxSmoothSplashScreen;
}
class QMenuBar;
class QScrollArea;
class LUnitControl;
class LLinkSession;
class Plot;

namespace app
{

struct TDeviceDialogs;
class TSessionViewHost;
struct TMainControls;
class TLinkController;
class TLinkHost;
class TPageContext;
class TStandIns;
class TViewRefresher;
class TMainSessionView;
class DelayPage;
class DynamicsPage;
class StripPage;
class GeqPage;
class MatrixPage;
class PeqPage;

// The window is the host its dialogs open over (text look-up, the few things they change on it).
class TfmMain : public fw::TForm, public TSmallDialogHost, public TLinkSelHost
{
  public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    // The window is built with the start page's controls; the other pages' are built one at a time in
    // the event-loop turns after its first frame, a page its button shows before the others, and
    // every page at once when anything outside the window reaches for them (every accessor below
    // does). Each control then shows what it would have had it been built with the window, and stands
    // where the resize rules of the window's size put it.
    void EnsurePages() const;
    bool PagesBuilt() const { return FPagesBuilt; }
    bool PageBuilt(int page) const { return FBuiltPages & (1u << page); }
    // Builds the next page not built yet: the event-loop turns from the window's first frame on call it.
    void BuildNextPage();

    // Creation sequence; the constructor runs it.
    void FormCreate();
    // Close request (title bar, system menu, exit dialog): refused until the exit is confirmed.
    void FormClose(bool& allowClose);
    void FormResize();

    // Dialog windows, created after the main window (the entry point and tests call it).
    void CreateDialogs();
    TDialogs* Dialogs() const { return FDialogs.get(); }

    // Language.
    QString LookupText(const QString& key) const override;
    void ApplyLanguage();
    void LanguageClick(QAction* item);
    const QString& Language() const { return FLanguage; }

    // Navigation and menus.
    void rzbMenuInAClick(fw::TControl* Sender);
    // The page whose boxes show `page`: a function page its own, a channel page its link leader's; -1
    // for a channel page that no channel leads (or without a model).
    static int BoxPageOf(int page, const LUnitControl* unit);
    QAction* MenuItem(const QString& name) const;

    // Refresh of every control from the model; the shown page then has the boxes its group picks now.
    void ShowAllParams(LUnitControl* unit);

    // Operations the dialogs call.
    QWidget* DialogOwner() override { return this; }
    void SetExitConfirmed(bool v) override { FExitConfirmed = v; }
    void FactoryReset() override;
    void ResetBands(int target) override;
    int LinkWord(int ch) const override;
    void ShowLeader(int ch, bool leads) override;
    void ShowGainPage() override;
    // The file dialogs for a unit file; empty when cancelled.
    std::string ChooseUnitSaveFile();
    std::string ChooseUnitOpenFile();

    // The link session's view, the link and the window's own bound controls.
    TMainSessionView& View() const { return *FView; }
    TLinkController& Link() const { return *FLink; }
    // The link as its dialogs see it.
    TLinkContext& DeviceLink() const override;
    const TMainControls& Controls() const
    {
        EnsurePages();
        return *FControls;
    }

    LUnitControl* Unit() const override { return FUnit; }
    LLinkSession& Session() const { return *FSession; }
    // The session exists (from creation until the window goes).
    bool HasSession() const { return FSession != nullptr; }
    Plot* Plots(int i) const
    {
        EnsurePages();
        return FPlots[std::size_t(i)].get();
    }
    // The plot as bound now, for the pages' own handlers: before its page is built, one on a stand-in.
    Plot* BoundPlot(int i) const { return FPlots[std::size_t(i)].get(); }
    int CurrentPage() const { return FCurrentPage; }
    int ExtraHeight() const { return FExtraHeight; }
    int PresetNumber() const { return FPresetNumber; }
    void SetPresetNumber(int v) { FPresetNumber = v; }
    // The stale-curve bits of a graph (the PEQ page's overlays).
    unsigned CurveDirty(int graph) const;
    // The size the resize rules read: the client plus the frame allowance.
    int OuterWidth() const;
    int OuterHeight() const;
    // The first control found missing when the controls were bound (creation stopped there).
    const QString& CreationStoppedAt() const { return FCreationStoppedAt; }
    // The last scroll-bar decision of FormResize.
    bool AutoScroll() const { return FAutoScroll; }

    template <class T> T* Get(const QString& name) { return dynamic_cast<T*>(FindComponent(name)); }
    QObject* FindComponent(const QString& name)
    {
        EnsurePages();
        return TForm::FindComponent(name);
    }
    template <class T> T* Find(const QString& name) { return dynamic_cast<T*>(FindComponent(name)); }

    // The controls are being filled from the model: handlers store and send nothing.
    bool Updating() const override;
    // The one road from a change in the model to the controls.
    TViewRefresher& Refresher() const { return *FRefresher; }

    // The pages (src/app/pages/), built.
    DelayPage& Delay() const { return Built(FDelayPage); }
    DynamicsPage& Dynamics() const { return Built(FDynamicsPage); }
    StripPage& Strip() const { return Built(FStripPage); }
    GeqPage& Geq() const { return Built(FGeqPage); }
    MatrixPage& Matrix() const { return Built(FMatrixPage); }
    PeqPage& Peq() const { return Built(FPeqPage); }

    // ---- The File menu's files (MainFiles.cpp) ----
    void SaveClick();
    void OpenClick();
    void UploadClick();
    void DownloadClick();
    // Factory Default: the confirmation when a device is connected, otherwise "connect first".
    void FactoryDefaultClick();
    // File dialogs; tests replace them. Choose gets (save, filter, caption) and gives the chosen
    // name, empty for Cancel; ConfirmOverwrite asks about the name that will be written.
    struct FileDialogs {
        std::function<std::string(bool save, const QString& filter, const QString& caption)> Choose;
        std::function<bool(const std::string& path)> ConfirmOverwrite;
    };
    FileDialogs Files;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // Creation (MainCreate.cpp).
    void BuildMenu();
    void BuildMenuKeys();
    // The layout's splash screens, once the layout is loaded: asScreen shows until the window does.
    void CreateSplashScreens();
    void CopySkinPictures();
    void CopyMenuPictures();
    void CopyInputPictures();
    void CopyOutputPictures();
    void ConnectHandlers();
    void InitChartPoints();

    // Refresh helpers (MainRefresh.cpp).
    void ShowNames(); // preset and channel names, after a change of code page
    void ShowInput(int ch);
    void ShowOutput(int ch);

    // Handlers of each concern, wired by ConnectHandlers.
    void ConnectDeviceDialogHandlers(); // MainDeviceDialogs.cpp: presets, link, lock, names
    void ConnectPageHandlers();         // the page objects

    // Language (MainLanguage.cpp).
    void ApplyMenuLanguage();

    template <class P> P& Built(const std::unique_ptr<P>& page) const
    {
        EnsurePages();
        return *page;
    }
    // Stand-ins for the controls of the pages not built.
    static std::unique_ptr<TStandIns> MakeStandIns();
    // Makes the link and the pages, once.
    void MakePages();
    // Binds the window's and every page's controls; a missing control stops creation with its name.
    // While pages are not built, their controls are bound to stand-ins, and so is every control
    // outside `only` when given.
    void BindPages(const std::function<bool(const QWidget*)>& only = {});
    // Builds the first `most` of the given pages not built yet, then binds them, wires their handlers,
    // shows their state and places them.
    void BuildPages(const std::vector<int>& pages, std::size_t most);
    // The page's controls and its state, before the rest (a page button shows it).
    void EnsurePage(int page);
    // The created state on the controls just built alone: the others are bound to new stand-ins
    // meanwhile. Gives the stand-ins of the turn before, to go once nothing is bound to them.
    std::unique_ptr<TStandIns> ShowStateOf(const QList<QWidget*>& made);
    // The boxes of the pages just built, in page order, under the shown page's.
    void StackPages(const std::vector<int>& pages);
    // The resize rules of the last passes over the given controls.
    void PlaceControls(const QList<QWidget*>& made);
    // The page whose boxes the current page shows (a linked channel shows its leader's).
    int ShownPage() const;
    // Page P shown with the boxes of `leader` (P's own for a function page or a channel leading itself).
    void ShowPageWith(int P, int leader);
    // The shown page with the boxes a switch to it would pick now, when a link change moved them.
    void ShowPageBoxesOfItsGroup();
    // One response computation a graph, in magnitude mode; anew as the graphs are built.
    void MakePlots();
    // What the creation sequence shows on the controls, from the model; again on each page built.
    void ShowCreatedState();
    std::unique_ptr<TViewRefresher> FRefresher; // before the pages and the view: they use it
    std::unique_ptr<TPageContext> FPageContext; // before the pages: they hold it
    std::unique_ptr<TMainControls> FControls;
    std::unique_ptr<TStandIns> FStandIns; // before the pages: bound to its controls until built
    std::unique_ptr<QObject> FPageTurns;  // a page a turn from the first frame on
    std::unique_ptr<fx::TFxSmoothSplashScreen> asScreen, asScreenOld;
    std::unique_ptr<TSessionViewHost> FViewHost; // before the view: it holds it
    std::unique_ptr<TMainSessionView> FView;     // before the session: it outlives it
    std::unique_ptr<TLinkHost> FLinkHost;        // before the link: it holds it
    std::unique_ptr<TLinkController> FLink;
    std::unique_ptr<DelayPage> FDelayPage;
    std::unique_ptr<DynamicsPage> FDynamicsPage;
    std::unique_ptr<StripPage> FStripPage;
    std::unique_ptr<GeqPage> FGeqPage;
    std::unique_ptr<MatrixPage> FMatrixPage;
    std::unique_ptr<PeqPage> FPeqPage;

    QWidget* FClient = nullptr;
    QScrollArea* FScroll = nullptr;
    QMenuBar* FMenuBar = nullptr;
    std::unique_ptr<LLinkSession> FSession;
    LUnitControl* FUnit = nullptr; // the session's model
    std::array<std::unique_ptr<Plot>, 14> FPlots;
    std::unique_ptr<TDialogs> FDialogs;
    QString FLanguage;
    bool FCreating = false;
    bool FBuildOnDemand = false; // off while the window is made and unmade: the accessors build nothing
    bool FPagesBuilt = false;
    bool FBuilding = false;   // a page build runs: the accessors build nothing more meanwhile
    unsigned FBuiltPages = 0; // bit p: page p is built
    int FPlacedWidth = 0;     // the outer size of the last width pass of the resize rules
    int FPlacedHeight = 0;    // and of the last height pass
    bool FExitConfirmed = false;
    int FCurrentPage = 0;
    int FBoxPage = 0; // the page whose boxes are shown on top (the current page's leader's)
    int FPresetNumber = 0;
    int FExtraHeight = 0;
    bool FAutoScroll = false;
    bool FResizing = false;
    QString FCreationStoppedAt;

    // ---- Device dialogs (MainDeviceDialogs.cpp): presets, channel link and copy, panel lock, names ----
  public:
    // Built when first needed; the session's view then fills their preset lists.
    TDeviceDialogs* DeviceDialogs();
    // The link dialog alone (its grid holds the link state the main window shows), built before the
    // other device dialogs when the state is shown first.
    TfmLinkSel* LinkDialog();
    // Connected: the device's settings are read again; offline: the view from the model.
    void ResyncAllParams();
    // The link grid's Set (LSyncMachine::ApplyLinkWords): words[i] = channel i's group as the grid
    // shows it. A newly joined member's button is captioned as it joins. False when nothing changed.
    bool ApplyLinkWords(const std::array<uint16_t, kChannelCount>& words) override;
    // Caption of member b's channel button (and GEQ selector): "Out2", "2=1", "InB", "B=A".
    void SetChannelMenuCaption(int a, int b) override;
    // The single-name dialog for ch, opened from a matrix-page name label with its text.
    void OpenChannelNameDialog(int ch, const QString& text);

  private:
    // The link grid from the model, then the captions and overlays it gives (the full refresh).
    void ShowLinkState();
    std::shared_ptr<TDeviceDialogs> FDeviceDialogs; // shared: deleted where the type is complete
    std::shared_ptr<TfmLinkSel> FLinkDialog;        // until the device dialogs take it
};

} // namespace app
