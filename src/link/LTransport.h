// The transport base classes: LNet (TCP, writes through the owner's NetWrite), LUsb (HID,
// through UsbWrite) and LComm (a serial port it drives itself). Each runs one worker thread
// that writes the pending frame, waits for the reply with a time-out, writes again up to R
// times and reports a lost link. The time-out runs from the write it waits on (or from the
// answer or time-out before): bytes that answer nothing never restart it. A time-out writes again
// only a frame written before it: one handed over while the worker was late goes out fresh, with its
// retries, also when that time-out would have reported the link lost (no frame is dropped unwritten).
// A frame marked answered is not written again, and time-outs while nothing awaits an answer count no
// retry.
// Open, Close, Send and Receive run on the UI thread (Send also on the worker); the worker
// calls OnByte under its lock. A transport is never freed while its worker runs: the
// destructor joins it, and Close abandons a pending hand-over.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "link/LLinkOwner.h"
#include "link/LSyncGate.h"
#include "platform/SerialPort.h"
#include "platform/UniqueFd.h"
#include "proto/LCmd.h"

class LTransport
{
  public:
    explicit LTransport(LLinkOwner* owner, size_t sendBufferSize);
    virtual ~LTransport();
    LTransport(const LTransport&) = delete;
    LTransport& operator=(const LTransport&) = delete;

    virtual void Close();
    // Close, then wait for the worker without a limit; every destructor of a class whose
    // members the worker uses calls it first.
    void Shutdown();
    virtual void Send(const uint8_t* bytes, int length);
    virtual void Send(const BSTM& frame);
    virtual void OnByte(uint8_t b);
    // The bytes fed next begin a new HID report.
    virtual void OnReportStart() {}
    virtual void OnError(int code, int arg);
    // A shorter time-out applies at once to the frame awaiting its answer.
    virtual void SetTimeout(int ms);
    void SetRetries(int count) { FRetries = count; }
    int Timeout() const { return FTimeout; }
    int Retries() const { return FRetries; }

    bool IsOpen() const { return FOpen; }
    uint64_t Generation() const { return FGeneration; }
    size_t SendBufferSize() const { return FSendBufferSize; }
    LLinkOwner* Owner() const { return FOwner; }
    // Reply time-outs the worker has counted since it started (diagnostics and tests).
    uint32_t Timeouts() const { return FTimeouts; }
    // Replies that answered a frame written (owed replies and the transport's own requests included)
    // since the worker started: the link moves.
    uint64_t Answers() const { return FAnswers; }
    // While on, every such answer is told to the owner (OnLinkAnswer) as it is taken.
    void SetAnswerNotices(bool on) { FAnswerNotices = on; }
    // Reply time-outs within which a frame written is answered or the link reported lost: its writes
    // and the waits after the last.
    virtual int FrameTimeouts() const { return FRetries + 1; }
    // The most reply time-outs between two answers while the link recovers by itself from a frame or a
    // reply lost on the way; a link that does not recover has been reported lost by then.
    virtual int RecoveryTimeouts() const { return FrameTimeouts(); }

    // Close waits this long for the worker before it reports error 5.
    static constexpr int kCloseWaitMs = 5000;

  protected:
    bool StartWorker();
    // Worker side.
    virtual void Run() = 0;
    virtual void WriteOut(const uint8_t* bytes, int length) = 0;
    void SetPending(const uint8_t* bytes, int length);
    // Under the worker lock: writes the pending frame when it has not been written yet, or again when
    // `again`; its writes with this one, 0 when nothing was written. Given `dropped`, a frame it does
    // not write is dropped under the same hold of the send lock, its destination kept there.
    int WritePending(bool again = true, uint8_t* dropped = nullptr);
    // Writes the pending frame only when it has not been written yet; true when it did.
    bool WriteFresh(); // under the worker lock
    // The frame handed over last has been written (a reply can answer it).
    bool PendingWritten();
    bool PendingEmpty();
    uint8_t PendingDestination();
    // Drops the frame handed over last; its destination.
    uint8_t DropPending();
    // The frame written last has its answer: time-outs neither write it again nor count for it
    // (worker side, before the next frame is handed over).
    void MarkAnswered();
    // A frame was handed over and not answered (a dropped one included).
    bool AwaitsAnswer();
    // Times the frame handed over last has been written.
    int WriteCount();
    // Worker, under the worker lock: a reply time-out passed while no frame awaits an answer.
    virtual void OnQuietTimeout() {}
    // Worker: a reply time-out passed. The frame awaiting its answer is written again (a grace write
    // first, then its retries), then waited for its extra waits, then the link is reported lost; with
    // no frame awaiting an answer, OnQuietTimeout.
    void OnReplyTimeout();
    // Worker: what a reply time-out does for the frame awaiting its answer: a grace write or a retry,
    // or its first write when it was handed over after the time-out ran out (its retries start then);
    // else an extra wait; else the link is lost. One hold of the send lock decides and drops the
    // frame, so one handed over meanwhile is written, never dropped unwritten.
    void StepOnTimeout();
    // Worker: a frame went out fresh or was answered; its retries and extra waits start again.
    void RestartRetries()
    {
        FRetry = 0;
        FExtra = 0;
    }
    // Worker: a grace write is left before the retries count (RS-232 after a page change); taking one
    // spends it.
    virtual bool GraceWriteLeft() const { return false; }
    virtual bool TakeGraceWrite() { return false; }
    // Reply time-outs waited after the last retry before the link is reported lost.
    virtual int ExtraWaits() const { return 0; }
    // Worker, under the worker lock: a reply time-out has decided and done what it does to the send
    // buffer (written the frame, or dropped it when the link is lost); a frame handed over from here on
    // is written fresh. Nothing in the program: tests hand a frame over here.
    virtual void OnTimeoutDecided() {}
    // Worker: a reply answered the frame written (restarts the time-out).
    void NoteAnswer();
    // The exchange with the device starts afresh (the worker's start): nothing left to write,
    // OnExchangeReset for what the derived class keeps of it, the time-out from now.
    void ForgetExchange();
    virtual void OnExchangeReset() {}
    // Worker: the link is lost for want of a reply (error 0 with the pending frame's destination), and
    // the exchange forgotten; the frame is dropped and its destination read under one hold.
    void ReportNoReply();
    // The same once the frame to `destination` has been dropped.
    void ReportNoReply(uint8_t destination);
    // Worker: the time-out starts now; what is left of it (0 once it passed).
    void RestartClock() { FClock = std::chrono::steady_clock::now(); }
    int ClockLeftMs() const;
    // Hands fn to the UI thread and waits for it; false when closing abandoned it.
    bool HandOver(std::function<void()> fn);
    bool WorkerEnded();

    LLinkOwner* FOwner;
    std::recursive_mutex FLock; // worker lock: around OnByte and every write
    platform::EventFd FStopEvent, FSendEvent;
    std::atomic<bool> FOpen{false};
    std::atomic<int> FTimeout{800};
    std::atomic<int> FRetries{2};
    uint64_t FGeneration = 0;
    std::atomic<uint32_t> FTimeouts{0};
    std::atomic<uint64_t> FAnswers{0};
    std::atomic<bool> FAnswerNotices{false};

  private:
    // Under the send lock.
    uint8_t DestinationLocked() const { return FSendBuffer.size() > 3 ? FSendBuffer[3] : 0; }
    uint8_t DropPendingLocked();

    size_t FSendBufferSize;
    std::mutex FSendLock; // the send buffer and its length change together
    BSTM FSendBuffer;
    BSTM FWriting;             // the worker's copy of the send buffer while it writes
    uint64_t FPendingSeq = 0;  // counts the frames handed over
    uint64_t FWrittenSeq = 0;  // the count when the send buffer was last written
    uint64_t FAnsweredSeq = 0; // the count of the frame answered last
    int FWrites = 0;           // writes of the frame handed over last
    // Worker: where the time-out runs from, and the ladder of the frame awaiting its answer.
    std::chrono::steady_clock::time_point FClock{};
    int FRetry = 0;
    int FExtra = 0;
    std::thread FThread;
    std::mutex FEndLock;
    std::condition_variable FEndCv;
    bool FEnded = true;
    LSyncGate FGate; // a fresh gate per run: closures of an abandoned run stay dead
};

// LNet and LUsb: bytes come in through Receive; the worker writes through the owner.
// The receive backlog is bounded and never drops a byte: what does not fit is refused, the
// reader stops reading (the bytes wait in the socket or the HID read thread), and once the
// worker has taken the backlog it tells the owner (OnReceiveRoom) that the reader may go on.
class LStreamTransport : public LTransport
{
  public:
    static constexpr size_t kMaxReceiveBacklog = 4096;

    LStreamTransport(LLinkOwner* owner, int extraWaits);
    virtual bool Open();
    // Takes as many bytes as the backlog has room for and returns that count (UI thread).
    virtual int Receive(const uint8_t* bytes, int length);
    // One HID report: its bytes begin a new frame, whatever an earlier report left unfinished.
    // Taken whole or not at all; false when it did not fit.
    bool ReceiveReport(const uint8_t* bytes, int length);
    // Room left in the backlog. Refused bytes and a call that finds no room both ask for an
    // OnReceiveRoom once the worker has taken the backlog.
    size_t ReceiveRoom();
    // The connection under the transport is gone (UI thread): once the bytes received before
    // it are fed, the worker drops the pending frame and reports error 0, as its time-outs would.
    void PeerClosed();
    // Bytes handed in and not yet fed to the framing.
    size_t ReceiveBacklog();
    int FrameTimeouts() const override { return LTransport::FrameTimeouts() + FExtraWaits; }

  protected:
    void Run() override;
    int ExtraWaits() const override { return FExtraWaits; }

  private:
    int Append(const uint8_t* bytes, int length, bool report);
    // Worker: feeds the bytes received to the framing; true when a frame handed over went out.
    bool FeedReceived();

    int FExtraWaits;
    platform::EventFd FReceiveEvent, FClosedEvent;
    std::mutex FReceiveLock;
    BSTM FReceived;                    // bytes handed in and not yet fed; appended, never overwritten
    std::vector<size_t> FReportStarts; // offsets in FReceived where a report begins
    bool FReaderWaits = false;         // the reader was refused room; under FReceiveLock
    BSTM FFeeding;                     // worker: the bytes being fed
    std::vector<size_t> FFeedingStarts;
};

class LNet : public LStreamTransport
{
  public:
    explicit LNet(LLinkOwner* owner) : LStreamTransport(owner, 0) {}
    ~LNet() override;

  protected:
    void WriteOut(const uint8_t* bytes, int length) override { FOwner->NetWrite(bytes, length); }
};

class LUsb : public LStreamTransport
{
  public:
    explicit LUsb(LLinkOwner* owner) : LStreamTransport(owner, 4) {}
    ~LUsb() override;

  protected:
    void WriteOut(const uint8_t* bytes, int length) override { FOwner->UsbWrite(bytes, length); }
};

class LComm : public LTransport
{
  public:
    explicit LComm(LLinkOwner* owner) : LTransport(owner, 1024) {}
    ~LComm() override;
    // False (nothing left open) for a baud rate outside 1200..128000 or a port that fails.
    virtual bool Open(const std::string& port, int baud, int byteSize, platform::Parity parity, int stopBits);
    void Close() override;
    void Send(const uint8_t* bytes, int length) override;
    void Send(const BSTM& frame) override;
    void SetGraceResends(int count) { FGrace = count; }
    int GraceResends() const { return FGrace; }
    int FrameTimeouts() const override { return LTransport::FrameTimeouts() + FGrace; }
    int CurrentBaud() const { return FPort.CurrentBaud(); }
    const std::string& Error() const { return FPort.Error(); }

  protected:
    void Run() override;
    void WriteOut(const uint8_t* bytes, int length) override;
    bool GraceWriteLeft() const override { return FGrace > 0; }
    bool TakeGraceWrite() override;

  private:
    // Worker: reads what the port has; false when the port hung up or failed.
    bool ReadPort(bool readable);

    platform::SerialPort FPort;
    std::atomic<int> FGrace{0};
};
