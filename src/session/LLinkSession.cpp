#include "session/LLinkSession.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "proto/Commands.h"

LLinkSession::LLinkSession(LSessionView& view) : Machine(Unit, *this, *this, view), FView(view)
{
    Unit.SetSink(this);
    Core.OnFrame = [this](const BSTM& frame, uint32_t, uint8_t answered) {
        if (answered == proto::kDisconnect) {
            FDisconnectAnswered = true;
            // Outside the hand-over of the reply, which a close would abandon.
            Core.PostToUi([this] { CheckEnd(); });
        }
        Machine.DispatchReply(frame, answered);
    };
    Core.OnLinkLost = [this](int, int) { OnLinkLost(); };
    for (int i = 0; i < kTimerCount; ++i) {
        const auto timer = static_cast<LSyncTimer>(i);
        FTimers[i].OnTimer = [this, timer](fw::TTimer* t) {
            t->SetEnabled(false); // one-shot
            if (FWaitReports && std::ranges::find(kWindowSteps, timer) != kWindowSteps.end()) {
                FDue[static_cast<size_t>(timer)] = true;
                return;
            }
            Machine.OnTimer(timer);
        };
    }
    // Every answer the link takes while it ends restarts the stall bound: the link moves.
    Core.OnAnswer = [this] {
        if (FLinkOpen && FEnd.Wanted)
            FEndStall.Restart(StallBoundMs());
    };
    FEndStall.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        FEnd.Stalled = true;
        CheckEnd();
    };
    FEndBound.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        FEnd.BoundPassed = true;
        CheckEnd();
    };
    FEndReport.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        FView.ReportLinkEnd(FLastEnd);
    };
}

LLinkSession::~LLinkSession()
{
    Core.CloseAllTransports();
    Unit.SetSink(nullptr);
}

bool LLinkSession::OpenNet()
{
    return Core.OpenNetTransport() && StartAttempt("NET", ConnectTiming.NetTimeoutMs);
}

bool LLinkSession::OpenUsb()
{
    return Core.OpenUsbTransport() && StartAttempt("USB", ConnectTiming.UsbTimeoutMs);
}

bool LLinkSession::OpenCom(const std::string& port)
{
    return Core.OpenComTransport(port) && StartAttempt(port, ConnectTiming.ComTimeoutMs);
}

bool LLinkSession::StartAttempt(const std::string& interfaceName, int timeoutMs)
{
    FInterface = interfaceName;
    StopEnd();
    FLinkOpen = true;
    Machine.OnLinkOpened();
    SetLinkTimeout(timeoutMs);
    SetLinkRetries(ConnectTiming.Retries);
    SendCommand(CM_MCS_CMD(static_cast<uint8_t>(GetDeviceId()), proto::kConnect), true);
    return true;
}

void LLinkSession::RequestLevels()
{
    SendCommand(CM_MCS_CMD(static_cast<uint8_t>(GetDeviceId()), proto::kLevels), false);
}

void LLinkSession::SendDisconnect()
{
    SendCommand(CM_MCS_CMD(static_cast<uint8_t>(GetDeviceId()), proto::kDisconnect), true);
}

void LLinkSession::SendCommand(const LCmd& cmd, bool noCoalesce)
{
    if (OnSend)
        OnSend(cmd, noCoalesce);
    if (!FLinkOpen || Machine.DisconnectQueued())
        return;
    const bool last = cmd.GetCode() == proto::kDisconnect;
    // Nobody reads the answers of the polls waiting: only the edits and operations go out first.
    if (last)
        Core.DropQueuedRequests();
    Core.SendCommand(cmd, noCoalesce);
    if (last) {
        FDisconnectAnswered = false;
        Machine.OnDisconnectQueued();
    }
}

LLinkEnd LLinkSession::SendQueuedFrames(const std::function<void()>& step,
                                        const std::function<bool()>& cancelled)
{
    if (!FLinkOpen) {
        HoldWindowSteps();
        return {};
    }
    using Clock = std::chrono::steady_clock;
    FLastEnd = {};
    FWaitReports = true;
    EndLink();
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(WaitBoundMs());
    while (FLinkOpen) {
        if (!FEnd.AtCancel && cancelled && cancelled()) {
            GiveUpToDisconnect();
            deadline = std::min(deadline, Clock::now() + std::chrono::milliseconds(CancelBoundMs()));
        }
        step();
        // The timers of the end need the event loop; this bound does not.
        if (FLinkOpen && Clock::now() >= deadline) {
            FEnd.Stalled = true;
            CheckEnd();
        }
    }
    HoldWindowSteps();
    FWaitReports = false;
    return FLastEnd;
}

void LLinkSession::HoldWindowSteps()
{
    // A window step still to come waits too: the caller's message shows first, and a window that goes
    // offers the step before it goes.
    for (LSyncTimer t : kWindowSteps) {
        fw::TTimer& timer = FTimers[static_cast<size_t>(t)];
        if (timer.Enabled()) {
            timer.SetEnabled(false);
            FDue[static_cast<size_t>(t)] = true;
        }
    }
}

void LLinkSession::RunDueSteps()
{
    for (LSyncTimer t : kWindowSteps)
        if (std::exchange(FDue[static_cast<size_t>(t)], false))
            Machine.OnTimer(t);
}

void LLinkSession::EndLink()
{
    if (!FLinkOpen || FEnd.Wanted)
        return;
    FEnd.Wanted = true;
    Core.SuspendLinkPoll(true);
    SetLinkTimeout(kSendWaitTimeoutMs);
    // Progress is the link's own: an answer to any frame it wrote (an owed reply, its level request)
    // gives the end its whole bound again, and a link that does not recover reports itself lost
    // before the bound: the stall only ends a link that stopped moving.
    Core.SetAnswerNotices(true);
    FEndStall.Restart(StallBoundMs());
    CheckEnd();
}

void LLinkSession::GiveUpToDisconnect()
{
    if (!FLinkOpen || !Machine.DisconnectQueued() || FEnd.AtCancel)
        return;
    FEnd.AtCancel = Core.UnsentEdits();
    SetLinkTimeout(kSendWaitTimeoutMs);
    Core.SendLastNow();
    FEndBound.Restart(CancelBoundMs());
}

int LLinkSession::WaitBoundMs() const
{
    // Every frame waiting, the one outstanding and the link's own level request each take at most the
    // link's recovery between two answers.
    return static_cast<int>(std::min<int64_t>(
        (static_cast<int64_t>(Core.QueuedFrames()) + 2) * StallBoundMs(), std::numeric_limits<int>::max()));
}

int LLinkSession::StallBoundMs() const
{
    const LTransport* t = Core.OpenTransport();
    return t ? (t->RecoveryTimeouts() + kStallPastRecoveryTimeouts) * t->Timeout() : 0;
}

void LLinkSession::CheckEnd()
{
    if (!FLinkOpen || !FEnd.Wanted)
        return;
    if (!Machine.DisconnectQueued() || FDisconnectAnswered || FEnd.Stalled || FEnd.BoundPassed)
        CloseLink();
}

void LLinkSession::StopEnd()
{
    FEnd = {};
    FEndStall.SetEnabled(false);
    FEndBound.SetEnabled(false);
}

void LLinkSession::StartTimer(LSyncTimer timer, int ms)
{
    FTimers[static_cast<int>(timer)].Restart(ms);
}

void LLinkSession::StopTimer(LSyncTimer timer)
{
    FTimers[static_cast<int>(timer)].SetEnabled(false);
}

void LLinkSession::CloseLink()
{
    NoteEnd();
    StopEnd();
    Core.CloseAllTransports();
    FLinkOpen = false;
    FView.ShowOffline();
    Machine.OnLinkClosed(false);
}

void LLinkSession::LoseLink(int linkNumber)
{
    if (FLinkOpen && linkNumber == LinkNumber())
        OnLinkLost();
}

void LLinkSession::OnLinkLost()
{
    NoteEnd();
    StopEnd();
    Core.CloseAllTransports();
    FLinkOpen = false;
    // A link whose disconnect is queued was ending: its loss closes it as the editor would have.
    const bool ending = Machine.DisconnectQueued();
    if (ending)
        FView.ShowOffline();
    Machine.OnLinkClosed(!ending);
}

void LLinkSession::NoteEnd()
{
    if (!FLinkOpen || !Machine.DisconnectQueued())
        return;
    FLastEnd = FEnd.AtCancel ? LLinkEnd{*FEnd.AtCancel, true} : LLinkEnd{Core.UnsentEdits(), false};
    // After the close has run its course (the view offline, the machine reset).
    if (!FWaitReports && FLastEnd.Unsent.Any())
        FEndReport.Restart(1);
}
