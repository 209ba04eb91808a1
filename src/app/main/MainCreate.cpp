// TfmMain: construction from the layout tables, the creation sequence, skin pictures, resizing and
// closing.
#include "app/main/LayoutBuilder.h"
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/ProgramSplash.h"
#include "app/main/TfmMain.h"
#include "app/main/ViewRefresher.h"
#include "app/pages/DelayPage.h"
#include "app/pages/DynamicsPage.h"
#include "app/pages/GeqPage.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/Page.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"

#include "app/ProgramInfo.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/ResizeRules.h"
#include "app/kit/StdControls.h"
#include "app/kit/TransferChartControl.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/SplashScreen.h"
#include "controls/smooth/TrackBar.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "link/HxHidController.h"
#include "model/LUnitControl.h"
#include "runtime/Timer.h"
#include "session/LLinkSession.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace app
{

using namespace sk;
using fx::TFxTrackBar;

namespace
{

constexpr TColor kFormColor = 0x202020;
// The page the window opens on: the only one built before the first frame.
constexpr int kStartPage = kPageGain;

// The window as its session view's host.
class TWindowSessionViewHost final : public TSessionViewHost
{
  public:
    // The GEQ page as the window makes it: its band detail goes without building any page.
    TWindowSessionViewHost(TfmMain& main, const std::unique_ptr<GeqPage>& geq) : FMain(main), FGeq(geq) {}
    TViewRefresher& Refresher() const override { return FMain.Refresher(); }
    TLinkController& Link() const override { return FMain.Link(); }
    StripPage& Strip() const override { return FMain.Strip(); }
    const TMainControls& Controls() const override { return FMain.Controls(); }
    TDialogs* Dialogs() const override { return FMain.Dialogs(); }
    TDeviceDialogs& DeviceDialogs() override { return *FMain.DeviceDialogs(); }
    QString LookupText(const QString& key) const override { return FMain.LookupText(key); }
    void ShowDevicePreset() override
    {
        if (FMain.HasSession() && FMain.Session().Machine.Connected())
            FMain.SetPresetNumber(FMain.Session().Machine.PresetNumber());
    }
    void HideGeqBandDetail() override { FGeq->HideBandDetail(); }
    void SetMainEnabled(bool enabled) override { FMain.setEnabled(enabled); }
    std::string ChooseUnitSaveFile() override { return FMain.ChooseUnitSaveFile(); }
    std::string ChooseUnitOpenFile() override { return FMain.ChooseUnitOpenFile(); }

  private:
    TfmMain& FMain;
    const std::unique_ptr<GeqPage>& FGeq;
};

// Builds the window's other pages, a page a turn of the event loop, from its first frame on (the first
// turn comes after that frame's painting pass). Input meanwhile is handled as it comes (a page button
// builds its page first). The turns are a zero-interval timer of the timer service.
class TPageTurns final : public QObject
{
  public:
    explicit TPageTurns(TfmMain& main) : FMain(main) { qApp->installEventFilter(this); }
    ~TPageTurns() override { Stop(); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !FService)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == &FMain) {
                qApp->removeEventFilter(this);
                FService = &fw::Timers();
                FServiceAlive = FService->Token();
                FId = FService->Start(0, [this] { Turn(); });
            }
        return false;
    }

  private:
    void Turn()
    {
        FMain.BuildNextPage();
        if (FMain.PagesBuilt())
            Stop();
    }
    void Stop()
    {
        if (FId && !FServiceAlive.expired())
            FService->Stop(FId);
        FId = 0;
    }
    TfmMain& FMain;
    fw::TimerService* FService = nullptr; // from the first frame on
    std::weak_ptr<void> FServiceAlive;    // a test's fake service may go first
    int FId = 0;
};

} // namespace

TfmMain::TfmMain(QWidget* parent) : TForm(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetColor(kFormColor);
    FScroll = new QScrollArea(this);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setWidgetResizable(false);
    FScroll->setObjectName(QStringLiteral("scrollClient"));
    auto* client = new fw::TControl();
    client->SetColor(kFormColor);
    client->setObjectName(QStringLiteral("plClient"));
    FScroll->setWidget(client);
    FClient = client;
    FMenuBar = new QMenuBar(FClient);
    FMenuBar->setObjectName(QStringLiteral("MainMenu"));
    FRefresher = std::make_unique<TViewRefresher>(TRefreshTargets{
        [this] { ShowAllParams(Unit()); },
        // Marks only: an edit on a page built before the others builds nothing more.
        [this](int channel) { FPeqPage->MarkChannelCurvesDirty(channel); },
        [this](int preset, const std::string& name) { View().ShowPresetName(preset, name); },
    });
    FViewHost = std::make_unique<TWindowSessionViewHost>(*this, FGeqPage);
    FView = std::make_unique<TMainSessionView>(*FViewHost);
    FClient->resize(kDesignWidth - kFrameWidth, kDesignHeight - kFrameHeight);
    TLayoutBuilder(*this, *FClient).BuildFrameAnd({kStartPage});
    FBuiltPages = 1u << kStartPage;
    BuildMenu();
    // The frame pictures were made after the menu bar at the same place: it goes back on top.
    FMenuBar->raise();
    MakePages();
    BindPages();
    ConnectHandlers();
    CreateSplashScreens();
    resize(kDesignWidth - kFrameWidth, kDesignHeight - kFrameHeight);
    FormCreate();
    FBuildOnDemand = true;
    FPageTurns = std::make_unique<TPageTurns>(*this);
}

void TfmMain::EnsurePages() const
{
    if (FPagesBuilt || !FBuildOnDemand || FBuilding)
        return;
    std::vector<int> all(kPageCount);
    std::iota(all.begin(), all.end(), 0);
    const_cast<TfmMain*>(this)->BuildPages(all, all.size());
}

void TfmMain::EnsurePage(int page)
{
    if (PageBuilt(page) || !FBuildOnDemand || FBuilding)
        return;
    BuildPages({page}, 1);
}

void TfmMain::BuildNextPage()
{
    if (FPagesBuilt || !FBuildOnDemand || FBuilding)
        return;
    std::vector<int> all(kPageCount);
    std::iota(all.begin(), all.end(), 0);
    BuildPages(all, 1); // a page a turn: input waits at most for one page
}

void TfmMain::BuildPages(const std::vector<int>& pages, std::size_t most)
{
    FBuilding = true;
    QList<QWidget*> made;
    std::vector<int> built;
    for (int page : pages) {
        if (PageBuilt(page))
            continue;
        if (built.size() == most)
            break;
        made += TLayoutBuilder(*this, *FClient).BuildLater({page});
        built.push_back(page);
        FBuiltPages |= 1u << page;
    }
    FPagesBuilt = FBuiltPages == (1u << kPageCount) - 1;
    std::unique_ptr<TStandIns> retired = ShowStateOf(made);
    BindPages();
    ConnectPageHandlers();
    retired.reset(); // nothing is bound to the stand-ins of the last turn any more
    StackPages(built);
    PlaceControls(made);
    if (FPagesBuilt)
        FStandIns.reset(); // nothing is bound to them any more
    FBuilding = false;
}

std::unique_ptr<TStandIns> TfmMain::ShowStateOf(const QList<QWidget*>& made)
{
    const QSet<const QWidget*> fresh(made.begin(), made.end());
    // The plots of graphs built before keep their state: new ones draw on stand-ins meanwhile.
    decltype(FPlots) kept;
    for (std::size_t i = 0; i < FPlots.size(); ++i)
        if (!FStandIns->Holds(FControls->graphs[i]))
            kept[i] = std::move(FPlots[i]);
    // New stand-ins each turn: what the refresh draws on them piles up (a stand-in graph keeps the curves
    // of every plot drawn on it).
    std::unique_ptr<TStandIns> retired = std::exchange(FStandIns, MakeStandIns());
    BindPages([&fresh](const QWidget* w) { return fresh.contains(w); });
    ConnectPageHandlers();
    MakePlots();
    ShowCreatedState();
    for (std::size_t i = 0; i < FPlots.size(); ++i)
        if (kept[i])
            FPlots[i] = std::move(kept[i]);
    return retired;
}

int TfmMain::ShownPage() const
{
    const int leader = BoxPageOf(FCurrentPage, FUnit);
    return leader < 0 ? FCurrentPage : leader;
}

void TfmMain::StackPages(const std::vector<int>& pages)
{
    // Under the shown page, in page order: raising a shown box would draw the whole page again.
    const TMainControls& c = *FControls;
    const std::size_t shown = std::size_t(ShownPage());
    for (int page : pages) {
        c.graphBoxes[std::size_t(page)]->stackUnder(c.graphBoxes[shown]);
        c.paramBoxes[std::size_t(page)]->stackUnder(c.paramBoxes[shown]);
    }
}

void TfmMain::CreateSplashScreens()
{
    // Owned by this window, which each takes as its main form when it shows.
    asScreenOld = std::make_unique<fx::TFxSmoothSplashScreen>(this);
    SetUpOldSplash(*asScreenOld);
    asScreenOld->Loaded();
    asScreen = std::make_unique<fx::TFxSmoothSplashScreen>(this);
    SetUpSplash(*asScreen);
    asScreen->Loaded();
}

TfmMain::~TfmMain()
{
    FBuildOnDemand = false;
    // Hidden while whole: the focused edit's exit handler runs now, not on a half-destroyed window.
    if (isVisible())
        hide();
    if (FLink)
        FLink->StopLink();
    // The session goes first: nothing of it may reach the window while its members are destroyed.
    FSession.reset();
}

int TfmMain::OuterWidth() const
{
    return width() + kFrameWidth;
}
int TfmMain::OuterHeight() const
{
    return height() + kFrameHeight;
}

void TfmMain::InitChartPoints()
{
    const auto& [comp, gate, limit] = FControls->charts;
    SetChartPoints(comp, {{20, 20}, {-10, -10}, {-10, -10}, {-100, -100}}, {19.8, 20.4});
    SetChartPoints(gate, {{20, 20}, {-90, -90}, {-90, -100}}, {-89.8, -90.4});
    SetChartPoints(limit, {{20, 20}, {-10, -10}, {-10, -10}, {-100, -100}}, {19.8, 20.4});
}

void TfmMain::FormCreate()
{
    const QString title = QString::fromUtf8(ProgramTitle.data(), qsizetype(ProgramTitle.size()));
    setWindowTitle(title + u' ' + QString::fromUtf8(ProgramVersion.data(), qsizetype(ProgramVersion.size())));
    SetHint(title);
    // The single-instance rule runs in the entry point, before this window exists (one per user).
    FLink->ShowDeviceId(1);
    FCurrentPage = kPageGain;
    FBoxPage = kPageGain;
    const TMainControls& c = *FControls;
    c.pageButtons[kPageGain]->SetDown(true);
    c.pageButtons[kPageGain]->Font().SetColor(fw::clLime);
    c.presetBar->SetTop(626);
    FExtraHeight = 0;
    MakePlots();
    FLanguage = QStringLiteral("English");
    SetCodePage(CodePage::Windows1252);
    if (auto* m = MenuItem(QStringLiteral("ChineseSimplified")))
        m->setChecked(false);
    if (auto* m = MenuItem(QStringLiteral("ChineseTraditional")))
        m->setChecked(false);
    if (auto* m = MenuItem(QStringLiteral("English")))
        m->setChecked(true);
    FSession = std::make_unique<LLinkSession>(*FView);
    FUnit = &FSession->Unit;
    // The connect timer starts with the link (next step of the editor); offline nothing opens.
    if (auto* m = MenuItem(QStringLiteral("NetworkSetup")))
        m->setVisible(true);
    ShowCreatedState();
}

void TfmMain::MakePlots()
{
    for (std::size_t i = 0; i < FPlots.size(); ++i) {
        FPlots[i] = std::make_unique<Plot>(FControls->graphs[i]);
        FPlots[i]->SetPhaseMode(false);
    }
}

void TfmMain::ShowCreatedState()
{
    const TMainControls& c = *FControls;
    ApplyLanguage();
    InitChartPoints();
    FCreating = true;
    FPeqPage->DeselectPeqBands();
    ShowAllParams(FUnit);
    FCreating = false;
    // Shown once filled: in a shown window a filled box would draw each change at once (input A's
    // graph box lies under the Gain page's).
    c.graphBoxes[0]->SetVisible(true);
    c.paramBoxes[kPageGain]->SetVisible(true);
    c.graphBoxes[kPageGain]->raise();
    c.paramBoxes[kPageGain]->raise();
    FPeqPage->RefreshGainPageOverlays();
    FPlots[9]->DrawSectionCurve(0, ChannelColours[0]);
    FPlots[10]->DrawSectionCurve(3, ChannelColours[3]);
    for (int i = 0; i < 3; ++i)
        FPlots[std::size_t(11 + i)]->DrawSectionCurve(33, ChannelColours[std::size_t(i)]);
    CopySkinPictures();
}

namespace
{

enum Pic { Disabled = 1, Down = 2, Hot = 4, StayDown = 8 };

// Copies the chosen pictures of `from` to `to`; the disabled face from `disabledFrom`'s stay-down one.
void CopyPictures(TSkBmpButton* to, TSkBmpButton* from, unsigned pics, TSkBmpButton* disabledFrom = nullptr)
{
    auto& t = to->Bitmaps();
    const auto& f = from->Bitmaps();
    if (pics & Down)
        t.SetDown(f.Down());
    if (pics & Hot)
        t.SetHot(f.Hot());
    if (pics & StayDown)
        t.SetStayDown(f.StayDown());
    if (disabledFrom)
        t.SetDisabled(disabledFrom->Bitmaps().StayDown());
}

} // namespace

// Copies the template pictures: the page buttons', the graphic equaliser's fader thumbs and the
// matrix route buttons'.
void TfmMain::CopySkinPictures()
{
    CopyMenuPictures();
    CopyInputPictures();
    CopyOutputPictures();
}

// The function page buttons.
void TfmMain::CopyMenuPictures()
{
    const auto& pages = FControls->pageButtons;
    TSkBmpButton* gain = pages[kPageGain];
    TSkBmpButton* matrix = pages[kPageMatrix];
    for (int p : {kPageComp, kPageDelay})
        CopyPictures(pages[std::size_t(p)], gain, Down | Hot | StayDown);
    CopyPictures(matrix, matrix, Down);
    CopyPictures(matrix, gain, Hot | StayDown);
    for (int p : {kPageGate, kPageLimit, kPageGeq}) {
        CopyPictures(pages[std::size_t(p)], matrix, Down);
        CopyPictures(pages[std::size_t(p)], gain, Hot | StayDown);
    }
}

// The input page buttons and the graphic equaliser's fader thumbs.
void TfmMain::CopyInputPictures()
{
    const TMainControls& c = *FControls;
    TSkBmpButton* inA = c.pageButtons[0];
    fx::TTrackBarThumb& thumb = c.geqFaders[0][0]->Thumb();
    for (std::size_t i = 0; i < 3; ++i) {
        CopyPictures(c.pageButtons[i], inA, Down | Hot | StayDown, inA);
        for (TFxTrackBar* f : c.geqFaders[i]) {
            f->Thumb().SetPicture(&thumb.Picture());
            f->Thumb().SetPictureHot(&thumb.PictureHot());
            f->Thumb().SetPictureDown(&thumb.PictureDown());
        }
    }
}

// The output page buttons but the last, and the matrix route buttons.
void TfmMain::CopyOutputPictures()
{
    const TMainControls& c = *FControls;
    TSkBmpButton* gain = c.pageButtons[kPageGain];
    for (std::size_t ch = kInputCount; ch < kChannelCount - 1; ++ch)
        CopyPictures(c.pageButtons[ch], gain, Down | Hot | StayDown, gain);
    TSkBmpButton* route = c.routes[0][0];
    for (const auto& row : c.routes)
        for (TSkBmpButton* b : row)
            CopyPictures(b, route, Down | Hot | StayDown);
}

void TfmMain::CreateDialogs()
{
    if (!FDialogs)
        FDialogs = std::make_unique<TDialogs>(this);
}

void TfmMain::FormClose(bool& allowClose)
{
    if (FDialogs)
        FDialogs->fmExit->Show();
    if (!FExitConfirmed) {
        allowClose = false;
        return;
    }
    allowClose = true;
}

void TfmMain::closeEvent(QCloseEvent* e)
{
    bool allow = true;
    FormClose(allow);
    if (allow) {
        if (FDialogs)
            FDialogs->fmExit->hide();
        e->accept();
    } else {
        e->ignore();
    }
}

// ---- resizing: the resize rules applied to the controls; the delay markers re-placed ----

namespace
{

void Place(fw::TControl* c, const Placement& p)
{
    switch (p.prop) {
    case Prop::Left:
        c->SetLeft(p.value);
        break;
    case Prop::Top:
        c->SetTop(p.value);
        break;
    case Prop::Width:
        c->SetWidth(p.value);
        break;
    case Prop::Height:
        c->SetHeight(p.value);
        break;
    }
}

} // namespace

void TfmMain::FormResize()
{
    const ResizePlan plan = ResizeRules(OuterWidth(), OuterHeight());
    FAutoScroll = plan.autoScroll;
    if (plan.heightPass) {
        FExtraHeight = plan.extraHeight;
        FPlacedHeight = OuterHeight();
    }
    if (plan.widthPass)
        FPlacedWidth = OuterWidth();
    for (const Placement& p : plan.placements)
        Place(FControls->placed.at(p.name), p);
    // The content keeps the size of the last pass in a direction that was skipped.
    const int cw = plan.widthPass ? width() : std::max(width(), FClient->width());
    const int ch = plan.heightPass ? height() : std::max(height(), FClient->height());
    FClient->resize(cw, ch);
    FMenuBar->setGeometry(0, 0, cw, kMenuHeight);
    FMenuBar->raise();
    FDelayPage->PlaceDelayMarkers();
    // The whole page is drawn again once, after every control has its place (hiding and showing it
    // sent each control its hide and show events and laid the page out twice).
    FControls->mainBox->update();
}

void TfmMain::PlaceControls(const QList<QWidget*>& made)
{
    // Not laid out yet (a window never shown): the whole window takes the rules of its size.
    if (!FPlacedWidth && !FPlacedHeight) {
        FormResize();
        return;
    }
    const QSet<const QWidget*> fresh(made.begin(), made.end());
    const ResizePlan plan = ResizeRules(FPlacedWidth ? FPlacedWidth : OuterWidth(),
                                        FPlacedHeight ? FPlacedHeight : OuterHeight());
    for (const Placement& p : plan.placements)
        if (fw::TControl* c = FControls->placed.at(p.name); fresh.contains(c))
            Place(c, p);
    FDelayPage->PlaceDelayMarkers();
}

void TfmMain::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    FScroll->setGeometry(0, 0, width(), height());
    FormResize();
}

} // namespace app
