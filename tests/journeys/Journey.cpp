#include "Journey.h"

#include "DeviceLinkHelpers.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "framework/Control.h"
#include "model/LUnitControl.h"
#include "platform/SerialPortList.h"
#include "proto/Commands.h"
#include "session/LLinkSession.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace journeys
{

XServer* Journey::Server = nullptr;

namespace
{

// On the program's thread: where the window system last moved the pointer as the program took it, how
// many of the marks posted behind the program's paints were handled, and how many button releases its
// connection took from the server (before Qt drops those aimed at a blocked window).
class InputWatch : public QObject, public QAbstractNativeEventFilter
{
  public:
    static constexpr QEvent::Type Mark = QEvent::User;
    static constexpr uint16_t kInputButtonRelease = 5; // the X input extension's, version 2
    InputWatch(int inputOpcode, unsigned long markType) : FInputOpcode(inputOpcode), FMarkType(markType) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const int kind = e->response_type & 0x7f;
        if (kind == XCB_BUTTON_RELEASE)
            ++Released;
        // The person's mark: taken here, the program never sees it.
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto* m = static_cast<const xcb_client_message_event_t*>(message);
            if (m->type == FMarkType) {
                Marks = std::max(Marks, int(m->data.data32[0]));
                return true;
            }
        }
        if (kind == XCB_GE_GENERIC) {
            const auto* ge = static_cast<const xcb_ge_generic_event_t*>(message);
            // The input extension's device event (which then comes in place of the core one), as xcb
            // lays it out: its device at byte 10, the device it came from at 56. The master pointer's copy is
            // the one that passes the window manager's grab, after the window manager has acted on the press;
            // the device's own copy reaches the program before that.
            if (FInputOpcode && ge->extension == FInputOpcode && ge->event_type == kInputButtonRelease) {
                const auto* bytes = static_cast<const uint8_t*>(message);
                uint16_t device, source;
                std::memcpy(&device, bytes + 10, 2);
                std::memcpy(&source, bytes + 56, 2);
                if (device != source)
                    ++Released;
            }
        }
        return false;
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        const auto t = e->type();
        if (!e->spontaneous() || (t != QEvent::MouseMove && t != QEvent::MouseButtonPress &&
                                  t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick))
            return false;
        LastAt = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (t == QEvent::MouseMove)
            LastMove = LastAt;
        return false;
    }
    bool event(QEvent* e) override
    {
        if (e->type() != Mark)
            return QObject::event(e);
        ++Handled;
        return true;
    }
    QPoint LastMove{-1, -1}, LastAt{-1, -1};
    int Posted = 0, Handled = 0, Released = 0, Marks = 0;

  private:
    int FInputOpcode;
    unsigned long FMarkType;
};

// On the program's thread: the window manager's activation of the picked windows held back, and given
// late (a synthetic FocusIn through the server) once such a window has hidden and the input focus
// stands on another shown window of the program.
class ActivationHold : public QObject, public QAbstractNativeEventFilter
{
  public:
    explicit ActivationHold(std::function<bool(const QWidget*)> which) : FWhich(std::move(which))
    {
        FConnection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        FPoll.setInterval(5);
        connect(&FPoll, &QTimer::timeout, this, &ActivationHold::GiveLate);
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        // The server's own focus events: a synthetic one (the late activation) passes.
        if (type != "xcb_generic_event_t" || (e->response_type & 0x80) ||
            (e->response_type != XCB_FOCUS_IN && e->response_type != XCB_FOCUS_OUT))
            return false;
        const xcb_window_t window = static_cast<const xcb_focus_in_event_t*>(message)->event;
        const QWidget* w = QWidget::find(window);
        if (!w || !FWhich(w))
            return false;
        if (e->response_type == XCB_FOCUS_IN && !w->isVisible())
            Pending(window);
        return true;
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && FWhich(w))
                Pending(w->internalWinId());
        }
        return false;
    }
    int Given = 0;

  private:
    void Pending(xcb_window_t window)
    {
        FPending.insert(window);
        FPoll.start();
    }
    // Once the input focus stands on another shown window of the program: each pending window's
    // activation, behind what the server sent before.
    void GiveLate()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        const QWidget* on = QWidget::find(focus);
        if (!on || !on->isVisible() || FWhich(on))
            return;
        for (xcb_window_t window : FPending) {
            char event[32] = {};
            auto* in = reinterpret_cast<xcb_focus_in_event_t*>(event);
            in->response_type = XCB_FOCUS_IN;
            in->detail = XCB_NOTIFY_DETAIL_NONLINEAR;
            in->event = window;
            in->mode = XCB_NOTIFY_MODE_NORMAL;
            xcb_send_event(FConnection, 0, window, XCB_EVENT_MASK_FOCUS_CHANGE, event);
            ++Given;
        }
        xcb_flush(FConnection);
        FPending.clear();
        FPoll.stop();
    }
    std::function<bool(const QWidget*)> FWhich;
    xcb_connection_t* FConnection = nullptr;
    std::set<xcb_window_t> FPending;
    QTimer FPoll;
};

// How deep the program's thread is in the delivery of events: 1 while it delivers one from its outer
// event loop; more under a handler that runs an event loop of its own (a modal dialog's, a menu's, or a
// wait of the program's that runs the events itself). Each thread counts its own.
thread_local int Depth = 0;

class JourneyApplication : public QApplication
{
  public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override
    {
        ++Depth;
        const bool done = QApplication::notify(o, e);
        --Depth;
        return done;
    }
};

// A journey's teardown could not bring the program's thread back to its outer event loop: its window
// stays, and the process ends after the tests without unwinding what that thread runs.
std::atomic<bool> Stranded{false};

// The person's reads of the program under way, outermost first: the steps a read that gets no answer
// names.
thread_local std::vector<At> Steps;

class StepAt
{
  public:
    explicit StepAt(const At& at) { Steps.push_back(at); }
    ~StepAt() { Steps.pop_back(); }
    StepAt(const StepAt&) = delete;
    StepAt& operator=(const StepAt&) = delete;
};

// A function's name without its return type, parameters, qualifiers and namespaces: "Journey::Click",
// "Until::<lambda>".
std::string ShortName(std::string function)
{
    for (size_t at; (at = function.find("<lambda()>")) != std::string::npos;)
        function.replace(at, 10, "<lambda>");
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < function.size(); ++i) {
        const char c = function[i];
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            // After a parameter list only a nested name goes on (a lambda's).
            if (depth == 0 && function.compare(i + 1, 2, "::") != 0)
                break;
        } else if (depth == 0 && c == ' ') {
            out.clear(); // what stood before was the return type or a specifier
        } else if (depth == 0) {
            out += c;
        }
    }
    for (const std::string prefix : {"journeys::", "{anonymous}::"})
        for (size_t at; (at = out.find(prefix)) != std::string::npos;)
            out.erase(at, prefix.size());
    return out;
}

std::string Where(const At& at)
{
    const std::string file = at.file_name();
    return file.substr(file.rfind('/') + 1) + ":" + std::to_string(at.line()) + " (" +
           ShortName(at.function_name()) + ")";
}

// What the running journey started that must not outlive the process (its device).
std::function<void()> EndJourneyChildren;

// The program's thread no longer answers: no journey can go on, nor tear down. The failure is said
// where the read was made; the device, the window manager and the X server are ended and waited
// for; the process ends without unwinding what the program's thread runs.
[[noreturn]] void ProgramStoppedAnswering(const At& at)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string why = "the program's thread stopped answering: the read at " + Where(at) +
                      " got no answer within " + std::to_string(kWaitMs) + " ms";
    // The steps under way, outermost first; the last is the read's own.
    for (size_t i = 0; i + 1 < Steps.size(); ++i)
        why += (i ? " > " : ", in the step at ") + Where(Steps[i]);
    why += ". The journeys end here, with the device, the window manager and the X server.";
    ADD_FAILURE_AT(at.file_name(), int(at.line())) << why;
    std::fprintf(stderr, "journeys: %s%s%s: %s\n", test ? test->test_suite_name() : "", test ? "." : "",
                 test ? test->name() : "", why.c_str());
    if (EndJourneyChildren)
        EndJourneyChildren();
    if (Journey::Server)
        Journey::Server->Stop();
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

LateActivation::LateActivation(std::function<bool(const QWidget*)> which)
    : FHold(Gui([&]() -> QObject* { return new ActivationHold(std::move(which)); }))
{
}

LateActivation::~LateActivation()
{
    RunOnGui([this] { delete FHold; });
}

int LateActivation::Given(At at) const
{
    const StepAt step(at);
    return Gui([this] { return static_cast<ActivationHold*>(FHold)->Given; });
}

Journey::Journey() = default;
Journey::~Journey() = default;

void RunOnGui(const std::function<void()>& f, At at)
{
    if (QThread::currentThread() == qApp->thread()) {
        f();
        return;
    }
    const StepAt step(at);
    // The call's state outlives this frame only when the process ends before the call runs.
    struct Call {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(
        qApp,
        [call, &f] {
            f();
            const std::lock_guard lock(call->m);
            call->done = true;
            call->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(call->m);
    if (!call->cv.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return call->done; }))
        ProgramStoppedAnswering(at);
}

void Pump(int ms, At at)
{
    QThread::msleep(unsigned(ms));
    // Whatever the program queued meanwhile has run.
    RunOnGui([] {}, at);
}

bool Until(const std::function<bool()>& pred, int timeoutMs, At at)
{
    const StepAt step(at);
    return Await([&] { return Gui(pred); }, timeoutMs);
}

bool Await(const std::function<bool()>& pred, int timeoutMs, At at)
{
    const StepAt step(at);
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

std::string ProgramFocus(At at)
{
    const StepAt step(at);
    return Gui([] {
        const QWindow* w = QGuiApplication::focusWindow();
        return w ? "'" + w->title().toStdString() + "' " + std::to_string(w->winId()) +
                       (w->isVisible() ? "" : " (hidden)")
                 : std::string("none");
    });
}

void Journey::SetUp()
{
    ASSERT_NE(Server, nullptr) << "no X server";
    // A journey after a stranded one fails at once, and its teardown has nothing to wait for.
    FAfterStranded = Stranded;
    ASSERT_FALSE(FAfterStranded) << "an earlier journey left the program's thread in a loop of its own";
    EndJourneyChildren = [this] { EndDevice(); };
    Me = std::make_unique<Person>();
    ASSERT_TRUE(Me->Ok()) << "cannot reach the X server";
    // No serial port of this machine is ever tried.
    platform::SetSerialPortProvider([] { return std::vector<platform::SerialPortEntry>{}; });
    const int inputOpcode = Me->InputOpcode();
    const unsigned long markType = Me->MarkType();
    Gui([&] {
        auto watch = std::make_unique<InputWatch>(inputOpcode, markType);
        qApp->installEventFilter(watch.get());
        qApp->installNativeEventFilter(watch.get());
        FWatch = std::move(watch);
    });
}

void Journey::TearDown()
{
    if (FAfterStranded)
        return;
    // A failed step may leave the program's thread inside a loop of its own: a modal dialog's, a
    // menu's, or a wait of the program's that runs the events itself (the end's wait for the device).
    // Each ends first, and the window goes from the outer event loop only: a window deleted under one
    // would have that loop, and the handler under it, on a stack being deleted. What the tests hooked
    // into the program goes first (a hook may refer to what the test's body had).
    const auto closeWindow = [&] {
        if (Main)
            Main->SetExitConfirmed(true);
        Main.reset();
    };
    const auto outerOrClosing = [&] {
        if (Main)
            Main->Link().WaitBoxHeld = nullptr;
        // A dialog goes at once: its close request would run its Cancel, which may wait for the device.
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = dynamic_cast<app::TDialogForm*>(modal))
            dialog->Close();
        else if (modal)
            modal->close();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (modal || Depth > 1 || QThread::currentThread()->loopLevel() > 1)
            return false;
        closeWindow();
        return true;
    };
    // A wait for the device ends once the device goes on, or at the latest once it has gone.
    QElapsedTimer waited;
    waited.start();
    bool gone = false, resumed = false, ended = false;
    while (!(gone = Gui(outerOrClosing)) && waited.elapsed() < kWaitMs) {
        if (!resumed && waited.elapsed() >= 500 && FDevice && FDevice->Pid() > 0) {
            ::kill(FDevice->Pid(), SIGCONT);
            resumed = true;
        }
        if (!ended && waited.elapsed() >= 5000 && FDevice && FDevice->Pid() > 0) {
            FDevice->Terminate();
            ended = true;
        }
        Pump(30);
    }
    if (!gone) {
        ADD_FAILURE() << "the program's thread did not come back to its event loop within " << kWaitMs
                      << " ms of the teardown (delivering at depth " << Gui([] { return Depth; })
                      << "): its window is left standing, and the process ends after the tests";
        Stranded = true;
        (void)Main.release();
        (void)FWatch.release();
    } else {
        Pump(50);
        Gui([&] { FWatch.reset(); });
    }
    EndDevice();
    EndJourneyChildren = nullptr;
}

void Journey::EndDevice()
{
    if (FDevice && FDevice->Pid() > 0)
        ::kill(FDevice->Pid(), SIGCONT); // a device held still takes its end at once
    if (FDevice)
        FDevice->Terminate();
    FDevice.reset();
    if (!LogPath.empty())
        std::remove(LogPath.c_str());
}

void Journey::SignalDevice(int signal)
{
    ASSERT_TRUE(FDevice && FDevice->Pid() > 0) << "no device runs";
    ::kill(FDevice->Pid(), signal);
}

void Journey::KillDevice()
{
    ASSERT_TRUE(FDevice && FDevice->Pid() > 0) << "no device runs";
    ::kill(FDevice->Pid(), SIGKILL);
    FDevice->WaitExit(kWaitMs);
    FDevice.reset();
}

void Journey::RestartDevice()
{
    ASSERT_FALSE(DeviceAddress.empty()) << "no device ran";
    ASSERT_TRUE(LaunchDevice()) << "the device did not start again at " << DeviceAddress;
}

void Journey::RestartDevice(const std::vector<std::string>& extra)
{
    FDeviceOptions = extra;
    RestartDevice();
}

bool Journey::LaunchDevice()
{
    std::vector<std::string> args{
        MORVEX_TEST_DEVICE_PROGRAM, "--tcp", "9761", "--host", DeviceAddress, "--log", LogPath};
    args.insert(args.end(), FDeviceOptions.begin(), FDeviceOptions.end());
    FDevice = std::make_unique<morvex_device::ChildProcess>();
    if (FDevice->Start(args) && FDevice->ReadLine(kWaitMs).rfind("PORT ", 0) == 0)
        return true;
    FDevice.reset();
    return false;
}

void Journey::StartDevice(const std::vector<std::string>& extra)
{
    FDeviceOptions = extra;
    // A loopback address of its own: the editor always reaches the device at port 9761.
    std::mt19937 random(unsigned(::getpid()) * 2654435761u ^ unsigned(QDateTime::currentMSecsSinceEpoch()));
    for (int attempt = 0; attempt < 20; ++attempt) {
        const unsigned b = 1 + random() % 250, c = 1 + random() % 250, d = 2 + random() % 250;
        DeviceAddress = "127." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
        LogPath = ::testing::TempDir() + "journey-" + std::to_string(::getpid()) + "-frames.log";
        std::remove(LogPath.c_str());
        if (LaunchDevice())
            return;
    }
    FAIL() << "the test device found no free loopback address";
}

void Journey::StartEditor(At at)
{
    const StepAt step(at);
    Gui([&] {
        Main = std::make_unique<app::TfmMain>();
        Main->CreateDialogs();
        Main->Link().StartLink(nullptr, true);
        Main->show();
    });
    ASSERT_TRUE(Until([&] { return Main->windowHandle() && Main->windowHandle()->isExposed(); }));
    ASSERT_TRUE(WaitWindow(Text("SID_CONNECT")).id) << "the start-up scan did not show";
    // The scan ends without a device (no address set, no port): its buttons come back.
    const QString demo = Text("SID_DEMO"), connect = Text("SID_CONNECT");
    ASSERT_TRUE(Until([&] {
        QWidget* b = ControlCaptioned(demo, TopLevel(connect));
        return b && b->isEnabled();
    })) << "the start-up scan did not end";
}

void Journey::GoOffline(At at)
{
    const StepAt step(at);
    QWidget* scan = TopLevel(Text("SID_CONNECT"));
    ASSERT_NE(scan, nullptr);
    Click(ControlCaptioned(Text("SID_DEMO"), scan));
    ASSERT_TRUE(WaitWindowGone(Text("SID_CONNECT")));
    ASSERT_TRUE(WaitMainActive()) << "the main window did not take the input back";
}

bool Journey::Settled() const
{
    return Main->View().LevelPollOn() && !Main->Session().Machine.Busy();
}

void Journey::ConnectByTyping(At at)
{
    const StepAt step(at);
    SetDeviceAddress();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(WaitWindowGone(Text("SID_CONNECT")))
        << "Set started no attempt, or the scan found no device at " << DeviceAddress;
    ASSERT_TRUE(Until([&] { return Main->View().LevelPollOn(); })) << "the full read did not end";
}

void Journey::SetDeviceAddress(At at)
{
    const StepAt step(at);
    QWidget* scan = TopLevel(Text("SID_CONNECT"));
    ASSERT_NE(scan, nullptr);
    QWidget* set = ControlCaptioned(Text("SID_SET"), scan);
    ASSERT_NE(set, nullptr);
    Click(set);
    const XClient setup = WaitWindow(Text("SID_SET_NETWORK"));
    ASSERT_TRUE(setup.id) << "the ID/IP setup did not open";
    EXPECT_EQ(TopWindow().id, setup.id) << "the ID/IP setup opened behind another window";
    ASSERT_NO_FATAL_FAILURE(TypeAddressAndSet());
}

void Journey::TypeAddressAndSet(At at)
{
    const StepAt step(at);
    QWidget* dialog = TopLevel(Text("SID_SET_NETWORK"));
    ASSERT_NE(dialog, nullptr);
    QWidget* first = Gui([&] { return dialog->findChild<QWidget*>(QStringLiteral("edIp1")); });
    ASSERT_NE(first, nullptr);
    Click(first);
    // Typed only once the box has the keys, and Set only once the boxes hold what was typed: a loaded
    // machine may take longer than a fixed pause for either.
    ASSERT_TRUE(WaitActive(Gui([&] { return dialog->winId(); }))) << "the ID/IP setup takes no keys";
    ASSERT_TRUE(Until([&] { return Gui([&] { return QApplication::focusWidget() == first; }); }))
        << "the first address box did not take the focus";
    Me->Type(DeviceAddress);
    const QStringList octets = QString::fromStdString(DeviceAddress).split(u'.');
    auto typed = [&] {
        return Gui([&] {
            for (int i = 0; i < octets.size(); ++i) {
                auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("edIp%1").arg(i + 1));
                if (!e || e->text() != octets[i])
                    return false;
            }
            return true;
        });
    };
    ASSERT_TRUE(Until(typed)) << "the address boxes do not hold " << DeviceAddress << " but " << Gui([&] {
        QStringList held;
        for (int i = 0; i < octets.size(); ++i) {
            auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("edIp%1").arg(i + 1));
            held << (e ? e->text() : QString());
        }
        return held.join(u'.').toStdString();
    });
    // Set starts the attempt that the scan's text announces: no other button is pressed.
    Click(ControlCaptioned(Text("SID_SET"), dialog));
    ASSERT_TRUE(WaitWindowGone(Text("SID_SET_NETWORK")));
}

std::vector<LCmd> Journey::DeviceFrames() const
{
    std::vector<LCmd> out;
    std::ifstream in(LogPath);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream hex(line);
        BSTM frame;
        unsigned b;
        while (hex >> std::hex >> b)
            frame.push_back(uint8_t(b));
        out.emplace_back(frame);
    }
    return out;
}

std::vector<LCmd> Journey::FramesWithCode(uint8_t code, size_t from) const
{
    std::vector<LCmd> all = DeviceFrames(), out;
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].GetCode() == code)
            out.push_back(all[i]);
    return out;
}

bool Journey::WaitForCode(uint8_t code, size_t from, int timeoutMs) const
{
    return Until([&] { return !FramesWithCode(code, from).empty(); }, timeoutMs);
}

QRect Journey::OnScreen(const QWidget* w, At at) const
{
    const StepAt step(at);
    // On the program's thread (a wait's condition) nothing can change meanwhile: the place as it is.
    if (QThread::currentThread() != qApp->thread()) {
        EXPECT_TRUE(WaitPlaced(w));
    }
    return Gui([&] { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); });
}

::testing::AssertionResult Journey::WaitPlaced(const QWidget* w, At at) const
{
    const StepAt step(at);
    struct Place {
        unsigned long id = 0;
        QRect rect;
        bool exposed = false, managed = false;
    };
    const auto read = [&] {
        return Gui([&] {
            Place p;
            const QWidget* top = w->window();
            p.id = top->internalWinId();
            p.rect = QRect(top->mapToGlobal(QPoint(0, 0)), top->size());
            p.exposed = top->isVisible() && top->windowHandle() && top->windowHandle()->isExposed();
            p.managed = top->windowType() != Qt::Popup && top->windowType() != Qt::ToolTip &&
                        !top->windowFlags().testFlag(Qt::BypassWindowManagerHint);
            return p;
        });
    };
    Place p;
    XRect shown;
    const auto placed = [&] {
        p = read();
        if (!p.id || !p.exposed || !Me->Shown(p.id, shown) ||
            QRect(shown.x, shown.y, shown.w, shown.h) != p.rect)
            return false;
        if (!p.managed)
            return true;
        const std::vector<XClient> listed = Me->Stacking();
        return std::any_of(listed.begin(), listed.end(), [&](const XClient& c) { return c.id == p.id; });
    };
    if (Await(placed) && WaitPainted())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window " << p.id << " is not where the server shows it: the program has it at " << p.rect.x()
           << "," << p.rect.y() << " " << p.rect.width() << "x" << p.rect.height()
           << (p.exposed ? "" : " unexposed") << ", the server at " << shown.x << "," << shown.y << " "
           << shown.w << "x" << shown.h;
}

QPoint Journey::Centre(const QWidget* w, At at) const
{
    const StepAt step(at);
    return OnScreen(w).center();
}

void Journey::ClickAt(QPoint p, At at)
{
    const StepAt step(at);
    const int before = ReleasesTaken();
    Me->Click(p.x(), p.y());
    EXPECT_TRUE(Await([&] { return ReleasesTaken() > before; }))
        << "the click at " << p.x() << "," << p.y() << " did not reach the program";
    Pump(60);
}

int Journey::ReleasesTaken(At at) const
{
    const StepAt step(at);
    auto* watch = static_cast<InputWatch*>(FWatch.get());
    return Gui([&] { return watch->Released; });
}

void Journey::Click(const QWidget* w, At at)
{
    const StepAt step(at);
    ASSERT_NE(w, nullptr) << "nothing to click";
    ClickAt(Centre(w));
}

QImage Journey::Grab(const QRect& r, At at) const
{
    const StepAt step(at);
    return Gui([&] {
        return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    });
}

QWidget* Journey::ControlCaptioned(const QString& text, QWidget* within, At at) const
{
    const StepAt step(at);
    if (QThread::currentThread() != qApp->thread())
        return Gui([&] { return ControlCaptioned(text, within); });
    auto matches = [&](QWidget* w) {
        if (!w->isVisible())
            return false;
        if (auto* c = dynamic_cast<fw::TControl*>(w); c && c->Caption() == text)
            return true;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text() == text)
            return true;
        return false;
    };
    const QList<QWidget*> tops = within ? QList<QWidget*>{within} : QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (!top->isVisible())
            continue;
        for (QWidget* w : top->findChildren<QWidget*>())
            if (matches(w))
                return w;
    }
    return nullptr;
}

QMenu* Journey::OpenPopup(At at) const
{
    const StepAt step(at);
    return Gui([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); });
}

std::optional<QPoint> Journey::MenuTitleAt(const QString& title) const
{
    return Gui([&]() -> std::optional<QPoint> {
        auto* bar = Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
        if (bar)
            for (QAction* a : bar->actions())
                if (a->isVisible() && QString(a->text()).remove(u'&') == title)
                    return bar->mapToGlobal(bar->actionGeometry(a).center());
        return std::nullopt;
    });
}

QMenu* Journey::OpenMenu(const QString& title, At at)
{
    const StepAt step(at);
    const std::optional<QPoint> place = MenuTitleAt(title);
    if (!place) {
        ADD_FAILURE() << "no menu titled " << title.toStdString();
        return nullptr;
    }
    ClickAt(*place);
    Until([&] { return QApplication::activePopupWidget() != nullptr; });
    QMenu* menu = OpenPopup();
    if (menu) {
        EXPECT_TRUE(WaitPlaced(menu)) << "the menu " << title.toStdString();
    }
    return menu;
}

void Journey::ClickMenuItem(QMenu* menu, const QString& text, At at)
{
    const StepAt step(at);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitPlaced(menu));
    const std::optional<QPoint> place = Gui([&]() -> std::optional<QPoint> {
        for (QAction* a : menu->actions())
            if (a->isVisible() && QString(a->text()).remove(u'&') == text)
                return menu->mapToGlobal(menu->actionGeometry(a).center());
        return std::nullopt;
    });
    ASSERT_TRUE(place.has_value()) << "no item " << text.toStdString();
    ClickAt(*place);
}

void Journey::ClickMenuTitle(const QString& title, At at)
{
    const StepAt step(at);
    const std::optional<QPoint> place = MenuTitleAt(title);
    ASSERT_TRUE(place.has_value()) << "no menu title " << title.toStdString();
    ClickAt(*place);
}

void Journey::ChooseInCombo(QWidget* combo, const QString& item, At at)
{
    const StepAt step(at);
    ASSERT_NE(combo, nullptr) << "no combo";
    Click(combo);
    QAbstractItemView* list = nullptr;
    ASSERT_TRUE(Until([&] {
        list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        return list != nullptr && list->isVisible();
    })) << "the combo's list did not open";
    ASSERT_TRUE(WaitPlaced(list)) << "the combo's list";
    for (int step = 0; step < 60; ++step) {
        // Where the list draws the item, and whether all of it shows.
        struct Place {
            bool found = false, shown = false, below = false;
            QPoint centre, middle;
        };
        const Place place = Gui([&] {
            Place out;
            const QModelIndexList hits =
                list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, item, 1, Qt::MatchExactly);
            out.middle = list->viewport()->mapToGlobal(list->viewport()->rect().center());
            if (hits.isEmpty())
                return out;
            out.found = true;
            const QRect r = list->visualRect(hits.first());
            out.shown = list->viewport()->rect().contains(r);
            out.below = r.top() >= list->viewport()->rect().bottom();
            out.centre = list->viewport()->mapToGlobal(r.center());
            return out;
        });
        ASSERT_TRUE(place.found) << "no item " << item.toStdString() << " in the list";
        if (place.shown) {
            ClickAt(place.centre);
            return;
        }
        // The wheel: 4 scrolls up, 5 down.
        Me->Click(place.middle.x(), place.middle.y(), place.below ? 5 : 4);
        Pump(40);
    }
    FAIL() << "the item " << item.toStdString() << " never showed in the list";
}

void Journey::TypeInto(QWidget* edit, const std::string& text, At at)
{
    const StepAt step(at);
    Click(edit);
    // Typed only once the edit has the keys: its window active, the focus in it.
    EXPECT_TRUE(WaitActive(Gui([&] { return edit->window()->winId(); })))
        << "the edit's window takes no keys";
    EXPECT_TRUE(Until([&] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == edit || edit->isAncestorOf(f));
    })) << "the edit did not take the focus";
    Me->Key("a", {"Control_L"});
    Pump(30);
    Me->Type(text);
    Pump(50);
}

void Journey::TypeDelay(const std::string& text, At at)
{
    const StepAt step(at);
    Click(Gui([&] { return Main->Get<QWidget>(QStringLiteral("rzbMenuDelay")); }));
    QWidget* box = Gui([&] { return Main->Get<QWidget>(QStringLiteral("cvdDelayInA")); });
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Until([&] { return box->isVisible(); })) << "the delay page is not shown";
    const size_t from = DeviceFrames().size();
    TypeInto(box, text);
    Me->Key("Return");
    ASSERT_TRUE(WaitForCode(proto::kDelay, from))
        << "the delay typed did not reach the device; the program's focus window is " << ProgramFocus();
    const BSTM sent = FramesWithCode(proto::kDelay, from).back().GetPayload();
    const int held = Gui([&] { return int(Main->Unit()->GetDelay(0)); });
    EXPECT_EQ(sent, (BSTM{0, uint8_t(held & 0xFF), uint8_t(held >> 8)})) << "the device got another delay";
}

void Journey::ThroughFileDialog(const char* item, const QString& title, const std::string& path, At at)
{
    const StepAt step(at);
    ClickMenuItem(OpenMenu(Text("SID_FILE").remove(u'&')), Text(item).remove(u'&'));
    const XClient window = WaitWindow(title);
    ASSERT_TRUE(window.id) << "no file dialog titled " << title.toStdString();
    EXPECT_EQ(TopWindow().id, window.id) << "the file dialog opened behind another window";
    QWidget* dialog = TopLevel(title);
    ASSERT_NE(dialog, nullptr);
    QWidget* name = Gui([&] { return dialog->findChild<QWidget*>(QStringLiteral("fileNameEdit")); });
    ASSERT_NE(name, nullptr) << "no file name field";
    TypeInto(name, path);
    Me->Key("Return");
    ASSERT_TRUE(WaitWindowGone(title)) << "Return left the file dialog open";
}

bool Journey::PointTo(QPoint p, int timeoutMs, At at)
{
    const StepAt step(at);
    auto* watch = static_cast<InputWatch*>(FWatch.get());
    // The server makes no move to where the pointer stands, and the program drops one to where its
    // last pointer event was; two moves sent at once may reach it as the second alone. So first a step
    // beside p that is neither, taken before the move to p.
    QPoint now;
    Me->Pointer(now.rx(), now.ry());
    const QPoint last = Gui([&] { return watch->LastAt; });
    QPoint beside = p + QPoint(1, 0);
    for (QPoint step : {QPoint(-1, 0), QPoint(0, 1)})
        if (beside == now || beside == last)
            beside = p + step;
    for (QPoint to : {beside, p}) {
        Gui([&] { watch->LastMove = QPoint(-1, -1); });
        Me->MoveTo(to.x(), to.y());
        if (!Until([&] { return watch->LastMove == to; }, timeoutMs))
            return false;
    }
    return true;
}

bool Journey::WaitPainted(int timeoutMs, At at) const
{
    const StepAt step(at);
    auto* watch = static_cast<InputWatch*>(FWatch.get());
    const int mark = Gui([&] {
        QCoreApplication::postEvent(watch, new QEvent(InputWatch::Mark), Qt::LowEventPriority);
        return ++watch->Posted;
    });
    return Until([&] { return watch->Handled >= mark; }, timeoutMs);
}

int Journey::SendMark(At at)
{
    const StepAt step(at);
    static int sent = 0;
    if (!Me->WmRoundTrip(kWaitMs)) {
        ADD_FAILURE() << "the window manager did not answer";
        return 0;
    }
    Me->SendMark(Gui([&] { return Main->winId(); }), ++sent);
    return sent;
}

int Journey::MarksHandled(At at) const
{
    const StepAt step(at);
    auto* watch = static_cast<InputWatch*>(FWatch.get());
    return Gui([&] { return watch->Marks; });
}

XClient Journey::WaitWindow(const QString& title, int timeoutMs, At at)
{
    const StepAt step(at);
    // The newest listed with this title that the program shows: the window manager follows the program
    // a moment late, and may still list a window of that title the program has just closed.
    const std::string text = title.toStdString();
    XClient found;
    const QWidget* top = nullptr;
    const auto shown = [&] {
        const std::vector<XClient> listed = Me->Stacking();
        for (auto c = listed.rbegin(); c != listed.rend(); ++c) {
            if (c->title.find(text) == std::string::npos)
                continue;
            top = Gui([&]() -> QWidget* {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->internalWinId() == c->id && w->isVisible())
                        return w;
                return nullptr;
            });
            if (top) {
                found = *c;
                return true;
            }
        }
        return false;
    };
    if (!Await(shown, timeoutMs))
        return XClient{};
    // Placed and drawn: its frame as it stands then.
    EXPECT_TRUE(WaitPlaced(top)) << text;
    XRect area;
    if (Me->Shown(found.id, area))
        found.frame = area;
    return found;
}

bool Journey::WaitWindowGone(const QString& title, int timeoutMs, At at)
{
    const StepAt step(at);
    return Until([&] { return Me->FindWindow(title.toStdString()).id == 0; }, timeoutMs);
}

::testing::AssertionResult Journey::WaitActive(unsigned long window, int timeoutMs, At at)
{
    const StepAt step(at);
    if (Until(
            [&] {
                const QWidget* active = QApplication::activeWindow();
                return Me->ActiveWindow() == window && Me->FocusWithin(window) && active &&
                       active->winId() == window;
            },
            timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "window " << window << " is not active: the window manager has " << Me->ActiveWindow()
           << ", the input focus is " << (Me->FocusWithin(window) ? "on it" : "elsewhere")
           << ", the program has " << ProgramFocus();
}

::testing::AssertionResult Journey::WaitMainActive(int timeoutMs, At at)
{
    const StepAt step(at);
    return WaitActive(Gui([&] { return Main->winId(); }), timeoutMs);
}

QWidget* Journey::TopLevel(const QString& title, At at) const
{
    const StepAt step(at);
    return Gui([&]() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == title)
                return w;
        return nullptr;
    });
}

XClient Journey::TopWindow()
{
    const auto list = Me->Stacking();
    return list.empty() ? XClient{} : list.back();
}

bool Journey::WaitWindowsSettled(int timeoutMs, At at)
{
    const StepAt step(at);
    return Until(
        [&] {
            std::set<unsigned long> shown, listed;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
                    !w->windowFlags().testFlag(Qt::BypassWindowManagerHint))
                    shown.insert(w->winId());
            for (const XClient& c : Me->Stacking())
                listed.insert(c.id);
            return shown == listed;
        },
        timeoutMs);
}

QString Journey::Text(const char* key, At at) const
{
    const StepAt step(at);
    return Gui([&] { return Main->LookupText(QString::fromLatin1(key)); });
}

} // namespace journeys

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    journeys::XServer server;
    std::string error;
    if (!server.Start(1600, 1000, journeys::kWaitMs, error)) {
        std::fprintf(stderr, "journeys: %s\n", error.c_str());
        return 1;
    }
    journeys::Journey::Server = &server;
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus: the accessibility bridge would otherwise try to start one (autolaunch) and can
    // block the window's thread for minutes. The journeys never use the bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            QByteArray::fromStdString("unix:path=" + ::testing::TempDir() + "journeys-no-session-bus"));
    journeys::JourneyApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int result = 1;
    std::thread person([&] {
        result = RUN_ALL_TESTS();
        // The program's thread is stuck under a window left standing: the process ends here, and the X
        // server and the window manager with it (started to end with the thread that started them).
        if (journeys::Stranded) {
            std::fflush(nullptr);
            std::_Exit(result ? result : 1);
        }
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QApplication::exec();
    person.join();
    return result;
}
