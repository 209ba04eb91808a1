// Input as the window system gives it: posted to Qt's window-system queue and taken when the event
// loop next turns (also inside a modal loop or a wait of the program's own), spontaneous, through the
// application's filters, the modal blocking and the shortcut check. QTest's delivery to a widget skips
// all of that. Needs Qt6::GuiPrivate for the include path.
#pragma once

#include <QPoint>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

namespace testapp
{

using Queued = QWindowSystemInterface::AsynchronousDelivery;

// A left click at `at` (w's own coordinates, by default its middle), through its top-level window.
inline void PostClick(QWidget* w, QPoint at)
{
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    const QPointF local = w->mapTo(top, at);
    const QPointF global = top->mapToGlobal(local.toPoint());
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::NoButton,
                                                     QEvent::MouseMove);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

inline void PostClick(QWidget* w)
{
    PostClick(w, w->rect().center());
}

// A key pressed and released on the window (Return, Escape, a letter).
inline void PostKey(QWindow* window, Qt::Key key)
{
    QString text;
    if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape)
        text = QString(QChar(0x1b));
    else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        text = QString(QChar(key)).toLower();
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyPress, key, Qt::NoModifier, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
}

// The window system's close request (the close box).
inline void PostClose(QWindow* window)
{
    QWindowSystemInterface::handleCloseEvent<Queued>(window);
}

} // namespace testapp
