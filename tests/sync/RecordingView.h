// The editor's windows as a recording, for the sync tests: every call the state machine and the link
// session make on their view becomes an event or a field the tests read. The rigs record the frames
// they send here as well.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "proto/LCmd.h"
#include "session/LSessionView.h"

class RecordingView : public LSessionView
{
  public:
    std::vector<uint8_t> SentCodes() const;
    std::vector<BSTM> Sent() const { return FSent; }
    void ClearSent()
    {
        FSent.clear();
        FSentCoalescing.clear();
    }
    std::vector<bool> SentCoalescing() const { return FSentCoalescing; }
    std::vector<std::string> Events() const { return FEvents; }
    void ClearEvents() { FEvents.clear(); }
    bool HasEvent(const std::string& e) const;

    // ---- LSessionView ----
    void Changed(const LChange& what) override
    {
        if (what.what == LChange::What::PresetName)
            PresetNames[what.preset] = what.name;
    }
    void ShowOffline() override { Log("link-closed"); }
    void ReportLinkEnd(const LLinkEnd& end) override
    {
        Ends.push_back(end);
        Log("link-end");
    }
    std::vector<LLinkEnd> Ends;

    // ---- LSyncView ----
    void OtherDeviceReply() override { Log("other-device"); }
    void SetConnectResult(int r) override { Log("connect-result " + std::to_string(r)); }
    void HideScan() override { Log("hide-scan"); }
    void ReportLinkLost() override { Log("link-lost"); }
    void SetProgressStatus(const std::string& key) override { Log("status " + key); }
    void SetProgress(int position, int) override { ProgressPositions.push_back(position); }
    void ShowProgress(bool modal) override { Log(modal ? "progress-modal" : "progress-shown"); }
    void CloseProgress() override { Log("progress-closed"); }
    void ShowInformation(const std::string& key, std::function<void()> afterOk = {}) override
    {
        Tell("info " + key, std::move(afterOk));
    }
    void ShowMessage(const std::string& text, std::function<void()> afterOk = {}) override
    {
        Tell("message " + text, std::move(afterOk));
    }
    void SetOnline(const std::string& name) override { Log("online " + name); }
    void SetLinkControlsEnabled(bool) override {}
    void SetMainEnabled(bool enabled) override { MainEnabled = enabled; }
    void SetPresetLabels(const std::string& number, const std::string& name) override
    {
        Log("labels " + number + " " + name);
    }
    void ShowAllParams() override { Log("show-all"); }
    void HideGeqBandDetail() override { Log("geq-detail-hidden"); }
    void SetLevelPoll(bool on) override { LevelPoll = on; }
    void OnLevelReply(std::span<const uint8_t>) override {}
    void ShowUnlockPrompt() override { Log("unlock-prompt"); }
    void ResetUnlockEdit() override { Log("unlock-edit-reset"); }
    void CloseUnlockPrompt() override { Log("unlock-closed"); }
    void CloseLockSetup() override { Log("lock-setup-closed"); }
    std::string ChooseUnitSaveFile() override { return SaveName; }
    std::string ChooseUnitOpenFile() override { return OpenName; }

    // While HoldOk, a message stays up until PressOk: its step waits, and so do the messages asked
    // for meanwhile (the box shows one at a time). Else every message is answered at once.
    bool HoldOk = false;
    size_t MessagesUp() const { return FUp.size(); }
    // The OK of the message up: its step runs, then the next message is up.
    void PressOk();

    std::string SaveName; // what the save dialog returns
    std::string OpenName; // what the open dialog returns
    bool MainEnabled = true;
    bool LevelPoll = false;
    int Timeout = 0; // the reply time-out the machine set last
    std::vector<int> ProgressPositions;
    std::map<int, std::string> PresetNames;

  protected:
    void Log(const std::string& e) { FEvents.push_back(e); }
    void Tell(const std::string& e, std::function<void()> afterOk);
    void RecordSent(const LCmd& cmd, bool noCoalesce);

  private:
    std::vector<BSTM> FSent;
    std::vector<bool> FSentCoalescing;
    std::vector<std::string> FEvents;
    std::deque<std::function<void()>> FUp; // the steps of the messages up, first the one shown
};
