#include "framework/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace fw
{

namespace
{

bool IsUserInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The top-level window an event is aimed at: the window itself, or a widget's (a shortcut check goes
// to the focus widget before its key reaches the window).
QWindow* AimedAt(QObject* o)
{
    if (auto* w = qobject_cast<QWindow*>(o)) {
        while (w->parent())
            w = w->parent();
        return w;
    }
    auto* widget = qobject_cast<QWidget*>(o);
    return widget ? widget->window()->windowHandle() : nullptr;
}

// A modal window other than w stands over it: Qt would not give w input now.
bool Blocked(const QWindow* w)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    return modal && modal != w;
}

} // namespace

TInputHold::TInputHold()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible())
            FBeneath.emplace_back(w);
    qApp->installEventFilter(this);
}

TInputHold::~TInputHold()
{
    Stop();
}

void TInputHold::Admit(QWindow* window)
{
    FAdmitted.emplace_back(window);
}

bool TInputHold::Holds(const QWindow* w) const
{
    const auto among = [w](const std::vector<QPointer<QWindow>>& list) {
        return std::find(list.begin(), list.end(), w) != list.end();
    };
    if (among(FAdmitted))
        return false;
    // A hidden window takes nothing: what reaches it was made before it showed.
    return !w->isVisible() || among(FBeneath);
}

void TInputHold::Stop()
{
    if (!FOn)
        return;
    FOn = false;
    qApp->removeEventFilter(this);
}

void TInputHold::Release()
{
    Stop();
    QMetaObject::invokeMethod(
        qApp,
        [held = std::move(FHeld)] {
            for (const THeld& h : held)
                if (h.window && h.window->isVisible() && !Blocked(h.window))
                    QCoreApplication::sendEvent(h.window, h.event.get());
        },
        Qt::QueuedConnection);
    FHeld.clear();
}

void TInputHold::Drop()
{
    Stop();
    FHeld.clear();
}

bool TInputHold::eventFilter(QObject* o, QEvent* e)
{
    // Spontaneous events come from the window system; those sent on from a window to its widgets
    // were let through at the window.
    if (!FOn || !e->spontaneous() || !IsUserInput(e->type()))
        return false;
    QWindow* w = AimedAt(o);
    if (!w || !Holds(w))
        return false;
    // A shortcut's check is answered as taken, so that no shortcut acts: its key comes to the window
    // next, and is held with the rest (sent on later, it meets the shortcut check again).
    if (e->type() == QEvent::ShortcutOverride)
        e->accept();
    else if (auto* target = qobject_cast<QWindow*>(o))
        FHeld.push_back({target, std::shared_ptr<QEvent>(e->clone())});
    return true;
}

} // namespace fw
