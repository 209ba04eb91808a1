/*
 * Runs the worker thread that exchanges frames with a device. Send stores the frame in the send
 * buffer under FSendLock, advances a sequence count and signals FSendEvent. The worker's Run polls
 * its event descriptors (or the serial port), writes a fresh frame through WritePending and
 * WriteOut, and feeds received bytes to OnByte under FLock. Whenever the clock runs out it calls
 * OnReplyTimeout, which writes the frame again, waits longer or reports the link lost. Three
 * counts (pending, written, answered) tell a fresh frame from one already written or answered.
 * Errors and notices reach the owner through PostToUi, tagged with the run's generation.
 */
#include "link/LTransport.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <utility>

namespace
{
// Shared by every transport, so each worker run gets a number no other run has.
std::atomic<uint64_t> gGeneration{0};

// Waits on the given descriptors; returns the index of the first readable one in order,
// -1 on time-out, -2 on a failed wait. revents of every entry are left for the caller.
int WaitFirst(pollfd* fds, int n, int timeoutMs)
{
    for (;;) {
        // A negative time-out polls without waiting rather than blocking without limit.
        int r = ::poll(fds, n, timeoutMs < 0 ? 0 : timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -2;
        if (r == 0)
            return -1;
        // The lowest index with any event wins, and hang-up or error bits count as well as
        // readable data, so each Run orders its descriptors by priority.
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents)
                return i;
        }
        return -1;
    }
}
} // namespace

LTransport::LTransport(LLinkOwner* owner, size_t sendBufferSize)
    : FOwner(owner), FSendBufferSize(sendBufferSize)
{
}

LTransport::~LTransport()
{
    Shutdown();
}

bool LTransport::StartWorker()
{
    // A worker that is still running is refused; one that has ended is joined before the restart.
    if (FThread.joinable()) {
        if (!WorkerEnded())
            return false;
        FThread.join();
    }
    if (!FStopEvent.Valid() || !FSendEvent.Valid())
        return false;
    // Signals left over from the previous run are cleared.
    FStopEvent.Consume();
    FSendEvent.Consume();
    ForgetExchange();
    RestartRetries();
    // ForgetExchange set the written count to the pending count, so after this AwaitsAnswer is
    // false and the first time-outs are quiet.
    MarkAnswered(); // a new run owes no answer
    FGate = LSyncGate();
    FGeneration = ++gGeneration;
    FTimeouts = 0;
    FAnswers = 0;
    FAnswerNotices = false;
    {
        std::lock_guard g(FEndLock);
        FEnded = false;
    }
    FOpen = true;
    try {
        FThread = std::thread([this] {
            Run();
            // FOpen is cleared before FEnded is set, so a caller woken by FEndCv never sees the
            // transport open.
            FOpen = false;
            {
                std::lock_guard g(FEndLock);
                FEnded = true;
            }
            FEndCv.notify_all();
        });
    } catch (const std::system_error&) {
        // When the thread cannot be created, the transport is left closed and ended.
        FOpen = false;
        std::lock_guard g(FEndLock);
        FEnded = true;
        return false;
    }
    return true;
}

bool LTransport::WorkerEnded()
{
    std::lock_guard g(FEndLock);
    return FEnded;
}

void LTransport::Close()
{
    if (!FThread.joinable())
        return;
    // Closing the gate first releases a worker blocked in HandOver, so that it can see the stop
    // event.
    FGate.Close();
    FStopEvent.Signal();
    std::unique_lock l(FEndLock);
    // If the wait times out, the thread stays joinable; Shutdown then joins it without a limit.
    if (!FEndCv.wait_for(l, std::chrono::milliseconds(kCloseWaitMs), [this] { return FEnded; })) {
        l.unlock();
        OnError(LINK_ERR_CLOSE_TIMEOUT, 0);
        return;
    }
    l.unlock();
    FThread.join();
}

void LTransport::Shutdown()
{
    Close();
    if (FThread.joinable())
        FThread.join();
}

void LTransport::SetTimeout(int ms)
{
    const int was = FTimeout.exchange(ms);
    // The worker recomputes its wait after each wake-up, so a shorter time-out needs a wake-up
    // now; a longer one is picked up when the current poll returns.
    if (ms < was && FOpen)
        FSendEvent.Signal(); // the worker takes the shorter wait at once
}

void LTransport::Send(const uint8_t* bytes, int length)
{
    SetPending(bytes, length);
}

void LTransport::SetPending(const uint8_t* bytes, int length)
{
    // A frame sent while closed, or one longer than the buffer, is ignored without notice.
    if (!FOpen || length <= 0 || static_cast<size_t>(length) > FSendBufferSize)
        return;
    {
        std::lock_guard g(FSendLock);
        FSendBuffer.assign(bytes, bytes + length);
        // Every hand-over advances the count, so even identical bytes count as a fresh frame.
        ++FPendingSeq;
    }
    FSendEvent.Signal();
}

void LTransport::Send(const BSTM& frame)
{
    if (frame.empty())
        return;
    SetPending(frame.data(), static_cast<int>(frame.size()));
}

void LTransport::OnByte(uint8_t) {}

void LTransport::OnError(int code, int arg)
{
    LLinkOwner* owner = FOwner;
    uint64_t gen = FGeneration;
    owner->PostToUi([owner, code, arg, gen] { owner->OnLinkError(code, arg, gen); });
}

int LTransport::WritePending(bool again, uint8_t* dropped)
{
    int writes;
    {
        std::lock_guard g(FSendLock);
        const bool fresh = FWrittenSeq != FPendingSeq;
        // A zero first byte marks a dropped frame, which is never written.
        if ((!fresh && !again) || FSendBuffer.empty() || FSendBuffer[0] == 0) {
            if (dropped)
                *dropped = DropPendingLocked();
            return 0;
        }
        // The write works on a copy made outside the send lock, so Send can replace the buffer
        // during a slow write.
        FWriting.assign(FSendBuffer.begin(), FSendBuffer.end()); // keeps its capacity
        // A fresh frame starts at 1; each later write of the same frame adds 1: 2, 3 and so on.
        FWrites = fresh ? 1 : FWrites + 1;
        FWrittenSeq = FPendingSeq;
        writes = FWrites;
    }
    WriteOut(FWriting.data(), static_cast<int>(FWriting.size()));
    RestartClock();
    return writes;
}

bool LTransport::WriteFresh()
{
    return WritePending(false) > 0;
}

bool LTransport::PendingWritten()
{
    std::lock_guard g(FSendLock);
    return FWrittenSeq == FPendingSeq;
}

bool LTransport::PendingEmpty()
{
    std::lock_guard g(FSendLock);
    return FSendBuffer.empty() || FSendBuffer[0] == 0;
}

uint8_t LTransport::PendingDestination()
{
    std::lock_guard g(FSendLock);
    return DestinationLocked();
}

uint8_t LTransport::DropPending()
{
    std::lock_guard g(FSendLock);
    return DropPendingLocked();
}

uint8_t LTransport::DropPendingLocked()
{
    const uint8_t destination = DestinationLocked();
    if (!FSendBuffer.empty())
        FSendBuffer[0] = 0;
    // With the counts equal, WriteFresh skips the dropped frame.
    FWrittenSeq = FPendingSeq; // nothing of it is left to write
    FWrites = 0;
    return destination;
}

void LTransport::MarkAnswered()
{
    std::lock_guard g(FSendLock);
    // The written count is used, not the pending one, so a frame handed over after that write
    // still awaits its answer.
    FAnsweredSeq = FWrittenSeq;
}

bool LTransport::AwaitsAnswer()
{
    std::lock_guard g(FSendLock);
    return FAnsweredSeq != FPendingSeq;
}

int LTransport::WriteCount()
{
    std::lock_guard g(FSendLock);
    // Returns 0 while a newer frame waits unwritten.
    return FWrittenSeq == FPendingSeq ? FWrites : 0;
}

void LTransport::NoteAnswer()
{
    ++FAnswers;
    // The next time-out runs from this answer.
    RestartClock();
    if (FAnswerNotices) {
        LLinkOwner* owner = FOwner;
        owner->PostToUi([owner, gen = FGeneration] { owner->OnLinkAnswer(gen); });
    }
}

void LTransport::ForgetExchange()
{
    DropPending();
    OnExchangeReset();
    RestartClock();
}

void LTransport::ReportNoReply()
{
    ReportNoReply(DropPending());
}

void LTransport::ReportNoReply(uint8_t destination)
{
    OnExchangeReset();
    RestartClock();
    OnError(LINK_ERR_NO_REPLY, destination);
}

void LTransport::OnReplyTimeout()
{
    ++FTimeouts;
    RestartClock();
    // No frame awaits an answer, so the time-out is quiet.
    if (!AwaitsAnswer()) {
        RestartRetries(); // nothing to write again, nothing to count; a grace waits for a frame
        std::lock_guard g(FLock);
        OnQuietTimeout();
    } else {
        StepOnTimeout();
    }
}

void LTransport::StepOnTimeout()
{
    uint8_t lostTo = 0;
    {
        std::lock_guard g(FLock);
        const bool grace = GraceWriteLeft();
        const int extra = ExtraWaits();
        // Example with 2 retries and 4 extra waits: time-outs 1 and 2 write the frame again,
        // time-outs 3 to 6 are extra waits, and time-out 7 drops the frame and reports it,
        // matching FrameTimeouts (2 + 1 + 4).
        const bool again = FRetry < FRetries || grace;
        const bool last = !again && FExtra >= extra;
        // One snapshot of the send buffer decides: a frame handed over since the last write is no retry.
        const int writes = WritePending(again, last ? &lostTo : nullptr);
        OnTimeoutDecided();
        // A frame handed over since the last write went out fresh, even on what would have been
        // the last time-out, and its own retries begin.
        if (writes == 1) {
            RestartRetries();
            return;
        }
        if (again) {
            // A grace write is spent before any retry, leaving FRetry as it is.
            if (!TakeGraceWrite()) {
                ++FRetry;
                FExtra = 0;
            }
            return;
        }
        if (!last) {
            ++FExtra;
            return;
        }
        RestartRetries();
    }
    // The error is posted after FLock is released.
    ReportNoReply(lostTo);
}

int LTransport::ClockLeftMs() const
{
    // FTimeout is read on every call, so a new value applies to the running wait.
    const auto left = FClock + std::chrono::milliseconds(FTimeout.load()) - std::chrono::steady_clock::now();
    // Rounding up means 0.3 ms left waits 1 ms instead of returning 0 too early.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    constexpr int kMost = std::numeric_limits<int>::max();
    return ms <= 0 ? 0 : ms > kMost ? kMost : static_cast<int>(ms);
}

bool LTransport::HandOver(std::function<void()> fn)
{
    LLinkOwner* owner = FOwner;
    // Each posted closure goes through the owner's PostToUi; false when the gate was closed.
    return FGate.Call([owner](std::function<void()> f) { owner->PostToUi(std::move(f)); }, std::move(fn));
}

LStreamTransport::LStreamTransport(LLinkOwner* owner, int extraWaits)
    : LTransport(owner, 128), FExtraWaits(extraWaits)
{
}

bool LStreamTransport::Open()
{
    if (FOpen || !FReceiveEvent.Valid() || !FClosedEvent.Valid())
        return false;
    FReceiveEvent.Consume();
    FClosedEvent.Consume();
    {
        std::lock_guard g(FReceiveLock);
        FReceived.clear();
        FReportStarts.clear();
        FReaderWaits = false;
    }
    return StartWorker();
}

int LStreamTransport::Receive(const uint8_t* bytes, int length)
{
    return Append(bytes, length, false);
}

bool LStreamTransport::ReceiveReport(const uint8_t* bytes, int length)
{
    // A zero-length report counts as taken.
    return length <= 0 || Append(bytes, length, true) == length;
}

int LStreamTransport::Append(const uint8_t* bytes, int length, bool report)
{
    if (length <= 0)
        return 0;
    size_t take;
    {
        std::lock_guard g(FReceiveLock);
        // Room is 0, never negative, when the backlog has reached its limit.
        const size_t room = kMaxReceiveBacklog - std::min(FReceived.size(), kMaxReceiveBacklog);
        take = std::min(room, static_cast<size_t>(length));
        if (report && take < static_cast<size_t>(length))
            take = 0; // a report is never split
        if (take < static_cast<size_t>(length))
            FReaderWaits = true;
        if (take == 0)
            return 0;
        // The offset is taken before the insert, so it marks the report's first byte.
        if (report)
            FReportStarts.push_back(FReceived.size());
        FReceived.insert(FReceived.end(), bytes, bytes + take);
    }
    FReceiveEvent.Signal();
    return static_cast<int>(take);
}

size_t LStreamTransport::ReceiveRoom()
{
    std::lock_guard g(FReceiveLock);
    const size_t room = kMaxReceiveBacklog - std::min(FReceived.size(), kMaxReceiveBacklog);
    if (room == 0)
        FReaderWaits = true;
    return room;
}

size_t LStreamTransport::ReceiveBacklog()
{
    std::lock_guard g(FReceiveLock);
    return FReceived.size();
}

void LStreamTransport::PeerClosed()
{
    if (FOpen)
        FClosedEvent.Signal();
}

void LStreamTransport::Run()
{
    for (;;) {
        pollfd fds[4] = {{FReceiveEvent.Fd(), POLLIN, 0},
                         {FSendEvent.Fd(), POLLIN, 0},
                         {FStopEvent.Fd(), POLLIN, 0},
                         {FClosedEvent.Fd(), POLLIN, 0}};
        // Received bytes come first, so bytes received before PeerClosed are fed before the closed
        // event is handled on a later pass.
        const int which = WaitFirst(fds, 4, ClockLeftMs());
        if (which == 0) {
            if (FeedReceived())
                RestartRetries();
        } else if (which == 1) {
            FSendEvent.Consume();
            std::lock_guard g(FLock);
            if (WriteFresh())
                RestartRetries();
        } else if (which == 3) {
            FClosedEvent.Consume();
            // ReportNoReply drops the pending frame and posts error 0 with its destination.
            RestartRetries();
            ReportNoReply();
        } else if (which != -1) {
            // The stop event (index 2) or a failed wait (-2) ends the worker.
            return; // stop event or a failed wait
        }
        // Bytes that answer nothing do not hold the time-out off; a time-out made longer meanwhile
        // waits on.
        if (ClockLeftMs() == 0)
            OnReplyTimeout();
    }
}

bool LStreamTransport::FeedReceived()
{
    // The event is cleared before the swap, so bytes appended after the swap leave it signalled
    // for the next pass.
    FReceiveEvent.Consume();
    FFeeding.clear();
    FFeedingStarts.clear();
    bool readerWaits;
    {
        std::lock_guard g(FReceiveLock);
        FFeeding.swap(FReceived); // both keep their capacity
        FFeedingStarts.swap(FReportStarts);
        readerWaits = std::exchange(FReaderWaits, false);
    }
    // The owner is told that room is free before the feeding starts, outside FReceiveLock.
    if (readerWaits) {
        LLinkOwner* owner = FOwner;
        uint64_t gen = FGeneration;
        owner->PostToUi([owner, gen] { owner->OnReceiveRoom(gen); });
    }
    std::lock_guard g(FLock);
    size_t next = 0;
    for (size_t i = 0; i < FFeeding.size(); ++i) {
        // Report offsets are in ascending order, so one cursor matches them against the byte
        // index.
        if (next < FFeedingStarts.size() && FFeedingStarts[next] == i) {
            OnReportStart();
            ++next;
        }
        OnByte(FFeeding[i]);
    }
    // A frame handed over by a reply goes out before more bytes are fed.
    return WriteFresh();
}

LNet::~LNet()
{
    Shutdown();
}
LUsb::~LUsb()
{
    Shutdown();
}

LComm::~LComm()
{
    Shutdown();
    // The port is closed only after Shutdown has joined the worker that reads it.
    FPort.Close();
}

bool LComm::Open(const std::string& port, int baud, int byteSize, platform::Parity parity, int stopBits)
{
    if (baud < 1200 || baud > 128000)
        return false;
    if (FOpen)
        return false;
    if (!FPort.Open(port, baud, byteSize, parity, stopBits))
        return false;
    if (!StartWorker()) {
        FPort.Close();
        return false;
    }
    return true;
}

void LComm::Close()
{
    LTransport::Close();
    // If the worker is still running, the port is left open because the worker may still use it.
    if (WorkerEnded()) {
        // The last frame written (a disconnect request) still reaches the device.
        FPort.DropInput();
        FPort.Close();
    }
}

void LComm::Send(const uint8_t* bytes, int length)
{
    if (FOpen && length > 0)
        FOwner->LogComWrite(bytes, length);
    SetPending(bytes, length);
}

void LComm::Send(const BSTM& frame)
{
    if (frame.empty())
        return;
    // The qualified call keeps the bytes going through this class's logging overload.
    LComm::Send(frame.data(), static_cast<int>(frame.size()));
}

void LComm::WriteOut(const uint8_t* bytes, int length)
{
    FPort.Write(bytes, static_cast<size_t>(length));
}

void LComm::Run()
{
    for (;;) {
        pollfd fds[3] = {{FPort.Fd(), POLLIN, 0}, {FSendEvent.Fd(), POLLIN, 0}, {FStopEvent.Fd(), POLLIN, 0}};
        const int which = WaitFirst(fds, 3, ClockLeftMs());
        if (which == -2) {
            OnError(LINK_ERR_WAIT_START, 0);
            return;
        }
        // ReadPort is told whether POLLIN was set, so a hang-up or error with no data ends the
        // worker.
        if (which == 0 && !ReadPort((fds[0].revents & POLLIN) != 0)) {
            OnError(LINK_ERR_WAIT, PendingDestination()); // the port hung up or failed
            return;
        }
        if (which == 1) {
            FSendEvent.Consume();
            std::lock_guard g(FLock);
            if (WriteFresh())
                RestartRetries();
        }
        if (which == 2)
            return;
        // Bytes that answer nothing do not hold the time-out off; a time-out made longer meanwhile
        // waits on.
        if (ClockLeftMs() == 0)
            OnReplyTimeout();
    }
}

bool LComm::ReadPort(bool readable)
{
    if (!readable)
        return false;
    uint8_t buf[256];
    std::lock_guard g(FLock);
    const int n = FPort.Read(buf, sizeof buf);
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            OnByte(buf[i]);
        // A frame handed over by a reply goes out before more bytes are read.
        if (WriteFresh())
            RestartRetries();
        return true;
    }
    // A read of 0 bytes ends the worker; EAGAIN or EINTR keeps it running.
    return n < 0 && (errno == EAGAIN || errno == EINTR);
}

bool LComm::TakeGraceWrite()
{
    // With no grace left, the time-out counts as an ordinary retry.
    if (FGrace <= 0)
        return false;
    --FGrace;
    return true;
}
