// The main window as the link session's view: what the synchronisation machine and the link show,
// on the window's controls, dialogs, pages and link. The window owns one; it outlives the session.
#pragma once

#include "session/LSessionView.h"

#include <QString>

#include <map>
#include <string>

namespace app
{

struct TDeviceDialogs;
struct TDialogs;
struct TMainControls;
class StripPage;
class TLinkController;
class TViewRefresher;

// What the session view shows on: the window fills it.
class TSessionViewHost
{
  public:
    virtual ~TSessionViewHost() = default;
    virtual TViewRefresher& Refresher() const = 0;
    virtual TLinkController& Link() const = 0;
    virtual StripPage& Strip() const = 0;
    virtual const TMainControls& Controls() const = 0;
    // The small dialogs; null before they are built.
    virtual TDialogs* Dialogs() const = 0;
    // The device dialogs, built when first asked for.
    virtual TDeviceDialogs& DeviceDialogs() = 0;
    virtual QString LookupText(const QString& key) const = 0;
    // The preset bar takes the connected device's preset number.
    virtual void ShowDevicePreset() = 0;
    // The graphic equaliser's band detail goes, whether or not its page is built yet.
    virtual void HideGeqBandDetail() = 0;
    virtual void SetMainEnabled(bool enabled) = 0;
    virtual std::string ChooseUnitSaveFile() = 0;
    virtual std::string ChooseUnitOpenFile() = 0;
};

class TMainSessionView : public LSessionView
{
  public:
    explicit TMainSessionView(TSessionViewHost& host) : FMain(host) {}
    TMainSessionView(const TMainSessionView&) = delete;
    TMainSessionView& operator=(const TMainSessionView&) = delete;

    // The level poll runs (the machine starts it when a full read is over).
    bool LevelPollOn() const { return FLevelPoll; }
    // The device dialogs were built (when first needed): the preset names shown before go into
    // their lists, and the panel lock's calls reach them from now on.
    void UseDeviceDialogs(TDeviceDialogs& dialogs);

    // The model's notices go to the window's refresher.
    void Changed(const LChange& what) override;
    // The refresher's state: the controls are being filled from the model.
    bool IsUpdating() const;
    // The notice that channel ch's response changed, as the model gives it.
    void MarkChannelCurvesDirty(int ch);
    // Puts the name of user preset p (1..20) into the recall and store preset lists.
    void ShowPresetName(int p, const std::string& name);
    void OtherDeviceReply() override;
    void SetConnectResult(int result) override;
    void HideScan() override;
    void ReportLinkLost() override;
    void SetProgressStatus(const std::string& key) override;
    void SetProgress(int position, int max) override;
    void ShowProgress(bool modal) override;
    void CloseProgress() override;
    void ShowInformation(const std::string& key, std::function<void()> afterOk = {}) override;
    void ShowMessage(const std::string& text, std::function<void()> afterOk = {}) override;
    void SetOnline(const std::string& interfaceName) override;
    void SetLinkControlsEnabled(bool enabled) override;
    void SetMainEnabled(bool enabled) override;
    void SetPresetLabels(const std::string& number, const std::string& name) override;
    void ShowAllParams() override;
    void HideGeqBandDetail() override;
    void SetLevelPoll(bool on) override;
    void OnLevelReply(std::span<const uint8_t> payload) override;
    void ShowUnlockPrompt() override;
    void ResetUnlockEdit() override;
    void CloseUnlockPrompt() override;
    void CloseLockSetup() override;
    std::string ChooseUnitSaveFile() override;
    std::string ChooseUnitOpenFile() override;
    void ShowOffline() override;
    void ReportLinkEnd(const LLinkEnd& end) override;

  private:
    TSessionViewHost& FMain;
    bool FLevelPoll = false;
    TDeviceDialogs* FDeviceDialogs = nullptr;
    std::map<int, std::string> FPresetNames; // shown while the preset lists were not built
};

} // namespace app
