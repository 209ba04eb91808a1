#include "app/main/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace app
{

namespace
{

bool Shown(const QAction* a)
{
    return a->isVisible() && a->isEnabled() && !a->isSeparator();
}

} // namespace

TMenuBarKeys::TMenuBarKeys(QMenuBar* bar, std::vector<std::pair<QAction*, QChar>> letters)
    : QObject(bar), FBar(bar), FLetters(std::move(letters))
{
    qApp->installEventFilter(this);
}

void TMenuBarKeys::Open(QAction* title)
{
    QMenu* menu = title->menu();
    if (!menu) {
        if (FBar->activeAction()) {
            FBar->setActiveAction(title); // an open menu closes
            PutOut();
        }
        title->trigger();
        return;
    }
    FBar->setActiveAction(title);
    const QList<QAction*> items = menu->actions();
    if (auto first = std::find_if(items.begin(), items.end(), Shown); first != items.end())
        menu->setActiveAction(*first);
}

bool TMenuBarKeys::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (FPuttingOut)
        return false;
    if (type == QEvent::MouseButtonPress && FBar->activeAction() && !QApplication::activePopupWidget() &&
        o->isWidgetType() && o != FBar)
        PutOut(); // a click elsewhere ends the keyboard's walk
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return false;
    if (AltKey(o, static_cast<QKeyEvent*>(e)))
        return true;
    if (type == QEvent::KeyRelease)
        return false;
    if (LetterKey(o, static_cast<QKeyEvent*>(e)))
        return true;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (static_cast<QKeyEvent*>(e)->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    if (QApplication::activePopupWidget())
        return type == QEvent::KeyPress && MenuKey(o, key);
    if (!FBar->activeAction() || !o->isWidgetType() || static_cast<QWidget*>(o)->window() != FBar->window())
        return false;
    return LitTitleKey(e, key);
}

// The open menu of a title when o is that menu, else null.
QMenu* TMenuBarKeys::TitleMenu(QObject* o) const
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && o == menu && FBar->actions().contains(menu->menuAction()) ? menu : nullptr;
}

// Alt on a title's open menu waits for its release: alone it closes the menu (as the style does on the
// press), with a letter the menu stays for the letter to go on from.
bool TMenuBarKeys::AltKey(QObject* o, QKeyEvent* e)
{
    if (e->key() != Qt::Key_Alt) {
        if (e->type() == QEvent::KeyPress)
            FAltAlone = false;
        return false;
    }
    QMenu* menu = TitleMenu(o);
    if (!menu || e->type() == QEvent::ShortcutOverride)
        return false;
    if (e->type() == QEvent::KeyPress) {
        FAltAlone = true;
        return true;
    }
    if (!FAltAlone)
        return false;
    FAltAlone = false;
    menu->hide();
    PutOut();
    return true;
}

// A letter on the bar's window or on a title's open menu: Alt and a title's letter reaches that title;
// the letter of the title reached, with or without Alt, goes on to the next title of that letter.
bool TMenuBarKeys::LetterKey(QObject* o, QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key < Qt::Key_A || key > Qt::Key_Z || (mods != Qt::NoModifier && mods != Qt::AltModifier))
        return false;
    const QChar letter(u'A' + (key - Qt::Key_A));
    QAction* reached = nullptr;
    if (QApplication::activePopupWidget()) {
        QMenu* menu = TitleMenu(o);
        if (!menu)
            return false;
        reached = menu->menuAction();
    } else {
        if (!o->isWidgetType() || static_cast<QWidget*>(o)->window() != FBar->window())
            return false;
        reached = FBar->activeAction();
    }
    const bool again = reached && LetterOf(reached) == letter;
    const QList<QAction*> all = FBar->actions();
    if ((mods != Qt::AltModifier && !again) ||
        std::none_of(all.begin(), all.end(), [&](QAction* a) { return Shown(a) && LetterOf(a) == letter; }))
        return false;
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept(); // the key comes here, not to a shortcut
        return true;
    }
    Reach(letter, again ? reached : nullptr);
    return true;
}

// The next shown title of the letter after `from` (the first when from is none): the only one opens
// or acts; one of several is lit, with its menu open.
void TMenuBarKeys::Reach(QChar letter, QAction* from)
{
    std::vector<QAction*> titles;
    for (QAction* a : FBar->actions())
        if (Shown(a) && LetterOf(a) == letter)
            titles.push_back(a);
    if (titles.size() == 1) {
        if (titles.front() != from)
            Open(titles.front());
        return;
    }
    auto at = std::find(titles.begin(), titles.end(), from);
    QAction* next = at == titles.end() || ++at == titles.end() ? titles.front() : *at;
    if (next->menu())
        Open(next);
    else
        FBar->setActiveAction(next);
}

QChar TMenuBarKeys::LetterOf(const QAction* title) const
{
    for (const auto& [a, letter] : FLetters)
        if (a == title)
            return letter;
    return {};
}

// Left and Right in a title's menu (Right into an item's own menu stays the menu's).
bool TMenuBarKeys::MenuKey(QObject* o, int key)
{
    QMenu* menu = TitleMenu(o);
    if (!menu)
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
        if (Shown(a)) {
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
