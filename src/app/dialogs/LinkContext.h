// What the dialogs of the device link (the scan, the ID/IP setup, the traffic log and the exit
// confirmation) ask of it: attempts at an address, the devices found, the device id and address, the
// traffic log. The window's link controller implements it; a test may give its own. UI thread only.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class THxHidDeviceController;

namespace app
{

class TLinkContext
{
  public:
    virtual ~TLinkContext() = default;

    // The devices found: a HID device held, a TCP address set; the HID controller (its open failures),
    // nullptr without HID.
    virtual bool HasHidDevice() const = 0;
    virtual bool HasNetAddress() const = 0;
    virtual THxHidDeviceController* HidCtl() const = 0;

    // A scan's attempts: each opens one transport; the outcome comes back to the scan dialog.
    virtual void SetComPort(const std::string& path) = 0;
    virtual void OpenUsbLink() = 0;
    virtual void OpenNetLink() = 0;
    virtual void OpenComLink() = 0;
    // Closes whatever transport an attempt opened.
    virtual void CloseAttempt() = 0;
    virtual void DiscoverNetDevice() = 0;
    // The link button and the Connect item.
    virtual void SetLinkControlsEnabled(bool enabled) = 0;
    // Opens the ID/IP setup.
    virtual void NetworkSetupClick() = 0;
    // The progress dialog of a transfer closes (a broken link ends it).
    virtual void CloseProcessDialog() = 0;

    // The ID/IP setup: the device id and address it shows and applies.
    virtual int GetDeviceId() const = 0;
    virtual void ApplyDeviceId(int id) = 0;
    virtual uint32_t GetNetAddress() const = 0;
    virtual void ApplyNetAddress(uint32_t address) = 0;
    virtual void SetAutoNetSetting(int value) = 0;
    // After an address was set while offline: the scan starts at it.
    virtual void ConnectToSetAddress() = 0;
    // The session reaches the device.
    virtual bool DeviceConnected() const = 0;
    virtual void ShowInformation(const std::string& key) = 0;
    virtual void ShowMessage(const QString& text) = 0;

    // The traffic log is written while its dialog is shown.
    virtual void SetTrafficLogVisible(bool visible) = 0;

    // Exit confirmed: the disconnect goes out behind the changes still queued; ended() runs when the
    // link has ended, before any message on what did not reach the device.
    virtual void DisconnectForExit(const std::function<void()>& sending,
                                   const std::function<bool()>& cancelled,
                                   const std::function<void()>& ended) = 0;
};

} // namespace app
