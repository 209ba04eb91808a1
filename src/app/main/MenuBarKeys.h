// The menu bar by keyboard, as on the platform: Right and Left walk every shown title in order, from
// an open menu or from a lit title, whether the title has a menu or acts at once; a title with a menu
// opens when reached, a lit title without one acts on Down, Return or Space; Escape puts the title
// out. UI thread only.
#pragma once

#include <QObject>

class QAction;
class QMenuBar;

namespace app
{

class TMenuBarKeys : public QObject
{
  public:
    // Watches the keys of the bar's window and of its menus; owned by the bar.
    explicit TMenuBarKeys(QMenuBar* bar);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool MenuKey(QObject* o, int key);
    bool LitTitleKey(QEvent* e, int key);
    void Step(QAction* from, int direction);
    void PutOut();
    QMenuBar* FBar;
    bool FPuttingOut = false; // the bar's own Escape runs
};

} // namespace app
