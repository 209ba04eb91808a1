/*
 * Supplies the widgets of the chart's property editors and the form that shows them modally. Each
 * control keeps changes made by code apart from the user's through FBlockingEvents. Setters such
 * as SetSilently or SetAsInteger raise the flag or park the handlers, so only the user's edits
 * reach the control's OnChange or OnClick and NotifyUserChange, which calls UserChange on the
 * nearest enclosing TcCustomEditorForm. User handlers may destroy the control, so calls made after
 * them are fenced with QPointer guards. The event() overrides first hand Tab and Backtab to
 * HandleEditorTab.
 */
#include "chart/editor/EditorControls.h"

#include "chart/component/ChartDraw.h"
#include "chart/core/ChartError.h"
#include "chart/core/PropertyText.h"
#include "chart/editor/EditorDialogs.h"
#include "chart/editor/ValueConverter.h"
#include "framework/FloatFormat.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>

namespace chart
{

// ---- form ----

std::function<void(TcCustomEditorForm*)> TcCustomEditorForm::ModalRunner;

TcCustomEditorForm::TcCustomEditorForm(QWidget* parent) : fw::TForm(parent)
{
    // The flag makes the form a window of its own even when it has a parent widget.
    setWindowFlag(Qt::Window);
}

void TcCustomEditorForm::SetModalResult(int Value)
{
    // Setting a result while ShowModal runs hides the form, and that ends the wait loop there.
    FModalResult = Value;
    if (Value != mrNone && FInModal)
        hide();
}

int TcCustomEditorForm::ShowModal()
{
    // The result is reset first, so one left from an earlier showing does not end this one at
    // once.
    FModalResult = mrNone;
    FInModal = true;
    // A ModalRunner set on the class takes over the showing of every form. The result it leaves is
    // read below, and none counts as mrCancel.
    if (ModalRunner) {
        ModalRunner(this);
    } else {
        setWindowModality(Qt::ApplicationModal);
        show();
        QEventLoop loop;
        // Handlers run inside the loop may delete the form. The guard notices, and the function
        // then returns mrCancel without touching any member.
        QPointer<TcCustomEditorForm> guard(this);
        while (guard && isVisible() && FModalResult == mrNone)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (!guard)
            return mrCancel;
        hide();
    }
    FInModal = false;
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    return FModalResult;
}

void TcCustomEditorForm::closeEvent(QCloseEvent* e)
{
    // Closing the window without a result, such as from its title bar, counts as mrCancel.
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    fw::TForm::closeEvent(e);
}

TcCustomEditorForm* EditorFormOf(const QWidget* Control)
{
    // The search starts at the parent, so a form passed in is not its own editor form; the nearest
    // ancestor form wins.
    for (QWidget* w = Control ? Control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<TcCustomEditorForm*>(w))
            return f;
    return nullptr;
}

void NotifyUserChange(const QWidget* Control)
{
    if (TcCustomEditorForm* f = EditorFormOf(Control))
        f->UserChange();
}

bool HandleEditorTab(QWidget* Control, QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(Event);
    // Only plain Tab and Backtab are taken; with Ctrl or Alt held, the key goes on to the control.
    if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) ||
        (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // The focus moves backwards for Backtab, for Shift among the event's modifiers, or when
    // IsShiftKeyDown reports Shift held.
    const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) || IsShiftKeyDown();
    QWidget* window = Control->window();
    QWidget* w = Control;
    for (;;) {
        // The walk stops at the first widget of the same window that takes Tab focus, has no focus
        // proxy, and is enabled and shown. Reaching null or Control again leaves the focus where
        // it was.
        w = back ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == Control)
            break;
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            w->isEnabled() && w->isVisibleTo(window)) {
            w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            break;
        }
    }
    // The key is consumed even when no widget took the focus, so the control's own Tab handling
    // never sees it.
    k->accept();
    return true;
}

namespace
{

// Runs a handler of the user's; a failure is logged and goes no further.
template <class F> void UserHook(const char* where, F&& f)
{
    GuardChartCall(where, std::forward<F>(f));
}

void ShadeWidget(QWidget* w, bool enabled, QPalette::ColorRole role = QPalette::Base)
{
    // All three colour groups get the colour, so a disabled control shows clBtnFace instead of the
    // style's disabled colour.
    QPalette pal = w->palette();
    const QColor c = fw::ToQColor(enabled ? fw::clWindow : fw::clBtnFace);
    pal.setColor(QPalette::Active, role, c);
    pal.setColor(QPalette::Inactive, role, c);
    pal.setColor(QPalette::Disabled, role, c);
    w->setPalette(pal);
}

QString FloatText(double v)
{
    return QString::fromStdString(fw::FloatToStrF(v, fw::sffGeneral, 15, 0));
}

} // namespace

// ---- edit ----

TcComponentEditorEdit::TcComponentEditorEdit(QWidget* parent) : QLineEdit(parent)
{
    resize(121, 21);
    setFrame(true);
    // Nothing is reported while the text is set by code. A user's keystroke clears any refusal
    // mark before OnChange runs.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (FBlockingEvents)
            return;
        ClearRefused();
        if (OnChange)
            UserHook("edit change", [&] { OnChange(this); });
    });
}

void TcComponentEditorEdit::MarkRefused(const QString& Reason)
{
    FRefused.Show(Reason);
}

void TcComponentEditorEdit::ClearRefused()
{
    // When a refusal shows, it is cleared and the background is shaded back for the current
    // enabled state.
    if (!FRefused.Showing())
        return;
    FRefused.Clear();
    Shade(isEnabled());
}

void TcComponentEditorEdit::SetSilently(const QString& Value)
{
    // FOriginalText takes the new text too, so Commit finds nothing to report and Escape reverts
    // to this text.
    FBlockingEvents = true;
    setText(Value);
    FOriginalText = Value;
    FBlockingEvents = false;
}

void TcComponentEditorEdit::SetAsString(const QString& Value)
{
    SetSilently(Value);
}

int TcComponentEditorEdit::AsInteger() const
{
    const QString t = text().trimmed();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Values outside int are clamped to its ends: "3000000000" gives 2147483647.
    if (ok)
        return int(
            std::clamp<qlonglong>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // A whole number too long even for 64 bits.
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
    // Any other text, such as "12a" or an empty one, gives 0.
    if (digits.match(t).hasMatch())
        return t.startsWith(QLatin1Char('-')) ? std::numeric_limits<int>::min()
                                              : std::numeric_limits<int>::max();
    return 0;
}

void TcComponentEditorEdit::SetAsInteger(int Value)
{
    SetSilently(QString::number(Value));
}

double TcComponentEditorEdit::AsFloat() const
{
    const QString t = text().trimmed();
    // Empty or non-numeric text reads as 0, and TextToFloat lets a comma stand for the point.
    if (t.isEmpty())
        return 0;
    try {
        return TextToFloat(t);
    } catch (const EChartError&) {
        return 0;
    }
}

void TcComponentEditorEdit::SetAsFloat(double Value)
{
    SetSilently(FloatText(Value));
}

double TcComponentEditorEdit::AsDateTime() const
{
    return TextToDateTime(text().trimmed());
}

void TcComponentEditorEdit::SetAsDateTime(double Value)
{
    SetSilently(DateTimeToText(Value));
}

void TcComponentEditorEdit::SetStringWithEvent(const QString& Value)
{
    // setText is not blocked, so OnChange runs from textChanged. The form then hears of the
    // change, and Commit fires OnUpdate if the text differs from the last committed one.
    setText(Value);
    NotifyUserChange(this);
    Commit();
}

void TcComponentEditorEdit::SetIntegerWithEvent(int Value)
{
    SetStringWithEvent(QString::number(Value));
}

void TcComponentEditorEdit::SetDoubleWithEvent(double Value)
{
    SetStringWithEvent(FloatText(Value));
}

void TcComponentEditorEdit::Commit()
{
    if (text() == FOriginalText)
        return;
    // The baseline moves before OnUpdate runs, so a Commit re-entered from the handler finds
    // nothing new. The guard covers a handler that deletes the edit.
    FOriginalText = text();
    QPointer<TcComponentEditorEdit> guard(this);
    if (OnUpdate)
        UserHook("edit update", [&] { OnUpdate(this); });
    if (guard && !FBlockingEvents)
        NotifyUserChange(this);
}

void TcComponentEditorEdit::Shade(bool Enabled)
{
    ShadeWidget(this, Enabled);
}

void TcComponentEditorEdit::Enable()
{
    SetEnabled(true);
}

void TcComponentEditorEdit::Disable()
{
    // Text and baseline are cleared with events blocked, so neither OnChange nor a later Commit
    // reports the clearing.
    FBlockingEvents = true;
    setEnabled(false);
    clear();
    FOriginalText.clear();
    Shade(false);
    FBlockingEvents = false;
}

void TcComponentEditorEdit::DisableNoClear()
{
    // Like Disable, but the text stays and remains the committed baseline.
    FBlockingEvents = true;
    setEnabled(false);
    Shade(false);
    FBlockingEvents = false;
}

void TcComponentEditorEdit::SetEnabled(bool Value)
{
    setEnabled(Value);
    Shade(Value);
}

bool TcComponentEditorEdit::event(QEvent* e)
{
    return HandleEditorTab(this, e) || QLineEdit::event(e);
}

void TcComponentEditorEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter commits as leaving the field would, then selects the text if the edit survived the
        // handlers.
        QPointer<TcComponentEditorEdit> guard(this);
        Commit();
        if (guard)
            selectAll();
        e->accept();
        return;
    }
    case Qt::Key_Escape: {
        // Escape drops the typing and restores the last committed text without any event.
        const QString original = FOriginalText;
        SetSilently(original);
        selectAll();
        e->accept();
        return;
    }
    default:
        break;
    }
    // Any other key whose text is a newline is swallowed here instead of reaching QLineEdit.
    if (e->text() == QLatin1String("\n")) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TcComponentEditorEdit::focusOutEvent(QFocusEvent* e)
{
    QPointer<TcComponentEditorEdit> guard(this);
    // Leaving the field commits, and the base handler runs only if the edit still exists.
    Commit();
    if (guard)
        QLineEdit::focusOutEvent(e);
}

// ---- up-down ----

TcUpDown::TcUpDown(QWidget* parent) : fw::TControl(parent)
{
    SetBounds(0, 0, 15, 21);
    // Clicking the arrows leaves the focus in the associated edit.
    setFocusPolicy(Qt::NoFocus);
    FTimer.SetEnabled(false);
    FTimer.OnTimer = [this](fw::TTimer*) { TimerTick(); };
}

void TcUpDown::SetAssociate(TcComponentEditorEdit* Value)
{
    FAssociate = Value;
    // The control sits just right of the edit with the same top and height, keeping its own width.
    if (Value)
        SetBounds(Value->x() + Value->width(), Value->y(), Width(), Value->height());
}

int TcUpDown::AsInteger() const
{
    return FAssociate ? FAssociate->AsInteger() : 0;
}

void TcUpDown::SetAsInteger(int Value)
{
    SetValue(Value, false);
}

void TcUpDown::SetValue(long long Value, bool User)
{
    if (!FAssociate)
        return;
    // Min and Max both 0 mean no range. Otherwise the value is clamped to Min..Max, or to Min
    // alone when Max is below Min: with Min 0 and Max 10, 12 becomes 10.
    if (!(FMin == 0 && FMax == 0))
        Value = std::clamp<long long>(Value, FMin, std::max(FMin, FMax));
    // The value arrives as long long and leaves as int, so stepping past int's ends stops there.
    const int v =
        int(std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // A user's step goes through SetIntegerWithEvent and so fires OnChange, UserChange and
    // OnUpdate; a value set by code is silent.
    if (User)
        FAssociate->SetIntegerWithEvent(v);
    else
        FAssociate->SetAsInteger(v);
}

void TcUpDown::Step()
{
    // The increment is added when the up button is pressed and subtracted otherwise; long long
    // keeps the sum from overflowing at int's ends.
    const long long delta = FUpButtonPressed ? FIncrement : -(long long)FIncrement;
    SetValue((long long)AsInteger() + delta, true);
}

void TcUpDown::TimerTick()
{
    // The first repeat waits the 500 ms set on mouse down, and later ones come every 50 ms.
    if (FFirstTimerMessage) {
        FFirstTimerMessage = false;
        FTimer.SetInterval(50);
    }
    GuardChartCall("up-down repeat", [&] { Step(); });
}

fw::TRect TcUpDown::UpButtonRect(int Width, int Height)
{
    // At height 21 each button gets (21 - 1) / 2 = 10 rows: the up rectangle ends at 10 and the
    // down one starts at 11.
    return fw::Rect(0, 0, Width, (Height - 1) / 2);
}

fw::TRect TcUpDown::DownButtonRect(int Width, int Height)
{
    return fw::Rect(0, Height - (Height - 1) / 2, Width, Height);
}

void TcUpDown::UpdatePressed()
{
    const fw::TPoint p{FMouseDownX, FMouseDownY};
    // Pressed state follows the pointer, so sliding off a held button releases it and sliding back
    // presses it again.
    FUpButtonPressed = FMouseDown && UpButtonRect(Width(), Height()).Contains(p);
    FDownButtonPressed = FMouseDown && DownButtonRect(Width(), Height()).Contains(p);
}

void TcUpDown::MouseDown(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y)
{
    fw::TControl::MouseDown(Button, Shift, X, Y);
    // Only the left button on an enabled control steps. One step happens at once, and the timer
    // repeats it while the button is held.
    if (Button != fw::mbLeft || !isEnabled())
        return;
    FMouseDown = true;
    FMouseDownX = X;
    FMouseDownY = Y;
    UpdatePressed();
    FTimer.SetInterval(500);
    FTimer.SetEnabled(true);
    FFirstTimerMessage = true;
    QPointer<TcUpDown> guard(this);
    Step();
    // Step runs the user's handlers, which may delete the control.
    if (guard)
        update();
}

void TcUpDown::MouseMove(fw::TShiftState Shift, int X, int Y)
{
    fw::TControl::MouseMove(Shift, X, Y);
    FMouseDownX = X;
    FMouseDownY = Y;
    if (FMouseDown) {
        UpdatePressed();
        update();
    }
}

void TcUpDown::MouseUp(fw::TMouseButton Button, fw::TShiftState Shift, int X, int Y)
{
    // Releasing any button stops the repeat.
    FTimer.SetEnabled(false);
    FMouseDown = false;
    UpdatePressed();
    update();
    fw::TControl::MouseUp(Button, Shift, X, Y);
}

void TcUpDown::Enable()
{
    fw::TControl::SetEnabled(true);
    if (FAssociate)
        FAssociate->Enable();
    update();
}

void TcUpDown::Disable()
{
    fw::TControl::SetEnabled(false);
    // Disabling during a press stops the repeat as well.
    FTimer.SetEnabled(false);
    if (FAssociate)
        FAssociate->Disable();
    update();
}

void TcUpDown::Paint(fw::TCanvas& Canvas)
{
    Canvas.Brush.Color = fw::clBtnFace;
    Canvas.Brush.Style = fw::bsSolid;
    Canvas.FillRect(ClientRect());
    // Arrows scale with the control: 15 by 21 gives min(10, 15) / 7 = 1, a triangle 4 pixels wide
    // and 2 high.
    const int s = std::min(Height() / 2, Width()) / 7;
    const fw::TColor arrow = isEnabled() ? fw::clBlack : fw::TColor(8421504);
    auto button = [&](const fw::TRect& r, bool pressed, bool up) {
        DrawButtonFrame(Canvas, r, pressed ? 0 : 1);
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        Canvas.Pen.Color = arrow;
        Canvas.Brush.Color = arrow;
        if (up)
            Canvas.Polygon({{cx - 2 * s, cy + s}, {cx + 2 * s, cy + s}, {cx, cy - s}});
        else
            Canvas.Polygon({{cx - 2 * s, cy - s}, {cx + 2 * s, cy - s}, {cx, cy + s}});
    };
    button(UpButtonRect(Width(), Height()), FUpButtonPressed, true);
    button(DownButtonRect(Width(), Height()), FDownButtonPressed, false);
}

// ---- page control, button ----

TcComponentEditorPageControl::TcComponentEditorPageControl(QWidget* parent) : QTabWidget(parent) {}

void TcComponentEditorPageControl::SetTabIndex(int Value)
{
    // An index outside the tabs is ignored.
    if (Value >= 0 && Value < count())
        setCurrentIndex(Value);
}

QWidget* TcComponentEditorPageControl::AddPage(const QString& Caption)
{
    // addTab makes the tab widget the page's parent and owner.
    auto* page = new QWidget;
    addTab(page, Caption);
    return page;
}

bool TcComponentEditorPageControl::event(QEvent* e)
{
    return HandleEditorTab(this, e) || QTabWidget::event(e);
}

TcComponentEditorButton::TcComponentEditorButton(QWidget* parent) : QPushButton(parent)
{
    // Clicks go through Click, which the pickers override to run their dialog after OnClick.
    connect(this, &QPushButton::clicked, this, [this] { GuardChartCall("button click", [&] { Click(); }); });
}

void TcComponentEditorButton::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TcComponentEditorButton::event(QEvent* e)
{
    return HandleEditorTab(this, e) || QPushButton::event(e);
}

// ---- check box, radio group ----

TcComponentEditorCheckBox::TcComponentEditorCheckBox(QWidget* parent) : TcCheckBox(parent) {}

void TcComponentEditorCheckBox::SetAsBoolean(bool Value)
{
    // OnClick is parked and the flag raised, so the change that SetChecked sets off reaches
    // neither OnClick nor UserChange. Both are restored even when SetChecked raises.
    auto click = std::move(OnClick);
    OnClick = nullptr;
    FBlockingEvents = true;
    try {
        SetChecked(Value);
    } catch (...) {
        FBlockingEvents = false;
        OnClick = std::move(click);
        throw;
    }
    FBlockingEvents = false;
    OnClick = std::move(click);
}

void TcComponentEditorCheckBox::DoChange()
{
    QPointer<TcComponentEditorCheckBox> guard(this);
    TcCheckBox::DoChange();
    if (!guard)
        return;
    // The form hears of a user's change before OnClick runs; the radio group calls them the other
    // way round.
    if (!FBlockingEvents)
        NotifyUserChange(this);
    if (guard && OnClick)
        OnClick(this);
}

void TcComponentEditorCheckBox::Enable()
{
    fw::TControl::SetEnabled(true);
}

void TcComponentEditorCheckBox::Disable()
{
    // The box is unchecked without events and then disabled.
    SetAsBoolean(false);
    fw::TControl::SetEnabled(false);
}

bool TcComponentEditorCheckBox::event(QEvent* e)
{
    return HandleEditorTab(this, e) || TcCheckBox::event(e);
}

TcComponentEditorRadioGroup::TcComponentEditorRadioGroup(QWidget* parent) : TcRadioGroup(parent) {}

void TcComponentEditorRadioGroup::SetAsInteger(int Value)
{
    // As in the check box, both handlers are parked and the flag is raised, and everything is
    // restored even on a raise.
    auto click = std::move(OnClick);
    auto change = std::move(OnChange);
    OnClick = nullptr;
    OnChange = nullptr;
    FBlockingEvents = true;
    auto restore = [&] {
        FBlockingEvents = false;
        OnClick = std::move(click);
        OnChange = std::move(change);
    };
    try {
        SetItemIndex(Value);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TcComponentEditorRadioGroup::DoChange()
{
    QPointer<TcComponentEditorRadioGroup> guard(this);
    TcRadioGroup::DoChange();
    if (!guard)
        return;
    if (OnClick)
        OnClick(this);
    if (guard && !FBlockingEvents)
        NotifyUserChange(this);
}

void TcComponentEditorRadioGroup::Enable()
{
    fw::TControl::SetEnabled(true);
}

void TcComponentEditorRadioGroup::Disable()
{
    // An index of -1 clears the choice without events.
    SetAsInteger(-1);
    fw::TControl::SetEnabled(false);
}

bool TcComponentEditorRadioGroup::event(QEvent* e)
{
    return HandleEditorTab(this, e) || TcRadioGroup::event(e);
}

// ---- combo box ----

TcComponentEditorComboBox::TcComponentEditorComboBox(QWidget* parent) : QComboBox(parent)
{
    resize(145, 21);
    // A pick from the list commits like typing when the box is editable, and is reported at once
    // otherwise.
    connect(this, &QComboBox::activated, this, [this] {
        if (isEditable())
            CommitText();
        else
            UserChanged();
    });
}

void TcComponentEditorComboBox::SetTextEntry()
{
    setEditable(true);
    // Typed text is neither added to the items nor completed. FCommitted is the baseline
    // CommitText compares against, and editingFinished commits.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    FCommitted = currentText();
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { CommitText(); });
}

void TcComponentEditorComboBox::CommitText()
{
    // Only a text that differs from the last committed or set one is reported.
    if (FBlockingEvents || currentText() == FCommitted)
        return;
    FCommitted = currentText();
    UserChanged();
}

void TcComponentEditorComboBox::UserChanged()
{
    if (FBlockingEvents)
        return;
    QPointer<TcComponentEditorComboBox> guard(this);
    // The form hears first, and OnChange runs only if the box survived that.
    NotifyUserChange(this);
    if (guard && OnChange)
        UserHook("combo box change", [&] { OnChange(this); });
}

void TcComponentEditorComboBox::SetAsInteger(int Value)
{
    FBlockingEvents = true;
    // An index outside -1..count-1 falls back to -1, no selection.
    setCurrentIndex(Value >= -1 && Value < count() ? Value : -1);
    FBlockingEvents = false;
}

void TcComponentEditorComboBox::SetAsString(const QString& Value)
{
    FBlockingEvents = true;
    // An exact item is selected. An editable box takes any other text as typed, and a fixed one
    // shows nothing. The baseline follows, so the set text is never reported.
    const int i = findText(Value);
    if (i >= 0)
        setCurrentIndex(i);
    else if (isEditable())
        setEditText(Value);
    else
        setCurrentIndex(-1);
    FCommitted = currentText();
    FBlockingEvents = false;
}

void TcComponentEditorComboBox::SetItems(const QStringList& Items)
{
    FBlockingEvents = true;
    clear();
    addItems(Items);
    FCommitted = currentText();
    FBlockingEvents = false;
}

void TcComponentEditorComboBox::Shade(bool Enabled)
{
    ShadeWidget(this, Enabled);
}

void TcComponentEditorComboBox::Enable()
{
    setEnabled(true);
    Shade(true);
}

void TcComponentEditorComboBox::Disable()
{
    FBlockingEvents = true;
    // The choice and any typed text are cleared without a report before disabling.
    setCurrentIndex(-1);
    if (isEditable())
        setEditText(QString());
    FCommitted = currentText();
    setEnabled(false);
    Shade(false);
    FBlockingEvents = false;
}

bool TcComponentEditorComboBox::event(QEvent* e)
{
    return HandleEditorTab(this, e) || QComboBox::event(e);
}

void TcComponentEditorComboBox::showPopup()
{
    QPointer<TcComponentEditorComboBox> guard(this);
    // OnDropDown may refill the items before they show, and the popup opens only if the box
    // survived it.
    if (OnDropDown)
        UserHook("combo box drop down", [&] { OnDropDown(this); });
    if (guard)
        QComboBox::showPopup();
}

// ---- list box ----

class TcListBoxDelegate : public QStyledItemDelegate
{
  public:
    explicit TcListBoxDelegate(TcComponentEditorListBox* list) : QStyledItemDelegate(list), FList(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        fw::TCanvas canvas(*painter);
        canvas.Font.Assign(fw::TFont());
        canvas.Font.SetName(FList->font().family());
        const fw::TRect r = fw::TRect::FromQRect(option.rect);
        const bool selected = option.state & QStyle::State_Selected;
        // OnDrawItem takes over the whole row, and the default drawing below is skipped.
        if (FList->OnDrawItem) {
            FList->OnDrawItem(FList, index.row(), canvas, r, selected);
            painter->restore();
            return;
        }
        const auto look = FList->RowLook(index.row());
        canvas.Brush.Style = fw::bsSolid;
        // The selected row is teal with white text; the others use the window colour with black
        // text.
        canvas.Brush.Color = selected ? fw::clTeal : fw::clWindow;
        canvas.FillRect(r);
        canvas.Font.SetColor(selected ? fw::clWhite : fw::clBlack);
        int textLeft = r.Left + 2;
        // A swatch 16 pixels wide on the left moves the text from 2 to 22 pixels in.
        if (look.DrawColorBox) {
            textLeft = r.Left + 22;
            canvas.Pen.Color = fw::clBlack;
            canvas.Brush.Color = look.Color;
            canvas.Rectangle(r.Left + 2, r.Top + 1, r.Left + 18, r.Bottom - 1);
        }
        canvas.Brush.Style = fw::bsClear;
        const int h = QFontMetrics(painter->font()).height();
        // The text is centred using the height of the painter's font.
        canvas.TextOut(textLeft, r.Top + (r.Height() - h) / 2, look.Text);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least 18 pixels high, which leaves room for the swatch.
        s.setHeight(std::max(s.height(), 18));
        return s;
    }

  private:
    TcComponentEditorListBox* FList;
};

TcComponentEditorListBox::TcComponentEditorListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new TcListBoxDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    // With uniform sizes, ItemHeight can read row 0 for every row.
    setUniformItemSizes(true);
    setSortingEnabled(false);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!FBlockingEvents && OnClick)
            UserHook("list box click", [&] { OnClick(this); });
    });
}

void TcComponentEditorListBox::SetItemIndex(int Value)
{
    Quietly([&] { setCurrentRow(Value >= 0 && Value < count() ? Value : -1); });
}

int TcComponentEditorListBox::TopIndex() const
{
    // This is the row under the view's top-left pixel, or 0 when no row is there.
    const QModelIndex i = indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

int TcComponentEditorListBox::ItemHeight() const
{
    // With no rows the height is 18, the delegate's minimum.
    return count() ? std::max(1, sizeHintForRow(0)) : 18;
}

void TcComponentEditorListBox::AddObject(const QString& Text, void* Object)
{
    auto* item = new QListWidgetItem(Text);
    // The list keeps the pointer as a number and owns nothing. DeleteSelectedObject hands it to
    // FreeObject, while DeleteObjectIndex does not.
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Object)));
    addItem(item);
}

void* TcComponentEditorListBox::Object(int Index) const
{
    const QListWidgetItem* it = item(Index);
    return it ? reinterpret_cast<void*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QString TcComponentEditorListBox::ItemText(int Index) const
{
    const QListWidgetItem* it = item(Index);
    return it ? it->text() : QString();
}

int TcComponentEditorListBox::IndexOfObject(const void* Object) const
{
    for (int i = 0; i < count(); ++i)
        if (this->Object(i) == Object)
            return i;
    return -1;
}

void TcComponentEditorListBox::Clear()
{
    Quietly([&] { clear(); });
}

void TcComponentEditorListBox::SelectLast()
{
    SetItemIndex(count() - 1);
}

void TcComponentEditorListBox::DeleteSelectedObject()
{
    const int i = currentRow();
    if (count() == 0 || i < 0)
        return;
    void* object = Object(i);
    // The pointer is read before the item goes. Afterwards the same index, or the last one, is
    // selected: deleting the last of 3 items selects index 1.
    Quietly([&] { delete takeItem(i); });
    if (FreeObject && object)
        FreeObject(object);
    if (count() > 0)
        SetItemIndex(std::min(i, count() - 1));
}

void TcComponentEditorListBox::DeleteObjectIndex(const void* Object)
{
    const int i = IndexOfObject(Object);
    if (i < 0)
        return;
    const int selected = currentRow();
    Quietly([&] { delete takeItem(i); });
    // The earlier current index is kept while it is still in range; otherwise the last row is
    // selected.
    if (count() > 0)
        SetItemIndex(selected >= 0 && selected < count() ? selected : count() - 1);
}

void TcComponentEditorListBox::MoveItem(int From, int To)
{
    if (From < 0 || From >= count() || To < 0 || To >= count() || From == To)
        return;
    // The moved item becomes current, and OnItemMove then runs once.
    Quietly([&] {
        QListWidgetItem* it = takeItem(From);
        insertItem(To, it);
        setCurrentRow(To);
    });
    if (OnItemMove)
        UserHook("list box move", [&] { OnItemMove(this); });
}

int TcComponentEditorListBox::DropIndex(int Y, int TopIndex, int ItemHeight, int Count)
{
    if (Count <= 0 || ItemHeight <= 0)
        return -1;
    // Y 40 with top row 3 at 18 pixels gives (40 + 54) / 18 = 5. long long keeps the product from
    // overflowing, and the result is clamped to 0..Count-1.
    const long long i = ((long long)Y + (long long)TopIndex * ItemHeight) / ItemHeight;
    return int(std::clamp<long long>(i, 0, Count - 1));
}

TcComponentEditorListBox::TcRowLook TcComponentEditorListBox::RowLook(int Index)
{
    TcRowLook look;
    look.Text = ItemText(Index);
    // OnGetData may change the text and ask for a colour swatch.
    if (OnGetData)
        UserHook("list box data", [&] { OnGetData(this, Index, look.DrawColorBox, look.Color, look.Text); });
    return look;
}

bool TcComponentEditorListBox::event(QEvent* e)
{
    return HandleEditorTab(this, e) || QListWidget::event(e);
}

void TcComponentEditorListBox::mousePressEvent(QMouseEvent* e)
{
    // The base handler runs first, so currentRow is already the pressed row when it is taken as
    // the drag's origin.
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        FPressPos = e->position().toPoint();
        FDragFrom = currentRow();
        FDragging = false;
    }
}

void TcComponentEditorListBox::mouseMoveEvent(QMouseEvent* e)
{
    if ((e->buttons() & Qt::LeftButton) && FDragFrom >= 0) {
        // A drag starts after 5 pixels of travel. While it lasts the base handler is kept out, so
        // the selection stays on the dragged row.
        if (!FDragging && (e->position().toPoint() - FPressPos).manhattanLength() >= 5)
            FDragging = true;
        if (FDragging)
            return;
    }
    QListWidget::mouseMoveEvent(e);
}

void TcComponentEditorListBox::mouseReleaseEvent(QMouseEvent* e)
{
    // State is reset before MoveItem runs the user's handler. A drop outside the view moves
    // nothing and goes to the base handler.
    const bool dropped = FDragging && e->button() == Qt::LeftButton;
    FDragging = false;
    const int from = FDragFrom;
    FDragFrom = -1;
    if (dropped && rect().contains(e->position().toPoint())) {
        const int to = DropIndex(int(e->position().y()), TopIndex(), ItemHeight(), count());
        if (to >= 0 && to != from)
            MoveItem(from, to);
        return;
    }
    QListWidget::mouseReleaseEvent(e);
}

void TcComponentEditorListBox::focusInEvent(QFocusEvent* e)
{
    // The view makes a row current when it takes the focus; that is no click.
    Quietly([&] { QListWidget::focusInEvent(e); });
}

void TcComponentEditorListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    if (OnDblClick)
        UserHook("list box double click", [&] { OnDblClick(this); });
}

// ---- colour picker ----

TcComponentEditorColorPicker::TcComponentEditorColorPicker(QWidget* parent)
    : fw::TControl(parent), FButton(new TcComponentEditorButton(this))
{
    // Paint fills the whole client area, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    FButton->setText(QStringLiteral("..."));
    QFont f = FButton->font();
    f.setBold(true);
    FButton->setFont(f);
    FButton->OnClick = [this](TcComponentEditorButton*) { Choose(); };
    SetBounds(0, 0, 47, 21);
}

void TcComponentEditorColorPicker::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

void TcComponentEditorColorPicker::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    fw::TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Each new size puts the button back at the right edge.
    Resized();
}

void TcComponentEditorColorPicker::Resized()
{
    // The button is 21 pixels wide at the right, and the swatch takes the rest.
    FButton->setGeometry(Width() - 21, 0, 21, Height());
}

void TcComponentEditorColorPicker::Enable()
{
    fw::TControl::SetEnabled(true);
    FButton->setEnabled(true);
    update();
}

void TcComponentEditorColorPicker::Disable()
{
    fw::TControl::SetEnabled(false);
    FButton->setEnabled(false);
    update();
}

namespace
{
// After a picker took its dialog's choice: UserChange, then (while the picker lives) repaint and
// OnChange.
template <class Picker> void ReportPickerChange(Picker* P)
{
    QPointer<Picker> guard(P);
    NotifyUserChange(P);
    if (!guard)
        return;
    P->update();
    if (P->OnChange)
        P->OnChange(P);
}
} // namespace

void TcComponentEditorColorPicker::Choose()
{
    TcColorDialog dlg(this);
    dlg.SetColor(FColor);
    // A cancelled dialog changes nothing and reports nothing.
    if (!dlg.Execute())
        return;
    FColor = dlg.Color();
    ReportPickerChange(this);
}

void TcComponentEditorColorPicker::Paint(fw::TCanvas& Canvas)
{
    Canvas.Brush.Style = fw::bsSolid;
    Canvas.Brush.Color = fw::clBtnFace;
    Canvas.FillRect(ClientRect());
    Canvas.Pen.Color = fw::clBlack;
    Canvas.Brush.Color = isEnabled() ? FColor : fw::clBtnFace;
    // The swatch stops a pixel short of the button and shows no colour while disabled.
    Canvas.Rectangle(0, 0, Width() - FButton->width() - 1, Height());
}

void TcComponentEditorColorPicker::DblClick()
{
    fw::TControl::DblClick();
    if (isEnabled())
        Choose();
}

bool TcComponentEditorColorPicker::event(QEvent* e)
{
    return HandleEditorTab(this, e) || fw::TControl::event(e);
}

// ---- pickers ----

TcComponentEditorFontPicker::TcComponentEditorFontPicker(QWidget* parent) : TcComponentEditorButton(parent)
{
    setText(QStringLiteral("Font"));
    resize(75, 25);
}

void TcComponentEditorFontPicker::Click()
{
    QPointer<TcComponentEditorFontPicker> guard(this);
    // OnClick runs before the dialog opens and may delete the picker.
    TcComponentEditorButton::Click();
    if (!guard)
        return;
    TcFontDialog dlg(this);
    dlg.SetFont(FFont);
    if (!dlg.Execute())
        return;
    FFont.Assign(dlg.Font());
    ReportPickerChange(this);
}

namespace
{
// The picker's choice for its dialog; the folder to start in goes only with the first opening.
void ChoiceForDialog(const TcFileChoice& Picker, bool& DefaultDirUsed, TcFileChoice& Dialog)
{
    // A name ending in "/" is a folder, and "Untitled" is put into it as the suggested name.
    Dialog.FileName = Picker.FileName.endsWith(QLatin1Char('/'))
                          ? Picker.FileName + QStringLiteral("Untitled")
                          : Picker.FileName;
    Dialog.Filter = Picker.Filter;
    Dialog.DefaultExt = Picker.DefaultExt;
    // Later openings set no folder at all.
    if (!DefaultDirUsed) {
        Dialog.DefaultDir = Picker.DefaultDir;
        DefaultDirUsed = true;
    }
}
} // namespace

TcComponentEditorOpenPicker::TcComponentEditorOpenPicker(QWidget* parent) : TcComponentEditorButton(parent)
{
    setText(QStringLiteral("Open"));
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
}

void TcComponentEditorOpenPicker::Click()
{
    QPointer<TcComponentEditorOpenPicker> guard(this);
    TcComponentEditorButton::Click();
    if (!guard)
        return;
    TcOpenDialog dlg(this);
    ChoiceForDialog(*this, FDefaultDirUsed, dlg);
    dlg.FileMustExist = FileMustExist;
    dlg.AllowMultiSelect = AllowMultiSelect;
    if (!dlg.Execute())
        return;
    FileName = dlg.FileName;
    FFiles = dlg.Files();
    ReportPickerChange(this);
}

TcComponentEditorSavePicker::TcComponentEditorSavePicker(QWidget* parent) : TcComponentEditorButton(parent)
{
    setText(QStringLiteral("Save"));
    resize(75, 25);
    setFocusPolicy(Qt::StrongFocus);
}

// Callable without a click; the filter index goes to the dialog, and the one the user chose comes
// back.
bool TcComponentEditorSavePicker::Execute()
{
    TcSaveDialog dlg(this);
    ChoiceForDialog(*this, FDefaultDirUsed, dlg);
    dlg.FilterIndex = FilterIndex;
    if (!dlg.Execute())
        return false;
    FileName = dlg.FileName;
    FilterIndex = dlg.FilterIndex;
    ReportPickerChange(this);
    return true;
}

void TcComponentEditorSavePicker::Click()
{
    QPointer<TcComponentEditorSavePicker> guard(this);
    TcComponentEditorButton::Click();
    if (guard)
        Execute();
}

TcComponentEditorValueConverterPicker::TcComponentEditorValueConverterPicker(QWidget* parent)
    : TcComponentEditorButton(parent)
{
    setText(QStringLiteral("..."));
    resize(21, 21);
    setFocusPolicy(Qt::StrongFocus);
}

void TcComponentEditorValueConverterPicker::Click()
{
    QPointer<TcComponentEditorValueConverterPicker> guard(this);
    TcComponentEditorButton::Click();
    if (!guard)
        return;
    auto form = std::make_unique<TcValueConverterEditForm>(this);
    form->SelectPage(FDefaultPage);
    // TranslationMethod gets the form before it is shown.
    if (TranslationMethod)
        TranslationMethod(form.get());
    // The form starts from the associated edit's number when there is one, and otherwise from the
    // last value taken.
    form->SetValue(FAssociate ? FAssociate->AsFloat() : FDateTime);
    const int result = form->ShowModal();
    // The modal loop runs events, so the picker may be gone by now.
    if (!guard || result != mrOk)
        return;
    FDateTime = form->Value();
    form.reset();
    if (FAssociate)
        FAssociate->SetDoubleWithEvent(FDateTime);
    if (guard && OnChange)
        OnChange(this);
}

// ---- paint box ----

TcPaintBox::TcPaintBox(QWidget* parent) : fw::TControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TcPaintBox::Paint(fw::TCanvas& Canvas)
{
    // All drawing is left to OnPaint.
    if (OnPaint)
        OnPaint(this, Canvas);
}

} // namespace chart
