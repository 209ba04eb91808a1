// TTypedBox: the line edit of a box that takes a typed value. It keeps the text it last showed from
// code, so that a box left or confirmed with that text is told from one a person typed into (Typed):
// only a typed text is taken, and taking it shows a text from code again, so it is taken once. A focus
// loss leaves the box (LeavesBox) only when the focus goes on within the window, not when the window
// loses the activation or a popup opens over it. UI thread only.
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
    // Whether the text is one a person typed: edited since it was last set from code, and other than
    // the text shown then.
    bool Typed() const;
    // Whether this focus loss leaves the box.
    static bool LeavesBox(const QFocusEvent& e);

  private:
    QString FShown;
};

} // namespace fw
