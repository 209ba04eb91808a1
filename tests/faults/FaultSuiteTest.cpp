// The fault suite: the link core and the synchronisation against a test device that misbehaves, one
// table of faults over loopback TCP, a pty and a HID report pair. Every row ends within a bound, and
// afterwards the device holds every edit the model holds or a loss was reported; no partial file.
// Each row and link is its own CTest entry, so the rows run in parallel.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "FakeHidBackend.h"
#include "SyncCoreRig.h"
#include "TestDevice.h"
#include "link/HxHidController.h"
#include "model/LUnitControl.h"
#include "model/LUnitFile.h"
#include "proto/Commands.h"

using testapp::PumpUntil;

namespace
{

namespace fs = std::filesystem;
using morvex_device::DeviceFaults;
using morvex_device::TestDevice;

enum class Link { Tcp, Pty, Hid };
constexpr unsigned kTcp = 1, kPty = 2, kHid = 4, kAll = kTcp | kPty | kHid;
constexpr int kReportLength = 65;
// The bound on every outcome: far above what a row needs, so that only a hang exceeds it.
constexpr int kBoundMs = 20000;

unsigned Bit(Link l)
{
    return l == Link::Tcp ? kTcp : l == Link::Pty ? kPty : kHid;
}
const char* LinkName(Link l)
{
    return l == Link::Tcp ? "Tcp" : l == Link::Pty ? "Pty" : "Hid";
}
void PrintTo(Link l, std::ostream* os)
{
    *os << LinkName(l);
}

// The sync rig over the real link core, with the HID controller over a fake backend whose device
// is the test device's end of a report pair.
class FaultRig : public CoreRig
{
  public:
    // The reply time-out wherever the test means none to run out.
    FaultRig() { LoadedFloorMs = kLoadedFloorMs; }
    ~FaultRig() override
    {
        CloseTransports();
        ReleaseHid();
    }

    bool Open(Link link, TestDevice& device, int hidFd)
    {
        switch (link) {
        case Link::Tcp:
            return OpenTcp(device.Port());
        case Link::Pty:
            return OpenPty(device.PtyPath());
        case Link::Hid:
            return OpenHid(hidFd);
        }
        return false;
    }

    // The transport has nothing outstanding and nothing queued.
    bool LinkIdle()
    {
        if (LCommProc* c = Core.Comm())
            return !c->Busy() && c->QueuedFrames() == 0;
        if (LUsbProc* u = Core.Usb())
            return !u->Busy() && u->QueuedFrames() == 0;
        if (LNetProc* n = Core.Net())
            return !n->Busy() && n->QueuedFrames() == 0;
        return false;
    }

    // Called as each message opens (it is modal: nothing of the editor's runs meanwhile) and as the
    // progress closes, with the event recorded.
    std::function<void(const std::string& event)> OnShown;
    void ShowInformation(const std::string& key, std::function<void()> afterOk = {}) override
    {
        if (OnShown)
            OnShown("info " + key);
        CoreRig::ShowInformation(key, std::move(afterOk));
    }
    void CloseProgress() override
    {
        CoreRig::CloseProgress();
        if (OnShown)
            OnShown("progress-closed");
    }

    size_t ReceiveBacklog()
    {
        if (LUsbProc* u = Core.Usb())
            return u->ReceiveBacklog();
        if (LNetProc* n = Core.Net())
            return n->ReceiveBacklog();
        return 0; // the serial worker reads the port itself: the kernel bounds it
    }

  private:
    bool OpenHid(int fd)
    {
        ReleaseHid();
        if (!FCtl) {
            FCtl = std::make_unique<THxHidDeviceController>(FBackend);
            FCtl->SetOnDeviceData({[this](THxHidDevice* d, uint8_t id, const uint8_t* data, uint16_t size) {
                                       Core.HidCtlDeviceData(d, id, data, size);
                                   },
                                   1});
            FCtl->OnEnumerate = {[this](THxHidDevice* d, int32_t idx) {
                                     THxHidDevice* got = nullptr;
                                     if (Core.HidDevice() == nullptr &&
                                         d->Attributes().VendorID == kMorvexUsbVendorId &&
                                         FCtl->CheckOutByIndex(got, idx))
                                         Core.SetHidDevice(got);
                                     return true;
                                 },
                                 2};
            FCtl->SetOnDeviceChange({[this](THxHidDeviceController*) { FCtl->Enumerate(); }, 3});
        }
        FHidId = FBackend->AddWithFd(kMorvexUsbVendorId, kMorvexUsbProductId, fd, kReportLength);
        FCtl->DeviceChange();
        return PumpUntil([&] { return Core.HidDevice() != nullptr; }, kBoundMs) && OpenUsb();
    }

    // The device of an earlier link is checked in and leaves the list.
    void ReleaseHid()
    {
        if (!FCtl)
            return;
        CloseTransports();
        if (THxHidDevice* d = Core.TakeHidDevice())
            FCtl->CheckIn(d);
        if (!FHidId.empty()) {
            FBackend->Unplug(FHidId);
            FCtl->DeviceChange();
            FHidId.clear();
        }
    }

    std::shared_ptr<FakeHidBackend> FBackend = std::make_shared<FakeHidBackend>();
    std::unique_ptr<THxHidDeviceController> FCtl;
    std::string FHidId;
};

// Starts the device on the link; over HID, hidFd is the editor's end of the report pair.
bool StartOn(Link link, TestDevice& device, int& hidFd)
{
    hidFd = -1;
    switch (link) {
    case Link::Tcp:
        return device.StartTcp(0);
    case Link::Pty:
        return device.StartPty();
    case Link::Hid:
        hidFd = device.StartHidPair(kReportLength);
        return hidFd >= 0;
    }
    return false;
}

// A device with a sample set, two stored presets and unit information, started on the link; the rig
// times its reply time-outs by it.
bool StartSampleDevice(std::unique_ptr<TestDevice>& device, Link link, int& hidFd, int seed, FaultRig& rig)
{
    device = std::make_unique<TestDevice>();
    rig.Watch(*device);
    device->SetImage(SampleImage(seed));
    device->WithState([](morvex_device::DeviceState& s) {
        s.StorePreset(2, SampleImage(2));
        s.StorePreset(5, SampleImage(5));
        for (int i = 0; i < kUnitInfoSize; ++i)
            s.Store[i] = static_cast<uint8_t>(0x40 + i);
    });
    return StartOn(link, *device, hidFd);
}

// A unit file of three presets to download, saved as down.unt in dir.
LUnitImage SaveDownloadFile(const fs::path& dir)
{
    LUnitImage download;
    for (int k : {0, 3, 7}) {
        download.Stored[k] = true;
        for (size_t i = 0; i < download.Presets[k].size(); ++i)
            download.Presets[k][i] = static_cast<uint8_t>(i * 7 + k);
        download.Presets[k][0] = kPresetStoredMark;
        std::fill(download.Presets[k].begin() + kUnitPresetBytes, download.Presets[k].end(), 0);
    }
    EXPECT_TRUE(SaveUnitFile(download, (dir / "down").string()));
    return download;
}

// A lost link or a message was reported.
bool LossReported(const FaultRig& rig)
{
    for (const std::string& e : rig.Events())
        if (e == "link-lost" || e.rfind("info ", 0) == 0)
            return true;
    return false;
}

// ---- the table ----

enum class Op {
    Read,
    Edits,
    LevelsThenEdits,
    Store,
    Recall,
    Upload,
    Download,
    Flood,
    EditsThenExit,
    EditsThenExitCutShort,
    EditsThenExitCancelled
};
enum class Want { Completes, LossReported, Either };

struct Ctx {
    int frames; // frames the device has had on this link when the fault goes on
    Link link;
};

struct Row {
    const char* name;
    Op op;
    Want want;
    unsigned links;
    const char* elsewhere; // why the other links have no such fault
    int timeoutCap;        // the time-outs meant to run out are cut to this (ms); 0: as the editor sets them
    bool beforeConnect;    // the fault is on from the connect: the full read meets it
    bool reconnect;        // after the loss, connect again at once; that read must complete
    void (*fault)(DeviceFaults&, const Ctx&);
    bool idlePoll = false; // the transport's idle poll runs (frames can then not be counted)
};

// A reply frame with any length byte and as many payload bytes as given.
BSTM RawReply(uint8_t code, uint8_t len, const BSTM& payload)
{
    BSTM f;
    f.reserve(payload.size() + 9);
    for (uint8_t b : {uint8_t{0x10}, uint8_t{0x02}, uint8_t{0x01}, uint8_t{0x00}, len, code})
        f.push_back(b);
    for (uint8_t b : payload)
        f.push_back(b);
    f.push_back(0x10);
    f.push_back(0x03);
    uint8_t check = 0;
    for (uint8_t b : f)
        check ^= b;
    f.push_back(check);
    return f;
}

// Replaces the reply to the first setter (a gain edit) once with these bytes.
template <BSTM (*Make)()> void FirstEditReply(DeviceFaults& f, const Ctx&)
{
    auto done = std::make_shared<bool>(false);
    f.Rewrite = [done](const LCmd& request, const BSTM& reply) {
        if (*done || request.GetCode() != CM_MCS_GAIN::Code)
            return reply;
        *done = true;
        return Make();
    };
}

BSTM Length0()
{
    return {0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x13};
}
BSTM Length120()
{
    return RawReply(1, 120, BSTM(119, 0x5A));
}
BSTM Length121()
{
    return RawReply(1, 121, BSTM(120, 0x5A));
}
BSTM Length255()
{
    return RawReply(1, 255, BSTM(254, 0x5A));
}
// An acknowledgement whose length byte announces four bytes more than it carries.
BSTM LyingLength()
{
    return RawReply(1, 5, {});
}

// No reply at all: the device takes the request and its answer is lost on the way.
BSTM NoReply()
{
    return {};
}

// The first gain edit is lost on the way once: neither taken nor answered.
void LoseFirstEdit(DeviceFaults& f)
{
    auto done = std::make_shared<bool>(false);
    f.Lose = [done](const BSTM& frame) {
        if (*done || frame.size() < 6 || frame[5] != CM_MCS_GAIN::Code)
            return false;
        *done = true;
        return true;
    };
}

// The first reply to a request of this code (and first payload byte) is an unsolicited level reply
// instead: the request looks answered, though it never was.
template <uint8_t Code, int Arg> void StrayInsteadOf(DeviceFaults& f, const Ctx&)
{
    auto done = std::make_shared<bool>(false);
    f.Rewrite = [done](const LCmd& request, const BSTM& reply) {
        if (*done || request.GetCode() != Code ||
            (Arg >= 0 && (request.GetPayload().empty() || request.GetPayload()[0] != Arg)))
            return reply;
        *done = true;
        return RawReply(64, 39, BSTM(38, 0));
    };
}

// The identity, status, block and name replies of the read carry more than they should (over HID,
// as much more as one report holds).
void Oversized(DeviceFaults& f, const Ctx& c)
{
    const size_t room = c.link == Link::Hid ? kReportLength - 1 : 128; // frame bytes a read can carry
    f.RewriteAnswers = true;
    f.Rewrite = [room](const LCmd&, const BSTM& reply) {
        const uint8_t code = reply.size() > 5 ? reply[5] : 0;
        if (code != 19 && code != 44 && code != 36 && code != 41)
            return reply;
        BSTM payload(reply.begin() + 6, reply.end() - 3);
        const size_t extra = room - reply.size();
        payload.insert(payload.end(), extra, 0x7E);
        return RawReply(code, static_cast<uint8_t>(payload.size() + 1), payload);
    };
}

const Row kRows[] = {
    {"RepliesByteByByte", Op::Read, Want::Completes, kTcp | kPty, "a HID report is one whole frame", 0, true,
     false,
     [](DeviceFaults& f, const Ctx&) {
         f.ChunkSize = 1;
         f.ChunkPauseMs = 1;
     }},
    {"BytesSlowerThanTheTimeout", Op::Edits, Want::Either, kTcp | kPty, "a HID report is one whole frame",
     100, false, false,
     [](DeviceFaults& f, const Ctx&) {
         f.ChunkSize = 1;
         f.ChunkPauseMs = 150;
     }},
    {"GarbageWithAFrameHeader", Op::Edits, Want::Either, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx&) { f.Garbage = {0x10, 0x02, 0x01, 0x00, 0x05, 0x01}; }},
    {"DamagedEndMarkers", Op::Edits, Want::Either, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx&) { f.BrokenFrames = true; }},
    {"EveryReplyLate", Op::Edits, Want::Either, kAll, "", 200, false, false,
     [](DeviceFaults& f, const Ctx&) { f.ReplyDelayMs = 300; }},
    {"OneLateReplyWithEditsQueued", Op::Edits, Want::Completes, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.HoldFrames = {c.frames + 1}; // until it is written again
     }},
    {"TwoRepliesInOneWriteWithEditsQueued", Op::Edits, Want::Completes, kAll, "", 0, false, false,
     [](DeviceFaults& f, const Ctx& c) { f.DoubleFrames = {c.frames + 1}; }},
    {"DroppedDuringTheReadThenReconnect", Op::Read, Want::LossReported, kAll, "", 300, true, true,
     [](DeviceFaults& f, const Ctx&) { f.DropAfter = 30; }},
    {"DroppedDuringAStoreThenReconnect", Op::Store, Want::LossReported, kAll, "", 300, false, true,
     [](DeviceFaults& f, const Ctx& c) { f.DropAfter = c.frames + 1; }},
    {"DroppedDuringARecallThenReconnect", Op::Recall, Want::LossReported, kAll, "", 300, false, true,
     [](DeviceFaults& f, const Ctx& c) { f.DropAfter = c.frames + 5; }},
    {"PeerHalfClosesItsConnection", Op::Edits, Want::LossReported, kTcp | kHid,
     "a terminal has no half close", 300, false, false,
     [](DeviceFaults& f, const Ctx& c) { f.HalfCloseAfter = c.frames + 2; }},
    // A level request answered later than the time-out is written again and answered twice; the edit
    // written after the first answer is lost on the way. The second answer, in flight meanwhile, is no
    // answer to the edit (its code says so): the edit is written again, as for a lost frame alone.
    // Each answer waits for the editor's next frame rather than for a fixed time, so that a loaded
    // machine neither lets the first come after the second time-out nor the second before the edit.
    {"LostEditWhileAStaleLevelReplyIsInFlight", Op::LevelsThenEdits, Want::Completes, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.HoldFrames = {c.frames + 1, c.frames + 2}; // until the request is written again; the edit
         f.LoseFrame = c.frames + 3;
     }},
    // The preset's name is answered after the time-out, once written again, and the answer to its second
    // write comes only after the editor's next frame: that acknowledgement is no answer to the store.
    {"StoreNameAnsweredLaterThanTheTimeout", Op::Store, Want::Completes, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.HoldFrames = {c.frames + 1, c.frames + 2};
     }},
    {"FloodOfUnsolicitedReplies", Op::Flood, Want::Completes, kAll, "", 0, false, false,
     [](DeviceFaults&, const Ctx&) {}},
    // Unsolicited level replies or line noise whenever no request waits, a few every 2 ms (about the rate
    // of a serial line): bytes that answer nothing never hold a frame's time-out off, so a lost edit (or
    // its lost reply) is written again on time, and a device that falls silent is still found.
    {"FloodOfLevelRepliesWithAnEditLost", Op::Edits, Want::Completes, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx&) {
         f.Flood = true;
         f.FloodPauseMs = 2;
         LoseFirstEdit(f);
     }},
    {"FloodOfLevelRepliesWithAReplyLost", Op::Edits, Want::Completes, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         FirstEditReply<NoReply>(f, c);
         f.Flood = true;
         f.FloodPauseMs = 2;
     }},
    {"LineNoiseWithAnEditLost", Op::Edits, Want::Completes, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx&) {
         f.Noise = true;
         f.FloodPauseMs = 2;
         LoseFirstEdit(f);
     }},
    {"FloodOfLevelRepliesFromASilentDevice", Op::Edits, Want::LossReported, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.Flood = true;
         f.FloodPauseMs = 2;
         f.SilentAfter = c.frames;
     }},
    {"LineNoiseFromASilentDevice", Op::Edits, Want::LossReported, kAll, "", 250, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.Noise = true;
         f.FloodPauseMs = 2;
         f.SilentAfter = c.frames;
     }},
    {"FrameLength0", Op::Edits, Want::Either, kAll, "", 250, false, false, FirstEditReply<Length0>},
    {"FrameLength120", Op::Edits, Want::Either, kAll, "", 250, false, false, FirstEditReply<Length120>},
    {"FrameLength121", Op::Edits, Want::Either, kAll, "", 250, false, false, FirstEditReply<Length121>},
    {"FrameLength255", Op::Edits, Want::Either, kAll, "", 250, false, false, FirstEditReply<Length255>},
    {"LengthByteThatLies", Op::Edits, Want::Either, kAll, "", 250, false, false, FirstEditReply<LyingLength>},
    {"OversizedIdentityStatusBlocksAndNames", Op::Read, Want::Completes, kAll, "", 0, true, false, Oversized},
    // Duplicate replies never end an operation: a second 41 and a second 36 in the read, a block reply
    // later than the time-out (written again, answered twice), a second 25 and 40 in the upload, a
    // second 37 in the download.
    {"DuplicateRepliesInTheRead", Op::Read, Want::Completes, kAll, "", 0, true, false,
     [](DeviceFaults& f, const Ctx&) {
         f.DoubleFrames = {10, 30};
     }}, // 41 (4) and 39 (4)
    {"BlockReplyLaterThanTheTimeoutInTheRead", Op::Read, Want::Completes, kAll, "", 250, true, false,
     [](DeviceFaults& f, const Ctx&) {
         f.HoldFrames = {30}; // until it is written again
     }},
    {"DuplicateRepliesInTheUpload", Op::Upload, Want::Completes, kAll, "", 0, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.DoubleFrames = {c.frames + 1, c.frames + 4};
     }}, // 25, 40 (1)
    {"DuplicateReplyInTheDownload", Op::Download, Want::Completes, kAll, "", 0, false, false,
     [](DeviceFaults& f, const Ctx& c) { f.DoubleFrames = {c.frames + 4}; }}, // 37 (1)
    // A stray reply in place of an answer leaves the request unanswered with the link idle: it is
    // written again after the time-out (3 s here, longer than the 2 s idle poll), never replaced by a
    // poll whose acknowledgement could then pass for the answer.
    {"StrayReplyInPlaceOfABlockWithTheIdlePollOn", Op::Read, Want::Completes, kAll, "", 3000, true, false,
     StrayInsteadOf<39, 5>, true},
    {"StrayReplyInPlaceOfTheStoreAckWithTheIdlePollOn", Op::Store, Want::Completes, kAll, "", 3000, false,
     false, StrayInsteadOf<38, -1>, true},
    // 64 KiB of unsolicited replies from the connect on, and from the middle of the read on: the
    // receiver stops reading while its backlog is full, so no reply is lost or stitched.
    {"FloodOf64KiBFromTheConnect", Op::Read, Want::Completes, kAll, "", 0, true, false,
     [](DeviceFaults& f, const Ctx&) {
         f.Flood = true;
         f.FloodBytes = 64 * 1024;
     }},
    {"FloodOf64KiBDuringTheRead", Op::Read, Want::Completes, kAll, "", 0, true, false,
     [](DeviceFaults& f, const Ctx&) {
         f.Flood = true;
         f.FloodFrom = 20;
         f.FloodBytes = 64 * 1024;
     }},
    // A frame longer than one report: over HID the report ends it, and the next report starts afresh.
    {"FrameLongerThanAReportThenReplies", Op::Edits, Want::Completes, kAll, "", 250, false, false,
     FirstEditReply<Length120>},
    // Rounds of edits to many targets against a slow device, then exit: the queue holds one edit per
    // target, and the disconnect waits behind them until the device has each target's last value.
    {"BurstOfEditsToManyTargetsThenExitOnASlowDevice", Op::EditsThenExit, Want::Completes, kAll, "", 0, false,
     false, [](DeviceFaults& f, const Ctx&) { f.ReplyDelayMs = 150; }},
    // The device falls silent while the exit's edits go out: it ends within a few reply time-outs on
    // every link, and what did not reach the device is counted.
    {"DeviceFallsSilentWhileTheExitSendsTheEdits", Op::EditsThenExitCutShort, Want::LossReported, kAll, "", 0,
     false, false,
     [](DeviceFaults& f, const Ctx&) {
         f.ReplyDelayMs = 150;
         f.SilentAfter = 5; // from the exit on (set there)
     }},
    // The user cancels that wait while the device holds its answer to the fifth edit until the link's
    // next frame comes in.
    {"CancelWhileTheExitSendsTheEdits", Op::EditsThenExitCancelled, Want::LossReported, kAll, "", 0, false, false,
     [](DeviceFaults& f, const Ctx& c) {
         f.HoldFrames = {c.frames + 5};
         f.HoldMs = kBoundMs; // no answer but for the next frame
     }},
};

// ---- one row over one link ----

class FaultSuite : public ::testing::TestWithParam<std::tuple<size_t, Link>>
{
  protected:
    void SetUp() override
    {
        testapp::EnsureCoreApp();
        // The fake backend's socket pair stands in for a hidraw node, whose writes never raise
        // SIGPIPE when the device is gone.
        std::signal(SIGPIPE, SIG_IGN);
        row = &kRows[std::get<0>(GetParam())];
        link = std::get<1>(GetParam());
    }

    void StartDevice(std::unique_ptr<TestDevice>& device, int& hidFd, int seed)
    {
        ASSERT_TRUE(StartSampleDevice(device, link, hidFd, seed, rig));
    }

    bool Reported() const { return LossReported(rig); }

    // Waits for pred or the end of the link; false only when neither came within the bound.
    bool Outcome(const std::function<bool()>& pred)
    {
        return PumpUntil([&] { return pred() || !rig.LinkOpen(); }, kBoundMs);
    }

    void Edits()
    {
        for (int ch = 0; ch < kChannelCount; ++ch)
            rig.Unit.SetGain(ch, static_cast<uint16_t>(120 + 7 * ch));
        ASSERT_TRUE(Outcome([&] { return rig.LinkIdle(); })) << "the edits never went out";
    }

    void Flood()
    {
        DeviceFaults f = device->Faults();
        f.Flood = true;
        device->SetFaults(f);
        const uint64_t before = device->FloodWritten();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        for (int ch = 0; ch < kChannelCount; ++ch)
            rig.Unit.SetGain(ch, static_cast<uint16_t>(140 + 5 * ch));
        size_t backlog = 0;
        ASSERT_TRUE(PumpUntil(
            [&] {
                backlog = std::max(backlog, rig.ReceiveBacklog());
                return !rig.LinkOpen() || (ticks >= 20 && device->FloodWritten() > before + 500);
            },
            kBoundMs));
        EXPECT_GE(ticks, 20) << "the UI thread's timers stopped under the flood";
        EXPECT_GT(device->FloodWritten(), before + 500) << "the flood did not run";
        EXPECT_LE(backlog, 64u * 1024) << "received bytes pile up without bound";
        f.Flood = false;
        device->SetFaults(f);
        ASSERT_TRUE(Outcome([&] { return rig.LinkIdle(); }));
    }

    // Four rounds over 27 targets (every gain, six GEQ bands of each input); the most frames queued.
    size_t QueueEditRounds()
    {
        constexpr int kRounds = 4, kBands = 6;
        size_t most = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (int ch = 0; ch < kChannelCount; ++ch)
                rig.Unit.SetGain(ch, static_cast<uint16_t>(100 + 20 * round + ch));
            for (int ch = 0; ch < kInputCount; ++ch)
                for (int b = 0; b < kBands; ++b)
                    rig.Unit.SetGeq(ch, b, static_cast<int16_t>(30 * round + 5 * ch + b));
            most = std::max(most, rig.QueuedFrames());
        }
        return most;
    }
    // Targets of QueueEditRounds whose value on the device is not the model's.
    int TargetsBehind()
    {
        LUnitControl onDevice;
        onDevice.StoreImage(device->Image());
        int behind = 0;
        for (int ch = 0; ch < kChannelCount; ++ch)
            behind += onDevice.GetGain(ch) != rig.Unit.GetGain(ch) ? 1 : 0;
        for (int ch = 0; ch < kInputCount; ++ch)
            for (int b = 0; b < 6; ++b)
                behind += onDevice.GetGeq(ch, b) != rig.Unit.GetGeq(ch, b) ? 1 : 0;
        return behind;
    }
    // The exit's disconnect and its wait for the queued edits, with the editor's own turn of the event
    // loop (a millisecond's rest after it); what did not go out.
    LUnsentEdits SendDisconnectAndWait(const std::function<bool()>& cancelled = {})
    {
        rig.SendCommand(CM_MCS_CMD(static_cast<uint8_t>(rig.GetDeviceId()), proto::kDisconnect), true);
        QElapsedTimer clock;
        clock.start();
        return rig
            .SendQueuedFrames(
                [&] {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (clock.elapsed() > kBoundMs) {
                        ADD_FAILURE() << "the exit's wait did not end";
                        rig.CloseLink();
                    }
                },
                cancelled)
            .Unsent;
    }

    // The rounds, then the exit's disconnect and its wait; the device is checked at once, nothing more
    // is pumped.
    void EditsThenExit()
    {
        constexpr size_t kTargets = kChannelCount + kInputCount * 6;
        const size_t before = device->ReceivedCodes().size();
        EXPECT_LE(QueueEditRounds(), kTargets) << "more than one queued edit per target";
        EXPECT_FALSE(SendDisconnectAndWait().Any()) << "the link was lost before the queued edits went out";
        std::string why;
        EXPECT_TRUE(InStep(Op::Edits, {}, {}, why)) << why;
        // Then the disconnect, last; each target's edit went out once, its first one maybe twice.
        ASSERT_TRUE(
            PumpUntil([&] { return device->ReceivedCodes().back() == proto::kDisconnect; }, kBoundMs));
        EXPECT_LE(device->ReceivedCodes().size() - before, kTargets + 2);
    }

    // The rounds, then the exit's wait, which the device's silence cuts short: the link is closed, and
    // the count is the targets the device lacks (the unanswered one may have been taken all the same).
    void EditsThenExitCutShort()
    {
        QueueEditRounds();
        DeviceFaults f = device->Faults();
        f.SilentAfter += device->LinkFrames();
        device->SetFaults(f);
        const LUnsentEdits unsent = SendDisconnectAndWait();
        EXPECT_FALSE(rig.LinkOpen());
        const size_t behind = static_cast<size_t>(TargetsBehind());
        EXPECT_GT(behind, 0u);
        // Those not sent lack; the unanswered one may lack or not.
        EXPECT_LE(unsent.Unanswered, 1u);
        EXPECT_LE(unsent.NotSent, behind);
        EXPECT_GE(unsent.NotSent + unsent.Unanswered, behind);
    }

    // The rounds, then the exit's wait, cancelled once the device has the edit whose answer it holds
    // until the link's next frame: Cancel gives up the edits queued behind it, not the disconnect, which
    // is written at once in its place, so the device has the disconnect next and only then answers the
    // edit. The count is exact: of the edits the device had, the last is the one unanswered, and every
    // edit the editor made beyond them was never sent, each a target the device lacks.
    void EditsThenExitCancelled()
    {
        // The link is idle: the edits start with the link's next frame, at this place in the record.
        const int first = device->LinkFrames() + 1;
        const size_t at = device->ReceivedFrames().size();
        const int held = device->Faults().HoldFrames.at(0);
        QueueEditRounds();
        const size_t made = rig.QueuedFrames() + 1; // and the first, handed over at once
        rig.HeldRepliesDue(true);
        const LUnsentEdits unsent = SendDisconnectAndWait([&] { return device->LinkFrames() >= held; });
        EXPECT_FALSE(rig.LinkOpen());
        // Written at the Cancel, it is in the device's input by now, or it never is.
        ASSERT_TRUE(PumpUntil([&] { return device->LinkFrames() > held; }, CoreRig::kLoadedFloorMs / 2))
            << "the disconnect did not reach the device";
        const std::vector<BSTM> frames = device->ReceivedFrames();
        const auto code = [&](int n) { return frames[at + static_cast<size_t>(n - first)][5]; };
        for (int n = first; n <= held; ++n)
            EXPECT_TRUE(code(n) == CM_MCS_GAIN::Code || code(n) == proto::kGeq) << "frame " << n;
        EXPECT_EQ(code(held + 1), proto::kDisconnect)
            << "not handed over in place of the edit awaiting its answer";
        EXPECT_EQ(frames.size(), at + static_cast<size_t>(held + 1 - first) + 1)
            << "frames after the disconnect";
        const size_t written = static_cast<size_t>(held - first + 1);
        EXPECT_EQ(unsent.Unanswered, 1u) << "the edit awaiting its answer";
        EXPECT_EQ(unsent.NotSent, made - written) << "the edits queued behind it";
        EXPECT_EQ(static_cast<size_t>(TargetsBehind()), made - written)
            << "the targets the device lacks are not the edits never sent";
    }

    // The device holds what the model holds, and what the operation should have left there.
    bool InStep(Op op, const std::vector<uint8_t>& wantFile, const LUnitImage& download, std::string& why)
    {
        const ParamImage onDevice = device->Image();
        const std::vector<uint8_t> a = ImageBody(rig.Unit.GetImage()), b = ImageBody(onDevice);
        const auto diff = std::mismatch(a.begin(), a.end(), b.begin());
        // A download resets the device to its factory set and ends the link; the next one reads it.
        if (op != Op::Download && diff.first != a.end()) {
            why = "the model and the device differ from image byte " +
                  std::to_string(2 + (diff.first - a.begin()));
            return false;
        }
        if (op == Op::Read && !rig.Machine.Online()) {
            why = "not online after the read";
            return false;
        }
        if (op == Op::Store) {
            const bool stored = device->WithState([&](morvex_device::DeviceState& s) {
                return s.Presets[3].Stored && ImageBody(morvex_device::ImageFromSet(s.Presets[3].Body)) == a;
            });
            if (!stored) {
                why = "preset 4 is not stored on the device";
                return false;
            }
        }
        if (op == Op::Upload && ReadFileBytes(dir.Path / "all.unt") != wantFile) {
            why = "the unit file is missing or differs";
            return false;
        }
        if (op == Op::Download) {
            if (!rig.HasEvent("link-closed")) {
                why = "the download did not end";
                return false;
            }
            const bool same = device->WithState([&](morvex_device::DeviceState& s) {
                for (int k = 0; k < kUserPresets; ++k) {
                    if (s.Presets[k].Stored != (download.Stored[k] || k == 1 || k == 4))
                        return false;
                    if (download.Stored[k] && !std::equal(download.Presets[k].begin(),
                                                          download.Presets[k].begin() + kUnitPresetBytes,
                                                          s.Presets[k].Body.begin()))
                        return false;
                }
                return true;
            });
            if (!same) {
                why = "the device's presets differ from the unit file";
                return false;
            }
        }
        return true;
    }

    // The link's frame hook, counting the level replies that reach the editor and the frames that are
    // not what the device sent before it hands each on.
    decltype(LLinkCore::OnFrame) LevelReplyCounter(const BSTM& levelReply, size_t& levelReplies,
                                                   std::vector<BSTM>& damaged)
    {
        return [&, handle = rig.Core.OnFrame](const BSTM& frame, uint32_t ms, uint8_t answered) {
            uint8_t check = 0;
            for (uint8_t b : frame)
                check ^= b;
            const bool level = frame.size() > 5 && frame[5] == 64;
            if (level && frame == levelReply)
                ++levelReplies;
            else if (level || check != 0)
                damaged.push_back(frame);
            handle(frame, ms, answered);
        };
    }

    // The row's operation; false when the row ends with it (its own end, or a step that failed where
    // nothing after it can be judged).
    bool RunOp(std::vector<uint8_t>& wantFile, LUnitImage& download)
    {
        switch (row->op) {
        case Op::Read:
            return true;
        case Op::Edits:
            Edits();
            return true;
        case Op::LevelsThenEdits:
            rig.RequestLevels();
            Edits();
            return true;
        case Op::Flood:
            Flood();
            return true;
        case Op::EditsThenExit:
            EditsThenExit();
            return !HasFatalFailure();
        case Op::EditsThenExitCutShort:
            EditsThenExitCutShort();
            return false;
        case Op::EditsThenExitCancelled:
            EditsThenExitCancelled();
            return false;
        case Op::Store:
            Store();
            return !HasFatalFailure();
        case Op::Recall:
            rig.Machine.RecallPreset(5);
            return Done(Outcome([&] { return rig.HasEvent("show-all"); }), "the recall");
        case Op::Upload:
            wantFile = UnitFileWanted();
            rig.SaveName = (dir.Path / "all").string();
            rig.Machine.StartUnitUpload();
            if (!Done(Outcome([&] { return fs::exists(dir.Path / "all.unt"); }), "the upload"))
                return false;
            PumpUntil([] { return false; }, 350); // past the save step's timer
            return true;
        case Op::Download:
            download = SaveDownloadFile(dir.Path);
            rig.OpenName = (dir.Path / "down.unt").string();
            rig.Machine.StartUnitDownload();
            // The download ends by closing the link itself.
            return Done(Outcome([] { return false; }), "the download");
        }
        return true;
    }
    // An outcome the row cannot go on without: a failure when it did not come.
    static bool Done(bool outcome, const char* what)
    {
        EXPECT_TRUE(outcome) << what << " had no outcome within the bound";
        return outcome;
    }

    void Store()
    {
        std::array<uint8_t, kPresetNameSize> name{};
        std::memcpy(name.data(), "Fault suite   ", kPresetNameSize);
        // The store is done when the device has had it. The hook outlives this call (a reconnect's
        // read closes its progress too), so what it sets does as well.
        const auto early = std::make_shared<bool>(false);
        rig.OnShown = [this, early](const std::string& event) {
            const std::vector<uint8_t> codes = device->ReceivedCodes();
            if (event == "progress-closed" &&
                std::find(codes.begin(), codes.end(), proto::kStore) == codes.end())
                *early = rig.LinkOpen();
        };
        rig.Machine.StorePreset(3, name);
        ASSERT_TRUE(Outcome([&] { return rig.HasEvent("progress-closed"); }));
        EXPECT_FALSE(*early) << "the store was held as done before the device had it";
        rig.OnShown = nullptr;
    }

    // The unit file an upload of the device's presets makes.
    std::vector<uint8_t> UnitFileWanted()
    {
        const auto presets = device->WithState([](morvex_device::DeviceState& s) { return s.Presets; });
        std::vector<uint8_t> file(kFileMagic, kFileMagic + kFileMagicSize);
        for (int i = 0; i < kUnitInfoSize; ++i)
            file.push_back(static_cast<uint8_t>(0x40 + i));
        for (int k = 0; k < kUserPresets; ++k) {
            if (presets[k].Stored) {
                file.push_back(static_cast<uint8_t>(k + 1));
                file.insert(file.end(), presets[k].Body.begin(), presets[k].Body.begin() + kUnitPresetBytes);
            } else {
                file.insert(file.end(), kUnitBlockSize, kUnitEmptyFill);
            }
            file.push_back(0x0D);
            file.push_back(0x0A);
        }
        return file;
    }

    // The flood ends with the last whole reply that fits; every unsolicited reply and every answer to a
    // level request arrives whole, none stitched.
    void FloodArrivedWhole(const DeviceFaults& faults, const BSTM& levelReply, const size_t& levelReplies,
                           const std::vector<BSTM>& damaged)
    {
        EXPECT_TRUE(PumpUntil(
            [&] {
                return !rig.LinkOpen() ||
                       (device->FloodWritten() + 1) * levelReply.size() > faults.FloodBytes;
            },
            kBoundMs))
            << "the flood did not run to its end";
        auto sent = [&] { return device->FloodWritten() + static_cast<uint64_t>(device->LevelRequests()); };
        EXPECT_TRUE(PumpUntil([&] { return !rig.LinkOpen() || levelReplies == sent(); }, kBoundMs))
            << levelReplies << " level replies of " << sent();
        EXPECT_TRUE(damaged.empty()) << damaged.size() << " damaged frames, the first "
                                     << ::testing::PrintToString(damaged.front());
    }

    // No partial file: the upload's file is whole or absent; the download's own file is untouched.
    void NoPartialFile(const std::vector<uint8_t>& wantFile)
    {
        for (const auto& e : fs::directory_iterator(dir.Path)) {
            const std::string name = e.path().filename().string();
            if (name == "all.unt") {
                EXPECT_EQ(ReadFileBytes(e.path()), wantFile) << "a partial unit file";
            } else {
                EXPECT_EQ(name, "down.unt") << "a stray file";
            }
        }
    }

    // At once, to a sound device: TCP to the same one; a dropped pty or HID pair is gone for good.
    void ReconnectsToASoundDevice()
    {
        ASSERT_FALSE(rig.LinkOpen());
        rig.ClearEvents();
        device->SetFaults({});
        std::unique_ptr<TestDevice> again;
        int againFd = -1;
        TestDevice* target = device.get();
        if (link != Link::Tcp) {
            StartDevice(again, againFd, 9);
            if (HasFatalFailure())
                return;
            target = again.get();
        }
        ASSERT_TRUE(rig.Open(link, *target, againFd));
        ASSERT_TRUE(rig.ReadDone(kBoundMs));
        EXPECT_FALSE(Reported()) << ::testing::PrintToString(rig.Events());
        EXPECT_TRUE(rig.Machine.Online());
        EXPECT_EQ(ImageBody(rig.Unit.GetImage()), ImageBody(target->Image()));
    }

    const Row* row = nullptr;
    Link link = Link::Tcp;
    TempDir dir{"morvex-faults"};
    std::unique_ptr<TestDevice> device;
    int hidFd = -1;
    FaultRig rig;
};

TEST_P(FaultSuite, EndsInStepOrReported)
{
    if (!(row->links & Bit(link)))
        GTEST_SKIP() << row->elsewhere;
    if (row->timeoutCap > 0)
        rig.TimeoutCap = row->timeoutCap;
    rig.NoIdlePoll = !row->idlePoll;
    StartDevice(device, hidFd, 7);
    if (HasFatalFailure())
        return;
    const BSTM levelReply = device->FloodFrame();
    size_t levelReplies = 0;
    std::vector<BSTM> damaged;
    const testapp::HookScope counted(rig.Core.OnFrame, LevelReplyCounter(levelReply, levelReplies, damaged));
    DeviceFaults faults;
    if (row->beforeConnect) {
        row->fault(faults, {0, link});
        device->SetFaults(faults);
    }
    ASSERT_TRUE(rig.Open(link, *device, hidFd));
    ASSERT_TRUE(rig.ReadDone(kBoundMs)) << "the read never ended";
    if (!row->beforeConnect) {
        ASSERT_TRUE(rig.Machine.Online());
        ASSERT_TRUE(PumpUntil([&] { return rig.LinkIdle(); }, kBoundMs)); // the read's last 18 answered
        ASSERT_FALSE(Reported()) << ::testing::PrintToString(rig.Events());
        row->fault(faults, {device->LinkFrames(), link});
        device->SetFaults(faults);
        rig.ClearEvents();
    }

    // What the device should hold afterwards, unless a loss was reported.
    std::vector<uint8_t> wantFile;
    LUnitImage download;
    const bool goOn = RunOp(wantFile, download);
    if (!goOn || HasFatalFailure())
        return;
    if (row->op == Op::Read) {
        ASSERT_TRUE(rig.ReadDone(kBoundMs));
    }
    if (faults.Flood && faults.FloodBytes > 0)
        FloodArrivedWhole(faults, levelReply, levelReplies, damaged);

    // Within the bound the device comes into step with the model (it may still be answering what
    // was written last), or a loss is reported.
    std::string why;
    auto inStep = [&] { return InStep(row->op, wantFile, download, why); };
    if (row->want == Want::LossReported) {
        PumpUntil([&] { return Reported(); }, kBoundMs);
    } else {
        PumpUntil([&] { return Reported() || inStep(); }, kBoundMs);
    }
    const bool reported = Reported();
    RecordProperty("outcome", reported ? "loss reported" : "in step");
    SCOPED_TRACE(::testing::PrintToString(rig.Events()));
    if (row->want == Want::Completes) {
        EXPECT_FALSE(reported) << "a fault the editor should ride out ended the operation";
    }
    if (row->want == Want::LossReported) {
        EXPECT_TRUE(reported) << "the loss went unreported";
    }
    if (!reported) {
        EXPECT_TRUE(inStep()) << why;
    }
    EXPECT_FALSE(rig.Machine.Busy());
    EXPECT_TRUE(rig.MainEnabled);
    NoPartialFile(wantFile);
    if (row->reconnect)
        ReconnectsToASoundDevice();
}

// Every row of a table over every link, named by the row and the link.
template <const auto& Table> auto RowsOnLinks()
{
    return ::testing::Combine(::testing::Range<size_t>(0, std::size(Table)),
                              ::testing::Values(Link::Tcp, Link::Pty, Link::Hid));
}
template <const auto& Table>
std::string RowOnLink(const ::testing::TestParamInfo<std::tuple<size_t, Link>>& info)
{
    return std::string(Table[std::get<0>(info.param)].name) + "_" + LinkName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultSuite, RowsOnLinks<kRows>(), RowOnLink<kRows>);

// ---- replies cut short ----

// A reply of the awaited code cut short of what it repeats from its request (the block, name or chunk
// asked for): it answers the request all the same, and the reader refuses it with its message. So
// the disconnect is not held behind a request taken for unanswered, nothing is written again, and the
// link is not reported lost. In the first read the refusal sends the disconnect itself; after an
// upload's or a download's message the user disconnects.
struct CutShortRow {
    const char* name;
    uint8_t replyCode;
    uint8_t requestCode;
    int keep; // payload bytes the reply keeps
    Op op;    // Op::Read (the first read), Op::Upload or Op::Download
    const char* message;
};

const CutShortRow kCutShortRows[] = {
    {"EmptyBlockInTheRead", proto::kReplyParamBlock, proto::kReadBlock, 0, Op::Read,
     "info SID_INFO_ERROR_READ"},
    {"BlockOneByteShortInTheRead", proto::kReplyParamBlock, proto::kReadBlock, morvex_device::kBlockSize,
     Op::Read, "info SID_INFO_ERROR_READ"},
    {"EmptyNameInTheRead", proto::kReadName, proto::kReadName, 0, Op::Read, "info SID_INFO_ERROR_READ"},
    {"NameOneByteShortInTheRead", proto::kReadName, proto::kReadName, kPresetNameSize, Op::Read,
     "info SID_INFO_ERROR_READ"},
    {"EmptyUploadBlock", proto::kUploadBlock, proto::kUploadBlock, 0, Op::Upload,
     "info SID_INFO_ERROR_DOWNLAOD"},
    {"UploadBlockOneByteShort", proto::kUploadBlock, proto::kUploadBlock, morvex_device::kBlockSize,
     Op::Upload, "info SID_INFO_ERROR_DOWNLAOD"},
    // Its whole payload is the chunk it repeats: one byte short is empty.
    {"EmptyDownloadAcknowledgement", proto::kDownload, proto::kDownload, 0, Op::Download,
     "info SID_INFO_ERROR_DOWNLAOD"},
};

// Waits, without running the event loop, until the device has had a frame of this code.
bool DeviceHears(const TestDevice& device, uint8_t code, int ms)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const std::vector<uint8_t> codes = device.ReceivedCodes();
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            return true;
        if (clock.elapsed() >= ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class CutShort : public ::testing::TestWithParam<std::tuple<size_t, Link>>
{
  protected:
    void SetUp() override
    {
        testapp::EnsureCoreApp();
        std::signal(SIGPIPE, SIG_IGN);
    }

    // Starts the upload or the download after the read.
    void StartOperation(Op op)
    {
        if (op == Op::Upload) {
            rig.SaveName = (dir.Path / "all").string();
            rig.Machine.StartUnitUpload();
        } else {
            SaveDownloadFile(dir.Path);
            rig.OpenName = (dir.Path / "down.unt").string();
            rig.Machine.StartUnitDownload();
        }
    }

    // How often the device had the first request of this code.
    int Writes(uint8_t code) const
    {
        const std::vector<BSTM> frames = device->ReceivedFrames();
        const auto first = std::find_if(frames.begin(), frames.end(),
                                        [&](const BSTM& f) { return f.size() > 5 && f[5] == code; });
        return first == frames.end() ? 0 : static_cast<int>(std::count(first, frames.end(), *first));
    }

    TempDir dir{"morvex-cut-short"};
    std::unique_ptr<TestDevice> device;
    int hidFd = -1;
    int heardAtMessage = -1; // set by the rig's hook, which the rig may call until it goes
    FaultRig rig;
};

TEST_P(CutShort, AnswersItsRequestAndTheDisconnectGoesOut)
{
    const CutShortRow& row = kCutShortRows[std::get<0>(GetParam())];
    const Link link = std::get<1>(GetParam());
    ASSERT_TRUE(StartSampleDevice(device, link, hidFd, 7, rig));
    rig.TimeoutCap = 250;
    rig.NoIdlePoll = true;
    // The reply answers: no time-out is meant, and the link's is the floor of a loaded machine. A request
    // taken for unanswered would hold the disconnect back for that whole time-out, longer than these
    // waits for it.
    constexpr int kHearMs = CoreRig::kLoadedFloorMs / 2;
    DeviceFaults f;
    f.ShortReplyCode = row.replyCode;
    f.ShortReplyBytes = row.keep;
    rig.OnShown = [&](const std::string& event) {
        if (row.op == Op::Read && heardAtMessage < 0 && event.rfind("info ", 0) == 0)
            heardAtMessage = DeviceHears(*device, proto::kDisconnect, kHearMs) ? 1 : 0;
    };
    if (row.op == Op::Read)
        device->SetFaults(f);
    ASSERT_TRUE(rig.Open(link, *device, hidFd));
    ASSERT_TRUE(rig.ReadDone(kBoundMs));
    if (row.op != Op::Read) {
        ASSERT_TRUE(rig.Machine.Online());
        ASSERT_TRUE(PumpUntil([&] { return rig.LinkIdle(); }, kBoundMs));
        device->SetFaults(f);
        StartOperation(row.op);
    }
    ASSERT_TRUE(PumpUntil([&] { return rig.HasEvent(row.message) || rig.HasEvent("link-lost"); }, kBoundMs))
        << ::testing::PrintToString(rig.Events());
    if (row.op == Op::Read) {
        EXPECT_EQ(heardAtMessage, 1) << "the disconnect had not reached the device when the message opened";
    } else {
        rig.SendCommand(CM_MCS_CMD(static_cast<uint8_t>(rig.GetDeviceId()), proto::kDisconnect), true);
        EXPECT_TRUE(PumpUntil([&] { return DeviceHears(*device, proto::kDisconnect, 0); }, kHearMs))
            << "the disconnect did not reach the device";
    }
    SCOPED_TRACE(::testing::PrintToString(rig.Events()));
    EXPECT_EQ(Writes(row.requestCode), 1) << "the request was written again";
    EXPECT_FALSE(rig.HasEvent("link-lost"));
    const std::vector<std::string> events = rig.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), row.message), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, CutShort, RowsOnLinks<kCutShortRows>(), RowOnLink<kCutShortRows>);

// ---- time-outs while nothing is unanswered ----

// A link after its read with nothing polled: no idle poll, no level poll, short reply time-outs (the
// read leaves R = 1).
class UnpolledLink
{
  protected:
    void Start(Link link, int timeoutMs)
    {
        testapp::EnsureCoreApp();
        std::signal(SIGPIPE, SIG_IGN);
        device = std::make_unique<TestDevice>();
        rig.Watch(*device);
        ASSERT_TRUE(StartOn(link, *device, hidFd));
        rig.TimeoutCap = timeoutMs;
        rig.NoIdlePoll = true;
        ASSERT_TRUE(rig.Open(link, *device, hidFd));
        ASSERT_TRUE(rig.ReadDone(kBoundMs));
        ASSERT_TRUE(rig.Machine.Online());
        ASSERT_TRUE(PumpUntil([&] { return rig.LinkIdle(); }, kBoundMs));
        rig.ClearEvents();
    }

    // The open transport has counted this many more reply time-outs, or the link ended; the test
    // expects them meanwhile (an idle link's run out only then).
    bool TimeoutsPass(uint32_t more)
    {
        const LTransport* t = rig.Core.OpenTransport();
        if (t == nullptr)
            return false;
        const uint32_t until = t->Timeouts() + more;
        rig.ExpectTimeouts(true);
        const bool passed = PumpUntil(
            [&] {
                const LTransport* now = rig.Core.OpenTransport();
                return !rig.LinkOpen() || now == nullptr || now->Timeouts() >= until;
            },
            kBoundMs);
        rig.ExpectTimeouts(false);
        return passed;
    }

    // The device's gain of this channel is the model's.
    bool GainInStep(int ch) const
    {
        LUnitControl onDevice;
        onDevice.StoreImage(device->Image());
        return onDevice.GetGain(ch) == rig.Unit.GetGain(ch);
    }

    std::unique_ptr<TestDevice> device;
    int hidFd = -1;
    FaultRig rig;
};

// A time-out writes again only a frame still unanswered.
class Unpolled : public ::testing::TestWithParam<Link>, protected UnpolledLink
{
  protected:
    void SetUp() override { Start(GetParam(), 100); }
};

// Idle, the link stays up over more time-outs than the retries of TCP and a pty (R + 1) and of HID
// (R + 5) span, and the device receives nothing. An edit then goes through; and a device that falls
// silent is still found, by the time-outs of the next request (here a level request).
TEST_P(Unpolled, AnIdleLinkStaysUpAndSilentAndADeadDeviceIsStillFound)
{
    const size_t frames = device->ReceivedFrames().size();
    ASSERT_TRUE(TimeoutsPass(8));
    EXPECT_TRUE(rig.LinkOpen());
    EXPECT_FALSE(LossReported(rig)) << ::testing::PrintToString(rig.Events());
    EXPECT_EQ(device->ReceivedFrames().size(), frames) << "written while idle";
    if (!rig.LinkOpen())
        return;

    rig.Unit.SetGain(2, 133);
    ASSERT_TRUE(PumpUntil([&] { return rig.LinkIdle(); }, kBoundMs));
    EXPECT_TRUE(GainInStep(2));

    DeviceFaults f;
    f.SilentAfter = device->LinkFrames();
    device->SetFaults(f);
    rig.RequestLevels();
    EXPECT_TRUE(PumpUntil([&] { return LossReported(rig); }, kBoundMs)) << "a dead device went unnoticed";
}

INSTANTIATE_TEST_SUITE_P(Links, Unpolled, ::testing::Values(Link::Tcp, Link::Pty, Link::Hid),
                         [](const ::testing::TestParamInfo<Link>& info) { return LinkName(info.param); });

// The ways an acknowledgement of an earlier write can still be on its way when an edit goes out. An
// acknowledgement echoes nothing: had the editor taken it for the edit's, an edit lost on the way would
// be held as answered and never sent again.
struct EarlierAckRoute {
    const char* name;
    bool idleTimeoutFirst; // a reply time-out passes on the idle link before the edits
    int rounds;
    int edits;     // edits to distinct gains queued at once each round
    bool loseLast; // the last of them is lost on the way once
    // next: the device's count of the link's next frame.
    void (*fault)(DeviceFaults&, int next);
    bool grace = false;    // an RS-232 grace write is granted before the edits of each round
    unsigned links = kAll; // where the route exists
};

const EarlierAckRoute kEarlierAckRoutes[] = {
    // Had the time-out written the answered frame before the edit again, that frame's acknowledgement
    // (held by the device until the edit comes in) would pass for the edit's.
    {"AnAnsweredFrameAndAnIdleTimeout", true, 3, 1, true,
     [](DeviceFaults& f, int next) { f.HoldFrames = {next}; }},
    // The first edit is answered after the time-out, once written again; the answer to its second write
    // waits for the editor's next frame, and the edit after it is lost on the way.
    {"AnAnswerLaterThanTheTimeoutThenALostEdit", false, 2, 2, true,
     [](DeviceFaults& f, int next) {
         f.HoldFrames = {next, next + 1};
     }},
    // The same with the first edit written again by a grace write.
    {"AGraceWriteThenALostEdit", false, 2, 2, true,
     [](DeviceFaults& f, int next) {
         f.HoldFrames = {next, next + 1};
     },
     true, kPty},
    // Every edit is written twice (replies 1.2 time-outs late); the device answers each write in turn.
    {"EveryReplyLaterThanTheTimeout", false, 1, 5, false, [](DeviceFaults& f, int) { f.ReplyDelayMs = 300; }},
};

class EarlierAck : public ::testing::TestWithParam<std::tuple<size_t, Link>>, protected UnpolledLink
{
  protected:
    // Room for a loaded machine: a reply 1.2 time-outs late stays well inside R = 1.
    void SetUp() override
    {
        if (!(kEarlierAckRoutes[std::get<0>(GetParam())].links & Bit(std::get<1>(GetParam()))))
            GTEST_SKIP() << "a grace write is RS-232's";
        Start(std::get<1>(GetParam()), 250);
    }
};

// Every reply the editor takes as an edit's answer finds that edit on the device, the lost edit is sent
// again, and the device ends with the model's values, round after round.
TEST_P(EarlierAck, AnEditIsNeverAnsweredByTheAcknowledgementOfAnEarlierFrame)
{
    const EarlierAckRoute& route = kEarlierAckRoutes[std::get<0>(GetParam())];
    std::vector<int> order; // the channels whose edits are out, in the order they go
    size_t answers = 0;
    int early = 0;
    const testapp::HookScope checked(
        rig.Core.OnFrame, [&, handle = rig.Core.OnFrame](const BSTM& frame, uint32_t ms, uint8_t answered) {
            if (answered == CM_MCS_GAIN::Code && answers < order.size())
                early += GainInStep(order[answers++]) ? 0 : 1;
            handle(frame, ms, answered);
        });
    int lostSoFar = 0; // lost frames count on the device's side too
    for (int round = 0; round < route.rounds; ++round) {
        SCOPED_TRACE(round);
        order.clear();
        for (int i = 0; i < route.edits; ++i)
            order.push_back((round * route.edits + i) % kChannelCount);
        const int lostCh = order.back();
        auto lost = std::make_shared<std::atomic<bool>>(false);
        DeviceFaults f;
        route.fault(f, device->LinkFrames() + lostSoFar + 1);
        if (route.loseLast) {
            f.Lose = [lost, lostCh](const BSTM& frame) {
                if (*lost || frame.size() < 7 || frame[5] != CM_MCS_GAIN::Code || frame[6] != lostCh)
                    return false;
                *lost = true;
                return true;
            };
        }
        device->SetFaults(f);
        if (route.idleTimeoutFirst) {
            ASSERT_TRUE(TimeoutsPass(1));
        }
        if (route.grace)
            rig.GrantGraceResend();
        answers = 0;
        for (int ch : order)
            rig.Unit.SetGain(ch, static_cast<uint16_t>(rig.Unit.GetGain(ch) == 140 ? 141 : 140));
        ASSERT_TRUE(PumpUntil([&] { return !rig.LinkOpen() || (answers == order.size() && rig.LinkIdle()); },
                              kBoundMs));
        EXPECT_EQ(*lost, route.loseLast) << "the edit was not lost";
        lostSoFar += *lost ? 1 : 0;
        EXPECT_EQ(early, 0) << "an edit taken as answered before the device had it";
        for (int ch : order)
            EXPECT_TRUE(GainInStep(ch)) << "channel " << ch;
    }
    EXPECT_FALSE(LossReported(rig)) << ::testing::PrintToString(rig.Events());
}

INSTANTIATE_TEST_SUITE_P(Routes, EarlierAck, RowsOnLinks<kEarlierAckRoutes>(), RowOnLink<kEarlierAckRoutes>);

} // namespace
