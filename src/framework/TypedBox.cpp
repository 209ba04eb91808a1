#include "framework/TypedBox.h"

#include <QFocusEvent>

namespace fw
{

TTypedBox::TTypedBox(QWidget* parent) : QLineEdit(parent)
{
    // A text set from code through the plain edit: it clears the edited flag before it is announced.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!isModified())
            FShown = text;
    });
}

void TTypedBox::setText(const QString& text)
{
    QLineEdit::setText(text);
    FShown = QLineEdit::text();
}

void TTypedBox::ShowAgain()
{
    setModified(false);
    FShown = text();
}

bool TTypedBox::Typed() const
{
    return isModified() && text() != FShown;
}

bool TTypedBox::LeavesOrEnters(const QFocusEvent& e)
{
    return e.reason() != Qt::ActiveWindowFocusReason && e.reason() != Qt::PopupFocusReason;
}

void TTypedBox::focusOutEvent(QFocusEvent* e)
{
    FLeft = LeavesOrEnters(*e);
    QLineEdit::focusOutEvent(e);
}

} // namespace fw
