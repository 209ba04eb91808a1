/*
 * Implements small self-painted controls on TControl: a radio button with group behaviour, a name
 * label that shrinks its font to fit a frame, an up-down spinner, an image, a rounded shape, and a
 * paint box that leaves drawing to its OnPaint. A radio group is not stored: it is found on each
 * use as the TRadioButton direct children of the button's parent, so checking one button clears
 * its siblings and arrow keys cycle among them. Where a handler runs mid-method and the method
 * continues afterwards, a QPointer guard checks that the control still exists.
 */
#include "app/kit/StdControls.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace app
{

// A new button is unchecked, so SetFocusable gives it click focus only.
TRadioButton::TRadioButton(QWidget* parent) : TControl(parent)
{
    SetColor(fw::clNone);
    setCursor(Qt::PointingHandCursor);
    SetFocusable();
}

namespace
{
// The radio buttons of w's group (its parent's), in their creation order.
std::vector<TRadioButton*> Group(QWidget* w)
{
    // Only direct children count, so buttons inside another container form their own group; with
    // no parent the list is empty.
    std::vector<TRadioButton*> out;
    if (QWidget* parent = w->parentWidget())
        for (auto* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (auto* r = dynamic_cast<TRadioButton*>(c))
                out.push_back(r);
    return out;
}
} // namespace

// Only the checked button of a group takes the focus by Tab; a click focuses any.
void TRadioButton::SetFocusable()
{
    setFocusPolicy(FChecked ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::SetChecked(bool value)
{
    // Returning early on no change means OnClick fires only when a button becomes checked;
    // unchecking neither fires it nor touches the siblings.
    if (value == FChecked)
        return;
    FChecked = value;
    SetFocusable();
    update();
    if (!value)
        return;
    for (TRadioButton* sibling : Group(this))
        if (sibling != this && sibling->FChecked) {
            // Siblings are cleared through the field rather than SetChecked, so their own OnClick
            // handlers do not fire.
            sibling->FChecked = false;
            sibling->SetFocusable();
            sibling->update();
        }
    if (OnClick)
        OnClick(this);
}

void TRadioButton::KeyDown(fw::Word& Key, fw::TShiftState Shift)
{
    // The base handler may run user code that deletes this button, so the guard is checked before
    // the button is touched again.
    QPointer<TRadioButton> guard(this);
    TControl::KeyDown(Key, Shift);
    if (!guard || !isEnabled())
        return;
    if (Key == fw::VK_SPACE) {
        SetChecked(true);
        return;
    }
    const int step = (Key == fw::VK_DOWN || Key == fw::VK_RIGHT) ? 1
                     : (Key == fw::VK_UP || Key == fw::VK_LEFT)  ? -1
                                                                 : 0;
    if (step == 0)
        return;
    std::vector<TRadioButton*> group = Group(this);
    // This button stays in the list even if hidden or disabled, so that its index can still be
    // found.
    std::erase_if(group,
                  [this](TRadioButton* r) { return r != this && !(r->isVisible() && r->isEnabled()); });
    const auto at = std::find(group.begin(), group.end(), this) - group.begin();
    const auto n = std::ssize(group);
    // Adding n before the modulo keeps the index non-negative: at index 0 with step -1 in a group
    // of 4, (0 - 1 + 4) % 4 = 3 wraps to the last button.
    TRadioButton* next = group[std::size_t((at + step + n) % n)];
    // Happens when this is the only eligible button.
    if (next == this)
        return;
    next->SetChecked(true);
    next->setFocus(Qt::TabFocusReason);
}

void TRadioButton::DoEnter()
{
    // Repaint so the dotted focus box appears; DoExit does the same to remove it.
    update();
    TControl::DoEnter();
}

void TRadioButton::DoExit()
{
    update();
    TControl::DoExit();
}

void TRadioButton::MouseUp(fw::TMouseButton Button, fw::TShiftState, int X, int Y)
{
    // Only a release inside the bounds checks the button, so dragging off before releasing cancels
    // the click.
    if (Button == fw::mbLeft && X >= 0 && Y >= 0 && X < Width() && Y < Height())
        SetChecked(true);
}

void TRadioButton::Paint(fw::TCanvas& Canvas)
{
    QPainter& p = Canvas.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 12;
    // The 12 px circle is centred vertically, and the checked dot is inset 3 px on each side; the
    // caption starts 6 px after the circle.
    const int y = (Height() - d) / 2;
    p.setPen(QColor(200, 200, 200));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(1.5, y + 0.5, d, d));
    if (FChecked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 230, 0));
        p.drawEllipse(QRectF(4.5, y + 3.5, d - 6, d - 6));
    }
    p.restore();
    Canvas.Font.Assign(Font());
    Canvas.Brush.Style = fw::bsClear;
    const int textY = (Height() - Canvas.TextHeight(Caption())) / 2;
    Canvas.TextOut(d + 6, textY, Caption());
    if (hasFocus()) { // the platform's dotted box around the caption
        p.save();
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(d + 4, std::max(0, textY - 1), Canvas.TextWidth(Caption()) + 3,
                   std::min(Height() - 1, Canvas.TextHeight(Caption()) + 1));
        p.restore();
    }
}

TNameLabel::TNameLabel(QWidget* parent) : TControl(parent)
{
    SetColor(fw::clNone);
}

QRect TNameLabel::TextArea() const
{
    // When Frame shares this label's parent, its geometry is moved into this label's coordinates
    // and intersected with the label's rect; the result may be empty.
    QRect r = rect();
    if (Frame && Frame->parentWidget() == parentWidget())
        r &= Frame->geometry().translated(-pos()).adjusted(3, 2, -3, -2); // within the frame's border
    return r;
}

// A name wider than the area is drawn smaller, down to a legible size, then narrower; only a name that
// does not fit even so (longer than a device name) is shortened.
QFont TNameLabel::ShownFont() const
{
    // The pixel size drops 1 px at a time to 10; then the stretch steps from 95 down to 55 in
    // steps of 5 until the caption fits the room.
    QFont f = Font().ToQFont();
    const int room = std::max(0, TextArea().width() - 4);
    constexpr int smallest = 10;
    while (QFontMetrics(f).horizontalAdvance(Caption()) > room && f.pixelSize() > smallest)
        f.setPixelSize(f.pixelSize() - 1);
    for (int stretch = 95; stretch >= 55 && QFontMetrics(f).horizontalAdvance(Caption()) > room; stretch -= 5)
        f.setStretch(stretch);
    return f;
}

QString TNameLabel::ShownText() const
{
    const QFontMetrics fm(ShownFont());
    // Elided against the same room as ShownFont, so the text equals Caption whenever the shrunken
    // font made it fit.
    return fm.elidedText(Caption(), Qt::ElideRight, std::max(0, TextArea().width() - 4));
}

void TNameLabel::UpdateHint()
{
    // A hint carries the full name only when the shown text was shortened.
    SetHint(ShownText() == Caption() ? QString() : Caption());
}

void TNameLabel::TextChanged()
{
    UpdateHint();
    update();
}

void TNameLabel::Resized()
{
    // A new size changes the room, and with it whether the name is shortened.
    UpdateHint();
}

void TNameLabel::Paint(fw::TCanvas& Canvas)
{
    const QRect area = TextArea();
    if (area.isEmpty())
        return;
    UpdateHint(); // the frame may have moved since the last change
    QPainter& p = Canvas.Painter();
    p.save();
    p.fillRect(area, Qt::white);
    p.setFont(ShownFont());
    p.setPen(fw::ToQColor(Font().Color()));
    p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, ShownText());
    p.restore();
}

TUpDown::TUpDown(QWidget* parent) : TControl(parent) {}

void TUpDown::SetPosition(int value)
{
    // The value is clamped before the comparison, so a request beyond Min or Max that clamps to
    // the current position does nothing. OnChangingEx can veto the change through allow, and a
    // veto leaves the position and painting unchanged.
    value = std::clamp(value, Min, Max);
    if (value == FPosition)
        return;
    bool allow = true;
    QPointer<TUpDown> guard(this);
    if (OnChangingEx)
        OnChangingEx(this, allow, value);
    if (!guard || !allow)
        return;
    FPosition = value;
    update();
}

void TUpDown::MouseDown(fw::TMouseButton Button, fw::TShiftState, int, int Y)
{
    if (Button != fw::mbLeft)
        return;
    // The upper half adds Increment and the lower half subtracts it; OnClick fires even when
    // clamping or a veto kept the position.
    SetPosition(FPosition + (Y < Height() / 2 ? Increment : -Increment));
    if (OnClick)
        OnClick(this);
}

void TUpDown::Paint(fw::TCanvas& Canvas)
{
    QPainter& p = Canvas.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Each half is Height()/2 tall; the arrow's size is 22% of the smaller side, and it points up
    // in the top half.
    const int h = Height() / 2;
    for (int half = 0; half < 2; ++half) {
        const QRectF r(0.5, half * h + 0.5, Width() - 1, h - 1);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(110, 110, 110));
        g.setColorAt(1, QColor(60, 60, 60));
        p.setPen(QColor(20, 20, 20));
        p.setBrush(g);
        p.drawRoundedRect(r, 2, 2);
        const double cx = Width() / 2.0, cy = half * h + h / 2.0;
        const double s = std::min(Width(), h) * 0.22;
        QPolygonF tri;
        if (half == 0)
            tri << QPointF(cx - s * 1.3, cy + s * 0.7) << QPointF(cx + s * 1.3, cy + s * 0.7)
                << QPointF(cx, cy - s * 0.8);
        else
            tri << QPointF(cx - s * 1.3, cy - s * 0.7) << QPointF(cx + s * 1.3, cy - s * 0.7)
                << QPointF(cx, cy + s * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(Enabled() ? QColor(230, 230, 230) : QColor(130, 130, 130));
        p.drawPolygon(tri);
    }
    p.restore();
}

TImage::TImage(QWidget* parent) : TControl(parent)
{
    SetColor(fw::clNone);
}

void TImage::SetPicture(const QImage& image)
{
    FPicture = image;
    update();
}

void TImage::Paint(fw::TCanvas& Canvas)
{
    // With no picture nothing is drawn; otherwise Stretch scales the picture to the client rect,
    // or it is drawn at its own size from the top-left corner.
    if (FPicture.isNull())
        return;
    if (Stretch)
        Canvas.StretchDraw(ClientRect(), FPicture);
    else
        Canvas.Draw(0, 0, FPicture);
}

TShape::TShape(QWidget* parent) : TControl(parent)
{
    SetColor(fw::clNone);
}

void TShape::Paint(fw::TCanvas& Canvas)
{
    QPainter& p = Canvas.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fw::ToQColor(BorderColor), 1.5));
    // With Color clNone the interior is left unfilled and only the 1.5 px border is drawn, inset 1
    // px so the pen stays inside.
    p.setBrush(Color() == fw::clNone ? QBrush(Qt::NoBrush) : QBrush(fw::ToQColor(Color())));
    p.drawRoundedRect(QRectF(1, 1, Width() - 2, Height() - 2), Rounding, Rounding);
    p.restore();
}

TPaintBox::TPaintBox(QWidget* parent) : TControl(parent)
{
    SetColor(fw::clNone);
}

void TPaintBox::Paint(fw::TCanvas& Canvas)
{
    // Without an OnPaint handler the box draws nothing.
    if (OnPaint)
        OnPaint(this, Canvas);
}

} // namespace app
