// LNetProc, LUsbProc, LCommProc: the transports the link core creates. They add one
// outstanding request at a time, the send queue, the framing of received bytes into
// reply frames handed to the owner, and the idle poll (code 18).
// QueueFrame, PollTimer, Close and the setters run on the UI thread; OnByte,
// OnFrameComplete and SendNext on the worker, inside the worker lock. The queue lock is
// never held across the hand-over, since the owner queues frames while handling a reply.
// A frame handed to the worker is written before the next one can replace it: only a reply
// that arrives after the outstanding frame was written lets the next one out, and ends the
// retries of the frame it answers. An acknowledgement echoes nothing: after a frame written more
// than once is answered by one, the next frame waits until every write has had its reply, or,
// when one does not come within the frame's retries, until the transport's own level request is
// answered; the acknowledgements before that are dropped. Every answer to a frame written, the owed
// ones and the level request's included, counts as the link moving (Answers), and RecoveryTimeouts is
// the most time-outs this recovery goes without one: the waits above the link take both from here.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "link/LFramer.h"
#include "link/LSendQueue.h"
#include "link/LTransport.h"
#include "runtime/Timer.h"

template <class Base> class LProc : public Base
{
  public:
    static constexpr bool kSerial = std::is_base_of_v<LComm, Base>;

    LProc(LLinkOwner* owner, int pollAddress)
        : Base(owner), FFramer(kSerial ? LFramer::Kind::Serial : LFramer::Kind::Stream),
          FPollAddress(pollAddress)
    {
    }
    ~LProc() override
    {
        this->Shutdown();
        FPollTimer.reset();
    }

    template <class... A> bool Open(A&&... args)
    {
        FPollTimer = std::make_unique<fw::TTimer>();
        FPollTimer->SetInterval(FPollInterval);
        FPollTimer->OnTimer = [this](fw::TTimer*) { PollTimer(); };
        FPollTimer->SetEnabled(true);
        return Base::Open(std::forward<A>(args)...);
    }

    void Close() override
    {
        if (FPollTimer)
            FPollTimer->SetEnabled(false);
        {
            std::lock_guard g(FQueueLock);
            FQueue.Clear();
        }
        Base::Close();
        FPollTimer.reset();
    }

    // False when the frame was dropped: transport closed, or too long for the send buffer
    // (it is refused whole rather than sent cut short).
    bool QueueFrame(const BSTM& frame, bool noCoalesce)
    {
        if (!this->IsOpen() || frame.empty() || frame.size() > this->SendBufferSize())
            return false;
        if constexpr (!kSerial)
            FRawMode = false;
        RestartPoll();
        std::lock_guard g(FQueueLock);
        if (auto out = FQueue.Queue(frame, noCoalesce))
            HandToWorker(*out);
        return true;
    }

    void Send(const uint8_t* bytes, int length) override { Send(BSTM(bytes, bytes + length)); }
    void Send(const BSTM& frame) override
    {
        if (!this->IsOpen() || frame.empty() || frame.size() > this->SendBufferSize())
            return;
        RestartPoll();
        std::lock_guard g(FQueueLock);
        if (auto out = FQueue.Queue(frame, false))
            HandToWorker(*out);
    }

    void SetPollSuppressed(bool flag) { FPollSuppressed = flag; }
    void SetPollAddress(int id) { FPollAddress = id; }
    void SetPollInterval(int ms)
    {
        FPollInterval = ms;
        if (FPollTimer)
            FPollTimer->SetInterval(ms);
    }

    bool Busy()
    {
        std::lock_guard g(FQueueLock);
        return FQueue.Busy();
    }
    size_t QueuedFrames()
    {
        std::lock_guard g(FQueueLock);
        return FQueue.Size();
    }
    // The edits this transport holds: those queued, and the outstanding one, unanswered once written
    // (not sent before); and whether it holds the lock setting unanswered.
    LUnsentEdits UnsentEdits()
    {
        std::lock_guard g(FQueueLock);
        LUnsentEdits out;
        out.NotSent = FQueue.QueuedEdits();
        const bool awaited = FQueue.Busy() && this->AwaitsAnswer();
        if (awaited && LSendQueue::IsEditFrame(FSendFrame))
            ++(this->PendingWritten() ? out.Unanswered : out.NotSent);
        out.Lock = FQueue.Holds(proto::kSetLock) || (awaited && FSendCode == proto::kSetLock);
        return out;
    }
    void DropQueuedRequests()
    {
        std::lock_guard g(FQueueLock);
        FQueue.DropRequests();
    }
    // Every queued frame but the last is dropped, and the last goes to the worker at once in place of
    // the outstanding frame, whose answer and retries are given up. It starts clean: no reply owed to
    // the frames before it and no level request stand between it and its answer.
    void SendLastNow()
    {
        std::lock_guard g(FQueueLock);
        if (auto last = FQueue.TakeLast()) {
            FCleanStart = true;
            HandToWorker(*last);
        }
    }
    std::deque<BSTM> QueueSnapshot()
    {
        std::lock_guard g(FQueueLock);
        return FQueue.Frames();
    }

    void PollTimer()
    {
        {
            std::lock_guard g(FQueueLock);
            if (FQueue.Busy() || !FQueue.Empty() || FPollSuppressed)
                return;
        }
        Base::SetTimeout(kSerial ? 2000 : 5000);
        QueueFrame(BuildFrame(CM_MCS_CMD(static_cast<uint8_t>(FPollAddress), proto::kIdle)), false);
    }

    void OnByte(uint8_t b) override
    {
        if (FRawMode)
            FFramer.SetRaw(true);
        if (FFramer.OnByte(b))
            OnFrameComplete();
    }

    // A report is one whole frame: what an earlier report left unfinished is dropped.
    void OnReportStart() override { FFramer.Clear(); }

    // The replies still owed to earlier writes did not all come within the frame's retries (a write
    // may have been lost on the way): a level request, whose answer names itself, levels the link.
    void OnQuietTimeout() override
    {
        TakeCleanStart();
        if (FOwed == 0 || ++FOwedWaits < OwedWaitTimeouts())
            return;
        std::lock_guard g(FQueueLock);
        if (this->AwaitsAnswer())
            return; // SendLastNow handed a frame in place since: it starts clean at the next event
        FOwed = 0;
        FLevelCheck = true;
        HandToWorker(BuildFrame(CM_MCS_CMD(static_cast<uint8_t>(FPollAddress), proto::kLevels)));
    }

    // The owed replies are waited for as long as a frame's retries, then the level request goes out
    // and has a frame's time-outs: between two answers, a link that levels itself waits no longer.
    int OwedWaitTimeouts() const { return this->Retries() + 1; }
    int RecoveryTimeouts() const override { return OwedWaitTimeouts() + this->FrameTimeouts(); }

  protected:
    // A new run or a lost link owes no reply and levels nothing.
    void OnExchangeReset() override
    {
        FOwed = 0;
        FOwedWaits = 0;
        FLevelCheck = false;
    }

  private:
    // The next poll comes a full interval after the latest frame.
    void RestartPoll()
    {
        if (!FPollTimer)
            return;
        FPollTimer->SetEnabled(false);
        FPollTimer->SetEnabled(true);
    }

    void HandToWorker(const BSTM& frame)
    {
        ++FHandSeq;
        FSendTime = std::chrono::steady_clock::now();
        FSendCode = frame.size() > 5 ? frame[5] : 0;
        FSendFrame.assign(frame.begin(), frame.end()); // keeps its capacity
        Base::Send(frame);
    }

    void OnFrameComplete()
    {
        TakeCleanStart();
        BSTM frame = FFramer.Take();
        std::chrono::steady_clock::time_point sent;
        // A reply answers the outstanding frame only once that frame has been written; a reply
        // before that (a second copy, an unsolicited one) or while idle lets nothing out.
        bool answers;
        uint8_t answered;
        bool namesItself;
        uint64_t judged; // the hand-over the reply was judged against
        {
            std::lock_guard g(FQueueLock);
            judged = FHandSeq;
            sent = FSendTime;
            // A reply that says it answers another request is set aside: the request is written again
            // after the time-out, as a lost one is.
            answers = FQueue.Busy() && this->PendingWritten() && LSendQueue::CanAnswer(FSendFrame, frame);
            answered = answers ? FSendCode : 0;
            namesItself = LSendQueue::AnswerNamesRequest(FSendFrame);
        }
        LLinkOwner* owner = this->FOwner;
        if constexpr (kSerial)
            owner->LogComRead(frame.data(), static_cast<int>(frame.size()));
        if (answers)
            this->NoteAnswer();
        if (DropUntilLevel(frame, answers, judged))
            return;
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent)
                .count();
        uint32_t elapsed = ms < 0 ? 0 : ms >= 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
        bool alt = false;
        if constexpr (kSerial)
            alt = this->CurrentBaud() != 115200;
        bool handled = this->HandOver([owner, frame = std::move(frame), elapsed, alt, answered] {
            if (alt)
                owner->OnLinkFrameAltBaud(frame, elapsed);
            else
                owner->OnLinkFrame(frame, elapsed, answered);
        });
        if (handled && answers) {
            const int writes = MarkJudgedAnswered(judged); // before the next frame: the answer is this one's
            if (writes > 1 && !namesItself) {
                FOwed = writes - 1;
                FOwedWaits = 0;
            } else {
                SendNext(judged);
            }
        }
    }

    // Worker: marks the frame of hand-over `judged` answered and returns its writes; 0, marking
    // nothing, when SendLastNow has put another frame in its place since the reply was judged (the
    // hand-over above runs the UI thread): that one stands on its own, and SendNext lets nothing out.
    int MarkJudgedAnswered(uint64_t judged)
    {
        std::lock_guard g(FQueueLock);
        if (FHandSeq != judged)
            return 0;
        this->MarkAnswered();
        return this->WriteCount();
    }

    // While the link is not level: the replies owed to the earlier writes of the frame answered last,
    // and every acknowledgement before the answer to the level request, are dropped. True when the
    // reply was dropped.
    bool DropUntilLevel(const BSTM& frame, bool answers, uint64_t judged)
    {
        if (FOwed > 0 && answers) {
            FOwedWaits = 0;
            if (--FOwed == 0)
                SendNext(judged);
            return true;
        }
        if (!FLevelCheck || FOwed > 0)
            return false;
        if (answers) {
            FLevelCheck = false;
            MarkJudgedAnswered(judged);
            SendNext(judged);
            return true;
        }
        return frame.size() > 5 && frame[5] == proto::kReplyAck;
    }

    // Worker: the frame handed over by SendLastNow owes nothing to the frames before it.
    void TakeCleanStart()
    {
        if (FCleanStart.exchange(false))
            OnExchangeReset();
    }

    // The next queued frame goes out, unless SendLastNow has handed one in place since hand-over
    // `judged`.
    void SendNext(uint64_t judged)
    {
        std::lock_guard g(FQueueLock);
        if (FHandSeq != judged)
            return;
        if (auto next = FQueue.Next())
            HandToWorker(*next);
    }

    LFramer FFramer;
    std::atomic<bool> FRawMode{false};
    std::atomic<bool> FPollSuppressed{false};
    std::atomic<int> FPollAddress;
    int FPollInterval = 2000;
    std::unique_ptr<fw::TTimer> FPollTimer; // on the timer service, so tests can step it
    std::mutex FQueueLock;
    LSendQueue FQueue;
    std::chrono::steady_clock::time_point FSendTime{};
    uint64_t FHandSeq = 0; // counts the frames handed to the worker
    uint8_t FSendCode = 0; // code of the frame handed to the worker last
    BSTM FSendFrame;       // the frame handed to the worker last
    // Worker side (OnExchangeReset sets them afresh): replies still owed to the earlier writes of the
    // frame answered last, the time-outs waited for them, and whether the outstanding frame is the
    // transport's own level request.
    int FOwed = 0;
    int FOwedWaits = 0;
    bool FLevelCheck = false;
    std::atomic<bool> FCleanStart{false}; // set by SendLastNow, taken by the worker
};

class LNetProc : public LProc<LNet>
{
  public:
    using LProc::LProc;
};

class LUsbProc : public LProc<LUsb>
{
  public:
    using LProc::LProc;
};

class LCommProc : public LProc<LComm>
{
  public:
    using LProc::LProc;
    void SetTimeout(int ms) override { LComm::SetTimeout(ms); }
};
