// The menu bar by keyboard, as on the platform: Right and Left walk every shown title in order, from
// an open menu or from a lit title, whether the title has a menu or acts at once; a title with a menu
// opens when reached, a lit title without one acts on Down, Return or Space; Escape puts the title
// out. Alt and a title's letter reaches that title: the only shown title of its letter opens with its
// first item active, or acts; of several, the first is lit (its menu open) and the same letter again,
// with or without Alt, goes on to the next. UI thread only.
#pragma once

#include <QChar>
#include <QObject>

#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

namespace app
{

class TMenuBarKeys : public QObject
{
  public:
    // Watches the keys of the bar's window and of its menus; owned by the bar. `letters` gives the
    // titles that a letter reaches.
    TMenuBarKeys(QMenuBar* bar, std::vector<std::pair<QAction*, QChar>> letters);
    // Opens a title's menu with its first item active, or does what a title without a menu names.
    void Open(QAction* title);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QMenu* TitleMenu(QObject* o) const;
    bool AltKey(QObject* o, QKeyEvent* e);
    bool LetterKey(QObject* o, QKeyEvent* e);
    void Reach(QChar letter, QAction* from);
    bool MenuKey(QObject* o, int key);
    bool LitTitleKey(QEvent* e, int key);
    void Step(QAction* from, int direction);
    void PutOut();
    QChar LetterOf(const QAction* title) const;
    QMenuBar* FBar;
    std::vector<std::pair<QAction*, QChar>> FLetters;
    bool FPuttingOut = false; // the bar's own Escape runs
    bool FAltAlone = false;   // Alt went down on an open menu with no key since
};

} // namespace app
