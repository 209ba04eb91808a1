// TTypedBox: the line edit of a box that takes a typed value. It keeps the text it last showed from
// code, so that a box left or confirmed with that text is told from one a person typed into (Typed):
// only a typed text is taken, and taking it shows a text from code again, so it is taken once. It also
// holds the one rule on what leaves the box: the focus going on to another control of its window, not
// the window losing the activation nor a popup opening over it. UI thread only.
#pragma once

#include <QLineEdit>

namespace fw
{

class TTypedBox : public QLineEdit
{
  public:
    explicit TTypedBox(QWidget* parent = nullptr);
    // Shows a text from code (also the text it shows already, and with its signals held).
    void setText(const QString& text);
    // Takes the text it shows as shown from code, the cursor and selection kept: a box shown afresh
    // with the text it holds is no longer typed.
    void ShowAgain();
    // Whether the text is one a person typed: edited since it was last set from code, and other than
    // the text shown then.
    bool Typed() const;
    // Whether a focus event moves the focus between the box and another control of its window. The
    // window losing or taking back the activation (to or from another program or another window of
    // this one) and a popup opening or closing over it neither leave the box nor enter it anew.
    static bool LeavesOrEnters(const QFocusEvent& e);
    // Whether the box's last focus loss left it (an exit reported after the loss asks this).
    bool LeftBox() const { return FLeft; }

  protected:
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QString FShown;
    bool FLeft = true;
};

} // namespace fw
