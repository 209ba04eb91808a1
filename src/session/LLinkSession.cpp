#include "session/LLinkSession.h"

#include "proto/Commands.h"

LLinkSession::LLinkSession(LSessionView& view) : Machine(Unit, *this, *this, view), FView(view)
{
    Unit.SetSink(this);
    Core.OnFrame = [this](const BSTM& frame, uint32_t, uint8_t answered) {
        FDisconnectAnswered = FDisconnectAnswered || answered == proto::kDisconnect;
        Machine.DispatchReply(frame, answered);
    };
    Core.OnLinkLost = [this](int, int) { OnLinkLost(); };
    for (int i = 0; i < kTimerCount; ++i) {
        const auto timer = static_cast<LSyncTimer>(i);
        FTimers[i].OnTimer = [this, timer](fw::TTimer* t) {
            t->SetEnabled(false); // one-shot
            Machine.OnTimer(timer);
        };
    }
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

LUnsentEdits LLinkSession::SendQueuedFrames(const std::function<void()>& step,
                                            const std::function<bool()>& cancelled)
{
    if (!FLinkOpen)
        return {};
    FUnsentAtClose = {};
    Core.SuspendLinkPoll(true);
    SetLinkTimeout(kSendWaitTimeoutMs);
    // Progress is the link's own: an answer to any frame it wrote (an owed reply, its level request)
    // gives the wait its whole bound again. The bound lies a time-out past the longest the link goes
    // without an answer while it recovers by itself, and a link that does not recover reports itself
    // lost before then: the stall only ends a link that stopped moving.
    const auto stallBound = [this] {
        const LTransport* t = Core.OpenTransport();
        return t ? (t->RecoveryTimeouts() + kSendWaitStallTimeouts) * t->Timeout() : 0;
    };
    const auto answers = [this] {
        const LTransport* t = Core.OpenTransport();
        return t ? t->Answers() : 0;
    };
    bool stalled = false;
    fw::TTimer stall;
    stall.SetInterval(stallBound());
    stall.OnTimer = [&stalled](fw::TTimer* t) {
        t->SetEnabled(false);
        stalled = true;
    };
    stall.SetEnabled(true);
    uint64_t answered = answers();
    while (FLinkOpen && Core.QueuedFrames() > 0) {
        if (cancelled && cancelled())
            return CancelToDisconnect(step);
        if (stalled) {
            CloseLink();
            break;
        }
        step();
        if (FLinkOpen && answers() != answered) {
            answered = answers();
            stall.SetEnabled(false);
            stall.SetInterval(stallBound());
            stall.SetEnabled(true);
        }
    }
    // The disconnect waits last: what is left of the edits ahead of it did not reach the device.
    return FLinkOpen ? LUnsentEdits{} : FUnsentAtClose;
}

LUnsentEdits LLinkSession::CancelToDisconnect(const std::function<void()>& step)
{
    const LUnsentEdits unsent = Core.UnsentEdits();
    Core.SendLastNow();
    bool late = false;
    fw::TTimer bound;
    bound.SetInterval(std::max(kSendWaitTimeoutMs, LinkTimeoutFloorMs));
    bound.OnTimer = [&late](fw::TTimer* t) {
        t->SetEnabled(false);
        late = true;
    };
    bound.SetEnabled(true);
    while (FLinkOpen && !FDisconnectAnswered && !late)
        step();
    if (FLinkOpen)
        CloseLink();
    return unsent;
}

void LLinkSession::StartTimer(LSyncTimer timer, int ms)
{
    fw::TTimer& t = FTimers[static_cast<int>(timer)];
    t.SetEnabled(false);
    t.SetInterval(ms);
    t.SetEnabled(true);
}

void LLinkSession::StopTimer(LSyncTimer timer)
{
    FTimers[static_cast<int>(timer)].SetEnabled(false);
}

void LLinkSession::CloseLink()
{
    FUnsentAtClose = Core.UnsentEdits();
    Core.CloseAllTransports();
    FLinkOpen = false;
    FView.ShowOffline();
    Machine.OnLinkClosed(false);
}

void LLinkSession::LoseLink()
{
    if (FLinkOpen)
        OnLinkLost();
}

void LLinkSession::OnLinkLost()
{
    FUnsentAtClose = Core.UnsentEdits();
    Core.CloseAllTransports();
    FLinkOpen = false;
    // A link whose disconnect is queued was ending: its loss closes it as the editor would have.
    const bool ending = Machine.DisconnectQueued();
    if (ending)
        FView.ShowOffline();
    Machine.OnLinkClosed(!ending);
}
