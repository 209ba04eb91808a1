/*
 * Marks a line edit whose typed value was refused. Show tints the base colour, sets the hint to
 * the reason and shows it at once below the field. Clear restores the palette and hint saved when
 * the mark was first shown; the timer and any user edit call it.
 */
#include "chart/component/RefusalMark.h"

#include "framework/Colors.h"

#include <QLineEdit>
#include <QToolTip>

namespace chart
{

namespace
{
constexpr fw::TColor kRefusedTint = 0xC0C0FF;
constexpr int kShownMs = 4000;
} // namespace

TcRefusalMark::TcRefusalMark(QLineEdit* Field) : FField(Field)
{
    FTimer.SetInterval(kShownMs);
    FTimer.OnTimer = [this](fw::TTimer*) { Clear(); };
    QObject::connect(Field, &QLineEdit::textEdited, Field, [this] { Clear(); });
}

void TcRefusalMark::Show(const QString& Reason)
{
    if (!FField)
        return;
    // Saved only while no mark shows, so a second Show never saves the tint as the plain look.
    if (!FShowing) {
        FPlain = FField->palette();
        FPlainHint = FField->toolTip();
    }
    FShowing = true;
    QPalette tinted = FPlain;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        tinted.setColor(g, QPalette::Base, fw::ToQColor(kRefusedTint));
    FField->setPalette(tinted);
    FField->setToolTip(Reason);
    if (FField->isVisible())
        QToolTip::showText(FField->mapToGlobal(QPoint(0, FField->height())), Reason, FField);
    // Turning the timer off and on restarts the full interval.
    FTimer.SetEnabled(false);
    FTimer.SetEnabled(true);
}

void TcRefusalMark::Clear()
{
    if (!FShowing)
        return;
    FShowing = false;
    FTimer.SetEnabled(false);
    if (!FField)
        return;
    FField->setPalette(FPlain);
    FField->setToolTip(FPlainHint);
}

} // namespace chart
