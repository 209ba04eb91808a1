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

bool TTypedBox::Typed() const
{
    return isModified() && text() != FShown;
}

bool TTypedBox::LeavesBox(const QFocusEvent& e)
{
    return e.reason() != Qt::ActiveWindowFocusReason && e.reason() != Qt::PopupFocusReason;
}

} // namespace fw
