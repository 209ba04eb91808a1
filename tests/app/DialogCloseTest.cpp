// A dialog's close box does what its Escape does: every dialog with a Cancel or Exit button, opened the
// way the window opens it and changed without confirming, closed once by Escape and once by a close
// request of the window system, each in a window of its own on the test device. Both leave the same
// model, link, device frames and dialog at its next showing.
#include "WindowOnDevice.h"
#include "app/dialogs/DeviceDialogs.h"
#include "app/dialogs/LinkDialogs.h"
#include "app/dialogs/LockDialogs.h"
#include "app/dialogs/NameDialogs.h"
#include "app/dialogs/NetworkSetupDialog.h"
#include "app/dialogs/PresetDialogs.h"
#include "app/dialogs/ScanDialog.h"
#include "app/main/LinkController.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "proto/Commands.h"
#include "proto/LCmd.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace app;

namespace
{

using Rig = testapp::WindowOnDevice;

// The state one close leaves behind, gathered by CloseBy so that the Escape run and the close-box
// run can be compared field by field.
struct Shut {
    // The raw bytes of the unit's ParamImage, copied whole so that any changed parameter makes the
    // two runs differ.
    std::vector<uint8_t> model;
    // linkOpen comes from the session, online from the link controller, and the button fields from
    // the window's link button.
    bool linkOpen = false, online = false, linkButtonEnabled = false;
    QString linkButton;
    std::vector<std::vector<uint8_t>> frames; // what the device received after the change, polls aside
    bool shownAfter = false;
    QImage next; // the dialog at its next showing
};

// The two ways a dialog is closed: a key click of Escape on its window, or close() on its QWindow.
enum class Way { Escape, CloseBox };

// Where the window stands when the dialog opens.
enum class Start { Offline, DeviceThere, Online };

// One row of the table: the state the window is brought to, how the dialog is opened, and what is
// changed before it is closed.
struct Case {
    const char* name;
    Start start;
    std::function<TDialogForm*(Rig&)> open;         // shows the dialog as the window does; returns it
    std::function<void(Rig&, TDialogForm*)> change; // an unconfirmed change, or nothing
    // When empty, CloseBy waits a fixed 450 ms instead of polling for a condition.
    std::function<bool(Rig&)> settled = {};         // what the close started has ended (else: a pause)
};

// Shorthand for the window's device dialogs; the test relies on the window having them.
TDeviceDialogs& D(Rig& r)
{
    return *r.Main->DeviceDialogs();
}

// Triggers the menu action with that name and returns the dialog the caller passes in, which is
// the one the action is expected to show.
TDialogForm* FromMenu(Rig& r, const char* item, TDialogForm* d)
{
    r.Main->MenuItem(QString::fromLatin1(item))->trigger();
    return d;
}

// Shows a dialog that no menu item opens and hands it back, so the case can return it in one
// expression.
TDialogForm* Shown(TDialogForm* d)
{
    d->ShowModal();
    return d;
}

// Focuses the edit and, for a line edit, selects its text so the typed keys replace it. The keys
// go to the dialog's window, so they reach whichever widget holds focus. Each character is sent as
// its Latin-1 code.
void Type(TDialogForm* d, QWidget* edit, const QString& text)
{
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    for (QChar c : text)
        QTest::keyClick(d->windowHandle(), c.toLatin1());
}

// Round edits take their text through the inner edit they wrap.
void TypeRound(TDialogForm* d, fx::TRoundEdit* edit, const QString& text)
{
    Type(d, edit->InnerEdit(), text);
}

// The unlock prompt of a locked device at connect, through the link button's scan.
TDialogForm* UnlockAtConnect(Rig& r)
{
    // A lock with a key makes the connect stop at the password prompt.
    r.Device.SetLock(true, "k7q2");
    r.Main->Link().rzbMenuLinkClick();
    TfmLockPassWord* prompt = D(r).fmLockPassWord.get();
    // A failed wait is recorded, but the prompt is still returned, so the case goes on.
    EXPECT_TRUE(r.Until([&] { return prompt->IsShown(); }));
    return prompt;
}

// The table is built once. Its index is the test parameter, so the order here fixes each test's
// number and name.
const std::vector<Case>& Cases() // NOLINT(readability-function-size): a table
{
    static const std::vector<Case> cases{
        {"unlock at connect", Start::DeviceThere, UnlockAtConnect,
         [](Rig&, TDialogForm* d) { TypeRound(d, static_cast<TfmLockPassWord*>(d)->edName, "ab"); },
         [](Rig& r) { return !r.Main->Session().LinkOpen(); }},
        {"link", Start::Online, [](Rig& r) { return FromMenu(r, "Link", D(r).fmLinkSel.get()); },
         [](Rig& r, TDialogForm*) { D(r).fmLinkSel->ClickGridButton(4, 3); }},
        {"copy", Start::Online, [](Rig& r) { return FromMenu(r, "Copy", D(r).fmCopy.get()); },
         [](Rig& r, TDialogForm*) { D(r).fmCopy->cbOutDestination->SetItemIndex(4); }},
        {"lock setup", Start::Online, [](Rig& r) { return FromMenu(r, "LockSetup", D(r).fmLockSetup.get()); },
         [](Rig& r, TDialogForm* d) { TypeRound(d, D(r).fmLockSetup->edName, "zz"); }},
        {"channel name list", Start::Online,
         [](Rig& r) { return FromMenu(r, "ChNameList", D(r).fmChNameList.get()); },
         [](Rig& r, TDialogForm* d) { TypeRound(d, D(r).fmChNameList->Edits[4], "Sub"); }},
        {"channel name", Start::Online,
         [](Rig& r) -> TDialogForm* {
             // Opens the name dialog for channel 4, starting from the name "Out2".
             r.Main->OpenChannelNameDialog(4, QStringLiteral("Out2"));
             return D(r).fmChannelName.get();
         },
         [](Rig& r, TDialogForm* d) { TypeRound(d, D(r).fmChannelName->edName, "Sub"); }},
        {"store list", Start::Online, [](Rig& r) { return Shown(D(r).fmStorePreset.get()); }, {}},
        {"recall list", Start::Online, [](Rig& r) { return Shown(D(r).fmRecallPreset.get()); }, {}},
        {"store name", Start::Online,
         [](Rig& r) -> TDialogForm* {
             // The store-name dialog is opened by picking cell 3 in the store list, so the list
             // stays open beneath it.
             D(r).fmStorePreset->ShowModal();
             D(r).fmStorePreset->vledPresetNameSelectCell(3);
             return D(r).fmStoreName.get();
         },
         [](Rig& r, TDialogForm* d) { TypeRound(d, D(r).fmStoreName->edName, "Live"); }},
        {"network setup", Start::Offline,
         [](Rig& r) {
             // The network setup dialog belongs to the link controller's dialogs, not to the
             // device dialogs.
             return FromMenu(r, "NetworkSetup", r.Main->Link().LinkDialogs().fmNetworkSetup.get());
         },
         [](Rig& r, TDialogForm* d) { Type(d, r.Main->Link().LinkDialogs().fmNetworkSetup->edId, "77"); }},
        {"scan without a device",
         Start::Offline,
         [](Rig& r) -> TDialogForm* {
             // Offline, the link button starts a scan. With no device and no serial ports it finds
             // nothing, and the case waits until the scan has ended and Exit is enabled.
             r.Main->Link().rzbMenuLinkClick();
             TfmNetwork* scan = r.Main->Link().LinkDialogs().fmNetwork.get();
             EXPECT_TRUE(r.Until([&] { return !scan->Scanning() && scan->btnExit->Enabled(); }));
             return scan;
         },
         {}},
        {"equaliser reset",
         Start::Online,
         [](Rig& r) -> TDialogForm* {
             // Sets channel 4 as the reset's target before the dialog is shown.
             r.Main->Dialogs()->fmPeqRst->SetTarget(4);
             return Shown(r.Main->Dialogs()->fmPeqRst.get());
         },
         {}},
        {"factory default",
         Start::Online,
         [](Rig& r) { return Shown(r.Main->Dialogs()->fmFactory.get()); },
         {}},
        {"exit",
         Start::Online,
         [](Rig& r) { return FromMenu(r, "Exit", r.Main->Dialogs()->fmExit.get()); },
         {}},
        {"test tone",
         Start::Online,
         [](Rig& r) { return FromMenu(r, "TestTone", r.Main->Dialogs()->fmTest.get()); },
         {}},
        {"about",
         Start::Offline,
         [](Rig& r) { return FromMenu(r, "About", r.Main->Dialogs()->fmAbout.get()); },
         {}},
        {"information",
         Start::Offline,
         [](Rig& r) -> TDialogForm* {
             // Gives the information dialog a message, as the window would before showing it.
             r.Main->Dialogs()->fmInformation->lbMessage->SetCaption(QStringLiteral("Connect first"));
             return Shown(r.Main->Dialogs()->fmInformation.get());
         },
         {}},
    };
    return cases;
}

// The parameter is an index into Cases().
class DialogClose : public ::testing::TestWithParam<size_t>
{
  protected:
    void SetUp() override
    {
        // Each dialog shown modally goes through ShowModalWindow while these tests run. TearDown
        // clears the runner so that other tests are unaffected.
        TDialogForm::ModalRunner = [](TDialogForm* d) { d->ShowModalWindow(); };
    }
    void TearDown() override { TDialogForm::ModalRunner = nullptr; }

    // A window on its own device, the case's dialog opened, changed and closed the one way.
    static Shut CloseBy(const Case& c, Way way)
    {
        // A new rig for each call, so both ways start from the same state and device.
        Rig rig;
        rig.Main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(rig.Main.get()));
        LLinkSession& s = rig.Main->Session();
        rig.Main->Link().StartLink(nullptr, false);
        // No serial ports are listed, so a scan can find only the TCP device.
        rig.Main->Link().LinkDialogs().fmNetwork->PortLister = [] {
            return std::vector<platform::SerialPortEntry>{};
        };
        // A loaded machine answers late: neither a reply time-out nor the connect's watchdog ends the read.
        s.LinkTimeoutFloorMs = 10000;
        rig.Main->Link().LinkDialogs().fmNetwork->WatchdogFloorMs = 10000;
        if (c.start != Start::Offline) {
            EXPECT_TRUE(rig.Device.StartTcp(0));
            rig.Main->Link().SetNetAddress(0x7F000001);
            s.Core.ClientSocket.Port = rig.Device.Port();
        }
        // Online means connected, not busy, polling levels and with the scan dialog gone, so later
        // frames come only from the dialog.
        if (c.start == Start::Online) {
            rig.Main->Link().rzbMenuLinkClick();
            EXPECT_TRUE(rig.Until([&] {
                return s.Machine.Online() && !s.Machine.Busy() && rig.Main->View().LevelPollOn() &&
                       !rig.Main->Link().LinkDialogs().fmNetwork->IsShown();
            }));
        }
        TDialogForm* d = c.open(rig);
        EXPECT_TRUE(d->isVisible());
        // Keys are sent to the dialog's window, so it must be active first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        if (c.change)
            c.change(rig, d);
        QApplication::processEvents();
        // Frames from opening and changing the dialog are dropped, leaving only what the close
        // causes.
        rig.Device.ClearReceived();
        if (way == Way::Escape)
            QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
        else
            d->windowHandle()->close(); // the window system's close request, as the window manager's
        // What the close started (a disconnect, its timer) has its time.
        if (c.settled)
            rig.Until([&] { return c.settled(rig); }, 5000);
        else
            rig.Until([] { return false; }, 450);
        Shut out;
        out.shownAfter = d->isVisible();
        const ParamImage image = rig.Main->Unit()->GetImage();
        const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
        out.model.assign(bytes, bytes + sizeof image);
        out.linkOpen = s.LinkOpen();
        out.online = rig.Main->Link().Online();
        auto* link = rig.Main->Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"));
        out.linkButtonEnabled = link->Enabled();
        out.linkButton = link->Caption();
        // Level, idle and status frames are polls and are skipped; every other frame is kept in
        // the order received.
        for (const BSTM& f : rig.Device.ReceivedFrames()) {
            const LCmd cmd(f);
            if (cmd.GetCode() != proto::kLevels && cmd.GetCode() != proto::kIdle &&
                cmd.GetCode() != proto::kStatus)
                out.frames.emplace_back(f.begin(), f.end());
        }
        // Closes any dialog still visible, such as the store list under the store-name dialog, so
        // the reopening starts from the window alone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* open = dynamic_cast<TDialogForm*>(w); open && open->isVisible())
                open->Close();
        // Opening the dialog again shows whether the close kept the unconfirmed change, as text
        // left in an edit.
        TDialogForm* again = c.open(rig);
        QApplication::processEvents();
        out.next = again->grab().toImage();
        again->Close();
        return out;
    }
};

// Both runs use their own rigs, so the second is not affected by what the first leaves.
TEST_P(DialogClose, TheCloseBoxLeavesWhatEscapeLeaves)
{
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    const Shut escape = CloseBy(c, Way::Escape);
    const Shut box = CloseBy(c, Way::CloseBox);
    EXPECT_EQ(box.shownAfter, escape.shownAfter);
    EXPECT_EQ(box.model, escape.model) << "the model";
    EXPECT_EQ(box.linkOpen, escape.linkOpen) << "the link";
    EXPECT_EQ(box.online, escape.online) << "the window's link state";
    EXPECT_EQ(box.linkButtonEnabled, escape.linkButtonEnabled) << "the link button";
    EXPECT_EQ(box.linkButton, escape.linkButton) << "the link button";
    EXPECT_EQ(box.frames, escape.frames) << "what the device received";
    // The QImages are compared pixel for pixel with ==, and the result is checked as a bool.
    EXPECT_TRUE(box.next == escape.next) << "the dialog at its next showing";
}

// One test per table row. Spaces in a name become underscores, so "unlock at connect" yields
// "unlock_at_connect".
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogClose, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = Cases()[i.param].name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

} // namespace
