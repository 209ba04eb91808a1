#include "framework/WindowActivation.h"

#include "framework/Control.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace fw
{

namespace
{

// Set on a window while a modal window blocks it (Qt tells the window, and keeps the state private).
constexpr char kBlocked[] = "fwBlockedByModal";

QWindow* WindowOf(QObject* o)
{
    if (auto* w = qobject_cast<QWindow*>(o))
        return w;
    auto* widget = qobject_cast<QWidget*>(o);
    return widget && widget->isWindow() ? widget->windowHandle() : nullptr;
}

class ActivationRule : public QObject
{
  public:
    ActivationRule() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow*) { CheckLater(); });
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        // Keys the window system still sends a hidden window go where the rule hands the keys.
        if ((t == QEvent::KeyPress || t == QEvent::KeyRelease) && e->spontaneous()) {
            if (auto* w = qobject_cast<QWindow*>(o); w && w->isTopLevel() && !w->isVisible()) {
                if (QWindow* to = Heir(w))
                    QCoreApplication::sendEvent(to, e);
                return true;
            }
        }
        if (t == QEvent::WindowBlocked || t == QEvent::WindowUnblocked) {
            if (auto* w = qobject_cast<QWindow*>(o))
                w->setProperty(kBlocked, t == QEvent::WindowBlocked);
        }
        // A window that hides may leave the keys with a hidden window (itself, or one whose hand-over
        // was waiting for it); a blocked window may have them.
        if ((t == QEvent::Hide && WindowOf(o)) ||
            (t == QEvent::WindowBlocked && WindowOf(o) == QGuiApplication::focusWindow()))
            CheckLater();
        return false;
    }

  private:
    // Once the handler that hid or showed windows has returned: a window hidden and another shown in
    // one handler settle first, and one check serves them all.
    void CheckLater()
    {
        if (FPending)
            return;
        FPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FPending = false;
                HandOn();
            },
            Qt::QueuedConnection);
    }

    // The window that takes the activation from `from`, hidden or blocked: the modal window on top;
    // else, for a window that is not blocked, the window it was opened from, else the main form (null:
    // none that can take it).
    static QWindow* Heir(QWindow* from)
    {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            return modal->windowHandle() != from ? modal->windowHandle() : nullptr;
        if (from->property(kBlocked).toBool())
            return nullptr;
        QWindow* to = from->transientParent();
        if (!to || !to->isVisible()) {
            TForm* main = TForm::ApplicationMainForm();
            to = main && main->isVisible() ? main->windowHandle() : nullptr;
        }
        return to != from ? to : nullptr;
    }

    // Hands the activation on from a hidden or blocked window that has it.
    static void HandOn()
    {
        QWindow* active = QGuiApplication::focusWindow();
        if (!active)
            return; // another program has the input
        if (active->isVisible() && !active->property(kBlocked).toBool())
            return;
        QWindow* to = Heir(active);
        if (!to)
            return;
        if (to->isModal())
            to->raise();
        // The window system is asked to activate `to`, and its answer makes `to` the program's focus
        // window whether or not the window manager moves anything. Qt asks that only when the focus
        // window is no transient of `to`; else it sets the input focus, which brings no event when `to`
        // has it already. A hidden window is let go of as a transient for the request.
        QWindow* parent = active->transientParent();
        const bool detach = parent && !active->isVisible();
        if (detach)
            active->setTransientParent(nullptr);
        to->requestActivate();
        if (detach)
            active->setTransientParent(parent);
    }

    bool FPending = false;
};

} // namespace

void InstallActivationRule()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    new ActivationRule;
}

} // namespace fw
