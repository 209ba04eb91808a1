// The editor's side of the synchronisation through the real link session: frames, time-outs, lost
// links and timers, on the calling thread's event loop. Shared by the sync and fault tests and
// bench-sync.
#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "RecordingView.h"
#include "SyncRig.h"
#include "TestDevice.h"
#include "session/LLinkSession.h"
#include "support/TestApp.h"

// The application exists before the link core's sockets.
struct SyncAppFirst {
    SyncAppFirst() { testapp::EnsureCoreApp(); }
};

// The test device's editor: a recording view over the real link session, with test-only extras
// (the frames sent, shorter reply time-outs, no idle polls, event-loop waits).
//
// For a loaded machine (LoadedFloorMs set) a reply time-out runs out only where the test means one: the
// device the rig watches (Watch) tells as each frame comes in how it answers it, and the link's time-out
// is the floor while an answer is on its way or due, and the editor's own (cut to TimeoutCap) only while
// the editor waits for what the device withholds (a frame lost on the way or held, a reply later than
// the time-out or none, a silent device), or while the test expects time-outs (ExpectTimeouts). A late
// answer then never runs a time-out out; what is left to the machine's speed is the hop from a write the
// editor makes while a short time-out runs (a retry, the level request after owed replies) to the
// device's thread, which lengthens the time-out as the frame comes in.
class CoreRig : private SyncAppFirst, public RecordingView, public LLinkSession
{
  public:
    CoreRig();
    ~CoreRig() override;

    bool OpenTcp(uint16_t port);
    bool OpenPty(const std::string& path);
    // Over the HID device the core holds (Core.SetHidDevice).
    bool OpenUsb();
    // Every transport closes (the link, if open, with it).
    void CloseTransports();
    // The read is over when it has restarted the level poll (or the link is gone).
    bool ReadDone(int timeoutMs = 30000);
    bool Wait(const std::function<bool()>& pred, int timeoutMs) const;

    void SendCommand(const LCmd& cmd, bool noCoalesce) override;
    void SetLinkTimeout(int ms) override;
    void SuspendLinkPoll(bool flag) override { LLinkSession::SuspendLinkPoll(flag || NoIdlePoll); }
    void CloseLink() override;

    // The device times the link's time-out (see above); before the device starts.
    void Watch(morvex_device::TestDevice& device);
    // Time-outs are meant from now on (an idle link's), whatever the device does, until turned off.
    void ExpectTimeouts(bool on);
    // From now on, until turned off, a reply the device holds is let out by a frame the test has the
    // editor write (not by a write again): it counts as due, and the time-out stays the floor meanwhile.
    void HeldRepliesDue(bool on);

    int TimeoutCap = 1 << 30; // short reply time-outs for the fault tests (only those meant, see above)
    // The time-out while none is meant (0: none, every time-out as capped); kLoadedFloorMs where a
    // loaded machine may answer late.
    static constexpr int kLoadedFloorMs = 10000;
    int LoadedFloorMs = 0;
    bool NoIdlePoll = false;    // no idle polls, so that frames can be counted
    bool EventLoopWait = false; // waits sleep in the event loop, as the program does (measurements)

  private:
    struct Keeper;
    bool Opened(bool open);
    // The open transport is watched from now on (nullptr: none, before any transport goes).
    void WatchTransport(bool open);

    std::shared_ptr<Keeper> FKeeper; // shared with the watched device's thread
    QTimer FTick;                    // the keeper's look at the answers the editor has taken
};
