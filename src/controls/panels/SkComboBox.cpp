/*
 * A hand-drawn combo box. Its items live in FItems, with two parallel lists that may be shorter:
 * FObjects holds per-item pointers and FValues holds per-item values, where an empty value stands
 * for the item's text. Programmatic selection goes through SetItemIndex and SetValue. User actions
 * go through UserSelect, which also fires OnClick then OnChange and records the user's value.
 * Keys, the wheel and the mouse either step the selection, build a prefix search that a timer
 * forgets after a pause, or drop a popup list whose events the box filters while it shows.
 * Wherever a handler may destroy the box, a QPointer guard is checked afterwards.
 */
#include "controls/panels/SkComboBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace sk
{

using namespace fw;

namespace
{
// Interval of the timer that forgets the typed search prefix.
constexpr int kSearchDelay = 1500;
} // namespace

TSkComboBox::TSkComboBox(QWidget* parent) : TControl(parent)
{
    resize(145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    FSearchTimer.SetInterval(kSearchDelay);
    // One-shot use: the timer turns itself off and empties FSearch, so the next typed character
    // starts a new search. SearchKeyPress restarts it after each character.
    FSearchTimer.OnTimer = [this](TTimer* t) {
        t->SetEnabled(false);
        FSearch.clear();
    };
}

TSkComboBox::~TSkComboBox()
{
    // With no list there is nothing to detach or delete.
    if (!FList)
        return;
    // The list's own destruction sends it events: this half-destroyed box must not filter them.
    FList->viewport()->removeEventFilter(this);
    FList->removeEventFilter(this);
    // Drops every signal connection so none can reach this box while the list dies.
    FList->disconnect();
    delete FList;
}

void TSkComboBox::InsertObject(int index, const QString& s, void* data)
{
    // An index beyond either end is pinned, e.g. with 3 items InsertObject(10, …) appends at 3.
    index = std::clamp(index, 0, Count());
    // FObjects can lag behind FItems when items were added without objects; padding with nulls
    // keeps the inserted pointer at the same index as its text.
    while (FObjects.size() < FItems.size())
        FObjects.append(nullptr);
    FItems.insert(index, s);
    FObjects.insert(index, data);
    // FValues grows here only when the index falls inside it; a shorter list stays short, and a
    // missing entry reads as no value.
    if (index < FValues.size())
        FValues.insert(index, QString());
    // Keeps the same item selected, e.g. with item 2 selected, an insert at 1 moves the selection
    // to 3.
    if (FItemIndex >= index)
        ++FItemIndex;
    SyncSimpleList();
    update();
}

void TSkComboBox::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Read before removal, so the handler gets the pointer after the item is gone.
    void* data = Objects(index);
    FItems.removeAt(index);
    if (index < FObjects.size())
        FObjects.removeAt(index);
    if (index < FValues.size())
        FValues.removeAt(index);
    // Deleting the selected item clears the selection and edit text; deleting an earlier item
    // shifts it, e.g. selected 4, delete 1, selected becomes 3.
    if (FItemIndex == index) {
        FItemIndex = -1;
        FEditText.clear();
        FSelAnchor = FCaret = 0;
    } else if (FItemIndex > index) {
        --FItemIndex;
    }
    SyncSimpleList();
    update();
    // Called last, once the box is consistent, and only for non-null data.
    if (data && OnDeleteItem)
        OnDeleteItem(this, data);
}

void TSkComboBox::ClearItems()
{
    // Copied first so each pointer can still be reported after the lists are cleared. FValues is
    // left as it is here.
    const QList<void*> data = FObjects;
    FItems.clear();
    FObjects.clear();
    FItemIndex = -1;
    FEditText.clear();
    FSelAnchor = FCaret = 0;
    SyncSimpleList();
    update();
    // A handler may destroy the box; the guard stops further calls once it is gone.
    QPointer<TSkComboBox> guard(this);
    for (void* d : data)
        if (d && guard && OnDeleteItem)
            OnDeleteItem(this, d);
}

int TSkComboBox::IndexOf(const QString& s) const
{
    // Exact match ignoring case; the first match wins, and -1 means none.
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TSkComboBox::SetItemIndex(int index)
{
    // Any out-of-range index means no selection, e.g. 7 in a 5-item list becomes -1.
    if (index < -1 || index >= Count())
        index = -1;
    // The edit part may name the item in another case: the item's own text is shown then.
    if (index == FItemIndex && ShowsItemText(index))
        return;
    StoreItemIndex(index);
    // Edit styles replace the edit text with the item's text, or empty it for -1.
    if (EditStyle()) {
        const QString t = index >= 0 ? FItems[index] : QString();
        SetEditText(t, 0, int(t.size()));
    }
    update();
}

bool TSkComboBox::ShowsItemText(int index) const
{
    // True for list styles, for no valid index, or when the edit text equals the item's text
    // exactly, case included.
    return !EditStyle() || index < 0 || index >= Count() || FEditText == FItems[index];
}

QString TSkComboBox::Text() const
{
    // Edit styles return the typed text even when it names no item.
    if (EditStyle())
        return FEditText;
    return FItemIndex >= 0 && FItemIndex < Count() ? FItems[FItemIndex] : QString();
}

void TSkComboBox::SetStyle(TComboBoxStyle v)
{
    if (v == FStyle)
        return;
    // Taken before the switch and written back after it, so changing between edit and list styles
    // keeps the shown text.
    const QString t = Text();
    SetDroppedDown(false);
    FStyle = v;
    SetEditText(t, 0, int(t.size()));
    // Reapplied so that owner-drawn styles take their height from the item height.
    if (OwnerDrawn())
        SetItemHeight(FItemHeight);
    LayOutSimpleList();
    update();
}

void TSkComboBox::SetItemHeight(int v)
{
    // Zero or negative heights are ignored.
    if (v <= 0)
        return;
    FItemHeight = v;
    if (OwnerDrawn())
        SetHeight(v + 6);
}

bool TSkComboBox::FindItem(const QString& text)
{
    const int i = IndexOf(text);
    if (i >= 0)
        SetItemIndex(i);
    return i >= 0;
}

int TSkComboBox::FindClosest(const QString& text) const
{
    // First item that begins with the text, ignoring case, e.g. "ap" finds "Apple" before
    // "Apricot" when Apple comes first.
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

bool TSkComboBox::FindClosestItem(const QString& text)
{
    const int i = FindClosest(text);
    if (i >= 0)
        SetItemIndex(i);
    return i >= 0;
}

QString TSkComboBox::GetItemValue(int index) const
{
    // A non-empty value wins, otherwise the item's text, e.g. items A,B with values ["1"] give "1"
    // for 0 and "B" for 1.
    if (index >= 0 && index < FValues.size() && !FValues[index].isEmpty())
        return FValues[index];
    if (index >= 0 && index < Count())
        return FItems[index];
    return {};
}

QString TSkComboBox::Value() const
{
    // The edit text must equal an item's text exactly, case included, to yield that item's value;
    // otherwise the text itself is the value.
    if (EditStyle()) {
        for (int i = 0; i < Count(); ++i)
            if (FItems[i] == FEditText)
                return GetItemValue(i);
        return FEditText;
    }
    if (FItemIndex >= 0)
        return GetItemValue(FItemIndex);
    return Text();
}

void TSkComboBox::SetValue(const QString& v, bool force)
{
    // The same value again selects nothing anew, but its item, still selected, shows its own text
    // where the text names it in another case.
    const bool caseOnly = FItemIndex >= 0 && GetItemValue(FItemIndex) == v && !ShowsItemText(FItemIndex);
    // An unchanged value is skipped unless forced or a case-only text fix is due.
    if (v == FValue && !force && !caseOnly)
        return;
    // Stored even if no item carries it; then the selection clears.
    FValue = v;
    int found = -1;
    for (int i = 0; i < Count() && found < 0; ++i)
        if (GetItemValue(i) == v)
            found = i;
    // Marks the call so that TakeUserValue leaves FValue as just set.
    FInSetValue = true;
    SetItemIndex(found);
    FInSetValue = false;
}

void TSkComboBox::SetValues(const QStringList& values)
{
    FValues = values;
    // Forcing resolves the kept value against the new list, even when the value itself is
    // unchanged.
    SetValue(FValue, true);
}

void TSkComboBox::AddItemValue(const QString& item, const QString& value)
{
    InsertItemValue(Count(), item, value);
}

void TSkComboBox::InsertItemValue(int index, const QString& item, const QString& value)
{
    index = std::clamp(index, 0, Count());
    // Padding makes InsertObject add an empty value at any index inside the list.
    while (FValues.size() < FItems.size())
        FValues.append(QString());
    InsertObject(index, item, nullptr); // puts an empty value in its place, but at the end
    // When appending, InsertObject added no value because the index equalled FValues.size(); e.g.
    // 3 items at index 3 grows FValues from 3 to 4 here.
    if (FValues.size() < FItems.size())
        FValues.append(QString());
    FValues[index] = value;
}

void TSkComboBox::DeleteItemValue(int index)
{
    Delete(index); // takes the value with the item
}

void TSkComboBox::ClearItemsValues()
{
    // Values go first; ClearItems alone would keep them.
    FValues.clear();
    ClearItems();
}

void TSkComboBox::TakeUserValue()
{
    // Records the user's current value, but not while SetValue drives the selection.
    if (!FInSetValue)
        FValue = Value();
}

void TSkComboBox::SetReadOnly(bool v)
{
    if (v == FReadOnly)
        return;
    FReadOnly = v;
    UpdateColors();
    update();
}

void TSkComboBox::SetNormalColor(TColor v)
{
    // A focus colour that matched the normal one follows it; a distinct focus colour is kept.
    if (FFocusColor == FNormalColor)
        FFocusColor = v;
    FNormalColor = v;
    UpdateColors();
}

void TSkComboBox::ColorChanged()
{
    // An outside colour change becomes the new normal colour; UpdateColors sets FUpdatingColor so
    // its own SetColor does not.
    if (!FUpdatingColor) {
        if (FFocusColor == FNormalColor)
            FFocusColor = Color();
        FNormalColor = Color();
    }
    update();
}

void TSkComboBox::UpdateColors()
{
    if (Loading())
        return;
    // Order of priority: disabled, then focused, then read-only, then normal; e.g. a focused
    // read-only box shows the focus colour.
    TColor c = FNormalColor;
    if (!Enabled())
        c = FDisabledColor;
    else if (FFocused)
        c = FFocusColor;
    else if (FReadOnly)
        c = FReadOnlyColor;
    FUpdatingColor = true;
    SetColor(c);
    FUpdatingColor = false;
    update();
}

void TSkComboBox::UserSelect(int index)
{
    if (index < 0 || index >= Count())
        return;
    StoreItemIndex(index);
    if (EditStyle())
        SetEditText(FItems[index], 0, int(FItems[index].size()));
    update();
    // Unlike SetItemIndex, a user selection fires the events.
    FireClickChange();
}

void TSkComboBox::FireClickChange()
{
    // OnClick may destroy the box, so each later step checks the guard.
    QPointer<TSkComboBox> guard(this);
    if (OnClick)
        OnClick(this);
    if (guard && OnChange)
        OnChange(this);
    if (guard)
        TakeUserValue();
}

void TSkComboBox::SelectByUser(int index)
{
    QPointer<TSkComboBox> guard(this);
    // The list closes first, firing OnSelEndOk, whose handler may destroy the box.
    CloseList(true);
    if (guard)
        UserSelect(index);
}

void TSkComboBox::CloseList(bool chosen)
{
    if (!DroppedDown())
        return;
    SetDroppedDown(false);
    // chosen picks OnSelEndOk, otherwise OnSelEndCancel.
    const fw::TNotifyEvent& ev = chosen ? OnSelEndOk : OnSelEndCancel;
    if (ev)
        ev(this);
}

void TSkComboBox::PostTab()
{
    // Posted, not sent: the Tab reaches this box later through the event loop, after the current
    // key has finished.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool TSkComboBox::SearchAndSelect(const QString& text)
{
    const int i = FindClosest(text);
    // No match leaves both the selection and FSearch unchanged, so a character that breaks the
    // prefix is dropped.
    if (i < 0) {
        if (FBeepOnInvalidKey)
            Beep();
        return false;
    }
    FSearch = text;
    const bool changed = i != FItemIndex;
    UserSelect(i);
    // OnMatch fires only when the selection actually moved.
    if (changed && OnMatch)
        OnMatch(this);
    return true;
}

void TSkComboBox::KeyDown(Word& Key, TShiftState Shift)
{
    if (EditStyle()) {
        EditKeyDown(Key, Shift);
        return;
    }
    if (FReadOnly)
        return;
    TControl::KeyDown(Key, Shift);
    // Windows orders its virtual keys as Page Up, Page Down, End, Home, Left, Up, Right, Down, so
    // this range covers all of them and every one resets the search. Only Up, Down, Home and End
    // move the selection.
    if (Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN)) {
        FSearch.clear();
        if (Key == VK_DOWN && (Shift & ssAlt)) {
            SetDroppedDown(!DroppedDown());
            return;
        }
        // At either end the key does nothing, e.g. Down on the last item.
        if (Key == VK_DOWN && FItemIndex + 1 < Count())
            UserSelect(FItemIndex + 1);
        else if (Key == VK_UP && FItemIndex > 0)
            UserSelect(FItemIndex - 1);
        else if (Key == VK_HOME && Count() > 0 && FItemIndex != 0)
            UserSelect(0);
        else if (Key == VK_END && Count() > 0 && FItemIndex != Count() - 1)
            UserSelect(Count() - 1);
    } else if (Key == VK_F4) {
        SetDroppedDown(!DroppedDown());
    }
}

void TSkComboBox::KeyPress(QChar& Key)
{
    // With the list closed and TabOnEnter set, Enter moves on as a Tab would.
    if (Key == QChar(VK_RETURN) && FTabOnEnter && !DroppedDown()) {
        PostTab();
        return;
    }
    const bool printable = Key.unicode() >= 32;
    // In csDropDown a full edit rejects a printable character unless a selection exists to be
    // replaced.
    if (FStyle == csDropDown && printable && !FReadOnly && FMaxLength > 0 && FEditText.size() >= FMaxLength &&
        SelLength() == 0) {
        if (FBeepOnInvalidKey)
            Beep();
        return;
    }
    // Any key but Backspace, Escape and Tab drops the list down, after the box has taken it (an Enter
    // taken while the list was open would choose from it).
    const bool drops = FAutoDropDown && !FReadOnly && !DroppedDown() && Key != QChar(VK_BACK) &&
                       Key != QChar(VK_ESCAPE) && Key != QChar(VK_TAB);
    // Handlers run during the key handling may destroy the box before the drop.
    QPointer<TSkComboBox> guard(this);
    if (EditStyle())
        EditKeyPress(Key);
    else
        SearchKeyPress(Key);
    if (guard && drops)
        SetDroppedDown(true);
}

void TSkComboBox::SearchKeyPress(QChar& Key)
{
    if (FReadOnly)
        return;
    TControl::KeyPress(Key);
    // Backspace shortens the prefix and searches again, e.g. "abc" becomes "ab"; an emptied prefix
    // selects the first item.
    if (Key == QChar(VK_BACK)) {
        if (FSearch.isEmpty()) {
            if (FBeepOnInvalidKey)
                Beep();
            return;
        }
        FSearch.chop(1);
        if (FSearch.isEmpty()) {
            if (Count() > 0)
                UserSelect(0);
            FSearch.clear();
        } else {
            SearchAndSelect(FSearch);
        }
        return;
    }
    // Other control characters are ignored.
    if (Key.unicode() < 32)
        return;
    const QString wanted = FSearch + Key;
    // On a miss FSearch keeps the old prefix, so the next character is tried against it.
    SearchAndSelect(wanted);
    // Disabling and then enabling restarts the pause from zero.
    FSearchTimer.SetEnabled(false);
    FSearchTimer.SetEnabled(true);
}

bool TSkComboBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // A read-only box swallows the wheel without moving.
    if (FReadOnly)
        return true;
    if (WheelDelta < 0) {
        // A step down at the last item stays there, as a step up at the first does.
        if (FItemIndex + 1 < Count())
            UserSelect(FItemIndex + 1);
    } else {
        // At index 0 or with no selection, item 0 is chosen through SetItemIndex, which fires no
        // OnClick or OnChange.
        if (FItemIndex > 0)
            UserSelect(FItemIndex - 1);
        else if (Count() > 0)
            SetItemIndex(0);
    }
    return true;
}

void TSkComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControl::MouseDown(Button, Shift, X, Y);
    // The base handler always runs; the box itself reacts only to the left button, when enabled
    // and not read-only.
    if (FReadOnly || Button != mbLeft || !Enabled())
        return;
    if (CanFocus())
        SetFocus();
    if (EditStyle() && X < TextRect().Right) {
        // a click in the edit part places the caret and takes the text as the search string
        FSearch = FEditText;
        FSelAnchor = FCaret = CaretAt(X);
        update();
        return;
    }
    // Any other click toggles the list.
    SetDroppedDown(!DroppedDown());
}

int TSkComboBox::ActualDropDownWidth() const
{
    // A set width wins outright.
    if (FDropDownWidth > 0)
        return FDropDownWidth;
    int w = 0;
    const QFont f = Font().ToQFont();
    // Otherwise the widest item text, plus room for a scroll bar when there are more items than
    // FDropDownCount, plus 8, and never narrower than the box, e.g. widest 100 with no scroll bar
    // gives max(108, Width()).
    for (const QString& s : FItems)
        w = std::max(w, CurrentTextMetrics().Width(f, s));
    if (Count() > FDropDownCount)
        w += kButtonWidth;
    return std::max(w + 8, Width());
}

bool TSkComboBox::DroppedDown() const
{
    // A list only counts as dropped when it exists, is a window and is visible.
    return FList && FList->isWindow() && FList->isVisible();
}

void TSkComboBox::SetDroppedDown(bool v)
{
    // csSimple never drops.
    if (v == DroppedDown() || FStyle == csSimple)
        return;
    if (!v) {
        FList->hide();
        update();
        return;
    }
    DropList();
}

bool TSkComboBox::eventFilter(QObject* o, QEvent* e)
{
    // The filter acts only while the list shows, and only on the list or its viewport.
    if (!DroppedDown() || (o != FList && o != FList->viewport()))
        return TControl::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape or an unmodified F4 cancels the list.
        if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_F4 && !k->modifiers())) {
            CloseList(false);
            return true;
        }
        // Tab and Backtab close the list only when AutoDropDown is set.
        if (FAutoDropDown && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            CloseList(false);
            return true;
        }
        if (ForwardListKey(k))
            return true;
    } else if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // A press anywhere outside the list closes it, as a cancel.
        if (!FList->rect().contains(FList->mapFromGlobal(global))) {
            // A press on the combo itself only closes the list: it is not passed on to reopen it.
            FList->setAttribute(Qt::WA_NoMouseReplay, rect().contains(mapFromGlobal(global)));
            CloseList(false);
            return true;
        }
    }
    return TControl::eventFilter(o, e);
}

void TSkComboBox::MouseEnter()
{
    FMouseOver = true;
    TControl::MouseEnter();
    // Only the flat button look changes on hover.
    if (FFlatButtons)
        update();
}

void TSkComboBox::MouseLeave()
{
    FMouseOver = false;
    TControl::MouseLeave();
    if (FFlatButtons)
        update();
}

void TSkComboBox::DoEnter()
{
    FFocused = true;
    UpdateColors();
    TControl::DoEnter();
}

void TSkComboBox::DoExit()
{
    FFocused = false;
    // Leaving the box forgets the typed prefix.
    FSearch.clear();
    UpdateColors();
    QPointer<TSkComboBox> guard(this);
    TControl::DoExit();
    // OnNotInList fires for non-empty edit text that matches no item, ignoring case.
    if (guard && EditStyle() && !FEditText.isEmpty() && IndexOf(FEditText) < 0 && OnNotInList)
        OnNotInList(this);
}

void TSkComboBox::Paint(TCanvas& c)
{
    TRect r = BoxRect();
    // the box: sunken border unless a custom frame is shown
    c.Brush.Style = bsSolid;
    c.Brush.Color = Color();
    c.FillRect(r);
    TRect inner = r;
    if (FFrameVisible) {
        switch (FFrameStyle) {
        case fsFlat:
            inner = PaintSideLines(c, r, FFrameColor, FFrameColor, AllSides);
            break;
        case fsFlatBold:
            inner = PaintBevelLines(c, r, FFrameColor, FFrameColor, AllSides, 2);
            break;
        default:
            // Other frame styles draw the standard frame when the box colour equals clWindow's
            // RGB, and a frame tinted with the box colour otherwise.
            inner = ColorToRGB(Color()) == ColorToRGB(clWindow)
                        ? PaintStyleFrame(c, r, FFrameStyle)
                        : PaintTintedStyleFrame(c, r, Color(), FFrameStyle);
            break;
        }
    } else {
        inner = PaintSunkenRaisedSides(c, r, true, AllSides);
    }
    // PaintButton may narrow this box to zero width, so the text rect must be computed after it.
    TRect button = Rect(inner.Right - kButtonWidth, inner.Top, inner.Right, inner.Bottom);
    PaintButton(c, button, inner);
    TRect text = Rect(inner.Left + 2, inner.Top, button.Left - 1, inner.Bottom);
    c.Font.Assign(Font());
    if (!Enabled())
        c.Font.SetColor(clGrayText);
    if (EditStyle()) {
        PaintEditText(c, text);
        return;
    }
    const TRect field = Rect(inner.Left + 1, inner.Top + 1, button.Left - 1, inner.Bottom - 1);
    // A focused editable box draws its item highlighted.
    const bool selected = FFocused && !FReadOnly;
    if (OwnerDrawn()) {
        // Owner-drawn styles draw the current item, which may be -1, into the field.
        DrawItem(c, FItemIndex, field, odComboBoxEdit | (selected ? odSelected | odFocused : 0));
        return;
    }
    if (selected) {
        c.Brush.Style = bsSolid;
        c.Brush.Color = clHighlight;
        c.FillRect(field);
        c.Font.SetColor(clHighlightText);
    }
    c.Brush.Style = bsClear;
    c.DrawText(Text(), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void TSkComboBox::PaintButton(TCanvas& c, TRect& button, TRect inner)
{
    if (!HasButton()) {
        // The button collapses to zero width, so the text reaches the frame.
        button.Left = button.Right = inner.Right; // no button shows
        return;
    }
    // There are three looks: a classic push frame that shows pressed while the list is dropped; a
    // flat idle look with only the arrow on the box colour; and a flat hot look, used on hover or
    // focus.
    if (!FFlatButtons) {
        c.Brush.Color = clBtnFace;
        c.FillRect(button);
        const TRect in = PaintPushFrame(c, button, DroppedDown());
        c.Brush.Color = clBtnFace;
        PaintDropArrow(c, in, 2, Enabled());
    } else if (!FMouseOver && !FFocused) {
        c.Brush.Color = Color();
        c.FillRect(button);
        PaintDropArrow(c, button, 2, Enabled());
    } else {
        c.Brush.Color = FFlatButtonColor;
        c.FillRect(button);
        TRect in;
        // With the button-face colour, the highlight and shadow lines swap while the list is
        // dropped. Any other colour uses a tinted frame, fsStatus while dropped and fsPopup
        // otherwise.
        if (ColorToRGB(FFlatButtonColor) == ColorToRGB(clBtnFace))
            in = DroppedDown() ? PaintSideLines(c, button, clBtnShadow, clBtnHighlight, AllSides)
                               : PaintSideLines(c, button, clBtnHighlight, clBtnShadow, AllSides);
        else
            in = PaintTintedStyleFrame(c, button, FFlatButtonColor, DroppedDown() ? fsStatus : fsPopup);
        c.Brush.Color = FFlatButtonColor;
        PaintDropArrow(c, in, 2, Enabled());
    }
}

} // namespace sk
