// The device dialogs on the main window: presets, channel link and copy, panel lock, channel names.
#include "app/dialogs/DeviceDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/main/MainControls.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "app/pages/MatrixPage.h"
#include "app/pages/PeqPage.h"
#include "controls/panels/LedButtons.h"
#include "controls/panels/SkBmpButton.h"
#include "curves/Plot.h"
#include "model/LUnitControl.h"
#include "session/LLinkSession.h"

#include <QAction>

namespace app
{

// A menu item that MenuItem cannot find is skipped, so its command stays unconnected.
void TfmMain::ConnectDeviceDialogHandlers()
{
    auto on = [this](const char* name, std::function<void()> f) {
        if (QAction* a = MenuItem(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, this, [f] { f(); });
    };
    // Each handler reaches its dialog through DeviceDialogs(), so the first use builds the pages
    // and the dialog set.
    on("Link", [this] { DeviceDialogs()->fmLinkSel->ShowModal(); });
    on("Copy", [this] { DeviceDialogs()->fmCopy->ShowModal(); });
    on("Lock", [this] { DeviceDialogs()->fmLockSetup->ShowModal(); });
    // Both Lock and LockSetup open the same setup dialog.
    on("LockSetup", [this] { DeviceDialogs()->fmLockSetup->ShowModal(); });
    on("ChNameList", [this] { DeviceDialogs()->fmChNameList->ShowModal(); });
    FControls->store->OnClick = [this](fw::TControl*) { DeviceDialogs()->fmStorePreset->ShowModal(); };
    FControls->recall->OnClick = [this](fw::TControl*) { DeviceDialogs()->fmRecallPreset->ShowModal(); };
    // The matrix page's name labels open the single-name dialog.
    FMatrixPage->ChannelNameDialog = [this](int ch, const QString& text) { OpenChannelNameDialog(ch, text); };
}

// The dialog set is made on first use, after every page is built, and is given the matrix page.
// Any link dialog made earlier by LinkDialog is moved into the set, which leaves FLinkDialog
// empty. The information dialog is passed as a callback, so it is looked up at each call and is
// null while FDialogs does not exist.
TDeviceDialogs* TfmMain::DeviceDialogs()
{
    EnsurePages();
    if (!FDeviceDialogs) {
        FDeviceDialogs = std::make_shared<TDeviceDialogs>(
            this, *FSession, *FUnit, *FMatrixPage,
            [this] { return FDialogs ? FDialogs->fmInformation.get() : nullptr; }, this,
            std::move(FLinkDialog));
        FView->UseDeviceDialogs(*FDeviceDialogs);
    }
    return FDeviceDialogs.get();
}

// Once the dialog set exists, its link dialog is returned. Before that, a standalone one is made
// once and kept for the set.
TfmLinkSel* TfmMain::LinkDialog()
{
    EnsurePages();
    if (FDeviceDialogs)
        return FDeviceDialogs->fmLinkSel.get();
    if (!FLinkDialog)
        FLinkDialog = std::make_shared<TfmLinkSel>(this);
    return FLinkDialog.get();
}

int TfmMain::LinkWord(int ch) const
{
    return FUnit->GetLink(ch);
}

void TfmMain::ShowLeader(int ch, bool leads)
{
    EnsurePages();
    FPeqPage->UpdateLinkedOverlayButtons(ch, leads);
}

void TfmMain::ShowGainPage()
{
    EnsurePages();
    if (auto* gain = Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuGain"))) {
        gain->SetDown(true);
        rzbMenuInAClick(gain);
    }
}

void TfmMain::OpenChannelNameDialog(int ch, const QString& text)
{
    EnsurePages();
    // Channels outside 0 to kChannelCount-1 are ignored without opening anything.
    if (ch < 0 || ch >= kChannelCount)
        return;
    TfmChannelName& d = *DeviceDialogs()->fmChannelName;
    d.SetChannel(ch);
    d.SetNameText(text);
    d.ShowModal();
}

void TfmMain::ResyncAllParams()
{
    EnsurePages();
    LSyncMachine& m = FSession->Machine;
    m.ResyncAllParams();
    if (m.Connected())
        FControls->link->setFocus();
}

bool TfmMain::ApplyLinkWords(const std::array<uint16_t, kChannelCount>& words)
{
    EnsurePages();
    LSyncMachine& m = FSession->Machine;
    const bool changed =
        m.ApplyLinkWords(words, [this](int leader, int member) { SetChannelMenuCaption(leader, member); });
    // As ResyncAllParams: the device's settings are being read again.
    if (changed && m.Connected())
        FControls->link->setFocus();
    return changed;
}

// When a equals b, the button shows the channel's own title. Otherwise it shows the member's
// suffix, "=", then the leader's suffix; with suffixes A and B, member B linked to A reads "B=A".
// Only inputs have GEQ selectors to caption.
void TfmMain::SetChannelMenuCaption(int a, int b)
{
    EnsurePages();
    if (a < 0 || b < 0 || a >= kChannelCount || b >= kChannelCount)
        return;
    const bool input = b < kInputCount;
    const QString caption = a == b ? ChannelTitle(a) : ChannelSuffix(b) + u'=' + ChannelSuffix(a);
    FControls->pageButtons[std::size_t(b)]->SetCaption(caption);
    if (input)
        FControls->geqSelectors[std::size_t(b)]->SetCaption(caption);
}

// This returns before FormCreate has set FUnit. Every channel's word is shown first, then the
// leader buttons, then the member buttons.
void TfmMain::ShowLinkState()
{
    if (!FUnit)
        return;
    // The captions and overlays follow the grid, so the grid is built for them.
    TfmLinkSel& d = *LinkDialog();
    for (int ch = 0; ch < kChannelCount; ++ch)
        d.ShowLinkWord(ch, FUnit->GetLink(ch));
    d.ApplyLeaderButtons();
    d.ApplyMemberButtons();
}

} // namespace app
