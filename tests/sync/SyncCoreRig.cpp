#include "SyncCoreRig.h"

#include <algorithm>
#include <deque>
#include <mutex>

using morvex_device::Answering;

// The link's time-out as the watched device answers. Its lock guards the transport: the device's thread
// reaches it only through here, and the rig lets go of it (Watch(nullptr)) before any transport closes.
struct CoreRig::Keeper {
    std::mutex Lock;
    LTransport* Link = nullptr;
    std::function<bool()> Busy; // the editor awaits an answer on the link
    int Asked = 0;              // the editor's own time-out
    int Cap = 1 << 30;
    int Floor = 0;
    bool Expected = false; // the test expects time-outs
    bool HeldDue = false;  // a held reply is due (HeldRepliesDue)
    // Of the frame the editor wrote last (a fresh one starts afresh: the editor wrote it once done with
    // the frames before): the device withheld an answer to a write of it, ...
    bool Withheld = false;
    bool OnItsWay = false;   // ... or a reply went out that the editor had not taken when it went
    uint64_t Before = 0;     // (the answers the editor had taken then)
    std::deque<bool> Coming; // replies held or late, in order: true for one due within the time-out

    int Meant() const { return std::min(Asked, Cap); }

    int Effective() const
    {
        if (Floor <= 0)
            return Meant();
        const bool due = std::find(Coming.begin(), Coming.end(), true) != Coming.end();
        const bool waits = Withheld && !OnItsWay && !due && (!Busy || Busy());
        return Expected || waits ? Meant() : std::max(Asked, Floor);
    }

    void Apply()
    {
        if (Link)
            Link->SetTimeout(Effective());
    }

    // The editor took an answer since the last reply went out.
    void SeeTaken()
    {
        if (OnItsWay && Link && Link->Answers() > Before)
            OnItsWay = false;
    }

    void Watch(LTransport* link, std::function<bool()> busy)
    {
        std::lock_guard g(Lock);
        Link = link;
        Busy = std::move(busy);
        Withheld = false;
        Coming.clear();
        OnItsWay = false;
        Apply();
    }

    // The device's thread, as a frame comes in or a held or late reply goes out.
    void Heard(Answering how, int lateMs, bool again)
    {
        std::lock_guard g(Lock);
        SeeTaken();
        if (how != Answering::Sent && !again) {
            Withheld = false;
            OnItsWay = false;
        }
        switch (how) {
        case Answering::Now:
        case Answering::Sent:
            if (how == Answering::Sent && !Coming.empty())
                Coming.pop_front();
            OnItsWay = true;
            Before = Link ? Link->Answers() : 0;
            break;
        case Answering::Later:
            Coming.push_back(lateMs < Meant());
            Withheld = Withheld || lateMs >= Meant();
            break;
        case Answering::Held:
            Coming.push_back(HeldDue);
            Withheld = Withheld || !HeldDue;
            break;
        case Answering::Never:
            Withheld = true;
            break;
        }
        Apply();
    }

    // The rig's thread: the answers taken, the editor idle (nothing it waits for is withheld any more).
    void Tick(int cap, int floor)
    {
        std::lock_guard g(Lock);
        Cap = cap;
        Floor = floor;
        SeeTaken();
        if (Withheld && Busy && !Busy() && Coming.empty() && !OnItsWay)
            Withheld = false;
        Apply();
    }
};

CoreRig::CoreRig() : LLinkSession(static_cast<LSessionView&>(*this)), FKeeper(std::make_shared<Keeper>())
{
    // Every attempt starts with a 2 s time-out and the transports' two retries.
    ConnectTiming = {2000, 2000, 2000, 2};
    // A lost link closes the transport: the keeper lets go of it first.
    Core.OnLinkLost = [this, lost = Core.OnLinkLost](int code, int arg) {
        WatchTransport(false);
        lost(code, arg);
    };
    FTick.setInterval(2);
    QObject::connect(&FTick, &QTimer::timeout, [this] { FKeeper->Tick(TimeoutCap, LoadedFloorMs); });
}

CoreRig::~CoreRig()
{
    WatchTransport(false);
}

void CoreRig::WatchTransport(bool open)
{
    LTransport* t = open ? Core.OpenTransport() : nullptr;
    std::function<bool()> busy;
    if (t)
        busy = [core = &Core] { return core->Outstanding(); };
    FKeeper->Watch(t, std::move(busy));
}

void CoreRig::Watch(morvex_device::TestDevice& device)
{
    device.OnAnswering = [keeper = FKeeper](Answering how, int lateMs, bool again) {
        keeper->Heard(how, lateMs, again);
    };
}

void CoreRig::ExpectTimeouts(bool on)
{
    {
        std::lock_guard g(FKeeper->Lock);
        FKeeper->Expected = on;
    }
    FKeeper->Tick(TimeoutCap, LoadedFloorMs);
}

void CoreRig::HeldRepliesDue(bool on)
{
    {
        std::lock_guard g(FKeeper->Lock);
        FKeeper->HeldDue = on;
    }
    FKeeper->Tick(TimeoutCap, LoadedFloorMs);
}

bool CoreRig::Opened(bool open)
{
    if (open && NoIdlePoll)
        Core.SuspendLinkPoll(true);
    if (open) {
        WatchTransport(true);
        if (LoadedFloorMs > 0)
            FTick.start();
    }
    return open;
}

bool CoreRig::OpenTcp(uint16_t port)
{
    WatchTransport(false);
    Core.ClientSocket.Address = "127.0.0.1";
    Core.ClientSocket.Port = port;
    if (Core.ClientSocket.Connected()) {
        LevelPoll = false;
        return Opened(OpenNet());
    }
    // As the window does: the transport opens in the connect event, so no byte is read before it.
    int opened = -1;
    Core.ClientSocket.OnConnect = [&] {
        LevelPoll = false;
        opened = OpenNet() ? 1 : 0;
    };
    Core.ClientSocket.SetActive(true);
    const bool connected = Wait([&] { return opened >= 0; }, 30000);
    Core.ClientSocket.OnConnect = nullptr;
    return connected && Opened(opened == 1);
}

bool CoreRig::OpenPty(const std::string& path)
{
    WatchTransport(false);
    LevelPoll = false;
    return Opened(OpenCom(path));
}

bool CoreRig::OpenUsb()
{
    WatchTransport(false);
    LevelPoll = false;
    return Opened(LLinkSession::OpenUsb());
}

void CoreRig::CloseTransports()
{
    WatchTransport(false);
    Core.CloseAllTransports();
}

void CoreRig::CloseLink()
{
    WatchTransport(false);
    LLinkSession::CloseLink();
}

bool CoreRig::Wait(const std::function<bool()>& pred, int timeoutMs) const
{
    return EventLoopWait ? testapp::WaitInEventLoop(pred, timeoutMs) : testapp::PumpUntil(pred, timeoutMs);
}

bool CoreRig::ReadDone(int timeoutMs)
{
    return Wait([&] { return !LinkOpen() || (Machine.Online() && !Machine.Busy() && LevelPoll); }, timeoutMs);
}

void CoreRig::SendCommand(const LCmd& cmd, bool noCoalesce)
{
    if (LinkOpen())
        RecordSent(cmd, noCoalesce);
    LLinkSession::SendCommand(cmd, noCoalesce);
}

void CoreRig::SetLinkTimeout(int ms)
{
    Timeout = ms;
    std::lock_guard g(FKeeper->Lock);
    FKeeper->Asked = ms;
    FKeeper->Cap = TimeoutCap;
    FKeeper->Floor = LoadedFloorMs;
    LLinkSession::SetLinkTimeout(FKeeper->Effective());
}
