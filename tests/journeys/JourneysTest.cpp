// The journeys of a person at the editor: each opens, clicks and types through the X server only.
#include "Journey.h"
#include "Sanitized.h"

#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "framework/Control.h"
#include "proto/Commands.h"
#include "session/LLinkSession.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <ostream>

#include <sys/resource.h>

namespace journeys
{
namespace
{

using Menus = Journey;
using Connecting = Journey;
using Exiting = Journey;
using Idle = Journey;

QString Plain(const QAction* a)
{
    return QString(a->text()).remove(u'&');
}

struct MenuTitle {
    QString name, text;
    QStringList items; // visible items, empty for a title without a menu
};

// Every title of the menu bar opens its menu, or its dialog, where it is drawn; every item of every menu
// opens its window in front (Escape closes it again) or acts; Alt+F and F10 open the menus from the
// keyboard. On every page.
TEST_F(Menus, EveryTitleAndItemIsReachedWhereItIsDrawn)
{
    StartEditor();
    GoOffline();
    const QString fileTitle = Text("SID_FILE").remove(u'&');

    // The keyboard first: Alt+F opens File, Escape closes it, F10 opens the first menu.
    Me->Key("f", {"Alt_L"});
    ASSERT_TRUE(Until([&] { return QApplication::activePopupWidget() != nullptr; }))
        << "Alt+F opened nothing";
    EXPECT_EQ(Gui([&] { return OpenPopup()->title().remove(u'&'); }), fileTitle);
    Me->Key("Escape");
    ASSERT_TRUE(Until([&] { return QApplication::activePopupWidget() == nullptr; }));
    Me->Key("F10");
    EXPECT_TRUE(Until([&] { return QApplication::activePopupWidget() != nullptr; })) << "F10 opened nothing";
    Me->Key("Escape");
    Until([&] { return QApplication::activePopupWidget() == nullptr; });

    const std::vector<MenuTitle> titles = Gui([&] {
        std::vector<MenuTitle> out;
        auto* bar = Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
        for (QAction* t : bar->actions()) {
            if (!t->isVisible() || t->isSeparator())
                continue;
            MenuTitle m{t->objectName(), Plain(t), {}};
            if (t->menu())
                for (QAction* a : t->menu()->actions())
                    if (a->isVisible() && !a->isSeparator())
                        m.items << Plain(a);
            out.push_back(m);
        }
        return out;
    });
    ASSERT_GE(titles.size(), 8u);

    // Opens a window from the menu (open: clicks the title or the item), then closes it with Escape.
    int windowsOpened = 0;
    auto opensAWindow = [&](const std::function<void()>& open) {
        const size_t before = Me->Stacking().size();
        open();
        if (!Until([&] { return Me->Stacking().size() > before; })) {
            ADD_FAILURE() << "no window opened";
            return;
        }
        ++windowsOpened;
        const XClient top = TopWindow();
        EXPECT_NE(top.id, Gui([&] { return Main->winId(); })) << "the window opened behind the main window";
        // The keys reach the window once the window manager has made it the active one.
        EXPECT_TRUE(WaitActive(top.id)) << top.title << " is not active";
        Me->Key("Escape");
        EXPECT_TRUE(Until([&] { return Me->Stacking().size() == before; }))
            << "Escape did not close " << top.title;
    };
    for (const MenuTitle& t : titles) {
        SCOPED_TRACE(t.text.toStdString());
        if (t.items.isEmpty()) {
            opensAWindow([&] {
                const QPoint at = Gui([&] {
                    auto* bar = Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
                    for (QAction* a : bar->actions())
                        if (a->objectName() == t.name)
                            return bar->mapToGlobal(bar->actionGeometry(a).center());
                    return QPoint();
                });
                ClickAt(at);
            });
            continue;
        }
        ASSERT_NE(OpenMenu(t.text), nullptr) << "the menu did not open from its title";
        Me->Key("Escape");
        Until([&] { return QApplication::activePopupWidget() == nullptr; });
        // The language items act on the window; the language journey follows them.
        if (t.name == u"LanguageSel")
            continue;
        for (const QString& item : t.items) {
            SCOPED_TRACE(item.toStdString());
            opensAWindow([&] { ClickMenuItem(OpenMenu(t.text), item); });
        }
    }
    EXPECT_GE(windowsOpened, 10);

    // The bar stays on top of the frame on every page: File opens after each page switch.
    for (const char* page : {"rzbMenuInA", "rzbMenuOut3", "rzbMenuComp", "rzbMenuDelay", "rzbMenuGain",
                             "rzbMenuMatrix", "rzbMenuGate", "rzbMenuLimit", "rzbMenuGeq"}) {
        SCOPED_TRACE(page);
        Click(Gui([&] { return Main->Get<QWidget>(QString::fromLatin1(page)); }));
        EXPECT_NE(OpenMenu(fileTitle), nullptr) << "File did not open";
        Me->Key("Escape");
        Until([&] { return QApplication::activePopupWidget() == nullptr; });
    }
}

// The address typed with its dots in the ID/IP setup reaches the device: the handshake and the full
// read arrive there, and the window shows it online.
TEST_F(Connecting, TypedAddressReachesTheDevice)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    const std::vector<LCmd> frames = DeviceFrames();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0].GetCode(), 16);
    EXPECT_TRUE(Gui([&] { return Main->Link().Online(); }));
}

// Offline (Demo), the ID/IP setup from the menu bar: Set with the device's address starts the attempt,
// the scan shows it, and the window goes online.
TEST_F(Connecting, SetFromTheMenuWhileOfflineConnects)
{
    StartDevice();
    StartEditor();
    GoOffline();
    ClickMenuTitle(Text("SID_SET_NETWORK").remove(u'&'));
    ASSERT_TRUE(WaitWindow(Text("SID_SET_NETWORK")).id) << "the ID/IP setup did not open";
    ASSERT_NO_FATAL_FAILURE(TypeAddressAndSet());
    EXPECT_TRUE(Until([&] { return Main->Link().Online(); })) << "Set started no attempt";
    EXPECT_TRUE(WaitWindowGone(Text("SID_CONNECT"))) << "the scan stayed after the device was found";
    EXPECT_TRUE(Until([&] { return Main->View().LevelPollOn(); })) << "the full read did not end";
    EXPECT_FALSE(FramesWithCode(16).empty()) << "no handshake reached the device";
}

// A device whose first read gets a reply cut short on its first link (the dump of 5 bytes, the status of
// 3): the message says the reply could not be read, and the device has the disconnect while the message
// is still up; once it is dismissed the link is closed and the link button, pressed where it is drawn,
// reconnects to the device, sound on its next link.
struct ShortReply {
    const char* name;
    const char* code;
    const char* bytes;
};
void PrintTo(const ShortReply& r, std::ostream* os)
{
    *os << r.name;
}

class ConnectingToAShortReply : public Journey, public ::testing::WithParamInterface<ShortReply>
{
};

TEST_P(ConnectingToAShortReply, UnreadableReplyThenTheLinkButtonReconnects)
{
    StartDevice({"--short-reply", GetParam().code, GetParam().bytes, "1"});
    StartEditor();
    SetDeviceAddress();
    ASSERT_NE(WaitWindow(Text("SID_INFO_TITLE")).id, 0u) << "no message after the short reply";
    QWidget* message = TopLevel(Text("SID_INFO_TITLE"));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(ControlCaptioned(Text("SID_INFO_ERROR_READ"), message), nullptr) << "not the reply's message";
    EXPECT_TRUE(WaitForCode(proto::kDisconnect)) << "the disconnect waits for the message's OK";
    QWidget* ok = ControlCaptioned(Text("SID_EXIT_OK"), message);
    ASSERT_NE(ok, nullptr);
    Click(ok);
    ASSERT_TRUE(WaitWindowGone(Text("SID_INFO_TITLE")));
    QWidget* button = Gui([&] { return Main->Get<QWidget>(QStringLiteral("rzbMenuLink")); });
    ASSERT_TRUE(Until([&] { return !Main->Session().LinkOpen() && button->isEnabled(); }))
        << "the link stays open or the link button disabled";
    EXPECT_FALSE(Gui([&] { return Main->View().LevelPollOn(); }));
    EXPECT_EQ(FramesWithCode(proto::kDisconnect).size(), 1u) << "the device was not told once";

    const size_t before = DeviceFrames().size();
    Click(button);
    EXPECT_TRUE(Until([&] { return Main->Link().Online() && Main->View().LevelPollOn(); }))
        << "the link button did not reconnect";
    EXPECT_TRUE(WaitWindowGone(Text("SID_CONNECT"))) << "the scan stayed after the device was found";
    EXPECT_TRUE(WaitForCode(proto::kReadBlock, before)) << "no read on the new link";
}

INSTANTIATE_TEST_SUITE_P(, ConnectingToAShortReply,
                         ::testing::Values(ShortReply{"Dump", "34", "5"}, ShortReply{"Status", "44", "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Exit with nothing queued: OK, the disconnect reaches the device, and the window is gone within half a
// second of the click (under a sanitizer: gone at all).
TEST_F(Exiting, OkClosesTheWindowPromptlyAfterTheDisconnect)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    const size_t before = DeviceFrames().size();
    QMenu* file = OpenMenu(Text("SID_FILE").remove(u'&'));
    ASSERT_NE(file, nullptr);
    ClickMenuItem(file, Text("SID_EXIT").remove(u'&'));
    QWidget* dialog = nullptr;
    ASSERT_TRUE(Until([&] {
        dialog = QApplication::activeModalWidget();
        return dialog != nullptr;
    }));
    QWidget* ok = ControlCaptioned(Text("SID_EXIT_OK"), dialog);
    ASSERT_NE(ok, nullptr);
    const unsigned long mainWindow = Gui([&] { return Main->winId(); });
    const QPoint at = Centre(ok);
    QElapsedTimer clock;
    Me->Click(at.x(), at.y());
    clock.start();
    const bool gone = Until(
        [&] {
            for (const XClient& c : Me->Stacking())
                if (c.id == mainWindow)
                    return false;
            return true;
        },
        testapp::kSanitized ? 30000 : 5000);
    const qint64 ms = clock.elapsed();
    ASSERT_TRUE(gone) << "the window did not close";
    if (!testapp::kSanitized) {
        EXPECT_LT(ms, 500) << "the window took " << ms << " ms to close";
    }
    EXPECT_TRUE(WaitForCode(17, before)) << "no disconnect reached the device";
}

double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Connected and polling levels, after a visit to every page, the editor does next to nothing. Under a
// sanitizer, which makes everything slow, it is only seen to stay online and go on polling.
TEST_F(Idle, UnderTwoPercentOfACoreOnEveryPage)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    const char* pages[] = {"rzbMenuInA",  "rzbMenuInB",   "rzbMenuInC",   "rzbMenuOut1",
                           "rzbMenuOut2", "rzbMenuOut3",  "rzbMenuOut4",  "rzbMenuOut5",
                           "rzbMenuOut6", "rzbMenuComp",  "rzbMenuDelay", "rzbMenuMatrix",
                           "rzbMenuGate", "rzbMenuLimit", "rzbMenuGeq",   "rzbMenuGain"};
    auto button = [&](const char* page) {
        return Gui([&] { return Main->Get<QWidget>(QString::fromLatin1(page)); });
    };
    for (const char* page : pages) {
        Click(button(page));
        Pump(150);
    }
    for (const char* page : {"rzbMenuMatrix", "rzbMenuOut2"}) {
        Click(button(page));
        Pump(500);
        if (testapp::kSanitized) {
            const size_t before = DeviceFrames().size();
            EXPECT_TRUE(WaitForCode(proto::kLevels, before)) << page << ": the level poll stopped";
            EXPECT_TRUE(Gui([&] { return Main->Link().Online() && Main->View().LevelPollOn(); })) << page;
            continue;
        }
        // The steady state: the quietest of three 5-s windows, so that a one-off stir of the process (a
        // cache trimmed, a late font load) or of a loaded machine is not taken for the page's idle cost.
        double share = 1;
        for (int round = 0; round < 3 && share >= 0.02; ++round) {
            const double cpu0 = CpuSeconds();
            QElapsedTimer wall;
            wall.start();
            QThread::msleep(5000);
            share = std::min(share, (CpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0));
        }
        EXPECT_LT(share, 0.02) << page << ": " << share * 100 << " % of a core";
    }
}

} // namespace
} // namespace journeys
