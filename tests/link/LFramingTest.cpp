/*
 * Tests the link layer's byte handling on its own, without a device. LFramer is fed one byte at a
 * time and hands over each frame it completes. LSendQueue holds one request outstanding and makes
 * the rest wait, coalescing repeated edits to the same target and dropping polls on demand.
 * CanAnswer decides whether a reply frame belongs to a request. The traffic-log helpers format
 * bytes as text and find how far a frame reaches in a buffer. Frames are built through BuildFrame
 * from the protocol's command classes, so the expected bytes follow whatever encoding that
 * function produces.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "link/LFramer.h"
#include "link/LSendQueue.h"
#include "link/LTrafficLog.h"
#include "proto/Commands.h"

namespace
{

// Pushes each byte into the framer and takes a frame whenever OnByte reports one complete, so
// frames come out in stream order. A partial frame at the end stays inside f, which lets a caller
// feed one framer in several pieces.
std::vector<BSTM> FeedAll(LFramer& f, const BSTM& bytes)
{
    std::vector<BSTM> out;
    for (uint8_t b : bytes) {
        if (f.OnByte(b))
            out.push_back(f.Take());
    }
    return out;
}

// Builds the frame for any code with a raw payload; the tests use it for requests and for replies
// alike.
BSTM Reply(uint8_t id, uint8_t code, BSTM payload = {})
{
    CM_MCS_CMD c(id, code);
    c.GetPayload() = std::move(payload);
    return BuildFrame(c);
}

BSTM Cat(std::initializer_list<BSTM> parts)
{
    BSTM out;
    for (const BSTM& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Each case gets a fresh framer, so nothing left over from one case's bytes can complete a frame
// in the next.
TEST(LFramer, AssemblesFramesFromByteStreams)
{
    const BSTM gain = BuildFrame(CM_MCS_GAIN(1, 3, 280));
    const BSTM ack = Reply(1, 1, {0});
    // want lists every frame expected, in order. The header's fifth byte is the length, and a
    // frame runs 8 bytes plus that length: len 1 gives 9 bytes, and the trailing byte is never
    // part of the frame. The framer does not check the end markers; a bad header is abandoned and
    // the search resumes inside it.
    struct Case {
        const char* name;
        LFramer::Kind kind;
        BSTM bytes;
        std::vector<BSTM> want;
    } cases[] = {
        {"doubled 0x10 before the start",
         LFramer::Kind::Stream,
         {0x10, 0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11},
         {{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11}}},
        {"two replies back to back", LFramer::Kind::Stream, Cat({gain, ack}), {gain, ack}},
        {"garbage before a frame", LFramer::Kind::Stream, Cat({{0x55, 0x02, 0x10, 0x99, 0x03}, ack}), {ack}},
        {"len 0 never completes on TCP and USB; the next frame is found",
         LFramer::Kind::Stream,
         Cat({{0x10, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0x00}, ack}),
         {ack}},
        {"len 0 completes at 8 bytes on RS-232",
         LFramer::Kind::Serial,
         {0x10, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0x00},
         {{0x10, 0x02, 0x00, 0x01, 0x00, 0x10, 0x03, 0x00}}},
        {"impossible length byte resynchronises",
         LFramer::Kind::Stream,
         Cat({{0x10, 0x02, 0x00, 0x01, 0xF0}, gain}),
         {gain}},
        {"wrong end markers are still handed over",
         LFramer::Kind::Stream,
         {0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0xAA, 0xBB, 0xCC},
         {{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0xAA, 0xBB, 0xCC}}},
        {"a frame starting inside a rejected header is found",
         LFramer::Kind::Stream,
         Cat({{0x10, 0x02, 0x10, 0x02}, BSTM(ack.begin() + 2, ack.end())}),
         {ack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind decides only the len 0 case: Serial completes it at 8 bytes, while Stream never
        // does and looks for the next start instead.
        LFramer f(c.kind);
        EXPECT_EQ(FeedAll(f, c.bytes), c.want);
    }
}

TEST(LFramer, AnySplitOfTheStreamGivesTheSameFrames)
{
    // The stream mixes leading garbage, payloads that contain 0x10, and a len 0 header that never
    // completes on a stream. The frames after that header must still be found.
    const BSTM stream = Cat({{0x33, 0x10},
                             Reply(1, 19, {'M', 'O', 'R', 'V', 'E', 'X'}),
                             Reply(1, 1, {0x10, 0x10}),
                             {0x10, 0x02, 0x00, 0x01, 0x00},
                             Reply(2, 64, BSTM(38, 0x10))});
    LFramer whole;
    const std::vector<BSTM> want = FeedAll(whole, stream);
    // Three frames come from the whole stream: the identity reply, the acknowledgement and the
    // levels reply. The garbage and the len 0 header give none.
    ASSERT_EQ(want.size(), 3u);
    // Splitting never matters to a byte framer; the pieces model Receive calls of every size.
    for (size_t piece = 1; piece <= stream.size(); ++piece) {
        SCOPED_TRACE(piece);
        LFramer f;
        std::vector<BSTM> got;
        for (size_t at = 0; at < stream.size(); at += piece) {
            // The last piece is cut at the stream's end, so a size that does not divide the length
            // still covers every byte exactly once.
            BSTM part(stream.begin() + at, stream.begin() + std::min(stream.size(), at + piece));
            for (BSTM& fr : FeedAll(f, part))
                got.push_back(std::move(fr));
        }
        EXPECT_EQ(got, want);
    }
}

// One hand-in to the queue. cmd only labels the entry and is never read; noCoalesce is passed as
// Queue's second argument.
struct Q {
    const char* cmd;
    BSTM frame;
    bool noCoalesce;
};

// These helpers all address device id 1.
BSTM Gain(int ch, int v)
{
    return BuildFrame(CM_MCS_GAIN(1, ch, v));
}
BSTM Mute(int ch, int v)
{
    return BuildFrame(CM_MCS_MUTE(1, ch, v));
}
// Only the band's gain is set and every other field stays zero, so two bands differ only in
// channel, band and gain.
BSTM Peq(int ch, int band, int gain)
{
    PeqBand b{};
    b.gain = static_cast<int16_t>(gain);
    return BuildFrame(CM_MCS_PEQ(1, ch, band, b, 0));
}

BSTM Op(int code, int arg)
{
    return BuildFrame(CM_MCS_CMD(1, static_cast<uint8_t>(code), static_cast<uint8_t>(arg)));
}
BSTM Levels()
{
    return BuildFrame(CM_MCS_CMD(1, proto::kLevels));
}

// The first Queue call finds the queue idle and returns its frame to send at once. Later calls
// return nothing and wait, and Frames() lists only the waiting frames, never the outstanding one.
// In the burst case 5 rounds of 9 channels queue 45 frames; 9 remain, in channel order, each
// carrying round 4's value 40 + ch.
TEST(LSendQueue, AnEditReplacesTheQueuedEditOfItsTargetInPlace)
{
    struct Case {
        const char* name;
        std::vector<Q> after; // handed in while a request is outstanding
        std::vector<BSTM> want;
    } cases[] = {
        {"ten gains of one channel leave the newest",
         [] {
             std::vector<Q> v;
             for (int i = 1; i <= 10; ++i)
                 v.push_back({"gain", Gain(3, i), false});
             return v;
         }(),
         {Gain(3, 10)}},
        {"gain, mute, gain: the newer gain takes the first one's place",
         {{"g", Gain(3, 1), false}, {"m", Mute(3, 1), false}, {"g", Gain(3, 2), false}},
         {Gain(3, 2), Mute(3, 1)}},
        {"gain of another channel is kept",
         {{"g3", Gain(3, 1), false}, {"g4", Gain(4, 2), false}},
         {Gain(3, 1), Gain(4, 2)}},
        {"gain of another device id is kept",
         {{"id1", Gain(3, 1), false}, {"id2", BuildFrame(CM_MCS_GAIN(2, 3, 2)), false}},
         {Gain(3, 1), BuildFrame(CM_MCS_GAIN(2, 3, 2))}},
        {"peq of another band is kept, a band's newer value stays in its place",
         {{"b0", Peq(0, 0, 5), false},
          {"b1", Peq(0, 1, 6), false},
          {"b0", Peq(0, 0, 7), false},
          {"b1", Peq(0, 1, 8), false}},
         {Peq(0, 0, 7), Peq(0, 1, 8)}},
        {"peq band of another channel is kept",
         {{"c0", Peq(0, 2, 5), false}, {"c1", Peq(1, 2, 6), false}},
         {Peq(0, 2, 5), Peq(1, 2, 6)}},
        {"a queued gain is never replaced by a peq",
         {{"g", Gain(3, 1), false}, {"p", Peq(0, 0, 1), true}, {"p", Peq(0, 0, 2), false}},
         {Gain(3, 1), Peq(0, 0, 1), Peq(0, 0, 2)}},
        {"an edit never moves across an operation",
         {{"g", Gain(3, 1), false},
          {"store", Op(proto::kStore, 4), true},
          {"g", Gain(3, 2), false},
          {"g", Gain(3, 3), false}},
         {Gain(3, 1), Op(proto::kStore, 4), Gain(3, 3)}},
        {"an edit appended as an operation is neither replaced nor replaces",
         {{"g", Gain(3, 1), false},
          {"m", Mute(3, 1), true},
          {"g", Gain(3, 2), false},
          {"m", Mute(3, 2), true}},
         {Gain(3, 1), Mute(3, 1), Gain(3, 2), Mute(3, 2)}},
        {"operations are never merged",
         {{"recall", Op(proto::kRecall, 2), true},
          {"recall", Op(proto::kRecall, 2), true},
          {"block", Op(proto::kReadBlock, 1), true},
          {"block", Op(proto::kReadBlock, 1), true},
          {"bye", Op(proto::kDisconnect, 0), true}},
         {Op(proto::kRecall, 2), Op(proto::kRecall, 2), Op(proto::kReadBlock, 1), Op(proto::kReadBlock, 1),
          Op(proto::kDisconnect, 0)}},
        {"a level request between two gains does not stop the replacement",
         {{"g", Gain(3, 1), false}, {"l", Levels(), false}, {"g", Gain(3, 2), false}},
         {Gain(3, 2), Levels()}},
        {"level requests merge only back to back",
         {{"l", Levels(), false}, {"l", Levels(), false}, {"g", Gain(3, 1), false}, {"l", Levels(), false}},
         {Levels(), Gain(3, 1), Levels()}},
        {"a burst to many targets keeps one frame each, in first order, with the last values",
         [] {
             std::vector<Q> v;
             for (int round = 0; round < 5; ++round)
                 for (int ch = 0; ch < 9; ++ch)
                     v.push_back({"gain", Gain(ch, round * 10 + ch), false});
             return v;
         }(),
         [] {
             std::vector<BSTM> v;
             for (int ch = 0; ch < 9; ++ch)
                 v.push_back(Gain(ch, 40 + ch));
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LSendQueue q;
        // This frame is queued with noCoalesce, and even though it has channel 0 the burst case's
        // channel-0 gains still wait behind it. Its only job is to make the queue busy, so
        // everything after it waits.
        ASSERT_TRUE(q.Queue(Gain(0, 0), true).has_value()); // outstanding
        for (const Q& e : c.after)
            EXPECT_FALSE(q.Queue(e.frame, e.noCoalesce).has_value());
        EXPECT_EQ(std::vector<BSTM>(q.Frames().begin(), q.Frames().end()), c.want);
    }
}

// Next hands out the next waiting frame once a reply has come, and only a queue with nothing
// outstanding sends on Queue directly.
TEST(LSendQueue, NextHandsFramesInOrderAndEndsBusy)
{
    LSendQueue q;
    EXPECT_TRUE(q.Queue(Gain(3, 1), false).has_value());
    EXPECT_TRUE(q.Busy());
    q.Queue(Gain(3, 2), false);
    EXPECT_EQ(q.Next(), Gain(3, 2));
    // The sent frame is no longer replaceable: the next edit queues behind the outstanding one.
    q.Queue(Gain(3, 3), false);
    // Gain(3,3) cannot replace Gain(3,2) because that frame is already on the wire, so it waits as
    // the one frame in the queue.
    EXPECT_EQ(q.Size(), 1u);
    EXPECT_EQ(q.Next(), Gain(3, 3));
    EXPECT_FALSE(q.Next().has_value());
    EXPECT_FALSE(q.Busy());
    EXPECT_TRUE(q.Queue(Gain(3, 4), false).has_value());
}

// Before the last wait of a link only the polls go: the edits and operations stay, in their order, and
// a gain queued after the drop still replaces its waiting edit.
TEST(LSendQueue, DroppingTheRequestsKeepsTheEditsAndOperationsInOrder)
{
    // An idle poll is a request that DropRequests removes, just like a level request.
    const BSTM idle = BuildFrame(CM_MCS_CMD(1, proto::kIdle));
    LSendQueue q;
    ASSERT_TRUE(q.Queue(Levels(), false).has_value()); // outstanding: stays with the link
    for (const Q& e : std::vector<Q>{{"g3", Gain(3, 1), false},
                                     {"l", Levels(), false},
                                     {"copy", Op(proto::kCopy, 1), true},
                                     {"g4", Gain(4, 2), false},
                                     {"idle", idle, false},
                                     {"g5", Gain(5, 3), false},
                                     {"l", Levels(), false}})
        q.Queue(e.frame, e.noCoalesce);
    // Only the waiting polls go. The outstanding Levels stays, so the queue is still busy
    // afterwards.
    q.DropRequests();
    EXPECT_EQ(std::vector<BSTM>(q.Frames().begin(), q.Frames().end()),
              (std::vector<BSTM>{Gain(3, 1), Op(proto::kCopy, 1), Gain(4, 2), Gain(5, 3)}));
    EXPECT_TRUE(q.Busy());
    // Gain(4,9) takes Gain(4,2)'s place in the middle of the queue, and the disconnect is appended
    // after Gain(5,3).
    q.Queue(Gain(4, 9), false);
    q.Queue(Op(proto::kDisconnect, 0), true);
    EXPECT_EQ(std::vector<BSTM>(q.Frames().begin(), q.Frames().end()),
              (std::vector<BSTM>{Gain(3, 1), Op(proto::kCopy, 1), Gain(4, 9), Gain(5, 3),
                                 Op(proto::kDisconnect, 0)}));
}

// The polls go from wherever they wait, the head of the queue among them, and what stays keeps its order
// and its kind: an edit queued after the drop still replaces its waiting edit.
TEST(LSendQueue, DroppingTheRequestsTakesThemFromEveryPlace)
{
    const BSTM idle = BuildFrame(CM_MCS_CMD(1, proto::kIdle));
    struct Case {
        const char* name;
        std::vector<Q> queued;
        std::vector<BSTM> kept;
    };
    const Case cases[] = {
        {"a poll at the head", {{"l", Levels(), false}, {"g3", Gain(3, 1), false}}, {Gain(3, 1)}},
        {"polls alone", {{"l", Levels(), false}, {"idle", idle, false}}, {}},
        {"a poll at each end",
         {{"idle", idle, false},
          {"copy", Op(proto::kCopy, 1), true},
          {"g3", Gain(3, 1), false},
          {"l", Levels(), false}},
         {Op(proto::kCopy, 1), Gain(3, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LSendQueue q;
        // A copy operation is outstanding, so every frame in the case waits and can be dropped.
        ASSERT_TRUE(q.Queue(Op(proto::kCopy, 2), true).has_value()); // outstanding
        for (const Q& e : c.queued)
            q.Queue(e.frame, e.noCoalesce);
        q.DropRequests();
        EXPECT_EQ(std::vector<BSTM>(q.Frames().begin(), q.Frames().end()), c.kept);
        // If Gain(3,1) survived the drop, Gain(3,9) must replace it in place; otherwise it lands
        // at the end. In "polls alone" the queue was left empty, so the result is just Gain(3,9).
        q.Queue(Gain(3, 9), false);
        std::vector<BSTM> want = c.kept;
        const auto g3 = std::find(want.begin(), want.end(), Gain(3, 1));
        if (g3 != want.end())
            *g3 = Gain(3, 9);
        else
            want.push_back(Gain(3, 9));
        EXPECT_EQ(std::vector<BSTM>(q.Frames().begin(), q.Frames().end()), want);
    }
}

// A reply answers its request when its code, and the address it repeats, say so (a reply of the code
// cut short of the address answers too); the answers of setters and steps are acknowledgements; a
// request whose answer is not read takes any frame but one that names another request.
TEST(LSendQueue, AReplyAnswersTheRequestItsCodeAndAddressName)
{
    struct Case {
        const char* name;
        BSTM request, reply;
        bool answers;
    };
    const Case cases[] = {
        {"block 4 by block 4", Reply(1, 39, {4}), Reply(1, 36, {4, 9, 9}), true},
        {"block 5 by block 4", Reply(1, 39, {5}), Reply(1, 36, {4, 9, 9}), false},
        {"block by an acknowledgement", Reply(1, 39, {5}), Reply(1, 1), false},
        {"block by an empty block reply", Reply(1, 39, {5}), Reply(1, 36), true},
        {"name 3 by name 3", Reply(1, 41, {3}), Reply(1, 41, {3, 'A'}), true},
        {"name 3 by name 2", Reply(1, 41, {3}), Reply(1, 41, {2, 'A'}), false},
        {"chunk 7 by chunk 6", Reply(1, 37, {7, 0, 1}), Reply(1, 37, {6}), false},
        {"chunk 7 by an empty chunk acknowledgement", Reply(1, 37, {7, 0, 1}), Reply(1, 37), true},
        {"name 3 by an empty name reply", Reply(1, 41, {3}), Reply(1, 41), true},
        {"levels by levels", Reply(1, 64), Reply(1, 64, BSTM(38, 0)), true},
        {"levels by an acknowledgement", Reply(1, 64), Reply(1, 1), false},
        {"gain by an acknowledgement", Gain(3, 1), Reply(1, 1), true},
        {"gain by levels", Gain(3, 1), Reply(1, 64, BSTM(38, 0)), false},
        {"idle poll by an acknowledgement", Reply(1, 18), Reply(1, 1), true},
        {"identity by identity", Reply(1, 19), Reply(1, 19, {'M'}), true},
        {"identity by an acknowledgement", Reply(1, 19), Reply(1, 1), false},
        {"disconnect by an acknowledgement", Reply(1, 17), Reply(1, 1), true},
        {"disconnect by its own code", Reply(1, 17), Reply(1, 17), true},
        {"disconnect by a code no request names", Reply(1, 17), Reply(1, 99), true},
        {"disconnect by levels", Reply(1, 17), Reply(1, 64, BSTM(38, 0)), false},
        {"disconnect by a status reply", Reply(1, 17), Reply(1, 44, {0}), false},
        {"disconnect by a block", Reply(1, 17), Reply(1, 36, {4}), false},
        {"lock by an acknowledgement", Reply(1, 47, {1, 2, 3, 4}), Reply(1, 1), true},
        {"lock by levels", Reply(1, 47, {1, 2, 3, 4}), Reply(1, 64, BSTM(38, 0)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CanAnswer is static and compares the two frames only, with no queue state involved.
        EXPECT_EQ(LSendQueue::CanAnswer(c.request, c.reply), c.answers);
    }
}

TEST(LTrafficLog, LinesHaveThePrefixAndTwoDigitsAndABlankPerByte)
{
    // The first nine bytes are one frame with len 1, and 0xEE trails after it.
    const uint8_t bytes[] = {0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11, 0xEE};
    // A count of 3 prints only the first three bytes, each as two uppercase hex digits followed by
    // a space, after the given prefix.
    EXPECT_EQ(BuildLogLine("NET W ", bytes, 3), "NET W 10 02 00 ");
    // true gives W and false gives R. The byte follows in two hex digits, then two blanks.
    EXPECT_EQ(UsbLogPrefix(true, 0), "USB W 00  ");
    EXPECT_EQ(UsbLogPrefix(false, 0x0A), "USB R 0A  ");
    EXPECT_EQ(FrameExtent(bytes, sizeof bytes), 9u); // len 1: 9 bytes, the trailing byte left out
    EXPECT_EQ(FrameExtent(bytes, 4), 4u);            // no length byte: never read past the end
    // The length byte 0x40 asks for 72 bytes, but only 6 are present, so the extent stops at the
    // buffer's end.
    const uint8_t longLen[] = {0x10, 0x02, 0x00, 0x01, 0x40, 0x01};
    EXPECT_EQ(FrameExtent(longLen, sizeof longLen), sizeof longLen);
}

} // namespace
