/*
 * Lays out, paints and drives the radio group. The free functions turn the control's size, text
 * height and item count into a layout. iPaint stores the layout of each paint that has items in
 * FLayout, and the mouse handlers hit-test against it, so a click is placed by what was last
 * drawn. SetItemIndex and ItemsChange clamp FItemIndex into -1..count-1, where -1 is no selection.
 * A press records FMouseDownIndex and moves update it; a release on the same valid item selects it
 * with FUserGenerated set, so DoChange also calls OnChangeUser.
 */
#include "chart/component/RadioGroup.h"

#include "base/Rounding.h"
#include "chart/component/ChartDraw.h"
#include "chart/component/CheckBox.h"
#include "framework/Events.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace chart
{

using namespace fw;

// Items fill each column top to bottom. E.g. Width 97, Height 62, TextHeight 16, 5 items in 2
// columns: MaxRows 3, RowSpacing (62-16-4)/3 = 14, RowStart 16+7 = 23, ColSpacing (97-14)/2 = 41.
TcRadioGroupLayout RadioGroupLayout(int Width, int Height, int TextHeight, int Count, int Columns)
{
    TcRadioGroupLayout l;
    // Columns below 1 count as 1, so the divisions below never divide by zero.
    l.Columns = std::max(1, Columns);
    // With no items the spacings stay 0, so the hit test answers -1.
    if (Count <= 0)
        return l;
    l.MaxRows = (Count + l.Columns - 1) / l.Columns;
    // The division is done in int before the conversion, so the spacings are whole numbers; a
    // group too short for its text and rows gets 0 or less.
    l.RowSpacing = double((Height - TextHeight - TextHeight / 4) / l.MaxRows);
    l.RowStart = RoundInt(TextHeight + l.RowSpacing / 2);
    l.ColStart = 14;
    l.ColSpacing = double((Width - 14) / l.Columns);
    return l;
}

TPoint RadioItemCentre(const TcRadioGroupLayout& Layout, int Index)
{
    // A layout with no rows puts every item at the start point.
    if (Layout.MaxRows <= 0)
        return {Layout.ColStart, Layout.RowStart};
    // Indexes run down a column first: with 3 rows, item 4 is row 1 of column 1, at (41+14, 14+23)
    // = (55, 37) in the example above.
    const int row = Index % Layout.MaxRows;
    const int column = Index / Layout.MaxRows;
    return {RoundInt(column * Layout.ColSpacing) + Layout.ColStart,
            RoundInt(row * Layout.RowSpacing) + Layout.RowStart};
}

int RadioGroupHitTest(const TcRadioGroupLayout& Layout, int X, int Y)
{
    // A spacing of 0 (no paint yet, or rows squeezed to nothing) places no item under any point.
    if (Layout.RowSpacing <= 0 || Layout.MaxRows <= 0)
        return -1;
    // The nearest row, so a point up to half a spacing above or below a button still counts for
    // it.
    const int row = RoundInt((Y - Layout.RowStart) / Layout.RowSpacing);
    // In one column X is not looked at, and the row alone is the index, which may be negative or
    // past the last item.
    if (Layout.Columns <= 1)
        return row;
    if (Layout.ColSpacing <= 0)
        return -1;
    // Adding 6 moves each column's left edge 6 pixels left of ColStart. Tracing the example, (55,
    // 37) gives row 1 and column (55-14+6)/41 truncated to 1, so the index is 1*3+1 = 4.
    return TruncInt((X - Layout.ColStart + 6) / Layout.ColSpacing) * Layout.MaxRows + row;
}

// The size and caption match the defaults AddControlEntries records in the property table below.
TcRadioGroup::TcRadioGroup(QWidget* parent) : TcCustomComponent(parent)
{
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    SetCaption(QStringLiteral("Radio Group"));
}

const TPropertyTable& TcRadioGroup::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcRadioGroup::ClassTable()
{
    using C = TcRadioGroup;
    // Built once, on first use, on top of TcComponent's table; the lambdas cast to TcRadioGroup,
    // so this table must only be used with objects of this class.
    static const TPropertyTable table = [] {
        TPropertyTable t(&TcComponent::ClassTable());
        AddControlEntries(t, 97, 17, QStringLiteral("Radio Group"));
        TPropertyInfo items;
        items.Name = QStringLiteral("Items");
        items.Type = QStringLiteral("TStrings"); // streamed, but no line in a property file
        items.Kind = TPropertyKind::String;
        items.GetString = [](const TPersistent& o) { return static_cast<const C&>(o).ItemsText(); };
        items.SetString = [](TPersistent& o, const QString& v) { static_cast<C&>(o).SetItemsText(v); };
        t.Add(std::move(items));
        t.Ordinal("ItemIndex", "Integer", &C::ItemIndex, &C::SetItemIndex, 0);
        // The table limits Columns to 1..1000, while SetColumns itself refuses only values below
        // 1.
        t.Ordinal("Columns", "Integer", &C::Columns, &C::SetColumns, 1, 1).Range(1, 1000);
        return t;
    }();
    return table;
}

void TcRadioGroup::SetItems(const QStringList& Value)
{
    FItems = Value;
    ItemsChange();
}

QString TcRadioGroup::ItemsText() const
{
    // CRLF goes between items and none after the last, the form SetItemsText splits back.
    return FItems.join(QStringLiteral("\r\n"));
}

void TcRadioGroup::SetItemsText(const QString& Value)
{
    QString lines = Value;
    // CR is dropped and LF splits, so CRLF and LF both end a line. Empty text gives no items,
    // while a trailing line ending gives a last, empty item.
    lines.remove(QLatin1Char('\r'));
    SetItems(lines.isEmpty() ? QStringList() : lines.split(QLatin1Char('\n')));
}

void TcRadioGroup::ItemsChange()
{
    // E.g. 3 items with index 5 become index 2; with no items the index becomes -1.
    FItemIndex = std::clamp(FItemIndex, -1, int(FItems.size()) - 1);
    InvalidateChange();
}

void TcRadioGroup::SetItemIndex(int Value)
{
    // Clamped first, so setting 7 among 3 items selects item 2; setting the index already held
    // changes nothing and calls no handler.
    Value = std::clamp(Value, -1, int(FItems.size()) - 1);
    if (Value == FItemIndex)
        return;
    FItemIndex = Value;
    // The pressed mark follows the new selection, which is how a keyboard step shows a pressed
    // item.
    FMouseDownIndex = Value;
    InvalidateChange();
    DoChange();
}

void TcRadioGroup::SetColumns(int Value)
{
    // Zero and negatives are ignored; the new layout is made at the next paint.
    if (Value < 1 || Value == FColumns)
        return;
    FColumns = Value;
    InvalidateChange();
}

void TcRadioGroup::DoChange()
{
    if (IsLoading())
        return;
    // A handler may destroy the control; the guard then turns null and the later handlers are
    // skipped.
    QPointer<TcRadioGroup> guard(this);
    // OnChangeProtected is told which property changed; OnChangeUser runs only for a change made
    // by a click, while FUserGenerated is set.
    if (OnChangeProtected)
        OnChangeProtected(this, QStringLiteral("ItemIndex"));
    if (guard && OnChange)
        OnChange(this);
    if (guard && FUserGenerated && OnChangeUser)
        OnChangeUser(this);
}

void TcRadioGroup::DrawItemButton(TCanvas& Canvas, int x, int y, bool Pressed)
{
    // The square behind the ring takes the face colour while pressed, white otherwise.
    const TColor fill = Pressed ? clBtnFace : clWhite;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Pen.Color = fill;
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = fill;
    Canvas.Rectangle(x - 3, y - 4, x + 5, y + 4);
    // The ring: shadows on the upper left, lights on the lower right.
    const struct {
        int inset;
        TColor upperLeft, lowerRight;
    } rings[] = {{0, clBtnShadow, clBtnHighlight}, {1, cl3DDkShadow, clBtnFace}};
    // There are two rings, the second one pixel inside the first. Each is two arcs meeting at the
    // upper-right and lower-left corners of its box, one colour per half.
    for (const auto& r : rings) {
        const int l = x - 5 + r.inset, t = y - 6 + r.inset, rt = x + 7 - r.inset, b = y + 6 - r.inset;
        Canvas.Pen.Color = r.upperLeft;
        Canvas.Arc(l, t, rt, b, rt, t, l, b);
        Canvas.Pen.Color = r.lowerRight;
        Canvas.Arc(l, t, rt, b, l, b, rt, t);
    }
}

void TcRadioGroup::iPaint(TCanvas& Canvas)
{
    // The group is drawn over its parent's picture, so the background is painted first.
    SetTransparent(true);
    DrawBackGround(Canvas, BackGroundColor());
    Canvas.Font.Assign(Font());
    Canvas.Brush.Style = bsSolid;
    const int W = Width(), H = Height();
    const int a = Canvas.TextWidth(QStringLiteral("A"));
    const int h = Canvas.TextHeight(QStringLiteral("ABC"));
    const int top = h / 2;

    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    // Highlight lines one pixel right of and below the shadow lines make the etched frame.
    Canvas.Pen.Color = clBtnHighlight;
    Canvas.MoveTo(1, top + 1);
    Canvas.LineTo(W - 2, top + 1);
    Canvas.MoveTo(1, top + 1);
    Canvas.LineTo(1, H - 1);
    Canvas.Pen.Color = clBtnShadow;
    Canvas.Polyline({{0, top}, {W - 2, top}, {W - 2, H - 2}, {0, H - 2}, {0, top}});
    Canvas.Pen.Color = clBtnHighlight;
    Canvas.MoveTo(W - 1, top + 1);
    Canvas.LineTo(W - 1, H - 1);
    Canvas.LineTo(0, H - 1);

    // The caption box starts one letter width in and is filled first, hiding the frame line behind
    // the text.
    TRect caption = Rect(a, 0, a + Canvas.TextWidth(Caption()), Canvas.TextHeight(Caption()));
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = clWindow;
    Canvas.FillRect(caption);
    DrawTextInRect(Canvas, Caption(), caption, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Enabled(),
                   BackGroundColor());

    // With no items FLayout keeps the layout of the last paint that had some.
    if (FItems.isEmpty())
        return;
    // Kept for the mouse handlers, which hit-test against what was drawn.
    FLayout = RadioGroupLayout(W, H, h, int(FItems.size()), FColumns);
    // Shown only with focus: while the mouse is held the focus box follows the pressed item,
    // otherwise it marks the selected one.
    const int focusItem = HasFocus() ? (FMouseDown ? FMouseDownIndex : FItemIndex) : -1;
    for (int i = 0; i < int(FItems.size()); ++i) {
        const TPoint c = RadioItemCentre(FLayout, i);
        const bool pressed = (FMouseDown || FKeyDown) && i == FMouseDownIndex;
        DrawItemButton(Canvas, c.X, c.Y, pressed);
        Canvas.Font.Assign(Font());
        Canvas.Brush.Style = bsClear;
        const int tw = Canvas.TextWidth(FItems[i]), th = Canvas.TextHeight(FItems[i]);
        // The text starts 12 pixels right of the button centre and is centred vertically on it.
        TRect text = Rect(c.X + 12, c.Y - th / 2, c.X + 12 + tw, c.Y + th / 2);
        const TRect textRect = text;
        DrawTextInRect(Canvas, FItems[i], text, DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX,
                       Enabled(), BackGroundColor());
        // The selected item gets a filled black dot inside its button.
        if (i == FItemIndex) {
            Canvas.Pen.Color = clBlack;
            Canvas.Brush.Style = bsSolid;
            Canvas.Brush.Color = clBlack;
            Canvas.Ellipse(c.X - 1, c.Y - 2, c.X + 3, c.Y + 2);
        }
        // White text on black; the focus box reaches 1 pixel outside the text and 3 below it.
        if (i == focusItem) {
            Canvas.Font.SetColor(clWhite);
            Canvas.Brush.Style = bsSolid;
            Canvas.Brush.Color = clBlack;
            DrawFocusRectangle(
                Canvas, Rect(textRect.Left - 1, textRect.Top - 1, textRect.Right + 1, textRect.Bottom + 3));
        }
    }
}

void TcRadioGroup::iMouseDown(TMouseButton Button, TShiftState, int X, int Y)
{
    // Only the left button presses, and the click also takes focus.
    if (Button != mbLeft)
        return;
    SetFocusTo(this);
    FMouseDown = true;
    // This may be -1 or past the items; the release checks it.
    FMouseDownIndex = RadioGroupHitTest(FLayout, X, Y);
    InvalidateChange();
}

void TcRadioGroup::iMouseMove(TShiftState, int X, int Y)
{
    if (!FMouseDown)
        return;
    FMouseDownIndex = RadioGroupHitTest(FLayout, X, Y);
    InvalidateChange();
}

void TcRadioGroup::iMouseUp(TMouseButton, TShiftState, int X, int Y)
{
    if (!FMouseDown)
        return;
    // The press ends and a repaint is asked for before anything is selected, so a press that
    // selects nothing still loses its pressed look.
    InvalidateChange();
    FMouseDown = false;
    // Selects only when press and release hit the same existing item; sliding off cancels the
    // click.
    if (FMouseDownIndex < 0 || FMouseDownIndex >= int(FItems.size()) ||
        RadioGroupHitTest(FLayout, X, Y) != FMouseDownIndex)
        return;
    // Set around the call so DoChange runs OnChangeUser, and reset even when a handler throws, so
    // a later keyboard step is not taken for a user change.
    FUserGenerated = true;
    try {
        SetItemIndex(FMouseDownIndex);
    } catch (...) {
        FUserGenerated = false;
        throw;
    }
    FUserGenerated = false;
}

void TcRadioGroup::iKeyDown(Word& Key, TShiftState)
{
    // Any key gives FMouseDownIndex the pressed look until a key comes up.
    FKeyDown = true;
    const int count = int(FItems.size());
    // Right and down step forward, wrapping from the last item to the first, and select item 0
    // when nothing is selected; Key is zeroed to mark it handled.
    if (Key == VK_RIGHT || Key == VK_DOWN) {
        Key = 0;
        if (count > 0)
            SetItemIndex(FItemIndex < 0 || FItemIndex >= count - 1 ? 0 : FItemIndex + 1);
    } else if (Key == VK_LEFT || Key == VK_UP) {
        Key = 0;
        // Left and up step back, wrapping from the first item to the last, and do nothing when
        // nothing is selected.
        if (FItemIndex >= 0)
            SetItemIndex(FItemIndex == 0 ? count - 1 : FItemIndex - 1);
    }
    InvalidateChange();
}

void TcRadioGroup::iKeyUp(Word& Key, TShiftState)
{
    if (Key == VK_SPACE && FKeyDown)
        InvalidateChange();
    FKeyDown = false;
    InvalidateChange();
}

void TcRadioGroup::iWantSpecialKey(Word& Key, bool& Want)
{
    // The arrow keys' codes run from VK_LEFT to VK_DOWN, so all four are claimed for the group.
    if (Key >= VK_LEFT && Key <= VK_DOWN)
        Want = true;
}

void TcRadioGroup::iKillFocus()
{
    // A press must not outlast the focus, or an item would stay drawn pressed.
    FMouseDown = false;
    FKeyDown = false;
    InvalidateChange();
    TcCustomComponent::iKillFocus();
}

void TcRadioGroup::iSetFocus()
{
    TcCustomComponent::iSetFocus();
    RepaintNow();
}

} // namespace chart
