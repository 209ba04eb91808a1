// The window's link: opening and closing links, the link button, the HID controller's events, the
// socket's status texts, the ID/IP setup and the traffic log.
#include "app/main/LinkController.h"
#include "app/ProgramInfo.h"
#include "app/dialogs/NetworkSetupDialog.h"
#include "app/dialogs/ScanDialog.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/kit/StdControls.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/ProgressBar.h"
#include "framework/InputHold.h"
#include "link/HxHidController.h"
#include "platform/HidBackend.h"
#include "proto/Commands.h"
#include "session/LLinkSession.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <unistd.h>

namespace app
{

// Defined here, not in the header, because the header only forward-declares the dialog types; the
// three unique_ptr members can be destroyed only where those types are complete, as they are
// through the includes above.
TLinkDialogs::~TLinkDialogs() = default;

TLinkController::TLinkController(TLinkHost& host) : FHost(host) {}
// Out of line for the same reason: FLinkDialogs and FHidCtl hold types that the header only
// forward-declares.
TLinkController::~TLinkController() = default;

// Created through the host on the first call and kept from then on. Timers, socket callbacks and
// HID events all come through here, so the dialogs are made only when link activity first needs
// them, and every caller shares one set.
TLinkDialogs& TLinkController::LinkDialogs()
{
    if (!FLinkDialogs)
        FLinkDialogs = FHost.MakeLinkDialogs();
    return *FLinkDialogs;
}

namespace
{
// The one id that tags every handler this controller registers with the HID controller.
constexpr uintptr_t kHandlerId = 0x16;

std::string Dotted(uint32_t a)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (a >> 24) & 0xFF, (a >> 16) & 0xFF, (a >> 8) & 0xFF,
                  a & 0xFF);
    return text;
}
} // namespace

// Looks the controls up by their names on the form. Connect, StartLink and most methods below
// dereference these pointers, so Bind must run first.
void TLinkController::Bind(TControlBinder& b)
{
    b.Bind(FLinkButton, QStringLiteral("rzbMenuLink"));
    b.Bind(FDeviceIdLabel, QStringLiteral("lbDeviceId"));
    b.Bind(FStatusLabel, QStringLiteral("lbStatus"));
    b.Bind(FIpLabel, QStringLiteral("lbShowIp"));
    b.Bind(FInterfaceLabel, QStringLiteral("lbInterface"));
}

void TLinkController::Connect()
{
    FLinkButton->OnClick = [this](fw::TControl*) { rzbMenuLinkClick(); };
    // A menu item the host lacks is skipped without an error, so that action simply has no menu
    // entry.
    auto on = [this](const char* name, std::function<void()> f) {
        if (QAction* a = FHost.MenuItem(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, FHost.Receiver(), [f] { f(); });
    };
    on("Connected", [this] { rzbMenuLinkClick(); });
    on("NetworkSetup", [this] { NetworkSetupClick(); });
    on("HidData", [this] { HidDataClick(); });

    // Each of the three timers is one-shot: its handler disables it before doing anything. The
    // start-connect timer presses the link button once, 300 ms later, from the event loop.
    tmStartConnect.SetInterval(300);
    tmStartConnect.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        rzbMenuLinkClick();
    };
    // Reports the loss of the link recorded in FUnplugLink at unplug time. The HasSession check
    // covers a timer that fires after the session has gone.
    tmLinkBroken.SetInterval(300);
    tmLinkBroken.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        if (FHost.HasSession())
            FHost.Session().LoseLink(FUnplugLink);
    };
    // Only acts while the scan dialog is shown and a session exists: it closes the attempt as the
    // window's own close and gives the scan a failed result (0), so the scan goes on.
    tmComScan.SetInterval(1);
    tmComScan.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        TfmNetwork& scan = *LinkDialogs().fmNetwork;
        if (!scan.IsShown() || !FHost.HasSession())
            return;
        CloseAttempt();
        scan.SetConnectResult(0);
    };
}

// Needs Bind done first, because these callbacks write to the bound labels. The OnConnect handler
// captures the session by reference, so the session must outlive these handlers.
void TLinkController::StartLink(std::shared_ptr<platform::HidBackend> hid, bool connectNow)
{
    LLinkSession& session = FHost.Session();
    LLinkCore& core = session.Core;
    core.OnDeviceIdText = [this](const std::string& text) {
        FDeviceIdLabel->SetCaption(QString::fromStdString(text));
    };
    core.OnLogLine = [this](const std::string& line) {
        LinkDialogs().fmHidData->AddLine(QString::fromStdString(line));
    };
    core.ClientSocket.OnConnecting = [this] {
        LinkDialogs().fmNetwork->lblScan->SetCaption(QStringLiteral("Network Connecting"));
    };
    core.ClientSocket.OnConnect = [this, &session] {
        LinkDialogs().fmNetwork->lblScan->SetCaption(
            QStringLiteral("Connecting IP:") +
            QString::fromStdString(session.Core.ClientSocket.RemoteAddress()));
        // std::exchange clears the pending flag, so each TCP attempt sends at most one open
        // request, and only when OpenNetLink deferred it.
        if (std::exchange(FNetOpenPending, false) && !session.OpenNet())
            LinkDialogs().fmNetwork->SetConnectResult(0);
    };
    // Text that is not valid dotted IPv4 leaves FNetAddress unchanged (inet_pton returns 1 only on
    // success). ntohl puts the first octet in the top byte, the same order Dotted reads.
    if (!DefaultDeviceAddress.empty()) {
        in_addr a{};
        if (::inet_pton(AF_INET, std::string(DefaultDeviceAddress).c_str(), &a) == 1)
            FNetAddress = ntohl(a.s_addr);
    }
    // Without a backend FHidCtl stays null, and the methods that use it check for that.
    if (hid) {
        FHidCtl = std::make_unique<THxHidDeviceController>(std::move(hid));
        FHidCtl->SetOnDeviceData(
            {[&session](THxHidDevice* d, uint8_t id, const uint8_t* data, uint16_t size) {
                 session.Core.HidCtlDeviceData(d, id, data, size);
             },
             kHandlerId});
        FHidCtl->SetOnDeviceUnplug({[this](THxHidDevice* d) { HidCtlDeviceUnplug(d); }, kHandlerId});
        FHidCtl->SetOnDeviceDataError({[](THxHidDevice*, uint32_t) {}, kHandlerId});
        FHidCtl->OnEnumerate = {[this](THxHidDevice* d, int32_t idx) { return HidCtlEnumerate(d, idx); },
                                kHandlerId};
        // Assigned directly: the setter would scan at once, inside the window's construction. The
        // controller's first scan runs from the event loop.
        FHidCtl->OnDeviceChange = {[](THxHidDeviceController* c) { c->Enumerate(); }, kHandlerId};
    }
    if (connectNow)
        tmStartConnect.SetEnabled(true);
}

bool TLinkController::HasHidDevice() const
{
    return FHost.HasSession() && FHost.Session().Core.HidDevice() != nullptr;
}

QString TLinkController::StatusText() const
{
    return FStatusLabel->Caption();
}

// Returns true in every case. Only a device with the Morvex IDs is taken, and only while none is
// held. If the check-out fails, no device is set and the status stays as it was.
bool TLinkController::HidCtlEnumerate(THxHidDevice* dev, int32_t idx)
{
    const auto& a = dev->Attributes();
    // One device is held at a time: a second of the same kind would feed the same framer.
    if (a.VendorID != kMorvexUsbVendorId || a.ProductID != kMorvexUsbProductId || HasHidDevice())
        return true;
    THxHidDevice* got = nullptr;
    if (FHidCtl->CheckOutByIndex(got, idx)) {
        FHost.Session().Core.SetHidDevice(got);
        FStatusLabel->SetCaption(QStringLiteral("Detect HID"));
    }
    return true;
}

void TLinkController::HidCtlDeviceUnplug(THxHidDevice* dev)
{
    const auto& a = dev->Attributes();
    if (a.VendorID != kMorvexUsbVendorId || a.ProductID != kMorvexUsbProductId)
        return;
    LLinkCore& core = FHost.Session().Core;
    // Unplug events arrive for every Morvex device, including ones this window never took as its
    // current device.
    if (dev != core.HidDevice()) {
        // Not the one in use (never checked out by this window): only give it back.
        if (dev->IsCheckedOut())
            FHidCtl->CheckIn(dev);
        return;
    }
    // The core lets go of its device before it goes back to the controller, so the core never
    // points at a device that was checked in.
    THxHidDevice* held = core.TakeHidDevice();
    FHidCtl->CheckIn(held);
    // The status changes only on a window the user sees.
    if (FStatusLabel->window()->isVisible() && StatusText() == u"Detect HID")
        FStatusLabel->SetCaption(QStringLiteral("OffLine"));
    // For a USB link, the loss is recorded by link number and reported from tmLinkBroken 300 ms
    // later, outside this HID callback. Another transport's link is left alone.
    if (core.Usb()) {
        FUnplugLink = FHost.Session().LinkNumber();
        tmLinkBroken.SetEnabled(true);
    }
}

void TLinkController::OpenUsbLink()
{
    if (!FHost.Session().OpenUsb())
        LinkDialogs().fmNetwork->UsbFailed("the device cannot be opened");
}

// Three paths: a connected socket sends the open at once; otherwise the open is marked pending and
// the OnConnect handler sends it later; an inactive socket is also started through
// DiscoverNetDevice.
void TLinkController::OpenNetLink()
{
    LClientSocket& socket = FHost.Session().Core.ClientSocket;
    // The connect request goes out once the socket is connected, never into a connecting socket.
    if (socket.Connected()) {
        if (!FHost.Session().OpenNet())
            LinkDialogs().fmNetwork->SetConnectResult(0);
        return;
    }
    FNetOpenPending = true;
    if (!socket.Active())
        DiscoverNetDevice();
}

// On failure, access() checks read/write permission only to find a reason; "Permission denied",
// for example, replaces the generic text. When access succeeds, the generic reason stays.
void TLinkController::OpenComLink()
{
    if (FHost.Session().OpenCom(FComPort))
        return;
    std::string reason = "cannot be opened";
    if (::access(FComPort.c_str(), R_OK | W_OK) != 0)
        reason = std::strerror(errno);
    LinkDialogs().fmNetwork->PortFailed(reason);
}

// With the automatic setting (nonzero), the stored address is cleared and the socket is not
// touched. With no address (0), nothing happens.
void TLinkController::DiscoverNetDevice()
{
    if (FAutoNetSetting != 0) {
        FNetAddress = 0;
        return;
    }
    if (FNetAddress == 0)
        return;
    LClientSocket& socket = FHost.Session().Core.ClientSocket;
    socket.Address = Dotted(FNetAddress);
    if (!socket.Active())
        socket.SetActive(true);
}

// The socket is deactivated before the address changes, so the connect that follows goes to the
// new address. The stored address and the IP label follow.
void TLinkController::ApplyNetAddress(uint32_t address)
{
    LClientSocket& socket = FHost.Session().Core.ClientSocket;
    socket.SetActive(false);
    socket.Address = Dotted(address);
    socket.SetActive(true);
    FNetAddress = address;
    FIpLabel->SetCaption(QStringLiteral("IP : ") + QString::fromStdString(socket.Address));
}

// An id outside the protocol range is dropped silently, and neither the label nor the session
// changes.
void TLinkController::ApplyDeviceId(int id)
{
    if (id < proto::kMinDeviceId || id > proto::kMaxDeviceId)
        return;
    ShowDeviceId(id);
    FHost.Session().Core.SetDeviceId(id);
}

void TLinkController::ShowDeviceId(int id)
{
    FDeviceId = id;
    FDeviceIdLabel->SetCaption(QStringLiteral("ID : %1").arg(id));
}

// FOwnClose is true only while the session closes the link. ShowOffline, if it runs inside that
// close, skips marking the scan dialog broken. The pending TCP open is cancelled first, so a late
// socket connect sends no open.
void TLinkController::CloseAttempt()
{
    FNetOpenPending = false;
    FOwnClose = true;
    FHost.Session().CloseLink();
    FOwnClose = false;
}

void TLinkController::CloseLink()
{
    CloseAttempt();
}

// When the name has no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
// "/dev/ttyUSB0" shows as "ttyUSB0".
void TLinkController::ShowOnline(const std::string& interfaceName)
{
    FOnline = true;
    FLinkButton->SetCaption(FHost.LookupText(QStringLiteral("SID_ONLINE")));
    FLinkButton->SetDown(true);
    if (QAction* c = FHost.MenuItem(QStringLiteral("Connect")))
        c->setText(FHost.LookupText(QStringLiteral("SID_DISCONNECT")));
    // A serial port shows its name, not its path.
    const std::string shown = interfaceName.substr(interfaceName.rfind('/') + 1);
    FInterfaceLabel->SetCaption(QString::fromStdString(shown));
}

void TLinkController::SetLinkControlsEnabled(bool enabled)
{
    FLinkButton->SetEnabled(enabled);
    if (QAction* c = FHost.MenuItem(QStringLiteral("Connect")))
        c->setEnabled(enabled);
}

// The HID controller's DeviceChange leads, through the OnDeviceChange handler set in StartLink, to
// a new enumeration, so a plugged-in device is found again. The method ends with the window
// enabled and the level poll off.
void TLinkController::ResetOffline()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (FHidCtl)
        FHidCtl->DeviceChange();
    if (QAction* c = FHost.MenuItem(QStringLiteral("Connect")))
        c->setText(FHost.LookupText(QStringLiteral("SID_CONNECT")));
    FLinkButton->SetCaption(FHost.LookupText(QStringLiteral("SID_OFFLINE")));
    FHost.SetTitle(QString::fromUtf8(ProgramTitle.data(), qsizetype(ProgramTitle.size())) + u' ' +
                   QString::fromUtf8(ProgramVersion.data(), qsizetype(ProgramVersion.size())));
    FInterfaceLabel->SetCaption(QString());
    SetLinkControlsEnabled(true);
    FLinkButton->SetDown(false);
    FOnline = false;
    FHost.SetEnabled(true);
    FHost.SetLevelPoll(false);
}

void TLinkController::ReportLinkLost()
{
    FNetOpenPending = false;
    // While exiting or sending the last changes of a Disconnect, a lost link only takes the view
    // offline: no scan opens.
    if (FExiting || FDisconnecting) {
        ResetOffline();
        return;
    }
    TfmNetwork& scan = *LinkDialogs().fmNetwork;
    if (scan.Scanning() && !scan.GetConnectResult()) {
        // The attempt under way failed: the scan goes on with its next one.
        scan.SetConnectResult(0);
        return;
    }
    ShowLinkBroken();
}

// The progress bar goes back to 0 and the scan dialog is put in its broken-link state before it is
// shown. The deferred check of FOnline skips the scan if a link came online while a message was
// up.
void TLinkController::ShowLinkBroken()
{
    ResetOffline();
    TfmNetwork& scan = *LinkDialogs().fmNetwork;
    scan.pbScan->SetPosition(0);
    scan.ReportLinkBroken();
    // One window at a time: a message up (of the lost link or not) is answered first; a link that went
    // online meanwhile needs no scan.
    FHost.AfterMessages([this] {
        if (!FOnline)
            LinkDialogs().fmNetwork->ShowScan();
    });
}

// The controls go offline only when the latest attempt reached the device; FOnline is cleared
// either way.
void TLinkController::ShowOffline()
{
    FNetOpenPending = false;
    const bool reached = LinkDialogs().fmNetwork->GetConnectResult();
    if (reached)
        ResetOffline();
    FOnline = false;
    // The end of a link after its disconnect (Exit, Disconnect, a rejected identity, a lock change, a
    // download) leaves the scan dialog in its broken-link state for the next scan.
    if (!FOwnClose)
        LinkDialogs().fmNetwork->ReportLinkBroken();
}

// Link controls are disabled first, so a second press cannot start another disconnect or scan
// while this one runs. Online, it disconnects; offline, it starts the scan and relabels Connect as
// Disconnect.
void TLinkController::rzbMenuLinkClick()
{
    SetLinkControlsEnabled(false);
    FLinkButton->SetDown(false);
    QAction* connect = FHost.MenuItem(QStringLiteral("Connect"));
    if (FOnline) {
        if (connect)
            connect->setText(FHost.LookupText(QStringLiteral("SID_CONNECT")));
        TfmSending* dialog = FHost.SendingDialog();
        // Raised only for the sending, so a link lost meanwhile just goes offline (ReportLinkLost)
        // without opening a scan.
        FDisconnecting = true;
        if (dialog)
            dialog->BeginWait();
        // What the user does meanwhile goes where it was aimed once the wait is over.
        fw::TInputHold held;
        // Without a sending dialog, no box ever shows and there is no Cancel: the wait runs until
        // SendQueuedFrames ends.
        const LLinkEnd end =
            dialog ? SendLastChanges(
                         held, [dialog] { dialog->ShowWaiting(); }, [dialog] { return dialog->Cancelled(); })
                   : SendLastChanges(held, {}, {});
        FDisconnecting = false;
        if (dialog)
            dialog->Close();
        // Released after the dialog closes, so held input reaches the windows it was aimed at, not
        // the closing box.
        held.Release();
        ReportUnsent(end);
        FHost.Session().RunDueSteps();
        return;
    }
    TfmNetwork& scan = *LinkDialogs().fmNetwork;
    scan.btnOK->Click();
    if (connect)
        connect->setText(FHost.LookupText(QStringLiteral("SID_DISCONNECT")));
    scan.ShowScan();
}

void TLinkController::NetworkSetupClick()
{
    TfmNetworkSetup& setup = *LinkDialogs().fmNetworkSetup;
    // Online is judged from the button's caption. Online, no edits are enabled; offline, the
    // second group is also disabled while the automatic setting is checked.
    const bool online = FLinkButton->Caption() == FHost.LookupText(QStringLiteral("SID_ONLINE"));
    setup.SetEditsEnabled(!online, !online && !setup.rbAutoSetting->Checked());
    setup.ShowModal();
}

void TLinkController::ConnectToSetAddress()
{
    // After the setup's own modal loop has ended.
    QMetaObject::invokeMethod(
        FHost.Receiver(),
        [this] {
            if (FOnline || LinkDialogs().fmNetwork->Scanning() || FHost.Session().LinkOpen())
                return;
            rzbMenuLinkClick();
        },
        Qt::QueuedConnection);
}

void TLinkController::HidDataClick()
{
    LinkDialogs().fmHidData->Show();
}

bool TLinkController::DeviceConnected() const
{
    return FHost.Session().Machine.Connected();
}

void TLinkController::ShowInformation(const std::string& key)
{
    FHost.ShowInformation(key);
}

void TLinkController::ShowMessage(const QString& text)
{
    FHost.ShowMessage(text);
}

void TLinkController::CloseProcessDialog()
{
    FHost.CloseProcessDialog();
}

void TLinkController::SetTrafficLogVisible(bool visible)
{
    FHost.Session().Core.SetLogVisible(visible);
}

void TLinkController::DisconnectForExit(const std::function<void()>& sending,
                                        const std::function<bool()>& cancelled,
                                        const std::function<void()>& ended)
{
    // FExiting is never cleared here, so any later loss of the link only resets the view offline.
    FExiting = true;
    fw::TInputHold held;
    const LLinkEnd end = SendLastChanges(held, sending, cancelled);
    // The window goes: what the user did meanwhile is dropped, and what shows from now takes input.
    held.Drop();
    if (ended)
        ended();
    ReportUnsent(end);
    FHost.Session().RunDueSteps();
}

// Stops the level poll, queues the disconnect, then lets the session send its frames, calling the
// pump lambda while it waits. The box shows at the first pump when more than one frame is queued
// (the disconnect plus changes). With the disconnect alone, it shows once 250 ms have passed. Each
// pump handles events for up to 5 ms and then sleeps 1 ms.
LLinkEnd TLinkController::SendLastChanges(fw::TInputHold& held, const std::function<void()>& sending,
                                          const std::function<bool()>& cancelled)
{
    FHost.SetLevelPoll(false);
    LLinkSession& session = FHost.Session();
    session.SendDisconnect();
    // The wait shows itself, with its Cancel, when changes wait before the disconnect or once it
    // lasts; its box takes the user's input from then (a box shown before the wait, Exit's, is
    // admitted), and input aimed elsewhere is held.
    bool shown = false;
    // Runs at most once. The modal box that sending() leaves active is admitted to held, so its
    // Cancel still takes input.
    const auto show = [&] {
        if (!shown && sending) {
            shown = true;
            sending();
            if (QWidget* box = QApplication::activeModalWidget())
                held.Admit(box->windowHandle());
        }
    };
    const auto cancel = [&] { return cancelled && cancelled(); };
    const bool atOnce = session.QueuedFrames() > 1;
    QElapsedTimer waited;
    waited.start();
    // The end closes the link as the disconnect timer did: the scan dialog keeps the broken-link state.
    return session.SendQueuedFrames(
        [&] {
            if ((atOnce || waited.elapsed() >= kShowWaitAfterMs) && !(WaitBoxHeld && WaitBoxHeld()))
                show();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        },
        cancel);
}

// Example: two edits not sent and a Cancel give SID_EXIT_CANCELLED with 2; none not sent and no
// Cancel give SID_EXIT_LOST. The texts for an unanswered change and for the lock are appended,
// each after a space.
QString TLinkController::UnsentText(const LLinkEnd& end, const std::function<QString(const char* key)>& text)
{
    const LUnsentEdits& u = end.Unsent;
    if (!u.Any())
        return {};
    // What is true alone: the changes not sent are counted only when there are some.
    QString lead;
    if (u.NotSent == 0)
        lead = text(end.Cancelled ? "SID_EXIT_CANCELLED_NONE" : "SID_EXIT_LOST");
    else if (!end.Cancelled)
        lead = text("SID_EXIT_NOT_SENT").arg(u.NotSent);
    else
        lead = text(u.NotSent == 1 ? "SID_EXIT_CANCELLED_ONE" : "SID_EXIT_CANCELLED").arg(u.NotSent);
    if (u.Unanswered > 0)
        lead += u' ' + text("SID_EXIT_UNANSWERED");
    if (u.Lock)
        lead += u' ' + text("SID_EXIT_LOCK_UNANSWERED");
    return lead;
}

void TLinkController::ReportUnsent(const LLinkEnd& end)
{
    const QString text =
        UnsentText(end, [this](const char* key) { return FHost.LookupText(QString::fromLatin1(key)); });
    if (!text.isEmpty())
        FHost.ShowMessage(text);
}

// The timers are stopped first, even with no session, so none fires while the window goes. The
// held HID device is checked back in before its controller is destroyed. The scan is stopped only
// if the dialogs were ever made.
void TLinkController::StopLink()
{
    tmStartConnect.SetEnabled(false);
    tmLinkBroken.SetEnabled(false);
    tmComScan.SetEnabled(false);
    if (!FHost.HasSession())
        return;
    LLinkCore& core = FHost.Session().Core;
    core.CloseAllTransports();
    if (FHidCtl) {
        THxHidDevice* held = core.TakeHidDevice();
        if (held)
            FHidCtl->CheckIn(held);
        FHidCtl.reset();
    }
    if (FLinkDialogs)
        FLinkDialogs->fmNetwork->StopScan();
}

} // namespace app
