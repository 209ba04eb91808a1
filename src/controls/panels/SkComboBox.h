// TSkComboBox: the flat drop-down selector. Setting ItemIndex or Text from code fires nothing; a choice by
// the user (list, keys, wheel, incremental search) fires OnClick then OnChange. In the list style typed
// characters search the items by prefix; the search text is forgotten 1500 ms after the last key (timer
// service). The drop-down style has an edit part that completes what is typed from the items (AutoComplete,
// AllowEdit, KeepSearchCase). The box draws itself (flat button, custom frame, the edit's selection and
// caret); the list drops down as a popup. The simple style keeps its list shown below the edit part; the
// two owner-drawn styles draw each item through DrawItem (OnDrawItem or the item's text) at ItemHeight.
// UI thread only.
#pragma once

#include "controls/panels/SkCommon.h"
#include "framework/Control.h"
#include "runtime/Timer.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <functional>

class QKeyEvent;
class QListWidget;

namespace sk
{

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
// The item data of a deleted item, before it is cleared.
using TDeleteItemEvent = std::function<void(fw::TControl* Sender, void* ItemData)>;
// An owner-drawn item's state: selected (drawn in the highlight colours), focused, in the box itself.
enum TOwnerDrawStateFlag : unsigned { odSelected = 1, odFocused = 2, odComboBoxEdit = 4 };
using TOwnerDrawState = unsigned;
class TSkComboBox;
// Draws item Index into Rect; the canvas holds the control's font and brush (the highlight colours for a
// selected item).
using TDrawItemEvent =
    std::function<void(TSkComboBox* Control, TCanvas& Canvas, int Index, TRect Rect, TOwnerDrawState State)>;

class TSkComboBox : public fw::TControl
{
  public:
    explicit TSkComboBox(QWidget* parent = nullptr);
    bool WantsChars() const override { return true; }
    ~TSkComboBox() override;

    const QStringList& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    void Add(const QString& s) { InsertObject(Count(), s, nullptr); }
    void AddObject(const QString& s, void* data) { InsertObject(Count(), s, data); }
    void Insert(int index, const QString& s) { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const QString& s, void* data);
    // Deleting fires OnDeleteItem for an item that carries data.
    void Delete(int index);
    void* Objects(int index) const
    {
        return index >= 0 && index < FObjects.size() ? FObjects[index] : nullptr;
    }
    void ClearItems();
    int IndexOf(const QString& s) const;
    int ItemIndex() const { return FItemIndex; }
    // From code: no event.
    void SetItemIndex(int index);
    QString Text() const;
    // From code: no event. In the drop-down style with AutoComplete the closest item is selected and the
    // completed rest highlighted.
    void SetText(const QString& text);
    // Sets the text with the completion suspended.
    void ForceText(const QString& text);

    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle v);
    // The height of an item; applied (list rows, and the box at ItemHeight + 6) in the owner-drawn styles.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int v);
    // Drop-down style: a printable key is refused with a beep when the text has MaxLength characters and
    // nothing is selected (0: no limit).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int v) { FMaxLength = std::max(v, 0); }
    // A typed key but Backspace, Escape and Tab drops the list down; Tab closes it.
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool v) { FAutoDropDown = v; }
    // The owner-drawn styles' item drawing: the canvas takes the font and brush, a selected item the
    // highlight colours and a focus rectangle; an empty box gets the focus rectangle when selected and
    // is filled otherwise.
    void DrawItem(TCanvas& c, int index, TRect rect, TOwnerDrawState state);
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool v) { FAutoComplete = v; }
    bool AllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool v) { FAllowEdit = v; }
    bool KeepSearchCase() const { return FKeepSearchCase; }
    void SetKeepSearchCase(bool v) { FKeepSearchCase = v; }
    bool TabOnEnter() const { return FTabOnEnter; }
    void SetTabOnEnter(bool v) { FTabOnEnter = v; }
    // The edit part's selection (drop-down style); the caret stands at its end.
    int SelStart() const { return std::min(FSelAnchor, FCaret); }
    int SelLength() const { return std::abs(FCaret - FSelAnchor); }
    void SetSel(int start, int length);
    bool FindItem(const QString& text);
    bool FindClosestItem(const QString& text);
    int FindClosest(const QString& text) const;
    void ClearSearchString() { FSearch.clear(); }
    const QString& SearchString() const { return FSearch; }

    // Values parallel to the items. Setting them re-applies the current value.
    const QStringList& Values() const { return FValues; }
    void SetValues(const QStringList& values);
    // The value at index when it is not empty, else the item's text ("" outside the list).
    QString GetItemValue(int index) const;
    // The selected item's value, else the box's text.
    QString Value() const;
    // Selects the first item of that value (none: no selection); the same value again does nothing unless
    // forced. A user's choice sets it from the chosen item.
    void SetValue(const QString& v, bool force = false);
    void AddItemValue(const QString& item, const QString& value);
    void InsertItemValue(int index, const QString& item, const QString& value);
    void DeleteItemValue(int index);
    void ClearItemsValues();

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    void SetReadOnlyColor(TColor v)
    {
        FReadOnlyColor = v;
        UpdateColors();
    }
    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor v)
    {
        FDisabledColor = v;
        UpdateColors();
    }
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor v)
    {
        FFocusColor = v;
        UpdateColors();
    }
    // The colour shown when no special state applies.
    void SetNormalColor(TColor v);
    bool FlatButtons() const { return FFlatButtons; }
    void SetFlatButtons(bool v) { Set(FFlatButtons, v); }
    TColor FlatButtonColor() const { return FFlatButtonColor; }
    void SetFlatButtonColor(TColor v) { Set(FFlatButtonColor, v); }
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor v) { Set(FFrameColor, v); }
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle v) { Set(FFrameStyle, v); }
    bool FrameVisible() const { return FFrameVisible; }
    void SetFrameVisible(bool v) { Set(FFrameVisible, v); }
    bool BeepOnInvalidKey() const { return FBeepOnInvalidKey; }
    void SetBeepOnInvalidKey(bool v) { FBeepOnInvalidKey = v; }
    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int v) { FDropDownWidth = v; }
    int DropDownCount() const { return FDropDownCount; }
    // The width the list gets when it drops down.
    int ActualDropDownWidth() const;
    bool DroppedDown() const;
    // The drop-down list window (nullptr before the first drop-down); in the simple style the list below
    // the edit part.
    QListWidget* DropDownList() const { return FList; }
    void SetDroppedDown(bool v);

    fw::TNotifyEvent OnChange;
    fw::TNotifyEvent OnMatch;
    // The focus left an edit-style box whose text is not empty and is none of the items.
    fw::TNotifyEvent OnNotInList;
    fw::TNotifyEvent OnSelEndOk, OnSelEndCancel;
    TDeleteItemEvent OnDeleteItem;
    TDrawItemEvent OnDrawItem;
    // A user's choice from the list, as if clicked (the list calls it).
    void SelectByUser(int index);

  protected:
    void Paint(TCanvas& canvas) override;
    void MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y) override;
    void KeyDown(fw::Word& Key, fw::TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    bool DoMouseWheel(fw::TShiftState Shift, int WheelDelta, fw::TPoint MousePos) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void DoEnter() override;
    void DoExit() override;
    void EnabledChanged() override { UpdateColors(); }
    void ColorChanged() override;
    void Resized() override { LayOutSimpleList(); }
    void Click() override {} // clicks come from the selection only
    // The open list closes on Escape and on a press outside it (on the combo: without reopening).
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool EditStyle() const { return FStyle == csDropDown || FStyle == csSimple; }
    bool OwnerDrawn() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }
    // The box: the whole control, or in the simple style the edit part above the list.
    TRect BoxRect() const;
    bool HasButton() const { return !FReadOnly && FStyle != csSimple; }
    QListWidget* MakeList(QWidget* parent);
    void DropList();
    // The simple style's list: made, placed below the edit part and filled; gone in the other styles.
    void LayOutSimpleList();
    // The simple style's list takes the items and the selected item; called wherever they change.
    void SyncSimpleList();
    // Stores the selected item's index; the simple style's list shows it at once.
    void StoreItemIndex(int index);
    // The edit part shows item index's own text, to the case (the list styles always do).
    bool ShowsItemText(int index) const;
    // A key typed while the list is open goes to the box.
    bool ForwardListKey(QKeyEvent* e);
    void PaintButton(TCanvas& c, TRect& button, TRect inner);
    void UpdateColors();
    void UserSelect(int index);
    // The list styles' key: the incremental search.
    void SearchKeyPress(QChar& Key);
    // After a user's change: the stored value follows the selected item.
    void TakeUserValue();
    bool SearchAndSelect(const QString& text);
    void CloseList(bool chosen);
    void PostTab();
    void FireClickChange();
    // The drop-down style's edit part.
    void EditKeyDown(fw::Word& Key, fw::TShiftState Shift);
    void EditKeyPress(QChar& Key);
    void EditMoveCaret(fw::Word Key, fw::TShiftState Shift);
    void EditDelete();
    void EditBackspace();
    void EditType(QChar ch);
    void EditClipboard(fw::Word Key);
    bool MatchText(const QString& text);
    // The text was edited: the item it names (if any) is selected, OnChange fires.
    void EditChanged();
    // Replaces the selection by s, the caret after it.
    void ReplaceSel(const QString& s);
    void SetEditText(const QString& text, int anchor, int caret);
    int CaretAt(int x) const;
    fw::TRect TextRect() const;
    void PaintEditText(TCanvas& c, fw::TRect text);

    static constexpr int kButtonWidth = 17; // the scroll-bar width of the classic metrics
    QStringList FItems, FValues;
    QList<void*> FObjects;
    TComboBoxStyle FStyle = csDropDownList;
    bool FAutoComplete = true, FAllowEdit = true, FKeepSearchCase = false, FTabOnEnter = false;
    bool FEnterPressed = false;
    QString FEditText;
    int FSelAnchor = 0, FCaret = 0;
    int FItemIndex = -1;
    QString FSearch;
    fw::TTimer FSearchTimer;
    QString FValue;
    bool FInSetValue = false;
    int FItemHeight = 16, FMaxLength = 0;
    bool FAutoDropDown = false;
    bool FReadOnly = false;
    TColor FNormalColor = fw::clWindow, FReadOnlyColor = fw::clInfoBk, FDisabledColor = fw::clBtnFace,
           FFocusColor = fw::clWindow;
    bool FFlatButtons = false;
    TColor FFlatButtonColor = fw::clBtnFace, FFrameColor = fw::clBtnShadow;
    TFrameStyle FFrameStyle = fsFlat;
    bool FFrameVisible = false;
    bool FBeepOnInvalidKey = true;
    int FDropDownWidth = 0, FDropDownCount = 8;
    bool FMouseOver = false, FFocused = false, FUpdatingColor = false;
    QListWidget* FList = nullptr;
};

} // namespace sk
