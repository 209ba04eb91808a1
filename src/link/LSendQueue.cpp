/*
 * Holds the frames that wait behind the one outstanding frame and decides which reply can answer a
 * request. Queue hands the first frame straight back and marks the queue busy. Later frames wait
 * in FQueue, with a Kind in FKinds at the same index, and a coalescing frame may replace an
 * earlier one of the same target. Next pops the front after each reply and clears the busy mark
 * once nothing waits. The static checks read frame bytes by position: device id at 3, length at 4,
 * code at 5, payload from 6.
 */
#include "link/LSendQueue.h"

#include <algorithm>

#include "proto/Commands.h"

bool LSendQueue::SameTarget(const BSTM& a, const BSTM& b)
{
    // A frame without a code byte never matches, so it is never coalesced.
    if (a.size() < 6 || b.size() < 6)
        return false;
    if (a[3] != b[3] || a[5] != b[5])
        return false;
    int n = proto::AddressBytes(a[5]);
    // When the code has no addressing bytes, the frames must match byte for byte.
    if (n == proto::kWholeFrame)
        return a == b;
    // For example, n = 2 compares bytes 6 and 7; a frame too short to hold them matches nothing.
    size_t end = 6 + static_cast<size_t>(n);
    if (a.size() < end || b.size() < end)
        return false;
    return std::equal(a.begin() + 6, a.begin() + end, b.begin() + 6);
}

bool LSendQueue::CanAnswer(const BSTM& request, const BSTM& reply)
{
    // A request without a code accepts any reply.
    if (request.size() < 6)
        return true;
    const proto::AnswerRule rule = proto::AnswerTo(request[5]);
    // With any reply allowed, only a reply whose own code is named and differs from the request's
    // is refused.
    if (rule.code == proto::kAnyReply)
        return reply.size() < 6 || reply[5] == request[5] || !proto::NamedReply(reply[5]);
    if (reply.size() < 6 || reply[5] != rule.code)
        return false;
    // Payload bytes from 6 on: the length byte counts the code and the payload.
    const auto payload = [](const BSTM& f) {
        // The length byte counts the code, hence the minus 1, capped at the bytes present: f[4] =
        // 3 in a 10-byte frame gives min(2, 4) = 2, and a length of 0 gives 0.
        return f[4] > 0 ? std::min<size_t>(f[4] - 1u, f.size() - 6) : 0;
    };
    // A reply of the awaited code answers whatever its length; one cut short of what it repeats is
    // the reader's to refuse.
    const size_t n = static_cast<size_t>(rule.echoBytes);
    if (payload(request) < n || payload(reply) < n)
        return true;
    // The first echoBytes payload bytes of the reply must repeat the request's.
    return std::equal(request.begin() + 6, request.begin() + 6 + static_cast<long>(n), reply.begin() + 6);
}

bool LSendQueue::AnswerNamesRequest(const BSTM& request)
{
    if (request.size() < 6)
        return false;
    const int code = proto::AnswerTo(request[5]).code;
    return code != proto::kReplyAck && code != proto::kAnyReply;
}

std::optional<BSTM> LSendQueue::Queue(BSTM frame, bool noCoalesce)
{
    // A frame shorter than 6 bytes records code 0; every frame handed in is recorded, sent or
    // queued.
    uint8_t code = frame.size() > 5 ? frame[5] : 0;
    FLastCode = code;
    // An idle queue sends the frame at once and stays busy until Next finds nothing left.
    if (!FBusy) {
        FBusy = true;
        return frame;
    }
    const Kind kind = noCoalesce ? Kind::Operation : proto::IsEdit(code) ? Kind::Edit : Kind::Request;
    if (kind == Kind::Edit) {
        // Back to the last operation: an edit never moves across one.
        for (size_t i = FQueue.size(); i-- > 0 && FKinds[i] != Kind::Operation;) {
            // Replacing in place keeps the edit's position in the queue.
            if (FKinds[i] == Kind::Edit && SameTarget(FQueue[i], frame)) {
                FQueue[i] = std::move(frame);
                return std::nullopt;
            }
        }
    } else if (kind == Kind::Request && !FQueue.empty() && FKinds.back() == Kind::Request &&
               SameTarget(FQueue.back(), frame)) {
        // A request replaces only the last queued frame, and only when that one is also a request.
        FQueue.back() = std::move(frame);
        return std::nullopt;
    }
    FQueue.push_back(std::move(frame));
    FKinds.push_back(kind);
    return std::nullopt;
}

std::optional<BSTM> LSendQueue::Next()
{
    if (FQueue.empty()) {
        FBusy = false;
        return std::nullopt;
    }
    // FKinds is popped together with FQueue so that each frame keeps its Kind.
    BSTM front = std::move(FQueue.front());
    FQueue.pop_front();
    FKinds.pop_front();
    return front;
}

bool LSendQueue::IsEditFrame(const BSTM& frame)
{
    return frame.size() > 5 && proto::IsEdit(frame[5]);
}

size_t LSendQueue::QueuedEdits() const
{
    // Counts by code, not by Kind, so a noCoalesce frame whose code is an edit counts too.
    return static_cast<size_t>(std::count_if(FQueue.begin(), FQueue.end(), IsEditFrame));
}

bool LSendQueue::Holds(uint8_t code) const
{
    return std::any_of(FQueue.begin(), FQueue.end(),
                       [code](const BSTM& f) { return f.size() > 5 && f[5] == code; });
}

void LSendQueue::DropRequests()
{
    // Walking backwards means each erase shifts only entries already visited.
    for (size_t i = FQueue.size(); i-- > 0;) {
        if (FKinds[i] == Kind::Request) {
            FQueue.erase(FQueue.begin() + static_cast<long>(i));
            FKinds.erase(FKinds.begin() + static_cast<long>(i));
        }
    }
}

std::optional<BSTM> LSendQueue::TakeLast()
{
    if (FQueue.empty())
        return std::nullopt;
    BSTM last = std::move(FQueue.back());
    // FBusy stays set: the returned frame takes over from the outstanding one.
    FQueue.clear();
    FKinds.clear();
    return last;
}

void LSendQueue::Clear()
{
    FQueue.clear();
    FKinds.clear();
    // With the busy mark cleared, the next Queue call sends its frame at once.
    FBusy = false;
}
