// The small windows of the shell: information, exit, equaliser-reset and factory confirmations,
// progress, test-signal selector, message list, about box and the two serial command references.
// Each looks its texts up through its host when shown. Created once after the main window;
// owned by TDialogs. UI thread only.
#pragma once

#include "app/dialogs/DialogHost.h"
#include "framework/Control.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QScrollArea;
class QPlainTextEdit;
class LUnitControl;

namespace sk
{
class TSkBmpButton;
class TSkLabel;
class TSkComboBox;
class TSkButton;
} // namespace sk
namespace fx
{
class TFxProgressBar;
}

namespace app
{

class TRadioButton;
class TImage;
class TLinkContext;

// What the small dialogs do on the window besides showing over it.
class TSmallDialogHost : public virtual TDialogHost
{
  public:
    // The exit dialog disconnects through it.
    virtual TLinkContext& DeviceLink() const = 0;
    // The test signal dialog stores into the unit while the controls are not being filled.
    virtual LUnitControl* Unit() const = 0;
    virtual bool Updating() const = 0;
    // The equaliser reset of a target: channels 0..8 the PEQ, above the GEQ.
    virtual void ResetBands(int target) = 0;
    virtual void FactoryReset() = 0;
    // The user chose to quit (the window closes) or to stay.
    virtual void SetExitConfirmed(bool confirmed) = 0;
};

// A dialog window: fixed size, centred, shown modally or not. It stands in front of the window it
// was opened from (a dialog, else the main window). It opens with the focus on its first control in tab
// order. Return presses the focused button, else its default button; Escape and a close request its
// cancel button (or close it).
class TDialogForm : public fw::TForm
{
  public:
    TDialogForm(TDialogHost* host, int w, int h);
    void Show();
    // Runs until Close; tests replace the loop with ModalRunner (it gets the dialog, not yet shown;
    // ShowModalWindow shows it as the loop would).
    void ShowModal();
    void ShowModalWindow();
    void Close();
    bool IsShown() const { return FShown; }
    bool ShownModally() const { return FModal; }
    static std::function<void(TDialogForm*)> ModalRunner;
    // The window this one was last opened from.
    QWidget* Opener() const { return FOpener; }
    sk::TSkBmpButton* DefaultButton() const { return FDefault; }
    sk::TSkBmpButton* CancelButton() const { return FCancel; }

  protected:
    virtual void FormShow() {}
    QString Text(const char* key) const;
    sk::TSkBmpButton* Button(const QString& name, int x, int y, int w = 86);
    sk::TSkLabel* Label(const QString& name, int x, int y, int w, int h);
    void Background(); // the imBase picture
    void Paint(fw::TCanvas& Canvas) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // Return clicks defaultButton (when enabled); Escape clicks cancelButton, or closes without one.
    void SetKeyButtons(sk::TSkBmpButton* defaultButton, sk::TSkBmpButton* cancelButton);
    // The first control in tab order that can take the focus takes it (the dialog opens so).
    void FocusFirstControl();
    TDialogHost* FHost;

  private:
    void ForgetFocus();
    void AttachToOpener();
    void ReturnPressed();
    void EscapePressed();
    QWidget* FOpener = nullptr;
    TImage* FBase = nullptr;
    sk::TSkBmpButton* FDefault = nullptr;
    sk::TSkBmpButton* FCancel = nullptr;
    bool FShown = false;
    bool FModal = false;
    QEventLoop* FLoop = nullptr;
};

// One message at a time: a message asked for while the box is in its modal loop opens no second loop; it
// is shown after the OK of those before it.
class TfmInformation : public TDialogForm
{
  public:
    explicit TfmInformation(TDialogHost* host);
    sk::TSkLabel* lbMessage;
    sk::TSkBmpButton* btnOK;
    // Shows text modally; afterOk runs once, after its own OK. Asked for while a message is up, it
    // returns at once and the message waits its turn.
    void Tell(const QString& text, std::function<void()> afterOk = {});
    // The message shown; a text longer than the box's three lines makes the box taller, so that all of
    // it shows.
    void SetMessage(const QString& text);
    // Runs f once no message is up: at once, or after the OK of the last message shown or waiting.
    void AfterMessages(std::function<void()> f);

  protected:
    void FormShow() override;

  private:
    struct Message {
        QString Text;
        std::function<void()> AfterOk;
    };
    std::deque<Message> FWaiting;
    std::vector<std::function<void()>> FAfterMessages;
    bool FTelling = false; // Tell's loop runs
};

class TfmExit : public TDialogForm
{
  public:
    explicit TfmExit(TSmallDialogHost* host);
    sk::TSkLabel* lbExit;
    sk::TSkBmpButton *btnOK, *btnCancel;
    void btnOKClick();
    // While the last changes go out, Cancel ends that wait; else it keeps the window.
    void btnCancelClick();

  protected:
    void FormShow() override;

  private:
    TSmallDialogHost* FWindow;
    bool FSending = false;
    bool FCancelSend = false;
};

// Disconnect's wait while the last changes go out: its text and Cancel, which ends the wait.
class TfmSending : public TDialogForm
{
  public:
    explicit TfmSending(TDialogHost* host);
    sk::TSkLabel* lbMessage;
    sk::TSkBmpButton* btnCancel;
    // A wait starts: a Cancel of an earlier wait does not count for it.
    void BeginWait() { FCancelled = false; }
    // Shown modal without a loop of its own: the waiting code turns the event loop.
    void ShowWaiting();
    bool Cancelled() const { return FCancelled; }

  protected:
    void FormShow() override;

  private:
    bool FCancelled = false;
};

class TfmPeqRst : public TDialogForm
{
  public:
    explicit TfmPeqRst(TSmallDialogHost* host);
    void SetTarget(int target) { FTarget = target; }
    int Target() const { return FTarget; }
    sk::TSkLabel* lbReset;
    sk::TSkBmpButton *btnOK, *btnCancel;
    void btnOKClick();

  protected:
    void FormShow() override;

  private:
    TSmallDialogHost* FWindow;
    int FTarget = 0;
};

class TfmFactory : public TDialogForm
{
  public:
    explicit TfmFactory(TSmallDialogHost* host);
    sk::TSkLabel* lbMessage;
    sk::TSkBmpButton *btnOK, *bnCancel;

  protected:
    void FormShow() override;

  private:
    TSmallDialogHost* FWindow;
};

class TfmProcess : public TDialogForm
{
  public:
    explicit TfmProcess(TDialogHost* host);
    fx::TFxProgressBar* ProgressBar;
    sk::TSkLabel* StatusBar;

  protected:
    void FormShow() override;
};

class TfmTest : public TDialogForm
{
  public:
    explicit TfmTest(TSmallDialogHost* host);
    TRadioButton *rbAnalogIn, *rbPinkNoise, *rbWhiteNoise, *rbSineWave;
    sk::TSkComboBox* cbSineFreq;
    sk::TSkBmpButton* bnExit;
    void RadioClick(fw::TControl* Sender);
    void SineFreqChange();

  protected:
    void FormShow() override;

  private:
    TSmallDialogHost* FWindow;
};

class TfmMemo : public TDialogForm
{
  public:
    explicit TfmMemo(TDialogHost* host);
    QPlainTextEdit* Memo;
    sk::TSkButton* bnClearMemo;
};

class TfmAbout : public TDialogForm
{
  public:
    explicit TfmAbout(TDialogHost* host);
    sk::TSkBmpButton* btnOK;

  protected:
    void FormShow() override;
};

// The serial command reference in a scrolling window.
class TfmRs232Code : public TDialogForm
{
  public:
    TfmRs232Code(TDialogHost* host, bool english);
    // Left of the text and of the first eight pictures for an outer width.
    static int ContentLeft(int outerWidth) { return outerWidth <= 749 ? 50 : 50 + (outerWidth - 750) / 2; }
    QWidget* Content() const { return FContent; }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    static constexpr int kPageWidth = 700; // the text and pictures with their margins
    QScrollArea* FScroll;
    QWidget* FContent;
};

struct TDialogs {
    explicit TDialogs(TSmallDialogHost* host);
    ~TDialogs();
    std::unique_ptr<TfmPeqRst> fmPeqRst;
    std::unique_ptr<TfmAbout> fmAbout;
    // Built when first asked for: the serial command reference of a language (a long document) and
    // the message list (a text editor).
    TfmRs232Code& Rs232Code(bool english);
    TfmMemo& Memo();
    std::unique_ptr<TfmProcess> fmProcess;
    std::unique_ptr<TfmInformation> fmInformation;
    std::unique_ptr<TfmExit> fmExit;
    std::unique_ptr<TfmSending> fmSending;
    std::unique_ptr<TfmFactory> fmFactory;
    std::unique_ptr<TfmTest> fmTest;

  private:
    TDialogHost* FHost;
    std::unique_ptr<TfmRs232Code> FRs232Code[2];
    std::unique_ptr<TfmMemo> FMemo;
};

// The serial command reference as an RTF document of our own, written from the command table (a
// line per command).
QByteArray SerialCommandReference(bool english);

} // namespace app
