#include "XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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

Display* D(void* p)
{
    return static_cast<Display*>(p);
}

// Starts a program that dies with this process; -1 when it cannot. Its output goes to logFd when
// given (both streams), else its errors to ours with MORVEX_JOURNEY_VERBOSE set.
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1, int logFd = -1)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(logFd >= 0 ? logFd : null, 1);
    if (logFd >= 0)
        ::dup2(logFd, 2);
    else if (!std::getenv("MORVEX_JOURNEY_VERBOSE"))
        ::dup2(null, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void StopChild(int& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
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

// Maps a small window and waits until the window manager lists it as a client; the window goes after.
bool WmManages(Display* d)
{
    const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    bool listed = false;
    for (int i = 0; i < 1000 && !listed; ++i) {
        const std::vector<unsigned long> clients =
            WindowList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
        listed = std::find(clients.begin(), clients.end(), probe) != clients.end();
        if (listed)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Mapped before the manager watched for maps: shown again, it asks the manager this time.
        if (i % 20 == 19) {
            XUnmapWindow(d, probe);
            XMapWindow(d, probe);
            XSync(d, False);
        }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    // Until the manager has dropped it, the probe would stand in the lists the journeys read.
    for (int i = 0; i < 1000; ++i) {
        const std::vector<unsigned long> clients =
            WindowList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
        if (std::find(clients.begin(), clients.end(), probe) == clients.end())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return listed;
}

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

bool XServer::Start(int width, int height, std::string& error)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "pipe";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    FXvfb = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                   "-noreset", "+extension", "XTEST"},
                  fds[1]);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        Stop();
        return false;
    }
    FDisplay = ":" + number;
    ::setenv("DISPLAY", FDisplay.c_str(), 1);
    // MORVEX_JOURNEY_WM_LOG=FILE: the window manager writes to FILE.<our pid> why it moves the focus.
    if (const char* log = std::getenv("MORVEX_JOURNEY_WM_LOG")) {
        const std::string path = std::string(log) + "." + std::to_string(::getpid());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        FWm = Spawn({"openbox", "--sm-disable", "--debug-focus"}, -1, fd);
        if (fd >= 0)
            ::close(fd);
    } else {
        FWm = Spawn({"openbox", "--sm-disable"});
    }
    // The window manager is up once it has claimed the root window.
    ::Display* d = XOpenDisplay(FDisplay.c_str());
    if (!d) {
        error = "cannot open " + FDisplay;
        Stop();
        return false;
    }
    bool up = false;
    for (int i = 0; i < 1000 && !up; ++i) {
        up = !WindowList(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
        if (!up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Claiming the root comes before managing windows: a window mapped in between stays unmanaged (and
    // out of the client list) until it is mapped again. It manages once a window of ours is listed.
    if (up)
        up = WmManages(d);
    XCloseDisplay(d);
    if (!up) {
        error = "openbox did not start (is the openbox package installed?)";
        Stop();
        return false;
    }
    return true;
}

void XServer::Stop()
{
    StopChild(FWm);
    StopChild(FXvfb);
}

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
    XTestFakeMotionEvent(D(FDpy), -1, x, y, CurrentTime);
    Sync();
}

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

std::vector<XClient> Person::Stacking()
{
    Display* d = D(FDpy);
    std::vector<XClient> out;
    for (unsigned long w : WindowList(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        out.push_back({w, Title(d, Window(w)), ClientRect(d, Window(w))});
    return out;
}

unsigned long Person::ActiveWindow()
{
    Display* d = D(FDpy);
    const auto list = WindowList(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return list.empty() ? 0 : list.front();
}

int Person::InputOpcode()
{
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(D(FDpy), "XInputExtension", &opcode, &event, &error) ? opcode : 0;
}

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

bool Person::Shown(unsigned long window, XRect& area)
{
    Display* d = D(FDpy);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, Window(window), &a) || a.map_state != IsViewable)
        return false;
    area = ClientRect(d, Window(window));
    return true;
}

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

XClient Person::FindWindow(const std::string& text)
{
    for (const XClient& c : Stacking())
        if (c.title.find(text) != std::string::npos)
            return c;
    return {};
}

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
