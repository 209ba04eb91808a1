#include "app/main/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace app
{

TMenuBarKeys::TMenuBarKeys(QMenuBar* bar) : QObject(bar), FBar(bar)
{
    qApp->installEventFilter(this);
}

bool TMenuBarKeys::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (FPuttingOut)
        return false;
    if (type == QEvent::MouseButtonPress && FBar->activeAction() && !QApplication::activePopupWidget() &&
        o->isWidgetType() && o != FBar)
        PutOut(); // a click elsewhere ends the keyboard's walk
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (static_cast<QKeyEvent*>(e)->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    if (QWidget* popup = QApplication::activePopupWidget())
        return type == QEvent::KeyPress && o == popup && MenuKey(o, key);
    if (!FBar->activeAction() || !o->isWidgetType() || static_cast<QWidget*>(o)->window() != FBar->window())
        return false;
    return LitTitleKey(e, key);
}

// Left and Right in a title's menu (Right into an item's own menu stays the menu's).
bool TMenuBarKeys::MenuKey(QObject* o, int key)
{
    auto* menu = qobject_cast<QMenu*>(o);
    if (!menu || !FBar->actions().contains(menu->menuAction()))
        return false;
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (key == Qt::Key_Right && menu->activeAction() && menu->activeAction()->menu())
        return false;
    Step(menu->menuAction(), key == Qt::Key_Right ? 1 : -1);
    return true;
}

// The keys on a lit title while no menu is open.
bool TMenuBarKeys::LitTitleKey(QEvent* e, int key)
{
    QAction* lit = FBar->activeAction();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        break;
    default:
        return false;
    }
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept(); // the key comes here, not to a shortcut
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        Step(lit, key == Qt::Key_Right ? 1 : -1);
    else if (key == Qt::Key_Escape)
        PutOut();
    else if (lit->menu())
        FBar->setActiveAction(lit);
    else {
        PutOut();
        lit->trigger();
    }
    return true;
}

void TMenuBarKeys::Step(QAction* from, int direction)
{
    const QList<QAction*> all = FBar->actions();
    const qsizetype n = all.size();
    const qsizetype start = all.indexOf(from);
    if (start < 0)
        return;
    for (qsizetype k = 1; k <= n; ++k) {
        QAction* a = all[(start + direction * k + n * k) % n];
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            // A title with a menu opens it; one without is lit (the open menu closes either way).
            FBar->setActiveAction(a);
            return;
        }
    }
}

// The lit title goes out; the bar gives the keys back as a platform Escape does.
void TMenuBarKeys::PutOut()
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    FPuttingOut = true;
    QCoreApplication::sendEvent(FBar, &escape);
    FPuttingOut = false;
    if (FBar->activeAction())
        FBar->setActiveAction(nullptr);
}

} // namespace app
