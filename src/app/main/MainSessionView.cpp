// The main window as the link session's view: what the synchronisation machine and the link show.
#include "app/main/MainSessionView.h"
#include "app/dialogs/DeviceDialogs.h"
#include "app/dialogs/ScanDialog.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/main/LinkController.h"
#include "app/main/MainControls.h"
#include "app/main/ViewRefresher.h"
#include "app/pages/PeqPage.h"
#include "app/pages/StripPage.h"
#include "base/CodePage.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/ProgressBar.h"
#include "rules/PageRules.h"
#include "session/LLinkSession.h"

namespace app
{

// The view is updating exactly when the window's refresher is.
bool TMainSessionView::IsUpdating() const
{
    return FMain.Refresher().Updating();
}

// Every change is handed to the refresher, which decides what to redraw.
void TMainSessionView::Changed(const LChange& what)
{
    FMain.Refresher().Changed(what);
}

void TMainSessionView::MarkChannelCurvesDirty(int ch)
{
    // Marks the channel's response group as changed.
    Changed(LChange::OfChannel(ch, LChange::Group::Response));
}

// Presets outside 1 to kUserPresets are ignored; before the device dialogs exist, names are kept
// to be shown later. The recall dialog takes p, the store dialog p-1, e.g. preset 3 goes to 3 and
// 2.
void TMainSessionView::ShowPresetName(int p, const std::string& name)
{
    if (p < 1 || p > kUserPresets)
        return;
    if (!FDeviceDialogs) {
        FPresetNames[p] = name;
        return;
    }
    FDeviceDialogs->fmRecallPreset->SetPresetName(p, name);
    FDeviceDialogs->fmStorePreset->SetPresetName(p - 1, name);
}

// Replays the kept names into the dialogs, then clears them; later names go straight to the
// dialogs.
void TMainSessionView::UseDeviceDialogs(TDeviceDialogs& dialogs)
{
    FDeviceDialogs = &dialogs;
    for (const auto& [p, name] : FPresetNames)
        ShowPresetName(p, name);
    FPresetNames.clear();
}

// A reply from another device turns the scan timer back on.
void TMainSessionView::OtherDeviceReply()
{
    FMain.Link().tmComScan.SetEnabled(true);
}

void TMainSessionView::SetConnectResult(int result)
{
    FMain.Link().LinkDialogs().fmNetwork->SetConnectResult(result);
}

void TMainSessionView::HideScan()
{
    FMain.Link().LinkDialogs().fmNetwork->Close();
}

void TMainSessionView::ReportLinkLost()
{
    FMain.Link().ReportLinkLost();
}

// The key is translated before it is shown.
void TMainSessionView::SetProgressStatus(const std::string& key)
{
    if (TDialogs* d = FMain.Dialogs())
        d->fmProcess->StatusBar->SetCaption(FMain.LookupText(QString::fromStdString(key)));
}

void TMainSessionView::SetProgress(int position, int max)
{
    TDialogs* d = FMain.Dialogs();
    if (!d)
        return;
    fx::TFxProgressBar* bar = d->fmProcess->ProgressBar;
    bar->SetMax(max);
    bar->SetPosition(position);
}

// A progress dialog already shown is left as it is, modal or not.
void TMainSessionView::ShowProgress(bool modal)
{
    TDialogs* d = FMain.Dialogs();
    if (!d || d->fmProcess->IsShown())
        return;
    if (modal)
        d->fmProcess->ShowModal();
    else
        d->fmProcess->Show();
}

void TMainSessionView::CloseProgress()
{
    if (TDialogs* d = FMain.Dialogs())
        d->fmProcess->Close();
}

// Translates the key and shows it as a message.
void TMainSessionView::ShowInformation(const std::string& key, std::function<void()> afterOk)
{
    ShowMessage(FMain.LookupText(QString::fromStdString(key)).toStdString(), std::move(afterOk));
}

// Without dialogs, afterOk runs at once, so a caller waiting for OK still goes on.
void TMainSessionView::ShowMessage(const std::string& text, std::function<void()> afterOk)
{
    TDialogs* d = FMain.Dialogs();
    if (!d) {
        if (afterOk)
            afterOk();
        return;
    }
    d->fmInformation->Tell(QString::fromStdString(text), std::move(afterOk));
}

void TMainSessionView::SetOnline(const std::string& interfaceName)
{
    FMain.Link().ShowOnline(interfaceName);
}

void TMainSessionView::SetLinkControlsEnabled(bool enabled)
{
    FMain.Link().SetLinkControlsEnabled(enabled);
}

void TMainSessionView::SetMainEnabled(bool enabled)
{
    FMain.SetMainEnabled(enabled);
}

// The number is shown as given; the name is shown as the device's bytes.
void TMainSessionView::SetPresetLabels(const std::string& number, const std::string& name)
{
    const TMainControls& c = FMain.Controls();
    c.presetNumber->SetCaption(QString::fromStdString(number));
    // The name's bytes in the code page, up to a zero byte, as the full refresh shows them.
    c.presetName->SetCaption(
        FieldText(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size())));
}

// The preset bar is set first, then the whole image is marked changed.
void TMainSessionView::ShowAllParams()
{
    // The preset bar shows the device's preset (recalled, stored or read).
    FMain.ShowDevicePreset();
    Changed(LChange::WholeImage());
}

void TMainSessionView::HideGeqBandDetail()
{
    FMain.HideGeqBandDetail();
}

// The flag is kept here as well as passed to the strip page.
void TMainSessionView::SetLevelPoll(bool on)
{
    FLevelPoll = on;
    FMain.Strip().SetLevelPoll(on);
}

// The level reply's payload goes to the strip page as it is.
void TMainSessionView::OnLevelReply(std::span<const uint8_t> payload)
{
    FMain.Strip().ShowLevels(payload);
}

// ---- panel lock ----

void TMainSessionView::ShowUnlockPrompt()
{
    // Modal to the user, but the machine's call returns at once.
    TfmLockPassWord& prompt = *FMain.DeviceDialogs().fmLockPassWord;
    // Set before Show, so the prompt blocks the other windows while Show returns at once.
    prompt.setWindowModality(Qt::ApplicationModal);
    prompt.Show();
}

// Does nothing until the device dialogs exist.
void TMainSessionView::ResetUnlockEdit()
{
    if (FDeviceDialogs)
        FDeviceDialogs->fmLockPassWord->ResetEdit();
}

void TMainSessionView::CloseUnlockPrompt()
{
    if (FDeviceDialogs)
        FDeviceDialogs->fmLockPassWord->Close();
}

void TMainSessionView::CloseLockSetup()
{
    if (FDeviceDialogs)
        FDeviceDialogs->fmLockSetup->Close();
}

std::string TMainSessionView::ChooseUnitSaveFile()
{
    return FMain.ChooseUnitSaveFile();
}

std::string TMainSessionView::ChooseUnitOpenFile()
{
    return FMain.ChooseUnitOpenFile();
}

// The end of the link is reported to the link controller as unsent.
void TMainSessionView::ReportLinkEnd(const LLinkEnd& end)
{
    FMain.Link().ReportUnsent(end);
}

void TMainSessionView::ShowOffline()
{
    FMain.Link().ShowOffline();
}

} // namespace app
