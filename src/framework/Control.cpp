/*
 * Turns Qt widget events into the control's virtual handlers and their OnXxx callbacks, and turns
 * Qt focus changes into enter and exit events. Each button pressed here is remembered in FHeld so
 * that it always ends in one MouseUp, even when its release happens out of sight. A QPointer guard
 * wraps every handler call, because a handler may destroy the control. TForm keeps a registry of
 * live forms and a cache from lower-cased names to the components inside each form.
 */
#include "framework/Control.h"
#include "framework/WindowActivation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace fw
{

// Follows the focus between controls: enter and exit fire when the focus moves from one control to
// another, not when the window loses activation or a popup takes the focus for a while.
class FocusTracker
{
  public:
    // Connects once per process. If no QApplication exists yet, it returns without setting the
    // flag, so a control created later tries again.
    static void Install()
    {
        static bool installed = false;
        if (installed || !qApp)
            return;
        installed = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp,
                         [](QWidget*, QWidget* now) { Changed(now); });
    }
    // Runs from ~TControl, before the QWidget part is torn down, so a focus change during that
    // teardown cannot call DoExit on this control.
    static void Forget(TControl* c)
    {
        if (Entered() == c)
            Entered() = nullptr;
    }

  private:
    static QPointer<TControl>& Entered()
    {
        static QPointer<TControl> entered;
        return entered;
    }
    // Focus moving between widgets inside one control maps to the same nearest TControl and fires
    // nothing. A null focus (deactivation) leaves Entered unchanged, so focus coming back to the
    // same control fires nothing either.
    static void Changed(QWidget* now)
    {
        if (!now)
            return; // deactivation
        if (QWidget* win = now->window();
            win && (win->windowType() == Qt::Popup || win->windowType() == Qt::ToolTip))
            return;
        TControl* t = TControl::ControlOf(now);
        QPointer<TControl> old = Entered();
        if (t == old)
            return;
        // Entered is updated before DoExit runs. If the exit handler moves the focus again, that
        // nested change has already been recorded, and the check below then skips the stale
        // DoEnter.
        Entered() = t;
        if (old)
            old->DoExit();
        if (t && Entered() == t)
            t->DoEnter();
    }
};

// Controls start without keyboard focus until SetTabStop enables it. A control created with a
// parent is shown at once.
TControl::TControl(QWidget* parent) : QWidget(parent)
{
    FocusTracker::Install();
    setFocusPolicy(Qt::NoFocus);
    // Every control sees plain moves (hot thumbs, hot buttons, OnMouseMove without a button held).
    setMouseTracking(true);
    // Font edits made through FFont reach FontChanged by way of this callback.
    FFont.OnChange = [this](TFont*) { FontChanged(); };
    if (parent)
        QWidget::setVisible(true);
}

TControl::~TControl()
{
    FocusTracker::Forget(this);
}

// Walks from w itself up its parents and returns the nearest TControl, or null if there is none.
TControl* TControl::ControlOf(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* c = dynamic_cast<TControl*>(w))
            return c;
    return nullptr;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Negative sizes are clamped to zero.
    setGeometry(ALeft, ATop, std::max(0, AWidth), std::max(0, AHeight));
}

void TControl::SetVisible(bool value)
{
    // FVisible keeps the requested state, while the widget's own visibility also depends on its
    // parents.
    FVisible = value;
    QWidget::setVisible(value);
}

void TControl::SetEnabled(bool value)
{
    if (value == Enabled())
        return;
    setEnabled(value);
}

void TControl::SetCaption(const QString& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    TextChanged();
}

void TControl::SetHint(const QString& value)
{
    FHint = value;
    // The tooltip carries the hint only while ShowHint is set. Both setters rebuild it, so their
    // order does not matter.
    setToolTip(FShowHint ? FHint : QString());
}

void TControl::SetShowHint(bool value)
{
    FShowHint = value;
    setToolTip(FShowHint ? FHint : QString());
}

void TControl::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    ColorChanged();
}

bool TControl::Focused() const
{
    const QWidget* f = QApplication::focusWidget();
    // True when the focus is on this widget or on any widget inside it.
    return f && (f == this || isAncestorOf(f));
}

void TControl::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

bool TControl::CanFocus() const
{
    return isVisible() && isEnabled();
}

void TControl::SetTabStop(bool value)
{
    setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::Paint(TCanvas&) {}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // Stays false unless the OnMouseWheel handler sets it.
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TControl::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::paintEvent(QPaintEvent*)
{
    // The painter and canvas live only for this event. The canvas starts with the control's font
    // and a brush in the control's colour.
    QPainter p(this);
    TCanvas canvas(p);
    canvas.Font.Assign(FFont);
    canvas.Brush.Color = FColor;
    Paint(canvas);
}

template <class F> void TControl::DispatchMouse(F&& f)
{
    // Only the outermost dispatch on the stack owns FInMouse. While it is set, EndHeldButtons
    // queues lost buttons in FLostHeld instead of sending MouseUp in the middle of a handler. For
    // example, a MouseDown handler that hides the control queues the left button; its
    // MouseUp(-1,-1) is sent after MouseDown returns.
    const bool outer = !FInMouse;
    FInMouse = true;
    QPointer<TControl> guard(this);
    struct Done {
        QPointer<TControl>& guard;
        bool outer;
        // Clears the flag on every way out of the dispatch, but touches nothing if the control is
        // gone.
        ~Done()
        {
            if (guard && outer)
                guard->FInMouse = false;
        }
    } done{guard, outer};
    f();
    if (!guard || !outer)
        return;
    // Cleared before EndHeldButtons so that the queued buttons are sent rather than queued again.
    FInMouse = false;
    const Qt::MouseButtons lost = FLostHeld;
    FLostHeld = Qt::NoButton;
    EndHeldButtons(lost);
}

void TControl::EndHeldButtons(Qt::MouseButtons lost)
{
    // Only buttons that were pressed on this control can be ended.
    lost &= FHeld;
    if (lost == Qt::NoButton)
        return;
    if (FInMouse) {
        FLostHeld |= lost;
        return;
    }
    FHeld &= ~lost;
    FCaptured = FHeld != Qt::NoButton;
    // A lost left button cancels the pending Click.
    if (lost & Qt::LeftButton)
        FClicked = false;
    const TShiftState shift = ShiftFromQt(QGuiApplication::keyboardModifiers(), FHeld);
    QPointer<TControl> guard(this);
    // Sends one MouseUp per lost button, in left, right, middle order, and stops if a handler
    // destroyed the control.
    for (Qt::MouseButton q : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        TMouseButton b;
        if (!(lost & q) || !ButtonFromQt(q, b))
            continue;
        // Released away from the control: no click, no value at the point.
        DispatchMouse([&] { MouseUp(b, shift, -1, -1); });
        if (!guard)
            return;
    }
}

void TControl::mousePressEvent(QMouseEvent* e)
{
    TMouseButton b;
    // Buttons that ButtonFromQt does not map are ignored completely.
    if (!ButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    // A button already held here whose release never came ended elsewhere.
    EndHeldButtons(FHeld & ~e->buttons());
    FHeld |= e->button();
    FCaptured = true;
    // Arms Click. Only a later release of the left button inside the control fires it.
    if (b == mbLeft)
        FClicked = true;
    QPointer<TControl> guard(this);
    DispatchMouse([&] { MouseDown(b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y()); });
    if (guard)
        e->accept();
}

void TControl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // DblClick runs before the MouseDown that carries ssDouble. FClicked is not armed here, so the
    // release that follows fires no Click.
    TMouseButton b;
    if (!ButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    EndHeldButtons(FHeld & ~e->buttons());
    FHeld |= e->button();
    FCaptured = true;
    QPointer<TControl> guard(this);
    DispatchMouse([&] {
        if (b == mbLeft)
            DblClick();
        if (guard)
            MouseDown(b, ShiftFromQt(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
    });
}

void TControl::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    QPointer<TControl> guard(this);
    // A held button that the move finds up was released where this control could not see it.
    EndHeldButtons(FHeld & ~e->buttons());
    if (guard)
        DispatchMouse([&] { MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TControl::mouseReleaseEvent(QMouseEvent* e)
{
    TMouseButton b;
    if (!ButtonFromQt(e->button(), b))
        return;
    // A release whose press never happened here sends no MouseUp.
    if (!(FHeld & e->button())) {
        // It ends no press here; held buttons it finds up were released where this control could not see it.
        EndHeldButtons(FHeld & ~e->buttons());
        return;
    }
    const QPoint p = e->position().toPoint();
    FHeld &= ~e->button();
    // Held buttons that the release finds up were released where this control could not see it.
    const Qt::MouseButtons lost = FHeld & ~e->buttons();
    FCaptured = (FHeld & ~lost) != Qt::NoButton;
    QPointer<TControl> guard(this);
    DispatchMouse([&] {
        if (b == mbLeft && FClicked) {
            FClicked = false;
            // Click needs the release point inside the control; dragging off before letting go
            // cancels it.
            if (rect().contains(p))
                Click();
        }
        if (guard)
            MouseUp(b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
    });
    if (guard)
        EndHeldButtons(lost);
}

void TControl::wheelEvent(QWheelEvent* e)
{
    // Uses the horizontal delta when the vertical one is zero.
    int delta = e->angleDelta().y();
    if (delta == 0)
        delta = e->angleDelta().x();
    // Partial deltas (high-resolution wheels) add up to whole notches.
    if ((FWheelAccumulator > 0 && delta < 0) || (FWheelAccumulator < 0 && delta > 0))
        FWheelAccumulator = 0;
    // Two half-notch deltas add up to a single DoMouseWheel call with WHEEL_DELTA. A delta of two
    // and a half notches gives two calls and keeps the half for later. Turning the wheel the other
    // way drops what remains.
    FWheelAccumulator += delta;
    bool handled = false;
    const QPoint gp = e->globalPosition().toPoint();
    const TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
    QPointer<TControl> guard(this);
    while (guard && std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        const int notch = FWheelAccumulator > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        FWheelAccumulator -= notch;
        handled = DoMouseWheel(shift, notch, {gp.x(), gp.y()}) || handled;
    }
    if (!guard)
        return;
    // A partial delta is still accepted, so it is not passed on to the parent.
    if (handled || delta != 0)
        e->accept();
    else
        e->ignore();
}

void TControl::keyPressEvent(QKeyEvent* e)
{
    // Keys that map to zero send no KeyDown, but their text is still handled below.
    Word key = KeyFromQt(*e);
    const TShiftState shift = ShiftFromQt(e->modifiers());
    QPointer<TControl> guard(this);
    if (key != 0)
        KeyDown(key, shift);
    if (!guard)
        return;
    QString text = e->text();
    const bool alt = e->modifiers() & Qt::AltModifier;
    // Alt with a letter or digit may come without its text.
    if (alt && text.isEmpty() &&
        ((e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) ||
         (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)))
        text = QChar(char16_t(e->key()));
    for (QChar ch : text) {
        if (!guard)
            return;
        // With Alt held, characters go only to dialog-char dispatch and never to KeyPress.
        if (!alt)
            KeyPress(ch);
        // A printable, non-space character is offered to the window's accelerators, unless the
        // control wants characters and Alt is up.
        if (guard && !ch.isNull() && ch.isPrint() && !ch.isSpace() && (alt || !WantsChars()))
            DispatchDialogChar(window(), ch);
    }
    e->accept();
}

bool TControl::DialogChar(QChar)
{
    return false;
}

QChar AcceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return QChar();
}

bool IsAccel(QChar Key, const QString& caption)
{
    const QChar accel = AcceleratorOf(caption);
    return !accel.isNull() && accel == Key.toLower();
}

bool DispatchDialogChar(QWidget* root, QChar Key)
{
    if (!root || !root->isVisible())
        return false;
    if (auto* c = dynamic_cast<TControl*>(root); c && !root->isWindow() && c->DialogChar(Key))
        return true;
    const auto children = root->children();
    for (QObject* o : children) {
        auto* w = qobject_cast<QWidget*>(o);
        // Another window (a dialog of this one) answers its own keys.
        if (!w || w->isWindow())
            continue;
        QPointer<QWidget> guard(root);
        if (DispatchDialogChar(w, Key))
            return true;
        // A handler destroyed the root; the search stops and reports the key as handled.
        if (!guard)
            return true;
    }
    return false;
}

void TControl::keyReleaseEvent(QKeyEvent* e)
{
    // A held key repeats its key-down only; X11 pairs each repeat with a release, which is not one.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    Word key = KeyFromQt(*e);
    if (key != 0)
        KeyUp(key, ShiftFromQt(e->modifiers()));
    e->accept();
}

void TControl::enterEvent(QEnterEvent*)
{
    // Handlers can read FMouseInControl as already updated.
    FMouseInControl = true;
    MouseEnter();
}

void TControl::leaveEvent(QEvent*)
{
    FMouseInControl = false;
    QPointer<TControl> guard(this);
    // Held buttons are ended on leaving only when no button is down anywhere. Dragging out with a
    // button down keeps the capture.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        EndHeldButtons(FHeld);
    if (guard)
        MouseLeave();
}

void TControl::resizeEvent(QResizeEvent*)
{
    Resized();
}

void TControl::changeEvent(QEvent* e)
{
    QPointer<TControl> guard(this);
    // Disabling ends held buttons before EnabledChanged runs.
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        EndHeldButtons(FHeld);
    if (guard && e->type() == QEvent::EnabledChange)
        EnabledChanged();
    if (guard)
        QWidget::changeEvent(e);
}

void TControl::hideEvent(QHideEvent* e)
{
    QPointer<TControl> guard(this);
    EndHeldButtons(FHeld);
    if (guard)
        QWidget::hideEvent(e);
}

bool TControl::event(QEvent* e)
{
    // A modal window over this one, or another window activated: the mouse is theirs now.
    if (FHeld != Qt::NoButton &&
        (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowDeactivate)) {
        QPointer<TControl> guard(this);
        EndHeldButtons(FHeld);
        if (!guard)
            return true;
    }
    return QWidget::event(e);
}

void TControl::SetName(const QString& value)
{
    // Registers with the nearest ancestor that is a live form. The search starts at the parent, so
    // a form never registers its own name.
    setObjectName(value);
    for (QObject* o = parent(); o; o = o->parent())
        if (TForm* form = TForm::Of(o)) {
            form->NoteComponent(this);
            break;
        }
}

namespace
{
// The forms alive (UI thread only).
QHash<const QObject*, TForm*>& LiveForms()
{
    // Filled by TForm's constructor and emptied by its destructor, so Of returns a form only while
    // it is alive.
    static QHash<const QObject*, TForm*> forms;
    return forms;
}
} // namespace

namespace
{
QPointer<TForm>& MainForm()
{
    static QPointer<TForm> form;
    return form;
}
} // namespace

TForm::TForm(QWidget* parent) : TControl(parent)
{
    InstallActivationRule();
    LiveForms().insert(this, this);
    // The first parentless form becomes the main form. When it is destroyed, the QPointer clears
    // and the next parentless form takes its place.
    if (!parent && !MainForm())
        MainForm() = this;
}

TForm* TForm::ApplicationMainForm()
{
    return MainForm().data();
}

TForm::~TForm()
{
    LiveForms().remove(this);
}

TForm* TForm::Of(const QObject* o)
{
    return LiveForms().value(o, nullptr);
}

namespace
{
// The key of a component name: lower case, with a quick path for the plain ASCII names forms use.
QString NameKey(const QString& name)
{
    // Lower-cases ASCII by hand, so "Button1" becomes "button1". The first non-ASCII character
    // drops back to toLower on the whole name.
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toLower();
        *out++ = QChar(u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u);
    }
    return key;
}
} // namespace

void TForm::NoteComponent(QObject* component)
{
    const QString name = component->objectName();
    if (name.isEmpty())
        return;
    // For a key already present, the stored component stays while it is alive and still carries
    // the name. Otherwise the new component replaces it.
    auto [it, added] = FNames.try_emplace(NameKey(name), component);
    if (!added && (!it->second || it->second->objectName().compare(name, Qt::CaseInsensitive) != 0))
        it->second = component;
}

bool TForm::Holds(const QPointer<QObject>& p, const QString& name) const
{
    // Each cache hit is checked again, since objects can be renamed, reparented or destroyed after
    // they were noted. The object must still sit somewhere inside this form.
    if (!p)
        return false;
    // Names are mostly asked for as they were given: the exact match spares the case folding.
    if (const QString held = p->objectName(); held != name && held.compare(name, Qt::CaseInsensitive) != 0)
        return false;
    for (QObject* o = p->parent(); o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

QObject* TForm::FindNamed(const QString& name)
{
    // Only consults the cache; it never walks the tree.
    if (name.isEmpty())
        return nullptr;
    auto it = FNames.find(NameKey(name));
    return it != FNames.end() && Holds(it->second, name) ? it->second.data() : nullptr;
}

QObject* TForm::FindComponent(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    const QString key = NameKey(name);
    auto it = FNames.find(key);
    if (it != FNames.end() && Holds(it->second, name))
        return it->second;
    // A miss walks the tree for this one name instead of rebuilding the whole map: forms look up
    // names that do not exist (yet) often, and rebuilding means thousands of inserts each time.
    const auto children = findChildren<QObject*>();
    // Takes the first child, in findChildren order, whose name matches case-insensitively, and
    // caches it.
    for (QObject* o : children)
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            FNames.insert_or_assign(key, QPointer<QObject>(o));
            return o;
        }
    // A stale entry for a name that no longer exists is dropped.
    if (it != FNames.end())
        FNames.erase(it);
    return nullptr;
}

} // namespace fw
