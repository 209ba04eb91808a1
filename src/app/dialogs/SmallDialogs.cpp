/*
 * Builds the program's small dialogs on one base, TDialogForm, which makes skinned buttons and
 * labels, paints a gradient plate behind them and routes Return and Escape to a default and a
 * cancel button through window shortcuts, its key handler and an event filter put on every child.
 * Each showing runs FormShow first, so captions are looked up through the host, then makes the
 * window transient for its opener. A modal showing goes to ModalRunner if one is set, else to a
 * local event loop that Close quits. SerialCommandReference writes the command table as RTF,
 * English from proto::kCommands and Chinese from a parallel table checked at compile time.
 * TDialogs owns one of each dialog and builds the memo and the two reference pages on first use.
 */
#include "app/dialogs/SmallDialogs.h"
#include "proto/Commands.h"

#include "app/dialogs/LinkContext.h"
#include "app/kit/StdControls.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/panels/SkinButtons.h"
#include "controls/smooth/OfficeImage.h"
#include "controls/smooth/ProgressBar.h"
#include "controls/smooth/RTFLabel.h"
#include "model/LUnitControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QWindow>
#include <span>
#include <utility>

namespace app
{

using namespace sk;

// When set, ShowModal passes the dialog to this function and returns as soon as it does, without
// showing the window or running a local loop.
std::function<void(TDialogForm*)> TDialogForm::ModalRunner;

// Parentless, so each dialog is its own top-level window; the opener is linked later as a
// transient parent, not as a Qt parent.
TDialogForm::TDialogForm(TDialogHost* host, int w, int h) : TForm(nullptr), FHost(host)
{
    setWindowFlag(Qt::Dialog);
    SetColor(0x303030);
    resize(w, h);
    // QShortcut's default context is the window, so both Return keys and Escape fire wherever the
    // focus sits in the dialog unless a child claims the key first.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        QObject::connect(new QShortcut(key, this), &QShortcut::activated, this, [this] { ReturnPressed(); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
                     [this] { EscapePressed(); });
}

// Either may be null: without a default, Return only clicks a focused button; without a cancel,
// Escape closes the dialog at once.
void TDialogForm::SetKeyButtons(TSkBmpButton* defaultButton, TSkBmpButton* cancelButton)
{
    FDefault = defaultButton;
    FCancel = cancelButton;
}

// Keys that reach the dialog itself (no control has the focus).
void TDialogForm::keyPressEvent(QKeyEvent* e)
{
    // Return and Escape are accepted here so they do not reach TForm as well.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnPressed();
        e->accept();
        return;
    case Qt::Key_Escape:
        EscapePressed();
        e->accept();
        return;
    default:
        TForm::keyPressEvent(e);
    }
}

namespace
{
// Casts without checking; each caller tests for KeyPress or ShortcutOverride first, both of which
// are key events.
bool IsReturn(QEvent* e)
{
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
// A focused drawn button takes Return itself (it clicks at once), as the platform's buttons do.
bool TakesReturn(QObject* o)
{
    // dynamic_cast yields null for any other widget and for a null pointer, so a missing focus
    // widget never takes Return.
    auto* b = dynamic_cast<TSkBmpButton*>(o);
    return b && b->hasFocus() && b->isEnabled();
}
} // namespace

// Return and Escape on a control of the dialog (a drawn control takes every key it is sent), but for
// Return on a focused button, which clicks that button.
bool TDialogForm::eventFilter(QObject* o, QEvent* e)
{
    // Qt sends ShortcutOverride before a key press to ask whether a shortcut may fire; accepting
    // it cancels the dialog's Return shortcut, and the key then arrives as a KeyPress.
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride;
    if (key && IsReturn(e) && TakesReturn(o)) {
        e->accept(); // no shortcut: the key goes to the button
        // The override event is consumed here, while the KeyPress that follows passes on to the
        // button, which clicks.
        return e->type() == QEvent::ShortcutOverride;
    }
    // Plain text edits keep their own Return and Escape, so the memo can still take new lines.
    if (e->type() == QEvent::KeyPress && !qobject_cast<QPlainTextEdit*>(o)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (IsReturn(e) || k == Qt::Key_Escape) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    // A control enabled again while nothing of the dialog has the focus (a scan ended) takes it.
    if (e->type() == QEvent::EnabledChange && isActiveWindow() && !focusWidget())
        FocusFirstControl();
    return TForm::eventFilter(o, e);
}

// A new showing starts without the focus of the last one; FormShow may give it to a control of its
// choice, else the first control in tab order takes it.
void TDialogForm::ForgetFocus()
{
    if (QWidget* f = focusWidget())
        f->clearFocus();
}

void TDialogForm::FocusFirstControl()
{
    // Walks the focus chain from the dialog and stops when it wraps back to it; the first visible,
    // enabled widget of this window that takes Tab focus gets it, and if none does, nothing is
    // focused.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void TDialogForm::ReturnPressed()
{
    // A focused enabled button wins over the default one, so Return on Cancel cancels instead of
    // confirming.
    if (QWidget* f = focusWidget(); TakesReturn(f)) {
        static_cast<TSkBmpButton*>(f)->Click();
        return;
    }
    // A hidden or disabled default button makes Return do nothing.
    if (FDefault && FDefault->isVisible() && FDefault->isEnabled())
        FDefault->Click();
}

void TDialogForm::EscapePressed()
{
    // With a cancel button, Escape and the close box do nothing while that button is hidden or
    // disabled, so a dialog can refuse to close during work.
    if (!FCancel)
        Close();
    else if (FCancel->isVisible() && FCancel->isEnabled())
        FCancel->Click();
}

// The opener is the modal dialog or the active dialog this one is opened from, else the main window;
// the window system keeps a transient window in front of the one it is transient for, and a modal
// opener does not block it.
void TDialogForm::AttachToOpener()
{
    // The opener is, in this order: a visible modal widget other than this one, the active visible
    // dialog, the host's owner window, or none.
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener || opener == this || !opener->isVisible()) {
        QWidget* active = QApplication::activeWindow();
        opener = active && active != this && active->isVisible() && dynamic_cast<TDialogForm*>(active)
                     ? active
                 : FHost ? FHost->DialogOwner()
                         : nullptr;
    }
    FOpener = opener;
    // Put on each child present at this showing; installing the same filter again moves it to the
    // front of the list without a second call.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Forces the native window, so windowHandle() below is not null on the first showing.
    winId();
    QWindow* parent = opener ? opener->window()->windowHandle() : nullptr;
    // The check keeps the window from being made transient for itself when the opener is this
    // dialog.
    if (QWindow* w = windowHandle(); w && parent != w)
        w->setTransientParent(parent);
}

QString TDialogForm::Text(const char* key) const
{
    // Keys are Latin-1 identifiers such as "SID_EXIT_OK"; the host returns the text in the current
    // language.
    return FHost->LookupText(QString::fromLatin1(key));
}

void TDialogForm::Show()
{
    FShown = true;
    FModal = false;
    // The focus is cleared before FormShow, so a control FormShow focuses keeps it and the
    // fallback below only runs when none was chosen.
    ForgetFocus();
    FormShow();
    AttachToOpener();
    // Centred on the primary screen: its centre minus half the dialog's size gives the top left
    // corner.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    show();
    if (!focusWidget())
        FocusFirstControl();
}

void TDialogForm::ShowModal()
{
    FShown = true;
    FModal = true;
    ForgetFocus();
    FormShow();
    AttachToOpener();
    // The runner takes over the showing; the local loop below is not entered.
    if (ModalRunner) {
        ModalRunner(this);
        return;
    }
    ShowModalWindow();
    // exec blocks until Close calls quit; FLoop points to this stack loop only while it runs.
    QEventLoop loop;
    FLoop = &loop;
    const QPointer<TDialogForm> self(this); // the window that owns the dialog may go meanwhile
    loop.exec();
    // If the dialog was deleted during the loop, writing FLoop would touch freed memory, so it is
    // reset only while the QPointer still holds.
    if (self)
        FLoop = nullptr;
}

void TDialogForm::ShowModalWindow()
{
    if (isVisible() && windowModality() != Qt::ApplicationModal)
        hide(); // the modality takes effect on show
    // ApplicationModal blocks input to every other window of the program until the dialog hides.
    setWindowModality(Qt::ApplicationModal);
    show();
    if (!focusWidget())
        FocusFirstControl();
}

void TDialogForm::Close()
{
    // Hides the window and, for a modal showing by loop, ends ShowModal's loop; ShowModal then
    // clears FLoop itself.
    FShown = false;
    hide();
    if (FLoop)
        FLoop->quit();
}

// A close request (the close box, the window system's) does what Escape does: the cancel button's
// handler runs and closes the dialog as it would, or nothing happens while that button cannot be pressed.
void TDialogForm::closeEvent(QCloseEvent* e)
{
    // Ignored so Qt neither hides nor closes the window itself; EscapePressed decides whether it
    // closes.
    e->ignore();
    EscapePressed();
}

TSkBmpButton* TDialogForm::Button(const QString& name, int x, int y, int w)
{
    // Every button is 28 pixels high; teal pixels of the faces are transparent, and the four faces
    // are drawn for the given width.
    auto* b = new TSkBmpButton(this);
    b->SetName(name);
    b->SetBounds(x, y, w, 28);
    b->Bitmaps().SetTransparentColor(fw::clTeal);
    b->Bitmaps().SetUp(SkinButtonFace(w, 28, TSkinState::Up));
    b->Bitmaps().SetDown(SkinButtonFace(w, 28, TSkinState::Down));
    b->Bitmaps().SetHot(SkinButtonFace(w, 28, TSkinState::Hot));
    // Lit in an orange that the white caption reads on.
    b->Bitmaps().SetStayDown(
        SkinButtonFace(w, 28, TSkinState::StayDown, fw::clTeal, 0x707070, kSkinLitOrange));
    b->SetButtonSize(bszStretchToButton);
    b->Font().SetName(QStringLiteral("Tahoma"));
    b->Font().SetHeight(-12);
    b->Font().SetColor(fw::clWhite);
    b->Font().SetStyle(fw::fsBold);
    return b;
}

TSkLabel* TDialogForm::Label(const QString& name, int x, int y, int w, int h)
{
    // A fixed-size label: text centred both ways and wrapped, so long captions break into lines
    // inside the bounds.
    auto* l = new TSkLabel(this);
    l->SetName(name);
    l->SetAutoSize(false);
    l->SetBounds(x, y, w, h);
    l->SetTransparent(true);
    l->SetAlignment(taCenter);
    l->SetLayout(tlCenter);
    l->SetWordWrap(true);
    l->Font().SetName(QStringLiteral("Tahoma"));
    l->Font().SetHeight(-13);
    l->Font().SetColor(fw::clWhite);
    return l;
}

// imBase: the dialogs' background, a dark plate with a lit top edge.
void TDialogForm::Background()
{
    // Built once and redrawn on each call, so the plate can follow a new dialog size after a
    // resize.
    if (!FBase) {
        FBase = new TImage(this);
        FBase->SetName(QStringLiteral("imBase"));
    }
    TImage* im = FBase;
    im->SetBounds(0, 0, width(), height());
    // Every row is one colour: a narrow plate stretched across the dialog shows the same.
    constexpr int narrow = 16;
    // The gradient is light at the top, dark by 12% of the height and darkest at the bottom; the
    // top row is drawn in blue as the lit edge.
    QImage plate(narrow, height(), QImage::Format_RGB32);
    QPainter p(&plate);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(70, 72, 78));
    g.setColorAt(0.12, QColor(44, 45, 49));
    g.setColorAt(1, QColor(28, 29, 31));
    p.fillRect(plate.rect(), g);
    p.setPen(QColor(100, 140, 190));
    p.drawLine(0, 0, plate.width(), 0);
    p.end();
    im->Stretch = true;
    im->SetPicture(plate);
    // Sent to the back so every control built before or after it draws above it.
    im->lower();
}

void TDialogForm::Paint(fw::TCanvas& Canvas)
{
    // Fills with the colour set in the constructor (0x303030), seen where no plate covers the
    // dialog.
    Canvas.Brush.Color = Color();
    Canvas.FillRect(ClientRect());
}

TfmInformation::TfmInformation(TDialogHost* host) : TDialogForm(host, 320, 150)
{
    Background();
    lbMessage = Label(QStringLiteral("lbMessage"), 16, 18, 288, 60);
    btnOK = Button(QStringLiteral("btnOK"), 117, 100);
    btnOK->OnClick = [this](fw::TControl*) { Close(); };
    // OK serves as both default and cancel, so Return, Escape and the close box all close the
    // message.
    SetKeyButtons(btnOK, btnOK);
}

void TfmInformation::FormShow()
{
    setWindowTitle(Text("SID_INFO_TITLE"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
}

void TfmInformation::SetMessage(const QString& text)
{
    // The label is measured at its width; a text 90 pixels high gives extra 30, so the dialog
    // becomes 320 by 180, the label 90 high and OK moves to 130. Text within 60 pixels gives extra
    // 0 and the base size.
    constexpr int kWidth = 320, kHeight = 150, kLinesHeight = 60, kOkTop = 100;
    lbMessage->SetCaption(text);
    fw::TRect r = fw::Rect(0, 0, lbMessage->Width(), 0);
    fw::MeasureText(lbMessage->Font(), text, r, fw::DT_CALCRECT | fw::DT_WORDBREAK | fw::DT_EXPANDTABS);
    const int extra = std::max(0, r.Height() - kLinesHeight);
    // An unchanged height skips the resize and the redraw of the plate.
    if (height() == kHeight + extra)
        return;
    resize(kWidth, kHeight + extra);
    Background();
    lbMessage->SetHeight(kLinesHeight + extra);
    btnOK->SetTop(kOkTop + extra);
}

void TfmInformation::Tell(const QString& text, std::function<void()> afterOk)
{
    // Messages queue; a Tell made while one runs, even from an AfterOk callback, only adds to the
    // queue, and the outer call shows it in turn.
    FWaiting.push_back({text, std::move(afterOk)});
    if (FTelling)
        return;
    FTelling = true;
    const QPointer<TfmInformation> self(this); // the window may go with its dialogs meanwhile
    while (!FWaiting.empty()) {
        Message m = std::move(FWaiting.front());
        FWaiting.pop_front();
        SetMessage(m.Text);
        // Each message is shown modally, and its AfterOk runs only after OK, before the next
        // message appears.
        ShowModal();
        // The dialog can be deleted during the modal showing or the callback; then the loop stops
        // without touching members.
        if (!self)
            return;
        if (m.AfterOk)
            m.AfterOk();
        if (!self)
            return;
    }
    FTelling = false;
    // The list is taken out first, so a callback that registers another while FTelling is false
    // runs it at once instead of changing the list being walked.
    for (const std::function<void()>& f : std::exchange(FAfterMessages, {})) {
        f();
        if (!self)
            return;
    }
}

void TfmInformation::AfterMessages(std::function<void()> f)
{
    // While messages are being told, f waits until the queue is empty; otherwise it runs now.
    if (FTelling)
        FAfterMessages.push_back(std::move(f));
    else
        f();
}

TfmExit::TfmExit(TSmallDialogHost* host) : TDialogForm(host, 320, 150), FWindow(host)
{
    Background();
    lbExit = Label(QStringLiteral("lbExit"), 16, 18, 288, 60);
    btnOK = Button(QStringLiteral("btnOK"), 56, 100);
    btnCancel = Button(QStringLiteral("btnCancel"), 178, 100);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    btnCancel->OnClick = [this](fw::TControl*) { btnCancelClick(); };
    SetKeyButtons(btnOK, btnCancel);
}

void TfmExit::FormShow()
{
    setWindowTitle(Text("SID_INFO_TITLE"));
    lbExit->SetCaption(Text("SID_EXIT_QUIT"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
    btnCancel->SetCaption(Text("SID_EXIT_CANCEL"));
}

void TfmExit::btnOKClick()
{
    // FSending makes Cancel only set FCancelSend instead of closing, and FCancelSend starts clear
    // for each exit.
    FSending = true;
    FCancelSend = false;
    // By their bodies, the three callbacks show the sending state (OK off, sending text, modal
    // window if not already modal), report whether Cancel was pressed, and end the sending by
    // closing the dialog.
    FWindow->DeviceLink().DisconnectForExit(
        [this] {
            btnOK->SetEnabled(false);
            lbExit->SetCaption(Text("SID_EXIT_SENDING"));
            if (!ShownModally())
                ShowModalWindow();
        },
        [this] { return FCancelSend; },
        [this] {
            // One window at a time: the dialog goes before a message on what was not sent.
            FSending = false;
            Close();
        });
    // The exit is marked confirmed before the owner window is asked to close.
    FWindow->SetExitConfirmed(true);
    FWindow->DialogOwner()->close();
}

void TfmExit::btnCancelClick()
{
    // During sending, Cancel only raises the flag the second callback of btnOKClick reads; the
    // dialog stays open.
    if (FSending) {
        FCancelSend = true;
        return;
    }
    Close();
    FWindow->SetExitConfirmed(false);
}

TfmSending::TfmSending(TDialogHost* host) : TDialogForm(host, 320, 150)
{
    Background();
    lbMessage = Label(QStringLiteral("lbMessage"), 16, 18, 288, 60);
    btnCancel = Button(QStringLiteral("btnCancel"), 117, 100);
    btnCancel->OnClick = [this](fw::TControl*) { FCancelled = true; };
    // No default button: Return does nothing; Cancel and Escape only set FCancelled, and the
    // window stays until closed elsewhere.
    SetKeyButtons(nullptr, btnCancel);
}

void TfmSending::FormShow()
{
    setWindowTitle(Text("SID_INFO_TITLE"));
    lbMessage->SetCaption(Text("SID_EXIT_SENDING"));
    btnCancel->SetCaption(Text("SID_EXIT_CANCEL"));
}

void TfmSending::ShowWaiting()
{
    // Modal from its first show: a show, hide and show again can leave the window manager without it.
    setWindowModality(Qt::ApplicationModal);
    // Show, not ShowModal: the caller is not blocked in a local loop, while the modality still
    // blocks the other windows.
    Show();
}

TfmPeqRst::TfmPeqRst(TSmallDialogHost* host) : TDialogForm(host, 320, 150), FWindow(host)
{
    Background();
    lbReset = Label(QStringLiteral("lbReset"), 16, 18, 288, 60);
    btnOK = Button(QStringLiteral("btnOK"), 56, 100);
    btnCancel = Button(QStringLiteral("btnCancel"), 178, 100);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    btnCancel->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(btnOK, btnCancel);
}

void TfmPeqRst::FormShow()
{
    setWindowTitle(Text("SID_PEQRST"));
    lbReset->SetCaption(Text("SID_PEQRST_RESET"));
    btnOK->SetCaption(Text("SID_PEQRST_OK"));
    btnCancel->SetCaption(Text("SID_PEQRST_CANCEL"));
}

void TfmPeqRst::btnOKClick()
{
    // Hidden before the reset runs, then closed so FShown is cleared and a modal loop ends.
    hide();
    FWindow->ResetBands(FTarget);
    Close();
}

TfmFactory::TfmFactory(TSmallDialogHost* host) : TDialogForm(host, 320, 150), FWindow(host)
{
    Background();
    lbMessage = Label(QStringLiteral("lbMessage"), 16, 18, 288, 60);
    btnOK = Button(QStringLiteral("btnOK"), 56, 100);
    bnCancel = Button(QStringLiteral("bnCancel"), 178, 100);
    btnOK->OnClick = [this](fw::TControl*) {
        // The reset is requested first, then the dialog closes.
        FWindow->FactoryReset();
        Close();
    };
    bnCancel->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(btnOK, bnCancel);
}

void TfmFactory::FormShow()
{
    setWindowTitle(Text("SID_INFO_TITLE"));
    lbMessage->SetCaption(Text("SID_FACTORY_DEFAULT"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
    bnCancel->SetCaption(Text("SID_EXIT_CANCEL"));
}

TfmProcess::TfmProcess(TDialogHost* host) : TDialogForm(host, 459, 96)
{
    // Kept above other windows; it has no plate, so the base paint colour fills behind the bar,
    // and the status strip is opaque and darker.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ProgressBar = new fx::TFxProgressBar(this);
    ProgressBar->SetName(QStringLiteral("ProgressBar"));
    ProgressBar->SetBounds(14, 14, 431, 41);
    StatusBar = Label(QStringLiteral("StatusBar"), 0, 70, 459, 26);
    StatusBar->SetAlignment(taLeftJustify);
    StatusBar->SetTextMargin(8);
    StatusBar->SetTransparent(false);
    StatusBar->SetColor(0x202020);
    StatusBar->Font().SetHeight(-12);
    StatusBar->SetCaption(QStringLiteral("download now"));
}

void TfmProcess::FormShow()
{
    setWindowTitle(Text("SID_PROCESS"));
}

TfmTest::TfmTest(TSmallDialogHost* host) : TDialogForm(host, 300, 230), FWindow(host)
{
    Background();
    auto radio = [this](const char* name, int tag, int y) {
        auto* r = new TRadioButton(this);
        r->SetName(QString::fromLatin1(name));
        // The tag is the test signal mode passed to SetTestSignal: 0 analog in, 1 pink noise, 2
        // white noise, 3 sine.
        r->SetTag(tag);
        r->SetBounds(30, y, 150, 24);
        r->Font().SetName(QStringLiteral("Tahoma"));
        r->Font().SetHeight(-13);
        r->Font().SetColor(fw::clWhite);
        r->OnClick = [this](fw::TControl* s) { RadioClick(s); };
        return r;
    };
    rbAnalogIn = radio("rbAnalogIn", 0, 20);
    rbPinkNoise = radio("rbPinkNoise", 1, 52);
    rbWhiteNoise = radio("rbWhiteNoise", 2, 84);
    rbSineWave = radio("rbSineWave", 3, 116);
    cbSineFreq = new TSkComboBox(this);
    cbSineFreq->SetName(QStringLiteral("cbSineFreq"));
    cbSineFreq->SetBounds(180, 116, 96, 24);
    // 31 frequencies; the list index, not the value, is sent as the sine frequency, so index 0 is
    // 20Hz and 30 is 20KHz.
    for (const char* s : {"20Hz",  "25Hz",   "31.5Hz",  "40Hz",   "50Hz",    "63Hz",   "80Hz",    "100Hz",
                          "125Hz", "160Hz",  "200Hz",   "250Hz",  "315Hz",   "400Hz",  "500Hz",   "630Hz",
                          "800Hz", "1KHz",   "1.25KHz", "1.6KHz", "2KHz",    "2.5KHz", "3.15KHz", "4KHz",
                          "5KHz",  "6.3KHz", "8KHz",    "10KHz",  "12.5KHz", "16KHz",  "20KHz"})
        cbSineFreq->Add(QString::fromLatin1(s));
    cbSineFreq->SetItemIndex(0);
    cbSineFreq->OnChange = [this](fw::TControl*) { SineFreqChange(); };
    bnExit = Button(QStringLiteral("bnExit"), 107, 182);
    bnExit->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(bnExit, bnExit);
    // Ticked at start without a click.
    const auto handler = rbAnalogIn->OnClick;
    // Without the handler, ticking the box here sends no test signal to the device while the
    // dialog is built.
    rbAnalogIn->OnClick = nullptr;
    rbAnalogIn->SetChecked(true);
    rbAnalogIn->OnClick = handler;
}

void TfmTest::FormShow()
{
    setWindowTitle(Text("SID_TEST_TITLE"));
    bnExit->SetCaption(Text("SID_EXIT"));
    rbAnalogIn->SetCaption(Text("SID_ANALOG_IN"));
    rbWhiteNoise->SetCaption(Text("SID_WHITE_IN"));
    rbPinkNoise->SetCaption(Text("SID_PINK_IN"));
    rbSineWave->SetCaption(Text("SID_SINE_IN"));
}

void TfmTest::RadioClick(fw::TControl* Sender)
{
    // While the window is updating, the change is not sent back to the unit.
    if (FWindow->Updating())
        return;
    FWindow->Unit()->SetTestSignal(int(Sender->Tag()), cbSineFreq->ItemIndex());
}

void TfmTest::SineFreqChange()
{
    if (FWindow->Updating())
        return;
    // Choosing a frequency also selects the sine mode, then sends mode 3 with the new index.
    rbSineWave->SetChecked(true);
    FWindow->Unit()->SetTestSignal(3, cbSineFreq->ItemIndex());
}

TfmMemo::TfmMemo(TDialogHost* host) : TDialogForm(host, 420, 320)
{
    // No plate and no key buttons: Escape closes at once, Return is left to the text edit, which
    // the base filter skips.
    setWindowTitle(QStringLiteral("Message List"));
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(8, 8, 404, 262);
    Memo->setPlainText(QStringLiteral("Memo"));
    bnClearMemo = new TSkButton(this);
    bnClearMemo->SetName(QStringLiteral("bnClearMemo"));
    bnClearMemo->SetCaption(QStringLiteral("Clear"));
    bnClearMemo->SetBounds(166, 280, 88, 28);
    bnClearMemo->OnClick = [this](fw::TControl*) { Memo->clear(); };
}

TfmAbout::TfmAbout(TDialogHost* host) : TDialogForm(host, 340, 190)
{
    Background();
    auto* title = Label(QStringLiteral("lbTitle"), 10, 20, 320, 30);
    title->Font().SetHeight(-17);
    title->Font().SetStyle(fw::fsBold);
    title->Font().SetColor(0x40D0FF);
    title->SetCaption(QStringLiteral("Tolvane Morvex Processor Editor"));
    auto* version = Label(QStringLiteral("lbVersion"), 10, 60, 320, 24);
    version->SetCaption(QStringLiteral("Version : V1.04"));
    btnOK = Button(QStringLiteral("btnOK"), 127, 140);
    btnOK->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(btnOK, btnOK);
}

void TfmAbout::FormShow()
{
    setWindowTitle(Text("SID_ABOUT"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
}

namespace
{

// The Chinese name and payload of a command of the table.
struct Chinese {
    int code;
    const char* name;
    const char* payload;
};

// Compares the count and the code at each position with proto::kCommands; being constexpr, it runs
// in the static_assert, so adding, removing or reordering a row in either table stops the build.
template <std::size_t N> constexpr bool SameCodes(const Chinese (&rows)[N])
{
    if (N != std::size(proto::kCommands))
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].code != proto::kCommands[i].code)
            return false;
    return true;
}

} // namespace

namespace
{
// Every command the device takes, in code order, from the command table. Channels: 0..2 inputs
// A..C, 3..8 outputs 1..6; int16 values go low byte first.
constexpr Chinese kChinese[] = {
    {4, "重启设备", "无"},
    {16, "连接", "无"},
    {17, "断开连接", "无"},
    {18, "读取结束／保持连接", "无"},
    {19, "读取机型", "无"},
    {20, "读取当前预设编号", "无"},
    {21, "延时单位", "单位（0 毫秒，1 米，2 英尺）"},
    {25, "读取存储器", "地址 int16，字节数"},
    {26, "写入存储器", "地址 int16，字节数，数据"},
    {32, "调用预设", "预设编号"},
    {33, "存储预设", "预设编号"},
    {34, "读取全部参数", "无"},
    {35, "恢复出厂设置", "无"},
    {36, "选择已存预设", "预设编号"},
    {37, "预设数据块", "块号，位置，数据"},
    {38, "预设名称", "名称 14 字节"},
    {39, "读取参数块", "块号"},
    {40, "读取已存预设参数块", "块号"},
    {41, "读取预设名称", "预设编号"},
    {42, "复制通道", "源通道，目标通道"},
    {44, "读取状态", "无"},
    {45, "解锁", "0，密码 4 字节"},
    {47, "设置锁定密码", "密码 4 字节"},
    {48, "压缩器", "输出，比率，启动，释放，拐点，门限+180"},
    {49, "低通", "通道，频率 int16，斜率"},
    {50, "高通", "通道，频率 int16，斜率"},
    {51, "参量均衡段", "通道，段，增益，频率，Q，类型，旁通"},
    {52, "增益", "通道，位置 int16"},
    {53, "静音", "通道，状态"},
    {54, "极性", "通道，0 或 1"},
    {56, "延时", "通道，采样数 int16"},
    {57, "测试信号", "模式，正弦频率序号"},
    {58, "路由", "输出，输入掩码"},
    {59, "通道联动", "通道，联动字"},
    {60, "参量均衡旁通", "通道，0 或 1"},
    {61, "通道名称", "通道，名称 8 字节"},
    {62, "噪声门", "输入，启动，释放，保持，门限+180"},
    {63, "限幅器", "输出，启动，释放，拐点，门限+180"},
    {64, "读取电平", "无"},
    {65, "矩阵混音", "输出，输入，电平 int16"},
    {72, "图示均衡段", "通道，段，电平 int16"},
    {73, "图示均衡旁通", "通道，0 或 1"},
};

// This is what lets SerialCommandReference index kChinese with the position of a command in
// proto::kCommands.
static_assert(SameCodes(kChinese), "a Chinese row for every command of the table, in its order");

// The introduction's lines: a bold label (may be empty) and its text.
struct Line {
    const char* label;
    const char* text;
};

// Both languages have the same four lines; an empty label writes no bold group.
constexpr Line kEnglish[] = {
    {"Port: ", "115200 baud, 8 data bits, no parity, 1 stop bit."},
    {"Frame: ", "10 02 00 id len code payload 10 03 check"},
    {"", "len = payload length + 1; check = XOR of every byte before it."},
    {"Channels: ", "0-2 inputs A-C, 3-8 outputs 1-6; int16 low byte first."},
};

constexpr Line kChineseLines[] = {
    {"串口：", "115200 波特，8 位数据，无校验，1 位停止位。"},
    {"帧格式：", "10 02 00 id len code payload 10 03 check"},
    {"", "len = 数据长度 + 1；check = 之前所有字节的异或。"},
    {"通道：", "0-2 为输入 A-C，3-8 为输出 1-6；int16 低字节在前。"},
};

} // namespace

QByteArray SerialCommandReference(bool english)
{
    // Views into the command table are not null-terminated, so their length is passed along.
    const auto utf8 = [](std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); };
    // Fonts: 0 the text, 1 the fixed-pitch table, 2 the Chinese names; colours: 1 headings, 2 codes.
    QByteArray rtf =
        english ? "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                  "{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}{\\f1\\fmodern\\fcharset0 Courier New;}"
                  "{\\f2\\fnil\\fcharset134 SimSun;}}"
                : "{\\rtf1\\ansi\\ansicpg936\\deff0"
                  "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}{\\f1\\fmodern\\fcharset0 Courier New;}"
                  "{\\f2\\fnil\\fcharset134 SimSun;}}";
    rtf += "{\\colortbl;\\red0\\green51\\blue153;\\red153\\green0\\blue0;}\\uc1\n";
    // Every piece of text goes through fx::RtfEscape, so braces, backslashes and non-ASCII
    // characters do not break the RTF.
    const auto text = [&rtf](const QString& t) { rtf += fx::RtfEscape(t); };
    // \pard\plain resets paragraph and character formatting before each paragraph's own; the
    // trailing space ends the last control word so the text does not join it.
    const auto para = [&rtf](const char* format) {
        rtf += "\\pard\\plain";
        rtf += format;
        rtf += ' ';
    };
    // The title is centred, 16 points (\fs counts half points), bold, in heading colour 1.
    para("\\qc\\f0\\fs32\\b\\cf1");
    text(english ? QStringLiteral("RS232 command reference") : QString::fromUtf8("232 通讯协议控制代码"));
    rtf += "\\par\n\\pard\\plain\\f0\\fs20\\par\n";
    for (const Line& l : english ? std::span<const Line>(kEnglish) : std::span<const Line>(kChineseLines)) {
        para("\\f0\\fs20");
        if (*l.label) {
            rtf += "{\\b ";
            text(QString::fromUtf8(l.label));
            rtf += '}';
        }
        text(QString::fromUtf8(l.text));
        rtf += "\\par\n";
    }
    rtf += "\\pard\\plain\\f0\\fs20\\par\n";
    // Names padded to one width: spaces in English; ideographic spaces in Chinese, whose names are all
    // ideographs in one font, so the payload column lines up whatever the fonts' widths.
    const auto padded = [english](const QString& name) {
        // English names are padded to 27 characters; Chinese ones to 10 ideographic spaces plus a
        // space, so the 2-character name for code 16 gets 8 of them. leftJustified never shortens
        // a longer name.
        return english ? name.leftJustified(27) : name.leftJustified(10, QChar(0x3000)) + u' ';
    };
    // English names use the fixed-pitch font; Chinese names use font 2, which both language tables
    // declare.
    const char* nameFont = english ? "{\\f1 " : "{\\f2 ";
    para("\\f1\\fs20\\b\\cf1");
    text(english ? QStringLiteral("Code  ") : QString::fromUtf8("代码   "));
    rtf += nameFont;
    text(padded(english ? QStringLiteral("Command") : QString::fromUtf8("命令")));
    rtf += '}';
    text(english ? QStringLiteral("Payload") : QString::fromUtf8("数据"));
    rtf += "\\par\n";
    for (std::size_t i = 0; i < std::size(proto::kCommands); ++i) {
        const proto::CommandInfo& c = proto::kCommands[i];
        const QString name = english ? utf8(c.name) : QString::fromUtf8(kChinese[i].name);
        const QString payload = english ? utf8(c.payload) : QString::fromUtf8(kChinese[i].payload);
        para("\\f1\\fs20");
        rtf += "{\\cf2 ";
        // Codes right-aligned in three places, 4 as "  4" and 72 as " 72"; with the three spaces
        // after them they fill the six places of "Code  " in the English header.
        text(QStringLiteral("%1").arg(int(c.code), 3));
        rtf += "}   ";
        rtf += nameFont;
        text(padded(name));
        rtf += '}';
        text(payload);
        rtf += "\\par\n";
    }
    // Closes the group opened by {\rtf1.
    rtf += '}';
    return rtf;
}

TfmRs232Code::TfmRs232Code(TDialogHost* host, bool english)
    : TDialogForm(host, english ? 754 : 745, english ? 662 : 671)
{
    setWindowTitle(english ? QStringLiteral("RS232 Protocal Code")
                           : QString::fromUtf8("232通讯协议控制代码"));
    FScroll = new QScrollArea(this);
    // The scroll area covers the whole dialog; the page inside is kPageWidth wide and 1100 high,
    // black text on white.
    FScroll->setGeometry(rect());
    FContent = new QWidget;
    FContent->resize(kPageWidth, 1100);
    FContent->setAutoFillBackground(true);
    FContent->setPalette(QPalette(Qt::black, Qt::white)); // a page of paper
    auto* label = new fx::TRTFLabel(FContent);
    label->SetName(QStringLiteral("RTFLabel"));
    label->SetBounds(50, 20, 650, 1060);
    label->SetTransparent(true);
    label->SetWordWrap(true);
    label->SetRichText(SerialCommandReference(english));
    // The pictures' places of the column; the project's document has no pictures, so they draw nothing.
    for (int i = 1; i <= 10; ++i) {
        auto* im = new fx::TFxOfficeImage(FContent);
        im->SetName(QStringLiteral("FxOfficeImage%1").arg(i));
        im->SetBounds(50, 330 + 70 * i, 630, 68);
        im->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    FScroll->setWidget(FContent);
    // The wheel over the page scrolls it as over the window (its drawn controls would take it).
    for (QWidget* w : FContent->findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool TfmRs232Code::eventFilter(QObject* o, QEvent* e)
{
    // Only wheels over the page are taken; other events, such as Return and Escape, go to the base
    // routing.
    if (e->type() == QEvent::Wheel && o->isWidgetType() && FContent->isAncestorOf(static_cast<QWidget*>(o))) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    return TDialogForm::eventFilter(o, e);
}

void TfmRs232Code::resizeEvent(QResizeEvent* e)
{
    TDialogForm::resizeEvent(e);
    FScroll->setGeometry(rect());
    // The page is as wide as the view: only the length scrolls.
    const int frame = 2 * FScroll->frameWidth() + FScroll->verticalScrollBar()->sizeHint().width();
    FContent->resize(std::max(kPageWidth, width() - frame), FContent->height());
    const int x = ContentLeft(width() + 1);
    for (auto* w : FContent->findChildren<QWidget*>()) {
        auto* c = dynamic_cast<fw::TControl*>(w);
        if (!c)
            continue;
        const QString n = c->Name();
        // mid(13) skips the 13 letters of "FxOfficeImage" and leaves its number; images 9 and 10
        // keep their left of 50.
        if (n == u"RTFLabel" || (n.startsWith(u"FxOfficeImage") && n.mid(13).toInt() <= 8))
            c->SetLeft(x);
    }
}

void TfmRs232Code::keyPressEvent(QKeyEvent* e)
{
    // PageUp and PageDown move by the dialog's height, arrows by 30 pixels; the scroll bars clamp
    // to their range. Any other key is dropped here, not passed to the base handler.
    QScrollBar* v = FScroll->verticalScrollBar();
    QScrollBar* h = FScroll->horizontalScrollBar();
    switch (e->key()) {
    case Qt::Key_PageUp:
        v->setValue(v->value() - height());
        break;
    case Qt::Key_PageDown:
        v->setValue(v->value() + height());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - 30);
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + 30);
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - 30);
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + 30);
        break;
    default:
        break;
    }
}

void TfmRs232Code::wheelEvent(QWheelEvent* e)
{
    QScrollBar* v = FScroll->verticalScrollBar();
    // Each wheel event moves 30 pixels whatever the size of its delta; a positive delta scrolls
    // toward the top.
    v->setValue(v->value() + (e->angleDelta().y() > 0 ? -30 : 30));
}

void TfmRs232Code::closeEvent(QCloseEvent* e)
{
    // The base handler runs EscapePressed, which closes the dialog since it has no cancel button;
    // the window is then set to 754 by 665 for its next showing, in either language.
    TDialogForm::closeEvent(e);
    resize(755 - 1, 666 - 1);
}

TDialogs::TDialogs(TSmallDialogHost* host) : FHost(host)
{
    // The eight fixed dialogs are built up front and live as long as TDialogs.
    fmPeqRst = std::make_unique<TfmPeqRst>(host);
    fmAbout = std::make_unique<TfmAbout>(host);
    fmProcess = std::make_unique<TfmProcess>(host);
    fmInformation = std::make_unique<TfmInformation>(host);
    fmExit = std::make_unique<TfmExit>(host);
    fmSending = std::make_unique<TfmSending>(host);
    fmFactory = std::make_unique<TfmFactory>(host);
    fmTest = std::make_unique<TfmTest>(host);
}

TDialogs::~TDialogs() = default;

namespace
{
// Builds the dialog on the first call with host and args, then returns the same one; arguments of
// later calls are ignored.
template <class Dialog, class... Args>
Dialog& BuiltOnce(std::unique_ptr<Dialog>& d, TDialogHost* host, Args... args)
{
    if (!d)
        d = std::make_unique<Dialog>(host, args...);
    return *d;
}
} // namespace

TfmRs232Code& TDialogs::Rs232Code(bool english)
{
    // Slot 1 holds the English page and slot 0 the Chinese one; each is built on its first request
    // and kept, its language fixed by its constructor.
    return BuiltOnce(FRs232Code[english ? 1 : 0], FHost, english);
}

TfmMemo& TDialogs::Memo()
{
    return BuiltOnce(FMemo, FHost);
}

} // namespace app
