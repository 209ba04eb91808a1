// The drop-down style's edit part of TSkComboBox: caret, selection, clipboard and the completion of what
// is typed from the items.
#include "controls/panels/SkComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPointer>
#include <utility>

namespace sk
{

using namespace fw;

namespace
{
// Page Up/Down and Up/Down step through the items rather than moving the caret, and they clear the
// search string.
bool IsNavigation(Word key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN;
}
} // namespace

// Anchor and caret are clamped into 0..length. For example, text "ab" with anchor 5 gives anchor
// 2. The box is then repainted.
void TSkComboBox::SetEditText(const QString& text, int anchor, int caret)
{
    FEditText = text;
    FSelAnchor = std::clamp(anchor, 0, int(text.size()));
    FCaret = std::clamp(caret, 0, int(text.size()));
    update();
}

// A negative length counts as 0, and the caret is the selection's end. For example, text "abc"
// with SetSel(1, 10) gives anchor 1 and caret 3.
void TSkComboBox::SetSel(int start, int length)
{
    start = std::clamp(start, 0, int(FEditText.size()));
    FSelAnchor = start;
    FCaret = std::clamp(start + std::max(0, length), 0, int(FEditText.size()));
    update();
}

// List styles select the exact match with IndexOf, or -1 when none matches. Edit styles show the
// text with the caret at its end, then may complete it.
void TSkComboBox::SetText(const QString& text)
{
    if (!EditStyle()) {
        SetItemIndex(IndexOf(text));
        return;
    }
    SetEditText(text, int(text.size()), int(text.size()));
    // A pending Enter applies to this call only, and it stops the completion.
    const bool enter = std::exchange(FEnterPressed, false);
    // The text from outside is completed in the drop-down style only.
    if (FStyle != csDropDown || !FAutoComplete || DroppedDown() || enter || text.isEmpty()) {
        StoreItemIndex(IndexOf(text));
        return;
    }
    // The given text becomes the search string, so the next typed key extends it.
    FSearch = text;
    const int i = FindClosest(text);
    StoreItemIndex(i);
    if (i < 0)
        return;
    // Suppose the item is "Apple" and the text is "ap". The edit shows "Apple", or "apple" with
    // KeepSearchCase. The anchor is 2 and the caret 5, so "ple" is selected.
    const QString shown = FKeepSearchCase ? text + FItems[i].mid(text.size()) : FItems[i];
    SetEditText(shown, int(text.size()), int(shown.size()));
}

// Unlike SetText, there is no completion and the index is the exact match. The same text again
// does nothing.
void TSkComboBox::ForceText(const QString& text)
{
    if (text == Text())
        return;
    if (!EditStyle()) {
        SetItemIndex(IndexOf(text));
        return;
    }
    SetEditText(text, int(text.size()), int(text.size()));
    StoreItemIndex(IndexOf(text));
}

// Suppose the text is "hello" with anchor 1 and caret 3, and s is "X". The result is "hXlo" with
// the caret at 2.
void TSkComboBox::ReplaceSel(const QString& s)
{
    QString t = FEditText;
    const int start = SelStart();
    t.replace(start, SelLength(), s);
    const int caret = start + int(s.size());
    SetEditText(t, caret, caret);
}

TRect TSkComboBox::TextRect() const
{
    // A visible flat frame takes 1 pixel and any other frame 2. There are 2 more pixels of padding
    // on the left, and the button's width is kept clear when a button is shown.
    const int frame = FFrameVisible && FFrameStyle == fsFlat ? 1 : 2;
    const TRect r = BoxRect();
    const int right = r.Right - frame - (HasButton() ? kButtonWidth : 0);
    return Rect(r.Left + frame + 2, r.Top + frame, right - 1, r.Bottom - frame);
}

// The nearest character boundary wins: x falls before character i when it lies left of that
// character's midpoint. For example, if "a" is 8 wide, left+3 gives 0 and left+5 gives 1.
int TSkComboBox::CaretAt(int x) const
{
    const QFont f = Font().ToQFont();
    const int left = TextRect().Left;
    for (int i = 0; i < FEditText.size(); ++i) {
        const int a = CurrentTextMetrics().Width(f, FEditText.left(i));
        const int b = CurrentTextMetrics().Width(f, FEditText.left(i + 1));
        if (x < left + (a + b) / 2)
            return i;
    }
    return int(FEditText.size());
}

void TSkComboBox::PaintEditText(TCanvas& c, TRect text)
{
    const QFont f = Font().ToQFont();
    const auto width = [&](int n) { return CurrentTextMetrics().Width(f, FEditText.left(n)); };
    c.Brush.Style = bsClear;
    c.DrawText(FEditText, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The selection and the caret are drawn only while the box is focused and enabled.
    if (!FFocused || !Enabled())
        return;
    // The height of "Pp" sets the height of the selection band and the caret line, centred in the
    // text rectangle.
    const int h = c.TextHeight(QStringLiteral("Pp"));
    const int top = text.Top + (text.Bottom - text.Top - h) / 2;
    if (SelLength() > 0) {
        const TRect sel =
            Rect(text.Left + width(SelStart()), top, text.Left + width(SelStart() + SelLength()), top + h);
        c.Brush.Style = bsSolid;
        c.Brush.Color = clHighlight;
        c.FillRect(sel);
        c.Font.SetColor(clHighlightText);
        c.Brush.Style = bsClear;
        // The selected part is redrawn over the highlight band in the highlight text colour.
        c.TextOut(sel.Left, top, FEditText.mid(SelStart(), SelLength()));
        return;
    }
    const int x = text.Left + width(FCaret);
    c.Pen.Color = Font().Color();
    c.Pen.Width = 1;
    c.MoveTo(x, top);
    c.LineTo(x, top + h);
}

void TSkComboBox::EditKeyDown(Word& Key, TShiftState Shift)
{
    // F4 and Alt+Down toggle the list. The key is consumed even in read-only mode, where nothing
    // opens.
    if (Key == VK_F4 || (Key == VK_DOWN && (Shift & ssAlt))) {
        if (!FReadOnly)
            SetDroppedDown(!DroppedDown());
        Key = 0;
        return;
    }
    TControl::KeyDown(Key, Shift);
    // A Key zeroed by the base handling stops everything below.
    if (Key == 0)
        return;
    // Any other key drops a pending Enter, so a later SetText completes again.
    if (Key != VK_RETURN)
        FEnterPressed = false;
    if (IsNavigation(Key)) {
        FSearch.clear();
        if (FReadOnly)
            return;
        // Steps stop at the first and last item. Page Up/Down only clear the search.
        if (Key == VK_DOWN && FItemIndex + 1 < Count())
            UserSelect(FItemIndex + 1);
        else if (Key == VK_UP && FItemIndex > 0)
            UserSelect(FItemIndex - 1);
        return;
    }
    if (Key == VK_HOME || Key == VK_END || Key == VK_LEFT || Key == VK_RIGHT) {
        // Moving the caret makes the whole current text the search string, so Backspace and typing
        // work on what is shown.
        FSearch = FEditText;
        EditMoveCaret(Key, Shift);
    } else if (Key == VK_DELETE) {
        // Without AllowEdit, Delete works only when the whole text is selected.
        if (!FReadOnly && (FAllowEdit || SelLength() == FEditText.size()))
            EditDelete();
    } else if ((Shift & ssCtrl) && (Key == 'C' || Key == 'V' || Key == 'X')) {
        EditClipboard(Key);
    } else if (Key == VK_INSERT && (Shift & ssShift)) {
        EditClipboard('V');
    } else if (Key == VK_INSERT && (Shift & ssCtrl)) {
        EditClipboard('C');
    }
}

void TSkComboBox::EditMoveCaret(Word Key, TShiftState Shift)
{
    int caret = FCaret;
    // With Shift the anchor stays and the selection grows. Without Shift, a selection collapses to
    // its left end on Left and its right end on Right: a selection 2..5 with Left puts the caret
    // at 2.
    if (Key == VK_HOME)
        caret = 0;
    else if (Key == VK_END)
        caret = int(FEditText.size());
    else if (!(Shift & ssShift) && SelLength() > 0)
        caret = Key == VK_LEFT ? SelStart() : SelStart() + SelLength();
    else
        caret = std::clamp(caret + (Key == VK_LEFT ? -1 : 1), 0, int(FEditText.size()));
    SetEditText(FEditText, (Shift & ssShift) ? FSelAnchor : caret, caret);
}

void TSkComboBox::EditDelete()
{
    QString rest = FEditText;
    rest.remove(SelStart(), SelLength());
    FSearch = rest;
    // With no selection, the caret moves one place so the next character is selected. For example,
    // "abc" with the caret at 1 becomes "ac".
    if (SelLength() == 0 && FCaret < FEditText.size())
        FCaret = FCaret + 1; // the character after the caret
    ReplaceSel(QString());
    EditChanged();
}

void TSkComboBox::EditClipboard(Word Key)
{
    QClipboard* clip = QApplication::clipboard();
    // Copying works even in read-only mode or without AllowEdit; cutting and pasting do not.
    if (Key == 'C') {
        if (SelLength() > 0)
            clip->setText(FEditText.mid(SelStart(), SelLength()));
        return;
    }
    if (FReadOnly || !FAllowEdit)
        return;
    if (Key == 'X') {
        if (SelLength() == 0)
            return;
        clip->setText(FEditText.mid(SelStart(), SelLength()));
        ReplaceSel(QString());
        // The text left after the cut is the search string; completing it again would undo the cut.
        FSearch = FEditText;
        EditChanged();
        return;
    }
    // Only the pasted text's first line is used, with carriage returns removed.
    const QString pasted = clip->text().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    ReplaceSel(pasted);
    // A paste that starts an item is completed by MatchText, which fires its events. Otherwise the
    // text stays as pasted and OnChange fires.
    if (FAutoComplete && MatchText(FEditText))
        return;
    FSearch = FEditText;
    EditChanged();
}

void TSkComboBox::EditKeyPress(QChar& Key)
{
    if (FReadOnly)
        return; // copying goes through the key-down
    if (Key != QChar(VK_RETURN))
        FEnterPressed = false;
    // Enter chooses the highlighted row of the open list and marks Enter as pressed for the next
    // SetText.
    if (Key == QChar(VK_RETURN)) {
        FEnterPressed = true;
        if (DroppedDown() && FList && FList->currentRow() >= 0)
            SelectByUser(FList->currentRow());
        return;
    }
    if (Key == QChar(VK_ESCAPE)) {
        FSearch.clear();
        CloseList(false);
        return;
    }
    // Control characters other than Backspace are ignored.
    if (Key != QChar(VK_BACK) && Key.unicode() < 32)
        return;
    TControl::KeyPress(Key);
    if (Key.isNull())
        return;
    if (Key == QChar(VK_BACK))
        EditBackspace();
    else
        EditType(Key);
}

void TSkComboBox::EditChanged()
{
    StoreItemIndex(IndexOf(FEditText));
    // OnChange may destroy the box, so the value is taken only if the box still exists.
    QPointer<TSkComboBox> guard(this);
    if (OnChange)
        OnChange(this);
    if (guard)
        TakeUserValue();
}

bool TSkComboBox::MatchText(const QString& text)
{
    // An empty text, or a text that starts no item, returns false and changes nothing.
    const int i = text.isEmpty() ? -1 : FindClosest(text);
    if (i < 0)
        return false;
    const bool changed = i != FItemIndex;
    StoreItemIndex(i);
    FSearch = text;
    const QString shown = FKeepSearchCase ? text + FItems[i].mid(text.size()) : FItems[i];
    SetEditText(shown, int(text.size()), int(shown.size())); // the completed rest selected
    QPointer<TSkComboBox> guard(this);
    FireClickChange();
    // OnMatch fires only when the completion selects a different item than before.
    if (guard && changed && OnMatch)
        OnMatch(this);
    return true;
}

void TSkComboBox::EditType(QChar ch)
{
    if (!FAutoComplete) {
        if (FAllowEdit) {
            ReplaceSel(QString(ch));
            EditChanged();
        }
        return;
    }
    // The wanted search is the search string with the selection replaced by the key. Suppose
    // FSearch is "ba" and "Banana" is shown with 2..6 selected: typing 'n' gives start 2, removing
    // from 2 leaves "ba", and inserting gives "ban".
    const QString before = FSearch;
    QString wanted = FSearch;
    const int start = std::min(SelStart(), int(wanted.size()));
    wanted.remove(start, SelLength());
    wanted.insert(start, ch);
    if (MatchText(wanted))
        return;
    // With no match and no free editing, the key is refused and the search string is restored.
    if (!FAllowEdit) {
        if (FBeepOnInvalidKey)
            Beep();
        FSearch = before;
        return;
    }
    // Typed as it is: the text is the search string as it was before this key, with the key at the caret.
    const int caret = std::min(SelStart(), int(before.size()));
    SetEditText(before, caret, caret);
    ReplaceSel(QString(ch));
    FSearch = FEditText; // so the next key adds to what was typed
    EditChanged();
}

void TSkComboBox::EditBackspace()
{
    if (!FAutoComplete) {
        if (!FAllowEdit)
            return;
        if (SelLength() == 0 && FCaret > 0)
            FSelAnchor = FCaret - 1;
        ReplaceSel(QString());
        EditChanged();
        return;
    }
    // If nothing has been typed yet, the shown text is taken as the search string.
    if (FSearch.isEmpty() && !FEditText.isEmpty())
        FSearch = FEditText; // a text chosen from the list or set from code is edited as it stands
    if (FSearch.isEmpty()) {
        if (FBeepOnInvalidKey)
            Beep();
        return;
    }
    const int start = SelStart();
    // The selection starts where the typed part ends, so the completed tail is selected. The
    // search drops its last character: "ban" showing "Banana" becomes "ba", which is then matched
    // again.
    if (start == FSearch.size())
        FSearch.chop(1);
    else if (!FAllowEdit) {
        if (FBeepOnInvalidKey)
            Beep();
        return;
    } else if (SelLength() > 0)
        FSearch.remove(start, SelLength());
    else if (start > 0)
        FSearch.remove(start - 1, 1);
    // Erasing the last character clears the selection and the text, and fires OnClick and
    // OnChange.
    if (FSearch.isEmpty()) {
        StoreItemIndex(-1);
        SetEditText(QString(), 0, 0);
        FireClickChange();
        return;
    }
    if (FAutoComplete && MatchText(FSearch))
        return;
    // With no item matching the shortened search, it is shown as typed with the caret at its end.
    SetEditText(FSearch, int(FSearch.size()), int(FSearch.size()));
    EditChanged();
}

} // namespace sk
