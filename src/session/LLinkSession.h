// The link session: the parameter model, the synchronisation state machine and the link core joined.
// It sends the model's and the machine's commands through the core's open transport, hands the
// core's replies and lost links to the machine, runs the machine's one-shot timers on the timer
// service and carries its link settings to the open transport.
// The main window owns one and gives it its view (LSessionView), which must outlive it. User-
// interface thread only; the core's workers reach it only through the core's hand-over.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/LLinkCore.h"
#include "model/CommandSink.h"
#include "model/LSyncLink.h"
#include "model/LSyncMachine.h"
#include "model/LUnitControl.h"
#include "runtime/Timer.h"
#include "session/LSessionView.h"

// Reply time-out and retries of a connection attempt, until the connect reply sets the link's own.
struct LConnectTiming {
    int NetTimeoutMs = 4000;
    int UsbTimeoutMs = 100;
    int ComTimeoutMs = 100;
    int Retries = 3;
};

class LLinkSession : public CommandSink, public LSyncLink
{
  public:
    explicit LLinkSession(LSessionView& view);
    ~LLinkSession() override;
    LLinkSession(const LLinkSession&) = delete;
    LLinkSession& operator=(const LLinkSession&) = delete;

    // A connection attempt over a transport the core opens: the machine starts afresh and the
    // connect request 16 goes out. TCP needs the core's ClientSocket connected first. False (nothing
    // sent, nothing left open) when the transport does not open.
    bool OpenNet();
    bool OpenUsb();
    bool OpenCom(const std::string& port);
    // A transport of this session is open and not yet closed or lost.
    bool LinkOpen() const { return FLinkOpen; }

    // Exit or Disconnect, after the disconnect was queued: the link ends by EndLink's rule while step
    // (one turn of the event loop) runs, so that the frames queued before the disconnect reach the
    // device first. When cancelled() says so, GiveUpToDisconnect. The wait holds by construction, also
    // when step turns no event loop: it ends at the latest once every frame it started with had its
    // link's whole recovery (WaitBoundMs), or Cancel's bound after a Cancel. Returns what the device
    // had not taken when the link closed (at the Cancel, when cancelled); these roads report it
    // themselves, so the view is not told.
    // The machine's steps that open a window (a refused reply's message, the uploaded unit's save)
    // never run inside this wait: those due meanwhile, or still to come when it ends, wait for
    // RunDueSteps.
    LLinkEnd SendQueuedFrames(const std::function<void()>& step, const std::function<bool()>& cancelled = {});
    // After SendQueuedFrames, once its caller has said how the link ended: the steps held by the wait run
    // now, in their order (before a window that goes, the uploaded unit's save is offered).
    void RunDueSteps();
    // The end of a link, one rule for every road that queued the disconnect request (Exit, Disconnect,
    // a refused device, the unlock prompt's Cancel, the lock setup): the idle poll stays off, every
    // link gets the same reply time-out (kSendWaitTimeoutMs), and the link closes once the disconnect
    // is answered, the link is lost, the link stalls (no answer to any frame it wrote for
    // kStallPastRecoveryTimeouts time-outs past its own recovery, LTransport::RecoveryTimeouts), or
    // Cancel's bound passed. A link with no disconnect queued closes at once. A road other than
    // SendQueuedFrames's hears what the device did not take through the view (ReportLinkEnd).
    // The disconnect is written once every frame ahead of it is answered, or at a Cancel; it never
    // reaches the device when the link is lost before then: a frame ahead of it (an edit, the
    // meters' level request in flight, the transport's own level request after replies owed to a frame
    // written twice) has no answer within its writes' reply time-outs (LTransport::FrameTimeouts of
    // the end's 1 s: 2 s on TCP and RS-232, one more after a page change's grace write, 6 s on USB),
    // from a silent device or one that answers that late. That link ends as a closed one does, with
    // a message only for the edits or the lock setting the device did not take.
    void EndLink() override;
    // Cancel: the frames queued before the disconnect are given up (counted as not sent), the link
    // gets the end's reply time-out and the disconnect is written at once in place of the frame
    // awaiting its answer (an edit or a level request, the meters' or the transport's own), unless it
    // was written already. Cancel's bound, CancelBoundMs from now, leaves the disconnect one write
    // again after its time-out, and that write's time-out for its answer. A device slower than that
    // has it in its input behind the frames written before it when the link closes.
    void GiveUpToDisconnect() override;
    static constexpr int kSendWaitTimeoutMs = 1000;
    // The one time-out a stalled end waits past the link's own recovery.
    static constexpr int kStallPastRecoveryTimeouts = 1;
    // Cancel's bound in reply time-outs: the disconnect's write at the Cancel and one write again.
    static constexpr int kCancelBoundTimeouts = 2;
    int CancelBoundMs() const { return kCancelBoundTimeouts * EndTimeoutMs(); }
    // SendQueuedFrames's own bound for the frames now waiting on the link.
    int WaitBoundMs() const;
    // Frames waiting on the open link behind the outstanding one.
    size_t QueuedFrames() const { return FLinkOpen ? Core.QueuedFrames() : 0; }

    // The page shown changed: an RS-232 link gets one time-out of grace for its pending frame.
    void GrantGraceResend()
    {
        if (FLinkOpen)
            Core.GrantGraceResend();
    }

    // The level request of the meters' poll; a waiting one is replaced, not joined by another.
    void RequestLevels();
    // The disconnect request of Exit and Disconnect.
    void SendDisconnect();

    // CommandSink: the model's, the machine's and the window's commands go to the open link, or
    // nowhere. A disconnect request, whoever sends it, is the link's last frame: it is appended behind
    // the edits and operations waiting, the polls waiting (level requests, idle polls) are dropped, the
    // machine ends the operation under way, and nothing more goes to that link; its idle poll stays off.
    void SendCommand(const LCmd& cmd, bool noCoalesce) override;
    // Sees every command handed to the session, open link or not, before the link takes it (tests
    // record the frames here).
    std::function<void(const LCmd& cmd, bool noCoalesce)> OnSend;
    int GetDeviceId() const override { return Core.GetDeviceId(); }
    void Changed(const LChange& what) override { FView.Changed(what); }

    // LSyncLink.
    void StartTimer(LSyncTimer timer, int ms) override;
    void StopTimer(LSyncTimer timer) override;
    void SetLinkTimeout(int ms) override { Core.SetLinkTimeout(std::max(ms, LinkTimeoutFloorMs)); }
    void SetLinkRetries(int count) override { Core.SetLinkRetries(count); }
    void SuspendLinkPoll(bool suspended) override
    {
        Core.SuspendLinkPoll(suspended || Machine.DisconnectQueued());
    }
    // Closes every transport: the view goes offline and the machine forgets the connection.
    void CloseLink() override;
    // The device of link linkNumber (LinkNumber when it went) went away unnoticed by the transport (an
    // unplugged HID device): that link, if still open, is lost as if the transport had reported it.
    void LoseLink(int linkNumber);
    // Counts the links (a new one at each open and close): a step tied to a link keeps it.
    int LinkNumber() const { return Machine.LinkNumber(); }
    std::string LinkInterfaceName() const override { return FInterface; }

    LConnectTiming ConnectTiming;
    // No reply time-out of the link below this (0: as set). For tests on a loaded machine, where a
    // reply may come late without the link being at fault.
    int LinkTimeoutFloorMs = 0;
    LLinkCore Core;
    LUnitControl Unit;
    LSyncMachine Machine;

  private:
    bool StartAttempt(const std::string& interfaceName, int timeoutMs);
    void OnLinkLost();
    // The end's rule, at each of its events: closes the link when it is due.
    void CheckEnd();
    void StopEnd();
    // The window steps still to come are due for RunDueSteps.
    void HoldWindowSteps();
    int StallBoundMs() const;
    int EndTimeoutMs() const { return std::max(kSendWaitTimeoutMs, LinkTimeoutFloorMs); }
    // The link closed or was lost with its disconnect queued: what the device did not take is noted
    // (FLastEnd) and, unless SendQueuedFrames reports it, told to the view.
    void NoteEnd();

    LSessionView& FView;
    bool FLinkOpen = false;
    bool FDisconnectAnswered = false; // a reply answered the open link's disconnect request
    // The end of the open link: wanted by a road, stalled, Cancel's bound passed; what the device had
    // not taken at a Cancel.
    struct Ending {
        bool Wanted = false;
        bool Stalled = false;
        bool BoundPassed = false;
        std::optional<LUnsentEdits> AtCancel;
    } FEnd;
    fw::TTimer FEndStall;      // the stall bound, from the last answer
    fw::TTimer FEndBound;      // Cancel's bound
    fw::TTimer FEndReport;     // tells the view what the last end left, outside the close
    bool FWaitReports = false; // SendQueuedFrames runs: it reports the end itself
    LLinkEnd FLastEnd;         // what the device had not taken when a link ended last
    std::string FInterface;
    static constexpr int kTimerCount = kSyncTimerCount;
    std::array<fw::TTimer, kTimerCount> FTimers;
    // The steps that open a window; the others end with the operation when the disconnect is queued.
    static constexpr std::array kWindowSteps{LSyncTimer::Refusal, LSyncTimer::Upload};
    std::array<bool, kTimerCount> FDue{}; // a step held by the wait
};
