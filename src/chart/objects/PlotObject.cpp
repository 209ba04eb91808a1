/*
 * Implements the chart object base: a static property table, setters that report through OnChange
 * and OnRename, and an insert and dispose cycle driven by OnInsert and OnRemove. Mouse and key
 * input from the managers runs through the i* methods into overridable Do* hooks, and chart events
 * go out through FireEvent to the owner's DoPlotEvent, tagged with the master's KindIndex. Layout
 * objects add a draw rectangle, a start and stop percent range, and zero-padded sort keys. The
 * button adds a down state, group clicks and a timer that repeats clicks while it is held.
 */
#include "chart/objects/PlotObject.h"

#include "chart/objects/MasterManager.h"

#include <cmath>

namespace chart
{

using namespace fw;

QString TcPlotOwner::TranslateText(const QString& Text)
{
    // Replacement text comes from the master's translation manager.
    return Master().TranslationManager()->FindReplacement(Text);
}

// TcPlotObject.

TcPlotObject::TcPlotObject(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : FOwner(AOwner), FHandlers(handlers)
{
}

TcPlotObject::~TcPlotObject() = default;

const TPropertyTable& TcPlotObject::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcPlotObject::ClassTable()
{
    // The table is built once, on the first call; its defaults are an empty Name, Visible,
    // Enabled, PopupEnabled and CanFocus set to true, and Layer 100.
    static const TPropertyTable table = [] {
        TPropertyTable t;
        t.String("Name", &TcPlotObject::Name, &TcPlotObject::SetName, QString());
        t.Boolean("Visible", &TcPlotObject::Visible, &TcPlotObject::SetVisible, true);
        t.Boolean("Enabled", &TcPlotObject::Enabled, &TcPlotObject::SetEnabled, true);
        t.Ordinal("Layer", "Integer", &TcPlotObject::Layer, &TcPlotObject::SetLayer, 100);
        t.Boolean("PopupEnabled", &TcPlotObject::PopupEnabled, &TcPlotObject::SetPopupEnabled, true);
        t.Boolean("CanFocus", &TcPlotObject::CanFocus, &TcPlotObject::SetCanFocus, true);
        return t;
    }();
    return table;
}

void TcPlotObject::ClearNotifications()
{
    FHandlers.OnRemove = nullptr;
    FHandlers.OnChange = nullptr;
    OnLayoutChange = nullptr;
}

void TcPlotObject::SetName(const QString& Value)
{
    // An equal name returns early, so no rename or change event fires; FNameOld holds the old name
    // before OnRename runs.
    if (Value == FName)
        return;
    FNameOld = FName;
    FName = Value;
    if (FHandlers.OnRename)
        FHandlers.OnRename(this);
    DoChange();
}

void TcPlotObject::SetVisible(bool Value)
{
    SetBooleanValue(Value, FVisible, &TcPlotObject::DoChange);
}

void TcPlotObject::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // Disabling ends any press and deselects the object, so it loses focus and gets no further
    // routed input.
    if (!Value) {
        FMouseDown = false;
        SetUserSelected(false);
    }
    DoChange();
}

void TcPlotObject::SetUserSelected(bool Value)
{
    if (Value == FUserSelected)
        return;
    FUserSelected = Value;
    // The repaint request comes before the focus hooks; selecting runs DoSetFocus, then
    // DoGotFocus.
    DoInvalidateNow();
    if (!Value) {
        DoLostFocus();
    } else {
        DoSetFocus();
        DoGotFocus();
    }
}

void TcPlotObject::DoChange()
{
    if (FHandlers.OnChange)
        FHandlers.OnChange(this);
}

void TcPlotObject::DoLayoutChange()
{
    // A layout change is also a change: OnLayoutChange fires first, then OnChange.
    if (OnLayoutChange)
        OnLayoutChange(this);
    DoChange();
}

void TcPlotObject::DoInsert()
{
    if (FHandlers.OnInsert)
        FHandlers.OnInsert(this);
}

void TcPlotObject::Dispose()
{
    // OnRemove lets the manager drop the object and is then cleared, with the others after the
    // layout change. A second Dispose therefore finds every handler empty and does nothing.
    if (FHandlers.OnRemove)
        FHandlers.OnRemove(this);
    FHandlers.OnRemove = nullptr;
    DoLayoutChange();
    ClearNotifications();
}

void FreeObject(TcPlotObject* Object)
{
    // A null pointer is ignored; otherwise handlers fire before deletion.
    if (!Object)
        return;
    Object->Dispose();
    delete Object;
}

void TcPlotObject::DoRename()
{
    // Fires the same events as a rename without changing the name.
    if (FHandlers.OnRename)
        FHandlers.OnRename(this);
    DoChange();
}

void TcPlotObject::DoInvalidateNow()
{
    if (OnInvalidateNow)
        OnInvalidateNow(this);
}

void TcPlotObject::DoSetFocus()
{
    if (OnSetFocus)
        OnSetFocus(this);
}

void TcPlotObject::DoEdit()
{
    if (OnEdit)
        OnEdit(this);
}

QString TcPlotObject::TranslateText(const QString& Text) const
{
    // Without an owner the text comes back unchanged.
    return FOwner ? FOwner->TranslateText(Text) : Text;
}

void TcPlotObject::GetAxisPixels(int X, int Y, int& XAxisPixels, int& YAxisPixels) const
{
    // Example: with reversed axes, (10, 20) gives XAxisPixels 20 and YAxisPixels 10.
    XAxisPixels = FXYAxesReversed ? Y : X;
    YAxisPixels = FXYAxesReversed ? X : Y;
}

TcPlotMouseData TcPlotObject::MouseData(int X, int Y) const
{
    TcPlotMouseData m;
    m.X = X;
    m.Y = Y;
    GetAxisPixels(X, Y, m.XAxisPixels, m.YAxisPixels);
    return m;
}

bool TcPlotObject::HitTest(int X, int Y)
{
    return iHitTest(MouseData(X, Y));
}

int TcPlotObject::KindIndex() const
{
    // Gives -1 when there is no owner.
    return FOwner ? FOwner->Master().KindIndex(this) : -1;
}

// Without an owner nothing fires and *cancel is left untouched.
void TcPlotObject::FireEvent(TcPlotEventKind Kind, std::initializer_list<double> values, bool* cancel)
{
    if (!FOwner)
        return;
    TcPlotEvent e{Kind, this, KindIndex()};
    int i = 0;
    // Only the first four values are copied; any extra ones are dropped.
    for (double v : values)
        if (i < 4)
            e.Values[i++] = v;
    FOwner->DoPlotEvent(e);
    if (cancel)
        *cancel = e.Cancel;
}

void TcPlotObject::FireEvent(TcPlotEvent& Event)
{
    if (!FOwner)
        return;
    // Overwrites Object and Index, whatever the caller set.
    Event.Object = this;
    Event.Index = KindIndex();
    FOwner->DoPlotEvent(Event);
}

void TcPlotObject::FireClickOnRelease(const TcPlotMouseData& M, const TRect& Area)
{
    // A click needs a press on this object and a release inside Area; the double-click flag turns
    // it into DblClick.
    if (FMouseDown && Area.Contains({M.X, M.Y}))
        FireEvent(M.DblClickActive ? TcPlotEventKind::DblClick : TcPlotEventKind::Click);
}

int TcPlotObject::CustomizeMouseCursor(int Cursor)
{
    // A handler may change MouseCursor; with no owner the cursor passed in is returned.
    TcPlotEvent e{TcPlotEventKind::GetMouseCursor};
    e.MouseCursor = Cursor;
    FireEvent(e);
    return e.MouseCursor;
}

void TcPlotObject::iMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y, int ScreenX, int ScreenY,
                              TcPopupMenu*)
{
    // Disabled objects ignore presses. A button other than left or right sets no press state, but
    // still fires MouseDown on a hit.
    if (!FEnabled)
        return;
    TcPlotMouseData m = MouseData(X, Y);
    m.Button = Button;
    m.Shift = Shift;
    m.ScreenX = ScreenX;
    m.ScreenY = ScreenY;
    FMouseDownPopup = false;
    if (Button == mbRight) {
        // Only a right press with popups enabled arms the popup for the matching release.
        FMouseDownPopup = FPopupEnabled;
        FMouseDown = true;
        DoMouseRight(m);
    } else if (Button == mbLeft) {
        FMouseDown = true;
        DoMouseLeft(m);
    }
    if (iHitTest(m))
        FireEvent(TcPlotEventKind::MouseDown, {double(Button), double(Shift), double(X), double(Y)});
}

void TcPlotObject::iMouseMove(TcHintData& Hint, TShiftState Shift, int X, int Y, int ScreenX, int ScreenY,
                              bool DblClickActive)
{
    TcPlotMouseData m = MouseData(X, Y);
    m.DblClickActive = DblClickActive;
    m.Shift = Shift;
    m.ScreenX = ScreenX;
    m.ScreenY = ScreenY;
    // While pressed, movement goes to DoMouseMove; otherwise it feeds the hint.
    if (FMouseDown)
        DoMouseMove(m);
    else
        DoMouseHint(m, Hint);
    if (iHitTest(m))
        FireEvent(TcPlotEventKind::MouseMove, {double(Shift), double(X), double(Y)});
}

void TcPlotObject::iMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, int ScreenX, int ScreenY,
                            bool DblClickActive, TcPopupMenu* Menu)
{
    TcPlotMouseData m = MouseData(X, Y);
    m.DblClickActive = DblClickActive;
    m.Button = Button;
    m.Shift = Shift;
    m.ScreenX = ScreenX;
    m.ScreenY = ScreenY;
    // The popup needs an armed right press and a release over the object; a handler can cancel it
    // through the Popup event, and a null Menu shows nothing.
    if (FMouseDownPopup && iHitTest(m)) {
        bool cancel = false;
        FireEvent(TcPlotEventKind::Popup, {double(ScreenX), double(ScreenY)}, &cancel);
        if (!cancel && Menu) {
            FillPopupMenu(*Menu);
            Menu->Popup(ScreenX, ScreenY);
        }
    }
    FMouseDownPopup = false;
    // The press ends even when a handler of the release fails.
    struct Release {
        bool& down;
        ~Release() { down = false; }
    } release{FMouseDown};
    DoMouseUp(m);
    // MouseUp fires only when DoMouseUp left FMouseDown set; TcPlotButton::DoMouseUp clears it, so
    // buttons never fire this event.
    if (FMouseDown) {
        FMouseDown = false;
        FireEvent(TcPlotEventKind::MouseUp, {double(Button), double(Shift), double(X), double(Y)});
    }
}

bool TcPlotObject::iMouseWheel(int WheelDelta, TShiftState Shift, TPoint MousePos)
{
    // The hook runs first, and the event fires whether or not the hook handled the wheel.
    const bool result = DoMouseWheel(WheelDelta, Shift, MousePos.X, MousePos.Y);
    FireEvent(TcPlotEventKind::MouseWheel,
              {double(WheelDelta), double(Shift), double(MousePos.X), double(MousePos.Y)});
    return result;
}

void TcPlotObject::iKeyDown(Word& Key, TShiftState Shift, TcPopupMenu* Menu)
{
    // Accepts key 0x79 with Shift (the shiftF10 test) or key 0x5D with any shift state, and only
    // when popups are enabled.
    const bool shiftF10 = Key == 0x79 && (Shift & ssShift);
    if (!(shiftF10 || Key == 0x5D) || !FPopupEnabled)
        return;
    bool cancel = false;
    FireEvent(TcPlotEventKind::Popup, {0, 0}, &cancel);
    if (cancel || !Menu)
        return;
    FillPopupMenu(*Menu);
    TPoint centre;
    // The menu is filled even when PopupCentre gives no point, but it is then not shown.
    if (PopupCentre(centre))
        Menu->Popup(centre.X, centre.Y);
}

TcPlotObject* TcPlotObject::GetMouseOverObject(int, int)
{
    FMouseOverObject = this;
    return this;
}

int TcPlotObject::GetMouseCursor(TPoint P)
{
    // On the first call the object records itself and returns 0; after that it asks the recorded
    // object when that is another one.
    if (!FMouseOverObject) {
        FMouseOverObject = this;
        return 0;
    }
    if (FMouseOverObject != this)
        return FMouseOverObject->GetMouseCursor(P);
    return 0;
}

void TcPlotObject::AddEditMenuItem(TcPopupMenu& Menu)
{
    // Nothing is added unless the user may edit; the item calls back into this object, through
    // DoEdit to OnEdit.
    if (!FUserCanEdit)
        return;
    TcMenuItem item;
    item.Caption = TranslateText(QStringLiteral("Edit..."));
    item.OnClick = [this] { DoEdit(); };
    Menu.Items.push_back(std::move(item));
}

// TcPlotManagerObject.

TcPlotManagerObject::TcPlotManagerObject(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotObject(AOwner, handlers)
{
    // Managed objects need an owner and all four handlers, or construction throws.
    CheckHandlers(AOwner, handlers, "Owner must be assigned");
}

void CheckHandlers(const void* owner, const TcPlotHandlers& handlers, const char* ownerMessage)
{
    // The checks run in the order owner, OnChange, OnInsert, OnRemove, OnRename, and the first one
    // missing is named in the exception.
    if (!owner)
        throw EChartError(QString::fromLatin1(ownerMessage));
    if (!handlers.OnChange)
        throw EChartError(QStringLiteral("OnChange event handler can not be null"));
    if (!handlers.OnInsert)
        throw EChartError(QStringLiteral("OnInsert event handler can not be null"));
    if (!handlers.OnRemove)
        throw EChartError(QStringLiteral("OnRemove event handler can not be null"));
    if (!handlers.OnRename)
        throw EChartError(QStringLiteral("AOnRename event handler can not be null"));
}

// TcPlotLayoutObject.

TcPlotLayoutObject::TcPlotLayoutObject(TcPlotOwner* AOwner, const TcPlotHandlers& handlers)
    : TcPlotManagerObject(AOwner, handlers)
{
}

const TPropertyTable& TcPlotLayoutObject::PropertyTable() const
{
    return ClassTable();
}

const TPropertyTable& TcPlotLayoutObject::ClassTable()
{
    static const TPropertyTable table = [] {
        // Starts from the base table, so layout objects stream the base properties and then these.
        TPropertyTable t(&TcPlotObject::ClassTable());
        using L = TcPlotLayoutObject;
        t.Boolean("Horizontal", &L::Horizontal, &L::SetHorizontal, false);
        t.Ordinal("ZOrder", "Integer", &L::ZOrder, &L::SetZOrder, 0, 0, 999);
        t.Float("StartPercent", &L::StartPercent, &L::SetStartPercent, 0, 0, 100);
        t.Float("StopPercent", &L::StopPercent, &L::SetStopPercent, 100, 0, 100);
        return t;
    }();
    return table;
}

void TcPlotLayoutObject::SetStartPercent(double Value)
{
    // Keeps Stop at least 1 above Start; Stop is written directly. Example: Start 30 with Stop
    // 30.5 moves Stop to 31; Start 99.5 with Stop 100 ends as Start 99 and Stop 100.
    Value = std::clamp(Value, 0.0, 100.0);
    if (FStopPercent - Value < 1) {
        FStopPercent = Value + 1;
        if (FStopPercent > 100) {
            FStopPercent = 100;
            Value = 99;
        }
    }
    SetDoubleValue(Value, FStartPercent, &TcPlotObject::DoChange);
}

void TcPlotLayoutObject::SetStopPercent(double Value)
{
    Value = std::clamp(Value, 0.0, 100.0);
    // Example: Stop 0.5 with Start 0 would put Start at -0.5, so the result is Start 0 and Stop 1.
    if (Value - FStartPercent < 1) {
        FStartPercent = Value - 1;
        if (FStartPercent < 0) {
            FStartPercent = 0;
            Value = 1;
        }
    }
    SetDoubleValue(Value, FStopPercent, &TcPlotObject::DoChange);
}

void TcPlotLayoutObject::SetStartStopPercent(double Start, double Stop)
{
    // Neither clamped nor kept 1 apart; both are written, then one change fires.
    FStartPercent = Start;
    FStopPercent = Stop;
    DoChange();
}

void TcPlotLayoutObject::SetDrawRect(const TRect& r)
{
    // Stores the rectangle without firing any event.
    FLeft = r.Left;
    FTop = r.Top;
    FRight = r.Right;
    FBottom = r.Bottom;
}

void TcPlotLayoutObject::SetLayoutRect(const TRect& r)
{
    FLayoutLeft = r.Left;
    FLayoutTop = r.Top;
    FLayoutRight = r.Right;
    FLayoutBottom = r.Bottom;
}

namespace
{
QString Padded(long long v, int width)
{
    // Fixed-width digits make text order match number order for non-negative values: Layer 100
    // gives "000100".
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}
} // namespace

QString TcPlotLayoutObject::GetLayerKey() const
{
    return Padded(Layer(), 6);
}
QString TcPlotLayoutObject::GetZOrderKey() const
{
    return Padded(FZOrder, 3);
}
QString TcPlotLayoutObject::GetStartPercentKey() const
{
    // The start percent is rounded to a whole number and padded to three digits.
    return Padded(RoundHalfEven(FStartPercent), 3);
}

bool TcPlotLayoutObject::iHitTest(const TcPlotMouseData& M)
{
    return DrawRect().Contains({M.X, M.Y});
}

void TcPlotLayoutObject::DoInsert()
{
    // The object is filed first, then OnLayoutChange fires without an extra OnChange.
    TcPlotObject::DoInsert();
    if (OnLayoutChange)
        OnLayoutChange(this);
}

bool TcPlotLayoutObject::PopupCentre(TPoint& P) const
{
    // The centre of the draw rectangle, using integer division.
    P = {(FLeft + FRight) / 2, (FTop + FBottom) / 2};
    return true;
}

// TcPlotButton.

TcPlotButton::TcPlotButton(TcPlotOwner* AOwner) : TcPlotObject(AOwner, {})
{
    // Buttons get empty handlers, so DoChange and the insert and remove calls do nothing for them.
    SetEnabled(true);
}

TcPlotButton::~TcPlotButton()
{
    // Stops any repeat timer still running.
    FreeTimer();
}

void TcPlotButton::SetDrawRect(const TRect& r)
{
    FLeft = r.Left;
    FTop = r.Top;
    FRight = r.Right;
    FBottom = r.Bottom;
}

void TcPlotButton::SetDown(bool Value)
{
    // An equal value is ignored; otherwise a repaint is requested before OnDownChange.
    if (Value == FDown)
        return;
    FDown = Value;
    DoInvalidate();
    if (OnDownChange)
        OnDownChange(this);
}

void TcPlotButton::SetEnabled(bool Value)
{
    // Disabling also stops auto-repeat.
    TcPlotObject::SetEnabled(Value);
    if (!Value)
        FreeTimer();
}

bool TcPlotButton::iHitTest(const TcPlotMouseData& M)
{
    return DrawRect().Contains({M.X, M.Y});
}

void TcPlotButton::DoInvalidate()
{
    if (OnInvalidate)
        OnInvalidate(this);
}

void TcPlotButton::FreeTimer()
{
    FTimer.reset();
}

void TcPlotButton::DoMouseLeft(const TcPlotMouseData&)
{
    // The first repeat comes after 500 ms and later ones every 50 ms; an existing timer is reused.
    if (FTimerEnabled) {
        if (!FTimer)
            FTimer = std::make_unique<TTimer>();
        FTimer->SetInterval(500);
        FTimer->OnTimer = [this](TTimer*) { TimerEvent(); };
        FTimer->SetEnabled(true);
        FFirstTimerMessage = true;
    }
    DoInvalidate();
}

void TcPlotButton::TimerEvent()
{
    // Only the first tick shortens the interval from 500 to 50.
    if (FFirstTimerMessage) {
        FTimer->SetInterval(50);
        FFirstTimerMessage = false;
    }
    if (OnClick)
        GuardChartCall("button repeat", [this] { OnClick(this); });
    DoInvalidate();
}

void TcPlotButton::DoMouseUp(const TcPlotMouseData& M)
{
    // A release without a press is ignored; the press is cleared here, before the timer stops.
    if (!FMouseDown)
        return;
    FMouseDown = false;
    FreeTimer();
    DoInvalidate();
    if (DrawRect().Contains({M.X, M.Y})) {
        // OnGroupClick fires before OnClick, and only for a nonzero group index; both need the
        // release inside the rectangle.
        if (FGroupIndex != 0 && OnGroupClick)
            OnGroupClick(this);
        if (OnClick)
            OnClick(this);
    }
}

} // namespace chart
