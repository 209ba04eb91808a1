// The window's link: opening and closing links through the session, the link button and the Connect
// menu, the HID controller's events, the device id and the socket's status texts, the ID/IP setup and
// the traffic log. The window owns one; its dialogs reach it as their TLinkContext. UI thread only.
#pragma once

#include "app/dialogs/LinkContext.h"
#include "app/pages/Page.h"
#include "runtime/Timer.h"
#include "session/LSessionView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QObject;
class LLinkSession;
class THxHidDeviceController;
class THxHidDevice;

namespace fw
{
class TInputHold;
}

namespace platform
{
class HidBackend;
}

namespace sk
{
class TSkBmpButton;
}

namespace app
{

class TfmMain;
class TfmNetwork;
class TfmNetworkSetup;
class TfmHidData;
class TfmSending;
struct TLinkDialogs;

// The dialogs of the link: the scan, the ID/IP setup and the traffic log (created on first use).
struct TLinkDialogs {
    explicit TLinkDialogs(TfmMain* main); // MainPages.cpp
    ~TLinkDialogs();
    std::unique_ptr<TfmNetwork> fmNetwork;
    std::unique_ptr<TfmNetworkSetup> fmNetworkSetup;
    std::unique_ptr<TfmHidData> fmHidData;
};

// What the link controller uses of the window: the session, its menu items, the window's title and
// enabling, the texts, the level poll and the sending dialog of a disconnect, its own dialogs.
class TLinkHost
{
  public:
    virtual ~TLinkHost() = default;
    // The session exists (from the window's creation until it goes).
    virtual bool HasSession() const = 0;
    virtual LLinkSession& Session() const = 0;
    // A menu item by name; nullptr when there is none.
    virtual QAction* MenuItem(const QString& name) const = 0;
    virtual QString LookupText(const QString& key) const = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetLevelPoll(bool on) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ShowInformation(const std::string& key) = 0;
    // Runs f once no message is up (at once, or after the last one's OK).
    virtual void AfterMessages(std::function<void()> f) = 0;
    // The progress dialog of a transfer closes (a broken link ends it).
    virtual void CloseProcessDialog() = 0;
    // The dialog that shows the last edits going out; nullptr while the dialogs are not made.
    virtual TfmSending* SendingDialog() const = 0;
    // The object that queued calls and menu connections of the link run in the context of.
    virtual QObject* Receiver() = 0;
    virtual std::unique_ptr<TLinkDialogs> MakeLinkDialogs() = 0;
};

class TLinkController : public TLinkContext
{
  public:
    explicit TLinkController(TLinkHost& host);
    ~TLinkController();
    TLinkController(const TLinkController&) = delete;
    TLinkController& operator=(const TLinkController&) = delete;
    void Bind(TControlBinder& b);
    // The link button, the link's menu items and the link timers.
    void Connect();

    // Starts the link side: the HID controller over this backend (none: no HID) and, when
    // connectNow, the start-connect timer that presses the link button once from the event loop.
    void StartLink(std::shared_ptr<platform::HidBackend> hid, bool connectNow);
    TLinkDialogs& LinkDialogs();
    THxHidDeviceController* HidCtl() const override { return FHidCtl.get(); }

    // What the link's dialogs ask and call (TLinkContext).
    bool HasHidDevice() const override;
    bool HasNetAddress() const override { return FNetAddress != 0; }
    uint32_t GetNetAddress() const override { return FNetAddress; }
    // Points the client socket at the address (first octet most significant) and connects it.
    void ApplyNetAddress(uint32_t address) override;
    void SetNetAddress(uint32_t address) { FNetAddress = address; }
    void SetAutoNetSetting(int value) override { FAutoNetSetting = value; }
    void SetComPort(const std::string& path) override { FComPort = path; }
    const std::string& ComPort() const { return FComPort; }
    void OpenUsbLink() override;
    void OpenNetLink() override;
    void OpenComLink() override;
    // Closes whatever transport an attempt opened (the scan's own close between attempts).
    void CloseAttempt() override;
    // Closes the link; the controls go offline when the latest attempt reached the device.
    void CloseLink();
    void DiscoverNetDevice() override;
    int GetDeviceId() const override { return FDeviceId; }
    // A device id the ID/IP setup applies (out of range: ignored); the session addresses it.
    void ApplyDeviceId(int id) override;
    // The id and its label only (creation's first id, before the session exists).
    void ShowDeviceId(int id);
    void rzbMenuLinkClick();
    void NetworkSetupClick() override;
    // After the ID/IP setup set an address while offline: the scan starts (shown when it was not), as
    // its button would, so that the status's "Connecting IP:" is true and the scan shows the outcome.
    void ConnectToSetAddress() override;
    void HidDataClick();
    // The window's side, as the link's dialogs reach it.
    bool DeviceConnected() const override;
    void ShowInformation(const std::string& key) override;
    void ShowMessage(const QString& text) override;
    void CloseProcessDialog() override;
    void SetTrafficLogVisible(bool visible) override;
    // lbStatus: "Detect HID", "OffLine" or empty.
    QString StatusText() const;

    // The link button shows online; Online is the window's online state.
    bool Online() const { return FOnline; }
    void SetOnlineState(bool v) { FOnline = v; }
    // The link button and the Connect item; the interface label (a serial port by its name).
    void ShowOnline(const std::string& interfaceName);
    void SetLinkControlsEnabled(bool enabled) override;
    // The captions, title and controls offline; the HID controller looks for its device again.
    void ResetOffline();
    // The link was lost (not closed by the editor): the scan goes on with its next attempt, or the
    // view goes offline and the scan shows the broken link once no message is up.
    void ReportLinkLost();
    // The session closed the link: offline when the latest attempt reached the device.
    void ShowOffline();

    // Exit confirmed: the disconnect goes out behind the changes still queued (SendLastChanges), the
    // input held meanwhile is dropped, ended() runs, the window says what did not reach the device, and
    // the steps the wait held run (LLinkSession::RunDueSteps). Disconnect ends the same way, the input
    // held going where it was aimed.
    void DisconnectForExit(const std::function<void()>& sending, const std::function<bool()>& cancelled,
                           const std::function<void()>& ended) override;
    // The disconnect queued behind the changes still waiting, which go out first, and the link ended
    // (LLinkSession::EndLink): sending() runs when changes wait before the disconnect or once the wait
    // lasts kShowWaitAfterMs, and from then the modal box it shows takes the user's input so that
    // cancelled() can end it; held keeps the input aimed at the windows beneath (and at the box before
    // it showed). Returns what the device did not take: the changes (edits) not sent, the one it did not
    // answer, the lock setting, and whether a Cancel gave them up.
    LLinkEnd SendLastChanges(fw::TInputHold& held, const std::function<void()>& sending,
                             const std::function<bool()>& cancelled);
    // Tells what the device did not take when a link ended, and why (nothing when it took all); a
    // message never counts nothing.
    void ReportUnsent(const LLinkEnd& end);
    // The text of that message: empty when the device took all.
    static QString UnsentText(const LLinkEnd& end, const std::function<QString(const char* key)>& text);
    // Before the window goes: the transports closed and the HID device given back.
    void StopLink();

    fw::TTimer tmStartConnect, tmLinkBroken, tmComScan;
    static constexpr int kShowWaitAfterMs = 250;
    // Tests: while this says so, the wait for the last changes keeps its box hidden (and the input
    // made meanwhile held).
    std::function<bool()> WaitBoxHeld;

  private:
    TLinkHost& FHost;
    void HidCtlDeviceUnplug(THxHidDevice* dev);
    void ShowLinkBroken();
    bool HidCtlEnumerate(THxHidDevice* dev, int32_t idx);
    sk::TSkBmpButton* FLinkButton = nullptr; // rzbMenuLink
    fw::TControl* FDeviceIdLabel = nullptr;  // lbDeviceId
    fw::TControl* FStatusLabel = nullptr;    // lbStatus
    fw::TControl* FIpLabel = nullptr;        // lbShowIp
    fw::TControl* FInterfaceLabel = nullptr; // lbInterface
    std::unique_ptr<TLinkDialogs> FLinkDialogs;
    std::unique_ptr<THxHidDeviceController> FHidCtl;
    std::string FComPort;
    uint32_t FNetAddress = 0;
    int FAutoNetSetting = 0;
    int FDeviceId = 0;
    bool FOnline = false;
    bool FExiting = false;        // a link lost now opens no scan
    bool FDisconnecting = false;  // Disconnect sends the last changes: a link lost opens no scan
    bool FNetOpenPending = false; // a TCP attempt waits for its socket to connect
    bool FOwnClose = false;       // the close under way is the window's own (CloseAttempt), not a link's end
    int FUnplugLink = 0;          // the link whose HID device went (tmLinkBroken)
};

} // namespace app
