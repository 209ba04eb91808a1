/*
 * Runs a private X display for the journeys and acts on it as a person would. XServer forks Xvfb,
 * reads its display number from a pipe and sets DISPLAY, then starts openbox and waits until it
 * has claimed the root window and manages a probe window; a failed start is retried once. Person
 * opens its own connection to that display, so it must be made after XServer::Start. It sends
 * pointer and key input through XTEST, each call ending in XSync so the server has the input
 * before the call returns. It reads the window manager's root properties for windows, stacking,
 * activity and frame sizes, watches focus events and grabs pixels from the root.
 */
#include "XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace journeys
{

namespace
{

// Person holds its connection as an untyped pointer; this casts it back to the Xlib Display for
// each call.
Display* D(void* p)
{
    return static_cast<Display*>(p);
}

using Clock = std::chrono::steady_clock;

// Starts a program that dies with this process; -1 when it cannot fork. Both its output streams go to
// logFd (none: nowhere); a program that cannot be run says why there and exits with 127.
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1, int logFd = -1)
{
    // fork returns 0 in the child, so the parent returns here with the child's pid, or with -1
    // when fork failed.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The child reads from /dev/null and writes to logFd, or to /dev/null when there is none.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(logFd >= 0 ? logFd : null, 1);
    ::dup2(logFd >= 0 ? logFd : null, 2);
    // Closes every inherited descriptor from 3 to 1023 except keepFd, so Xvfb keeps only the write
    // end of its display pipe. The dup2 copies on 1 and 2 have no close-on-exec flag, so output
    // still reaches a log opened with O_CLOEXEC.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    // The pointers come from the strings in args, which stay alive until execvp replaces the
    // process.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    // Reached only when execvp failed. Status 127 is what Exited reports as "could not be run",
    // and _exit skips the parent's atexit handlers and stdio buffers copied by fork.
    const std::string why = "cannot run " + args[0] + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(2, why.data(), why.size());
    ::_exit(127);
}

// A file for a program's output: a file never holds the program up, as a pipe nobody reads would once
// full. Removed at once, or kept with MORVEX_JOURNEY_VERBOSE set (its path said on our errors).
int OutputFile(const std::string& program)
{
    // mkostemp replaces the XXXXXX with unique characters in place.
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/journeys-" + program + "-" +
                       std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // An unlinked file stays readable and writable through fd until the last descriptor closes, so
    // OutputOf can still quote it.
    if (std::getenv("MORVEX_JOURNEY_VERBOSE"))
        std::fprintf(stderr, "journeys: %s writes to %s\n", program.c_str(), path.c_str());
    else
        ::unlink(path.c_str());
    return fd;
}

// What a program wrote to its output file from `from` on, for a message: the last 2 KB at most, each
// line indented under it; "wrote nothing" said only when asked (the program that failed).
std::string OutputOf(const std::string& program, int fd, long from = 0, bool sayNothing = true)
{
    if (fd < 0)
        return sayNothing ? "; " + program + "'s output was not kept" : "";
    std::string text;
    char buf[4096];
    for (off_t at = from;;) {
        // pread leaves the file offset alone, so the program's own writes through the shared
        // descriptor keep appending where they were.
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
        at += n;
    }
    constexpr std::size_t kMost = 2048;
    if (text.size() > kMost)
        text = "..." + text.substr(text.find('\n', text.size() - kMost) + 1);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        return sayNothing ? "; " + program + " wrote nothing" : "";
    std::string out = "; " + program + " wrote:";
    std::size_t begin = 0;
    // Splits on newlines, each line indented under the heading; for "a\nb" this gives "    | a"
    // and "    | b". Trailing newlines were trimmed above, so no empty last line is added.
    while (begin <= text.size()) {
        const std::size_t nl = std::min(text.find('\n', begin), text.size());
        out += "\n    | " + text.substr(begin, nl - begin);
        begin = nl + 1;
    }
    return out;
}

// Whether the child has exited (it is reaped then, pid set to -1); how, in words, in `how`.
bool Exited(int& pid, std::string& how, const std::string& program, const std::string& package)
{
    int status = 0;
    // WNOHANG returns 0 while the child runs. A pid of -1 means it was already reaped, so a second
    // call returns false and leaves how untouched.
    if (pid <= 0 || ::waitpid(pid, &status, WNOHANG) != pid)
        return false;
    pid = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        how = program + " could not be run (exit status 127; is the " + package + " package installed?)";
    else if (WIFEXITED(status))
        how = program + " exited with status " + std::to_string(WEXITSTATUS(status));
    else
        how = program + " was killed by signal " + std::to_string(WTERMSIG(status));
    return true;
}

// A bound in words: "30 s".
std::string Seconds(int ms)
{
    char buf[32];
    // %g drops needless zeros: 30000 gives "30 s", 2500 gives "2.5 s".
    std::snprintf(buf, sizeof buf, "%g s", ms / 1000.0);
    return buf;
}

// Asks the child to end with SIGTERM, polls for 2 s, then kills it and waits. pid is -1
// afterwards, so a second Stop does nothing.
void StopChild(int& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < end) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads up to 4096 items of a window property of the given type; empty when the property is
// missing or of another type. Xlib returns format-32 data as an array of long, hence the unsigned
// long reads.
std::vector<unsigned long> WindowList(Display* d, Window w, const char* property, Atom type)
{
    std::vector<unsigned long> out;
    Atom actual;
    int format;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 4096, False, type, &actual, &format,
                           &count, &rest, &data) == Success &&
        data) {
        if (format == 32)
            for (unsigned long i = 0; i < count; ++i)
                out.push_back(reinterpret_cast<unsigned long*>(data)[i]);
        XFree(data);
    }
    return out;
}

// Maps a small window and waits until the window manager lists it as a client (false when the time is
// up first); the window goes after, and the wait again until the manager no longer lists it.
bool WmManages(Display* d, Clock::time_point end, std::string& error)
{
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    const auto listed = [&] {
        const std::vector<unsigned long> clients =
            WindowList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
        return std::find(clients.begin(), clients.end(), probe) != clients.end();
    };
    bool managed = false;
    // A probe mapped before openbox watched for maps would never be listed, so it is unmapped and
    // mapped again every 200 ms until listed or out of time.
    for (auto mapped = Clock::now(); !(managed = listed()) && Clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Mapped before the manager watched for maps: shown again, it asks the manager this time.
        if (Clock::now() - mapped >= std::chrono::milliseconds(200)) {
            XUnmapWindow(d, probe);
            XMapWindow(d, probe);
            XSync(d, False);
            mapped = Clock::now();
        }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    if (!managed) {
        error = "openbox managed no window";
        return false;
    }
    // Until the manager has dropped it, the probe would stand in the lists the journeys read.
    while (listed()) {
        if (Clock::now() >= end) {
            error = "openbox still listed a window gone";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to the legacy WM_NAME; empty when neither is set.
std::string Title(Display* d, Window w)
{
    Atom actual;
    int format;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &actual, &format, &count, &rest,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// The client area without the frame: its origin translated to root coordinates and its own size.
// All zeros when the window's attributes cannot be read.
XRect ClientRect(Display* d, Window w)
{
    XWindowAttributes a{};
    XRect r;
    if (!XGetWindowAttributes(d, w, &a))
        return r;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
}

} // namespace

// Stop between the tries kills whatever the first try left running, so the second starts from
// nothing; the error reports both tries.
bool XServer::Start(int width, int height, int boundMs, std::string& error)
{
    std::string first;
    if (StartOnce(width, height, boundMs, first))
        return true;
    Stop();
    std::fprintf(stderr, "journeys: the X server did not start: %s\njourneys: trying once more\n",
                 first.c_str());
    std::string second;
    if (StartOnce(width, height, boundMs, second)) {
        std::fprintf(stderr, "journeys: the X server started on the second try\n");
        return true;
    }
    Stop();
    error = "the X server did not start on two tries:\n  first: " + first + "\n  second: " + second;
    return false;
}

bool XServer::StartOnce(int width, int height, int boundMs, std::string& error)
{
    // One deadline covers both steps, so time Xvfb takes is time openbox does not get.
    const auto end = Clock::now() + std::chrono::milliseconds(boundMs);
    return StartXvfb(width, height, end, Seconds(boundMs), error) && StartWm(end, Seconds(boundMs), error);
}

bool XServer::StartXvfb(int width, int height, Clock::time_point end, const std::string& within,
                        std::string& error)
{
    // The pipe is what -displayfd writes to. The parent closes its write end right after the
    // spawn, so a read sees end of file once Xvfb has exited.
    int fds[2];
    if (::pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // For 1280 by 800 this is "1280x800x24", a 24-bit screen.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    FXvfbLog = OutputFile("Xvfb");
    // -noreset keeps the server from resetting each time its last client disconnects between
    // journeys; XTEST is what Person's faked input needs.
    FXvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                   "-noreset", "+extension", "XTEST"},
                  fds[1], FXvfbLog);
    ::close(fds[1]);
    if (FXvfb < 0) {
        ::close(fds[0]);
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return false;
    }
    // Xvfb writes its display number once it takes connections; it closes the pipe when it ends.
    std::string number;
    bool closed = false, done = false;
    while (!done) {
        // Polls with the time left and reads one byte at a time up to the newline. For "99\n" the
        // number is "99" and DISPLAY becomes ":99".
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char c;
        const ssize_t n = ::read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1)
            closed = true;
        done = n != 1 || c == '\n';
        if (!done)
            number += c;
    }
    ::close(fds[0]);
    // Fails when time ran out, the pipe closed early, or the line was empty.
    if (!done || number.empty()) {
        // An Xvfb that closed the pipe has ended or is ending: its status, once it has.
        std::string how;
        // Waits for Xvfb's exit status only when it closed the pipe; a silent Xvfb gets one
        // non-blocking look.
        while (closed && !Exited(FXvfb, how, "Xvfb", "xvfb") && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (how.empty() && !closed)
            Exited(FXvfb, how, "Xvfb", "xvfb");
        error = !how.empty() ? how
                : closed     ? "Xvfb closed its display pipe without a display number"
                             : "Xvfb gave no display number within " + within;
        error += OutputOf("Xvfb", FXvfbLog, 0, true);
        return false;
    }
    // Person and the program under test open the display named by DISPLAY.
    FDisplay = ":" + number;
    ::setenv("DISPLAY", FDisplay.c_str(), 1);
    return true;
}

bool XServer::StartWm(Clock::time_point end, const std::string& within, std::string& error)
{
    // Xvfb's output: for its own failure, and what it said beside another's.
    const auto xvfbSaid = [&](bool itFailed = false) { return OutputOf("Xvfb", FXvfbLog, 0, itFailed); };
    // MORVEX_JOURNEY_WM_LOG=FILE: the window manager writes to FILE.<our pid> why it moves the focus.
    std::vector<std::string> wm{"openbox", "--sm-disable"};
    // The log is opened for append and kept. --debug-focus makes openbox write why it moves the
    // focus.
    if (const char* log = std::getenv("MORVEX_JOURNEY_WM_LOG")) {
        const std::string path = std::string(log) + "." + std::to_string(::getpid());
        FWmLog = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        wm.emplace_back("--debug-focus");
    } else {
        FWmLog = OutputFile("openbox");
    }
    // An appended log may hold earlier runs, so errors quote only what follows this offset.
    FWmLogFrom = FWmLog >= 0 ? ::lseek(FWmLog, 0, SEEK_END) : 0;
    FWm = Spawn(wm, -1, FWmLog);
    // Prefers openbox's exit status over the step that timed out, and adds both programs' output.
    const auto wmFailed = [&](const std::string& what) {
        std::string how;
        Exited(FWm, how, "openbox", "openbox");
        error = (how.empty() ? what : how) + OutputOf("openbox", FWmLog, FWmLogFrom) + xvfbSaid();
        return false;
    };
    ::Display* d = XOpenDisplay(FDisplay.c_str());
    if (!d) {
        error = "cannot open the display " + FDisplay + " that Xvfb named" + xvfbSaid(true);
        return false;
    }
    // The window manager is up once it has claimed the root window.
    std::string how;
    bool up = false;
    // Polls every 10 ms until _NET_SUPPORTING_WM_CHECK appears on the root, openbox exits, or the
    // deadline passes.
    while (!(up = !WindowList(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) &&
           !Exited(FWm, how, "openbox", "openbox") && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Claiming the root comes before managing windows: a window mapped in between stays unmanaged (and
    // out of the client list) until it is mapped again. It manages once a window of ours is listed.
    std::string step;
    // Either failure leaves step non-empty; an exit status in how replaces it below.
    if (!up)
        step = "openbox had not claimed the root window " + within + " into the start";
    else if (!WmManages(d, end, step))
        step += " " + within + " into the start";
    XCloseDisplay(d);
    if (!step.empty()) {
        if (!how.empty())
            step = how;
        return wmFailed(step);
    }
    return true;
}

// Stops openbox before Xvfb, then closes both logs. This is safe to repeat, which Start and the
// destructor rely on.
void XServer::Stop()
{
    StopChild(FWm);
    StopChild(FXvfb);
    for (int* fd : {&FWmLog, &FXvfbLog})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

XServer::~XServer()
{
    Stop();
}

// XOpenDisplay with no name uses DISPLAY, which StartXvfb set. The pointer is null when no server
// answers.
Person::Person() : FDpy(XOpenDisplay(nullptr)) {}

Person::~Person()
{
    if (FDpy)
        XCloseDisplay(D(FDpy));
}

void Person::Sync()
{
    XSync(D(FDpy), False);
}

// Tries a grab of its own. AlreadyGrabbed means another client holds the pointer, as openbox does
// during a move or resize; a successful grab is released at once.
bool Person::PointerHeld()
{
    Display* d = D(FDpy);
    const int status = XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None,
                                    None, CurrentTime);
    if (status == GrabSuccess)
        XUngrabPointer(d, CurrentTime);
    Sync();
    return status == AlreadyGrabbed;
}

void Person::MoveTo(int x, int y)
{
    // Screen -1 makes XTest move the pointer on the current screen; x and y are root coordinates.
    XTestFakeMotionEvent(D(FDpy), -1, x, y, CurrentTime);
    Sync();
}

// Writes the pointer's position in root coordinates to x and y.
void Person::Pointer(int& x, int& y)
{
    Display* d = D(FDpy);
    Window root = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask);
}

void Person::Press(int button)
{
    XTestFakeButtonEvent(D(FDpy), unsigned(button), True, CurrentTime);
    Sync();
}

void Person::Release(int button)
{
    XTestFakeButtonEvent(D(FDpy), unsigned(button), False, CurrentTime);
    Sync();
}

void Person::Click(int x, int y, int button)
{
    MoveTo(x, y);
    Press(button);
    Release(button);
}

// Moves in steps straight steps and pumps the caller's event loop after each, so the program and
// window manager see every motion. Step i lies at x0+(x1-x0)*i/steps, so a drag of 275 pixels in
// 12 steps moves 22 or 23 pixels each and ends exactly at x1.
void Person::Drag(int x0, int y0, int x1, int y1, int steps, void (*pump)(int ms))
{
    MoveTo(x0, y0);
    pump(20);
    Press();
    pump(20);
    for (int i = 1; i <= steps; ++i) {
        MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        pump(15);
    }
    Release();
    pump(20);
}

// Held modifiers go down in the given order and come up in reverse, around one press and release
// of the key.
void Person::Key(const std::string& keysym, const std::vector<std::string>& held)
{
    Display* d = D(FDpy);
    std::vector<KeyCode> mods;
    for (const std::string& m : held)
        mods.push_back(XKeysymToKeycode(d, XStringToKeysym(m.c_str())));
    for (KeyCode k : mods)
        XTestFakeKeyEvent(d, k, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
    Sync();
}

// ASCII characters are their own keysyms. A character needs Shift when its key's first level gives
// another keysym, as 'L' does on the key whose first level is 'l'. Characters with no key are
// skipped.
void Person::Type(const std::string& text)
{
    Display* d = D(FDpy);
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (char c : text) {
        const KeySym sym = c == ' ' ? XK_space : KeySym(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(d, sym);
        if (!code)
            continue;
        const bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    Sync();
}

// _NET_CLIENT_LIST_STACKING lists managed windows from bottom to top, so the last entry is the
// topmost.
std::vector<XClient> Person::Stacking()
{
    Display* d = D(FDpy);
    std::vector<XClient> out;
    for (unsigned long w : WindowList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        out.push_back({w, Title(d, Window(w)), ClientRect(d, Window(w))});
    return out;
}

// 0 when no window is active or the property is missing.
unsigned long Person::ActiveWindow()
{
    Display* d = D(FDpy);
    const auto list = WindowList(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return list.empty() ? 0 : list.front();
}

// XInput's major opcode, or 0 when the server lacks the extension.
int Person::InputOpcode()
{
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(D(FDpy), "XInputExtension", &opcode, &event, &error) ? opcode : 0;
}

// Walks from the focus window up through its parents. It stops at the root, at None or
// PointerRoot, or when a tree query fails.
bool Person::FocusWithin(unsigned long window)
{
    Display* d = D(FDpy);
    Window w = 0;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    // Up from the focus to the root: the window itself or a native child of it.
    while (w != None && w != PointerRoot) {
        if (w == Window(window))
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (w == root)
            return false;
        w = parent;
    }
    return false;
}

// True only for a viewable window; area is set only then.
bool Person::Shown(unsigned long window, XRect& area)
{
    Display* d = D(FDpy);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, Window(window), &a) || a.map_state != IsViewable)
        return false;
    area = ClientRect(d, Window(window));
    return true;
}

// Drains FocusIn events already queued for the window, so FocusCame waits only for focus that
// comes after this call.
void Person::WatchFocus(unsigned long window)
{
    Display* d = D(FDpy);
    XSelectInput(d, Window(window), FocusChangeMask);
    Sync();
    XEvent e;
    while (XCheckTypedWindowEvent(d, Window(window), FocusIn, &e)) {
    }
    FWatched = window;
}

// Syncs and checks every 5 ms until the deadline. A FocusIn with detail NotifyPointer only follows
// the pointer and does not count.
bool Person::FocusCame(int timeoutMs)
{
    Display* d = D(FDpy);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    XEvent e;
    do {
        XSync(d, False);
        while (XCheckTypedWindowEvent(d, Window(FWatched), FocusIn, &e))
            if (e.xfocus.detail != NotifyPointer)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// As a pager or the frame's close button asks: the window manager sends the client its WM_DELETE_WINDOW.
void Person::CloseWindow(unsigned long window)
{
    Display* d = D(FDpy);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(window);
    e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // a request from a pager, taken as the user's own
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    Sync();
}

// Uses an unmapped probe, made once and kept. The window manager's reply to a frame-extents
// request is a property change on it, and requests to the root are handled in order, so the reply
// shows that earlier requests were handled. Older property notifications are drained first so a
// stale one cannot count.
bool Person::WmRoundTrip(int timeoutMs)
{
    Display* d = D(FDpy);
    if (!FProbe) {
        FProbe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
        XSelectInput(d, Window(FProbe), PropertyChangeMask);
    }
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XEvent e{};
    XSync(d, False);
    while (XCheckTypedWindowEvent(d, Window(FProbe), PropertyNotify, &e)) {
    }
    // The window manager answers a window's request for its frame extents by setting them on it; it
    // handles the requests sent to the root in their order.
    e = XEvent{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(FProbe);
    e.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        XSync(d, False);
        while (XCheckTypedWindowEvent(d, Window(FProbe), PropertyNotify, &e))
            if (e.xproperty.atom == extents)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// The atom is interned, so the same name gives the same atom to every client of the server.
unsigned long Person::MarkType()
{
    return XInternAtom(D(FDpy), "_MORVEX_JOURNEY_MARK", False);
}

// n travels in the event's first data slot for the receiver to read.
void Person::SendMark(unsigned long window, long n)
{
    Display* d = D(FDpy);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(window);
    e.xclient.message_type = Atom(MarkType());
    e.xclient.format = 32;
    e.xclient.data.l[0] = n;
    // No event mask: the event goes to the client that made the window.
    XSendEvent(d, Window(window), False, 0, &e);
    Sync();
}

// A substring match on the title, from the bottom of the stacking up. An empty XClient with id 0
// is returned when nothing matches.
XClient Person::FindWindow(const std::string& text)
{
    for (const XClient& c : Stacking())
        if (c.title.find(text) != std::string::npos)
            return c;
    return {};
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom. With 1, 1, 24 and 1 the frame starts 1
// pixel left of the client and 24 above it, and is 2 wider and 25 taller. Without the property the
// client's own rectangle is returned.
XRect Person::FrameOf(unsigned long window)
{
    Display* d = D(FDpy);
    XRect r = ClientRect(d, Window(window));
    const auto extents = WindowList(d, Window(window), "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() == 4) {
        r.x -= int(extents[0]);
        r.y -= int(extents[2]);
        r.w += int(extents[0] + extents[1]);
        r.h += int(extents[2] + extents[3]);
    }
    return r;
}

// Reads the rectangle from the root, row by row, as w×h values that keep the low 24 bits of each
// pixel. The result is empty when XGetImage returns null.
std::vector<std::uint32_t> Person::GrabPixels(const XRect& r)
{
    Display* d = D(FDpy);
    std::vector<std::uint32_t> out;
    XImage* im =
        XGetImage(d, DefaultRootWindow(d), r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes, ZPixmap);
    if (!im)
        return out;
    out.reserve(std::size_t(r.w) * std::size_t(r.h));
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            out.push_back(std::uint32_t(XGetPixel(im, x, y)) & 0xFFFFFFu);
    XDestroyImage(im);
    return out;
}

} // namespace journeys
