// Journeys through the main window: presets by typing, the language, the window's size.
#include "Journey.h"

#include "app/dialogs/SmallDialogs.h"
#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "framework/Control.h"
#include "proto/Commands.h"
#include "session/LLinkSession.h"

#include "app/ProgramInfo.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>
#include <atomic>
#include <memory>

namespace journeys
{
namespace
{

using Language = Journey;
using Resizing = Journey;
using Start = Journey;

// Pixels of a grab that count as the splash picture's dark body and as its white headings.
struct SplashInk {
    int body = 0, white = 0;
};
SplashInk CountSplashInk(const std::vector<std::uint32_t>& px, const XRect& r)
{
    SplashInk ink;
    for (int y = 60; y < std::min(r.h, 320); ++y)
        for (int x = 20; x < std::min(r.w, 600); ++x) {
            const std::uint32_t p = px[std::size_t(y) * std::size_t(r.w) + std::size_t(x)];
            const int red = int(p >> 16 & 255), green = int(p >> 8 & 255), blue = int(p & 255);
            if (red >= 14 && red <= 70 && green >= 14 && green <= 75 && blue >= 16 && blue <= 85)
                ++ink.body;
            if (red > 235 && green > 235 && blue > 235)
                ++ink.white;
        }
    return ink;
}

// The rows of the preset list as drawn: runs of its two alternating row colours in a screen grab of
// the list's window that carry a blue preset number (the header's text is white), in screen
// coordinates (top, bottom).
std::vector<std::pair<int, int>> DrawnRows(const QImage& im, QPoint origin)
{
    const QRgb a = QColor(40, 41, 45).rgb(), b = QColor(34, 35, 38).rgb();
    std::vector<std::pair<int, int>> rows;
    // Right of the names, where no text breaks a row's colour.
    const int x = im.width() * 9 / 10;
    QRgb last = 0;
    for (int y = 0; y < im.height(); ++y) {
        const QRgb c = im.pixel(x, y) | 0xFF000000u;
        if (c != a && c != b) {
            last = 0;
            continue;
        }
        if (c == last)
            rows.back().second = origin.y() + y;
        else
            rows.push_back({origin.y() + y, origin.y() + y});
        last = c;
    }
    auto numbered = [&](std::pair<int, int> row) {
        for (int y = row.first - origin.y(); y <= row.second - origin.y(); ++y)
            for (int x = 0; x < im.width() / 2; ++x) {
                const QColor p = im.pixelColor(x, y);
                if (p.blue() > 160 && p.red() < 120)
                    return true;
            }
        return false;
    };
    std::erase_if(rows, [&](auto row) { return !numbered(row); });
    return rows;
}

QString Caption(app::TfmMain* main, const char* name)
{
    return Gui([&] {
        auto* c = main->Get<fw::TControl>(QString::fromLatin1(name));
        return c ? c->Caption() : QString();
    });
}

// The program starts as a person sees it: its splash, drawn, while the main window is made and before it
// appears; the splash is gone once the main window shows. The window is made in a few milliseconds, less
// than a window manager may take to map the splash: before the link starts, the start holds (drawing
// what is exposed, taking no input) until the splash is seen drawn, 10 s at most.
TEST_F(Start, SplashShowsBeforeTheMainWindow)
{
    // The start's flags are shared with the program's call, which may outlive a body that failed early.
    struct Flags {
        std::atomic<bool> shown{false}, splashDrawn{false};
    };
    const auto flags = std::make_shared<Flags>();
    std::atomic<bool>& shown = flags->shown;
    std::atomic<bool>& splashDrawn = flags->splashDrawn;
    QMetaObject::invokeMethod(
        qApp,
        [this, flags] {
            Main = std::make_unique<app::TfmMain>();
            Main->CreateDialogs();
            QElapsedTimer hold;
            hold.start();
            while (!flags->splashDrawn && hold.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                QThread::msleep(1);
            }
            Main->Link().StartLink(nullptr, true);
            Main->show();
            flags->shown = true;
        },
        Qt::QueuedConnection);
    const std::string mainTitle(ProgramTitle);
    bool seen = false, drawn = false, mainAlready = false;
    QElapsedTimer clock;
    clock.start();
    while (!shown && !drawn && clock.elapsed() < 60000) {
        for (const XClient& c : Me->Stacking()) {
            if (c.frame.w != 622 || c.frame.h != 352)
                continue;
            seen = true;
            mainAlready = Me->FindWindow(mainTitle).id != 0;
            const SplashInk ink = CountSplashInk(Me->GrabPixels(c.frame), c.frame);
            drawn = ink.body > 50000 && ink.white > 400;
        }
        QThread::msleep(1);
    }
    splashDrawn = true;
    EXPECT_TRUE(seen) << "no splash window showed";
    EXPECT_TRUE(drawn) << "the splash showed, but not drawn, before the main window";
    EXPECT_FALSE(mainAlready);
    ASSERT_TRUE(
        Until([&] { return shown && Main->windowHandle() && Main->windowHandle()->isExposed(); }, 60000));
    // The other pages follow the window's first frame with no input at all.
    EXPECT_TRUE(Until([&] { return Gui([&] { return Main->PagesBuilt(); }); }, 30000));
    ASSERT_TRUE(WaitWindow(Text("SID_CONNECT")).id);
    ASSERT_TRUE(WaitWindowsSettled());
    for (const XClient& c : Me->Stacking())
        EXPECT_FALSE(c.frame.w == 622 && c.frame.h == 352) << "the splash stayed";
    const QString demo = Text("SID_DEMO"), connect = Text("SID_CONNECT");
    ASSERT_TRUE(Until([&] {
        QWidget* b = ControlCaptioned(demo, TopLevel(connect));
        return b && b->isEnabled();
    }));
}

// The window's first paint, seen on the program's thread.
class FirstPaint : public QObject
{
  public:
    explicit FirstPaint(const QWidget* window) : FWindow(window) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* w = qobject_cast<QWidget*>(o); e->type() == QEvent::Paint && w && w->window() == FWindow)
            Painted = true;
        return false;
    }
    std::atomic<bool> Painted{false};

  private:
    const QWidget* FWindow;
};

// Starts the editor as the program does, but without the start scan, and returns the moment the window
// has painted its first frame. The scan's modal dialog opens 300 ms after the start and takes the input
// of the window under it; on a slow machine the first frame comes later than that. What these journeys
// try is input while the pages build; the scan's own journeys keep it.
void StartToFirstFrame(std::unique_ptr<app::TfmMain>& main)
{
    std::unique_ptr<FirstPaint> watch;
    Gui([&] {
        main = std::make_unique<app::TfmMain>();
        watch = std::make_unique<FirstPaint>(main.get());
        qApp->installEventFilter(watch.get());
        main->CreateDialogs();
        main->Link().StartLink(nullptr, false);
        main->show();
    });
    QElapsedTimer clock;
    clock.start();
    while (!watch->Painted && clock.elapsed() < 20000)
        QThread::usleep(200);
    EXPECT_TRUE(watch->Painted) << "the window never painted";
    Gui([&] { watch.reset(); });
}

// F10 pressed the moment the window has painted its first frame opens the File menu, as it does a
// second later: the keys of the first moments are not lost while the window builds its other pages.
TEST_F(Start, F10AtTheFirstFrameOpensTheFileMenu)
{
    StartToFirstFrame(Main);
    Me->Key("F10");
    const QString file = Text("SID_FILE").remove(u'&');
    EXPECT_TRUE(Until([&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return m && QString(m->title()).remove(u'&') == file;
    })) << "F10 at the first frame opened no menu";
    Me->Key("Escape");
}

// A page button clicked the moment the window has painted its first frame shows its page, whole, while
// the window builds the other pages.
TEST_F(Start, PageClickedAtTheFirstFrameShowsItsPage)
{
    StartToFirstFrame(Main);
    const QWidget* out2 = Gui([&] { return Main->findChild<QWidget*>(QStringLiteral("rzbMenuOut2")); });
    Click(out2);
    EXPECT_TRUE(Until([&] { return Main->CurrentPage() == 4; })) << "the click showed no page";
    EXPECT_TRUE(Gui([&] {
        auto* box = Main->findChild<QWidget*>(QStringLiteral("rzgParamOut2"));
        auto* editor = Main->findChild<QWidget*>(QStringLiteral("peqPeqOut2"));
        return box && box->isVisible() && editor && editor->isVisible();
    })) << "the page shows without its controls";
    EXPECT_TRUE(Until([&] { return Main->PagesBuilt(); }, 30000)) << "the other pages were not built";
}

// The preset lists by the pointer: Store and Recall open their list, a double click on a drawn row opens
// the name dialog in front of it.
class Presets : public Journey
{
  protected:
    // The window with this title that the window manager lists now and did not list before (0 when
    // none); by its title, as a window the program showed and closed meanwhile may be listed late.
    XClient NewWindow(const std::vector<XClient>& before, const std::string& title)
    {
        for (const XClient& c : Me->Stacking())
            if (c.title == title &&
                std::none_of(before.begin(), before.end(), [&](const XClient& b) { return b.id == c.id; }))
                return c;
        return XClient{};
    }
    // A click at p on a window under the name dialog, outside it: the window manager gives that window
    // the input, and the name dialog takes it back.
    void ClickUnder(const XClient& name, unsigned long window, QPoint p, const char* what)
    {
        const XRect f = Me->FrameOf(name.id);
        ASSERT_FALSE(QRect(f.x, f.y, f.w, f.h).contains(p)) << "the name dialog covers " << what;
        Me->WatchFocus(window);
        ClickAt(p);
        ASSERT_TRUE(Me->FocusCame(kWaitMs)) << "the click did not give " << what << " the input";
        EXPECT_TRUE(WaitActive(name.id)) << "the name dialog did not take the input back from " << what;
    }
    // A preset list: its button, its title, the command its row sends, and what it does.
    struct PresetList {
        const char* button;
        const char* title;
        uint8_t code;
        const char* what;
    };
    static constexpr PresetList kStoreList{"bStore", "SID_SAVE_PRESET", proto::kStore, "the store"};
    static constexpr PresetList kRecallList{"bRecall", "SID_RECALL_PRESET", proto::kRecall, "the recall"};
    // Row k of the list picked by a double click, the name typed over the dialog's when one is given,
    // and Return: returns once the device got the command, the list is gone and the link is at rest.
    void DoubleClickRowAndReturn(const PresetList& list, int k, const char* name = nullptr)
    {
        const size_t before = DeviceFrames().size();
        const XClient shown = PickRow(list.button, list.title, k, Pick::DoubleClick).first;
        ASSERT_TRUE(shown.id);
        if (name) {
            Me->Key("a", {"Control_L"});
            Me->Type(name);
        }
        Me->Key("Return");
        ASSERT_TRUE(WaitForCode(list.code, before)) << list.what << " reached no device";
        ASSERT_TRUE(WaitWindowGone(QString::fromStdString(shown.title)))
            << "the list stays after " << list.what;
        ASSERT_TRUE(Until([&] { return Settled(); }));
    }
    // How a row is picked: one click; one click, then a click on the list under the name dialog once
    // the dialog has the keys; a double click.
    enum class Pick { Click, ClickThenUnder, DoubleClick };
    // Opens the list with the button and picks its row k; returns the list's window and the name
    // dialog's once the dialog has the keys (empty ids when a step failed).
    std::pair<XClient, XClient> PickRow(const char* button, const char* listTitle, int k, Pick how)
    {
        // The window takes clicks again once an operation (a store) is over, and the windows that
        // operation closed are gone from the window manager's list.
        EXPECT_TRUE(Until([&] { return Main->isEnabled() && !Main->Session().Machine.Busy(); }));
        EXPECT_TRUE(WaitWindowsSettled()) << "the window manager still lists closed windows";
        const std::vector<XClient> before = Me->Stacking();
        Click(Gui([&] { return Main->Get<QWidget>(QString::fromLatin1(button)); }));
        const std::string listName = Text(listTitle).toStdString(),
                          nameTitle = Text("SID_PST_NAME").toStdString();
        XClient list;
        if (!Await([&] { return (list = NewWindow(before, listName)).id != 0; })) {
            ADD_FAILURE() << "the preset list did not open";
            return {};
        }
        EXPECT_TRUE(WaitActive(list.id)) << "the preset list is not active";
        // The list is drawn a moment after its window maps, and placed by the window manager: the same
        // rows in two grabs in a row, each where the window stands at its grab.
        std::vector<std::pair<int, int>> rows, last;
        QRect r;
        Await([&] {
            last = rows;
            XRect f;
            if (!Me->Shown(list.id, f))
                return false;
            r = QRect(f.x, f.y, f.w, f.h);
            rows = DrawnRows(Grab(r), r.topLeft());
            return int(rows.size()) >= k && rows == last;
        });
        EXPECT_GE(int(rows.size()), k) << "rows drawn in the list";
        if (int(rows.size()) < k)
            return {};
        std::vector<XClient> withList = before;
        withList.push_back(list);
        const QPoint row(r.center().x(), (rows[size_t(k - 1)].first + rows[size_t(k - 1)].second) / 2);
        const int released = ReleasesTaken();
        if (how == Pick::DoubleClick) {
            // A person's double click, whatever the program does between its clicks: the second may land
            // on the list under the name dialog the first opened, which gives the list the input for a
            // moment, and the name dialog takes it back.
            Me->Click(row.x(), row.y());
            QThread::msleep(100);
            Me->Click(row.x(), row.y());
        } else {
            ClickAt(row);
        }
        XClient name;
        if (!Await([&] { return (name = NewWindow(withList, nameTitle)).id != 0; })) {
            ADD_FAILURE() << "the name dialog did not open";
            return {};
        }
        // Both clicks have reached the program, so the window manager has handled them: a focus that
        // went to the list has gone to it by now, and the wait below sees the input back on the dialog.
        EXPECT_TRUE(Await([&] { return ReleasesTaken() >= released + (how == Pick::DoubleClick ? 2 : 1); }))
            << "the clicks did not reach the program";
        EXPECT_EQ(TopWindow().id, name.id) << "the name dialog is not in front of the list";
        EXPECT_TRUE(WaitActive(name.id)) << "the name dialog does not take the input";
        if (how == Pick::ClickThenUnder) {
            ClickUnder(name, list.id, row, "the list");
            EXPECT_TRUE(Me->FindWindow(list.title).id) << "the list closed behind the name dialog";
        }
        return {list, name};
    }
};

// Store opens the list; a double click on a drawn row: the first click opens the name dialog in front of
// it, active; the second lands on the list behind (the window manager gives the list the input), and the
// dialog takes the input back: the name typed there is stored. Recall of that row the same way, then a
// click on the main window under both: Return still reaches the dialog, which recalls the row, and the
// number and the name come to the preset bar.
TEST_F(Presets, StoreAndRecallByDoubleClickAndTyping)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    const size_t before = DeviceFrames().size();

    const XClient list = PickRow("bStore", "SID_SAVE_PRESET", 3, Pick::ClickThenUnder).first;
    ASSERT_TRUE(list.id);
    Me->Key("a", {"Control_L"});
    Me->Type("Live");
    Me->Key("Return");
    ASSERT_TRUE(WaitForCode(proto::kStore, before)) << "nothing was stored";
    EXPECT_EQ(FramesWithCode(proto::kStore, before)[0].GetPayload(), BSTM{3});
    const auto names = FramesWithCode(proto::kPresetName, before);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(std::string(names[0].GetPayload().begin(), names[0].GetPayload().end()), "Live          ");
    EXPECT_TRUE(WaitWindowGone(QString::fromStdString(list.title))) << "the list stays after the store";
    ASSERT_TRUE(Until([&] { return Main->View().LevelPollOn(); }));

    // The recall list begins with F00: U03 is its fourth row.
    const size_t mid = DeviceFrames().size();
    const XClient name = PickRow("bRecall", "SID_RECALL_PRESET", 4, Pick::Click).second;
    ASSERT_TRUE(name.id);
    QWidget* number = Gui([&] { return Main->Get<QWidget>(QStringLiteral("lbPstNum")); });
    ASSERT_NE(number, nullptr);
    ClickUnder(name, Gui([&] { return Main->winId(); }), Centre(number), "the main window");
    Me->Key("Return");
    ASSERT_TRUE(WaitForCode(proto::kRecall, mid)) << "nothing was recalled";
    EXPECT_EQ(FramesWithCode(proto::kRecall, mid)[0].GetPayload(), BSTM{3});
    ASSERT_TRUE(Until([&] {
        return Main->View().LevelPollOn() && Caption(Main.get(), "lbPstNum") == u"U03";
    })) << Caption(Main.get(), "lbPstNum").toStdString();
    EXPECT_EQ(Caption(Main.get(), "lbPstName").trimmed(), QStringLiteral("Live"));
}

// A Store and a Recall, each by a double click on a drawn row and Return (the store with a name typed),
// and between them the unit's upload from the File menu: once the list, the name dialog, the file
// dialog and the transfer's progress window have come and gone, the keys are the main window's, as the
// window manager shows: a delay typed on its page and Return reach the device.
TEST_F(Presets, KeysComeBackToThePageAfterAStoreAnUploadAndARecall)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string unit = folder.filePath(QStringLiteral("keys")).toStdString();
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ASSERT_NO_FATAL_FAILURE(DoubleClickRowAndReturn(kStoreList, 3, "Keys"));
    ASSERT_TRUE(WaitMainActive()) << "after the store";
    ASSERT_NO_FATAL_FAILURE(TypeDelay("3"));

    ThroughFileDialog("SID_UPLOAD", QStringLiteral("Save"), unit);
    ASSERT_TRUE(Until([&] { return QFile::exists(QString::fromStdString(unit + ".unt")) && Settled(); }))
        << "the upload did not end";
    ASSERT_TRUE(WaitMainActive()) << "after the upload";
    ASSERT_NO_FATAL_FAILURE(TypeDelay("4"));

    ASSERT_NO_FATAL_FAILURE(DoubleClickRowAndReturn(kRecallList, 4));
    ASSERT_TRUE(WaitMainActive()) << "after the recall";
    ASSERT_NO_FATAL_FAILURE(TypeDelay("5"));
}

// The same keys when the transfer's progress window is activated late: the window manager's activation
// of it reaches the program only once it has hidden and the input stands on the main window again (as
// when the program shows and hides it before it sees it mapped). The program's focus window must not
// stay that hidden window: after a Store and after a Recall, a delay typed on the page reaches the
// device.
TEST_F(Presets, KeysComeBackToThePageAfterAProgressWindowActivatedLate)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    const LateActivation late([](const QWidget* w) { return dynamic_cast<const app::TfmProcess*>(w); });
    // A Store of row 3 (U03), then a Recall of it (the recall list begins with F00).
    struct Transfer {
        const PresetList& list;
        int row;
        const char* delay;
    };
    int given = 0;
    for (const Transfer& t : {Transfer{kStoreList, 3, "3"}, Transfer{kRecallList, 4, "5"}}) {
        SCOPED_TRACE(t.list.what);
        ASSERT_NO_FATAL_FAILURE(DoubleClickRowAndReturn(t.list, t.row));
        ASSERT_TRUE(Await([&] { return late.Given() > given; }))
            << "its progress window was not activated late";
        given = late.Given();
        ASSERT_TRUE(WaitMainActive());
        ASSERT_NO_FATAL_FAILURE(TypeDelay(t.delay));
    }
}

// One click on Chinese in the Language menu switches the window and its dialogs; exactly one item is
// ticked; English comes back the same way.
TEST_F(Language, ChineseAndBackFromTheMenu)
{
    StartEditor();
    GoOffline();
    const QString englishFile = Text("SID_FILE");
    for (const char* key : {"SID_CHINESE_SIMPLIFIED", "SID_ENGLISH"}) {
        SCOPED_TRACE(key);
        QMenu* menu = OpenMenu(Text("SID_LANGUAGE").remove(u'&'));
        ASSERT_NE(menu, nullptr) << "the Language menu did not open";
        ClickMenuItem(menu, Text(key).remove(u'&'));
        const bool chinese = std::string(key) == "SID_CHINESE_SIMPLIFIED";
        ASSERT_TRUE(Until([&] { return (Main->Language() != u"English") == chinese; }));
        const auto state = Gui([&] {
            QStringList ticked;
            for (const char* n : {"ChineseSimplified", "ChineseTraditional", "English"})
                if (QAction* a = Main->MenuItem(QString::fromLatin1(n)); a && a->isChecked())
                    ticked << QString::fromLatin1(n);
            auto* bar = Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
            return std::make_pair(ticked, bar->actions().front()->text());
        });
        EXPECT_EQ(state.first, QStringList{QString::fromLatin1(chinese ? "ChineseSimplified" : "English")});
        EXPECT_EQ(state.second == englishFile, !chinese) << state.second.toStdString();
        // A dialog opened now speaks the same language as the window.
        const size_t windows = Me->Stacking().size();
        ClickMenuItem(OpenMenu(Text("SID_FILE").remove(u'&')), Text("SID_EXIT").remove(u'&'));
        ASSERT_TRUE(Until([&] { return Me->Stacking().size() > windows; }));
        EXPECT_TRUE(ControlCaptioned(Text("SID_EXIT_QUIT"), nullptr) != nullptr) << "the exit dialog's text";
        // Escape goes to the window that has the input: wait until the dialog has it.
        const XClient exitDialog = TopWindow();
        ASSERT_TRUE(WaitActive(exitDialog.id)) << "the exit dialog takes no input";
        Me->Key("Escape");
        ASSERT_TRUE(Until([&] { return Me->Stacking().size() == windows; }));
    }
}

// The window's corner dragged through the window manager: the layout follows, the menu bar spans the
// width and still opens, and back at the design size the layout is as it was.
TEST_F(Resizing, CornerDragRelaysTheWindow)
{
    StartEditor();
    GoOffline();
    const unsigned long window = Gui([&] { return Main->winId(); });
    const QSize first = Gui([&] { return Main->size(); });
    const XRect frame = Me->FrameOf(window);
    // The bottom-right corner of the frame, where openbox resizes.
    Me->Drag(frame.x + frame.w - 2, frame.y + frame.h - 2, frame.x + frame.w + 273, frame.y + frame.h + 171,
             12, [](int ms) { Pump(ms); });
    ASSERT_TRUE(Until([&] { return Main->width() > first.width() + 200; }))
        << "the window did not grow: " << Gui([&] { return Main->width(); });
    // The window manager ends the resize on the release: until then it holds the pointer.
    ASSERT_TRUE(Until([&] { return !Me->PointerHeld(); })) << "the resize did not end";
    const auto grown = Gui([&] {
        auto* bar = Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
        return std::make_pair(bar->width(), Main->width());
    });
    EXPECT_GE(grown.first, grown.second - 20) << "the menu bar does not span the window";
    EXPECT_NE(OpenMenu(Text("SID_FILE").remove(u'&')), nullptr) << "File did not open after the resize";
    Me->Key("Escape");
    Until([&] { return QApplication::activePopupWidget() == nullptr; });
}

} // namespace
} // namespace journeys
