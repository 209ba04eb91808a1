/*
 * Builds the unlock prompt and the lock setup dialog over a shared four-character upper-case edit,
 * and turns the typed text into the code-page bytes both lock commands take. Both OK handlers hand
 * that text to the session's synchronisation machine and leave closing to it. The prompt stays
 * open after a submit. The setup closes itself only when the machine is not connected, and then
 * tells the user through the information dialog when that dialog exists.
 */
#include "app/dialogs/LockDialogs.h"

#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "session/LLinkSession.h"

namespace app
{

namespace
{

fx::TRoundEdit* PasswordEdit(QWidget* parent, bool hidden)
{
    auto* e = new fx::TRoundEdit(parent);
    e->SetName(QStringLiteral("edName"));
    e->SetBounds(90, 58, 140, 28);
    e->SetMaxLength(4);
    e->SetTabStop(true);
    e->SetCharCase(fx::ecUpperCase);
    e->SetAlignment(fx::taCenter);
    // Only the unlock prompt hides its text. The mask is set both on the wrapper and through the
    // inner line edit's style sheet.
    if (hidden) {
        e->SetPasswordChar(u'*');
        e->InnerEdit()->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    e->Font().SetName(QStringLiteral("Tahoma"));
    e->Font().SetHeight(-16);
    e->Font().SetStyle(fw::fsBold);
    return e;
}

void FocusAll(fx::TRoundEdit* e)
{
    // Focus plus a full selection, so the first key typed replaces the text shown.
    e->SetFocus();
    e->InnerEdit()->selectAll();
}

} // namespace

std::string PasswordText(const fx::TRoundEdit& edit)
{
    // The text is upper-cased here as well, whatever the edit's char case did, then converted from
    // UTF-8 to the current code page.
    return Utf8ToCodePage(edit.Text().toUpper().toStdString(), CurrentCodePage());
}

TfmLockPassWord::TfmLockPassWord(TDialogHost* host, LLinkSession& session)
    : TDialogForm(host, 320, 160), FSession(session)
{
    Background();
    lblLockPassword = Label(QStringLiteral("lblLockPassword"), 16, 16, 288, 30);
    lblLockPassword->SetAutoSize(false);
    lblLockPassword->SetBounds(16, 16, 288, 30);
    edName = PasswordEdit(this, true);
    btnOK = Button(QStringLiteral("btnOK"), 56, 112);
    bnCancel = Button(QStringLiteral("bnCancel"), 178, 112);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    bnCancel->OnClick = [this](fw::TControl*) { bnCancelClick(); };
    SetKeyButtons(btnOK, bnCancel);
}

void TfmLockPassWord::FormShow()
{
    setWindowTitle(Text("SID_UNLOCK_TITLE"));
    lblLockPassword->SetCaption(Text("SID_UNLOCK_PASSWORD"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
    bnCancel->SetCaption(Text("SID_EXIT_CANCEL"));
    ResetEdit();
}

void TfmLockPassWord::ResetEdit()
{
    // The asterisks are selected so that typing replaces them; if left unchanged they are what OK
    // submits.
    edName->SetText(QStringLiteral("****"));
    FocusAll(edName);
}

void TfmLockPassWord::btnOKClick()
{
    // No Close here: the prompt stays open for the machine's answer, and ResetEdit serves a retry.
    FSession.Machine.SubmitPassword(PasswordText(*edName));
}

void TfmLockPassWord::bnCancelClick()
{
    // The machine sends the disconnect, starts the disconnect timer and closes the prompt.
    FSession.Machine.CancelUnlock();
    Close();
}

TfmLockSetup::TfmLockSetup(TDialogHost* host, LLinkSession& session,
                           std::function<TfmInformation*()> information)
    : TDialogForm(host, 320, 160), FSession(session), FInformation(std::move(information))
{
    Background();
    lblLockPassword = Label(QStringLiteral("lblLockPassword"), 16, 16, 288, 30);
    lblLockPassword->SetAutoSize(false);
    lblLockPassword->SetBounds(16, 16, 288, 30);
    edName = PasswordEdit(this, false);
    btnOK = Button(QStringLiteral("btnOK"), 56, 112);
    btnExit = Button(QStringLiteral("btnExit"), 178, 112);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    btnExit->OnClick = [this](fw::TControl*) { Close(); };
    SetKeyButtons(btnOK, btnExit);
}

void TfmLockSetup::FormShow()
{
    setWindowTitle(Text("SID_LOCK_TITLE"));
    lblLockPassword->SetCaption(Text("SID_LOCK_PASSWORD"));
    btnOK->SetCaption(Text("SID_EXIT_OK"));
    btnExit->SetCaption(Text("SID_EXIT_CANCEL"));
    // Each showing refills the default password, so earlier entries are not kept.
    edName->SetText(QString::fromLatin1(kDefaultPassword));
    FocusAll(edName);
}

void TfmLockSetup::btnOKClick()
{
    LSyncMachine& machine = FSession.Machine;
    // The information dialog may not exist yet; in that case the notice below is skipped.
    TfmInformation* info = FInformation ? FInformation() : nullptr;
    if (!machine.Connected()) {
        // Nothing to lock: say so rather than close as if it were done.
        Close();
        if (info)
            info->Tell(Text("SID_INFO_CON_FIRST"));
        return;
    }
    // The machine sends the password and the disconnect; its close timer closes this dialog.
    machine.SetLockPassword(PasswordText(*edName));
}

} // namespace app
