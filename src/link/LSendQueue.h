// The queue of frames waiting behind the outstanding request. Pure state; the transport
// guards it with its queue lock. Frames handed in to be appended (operations: the handshake,
// block reads and writes, link words, copies, store, recall, lock, disconnect) are never merged
// or reordered. A coalescing edit (a setter of the command table) replaces the queued edit of the
// same target (code, device id and addressing bytes) wherever it waits behind the last operation,
// keeping its place; so the queue holds at most one edit per target between operations and the
// device gets each target's last value, never moved across an operation. Any other coalescing
// frame (idle, read all, level request) replaces only the frame queued last, when that is the
// same and was not appended.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "proto/LCmd.h"

// The edits a link still holds: queued (not sent), and the one written that is not answered (it may or
// may not have reached the device). Operations and requests (the disconnect, polls) are not edits; of
// them only the lock setting is told: queued, or written and not answered.
struct LUnsentEdits {
    size_t NotSent = 0;
    size_t Unanswered = 0;
    bool Lock = false;
    bool Any() const { return NotSent + Unanswered > 0 || Lock; }
    bool operator==(const LUnsentEdits&) const = default;
};

class LSendQueue
{
  public:
    // Result of a frame handed in: the frame to hand to the worker now, if any.
    std::optional<BSTM> Queue(BSTM frame, bool noCoalesce);
    // After a reply: the next frame to hand over, or nothing (the link is idle again).
    std::optional<BSTM> Next();
    void Clear();
    // Drops the queued requests (polls): their answers would come to a link about to close.
    void DropRequests();
    // Drops every queued frame but the last and returns that one, which the caller hands over in place
    // of the outstanding frame (the queue stays busy with it); nothing when the queue is empty.
    std::optional<BSTM> TakeLast();

    bool Busy() const { return FBusy; }
    bool Empty() const { return FQueue.empty(); }
    size_t Size() const { return FQueue.size(); }
    const std::deque<BSTM>& Frames() const { return FQueue; }
    // Queued frames that are edits.
    size_t QueuedEdits() const;
    // A queued frame has this command code.
    bool Holds(uint8_t code) const;
    static bool IsEditFrame(const BSTM& frame);
    uint8_t LastCode() const { return FLastCode; }

    // The same command for the same target: code, device id and the addressing bytes the command
    // table gives for the code (the whole frame where it gives none).
    static bool SameTarget(const BSTM& a, const BSTM& b);
    // Whether the reply frame can be the answer to the request frame: false for one whose code or
    // repeated address says it answers another request (a stale reply, a second answer to a request
    // written again).
    static bool CanAnswer(const BSTM& request, const BSTM& reply);
    // Whether the request's answer has a code of its own (not an acknowledgement, which echoes nothing,
    // nor any frame at all): a second answer to it cannot pass for another request's.
    static bool AnswerNamesRequest(const BSTM& request);

  private:
    enum class Kind : uint8_t { Operation, Edit, Request };

    bool FBusy = false;
    std::deque<BSTM> FQueue;
    std::deque<Kind> FKinds; // one per queued frame
    uint8_t FLastCode = 0;
};
