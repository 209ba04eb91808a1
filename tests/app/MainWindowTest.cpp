// The main window: state after creation, closing, navigation, menus, small dialogs and the refresh.
#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/kit/StdControls.h"
#include "app/kit/TransferChartControl.h"
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/ProgramSplash.h"
#include "app/main/SplashPicture.h"
#include "app/main/TfmMain.h"
#include "app/pages/Page.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/HTMLText.h"
#include "controls/smooth/OfficeImage.h"
#include "controls/smooth/ProgressBar.h"
#include "controls/smooth/RTFLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/SplashScreen.h"
#include "controls/smooth/TrackBar.h"
#include "curves/Plot.h"
#include "eq/TMyPEQType8.h"
#include "graph/LMyFFTDrawHpLp6dB.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"
#include "proto/LCmd.h"
#include "runtime/Timer.h"
#include "session/LLinkSession.h"
#include "support/TestApp.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

using namespace app;

using testapp::EnsureApp;

namespace
{
using Sent = testapp::SentFrame;

template <class T> T* Named(TfmMain* w, const char* name)
{
    return w->Get<T>(QString::fromLatin1(name));
}

// Saves an image of a failed comparison in the test's temporary folder (one name a test process);
// gives its path.
std::string SaveFailure(const QImage& image, const std::string& name)
{
    const std::string path =
        ::testing::TempDir() + "morvex-window-" + std::to_string(::getpid()) + "-" + name + ".png";
    image.save(QString::fromStdString(path));
    return path;
}

// A bound on building every page after the first frame that only a stuck window exceeds: a page a turn
// of the event loop, each several hundred milliseconds in the sanitizer build on busy cores.
constexpr int kPagesBound = 30000;

// Creation and closing: each case its own window.
class MainWindowCreation : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EnsureApp();
        w = std::make_unique<TfmMain>();
        w->CreateDialogs();
        testapp::RecordFrames(*w, sent);
    }
    void TearDown() override
    {
        if (!w)
            return;
        w->Session().OnSend = nullptr;
        w->SetExitConfirmed(true);
    }
    template <class T> T* Get(const char* name) { return Named<T>(w.get(), name); }
    QString CaptionOf(const char* name) { return Get<fw::TControl>(name)->Caption(); }
    std::vector<TDialogForm*> modal;
    testapp::ModalRecorder modalRunner{modal};
    std::vector<Sent> sent;
    std::unique_ptr<TfmMain> w;
};

// The rest: the program's one window, hidden, in English, offline, on the Gain page and showing the
// model's defaults before each case.
class MainWindow : public testapp::WindowFixture
{
  protected:
    void SetUp() override
    {
        w->hide();
        if (w->Language() != u"English")
            w->LanguageClick(w->MenuItem(QStringLiteral("English")));
        if (w->Link().Online()) {
            w->Link().SetOnlineState(false);
            w->ApplyLanguage();
        }
        w->Unit()->LoadDefaults();
        w->SetPresetNumber(0);
        w->ShowAllParams(w->Unit());
        Click("rzbMenuGain");
        sent.clear();
        modal.clear();
    }
    template <class T> static T* Get(const char* name) { return Named<T>(w, name); }
    static QString CaptionOf(const char* name) { return Get<fw::TControl>(name)->Caption(); }
    static void Click(const char* button)
    {
        auto* b = Get<sk::TSkBmpButton>(button);
        ASSERT_NE(b, nullptr);
        w->rzbMenuInAClick(b);
    }
};

TEST_F(MainWindowCreation, StateAfterCreation)
{
    EXPECT_EQ(w->CurrentPage(), kPageGain);
    EXPECT_EQ(CaptionOf("lbDeviceId"), QStringLiteral("ID : 1"));
    EXPECT_EQ(w->OuterWidth(), 1125);
    EXPECT_EQ(w->OuterHeight(), 727);
    EXPECT_EQ(w->Link().GetDeviceId(), 1);
    EXPECT_EQ(w->Language(), QStringLiteral("English"));
    EXPECT_TRUE(w->CreationStoppedAt().isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tolvane Morvex Processor Editor V1.04"));
    EXPECT_EQ(Get<fw::TControl>("rzgPreset")->Top(), 626);
    EXPECT_EQ(Get<sk::TSkBmpButton>("rzbMenuGain")->Font().Color(), fw::clLime);
    EXPECT_TRUE(Get<fw::TControl>("rzgParamGain")->Visible());
    EXPECT_FALSE(Get<fw::TControl>("rzgParamInA")->Visible());
    EXPECT_EQ(CaptionOf("lbGateName"), QStringLiteral("In A  Gate"));
    EXPECT_EQ(CaptionOf("lbCompName"), QStringLiteral("Out 1  RMS Compressor"));
    EXPECT_EQ(ChartCurve(Get<fw::TControl>("ipGate")),
              (std::vector<ChartPoint>{{20, 20}, {-90, -90}, {-90, -100}}));
    EXPECT_TRUE(sent.empty());
    // FPlots order: each plot draws on its graph.
    const char* graphs[14] = {"fftDrawInA",    "fftDrawInB",    "fftDrawInC",     "fftDrawOut1",
                              "fftDrawOut2",   "fftDrawOut3",   "fftDrawOut4",    "fftDrawOut5",
                              "fftDrawOut6",   "fftDrawGainIn", "fftDrawGainOut", "fftDrawGeqInA",
                              "fftDrawGeqInB", "fftDrawGeqInC"};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(graphs[i]);
        EXPECT_EQ(w->Plots(i)->painter(),
                  static_cast<PlotPainter*>(Get<graph::LMyFFTDrawHpLp6dB>(graphs[i])));
    }
}

// The layout's splash shows once the window is made and goes when the window first shows; the old
// one never shows.
// The window opens with the start page's controls alone; the others come after its first frame, which
// is the frame the whole window paints.
TEST_F(MainWindowCreation, FirstFrameIsTheWholeWindowsFrame)
{
    fw::TForm& form = *w;
    EXPECT_FALSE(w->PagesBuilt());
    EXPECT_NE(form.FindComponent(QStringLiteral("isGainBackupInA")), nullptr);
    EXPECT_EQ(form.FindComponent(QStringLiteral("rzgParamInA")), nullptr);
    w->show();
    const QImage first = w->grab().toImage();
    EXPECT_FALSE(w->PagesBuilt()) << "built before the first frame";
    ASSERT_TRUE(testapp::PumpUntil([&] { return w->PagesBuilt(); }, kPagesBound))
        << "not built after the first frame";
    EXPECT_NE(form.FindComponent(QStringLiteral("rzgParamInA")), nullptr);
    EXPECT_TRUE(sent.empty()) << "building the pages sent " << sent.size() << " commands";
    const QImage whole = w->grab().toImage();
    ASSERT_EQ(first.size(), whole.size());
    int differ = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            differ += first.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels the built pages changed; the frames: " << SaveFailure(first, "first")
                         << " " << SaveFailure(whole, "whole");
    // Every page of the built window stands where its button shows it.
    for (int page = 0; page < kPageCount; ++page) {
        w->rzbMenuInAClick(w->Controls().pageButtons[std::size_t(page)]);
        EXPECT_TRUE(w->Controls().paramBoxes[std::size_t(w->CurrentPage())]->isVisible()) << page;
    }
}

// The timer the first frame starts on the fake clock: the page turns'. 0 when not one timer started.
int TurnsTimer(fw::FakeTimerService& clock, TfmMain& w)
{
    const auto running = [&] {
        // Ids count up from 1.
        const int next = clock.Start(1 << 30, [] {});
        clock.Stop(next);
        std::set<int> ids;
        for (int id = 1; id < next; ++id)
            if (clock.IsActive(id))
                ids.insert(id);
        return ids;
    };
    const std::set<int> before = running();
    w.show();
    w.grab(); // the first frame
    QApplication::processEvents();
    std::vector<int> started;
    for (int id : running())
        if (!before.count(id))
            started.push_back(id);
    return started.size() == 1 ? started[0] : 0;
}

// The page turns are the timer service's: on the fake clock nothing is built before the first frame nor
// while the clock stands, and each step of the clock from the first frame on builds one page. The turns'
// timer stops once every page is built.
TEST_F(MainWindowCreation, PageTurnsRunOnTheTimerService)
{
    fw::FakeTimerScope clock;
    const auto built = [&] {
        int n = 0;
        for (int page = 0; page < kPageCount; ++page)
            n += w->PageBuilt(page);
        return n;
    };
    clock.Fake.Advance(1);
    EXPECT_EQ(built(), 1) << "built before the first frame";
    const int turns = TurnsTimer(clock.Fake, *w);
    ASSERT_NE(turns, 0) << "the first frame started no timer of its own";
    EXPECT_EQ(built(), 1) << "built while the clock stood";
    for (int turn = 2; turn <= kPageCount; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(clock.Fake.IsActive(turns));
        clock.Fake.Advance(1);
        EXPECT_EQ(built(), turn);
    }
    EXPECT_TRUE(w->PagesBuilt());
    EXPECT_FALSE(clock.Fake.IsActive(turns)) << "the turns' timer runs on";
    w->hide();
}

// Every page built at once by a look-up after the first frame: the next turn finds nothing to build and
// stops the timer.
TEST_F(MainWindowCreation, PageTurnsStopWhenALookUpBuiltEveryPage)
{
    fw::FakeTimerScope clock;
    clock.Fake.Advance(1);
    const int turns = TurnsTimer(clock.Fake, *w);
    ASSERT_NE(turns, 0) << "the first frame started no timer of its own";
    EXPECT_NE(w->FindComponent(QStringLiteral("rzgParamOut6")), nullptr);
    ASSERT_TRUE(w->PagesBuilt());
    clock.Fake.Advance(1);
    EXPECT_FALSE(clock.Fake.IsActive(turns)) << "the turns' timer runs on";
    w->hide();
}

// Input is handled as it comes, before the other pages are built: a click on a page button builds and
// shows that page alone. The window's own roads to its controls build every page first.
TEST_F(MainWindowCreation, InputIsHandledAtOnceAndLookUpsBuildThePages)
{
    EXPECT_FALSE(w->PagesBuilt());
    EXPECT_NE(Get<fx::TRoundEdit>("cvdEqFreqOut6"), nullptr);
    EXPECT_TRUE(w->PagesBuilt());
    w.reset();
    auto other = std::make_unique<TfmMain>();
    other->show();
    // Found as the window system finds it: no look-up of the window's own.
    auto* out3 = other->findChild<sk::TSkBmpButton*>(QStringLiteral("rzbMenuOut3"));
    ASSERT_NE(out3, nullptr);
    testapp::ClickAt(out3, out3->width() / 2, out3->height() / 2);
    EXPECT_EQ(other->CurrentPage(), 5);
    EXPECT_TRUE(other->PageBuilt(5));
    EXPECT_FALSE(other->PagesBuilt()) << "the other pages wait for their turns";
    auto* box = other->findChild<QWidget*>(QStringLiteral("rzgParamOut3"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisibleTo(other.get()));
    other->SetExitConfirmed(true);
    other->hide();
}

// Every control of two windows at the same place and every page of theirs the same to the pixel.
void ExpectSamePages(TfmMain& turns, TfmMain& once)
{
    auto places = [](const QWidget& window) {
        std::map<QString, std::array<int, 5>> out;
        // The window's own controls (not the scroll area's hidden parts).
        for (const QWidget* c : window.findChildren<QWidget*>())
            if (!c->objectName().isEmpty() && !c->objectName().startsWith(u"qt_"))
                out[c->objectName()] = {c->x(), c->y(), c->width(), c->height(), c->isVisibleTo(&window)};
        return out;
    };
    const auto turnPlaces = places(turns), oncePlaces = places(once);
    ASSERT_EQ(turnPlaces.size(), oncePlaces.size());
    for (const auto& [name, place] : oncePlaces)
        EXPECT_EQ(turnPlaces.at(name), place) << name.toStdString();
    for (int page = kPageCount - 1; page >= 0; --page) {
        SCOPED_TRACE(page);
        for (TfmMain* window : {&turns, &once})
            window->rzbMenuInAClick(window->Controls().pageButtons[std::size_t(page)]);
        QApplication::processEvents();
        // The active one of the two windows gives a control the focus: no focus frame in either.
        for (TfmMain* window : {&turns, &once})
            if (QWidget* f = window->focusWidget())
                f->clearFocus();
        const QImage built = turns.grab().toImage(), whole = once.grab().toImage();
        if (built != whole) {
            ADD_FAILURE() << "the page differs from the one built at once: "
                          << SaveFailure(built, "turns-" + std::to_string(page)) << " "
                          << SaveFailure(whole, "once-" + std::to_string(page));
        }
    }
}

// The pages built a page a turn, with a page shown and a band chosen on it before the others are built,
// are those of a window that built them all at once: every page the same to the pixel, every control
// at the same place, and the chosen band still chosen.
TEST_F(MainWindowCreation, PagesBuiltTurnByTurnAreThoseBuiltAtOnce)
{
    auto atOnce = std::make_unique<TfmMain>();
    atOnce->EnsurePages();
    atOnce->show();
    w->show();
    w->grab(); // the first frame
    ASSERT_FALSE(w->PagesBuilt());
    // Clicked through the window's widgets, as soon as it has painted: page Out1, then its band 3.
    for (const char* name : {"rzbMenuOut1", "rzbEq3Out1"}) {
        for (TfmMain* window : {w.get(), atOnce.get()}) {
            auto* b = window->findChild<sk::TSkBmpButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            testapp::ClickAt(b, b->width() / 2, b->height() / 2);
        }
    }
    EXPECT_FALSE(w->PagesBuilt()) << "the clicks waited for every page";
    ASSERT_TRUE(testapp::PumpUntil([&] { return w->PagesBuilt(); }, kPagesBound));
    EXPECT_TRUE(Get<sk::TSkBmpButton>("rzbEq3Out1")->Down());
    EXPECT_EQ(Get<eq::TMyPEQType8>("peqPeqOut1")->GetNowIndex(), 2);
    ExpectSamePages(*w, *atOnce);
    atOnce->SetExitConfirmed(true);
    atOnce->hide();
}

// The same after a resize between the first frame and the pages: each page takes the size of the window
// as it is built (the matrix lines keep their anchors of the design size).
TEST_F(MainWindowCreation, PagesBuiltTurnByTurnAfterAResizeAreThoseBuiltAtOnce)
{
    auto atOnce = std::make_unique<TfmMain>();
    atOnce->EnsurePages();
    atOnce->show();
    atOnce->resize(1400 - kFrameWidth, 900 - kFrameHeight);
    w->show();
    w->grab(); // the first frame
    w->resize(1400 - kFrameWidth, 900 - kFrameHeight);
    ASSERT_FALSE(w->PagesBuilt());
    ASSERT_TRUE(testapp::PumpUntil([&] { return w->PagesBuilt(); }, kPagesBound));
    ExpectSamePages(*w, *atOnce);
    atOnce->SetExitConfirmed(true);
    atOnce->hide();
}

// The pages built after the first frame stand where the resize rules put them at the window's size:
// every control as in the same window resized away and back, at the design size and at a larger one.
TEST_F(MainWindowCreation, PagesBuiltLaterTakeTheWindowsSize)
{
    auto geometries = [](const QWidget& window) {
        std::map<QString, std::array<int, 4>> out;
        for (const QWidget* c : window.findChildren<QWidget*>())
            if (!c->objectName().isEmpty())
                out[c->objectName()] = {c->x(), c->y(), c->width(), c->height()};
        return out;
    };
    for (const auto& [width, height] : {std::pair{kDesignWidth, kDesignHeight}, std::pair{1400, 900}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto fresh = std::make_unique<TfmMain>();
        fresh->resize(width - kFrameWidth, height - kFrameHeight);
        fresh->show();
        ASSERT_TRUE(testapp::PumpUntil([&] { return fresh->PagesBuilt(); }, kPagesBound));
        const auto built = geometries(*fresh);
        EXPECT_EQ(built.at(QStringLiteral("lbFftDelayIn"))[2], (width - kDesignWidth) / 2 + 520);
        fresh->resize(1250 - kFrameWidth, 800 - kFrameHeight);
        fresh->resize(width - kFrameWidth, height - kFrameHeight);
        const auto resized = geometries(*fresh);
        ASSERT_EQ(built.size(), resized.size());
        for (const auto& [name, rect] : resized)
            EXPECT_EQ(built.at(name), rect) << name.toStdString();
        fresh->SetExitConfirmed(true);
        fresh->hide();
    }
}

// A linked member's page shown while the pages are built: every box built later stacks under its leader's
// boxes, which show it.
TEST_F(MainWindowCreation, BoxesBuiltLaterStackUnderTheLeadersShowingAMember)
{
    w->Unit()->SetLink(3, 0x03); // output 2 under output 1
    w->Unit()->SetLink(4, 0);
    w->show();
    w->grab(); // the first frame
    auto* out2 = w->findChild<sk::TSkBmpButton*>(QStringLiteral("rzbMenuOut2"));
    ASSERT_NE(out2, nullptr);
    w->rzbMenuInAClick(out2);
    ASSERT_FALSE(w->PagesBuilt());
    ASSERT_TRUE(testapp::PumpUntil([&] { return w->PagesBuilt(); }, kPagesBound));
    const TMainControls& c = w->Controls();
    for (const auto* boxes : {&c.graphBoxes, &c.paramBoxes}) {
        QWidget* shown = (*boxes)[3];
        ASSERT_TRUE(shown->isVisible());
        const QObjectList order = shown->parentWidget()->children();
        for (int page = 0; page < kPageCount; ++page) {
            SCOPED_TRACE(page);
            QWidget* box = (*boxes)[std::size_t(page)];
            if (page != 3 && box->parentWidget() == shown->parentWidget()) {
                EXPECT_LT(order.indexOf(box), order.indexOf(shown));
            }
        }
    }
    w->hide();
}

// The GEQ page built alone before the others: a fader's edit shows its band detail and builds no other
// page, and the session's view hides the detail all the same.
TEST_F(MainWindowCreation, TheGeqBandDetailGoesBeforeEveryPageIsBuilt)
{
    auto* button = w->findChild<sk::TSkBmpButton*>(QStringLiteral("rzbMenuGeq"));
    ASSERT_NE(button, nullptr);
    w->rzbMenuInAClick(button);
    auto* fader = w->findChild<fx::TCustomTrackBar*>(QStringLiteral("isGeqCh05InA"));
    auto* graph = w->findChild<graph::LMyFFTDrawHpLp6dB*>(QStringLiteral("fftDrawGeqInA"));
    ASSERT_TRUE(fader && graph);
    graph->Grab(); // its plot page takes its size on the first paint
    fader->SetPosition(150);
    ASSERT_FALSE(w->PagesBuilt()) << "the edit built every page";
    ASSERT_TRUE(testapp::PumpUntil([&] { return graph->CurveDisplay(); })) << "the curve's timer";
    w->View().HideGeqBandDetail();
    EXPECT_FALSE(graph->CurveDisplay());
}

// A window closed before its pages were built goes cleanly.
TEST_F(MainWindowCreation, ClosesWithItsPagesNeverBuilt)
{
    EXPECT_FALSE(w->PagesBuilt()); // the fixture closes it
}

TEST_F(MainWindowCreation, SplashShowsUntilTheWindowDoes)
{
    const auto splashes = [] {
        std::vector<fx::TSplashScreenWindow*> shown;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<fx::TSplashScreenWindow*>(t); s && s->isVisible())
                shown.push_back(s);
        return shown;
    };
    const auto shown = splashes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->size(), QSize(622, 352));
    EXPECT_TRUE(shown[0]->Layered());
    EXPECT_EQ(shown[0]->Opacity(), 255);
    EXPECT_TRUE(shown[0]->windowFlags() & Qt::WindowStaysOnTopHint);
    w->show();
    EXPECT_TRUE(splashes().empty());
    w->hide();
    w->show();
    EXPECT_TRUE(splashes().empty());
    w->hide();
}

// The layout's two splash screens as set up: the picture, texts, places, fonts and colours of the one in
// use; the old one the same look at its own places, never shown.
TEST(ProgramSplash, SetUpAsTheLayoutHoldsIt)
{
    EnsureApp();
    fx::TFxSmoothSplashScreen s;
    SetUpSplash(s);
    const QImage picture = QImage::fromData(s.Fill().Picture().Data());
    ASSERT_EQ(picture.size(), QSize(620, 350));
    // The bytes the build wrote are the drawing's very pixels.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
              SplashPicture().convertToFormat(QImage::Format_ARGB32));
    EXPECT_GT(qAlpha(picture.pixel(310, 200)), 250);
    EXPECT_LT(qAlpha(picture.pixel(310, 345)), 200); // see-through at the bottom centre
    EXPECT_EQ(qAlpha(picture.pixel(40, 340)), 255);
    EXPECT_EQ(s.Fill().Opacity(), 249);
    EXPECT_EQ(s.Fill().Color(), fw::clNone);
    EXPECT_EQ(s.Fill().ColorTo(), fw::clNone);
    EXPECT_EQ(s.Fill().BorderColor(), fw::clNone);
    EXPECT_EQ(s.DisplayStyle, fx::dsNormal);
    EXPECT_EQ(s.TimeOut, 100);
    EXPECT_EQ(s.Width, 700);
    EXPECT_EQ(s.WindowSize(), QSize(622, 352));
    EXPECT_TRUE(s.AutoShow);
    EXPECT_FALSE(s.CloseOnTimeout);
    EXPECT_FALSE(s.FocusParentForm);
    EXPECT_FALSE(s.ProgressBar().Visible());

    struct Font {
        const char* name;
        int height;
        bool bold;
        fw::TColor color;
    };
    const auto expectFont = [](const fw::TFont& f, const Font& want) {
        EXPECT_EQ(f.Name(), QString::fromLatin1(want.name));
        EXPECT_EQ(f.Height(), want.height);
        EXPECT_EQ(bool(f.Style() & fw::fsBold), want.bold);
        EXPECT_EQ(f.Color(), want.color);
    };
    ASSERT_EQ(s.Items().Count(), 1);
    const fx::TSplashItem& item = *s.Items().Items(0);
    EXPECT_EQ(item.Text, QStringLiteral("Tolvane"));
    EXPECT_EQ(QPoint(item.PosX, item.PosY), QPoint(210, 80));
    expectFont(item.Font(), {"Tahoma", -32, true, fw::clWhite});
    const fx::TBasicProgramInfo& info = s.BasicProgramInfo();
    struct Heading {
        const fx::TSplashHeadingText& text;
        QPoint at;
        bool bold;
        int height;
    };
    for (const Heading& h : {Heading{info.ProgramName(), {70, 140}, true, -32},
                             Heading{info.ProgramVersion(), {490, 150}, false, -19}}) {
        SCOPED_TRACE(h.text.Text().toStdString());
        EXPECT_FALSE(h.text.Text().isEmpty());
        EXPECT_EQ(h.text.Location, fx::ilCustom);
        EXPECT_EQ(QPoint(h.text.PosX, h.text.PosY), h.at);
        EXPECT_EQ(h.text.HatchStyle, int(gdip::HatchStyleDivot));
        EXPECT_EQ(h.text.ColorStart, fw::clWhite);
        EXPECT_EQ(h.text.ColorEnd, fw::clWhite);
        expectFont(h.text.Font(), {"Tahoma", h.height, h.bold, h.text.Font().Color()});
    }
    EXPECT_EQ(info.ProgramVersion().Text(), QStringLiteral("V 1.04"));
    EXPECT_EQ(info.CopyRightLocation, fx::ilCustom);
    EXPECT_EQ(QPoint(info.CopyRightPosX, info.CopyRightPosY), QPoint(350, 340));
    expectFont(info.CopyRightFont(), {"MS Sans Serif", -11, false, 0x0262C1});

    // The list item: "Loading Program...." in one line of a white 20-point font, the line break after it
    // adding no line.
    const fx::TSplashListItemsSettings& list = s.ListItemsSettings();
    EXPECT_EQ(list.Rect, (fw::TRect{180, 210, 680, 460}));
    ASSERT_EQ(s.ListItems().Count(), 1);
    QImage canvas(500, 250, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        gp::TGPGraphics g(p);
        fx::THTMLDrawParams params;
        params.LineSpacing = 2;
        fx::THTMLDrawResult r;
        DrawHTMLText(&g, list.HTMLFont, s.ListItems().Items(0)->HTMLText, fw::TRect{0, 0, 500, 250}, params,
                     r);
        EXPECT_EQ(r.PlainText.trimmed(), QStringLiteral("Loading Program...."));
        fw::TFont twenty;
        twenty.Assign(list.HTMLFont);
        twenty.SetSize(20);
        EXPECT_EQ(r.Height, g.TextHeight(QStringLiteral("gh"), twenty) + 2);
    }
    int white = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            white += canvas.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 200);

    fx::TFxSmoothSplashScreen old;
    SetUpOldSplash(old);
    EXPECT_FALSE(old.AutoShow);
    EXPECT_EQ(QPoint(old.BasicProgramInfo().ProgramName().PosX, old.BasicProgramInfo().ProgramName().PosY),
              QPoint(60, 130));
    EXPECT_EQ(old.BasicProgramInfo().ProgramVersion().Text(), QStringLiteral("V1.0"));
    EXPECT_EQ(
        QPoint(old.BasicProgramInfo().ProgramVersion().PosX, old.BasicProgramInfo().ProgramVersion().PosY),
        QPoint(510, 140));
    EXPECT_EQ(QPoint(old.BasicProgramInfo().CopyRightPosX, old.BasicProgramInfo().CopyRightPosY),
              QPoint(340, 340));
    EXPECT_EQ(old.Fill().Picture().Data(), s.Fill().Picture().Data());
}

TEST_F(MainWindow, EveryPageHasItsBoxesAndNamedControls)
{
    for (int page = 0; page < kPageCount; ++page) {
        SCOPED_TRACE(PageSuffix(page).toStdString());
        EXPECT_NE(w->FindComponent(QStringLiteral("rzgFft") + PageSuffix(page)), nullptr);
        EXPECT_NE(w->FindComponent(QStringLiteral("rzgParam") + PageSuffix(page)), nullptr);
        for (const Item& item : PageTable(page)) {
            EXPECT_NE(w->FindComponent(item.name), nullptr) << item.name.toStdString();
        }
    }
    for (const char* n :
         {"isGeqCh31InC", "udMixGainCOut6", "rzbCMatrixOut6", "lbN60LimitOut6", "peqPeqOut6", "rzbEq9Out1",
          "vrbShow1Out2", "cvdGateHoldInB", "ipComp", "ipLimit", "ipGate", "pbMatrix"})
        EXPECT_NE(w->FindComponent(QString::fromLatin1(n)), nullptr) << n;
}

TEST_F(MainWindow, SkinPicturesCopiedFromTemplates)
{
    auto* gain = Get<sk::TSkBmpButton>("rzbMenuGain");
    auto* out1 = Get<sk::TSkBmpButton>("rzbMenuOut1");
    auto* out6 = Get<sk::TSkBmpButton>("rzbMenuOut6");
    EXPECT_EQ(out1->Bitmaps().Hot(), gain->Bitmaps().Hot());
    EXPECT_EQ(out1->Bitmaps().Disabled(), gain->Bitmaps().StayDown());
    EXPECT_NE(out6->Bitmaps().Hot(), gain->Bitmaps().Hot());
    EXPECT_EQ(Get<sk::TSkBmpButton>("rzbMenuGate")->Bitmaps().Down(),
              Get<sk::TSkBmpButton>("rzbMenuMatrix")->Bitmaps().Down());
    EXPECT_EQ(Get<sk::TSkBmpButton>("rzbCMatrixOut6")->Bitmaps().StayDown(),
              Get<sk::TSkBmpButton>("rzbAMatrixOut1")->Bitmaps().StayDown());
}

TEST_F(MainWindowCreation, CloseRefusedUntilConfirmed)
{
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->Dialogs()->fmExit->IsShown());
    EXPECT_FALSE(w->Dialogs()->fmExit->ShownModally());
    w->Dialogs()->fmExit->btnCancelClick();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(w->close());
    w->Dialogs()->fmExit->btnOKClick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 17);
    EXPECT_TRUE(sent[0].noCoalesce);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindow, LanguageMenu)
{
    QAction* zh = w->MenuItem(QStringLiteral("ChineseSimplified"));
    QAction* en = w->MenuItem(QStringLiteral("English"));
    w->LanguageClick(zh);
    EXPECT_EQ(w->Language(), QStringLiteral("ChineseGB"));
    EXPECT_TRUE(zh->isChecked());
    EXPECT_FALSE(en->isChecked());
    EXPECT_EQ(w->MenuItem(QStringLiteral("File"))->text(), QStringLiteral("文件"));
    EXPECT_EQ(w->MenuItem(QStringLiteral("Exit"))->text(), QStringLiteral("取消"));
    EXPECT_EQ(CaptionOf("rzbPhaseInA"), QStringLiteral("正相"));
    EXPECT_EQ(CaptionOf("lbCompName"), QStringLiteral("Out 1  RMS 压缩器"));
    w->LanguageClick(en);
    EXPECT_EQ(CaptionOf("lbLimitKneeOut6"), QStringLiteral("Knee"));
    EXPECT_EQ(w->MenuItem(QStringLiteral("File"))->text(), QStringLiteral("File"));
    w->Link().SetOnlineState(true);
    w->ApplyLanguage();
    EXPECT_EQ(CaptionOf("rzbMenuLink"), QStringLiteral("OnLine"));
    EXPECT_EQ(w->MenuItem(QStringLiteral("Connected"))->text(), QStringLiteral("Disconnect"));
}

// Names from the device are read in the code page of the interface language, again on each switch.
TEST_F(MainWindow, NamesFollowTheLanguagesCodePage)
{
    const std::array<uint8_t, 8> name = {0xD6, 0xD0, 0xCE, 0xC4, 'A', 0, 0, 0}; // GBK "中文A"
    w->Unit()->SetChannelName(0, name);
    w->Unit()->SetChannelName(3, name);
    w->ShowAllParams(w->Unit());
    EXPECT_EQ(CaptionOf("lbMatrixChNameInA"), QStringLiteral("ÖÐÎÄA"));
    w->LanguageClick(w->MenuItem(QStringLiteral("ChineseSimplified")));
    EXPECT_EQ(CaptionOf("lbMatrixChNameInA"), QStringLiteral("中文A"));
    EXPECT_EQ(CaptionOf("lbMatrixChNameOut1"), QStringLiteral("中文A"));
    EXPECT_EQ(Get<fw::TControl>("rzbMenuOut1")->Hint(), QStringLiteral("中文A"));
    w->LanguageClick(w->MenuItem(QStringLiteral("English")));
    EXPECT_EQ(CaptionOf("lbMatrixChNameOut1"), QStringLiteral("ÖÐÎÄA"));
}

TEST_F(MainWindow, MenuItems)
{
    struct Case {
        const char* name;
        bool visible;
    };
    const Case cases[] = {{"File", true},     {"Open", true},         {"Save", true},
                          {"Upload", true},   {"Download", true},     {"FactoryDefault", false},
                          {"Exit", true},     {"Link", true},         {"Copy", true},
                          {"Lock", true},     {"SettingID", false},   {"NetworkSetup", true},
                          {"TestTone", true}, {"ChNameList", true},   {"LanguageSel", true},
                          {"Help", true},     {"Rs232Code", true},    {"MemoShow", false},
                          {"HidData", false}, {"LockSetup", false},   {"BlockDiagram", false},
                          {"Connect", false}, {"ConnectHelp", false}, {"About", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* a = w->MenuItem(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isVisible(), c.visible);
    }
    EXPECT_EQ(w->MenuItem(QStringLiteral("MemoShow"))->text(), QStringLiteral("Memo Show"));
    w->MenuItem(QStringLiteral("Exit"))->trigger();
    ASSERT_EQ(modal.size(), 1u);
    EXPECT_EQ(modal[0], w->Dialogs()->fmExit.get());
    w->MenuItem(QStringLiteral("Rs232Code"))->trigger();
    EXPECT_EQ(modal.back(), &w->Dialogs()->Rs232Code(true));
}

TEST_F(MainWindow, Navigation)
{
    Click("rzbMenuGain");
    EXPECT_EQ(w->CurrentPage(), kPageGain);
    Click("rzbMenuComp");
    EXPECT_EQ(w->CurrentPage(), kPageComp);
    EXPECT_TRUE(Get<fw::TControl>("rzgFftComp")->Visible());
    EXPECT_FALSE(Get<fw::TControl>("rzgFftGain")->Visible());
    EXPECT_EQ(Get<sk::TSkBmpButton>("rzbMenuGain")->Font().Color(), fw::clWhite);
    EXPECT_EQ(Get<sk::TSkBmpButton>("rzbMenuComp")->Font().Color(), fw::clLime);

    // Output 2 linked under output 1: shown on output 1's page, labelled and coloured for output 2.
    w->Unit()->SetLink(3, 0x03);
    w->Unit()->SetLink(4, 0);
    Click("rzbMenuOut2");
    EXPECT_EQ(w->CurrentPage(), 4);
    EXPECT_TRUE(Get<fw::TControl>("rzgFftOut1")->Visible());
    EXPECT_EQ(CaptionOf("lbFftChannelOut1"), QStringLiteral("Out2"));
    EXPECT_EQ(CaptionOf("lbGainNameOut1"), QStringLiteral("Out2"));
    Click("rzbMenuOut1");
    EXPECT_EQ(CaptionOf("lbFftChannelOut1"), QStringLiteral("Out1"));

    // A channel nobody leads: nothing changes.
    w->Unit()->SetLink(3, 0);
    w->Unit()->SetLink(4, 0);
    Click("rzbMenuComp");
    w->Unit()->SetLink(5, 0);
    Click("rzbMenuOut3");
    EXPECT_EQ(w->CurrentPage(), kPageComp);
    EXPECT_EQ(Get<sk::TSkBmpButton>("rzbMenuComp")->Font().Color(), fw::clLime);
}

// The page whose boxes a page button shows, with inputs B under A, outputs 4 and 5 under 3 and output 6
// led by nobody: a function page its own, a channel its leader's.
TEST(PageBoxes, AChannelShowsItsLeadersBoxesAndAFunctionPageItsOwn)
{
    LUnitControl unit;
    const std::array<uint16_t, 9> words = {0b011, 0, 4, 1, 2, 0b011100, 0, 0, 0};
    for (int ch = 0; ch < int(words.size()); ++ch)
        unit.SetLink(ch, words[std::size_t(ch)]);
    struct Case {
        const char* name;
        int page;
        const LUnitControl* unit;
        int shown;
    };
    const Case cases[] = {
        {"input leader", 0, &unit, 0},
        {"input member", 1, &unit, 0},
        {"input alone", 2, &unit, 2},
        {"output alone", 3, &unit, 3},
        {"output 2 alone", 4, &unit, 4},
        {"output leader", 5, &unit, 5},
        {"output member", 6, &unit, 5},
        {"last output member", 7, &unit, 5},
        {"led by nobody", 8, &unit, -1},
        {"a channel without a model", 4, nullptr, -1},
        {"a function page without a model", kPageDelay, nullptr, kPageDelay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TfmMain::BoxPageOf(c.page, c.unit), c.shown);
    }
    for (int page = kPageComp; page < kPageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(TfmMain::BoxPageOf(page, &unit), page);
    }
}

TEST_F(MainWindow, TestSignalSelector)
{
    TfmTest& t = *w->Dialogs()->fmTest;
    t.rbPinkNoise->SetChecked(true);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 57);
    sent.clear();
    t.cbSineFreq->SetItemIndex(17);
    t.SineFreqChange();
    ASSERT_EQ(sent.size(), 2u);
    for (const Sent& s : sent)
        EXPECT_EQ(s.payload, (std::vector<uint8_t>{3, 17}));
    EXPECT_EQ(w->Unit()->GetWorkMode(), 3);
    EXPECT_EQ(w->Unit()->GetSineFreq(), 17);
    sent.clear();
    t.SineFreqChange();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MainWindow, RefreshSendsNothingAndClearsTheFlag)
{
    // A model with every odd value the fields can hold.
    LUnitControl& u = *w->Unit();
    for (int ch = 0; ch < 9; ++ch) {
        u.SetGain(ch, 0xFFFF);
        u.SetDelay(ch, 0xFFFF);
        u.SetMute(ch, 1);
    }
    u.SetWorkMode(9, 200);
    w->SetPresetNumber(20);
    sent.clear();
    w->ShowAllParams(w->Unit());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(w->View().IsUpdating());
    EXPECT_EQ(CaptionOf("lbPstNum"), QStringLiteral("U20"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdGainOut1")->Text(), QStringLiteral("+12.0dB"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdGainOut6")->Text(), QStringLiteral("+12.0dB"));
}

// The window's own controls are bound at creation like the pages': the first one missing is named
// (creation stops there), and a complete window has every one.
TEST_F(MainWindow, OwnControlsBoundOnce)
{
    fw::TForm bare;
    auto* first = new sk::TSkBmpButton(&bare);
    first->SetName(QStringLiteral("rzbMenuInA"));
    TControlBinder partial(bare);
    TMainControls none;
    none.Bind(partial);
    EXPECT_FALSE(partial.Complete());
    EXPECT_EQ(partial.Missing(), QStringLiteral("rzgFftInA"));
    EXPECT_EQ(none.pageButtons[0], first);

    const TMainControls& c = w->Controls();
    EXPECT_EQ(c.pageButtons[kPageGain], Get<sk::TSkBmpButton>("rzbMenuGain"));
    EXPECT_EQ(c.presetName, Get<fw::TControl>("lbPstName"));
    EXPECT_EQ(c.placed.at(QStringLiteral("rzgMain")), Get<fw::TControl>("rzgMain"));
    for (const auto& [name, control] : c.placed)
        EXPECT_NE(control, nullptr) << name.toStdString();
}

TEST_F(MainWindow, RefreshTexts)
{
    LUnitControl& u = *w->Unit();
    u.SetGain(0, 0);  // -280: -60 dB
    u.SetGain(3, 80); // -200
    u.SetGeq(0, 0, 119);
    u.SetDelayUnit(2);
    w->SetPresetNumber(0);
    w->ShowAllParams(&u);
    EXPECT_EQ(CaptionOf("lbPstNum"), QStringLiteral("F00"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdGainInA")->Text(), QStringLiteral("-60.0dB"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdGainBackupInA")->Text(), QStringLiteral("-60.0dB"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdGainOut1")->Text(), QStringLiteral("-20.0dB"));
    EXPECT_EQ(CaptionOf("lbGeqGainCh01InA"), QStringLiteral("-0.1"));
    EXPECT_TRUE(Get<sk::TSkBmpButton>("rzbUnit2")->Down());
    EXPECT_FALSE(Get<sk::TSkBmpButton>("rzbUnit0")->Down());
    EXPECT_TRUE(Get<fx::TRoundEdit>("cvdDelayInA")->Text().endsWith(u"ft"));
    EXPECT_EQ(Get<fw::TControl>("imDelayInA")->Left(), 40);
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdCompRatioOut1")->Text(), QStringLiteral("1:1.0"));
    EXPECT_EQ(Get<fx::TRoundEdit>("cvdCompAttackOut1")->Text(), QStringLiteral(" 50ms"));
}

TEST_F(MainWindow, ResizeAppliesTheRules)
{
    w->show();
    w->resize(1400 - kFrameWidth, 900 - kFrameHeight);
    EXPECT_EQ(w->ExtraHeight(), 173);
    EXPECT_EQ(Get<fw::TControl>("rzgMain")->Height(), 802);
    EXPECT_EQ(Get<fw::TControl>("fftDrawOut1")->Width(), 1070 + 275);
    w->resize(1000, 600);
    EXPECT_TRUE(w->AutoScroll());
    EXPECT_EQ(w->ExtraHeight(), 173); // the larger layout stays
    EXPECT_EQ(Get<fw::TControl>("rzgMain")->Height(), 802);
    w->resize(kDesignWidth - kFrameWidth, kDesignHeight - kFrameHeight);
    EXPECT_FALSE(w->AutoScroll());
    EXPECT_EQ(Get<fw::TControl>("pbLevelCompOut")->Top(), 43);
    EXPECT_EQ(Get<fw::TControl>("imDelayOut3")->Left(), 40);
}

TEST_F(MainWindow, SmallDialogs)
{
    TDialogs& d = *w->Dialogs();
    d.fmPeqRst->SetTarget(11);
    w->Unit()->SetGeq(2, 4, 200);
    d.fmPeqRst->btnOKClick();
    EXPECT_EQ(w->Unit()->GetGeq(2, 4), w->Unit()->GetDefaultGeq(2, 4));
    EXPECT_EQ(TfmRs232Code::ContentLeft(1000), 175);
    EXPECT_EQ(TfmRs232Code::ContentLeft(749), 50);
    // Each reference window shows its language's document.
    for (const auto& [dialog, english] :
         {std::pair{&d.Rs232Code(true), true}, std::pair{&d.Rs232Code(false), false}}) {
        auto* rtf = dialog->findChild<fx::TRTFLabel*>(QStringLiteral("RTFLabel"));
        ASSERT_NE(rtf, nullptr);
        EXPECT_EQ(rtf->RichText(), SerialCommandReference(english));
        // The column's ten picture places are office images, 630 wide, none over another.
        QRect last;
        for (int i = 1; i <= 10; ++i) {
            auto* im = dialog->findChild<fx::TFxOfficeImage*>(QStringLiteral("FxOfficeImage%1").arg(i));
            ASSERT_NE(im, nullptr) << i;
            EXPECT_EQ(im->Width(), 630);
            EXPECT_FALSE(im->geometry().intersects(last)) << i;
            last = im->geometry();
        }
    }
    // The transfer dialog holds its 431 x 41 progress bar whole.
    EXPECT_EQ(d.fmProcess->ProgressBar->Width(), 431);
    EXPECT_EQ(d.fmProcess->ProgressBar->Height(), 41);
    EXPECT_TRUE(d.fmProcess->rect().contains(d.fmProcess->ProgressBar->geometry()));
    EXPECT_FALSE(d.fmProcess->ProgressBar->geometry().intersects(d.fmProcess->StatusBar->geometry()));
    d.fmTest->ShowModal();
    EXPECT_EQ(d.fmTest->rbSineWave->Caption(), QStringLiteral("Sine Wave"));
    EXPECT_EQ(d.fmTest->bnExit->Caption(), QStringLiteral("Exit"));
    d.fmExit->ShowModal();
    EXPECT_EQ(d.fmExit->lbExit->Caption(), QStringLiteral("Really quit?"));
}

// The two serial references are RTF documents that list every command the device takes, each once, in
// code order, with the payload column at one place on every row.
TEST(SerialReference, ListsEveryCommandOnce)
{
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        const fx::TRtfDocument doc = fx::ReadRtf(SerialCommandReference(english));
        ASSERT_TRUE(doc.IsRtf);
        const QStringList lines = doc.PlainText().split(u'\n');
        static const QRegularExpression row(QStringLiteral("^ *(\\d+)   \\S"));
        std::vector<int> codes;
        std::set<qsizetype> payloadColumns;
        for (const QString& line : lines) {
            if (const QRegularExpressionMatch m = row.match(line); m.hasMatch()) {
                codes.push_back(m.captured(1).toInt());
                const proto::CommandInfo& c = proto::kCommands[codes.size() - 1];
                if (english)
                    payloadColumns.insert(
                        line.lastIndexOf(QString::fromUtf8(c.payload.data(), c.payload.size())));
                else
                    payloadColumns.insert(line.indexOf(u' ', 6) + 1);
            }
        }
        std::vector<int> expected;
        for (const proto::CommandInfo& c : proto::kCommands)
            expected.push_back(c.code);
        EXPECT_EQ(codes, expected);
        EXPECT_EQ(payloadColumns.size(), 1u);
        EXPECT_EQ(doc.PlainText().contains(QString::fromUtf8("重启设备")), !english);
    }
}

} // namespace

// No two visible controls side by side on a page box cover each other (a meter panel over a chart, a
// head over a chart), at the design size and at a larger one, in both languages.
TEST_F(MainWindow, NothingOnAPageCoversItsNeighbour)
{
    w->show();
    for (const char* language : {"English", "ChineseSimplified"}) {
        w->LanguageClick(w->MenuItem(QString::fromLatin1(language)));
        for (const auto& [width, height] : {std::pair{kDesignWidth, kDesignHeight}, std::pair{1400, 900}}) {
            w->resize(width - kFrameWidth, height - kFrameHeight);
            for (auto* box : w->findChildren<QWidget*>()) {
                const QString name = box->objectName();
                if (!name.startsWith(u"rzgFft") && !name.startsWith(u"rzgParam"))
                    continue;
                std::vector<QWidget*> kids;
                for (auto* k : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    // the routing lines' paint box joins the blocks it lies between
                    if (!k->isHidden() && !k->objectName().isEmpty() && !dynamic_cast<TPaintBox*>(k))
                        kids.push_back(k);
                for (std::size_t i = 0; i < kids.size(); ++i)
                    for (std::size_t j = i + 1; j < kids.size(); ++j) {
                        SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4: %5 and %6")
                                         .arg(QString::fromLatin1(language))
                                         .arg(width)
                                         .arg(height)
                                         .arg(name, kids[i]->objectName(), kids[j]->objectName())
                                         .toStdString());
                        EXPECT_FALSE(kids[i]->geometry().intersects(kids[j]->geometry()));
                    }
            }
        }
    }
}
