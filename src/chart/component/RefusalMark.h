// The one sign that a typed value was refused, for every numeric field: the field is tinted and
// its hint gives the reason (shown at once), until the user types again or a few seconds pass.
#pragma once

#include "runtime/Timer.h"

#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QString>

namespace chart
{

class TcRefusalMark
{
  public:
    explicit TcRefusalMark(QLineEdit* Field);
    TcRefusalMark(const TcRefusalMark&) = delete;
    TcRefusalMark& operator=(const TcRefusalMark&) = delete;

    void Show(const QString& Reason);
    // Takes the mark away: the field's own colours and hint come back.
    void Clear();
    bool Showing() const { return FShowing; }
    QLineEdit* Field() const { return FField; }

  private:
    QPointer<QLineEdit> FField;
    QPalette FPlain;
    QString FPlainHint;
    bool FShowing = false;
    fw::TTimer FTimer;
};

} // namespace chart
