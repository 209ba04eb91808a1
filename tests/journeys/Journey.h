// A journey: the editor's main window as the program starts it, on a virtual X server with a window
// manager, a test device on a loopback address of its own at the editor's fixed TCP port, and a person
// with a pointer and a keyboard. Everything the person does goes through the X server; positions come
// from what is drawn (a widget's place on the screen, a menu title's geometry, pixels of a screen grab,
// a window found through the window manager).
#pragma once

#include "TestApp.h"
#include "XDisplay.h"
#include "proto/LCmd.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

class QWidget;
class QMenu;
class QObject;

namespace app
{
class TfmMain;
}

namespace morvex_device
{
class ChildProcess;
}

namespace journeys
{

// Where a test or the harness asked for a step: a read of the program that gets no answer names it.
using At = std::source_location;

// The person acts on a thread of their own while the program's thread runs its event loop, modal
// loops included, as it does for a user. What the person reads of the window is read on the program's
// thread: Gui(f) runs f there and returns its result. A read that gets no answer within kWaitMs means
// the program's thread stopped turning its events: the journey fails there, naming the read and the
// steps under way (each read and each step of the harness takes its caller's place, `at`), and the
// process ends with the device, the window manager and the X server, as no later journey could read
// the program either.
void RunOnGui(const std::function<void()>& f, At at = At::current());
template <class F> auto Gui(F&& f, At at = At::current())
{
    if constexpr (std::is_void_v<decltype(f())>) {
        RunOnGui(f, at);
    } else {
        decltype(f()) result{};
        RunOnGui([&] { result = f(); }, at);
        return result;
    }
}
// The bound of a wait for what the program does: only a stuck program takes longer, also under the
// sanitizers on a loaded machine.
inline constexpr int kWaitMs = 30000;

// Lets the program run for ms milliseconds.
void Pump(int ms, At at = At::current());
// Waits until pred (run on the program's thread) holds or the time is up; returns pred().
bool Until(const std::function<bool()>& pred, int timeoutMs = kWaitMs, At at = At::current());
// The same with pred run on the person's thread (it reads the program through Gui itself).
bool Await(const std::function<bool()>& pred, int timeoutMs = kWaitMs, At at = At::current());
// The program's focus window, the one its keys go to, as a failure names it: its title and id, and
// "(hidden)" when it is a hidden window; "none" when another program has the keys.
std::string ProgramFocus(At at = At::current());

// Runs f on the program's thread when it goes out of scope, also when a failed assertion returns from
// the test's body: what a test hooked into the program (a hook of the program, an event filter) and
// refers to the body's own variables is undone before they go, while the program may still run a wait
// of its own that calls it.
class Unhook : public testapp::AtScopeEnd
{
  public:
    explicit Unhook(std::function<void()> f) : AtScopeEnd([f = std::move(f)] { RunOnGui(f); }) {}
};

// Holds back from the program the activation the window manager gives each window that `which` picks
// (the input focus coming to it, or going from it) and gives it to such a window late: once it has
// hidden and the input focus stands on another window of the program, behind all the server sent
// before. A window shown and hidden before the program saw it activated, whose activation comes late,
// every time. Made and ended on the person's thread.
class LateActivation
{
  public:
    explicit LateActivation(std::function<bool(const QWidget*)> which);
    ~LateActivation();
    LateActivation(const LateActivation&) = delete;
    LateActivation& operator=(const LateActivation&) = delete;
    // The late activations given so far.
    int Given(At at = At::current()) const;

  private:
    QObject* FHold;
};

class Journey : public ::testing::Test
{
  public:
    Journey();
    ~Journey() override;
    static XServer* Server;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the test device on a loopback address of its own (port 9761) with a frame log.
    void StartDevice(const std::vector<std::string>& extra = {});
    // Sends the running device a signal (SIGUSR1 slows its replies where it was started so).
    void SignalDevice(int signal);
    // Kills the device at once, as a dead device or a pulled cable ends the link; its frame log stays.
    void KillDevice();
    // Starts the device again at the same address, with the same options and frame log.
    void RestartDevice();
    // The same with other options (from now on).
    void RestartDevice(const std::vector<std::string>& extra);
    // The editor as the program starts it; the start-up scan runs.
    void StartEditor(At at = At::current());
    // From the start-up scan: the ID/IP setup, the device's address typed with its dots, Set (which
    // starts the attempt); returns when the full read is over.
    void ConnectByTyping(At at = At::current());
    // The same steps up to Set, without waiting for the attempt.
    void SetDeviceAddress(At at = At::current());
    // In the ID/IP setup that shows: the device's address typed into its boxes with its dots, then Set;
    // returns once the setup has closed.
    void TypeAddressAndSet(At at = At::current());
    // From the start-up scan: work without a device; returns once the main window takes the keys.
    void GoOffline(At at = At::current());
    // The link at rest after a transfer: its level poll on, no operation under way (on the program's
    // thread).
    bool Settled() const;

    // Frames the device received so far (from its log).
    std::vector<LCmd> DeviceFrames() const;
    // Frames with this command code received after the first `from` frames.
    std::vector<LCmd> FramesWithCode(uint8_t code, size_t from = 0) const;
    // Waits until a frame with this code arrived after the first `from` frames.
    bool WaitForCode(uint8_t code, size_t from = 0, int timeoutMs = kWaitMs) const;

    // Screen positions, read once the widget's window stands where the server shows it, painted (off
    // the program's thread): a window just shown may not have been placed by the window manager yet,
    // and the program may hold a place for it that it does not have.
    QPoint Centre(const QWidget* w, At at = At::current()) const;
    QRect OnScreen(const QWidget* w, At at = At::current()) const;
    // Waits until w's window is shown by the server (and managed by the window manager, unless it is a
    // popup) where the program has it, and the program has painted what it was asked to.
    ::testing::AssertionResult WaitPlaced(const QWidget* w, At at = At::current()) const;
    void Click(const QWidget* w, At at = At::current());
    // A click at p; returns once the program's connection has taken its release.
    void ClickAt(QPoint p, At at = At::current());
    // Button releases the program's connection has taken from the server so far, those aimed at a
    // window a modal dialog blocks (which Qt drops) among them.
    int ReleasesTaken(At at = At::current()) const;
    // The screen as the person sees it.
    QImage Grab(const QRect& r, At at = At::current()) const;
    // The visible control (of any top-level) whose caption or text is `text`.
    QWidget* ControlCaptioned(const QString& text, QWidget* within = nullptr, At at = At::current()) const;

    // Opens a menu of the menu bar by clicking its title; returns the open popup (null when none opened).
    QMenu* OpenMenu(const QString& title, At at = At::current());
    // Clicks an item of the open popup by its text.
    void ClickMenuItem(QMenu* menu, const QString& text, At at = At::current());
    // The open popup menu, if any.
    QMenu* OpenPopup(At at = At::current()) const;
    // Clicks a title of the menu bar that acts at once (no menu of its own).
    void ClickMenuTitle(const QString& title, At at = At::current());
    // Opens a drawn combo with a click and clicks the item of its open list where the list draws it,
    // scrolling the list with the wheel until the item shows.
    void ChooseInCombo(QWidget* combo, const QString& item, At at = At::current());
    // Clicks into an edit, selects its text (Ctrl+A) and types over it.
    void TypeInto(QWidget* edit, const std::string& text, At at = At::current());
    // The delay page by its button, text typed into input A's delay box and Return: the device gets
    // the delay the model then holds.
    void TypeDelay(const std::string& text, At at = At::current());
    // A File menu item whose file dialog takes the path typed into its name field and Return.
    void ThroughFileDialog(const char* item, const QString& title, const std::string& path,
                           At at = At::current());

    // Moves the pointer to p, over a window of the editor that takes the pointer, and waits until the
    // program has handled the move there. What was sent before it reached the program before it (the
    // pointer's events keep their order, and keys are never held behind them), so it was handled too.
    bool PointTo(QPoint p, int timeoutMs = kWaitMs, At at = At::current());
    // Waits until the program has painted what it was asked to paint so far: a widget's update is a
    // posted event of low priority, and one posted after it is handled after it.
    bool WaitPainted(int timeoutMs = kWaitMs, At at = At::current()) const;
    // Sends the program a mark through the X server, behind all the person did so far and what the
    // window manager did on the person's requests (a close request); returns its number (0: not sent).
    // Each connection gets its events in order: once the program has handled the mark, it has read
    // that input too, and handled it, unless it left its user input unread for later (a wait that
    // reads none).
    int SendMark(At at = At::current());
    // The marks the program has handled (on its thread: a hook of the program may ask).
    int MarksHandled(At at = At::current()) const;

    // The newest top-level window of the editor that the window manager shows with this title, once
    // placed and painted (as WaitPlaced); its frame as it stands then.
    XClient WaitWindow(const QString& title, int timeoutMs = kWaitMs, At at = At::current());
    bool WaitWindowGone(const QString& title, int timeoutMs = kWaitMs, At at = At::current());
    // Waits until the window manager has made this window the active one, the server has the input
    // focus on it and the program took it: keys typed before that go to the window that had the input
    // (one closing, or none, or one a modal dialog blocks, whose keys Qt drops).
    ::testing::AssertionResult WaitActive(unsigned long window, int timeoutMs = kWaitMs,
                                          At at = At::current());
    // The same for the main window, once a dialog over it or a menu closed.
    ::testing::AssertionResult WaitMainActive(int timeoutMs = kWaitMs, At at = At::current());
    // The editor's visible top-level widget whose window title is `title` (null when none).
    QWidget* TopLevel(const QString& title, At at = At::current()) const;
    // The window the window manager stacks on top of the others (of those it manages).
    XClient TopWindow();
    // Waits until the window manager lists exactly the editor's shown windows. It follows the program
    // a moment late: a window just closed may still be listed (and keeps its id when shown again), one
    // just opened may not be listed yet. A snapshot of its list taken before this is not the screen.
    bool WaitWindowsSettled(int timeoutMs = kWaitMs, At at = At::current());

    QString Text(const char* key, At at = At::current()) const;

    std::unique_ptr<Person> Me;
    std::unique_ptr<app::TfmMain> Main;
    std::string DeviceAddress; // dotted loopback address of the device
    std::string LogPath;

  private:
    // A title's centre in the menu bar, on the screen.
    std::optional<QPoint> MenuTitleAt(const QString& title) const;
    // Starts the device at DeviceAddress with FDeviceOptions; false when it did not report its port.
    bool LaunchDevice();
    // Ends the device and waits for it; its frame log goes.
    void EndDevice();
    std::unique_ptr<morvex_device::ChildProcess> FDevice;
    bool FAfterStranded = false; // set up after a journey that left the program's thread stranded
    std::vector<std::string> FDeviceOptions;
    std::unique_ptr<QObject> FWatch; // the pointer's last move the program took, and painted marks
};

} // namespace journeys
