// The one application of a test program, the event-loop pumps, hooks set for a scope and synthetic input.
// Tests without widgets call EnsureCoreApp (a QCoreApplication, no platform needed); widget tests call
// EnsureApp (a QApplication). The first one made stays for the whole program. The widget half (EnsureApp and
// the input) is there only where the test links the widget module, so core tests include this header too.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>
#include <type_traits>
#include <utility>

namespace testapp
{

namespace detail
{
inline int argc = 1;
inline char name[] = "morvex_tests";
inline char* argv[] = {name, nullptr};
} // namespace detail

// Sets a hook (a callback the program or a test object calls) for a scope and gives it back its previous
// value however the scope ends, a failed assertion's early return included: a hook over a case's locals
// goes with them. The hook's owner must outlive the scope, and nothing may call it from another thread.
template <class F> class HookScope
{
  public:
    HookScope(std::function<F>& hook, std::type_identity_t<std::function<F>> f)
        : FHook(hook), FSaved(std::exchange(hook, std::move(f)))
    {
    }
    ~HookScope() { FHook = std::move(FSaved); }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

  private:
    std::function<F>& FHook;
    std::function<F> FSaved;
};

// Runs f when the scope ends, however it ends (a hook set through a function, taken back).
class AtScopeEnd
{
  public:
    explicit AtScopeEnd(std::function<void()> f) : FF(std::move(f)) {}
    ~AtScopeEnd() { FF(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

  private:
    std::function<void()> FF;
};

inline QCoreApplication& EnsureCoreApp()
{
    if (!QCoreApplication::instance())
        new QCoreApplication(detail::argc, detail::argv);
    return *QCoreApplication::instance();
}

// Runs the event loop until pred holds or the time is up, pausing a millisecond between rounds so that
// another thread (a device, a reader) can act on what it received; returns pred(). The default bound is
// for a stuck program: a loaded machine under the sanitizers takes seconds where an idle one takes none.
inline bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 30000)
{
    EnsureCoreApp();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

// Waits for another thread without running the event loop, until pred holds or the time is up;
// returns pred().
inline bool SleepUntil(const std::function<bool()>& pred, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The same as PumpUntil, sleeping in the event loop until something arrives, as the program does
// (for measurements).
inline bool WaitInEventLoop(const std::function<bool()>& pred, int timeoutMs)
{
    EnsureCoreApp();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The heartbeat bounds the wait for a predicate that another thread changes without an event.
    QTimer heartbeat;
    heartbeat.start(10);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace testapp

#if __has_include(<QApplication>)

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <vector>

namespace testapp
{

inline void EnsureApp()
{
    if (!QCoreApplication::instance())
        new QApplication(detail::argc, detail::argv);
}

// A mouse event at (x, y) with `button` changing and `held` down after it.
// The widgets below w of class T. Our controls carry no meta-object of their own, so findChildren<T*>
// would hand back every widget: the class is told by dynamic_cast.
template <class T> std::vector<T*> ChildrenOf(const QWidget* w)
{
    std::vector<T*> out;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
    return out;
}

inline void Mouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF local(x, y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonPress, x, y, b, b);
}
inline void Release(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
}
// A move with the left button held (a drag).
inline void Move(QWidget* w, int x, int y)
{
    Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}
inline void ClickAt(QWidget* w, int x, int y)
{
    Press(w, x, y);
    Release(w, x, y);
}
// A move with no button held (the pointer passing over).
inline void Hover(QWidget* w, int x, int y)
{
    Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
}
// A modal window over w's window that comes and goes, as a message box takes the mouse for a while.
inline void ModalWindowComesAndGoes(QWidget* w)
{
    QDialog box(w->window());
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QApplication::processEvents();
    box.hide();
    QApplication::processEvents();
}

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}
inline void Key(QWidget* w, QEvent::Type type, int key, const QString& text = {}, bool repeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
    QApplication::sendEvent(w, &e);
}

// Replaces an edit's whole text as a person does (all selected, then typed over): the person's text,
// not one shown from code.
inline void TypeOver(QLineEdit* e, const QString& text)
{
    e->selectAll();
    e->insert(text);
}

// A wheel turn at `at`.
inline void Wheel(QWidget* w, int delta, QPointF at = QPointF(2, 2))
{
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace testapp

#endif
