/*
 * Rounded panels, a panel with picture or image-list buttons, and a rounded edit box built on that
 * panel. Each TRoundControl reports a change to its TRoundControls, whose Update calls OnChange;
 * the panel hooks that to RealignControls, which sums the four button groups, sets the fill's
 * indents and lays out the content again. LayoutControls is one walk over the buttons that either
 * draws them or finds the one under an x, so drawing and hit-testing always agree. TRoundEdit
 * paints its own text until it makes its inner TEmptyEdit (on hover, drag, press, focus, a hint, a
 * password or text it cannot paint plainly). After that the edit holds the text, FText is cleared,
 * and the box forwards mouse events to the edit.
 */
#include "controls/smooth/RoundEdit.h"

#include "controls/smooth/GDIPFill.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolTip>

namespace fx
{

using namespace fw;

// ---- button items ----

TRoundControl::TRoundControl(TRoundControls* collection) : FCollection(collection)
{
    // Each of the three pictures reports a new image through Changed, so the collection's owner
    // realigns when a button's picture or its size changes.
    for (TFxGDIPPicture* p : {&FPicture, &FPictureHover, &FPictureDown})
        p->OnChange = [this](TPictureBytes*) { Changed(); };
}

void TRoundControl::Changed()
{
    // An item built without a collection only keeps its values.
    if (FCollection)
        FCollection->Update();
}

// Copies the hint, the image indices, the position and the drop-down flag, then reports one
// change; the pictures, the state and the popup menu are left as they are.
void TRoundControl::Assign(const TRoundControl& s)
{
    FHint = s.FHint;
    FImageIndex = s.FImageIndex;
    FImageIndexHover = s.FImageIndexHover;
    FImageIndexDown = s.FImageIndexDown;
    FPosition = s.FPosition;
    FDropDown = s.FDropDown;
    Changed();
}

void TRoundControl::SetImageIndex(int v)
{
    // An equal value returns early, so the collection is told only of real changes.
    if (v == FImageIndex)
        return;
    FImageIndex = v;
    Changed();
}

void TRoundControl::SetDropDown(bool v)
{
    if (v == FDropDown)
        return;
    FDropDown = v;
    Changed();
}

void TRoundControl::SetPosition(TControlPosition v)
{
    if (v == FPosition)
        return;
    FPosition = v;
    Changed();
}

TRoundControl* TRoundControls::Add()
{
    FItems.push_back(std::make_unique<TRoundControl>(this));
    // The new item already points at this collection; Update fires OnChange only when no update
    // bracket is open.
    Update();
    return FItems.back().get();
}

TRoundControl* TRoundControls::Insert(int index)
{
    // The index is clamped, so with 3 items Insert(10) appends at 3 and Insert(-1) inserts at 0.
    index = std::clamp(index, 0, Count());
    auto it = FItems.insert(FItems.begin() + index, std::make_unique<TRoundControl>(this));
    Update();
    return it->get();
}

void TRoundControls::Delete(int index)
{
    // An index out of range is ignored without reporting a change.
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
    Update();
}

void TRoundControls::Clear()
{
    FItems.clear();
    Update();
}

void TRoundControls::EndUpdate()
{
    // The count never goes below zero, yet Update is still called, so an unmatched EndUpdate still
    // fires OnChange.
    if (FUpdateCount > 0)
        --FUpdateCount;
    Update();
}

void TRoundControls::Update()
{
    // Changes made while FUpdateCount is above zero are not reported one by one; the EndUpdate
    // that brings it to zero reports them once.
    if (FUpdateCount == 0 && OnChange)
        OnChange();
}

void TRoundControls::Assign(const TRoundControls& s)
{
    // Assigning to itself returns first, since clearing FItems would destroy the source's items
    // while they are copied.
    if (&s == this)
        return;
    // Each Add and item Assign below calls Update; within the bracket those calls stay silent and
    // EndUpdate reports once.
    BeginUpdate();
    FItems.clear();
    for (const auto& item : s.FItems)
        Add()->Assign(*item);
    EndUpdate();
}

// ---- panel ----

TRoundPanel::TRoundPanel(QWidget* parent) : TControl(parent)
{
    // Default colour, and a 200 by 100 size that keeps the current position.
    SetColor(clWindow);
    SetBounds(Left(), Top(), 200, 100);
}

void TRoundPanel::SetRounding(int value)
{
    if (value == FRounding)
        return;
    FRounding = value;
    // The rounding moves the content area, so LayoutContent runs before the repaint.
    LayoutContent();
    update();
}

void TRoundPanel::SetBorderColor(TColor value)
{
    if (value == FBorderColor)
        return;
    FBorderColor = value;
    update();
}

void TRoundPanel::Paint(TCanvas& Canvas)
{
    // All four fill colours are the same, so the fill is flat with no gradient or mirror.
    TGDIPFill fill;
    const TColor c = ColorToRGB(Color());
    fill.SetBorderColor(FBorderColor);
    fill.SetRounding(FRounding);
    fill.SetRoundingType(rtBoth);
    fill.SetColor(c);
    fill.SetColorTo(c);
    fill.SetColorMirror(c);
    fill.SetColorMirrorTo(c);
    gp::TGPGraphics g(Canvas.Painter());
    g.SetSmoothingMode(gdip::SmoothingModeAntiAlias);
    // The fill spans the gap between the two outer button groups; the minus one keeps the right
    // and bottom border inside the widget, so Width 200 with no indents fills from x 0 across 199
    // pixels.
    fill.Fill(&g, {gp::REAL(FIndentLeft), 0, gp::REAL(Width() - FIndentRight - FIndentLeft - 1),
                   gp::REAL(Height() - 1)});
    // The shadow is a 1-pixel line along y 1 between the corners, plus the top-right corner arc
    // when rounded; with Width 200, rounding 8 and no indents the line runs from 8 to 192 and the
    // arc's box starts at x 189.
    if (FShadowColor != clNone) {
        gp::TGPPen pen(gp::OpaqueArgbFromColor(FShadowColor), 1);
        g.DrawLine(&pen, gp::REAL(FRounding + FIndentLeft), 1, gp::REAL(Width() - FRounding - FIndentRight),
                   1);
        if (FRounding > 0)
            g.DrawArc(&pen, gp::REAL(Width() - FRounding - FIndentRight - 3), 1, gp::REAL(FRounding),
                      gp::REAL(FRounding), -90, 90);
    }
}

// ---- panel with buttons ----

TRoundControlPanel::TRoundControlPanel(QWidget* parent) : TRoundPanel(parent)
{
    setMouseTracking(true);
    // Every change of the button collection resizes the groups and repaints.
    FRoundControls.OnChange = [this] { RealignControls(); };
}

// A button's size is its picture's size when it has one, otherwise the image list's size, plus 2
// pixels of spacing and 5 for a drop-down arrow, so a 16 by 16 drop-down button measures 23 by 16.
QSize TRoundControlPanel::ControlSize(const TRoundControl& c) const
{
    // The cast is needed because GetImageSizes stores the decoded size in the picture.
    auto& item = const_cast<TRoundControl&>(c);
    if (!item.Picture().Empty()) {
        item.Picture().GetImageSizes();
        return {item.Picture().Width() + 2 + (c.DropDown() ? 5 : 0), item.Picture().Height()};
    }
    return {FRoundControls.FImageListImageWidth + 2 + (c.DropDown() ? 5 : 0),
            FRoundControls.FImageListImageHeight};
}

void TRoundControlPanel::CalcSizes()
{
    FRoundControls.FLeftSize = 0;
    FRoundControls.FLeftControlSize = 0;
    FRoundControls.FRightSize = 0;
    // The right in-box group starts at 2, so it reserves two pixels even with no buttons in it.
    FRoundControls.FRightControlSize = 2;
    for (int i = 0; i < FRoundControls.Count(); ++i) {
        const TRoundControl& c = *FRoundControls.Items(i);
        const int w = ControlSize(c).width();
        switch (c.Position()) {
        case cpLeftInControl:
            FRoundControls.FLeftControlSize += w;
            break;
        case cpRightInControl:
            FRoundControls.FRightControlSize += w;
            break;
        case cpLeft:
            FRoundControls.FLeftSize += w;
            break;
        case cpRight:
            FRoundControls.FRightSize += w;
            break;
        }
    }
}

// The fill's indents are the two outer groups, so Paint draws the rounded shape between them.
void TRoundControlPanel::RealignControls()
{
    CalcSizes();
    FIndentLeft = FRoundControls.FLeftSize;
    FIndentRight = FRoundControls.FRightSize;
    LayoutContent();
    update();
}

void TRoundControlPanel::SetImages(TCustomImageList* value)
{
    // The previous list's destroyed handler is dropped, so that list's later destruction cannot
    // clear a newer one.
    if (FImagesGone)
        QObject::disconnect(FImagesGone);
    FImages = value;
    FRoundControls.FImageListImageWidth = value ? value->Width() : 0;
    FRoundControls.FImageListImageHeight = value ? value->Height() : 0;
    // When the list is destroyed the panel forgets it; the image sizes fall to 0 and the buttons
    // realign.
    if (value)
        FImagesGone = connect(value, &QObject::destroyed, this, [this] { SetImages(nullptr); });
    RealignControls();
}

// Draws the buttons when g is given, otherwise returns the index of the button whose span holds x
// (-1 for none) and its left edge through matchedLeft.
int TRoundControlPanel::LayoutControls(gp::TGPGraphics* g, int x, int* matchedLeft, TCanvas* canvas) const
{
    const TRoundControls& rc = FRoundControls;
    // One running x per position, indexed by the button's position value, so the order of these
    // four starts must match that enum; each button takes its start and moves it on by its width.
    int pos[4] = {rc.FLeftSize + FRounding / 2,
                  Width() - rc.FRightSize - rc.FRightControlSize - FRounding / 2, 0,
                  Width() - rc.FRightSize + 2};
    int found = -1;
    for (int i = 0; i < rc.Count(); ++i) {
        TRoundControl& c = *rc.Items(i);
        const QSize size = ControlSize(c);
        // Buttons are centred vertically: a 16-pixel picture in a 24-pixel panel gets top 4.
        const int top = (Height() - size.height()) / 2;
        int& start = pos[c.Position()];
        const int left = start;
        start += size.width();
        if (g) {
            int drawn = 0;
            if (c.Picture().Empty()) {
                // A hover or down index applies only when it is not negative; otherwise the normal
                // index is drawn.
                int index = c.ImageIndex();
                if (c.State() == csHover && c.ImageIndexHover() >= 0)
                    index = c.ImageIndexHover();
                else if (c.State() == csDown && c.ImageIndexDown() >= 0)
                    index = c.ImageIndexDown();
                // Nothing is drawn without a list, an index or a canvas; ControlAt passes no
                // canvas, but it also passes no g.
                if (FImages && index >= 0 && canvas)
                    FImages->Draw(*canvas, left, top, index, true);
                // The arrow goes after the list's image width even when no image was drawn, so its
                // place does not move with the index.
                drawn = rc.FImageListImageWidth;
            } else {
                TFxGDIPPicture* pic = &c.Picture();
                if (c.State() == csHover && !c.PictureHover().Empty())
                    pic = &c.PictureHover();
                else if (c.State() == csDown && !c.PictureDown().Empty())
                    pic = &c.PictureDown();
                // The chosen hover or down picture is measured here because its size may differ
                // from the normal picture's, which is what ControlSize measured.
                pic->GetImageSizes();
                pic->GDIPDraw(*g, gp::TGPRectF{gp::REAL(left), gp::REAL(top), gp::REAL(pic->Width()),
                                               gp::REAL(pic->Height())});
                drawn = pic->Width();
            }
            // The arrow is a filled triangle 6 pixels wide and 4 tall, right after the image, from
            // top + 5 down to top + 9.
            if (c.DropDown()) {
                g->SetSmoothingMode(gdip::SmoothingModeHighQuality);
                gp::TGPSolidBrush black(gp::OpaqueArgb(0, 0, 0));
                const gp::TGPPointF tri[3] = {{gp::REAL(left + drawn), gp::REAL(top + 5)},
                                              {gp::REAL(left + drawn + 6), gp::REAL(top + 5)},
                                              {gp::REAL(left + drawn + 3), gp::REAL(top + 9)}};
                g->FillPolygon(&black, tri, 3);
            }
        } else if (left < x && x < left + size.width()) {
            found = i;
            if (matchedLeft)
                *matchedLeft = left;
        }
    }
    return found;
}

int TRoundControlPanel::ControlAt(int x, int* left) const
{
    // Only x is tested: the buttons fill the panel's height.
    return LayoutControls(nullptr, x, left);
}

void TRoundControlPanel::Paint(TCanvas& Canvas)
{
    TRoundPanel::Paint(Canvas);
    gp::TGPGraphics g(Canvas.Painter());
    // The x given here does not matter, since a drawing walk tests no position.
    LayoutControls(&g, 0, nullptr, &Canvas);
}

void TRoundControlPanel::ControlClicked(int Index)
{
    if (OnControlClick)
        OnControlClick(this, Index);
}

void TRoundControlPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The inherited handler can run code that destroys the panel, so the guard is checked before
    // using any member.
    QPointer<TRoundControlPanel> guard(this);
    // The inherited handler, which fires the panel's own mouse events, runs only when
    // RimFiresEvents() allows it.
    if (RimFiresEvents())
        TControl::MouseDown(Button, Shift, X, Y);
    if (!guard)
        return;
    int left = 0;
    const int i = ControlAt(X, &left);
    // FPressed records the pressed button, or -1 outside them all; MouseUp clicks only when the
    // release finds the same one.
    FPressed = i;
    if (i < 0)
        return;
    TRoundControl& c = *FRoundControls.Items(i);
    c.SetState(csDown);
    update();
    // A drop-down button with a menu opens it below the button's left edge, 3 pixels above the
    // panel's bottom.
    if (c.DropDown() && c.PopupMenu())
        c.PopupMenu()->popup(mapToGlobal(QPoint(left, Height() - 3)));
}

void TRoundControlPanel::MouseMove(TShiftState Shift, int X, int Y)
{
    QPointer<TRoundControlPanel> guard(this);
    if (RimFiresEvents())
        TControl::MouseMove(Shift, X, Y);
    if (!guard)
        return;
    const int i = ControlAt(X);
    // Over a gap nothing changes, so a hovered button stays hovered until another is hovered or
    // the mouse leaves.
    if (i < 0)
        return;
    bool changed = false;
    for (int k = 0; k < FRoundControls.Count(); ++k) {
        TRoundControl& c = *FRoundControls.Items(k);
        if (k != i && c.State() == csHover) {
            c.SetState(csNormal);
            changed = true;
        }
    }
    // Only a normal button becomes hovered; a pressed one stays down while the mouse moves over
    // it.
    if (FRoundControls.Items(i)->State() == csNormal) {
        FRoundControls.Items(i)->SetState(csHover);
        changed = true;
    }
    if (changed)
        update();
}

void TRoundControlPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    QPointer<TRoundControlPanel> guard(this);
    if (RimFiresEvents())
        TControl::MouseUp(Button, Shift, X, Y);
    if (!guard)
        return;
    const int i = ControlAt(X);
    const int pressed = FPressed;
    FPressed = -1;
    // Every pressed button comes back up; only the one pressed and released on clicks.
    bool changed = false;
    for (int k = 0; k < FRoundControls.Count(); ++k)
        if (FRoundControls.Items(k)->State() == csDown) {
            FRoundControls.Items(k)->SetState(csNormal);
            changed = true;
        }
    if (changed)
        update();
    // Pressing on one button and releasing on another clicks neither.
    if (i >= 0 && i == pressed)
        ControlClicked(i);
}

void TRoundControlPanel::MouseEnter()
{
    if (RimFiresEvents())
        TControl::MouseEnter();
}

void TRoundControlPanel::MouseLeave()
{
    if (RimFiresEvents())
        TControl::MouseLeave();
    // Leaving the panel returns every hovered button to normal.
    bool changed = false;
    for (int k = 0; k < FRoundControls.Count(); ++k)
        if (FRoundControls.Items(k)->State() == csHover) {
            FRoundControls.Items(k)->SetState(csNormal);
            changed = true;
        }
    if (changed)
        update();
}

void TRoundControlPanel::Click()
{
    if (RimFiresEvents())
        TControl::Click();
}

void TRoundControlPanel::DblClick()
{
    if (RimFiresEvents())
        TControl::DblClick();
}

bool TRoundControlPanel::event(QEvent* e)
{
    // A button with a hint shows it as its tooltip; elsewhere, and for buttons without a hint, the
    // panel's own tooltip handling applies.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int i = ControlAt(help->pos().x());
        if (i >= 0 && !FRoundControls.Items(i)->Hint().isEmpty()) {
            QToolTip::showText(help->globalPos(), FRoundControls.Items(i)->Hint(), this);
            return true;
        }
    }
    return TRoundPanel::event(e);
}

// ---- inner edit ----

TEmptyEdit::TEmptyEdit(TRoundEdit* owner) : TTypedBox(owner), FOwner(owner)
{
    // Height 18 matches the edit rectangle LayoutContent gives it; MakeEdit replaces the
    // click-only focus policy according to TabStop.
    setFrame(false);
    setFixedHeight(18);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // Like the framework's edit, a changed text reports a change, also when set from code.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { FOwner->TextChanged(); });
}

void TEmptyEdit::paintEvent(QPaintEvent* e)
{
    // The line edit paints first; the focus box and the grey hint are drawn over it.
    QLineEdit::paintEvent(e);
    if (isReadOnly() && hasFocus()) {
        // A read-only edit draws no caret: the dotted box shows that it holds the keys.
        QPainter p(this);
        TCanvas c(p);
        c.DrawFocusRect({0, 0, width(), height() - 1});
    }
    // The grey hint, set by SetEmptyText and apart from the placeholder that SetTextHint sets, is
    // drawn in the default font whenever the text is empty, also while focused.
    if (text().isEmpty() && !FEmptyText.isEmpty()) {
        QPainter p(this);
        TFont defaults;
        p.setFont(defaults.ToQFont());
        p.setPen(ToQColor(0x808080));
        // Top of the line that typed text takes: this edit centres its line, the native one put it at 0.
        const int top = cursorRect().top();
        // The hint's baseline is the caret line's top plus the font ascent, 3 pixels in from the
        // left.
        p.drawText(3, top + QFontMetrics(p.font()).ascent(), FEmptyText);
    }
}

void TEmptyEdit::keyPressEvent(QKeyEvent* e)
{
    QPointer<TEmptyEdit> guard(this);
    // KeyFromQt gives 0 for a key it does not map; a handler that sets key to 0 takes the key, and
    // the line edit never sees it.
    Word key = KeyFromQt(*e);
    if (key != 0 && FOwner->OnKeyDown) {
        FOwner->OnKeyDown(FOwner, key, ShiftFromQt(e->modifiers()));
        if (!guard)
            return;
        if (key == 0) {
            e->accept(); // the handler took the key
            return;
        }
    }
    QString text = e->text();
    if (!text.isEmpty() && FOwner->OnKeyPress) {
        QChar ch = text.front();
        FOwner->OnKeyPress(FOwner, ch);
        if (!guard)
            return;
        // A handler that clears the character swallows the key.
        if (ch.isNull()) {
            e->accept();
            return;
        }
        // A handler that replaces the character has a new event with that character sent to the
        // line edit in place of the original.
        if (ch != text.front()) {
            QKeyEvent changed(e->type(), e->key(), e->modifiers(), QString(ch));
            QLineEdit::keyPressEvent(&changed);
            e->accept();
            return;
        }
    }
    // Only printable keys are checked, so with NumbersOnly the arrows, Backspace and Delete still
    // work while a letter or a sign is dropped.
    if (FOwner->FNumbersOnly && !text.isEmpty() && text.front().isPrint() && !text.front().isDigit()) {
        e->accept();
        return;
    }
    // Letters are cased before the line edit inserts them; SetCharCase cases the text already
    // held.
    if (FOwner->FCharCase != ecNormal && !text.isEmpty() && text.front().isLetter()) {
        const QString cased = FOwner->FCharCase == ecUpperCase ? text.toUpper() : text.toLower();
        QKeyEvent changed(e->type(), e->key(), e->modifiers(), cased);
        QLineEdit::keyPressEvent(&changed);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    // The edit keeps every key it was given (Enter, Escape and arrows included): an ignored key would
    // travel on to the TRoundEdit and reach OnKeyDown a second time.
    e->accept();
}

void TEmptyEdit::keyReleaseEvent(QKeyEvent* e)
{
    // A held key repeats its key-down only; the releases X11 pairs with the repeats are not passed on.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    Word key = KeyFromQt(*e);
    if (key != 0 && FOwner->OnKeyUp) {
        QPointer<TEmptyEdit> guard(this);
        FOwner->OnKeyUp(FOwner, key, ShiftFromQt(e->modifiers()));
        if (!guard)
            return;
        if (key == 0) {
            e->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(e);
    e->accept();
}

void TEmptyEdit::mousePressEvent(QMouseEvent* e)
{
    QPointer<TEmptyEdit> guard(this);
    TMouseButton b;
    if (ButtonFromQt(e->button(), b)) {
        // FClicked marks a left press made in this edit, so OnClick fires only for a press and
        // release both made here.
        if (b == mbLeft)
            FClicked = true;
        if (FOwner->OnMouseDown) {
            const QPoint p = e->position().toPoint();
            FOwner->OnMouseDown(FOwner, b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
            if (!guard)
                return;
        }
    }
    // The line edit handles the press after OnMouseDown has run.
    QLineEdit::mousePressEvent(e);
}

void TEmptyEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QPointer<TEmptyEdit> guard(this);
    // The line edit handles the release first; then OnClick fires, then OnMouseUp.
    QLineEdit::mouseReleaseEvent(e);
    TMouseButton b;
    if (!ButtonFromQt(e->button(), b))
        return;
    const QPoint p = e->position().toPoint();
    // The click also needs the release point inside the edit's rectangle.
    if (b == mbLeft && FClicked) {
        FClicked = false;
        if (rect().contains(p) && FOwner->OnClick) {
            FOwner->OnClick(FOwner);
            if (!guard)
                return;
        }
    }
    if (FOwner->OnMouseUp)
        FOwner->OnMouseUp(FOwner, b, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TEmptyEdit::mouseMoveEvent(QMouseEvent* e)
{
    QPointer<TEmptyEdit> guard(this);
    if (FOwner->OnMouseMove) {
        const QPoint p = e->position().toPoint();
        FOwner->OnMouseMove(FOwner, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
        if (!guard)
            return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void TEmptyEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPointer<TEmptyEdit> guard(this);
    if (FOwner->OnDblClick) {
        FOwner->OnDblClick(FOwner);
        if (!guard)
            return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void TEmptyEdit::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    if (FOwner->OnMouseEnter)
        FOwner->OnMouseEnter(FOwner);
}

void TEmptyEdit::leaveEvent(QEvent* e)
{
    QLineEdit::leaveEvent(e);
    if (FOwner->OnMouseLeave)
        FOwner->OnMouseLeave(FOwner);
}

void TEmptyEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // AutoSelect selects all only for the focus changes LeavesOrEnters accepts.
    if (FOwner->FAutoSelect && LeavesOrEnters(*e))
        selectAll();
    // An empty edit with a hint is repainted when its focus changes.
    if (!FEmptyText.isEmpty() && text().isEmpty())
        update();
}

void TEmptyEdit::focusOutEvent(QFocusEvent* e)
{
    // The focus loss goes through TTypedBox rather than straight to the line edit.
    TTypedBox::focusOutEvent(e);
    if (!FEmptyText.isEmpty() && text().isEmpty())
        update();
}

void TEmptyEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // A read-only edit takes no input-method text, and inputMethodQuery reports input methods as
    // off for it.
    if (isReadOnly()) {
        e->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

QVariant TEmptyEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled && isReadOnly())
        return false;
    return QLineEdit::inputMethodQuery(query);
}

namespace
{

constexpr int kTextMargin = 2; // the line edit's margin on either side of its text

// Lays the text out on one line as the line edit does.
QTextLine LayOutLine(QTextLayout& layout)
{
    // Left-to-right with trailing spaces counted, so a text ending in spaces measures as wide as
    // the line edit shows it.
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

// The width the line edit takes for the text: its natural width and the caret's pixel.
int UsedWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    // The natural width is rounded and one pixel added for the caret: a 40.4-pixel text uses 41.
    return qRound(LayOutLine(layout).naturalTextWidth()) + 1;
}

} // namespace

// ---- rounded edit ----

TRoundEdit::TRoundEdit(QWidget* parent) : TRoundControlPanel(parent)
{
    // The box height is always 24; SetBounds below keeps it there.
    TControl::SetBounds(Left(), Top(), 100, 24);
    // A layout always streams the collection once, which reserves the right inner size.
    RealignControls();
    // Font and colour are applied before any edit exists, so the box paints its own text right.
    FontChanged();
    ApplyColor();
    // A drag over the box makes the edit, which then takes the drop as it would have.
    setAcceptDrops(true);
    // Without the edit, the box itself takes Tab focus only when it is a tab stop and enabled;
    // focusInEvent then passes that focus on.
    UpdateFocusPolicy();
}

TEmptyEdit* TRoundEdit::InnerEdit() const
{
    // The getter makes the edit when there is none yet, so callers always get one.
    const_cast<TRoundEdit*>(this)->MakeEdit();
    return FEdit;
}

void TRoundEdit::MakeEdit()
{
    if (FEdit)
        return;
    auto* edit = new TEmptyEdit(this);
    {
        // Signals are blocked while the stored state is copied in, so creating the edit fires no
        // OnChange.
        const QSignalBlocker quiet(edit);
        edit->setMaxLength(FMaxLength);
        edit->setText(FText);
        edit->setReadOnly(FReadOnly);
        edit->setEnabled(FEditEnabled);
    }
    FEdit = edit;
    // From here the text lives only in the edit; SetText, CheckDrawable and paintEvent all test
    // FEdit.
    FText.clear();
    SetAlignment(FAlignment);
    FontChanged();
    ApplyColor();
    LayoutContent();
    // The edit takes the box's place in the tab order.
    setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(this, edit);
    setFocusPolicy(Qt::NoFocus);
    edit->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    // Drops now go to the edit itself.
    setAcceptDrops(false);
    edit->show();
}

void TRoundEdit::UpdateFocusPolicy()
{
    if (FEdit)
        FEdit->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
    else
        setFocusPolicy(FTabStop && FEditEnabled ? Qt::TabFocus : Qt::NoFocus);
}

void TRoundEdit::DoExit()
{
    // While an edit exists, the box's exit runs only once the edit reports LeftBox().
    if (FEdit && !FEdit->LeftBox())
        return;
    TRoundControlPanel::DoExit();
}

void TRoundEdit::TextChanged()
{
    QPointer<TRoundEdit> guard(this);
    if (OnChange)
        OnChange(this);
    // OnChange may destroy the box, so nothing is touched unless the guard holds; an empty edit
    // then repaints its hint.
    if (guard && FEdit && FEdit->text().isEmpty() && !FEdit->EmptyText().isEmpty())
        FEdit->update();
}

void TRoundEdit::SetText(const QString& value)
{
    if (FEdit) {
        // Shown from code: a text the edit holds already is no longer a typed one either.
        if (value != FEdit->text())
            FEdit->setText(value);
        else
            FEdit->ShowAgain();
        return;
    }
    // Without an edit, the text is cut to the maximum length, and an unchanged text reports no
    // change.
    const QString text = value.left(FMaxLength);
    if (text == FText)
        return;
    FText = text;
    update();
    // A text the box cannot paint itself makes the edit, which then holds it.
    CheckDrawable();
    TextChanged();
}

void TRoundEdit::SetAlignment(TAlignment value)
{
    FAlignment = value;
    if (FEdit)
        FEdit->setAlignment(value == taCenter         ? Qt::AlignHCenter
                            : value == taRightJustify ? Qt::AlignRight
                                                      : Qt::AlignLeft);
    else
        update();
}

void TRoundEdit::SetReadOnly(bool value)
{
    FReadOnly = value;
    if (FEdit)
        FEdit->setReadOnly(value);
    else
        update();
}

void TRoundEdit::SetMaxLength(int value)
{
    // Zero or a negative value means no limit; without an edit, SetText cuts the stored text to
    // the new length.
    FMaxLength = value <= 0 ? kNoMaxLength : value;
    if (FEdit)
        FEdit->setMaxLength(FMaxLength);
    else
        SetText(FText);
}

void TRoundEdit::SetEnabled(bool value)
{
    FEditEnabled = value;
    if (FEdit)
        FEdit->setEnabled(value);
    else
        update();
    UpdateFocusPolicy();
}

void TRoundEdit::SetTabStop(bool value)
{
    FTabStop = value;
    UpdateFocusPolicy();
}

void TRoundEdit::SetFocus()
{
    MakeEdit();
    FEdit->setFocus(Qt::OtherFocusReason);
}

void TRoundEdit::SetEmptyText(const QString& v)
{
    // A hint needs the real edit, because only the edit paints it; an empty hint makes none.
    if (!v.isEmpty())
        MakeEdit();
    if (FEdit)
        FEdit->SetEmptyText(v);
}

void TRoundEdit::SetTextHint(const QString& v)
{
    // Same as SetEmptyText: a placeholder makes the edit, an empty one does not.
    if (!v.isEmpty())
        MakeEdit();
    if (FEdit)
        FEdit->setPlaceholderText(v);
}

void TRoundEdit::SetPasswordChar(QChar value)
{
    FPasswordChar = value;
    // A password character needs the edit to hide the text, since the box's own painting shows it
    // plainly.
    if (!value.isNull())
        MakeEdit();
    if (FEdit)
        FEdit->setEchoMode(value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TRoundEdit::SetCharCase(TEditCharCase value)
{
    FCharCase = value;
    // The text already held is cased at once; later typing is cased in TEmptyEdit::keyPressEvent.
    if (value == ecUpperCase)
        SetText(Text().toUpper());
    else if (value == ecLowerCase)
        SetText(Text().toLower());
}

void TRoundEdit::SetBounds(int ALeft, int ATop, int AWidth, int)
{
    // The asked-for height is ignored: the box is always 24 pixels high.
    TControl::SetBounds(ALeft, ATop, AWidth, 24);
    LayoutContent(); // a hidden widget gets its resize event only when shown
}

void TRoundEdit::SetFitTexts(const QStringList& texts)
{
    if (texts == FFitTexts)
        return;
    FFitTexts = texts;
    // Width -1 matches no real width, so FittedFont measures again.
    FFit.width = -1;
    FitEdit();
    update();
}

bool TRoundEdit::FitsLine(const QFont& f, int room) const
{
    // The font is completed from this widget's font, so metrics use what would be drawn.
    const QFont font(f.resolve(this->font()), this);
    const QFontMetricsF fm(font);
    // Each digit in the fit texts is measured as the widest digit, so any number with the same
    // count of digits fits once the sample fits.
    QChar widestDigit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widestDigit))
            widestDigit = QChar(d);
    for (QString text : FFitTexts) {
        for (QChar& c : text)
            if (c.isDigit())
                c = widestDigit;
        // The first sample wider than the room means the font does not fit.
        if (UsedWidth(text, font) > room)
            return false;
    }
    return true;
}

QFont TRoundEdit::FittedFont() const
{
    QFont f = Font().ToQFont();
    // The fitted font is kept until the edit width or the base font changes.
    if (FEditRect.width() == FFit.width && f == FFit.base)
        return FFit.font;
    FFit.width = FEditRect.width();
    FFit.base = f;
    const int room = TextRoom();
    // The font shrinks by one pixel at a time to at most two thirds of its size: pixel size 12
    // stops at 8. A font sized in points reports a pixel size of -1, so it is never shrunk.
    const int smallest = std::max(1, (f.pixelSize() * 2 + 2) / 3);
    while (!FFitTexts.isEmpty() && room > 0 && f.pixelSize() > smallest && !FitsLine(f, room))
        f.setPixelSize(f.pixelSize() - 1);
    FFit.font = f;
    return f;
}

void TRoundEdit::FitEdit()
{
    if (FEdit)
        FEdit->setFont(FittedFont());
}

QFont TRoundEdit::EditFont() const
{
    return QFont(FittedFont().resolve(font()), this);
}

QPalette TRoundEdit::EditPalette() const
{
    // The edit's palette is the base when it exists, so its other roles are kept.
    QPalette pal = FEdit ? FEdit->palette() : palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    pal.setColor(QPalette::Window, ToQColor(Color()));
    // A disabled edit writes its text in the system's grey, whatever its font colour.
    pal.setColor(QPalette::Active, QPalette::Text, ToQColor(Font().Color()));
    pal.setColor(QPalette::Inactive, QPalette::Text, ToQColor(Font().Color()));
    pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(clGrayText));
    return pal;
}

void TRoundEdit::ApplyColor()
{
    update();
    if (FEdit)
        FEdit->setPalette(EditPalette());
}

void TRoundEdit::FontChanged()
{
    if (FEdit) {
        // A font change refits the edit's font and resets its palette for the new font colour.
        FitEdit();
        FEdit->setPalette(EditPalette());
    }
    update();
    CheckDrawable();
}

void TRoundEdit::LayoutContent()
{
    const TRoundControls& rc = Controls();
    // The edit starts after the outer-left group, the rounding and the in-box left group; with
    // Width 100, rounding 8 and no buttons (the right in-box group still 2), it is x 8, 82 wide,
    // at y 5 and 18 high.
    const int left = rc.FLeftSize + FRounding + rc.FLeftControlSize;
    const int width =
        Width() - 2 * FRounding - rc.FRightSize - rc.FRightControlSize - rc.FLeftSize - rc.FLeftControlSize;
    FEditRect = QRect(left, 5, std::max(0, width), 18);
    if (FEdit) {
        FEdit->setGeometry(FEditRect);
        FitEdit();
    } else {
        CheckDrawable();
    }
}

void TRoundEdit::CheckDrawable()
{
    if (FEdit || FText.isEmpty())
        return;
    // Plain means left-to-right, no style sheet, and only printable characters with no line or
    // paragraph separators; anything else is left to the real edit.
    bool plain = !FText.isRightToLeft() && !style()->inherits("QStyleSheetStyle");
    for (const QChar c : FText)
        plain = plain && c.isPrint() && c.category() != QChar::Separator_Line &&
                c.category() != QChar::Separator_Paragraph;
    if (!plain)
        MakeEdit();
}

QStyleOptionFrame TRoundEdit::PanelOption() const
{
    QStyleOptionFrame panel;
    panel.initFrom(this);
    // The panel is at the origin because DrawText translates the painter to the edit rectangle.
    panel.rect = QRect(QPoint(0, 0), FEditRect.size());
    panel.palette = EditPalette();
    if (!FEditEnabled) {
        panel.state &= ~QStyle::State_Enabled;
        panel.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    // The painted text stands for an edit without focus or hover, since any focus goes to the real
    // edit.
    panel.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    panel.lineWidth = 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (FReadOnly)
        panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    return panel;
}

int TRoundEdit::TextRoom() const
{
    const QStyleOptionFrame panel = PanelOption();
    // The room for text in the edit's contents, less the margin on each side; FittedFont shrinks
    // against it.
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).width() - 2 * kTextMargin;
}

void TRoundEdit::DrawText()
{
    if (FEditRect.isEmpty())
        return;
    // As the inner edit paints itself: its panel, then the text on a line centred in its contents,
    // scrolled as the edit scrolls it with the caret at the end.
    QPainter p(this);
    p.setClipRect(FEditRect & rect());
    p.translate(FEditRect.topLeft());
    const QFont font = EditFont();
    p.setFont(font);
    const QFontMetrics fm(font);
    QStyleOptionFrame panel = PanelOption();
    panel.fontMetrics = fm;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    p.setClipRect(r, Qt::IntersectClip);

    QTextLayout layout(FText, font);
    const QTextLine line = LayOutLine(layout);
    // The line is at least the font's height and centred: 18 pixels of contents with a 15-pixel
    // line put its top 2 pixels down.
    const int lineHeight = std::max(fm.boundingRect(FText).height(), fm.height());
    const int top = r.y() + (r.height() - lineHeight + 1) / 2;
    const int width = r.width() - 2 * kTextMargin;
    const int caret = qRound(line.cursorToX(int(FText.size())));
    const int used = qRound(line.naturalTextWidth()) + 1;
    int& scroll = FScroll;
    // A text that fits is placed by alignment: width 60 and 40 used give scroll -19 when
    // right-justified and -10 when centred, which moves the text right.
    if (used <= width) {
        scroll = FAlignment == taRightJustify ? used - width + 1
                 : FAlignment == taCenter     ? (used - width) / 2
                                              : 0;
    } else if (caret - scroll >= width) {
        // A longer text keeps the caret at its end in view: used 100, caret 99 and width 60 from
        // scroll 0 give scroll 40. FScroll carries over between paints.
        scroll = caret - width + 1;
    } else if (caret - scroll < 0 && scroll < used) {
        scroll = caret;
    } else if (used - scroll < width) {
        scroll = used - width + 1;
    } else {
        scroll = std::max(0, scroll);
    }
    // The scroll is still updated for an empty text before leaving.
    if (FText.isEmpty())
        return;
    // The baseline is shifted by the gap between the layout's ascent and the metrics' ascent, so
    // the text sits where the line edit puts it.
    const QPoint topLeft(r.x() + kTextMargin - scroll, top - (qRound(line.ascent()) - fm.ascent()));
    p.setPen(panel.palette.text().color());
    layout.draw(&p, topLeft, {}, r);
}

void TRoundEdit::paintEvent(QPaintEvent* e)
{
    TRoundControlPanel::paintEvent(e);
    // The box's fill and buttons come first; the text goes on top only while no edit exists.
    if (!FEdit)
        DrawText();
}

void TRoundEdit::focusInEvent(QFocusEvent* e)
{
    // The focus given to the box (Tab before its edit was made, code) goes on to the edit for the same
    // reason; a disabled edit leaves it with the box.
    MakeEdit();
    // A disabled edit cannot take focus, so the box keeps it.
    if (!FEdit->isEnabled()) {
        TRoundControlPanel::focusInEvent(e);
        return;
    }
    FEdit->setFocus(e->reason());
}

bool TRoundEdit::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::DragEnter:
        // Hovering or dragging over the box makes the edit, so it is there for the press or the
        // drop.
        MakeEdit();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        // A press that made the edit on its way in (the box was picked before the edit existed) is the
        // edit's, with the moves and the release that follow it.
        auto* m = static_cast<QMouseEvent*>(e);
        const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        // While a press is still being forwarded, a second press does not make the edit again.
        if (press && !FForwardMouse)
            MakeEdit();
        // Only a press inside a visible, enabled edit starts forwarding; its moves and its release
        // follow it until that release.
        if (press && FEdit->isEnabled() && FEdit->isVisible() &&
            FEdit->geometry().contains(m->position().toPoint()))
            FForwardMouse = true;
        if (!FForwardMouse)
            break;
        if (e->type() == QEvent::MouseButtonRelease)
            FForwardMouse = false;
        // The focus a click gives, which the window system gave the box.
        if (press && e->spontaneous() && (FEdit->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            FEdit->setFocus(Qt::MouseFocusReason);
        // The event is moved into the edit's coordinates and sent straight to it; its accepted
        // flag is copied back.
        QMouseEvent moved(e->type(), m->position() - QPointF(FEdit->pos()), m->scenePosition(),
                          m->globalPosition(), m->button(), m->buttons(), m->modifiers(),
                          m->pointingDevice());
        QApplication::sendEvent(FEdit, &moved);
        e->setAccepted(moved.isAccepted());
        return true;
    }
    default:
        break;
    }
    return TRoundControlPanel::event(e);
}

} // namespace fx
