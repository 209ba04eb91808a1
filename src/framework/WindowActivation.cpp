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
        if (t == QEvent::WindowBlocked || t == QEvent::WindowUnblocked) {
            if (auto* w = qobject_cast<QWindow*>(o))
                w->setProperty(kBlocked, t == QEvent::WindowBlocked);
        }
        if ((t == QEvent::WindowBlocked || t == QEvent::Hide) && QGuiApplication::focusWindow() &&
            WindowOf(o) == QGuiApplication::focusWindow())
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

    // Hands the activation on from a hidden or blocked window that has it.
    static void HandOn()
    {
        QWindow* active = QGuiApplication::focusWindow();
        if (!active)
            return; // another program has the input
        const bool blocked = active->property(kBlocked).toBool();
        if (active->isVisible() && !blocked)
            return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            if (QWindow* to = modal->windowHandle(); to && to != active) {
                to->raise();
                to->requestActivate();
            }
            return;
        }
        if (blocked)
            return;
        QWindow* to = active->transientParent();
        if (!to || !to->isVisible()) {
            TForm* main = TForm::ApplicationMainForm();
            to = main && main->isVisible() ? main->windowHandle() : nullptr;
        }
        if (to && to != active)
            to->requestActivate();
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
