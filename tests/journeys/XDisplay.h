// A virtual X server with a window manager for the journeys, and the person at it: the pointer and the
// keyboard driven through the XTest extension, and the window manager's view of the top-level windows.
// Xlib stays inside XDisplay.cpp (its macros clash with Qt's names).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace journeys
{

struct XRect {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

// A top-level client window as the window manager lists it.
struct XClient {
    unsigned long id = 0;
    std::string title;
    XRect frame; // the client area on the screen
};

class XServer
{
  public:
    // Starts Xvfb on a free display (width x height x 24) and openbox on it, and sets DISPLAY for this
    // process. A start has boundMs for all of it (a loaded machine starts a server slowly); one that
    // fails is stopped and tried once more. False with what happened on each try (the step that ran out
    // of time, or the program's exit status), the programs' own error output included.
    bool Start(int width, int height, int boundMs, std::string& error);
    void Stop();
    ~XServer();
    const std::string& Display() const { return FDisplay; }

  private:
    bool StartOnce(int width, int height, int boundMs, std::string& error);
    // The two steps of a start, each by `end`: Xvfb and its display number, then the window manager
    // until it manages a window; `within` names the bound in a failure.
    bool StartXvfb(int width, int height, std::chrono::steady_clock::time_point end,
                   const std::string& within, std::string& error);
    bool StartWm(std::chrono::steady_clock::time_point end, const std::string& within, std::string& error);
    int FXvfb = -1, FWm = -1;
    // Where each program's output goes (a file, which never holds a program up as a full pipe would).
    int FXvfbLog = -1, FWmLog = -1;
    long FWmLogFrom = 0; // what of the window manager's log is this start's
    std::string FDisplay;
};

// The person: pointer and keys through XTest, on this process's own connection to the server.
class Person
{
  public:
    Person();
    ~Person();
    bool Ok() const { return FDpy != nullptr; }

    void MoveTo(int x, int y);
    // Where the server has the pointer now (screen coordinates).
    void Pointer(int& x, int& y);
    void Press(int button = 1);
    void Release(int button = 1);
    void Click(int x, int y, int button = 1);
    // Press at (x0,y0), move there in steps, release at (x1,y1); pump() runs between steps.
    void Drag(int x0, int y0, int x1, int y1, int steps, void (*pump)(int ms));
    // Types text (ASCII) key by key, with shift where the character needs it.
    void Type(const std::string& text);
    // One key by its X keysym name ("Return", "Escape", "F10", "Tab", "plus", "minus"), with modifiers
    // held around it ("Alt_L", "Shift_L", "Control_L").
    void Key(const std::string& keysym, const std::vector<std::string>& held = {});
    // Makes sure every request reached the server.
    void Sync();
    // Whether another client (the window manager moving or resizing a window) holds the pointer: a
    // click now would go to it.
    bool PointerHeld();

    // The window manager's clients, bottom to top.
    std::vector<XClient> Stacking();
    unsigned long ActiveWindow();
    // The major opcode of the server's X input extension (0 when it has none).
    int InputOpcode();
    // Whether the X input focus is on this window (or a native child of it): keys typed now go to it.
    bool FocusWithin(unsigned long window);
    // Whether the server shows this window (mapped and its ancestors too), and where its client area
    // stands on the screen now.
    bool Shown(unsigned long window, XRect& area);
    // Notes from now on the keyboard focus coming to this client window, whoever moves it there (the
    // window manager on a click, the program).
    void WatchFocus(unsigned long window);
    // Waits until the focus came to the watched window since WatchFocus; false when the time is up.
    bool FocusCame(int timeoutMs);
    // Asks the window manager to close a client window, as its close box does.
    void CloseWindow(unsigned long window);
    // A round trip through the window manager: true once it has handled every request the person made
    // of it before (a close request: its message to the program is sent by then); false when it did
    // not answer within timeoutMs.
    bool WmRoundTrip(int timeoutMs);
    // The type of the journeys' marks: a client message the person sends a window of the program.
    unsigned long MarkType();
    // Sends the mark numbered n to the window's owner, behind every event the server sent it before.
    void SendMark(unsigned long window, long n);
    // The first client whose title contains text (empty id when none).
    XClient FindWindow(const std::string& text);
    // The top-level's frame (title bar and borders included) on the screen.
    XRect FrameOf(unsigned long window);
    // The screen's pixels in r (0xRRGGBB, row by row), read from the server on this thread: it works
    // while the program's thread is busy.
    std::vector<std::uint32_t> GrabPixels(const XRect& r);

  private:
    void* FDpy = nullptr;
    unsigned long FWatched = 0;
    unsigned long FProbe = 0; // an unmapped window of the person's that the window manager answers about
};

} // namespace journeys
