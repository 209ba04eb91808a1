/*
 * Drives the test device end to end with GoogleTest: in-process over loopback TCP, a
 * pseudo-terminal and a HID socket pair, then as a separate program started with command lines.
 * Each test starts its own TestDevice, connects a TestLink from the helpers as the editor's end,
 * sends frames built by BuildFrame and checks both the bytes read back and what the device
 * recorded (ReceivedFrames, Connections, Image). The fault tests set DeviceFaults before starting,
 * because counts such as SilentAfter, LateFrame and DropAfter restart with each new link. The
 * program tests read the first line the child prints ("PORT n" or "PTY path") to find where to
 * connect.
 */
#include "TestDevice.h"
#include "DeviceLinkHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace morvex_device
{
namespace
{

// Upper bound for every wait on the device or the link; tests that expect silence use much shorter
// reads.
constexpr int kWaitMs = 5000;
// One HID report of 65 bytes: the report id plus 64 bytes, which is what a read returns once the
// id is stripped.
constexpr int kReportLength = 65;

// A connect and an identity request, as the editor's handshake sends them.
void ExpectHandshake(TestLink& link, uint8_t id = 1)
{
    // Code 16 is the connect request and 19 the identity request; each reply must carry the id the
    // device was built with.
    const LCmd connect(link.Request(CM_MCS_CMD(id, 16)));
    EXPECT_EQ(connect.GetCode(), 16);
    EXPECT_EQ(connect.GetId(), id);
    const LCmd identity(link.Request(CM_MCS_CMD(id, 19)));
    EXPECT_EQ(identity.GetCode(), 19);
    EXPECT_EQ(identity.GetId(), id);
    EXPECT_EQ(std::string(identity.GetPayload().begin(), identity.GetPayload().end()), "MORVEX V010");
}

// Device id 3 checks that replies carry the device's own id and not the default of 1.
TEST(TestDeviceLink, AnswersOverTcp)
{
    TestDevice device(3);
    std::string error;
    ASSERT_TRUE(device.StartTcp(0, &error)) << error;
    ASSERT_NE(device.Port(), 0);
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    ExpectHandshake(link, 3);
    EXPECT_EQ(device.ReceivedCodes(), (std::vector<uint8_t>{16, 19}));
    // The first received frame must match what BuildFrame makes byte for byte, so nothing was
    // added or dropped on the way in.
    EXPECT_EQ(device.ReceivedFrames().front(), BuildFrame(CM_MCS_CMD(3, 16)));
    EXPECT_EQ(device.Connections(), 1);

    // A second link after the first closes is served as well.
    link.Close();
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    ExpectHandshake(link, 3);
    // Waits, because the device may not have counted the second accept yet when the handshake
    // returns.
    EXPECT_TRUE(device.WaitForConnections(2, kWaitMs));
}

TEST(TestDeviceLink, AnswersOverPty)
{
    TestDevice device;
    std::string error;
    ASSERT_TRUE(device.StartPty(&error)) << error;
    // rfind with position 0 succeeds only when the path starts with "/dev/pts/", so it works as a
    // starts-with test.
    ASSERT_EQ(device.PtyPath().rfind("/dev/pts/", 0), 0u) << device.PtyPath();
    TestLink link;
    ASSERT_TRUE(link.OpenPty(device.PtyPath()));
    ExpectHandshake(link);
    // Bytes a terminal would translate pass unchanged: 0x03, 0x11, 0x13, 0x0A, 0x0D.
    const BSTM raw = link.Request(CM_MCS_GAIN(1, 0x0D, 0x1311));
    EXPECT_EQ(LCmd(raw).GetCode(), 1);
    // Comparing the stored frame with a freshly built one proves that no byte was translated going
    // in either.
    EXPECT_EQ(device.ReceivedFrames().back(), BuildFrame(CM_MCS_GAIN(1, 0x0D, 0x1311)));
    // The editor may close and open the port again.
    link.Close();
    ASSERT_TRUE(link.OpenPty(device.PtyPath()));
    ExpectHandshake(link);
}

TEST(TestDeviceLink, AnswersHidReports)
{
    TestDevice device;
    std::string error;
    const int fd = device.StartHidPair(kReportLength, &error);
    ASSERT_GE(fd, 0) << error;
    TestLink link;
    link.AdoptHid(fd, kReportLength);
    ASSERT_TRUE(link.Send(BuildFrame(CM_MCS_CMD(1, 16))));
    // A single read returns one whole padded report: 65 bytes less the report id gives 64.
    const BSTM report = link.ReadOnce(kWaitMs);
    ASSERT_EQ(report.size(), static_cast<size_t>(kReportLength - 1)); // padded, id stripped
    // The first 9 bytes are taken as the reply frame, since a reply with an empty payload is 9
    // bytes long and the rest is padding.
    EXPECT_EQ(LCmd(BSTM(report.begin(), report.begin() + 9)).GetCode(), 16);
    ExpectHandshake(link);
    // The longest reply, a block of 50 bytes, fits one report.
    const LCmd block(link.Request(CM_MCS_CMD(1, 39, 21)));
    EXPECT_EQ(block.GetCode(), 36);
    // The 51-byte payload has to fit one 64-byte report together with the frame's own bytes.
    EXPECT_EQ(block.GetPayload().size(), 51u);
}

TEST(TestDeviceLink, StateIsSharedWithTheTest)
{
    TestDevice device;
    ASSERT_TRUE(device.StartTcp(0));
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    link.Request(CM_MCS_GAIN(1, 4, 123));
    // The gain write changes the same memory that Image() copies under the device's lock.
    EXPECT_EQ(device.Image().outputs[1].gain, 123);

    device.SetLock(true, "ABCD");
    EXPECT_EQ(LCmd(link.Request(CM_MCS_CMD(1, 44))).GetPayload()[5], 1);
    device.SetIdentity("MORVEX V011");
    // "MORVEX V011" has '1' at index 10, where the default identity "MORVEX V010" has '0', so this
    // byte shows that SetIdentity took effect.
    EXPECT_EQ(LCmd(link.Request(CM_MCS_CMD(1, 19))).GetPayload()[10], '1');
    std::array<float, kLevelSlots> levels{};
    levels[4] = 1.0f;
    device.SetLevels(levels, 0);
    const LCmd level(link.Request(CM_MCS_CMD(1, 64)));
    ASSERT_EQ(level.GetPayload().size(), 38u);
    EXPECT_EQ(level.GetPayload()[13], 0x3F);
    // WithState returns whatever the lambda returns, here read under the device's lock.
    EXPECT_EQ(device.WithState([](DeviceState& s) { return s.Locked; }), true);
}

struct FaultCase {
    const char* name;
    DeviceFaults faults;
};

TEST(TestDeviceFaults, SilenceAlwaysOrAfterN)
{
    TestDevice device;
    DeviceFaults faults;
    // 0 means no frame on this link is ever answered, though each is still recorded.
    faults.SilentAfter = 0;
    device.SetFaults(faults);
    ASSERT_TRUE(device.StartTcp(0));
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    ASSERT_TRUE(link.Send(BuildFrame(CM_MCS_CMD(1, 16))));
    ASSERT_TRUE(device.WaitForFrames(1, kWaitMs));
    // 200 ms with nothing read is taken as silence.
    EXPECT_TRUE(link.ReadFrames(1, 200).empty());

    faults.SilentAfter = 2;
    device.SetFaults(faults);
    link.Close();
    // A new link restarts the count, so with SilentAfter = 2 the first two requests are answered
    // again.
    ASSERT_TRUE(link.ConnectTcp(device.Port())); // counts start again with the link
    EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 16)).empty());
    EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 19)).empty());
    EXPECT_TRUE(link.Request(CM_MCS_CMD(1, 44), 200).empty());
    // Four frames over both links: one on the first link and three on the second, the third of
    // which got no answer.
    EXPECT_TRUE(device.WaitForFrames(4, kWaitMs)); // heard, not answered
}

TEST(TestDeviceFaults, SlowReplyComesLate)
{
    TestDevice device;
    DeviceFaults faults;
    faults.ReplyDelayMs = 400;
    device.SetFaults(faults);
    ASSERT_TRUE(device.StartTcp(0));
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    ASSERT_TRUE(link.Send(BuildFrame(CM_MCS_CMD(1, 16))));
    ASSERT_TRUE(device.WaitForFrames(1, kWaitMs));
    // 20 ms is well within the 400 ms delay, so nothing may have arrived yet.
    EXPECT_TRUE(link.ReadFrames(1, 20).empty()); // a delay can only make it later
    const auto frames = link.ReadFrames(1, kWaitMs);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(LCmd(frames[0]).GetCode(), 16);
}

TEST(TestDeviceFaults, SplitReplyArrivesInPieces)
{
    TestDevice device;
    DeviceFaults faults;
    // The identity reply is 20 bytes (9 of framing and 11 of payload), so it goes out as 5 pieces
    // of 4 bytes with 50 ms between them.
    faults.ChunkSize = 4;
    faults.ChunkPauseMs = 50;
    device.SetFaults(faults);
    ASSERT_TRUE(device.StartTcp(0));
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    ASSERT_TRUE(link.Send(BuildFrame(CM_MCS_CMD(1, 19))));
    BSTM all;
    int reads = 0;
    while (all.size() < 20) {
        const BSTM piece = link.ReadOnce(kWaitMs);
        ASSERT_FALSE(piece.empty());
        all.insert(all.end(), piece.begin(), piece.end());
        ++reads;
    }
    // Only two reads are required, because pieces that arrive close together may be read in one
    // go.
    EXPECT_GE(reads, 2); // a busy reader may find pieces joined
    EXPECT_EQ(all, BuildReplyFrame(1, 19, BSTM{'M', 'O', 'R', 'V', 'E', 'X', ' ', 'V', '0', '1', '0'}));
}

TEST(TestDeviceFaults, RepliesThatTheEditorMustRefuseOrSkip)
{
    const BSTM identity{'M', 'O', 'R', 'V', 'E', 'X', ' ', 'V', '0', '1', '0'};
    // Zeroes the third- and second-last bytes, where BrokenFrames damages the end markers, and
    // expects exactly this frame.
    BSTM broken = BuildReplyFrame(1, 19, identity);
    broken[broken.size() - 3] = 0;
    broken[broken.size() - 2] = 0;
    BSTM garbled{0xEE, 0x10, 0x99};
    const BSTM good = BuildReplyFrame(1, 19, identity);
    // The garbage bytes are written immediately before an otherwise intact reply.
    garbled.insert(garbled.end(), good.begin(), good.end());

    struct Case {
        const char* name;
        DeviceFaults faults;
        BSTM bytes;
    };
    DeviceFaults otherId;
    otherId.ReplyId = 9;
    DeviceFaults garbage;
    garbage.Garbage = {0xEE, 0x10, 0x99};
    DeviceFaults brokenFrames;
    brokenFrames.BrokenFrames = true;
    const Case cases[] = {
        {"another device id", otherId, BuildReplyFrame(9, 19, identity)},
        {"garbage first", garbage, garbled},
        {"broken end markers", brokenFrames, broken},
    };
    // Each case gets a fresh device so that faults from one case do not carry over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice device;
        device.SetFaults(c.faults);
        ASSERT_TRUE(device.StartTcp(0));
        TestLink link;
        ASSERT_TRUE(link.ConnectTcp(device.Port()));
        ASSERT_TRUE(link.Send(BuildFrame(CM_MCS_CMD(1, 19))));
        BSTM all;
        // Reads until as many bytes as expected have arrived, then compares them exactly, so extra
        // or damaged bytes both fail.
        while (all.size() < c.bytes.size()) {
            const BSTM piece = link.ReadOnce(kWaitMs);
            ASSERT_FALSE(piece.empty());
            all.insert(all.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(all, c.bytes);
    }
}

// A device with these faults on loopback TCP and the editor's end connected to it.
struct FaultyTcp {
    // Ok is false if the device cannot listen or the editor's end cannot connect; each test
    // asserts on it first.
    explicit FaultyTcp(const DeviceFaults& faults)
    {
        Device.SetFaults(faults);
        Ok = Device.StartTcp(0) && Link.ConnectTcp(Device.Port());
    }
    // Exactly n bytes, over as many reads as they take; fewer when the link goes quiet.
    BSTM Read(size_t n)
    {
        BSTM got;
        while (got.size() < n) {
            const BSTM piece = Link.ReadOnce(kWaitMs);
            // An empty read means the timeout passed or the link closed, so the result can come
            // back short.
            if (piece.empty()) {
                break;
            }
            got.insert(got.end(), piece.begin(), piece.end());
        }
        return got;
    }
    TestDevice Device;
    TestLink Link;
    bool Ok = false;
};

// The faults of the editor's fault suite: one late reply, one held until the next frame, one doubled
// reply, a half close that keeps the device listening, a rewritten reply, a flood of unsolicited
// replies and line noise.
// A flood of level replies nobody asked for; requests are still heard and answered.
void FloodStillAnswers()
{
    SCOPED_TRACE("flood");
    DeviceFaults faults;
    faults.Flood = true;
    FaultyTcp t(faults);
    ASSERT_TRUE(t.Ok);
    // The flood begins without any request being sent, because FloodFrom defaults to 0.
    const std::vector<BSTM> floods = t.Link.ReadFrames(20, kWaitMs);
    ASSERT_EQ(floods.size(), 20u);
    for (const BSTM& f : floods) {
        EXPECT_EQ(LCmd(f).GetCode(), 64);
    }
    // At least 20, since the counter goes up as each write starts, possibly ahead of what the
    // editor has read.
    EXPECT_GE(t.Device.FloodWritten(), 20u);
    // Requests are still heard and answered, behind what the socket already holds.
    ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 16))));
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    // Flood replies queued before the request come out first, so frames are read one at a time
    // until the code-16 answer turns up.
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        const std::vector<BSTM> more = t.Link.ReadFrames(1, kWaitMs);
        answered = !more.empty() && LCmd(more[0]).GetCode() == 16;
    }
    EXPECT_TRUE(answered);
}

// Line noise; requests are still heard and answered amid it.
void NoiseStillAnswers(const BSTM& connected)
{
    SCOPED_TRACE("line noise");
    DeviceFaults faults;
    faults.Noise = true;
    FaultyTcp t(faults);
    ASSERT_TRUE(t.Ok);
    // A single read may return more than is asked for, so at least 256 bytes come back.
    const BSTM noise = t.Read(256);
    ASSERT_GE(noise.size(), 256u);
    EXPECT_EQ(std::count(noise.begin(), noise.end(), 0x10), 0) << "a byte that can begin a frame";
    EXPECT_GE(t.Device.NoiseWritten(), noise.size());
    // Noise takes the place of the flood's replies, so no unsolicited level reply may be counted.
    EXPECT_EQ(t.Device.FloodWritten(), 0u);
    // Requests are still heard and answered amid the noise.
    EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 16), kWaitMs), connected);
}

// A reply's bytes rewritten: what Rewrite made goes out in its place.
void RewrittenInPlaceOfTheReply(const BSTM& connected)
{
    SCOPED_TRACE("rewritten");
    const BSTM header{0x10, 0x02, 0x01, 0x00, 0x00};
    DeviceFaults faults;
    // Only the identity reply is replaced, by five bytes; every other reply passes through
    // unchanged.
    faults.Rewrite = [header](const LCmd& request, const BSTM& reply) {
        return request.GetCode() == 19 ? header : reply;
    };
    FaultyTcp t(faults);
    ASSERT_TRUE(t.Ok);
    ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 19))));
    // Only the five rewritten bytes go out, with no remainder of the real reply.
    EXPECT_EQ(t.Read(header.size()), header);
    EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 16)), connected);
}

TEST(TestDeviceFaults, LateDoubledHalfClosedRewrittenAndFlooding)
{
    // The reply to code 17 is the acknowledgement frame; code 16 answers with a connect frame with
    // an empty payload.
    const BSTM ack = BuildReplyFrame(1, kAckCode, {});
    const BSTM connected = BuildReplyFrame(1, 16, {});
    {
        SCOPED_TRACE("late");
        DeviceFaults faults;
        // Only the link's second frame waits an extra 300 ms; the first is answered at once.
        faults.LateFrame = 2;
        faults.LateMs = 300;
        FaultyTcp t(faults);
        ASSERT_TRUE(t.Ok);
        EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 16), kWaitMs), connected);
        ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 17))));
        EXPECT_TRUE(t.Link.ReadFrames(1, 50).empty()); // only this one is late
        EXPECT_EQ(t.Link.ReadFrames(1, kWaitMs), std::vector<BSTM>{ack});
    }
    {
        SCOPED_TRACE("held until the next frame");
        DeviceFaults faults;
        // The reply to frame 2 waits until frame 3 starts to arrive, or at most HoldMs (5000 ms by
        // default).
        faults.HoldFrames = {2};
        FaultyTcp t(faults);
        ASSERT_TRUE(t.Ok);
        EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 16), kWaitMs), connected);
        ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 17))));
        EXPECT_TRUE(t.Link.ReadFrames(1, 300).empty()); // however long it takes
        ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 17))));
        // Sending the third frame releases the held reply, so both acknowledgements then arrive in
        // order.
        EXPECT_EQ(t.Link.ReadFrames(2, kWaitMs), (std::vector<BSTM>{ack, ack}));
    }
    {
        SCOPED_TRACE("lost by its bytes");
        DeviceFaults faults;
        // Byte 5 of a frame holds its code; the size check stops short frames from being indexed.
        faults.Lose = [](const BSTM& frame) { return frame.size() > 5 && frame[5] == CM_MCS_GAIN::Code; };
        FaultyTcp t(faults);
        ASSERT_TRUE(t.Ok);
        const auto before = t.Device.Image();
        ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_GAIN(1, 2, 300))));
        EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 16)), connected); // the only answer
        EXPECT_EQ(t.Device.ReceivedCodes(), std::vector<uint8_t>{16});
        const auto after = t.Device.Image();
        // A byte-wise compare of the whole image shows that the lost gain write changed nothing.
        EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0); // neither taken nor answered
    }
    {
        SCOPED_TRACE("doubled, in one write");
        DeviceFaults faults;
        faults.DoubleFrames = {1};
        FaultyTcp t(faults);
        ASSERT_TRUE(t.Ok);
        ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 16))));
        BSTM both = connected;
        both.insert(both.end(), connected.begin(), connected.end());
        EXPECT_EQ(t.Read(both.size()), both);
        // Only frame 1 is listed in DoubleFrames, so the second frame's reply comes once.
        EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 17)), ack); // later frames once
    }
    {
        SCOPED_TRACE("half close");
        DeviceFaults faults;
        faults.HalfCloseAfter = 1;
        FaultyTcp t(faults);
        ASSERT_TRUE(t.Ok);
        EXPECT_EQ(t.Link.Request(CM_MCS_CMD(1, 16)), connected);
        bool eof = false;
        // After the first answer the device shuts its sending side, so the editor sees end of file
        // while its own writes still go through.
        t.Link.ReadOnce(kWaitMs, &eof);
        EXPECT_TRUE(eof);
        ASSERT_TRUE(t.Link.Send(BuildFrame(CM_MCS_CMD(1, 19))));
        EXPECT_TRUE(t.Device.WaitForFrames(2, kWaitMs)); // still listening
        // The device keeps reading after the half close, so the link counts as open.
        EXPECT_TRUE(t.Device.LinkOpen());
    }
    // Each helper asserts inside itself; ASSERT_NO_FATAL_FAILURE ends this test as soon as one of
    // them fails.
    ASSERT_NO_FATAL_FAILURE(RewrittenInPlaceOfTheReply(connected));
    ASSERT_NO_FATAL_FAILURE(FloodStillAnswers());
    ASSERT_NO_FATAL_FAILURE(NoiseStillAnswers(connected));
}

TEST(TestDeviceFaults, DropsTheLinkAfterNFrames)
{
    TestDevice device;
    DeviceFaults faults;
    faults.DropAfter = 2;
    device.SetFaults(faults);
    ASSERT_TRUE(device.StartTcp(0));
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 16)).empty());
    EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 19)).empty());
    bool eof = false;
    // After its second answer the device closes the link, so the next read ends in end of file.
    link.ReadOnce(kWaitMs, &eof);
    EXPECT_TRUE(eof);
    // The device takes the next link.
    ASSERT_TRUE(link.ConnectTcp(device.Port()));
    EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 16)).empty());
}

// A short reply: the chosen code loses its payload past the bytes kept, on the first links only.
TEST(TestDeviceFaults, ShortReplyOnTheFirstLinks)
{
    TestDevice device;
    DeviceFaults faults;
    faults.ShortReplyCode = 34;
    faults.ShortReplyBytes = 5;
    // Only the device's first link cuts replies to code 34 down to 5 payload bytes.
    faults.ShortReplyLinks = 1;
    device.SetFaults(faults);
    ASSERT_TRUE(device.StartTcp(0));
    const auto dumpPayload = [&](TestLink& link) {
        return LCmd(link.Request(CM_MCS_CMD(1, 34))).GetPayload().size();
    };
    {
        TestLink link;
        ASSERT_TRUE(link.ConnectTcp(device.Port()));
        EXPECT_EQ(dumpPayload(link), 5u);
        // The reply to code 20 keeps its full one-byte payload.
        EXPECT_EQ(LCmd(link.Request(CM_MCS_CMD(1, 20))).GetPayload().size(), 1u) << "other codes whole";
    }
    ASSERT_TRUE(device.WaitForConnections(1, kWaitMs));
    TestLink next;
    ASSERT_TRUE(next.ConnectTcp(device.Port()));
    // Waiting for two connections makes sure the request is served on the device's second link,
    // where ShortReplyLinks = 1 no longer applies.
    ASSERT_TRUE(device.WaitForConnections(2, kWaitMs));
    EXPECT_EQ(dumpPayload(next), 20u) << "the second link is served whole";
}

TEST(TestDeviceFaults, DroppedPtyAndHidLinksAreGone)
{
    DeviceFaults faults;
    // The link drops right after its first answer.
    faults.DropAfter = 1;
    {
        TestDevice device;
        device.SetFaults(faults);
        ASSERT_TRUE(device.StartPty());
        TestLink link;
        ASSERT_TRUE(link.OpenPty(device.PtyPath()));
        EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 16)).empty());
        bool eof = false;
        link.ReadOnce(kWaitMs, &eof);
        EXPECT_TRUE(eof); // hang-up: reads end
    }
    {
        TestDevice device;
        device.SetFaults(faults);
        // Over the HID pair, closing the device's end gives the editor's end an end of file.
        const int fd = device.StartHidPair(kReportLength);
        ASSERT_GE(fd, 0);
        TestLink link;
        link.AdoptHid(fd, kReportLength);
        EXPECT_FALSE(link.Request(CM_MCS_CMD(1, 16)).empty());
        bool eof = false;
        link.ReadOnce(kWaitMs, &eof);
        EXPECT_TRUE(eof);
    }
}

TEST(TestDeviceFaults, StopNeverHangs)
{
    // Waiting out a long delay.
    {
        TestDevice device;
        DeviceFaults faults;
        // The delay is 600000 ms, ten minutes, so Stop must wake the thread from inside the wait.
        faults.ReplyDelayMs = 600000;
        device.SetFaults(faults);
        ASSERT_TRUE(device.StartTcp(0));
        TestLink link;
        ASSERT_TRUE(link.ConnectTcp(device.Port()));
        ASSERT_TRUE(link.Send(BuildFrame(CM_MCS_CMD(1, 16))));
        ASSERT_TRUE(device.WaitForFrames(1, kWaitMs));
        device.Stop();
        EXPECT_FALSE(device.LinkOpen());
    }
    // Writing to a peer that never reads.
    {
        TestDevice device;
        const int fd = device.StartHidPair(kReportLength);
        ASSERT_GE(fd, 0);
        const BSTM request = BuildFrame(CM_MCS_CMD(1, 39, 0));
        BSTM report{0};
        report.insert(report.end(), request.begin(), request.end());
        report.resize(kReportLength, 0);
        // Non-blocking sends until the socket buffer refuses, so the device's replies pile up
        // unread and its writes block.
        for (int i = 0; i < 2000; ++i) {
            if (::send(fd, report.data(), report.size(), MSG_DONTWAIT) < 0) {
                break;
            }
        }
        // The result is ignored; waiting only gives the device time to get stuck in a write before
        // Stop is called.
        device.WaitForFrames(10, kWaitMs);
        device.Stop();
        ::close(fd);
    }
    // Never started, and stopped twice.
    TestDevice idle;
    // Stop must return even though no thread was started, and a second call must be harmless.
    idle.Stop();
    idle.Stop();
}

// The program, as a child process.
TEST(TestDeviceProgram, AnswersOnTcpAndPty)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* prefix;
    };
    const Case cases[] = {
        {"tcp", {MORVEX_TEST_DEVICE_PROGRAM, "--tcp", "0", "--id", "4"}, "PORT "},
        {"pty", {MORVEX_TEST_DEVICE_PROGRAM, "--pty", "--id", "4"}, "PTY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child;
        ASSERT_TRUE(child.Start(c.args));
        const std::string line = child.ReadLine(kWaitMs);
        ASSERT_EQ(line.rfind(c.prefix, 0), 0u) << line;
        // What follows the prefix is either the port number or the pty path.
        const std::string where = line.substr(std::string(c.prefix).size());
        TestLink link;
        if (std::string(c.prefix) == "PORT ") {
            ASSERT_TRUE(link.ConnectTcp(std::stoi(where)));
        } else {
            ASSERT_TRUE(link.OpenPty(where));
        }
        ExpectHandshake(link, 4);
        child.Terminate();
        // After Terminate the child is expected to exit with status 0.
        EXPECT_EQ(child.WaitExit(kWaitMs), 0);
    }
}

TEST(TestDeviceProgram, MisbehavesOnRequest)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({MORVEX_TEST_DEVICE_PROGRAM, "--tcp", "0", "--reply-id", "9", "--identity",
                             "OTHER", "--drop-after", "2"}));
    const std::string line = child.ReadLine(kWaitMs);
    ASSERT_EQ(line.rfind("PORT ", 0), 0u) << line;
    TestLink link;
    // substr(5) skips "PORT ", which is five characters long.
    ASSERT_TRUE(link.ConnectTcp(std::stoi(line.substr(5))));
    // --reply-id 9 makes replies carry id 9 even though the request was sent to id 1.
    EXPECT_EQ(LCmd(link.Request(CM_MCS_CMD(1, 16))).GetId(), 9);
    const LCmd identity(link.Request(CM_MCS_CMD(1, 19)));
    EXPECT_EQ(std::string(identity.GetPayload().begin(), identity.GetPayload().end()), "OTHER");
    bool eof = false;
    // --drop-after 2 closes the link after the identity reply.
    link.ReadOnce(kWaitMs, &eof);
    EXPECT_TRUE(eof);
}

// Another loopback address, as an editor that types its address reaches it on the fixed port; every
// frame received is logged in hex, one per line.
TEST(TestDeviceProgram, ListensOnAnotherLoopbackAddressAndLogsFrames)
{
    const std::string log = ::testing::TempDir() + "device-frames.log";
    // Removes any log left by an earlier run, so the first line read must come from this child.
    std::remove(log.c_str());
    ChildProcess child;
    ASSERT_TRUE(child.Start({MORVEX_TEST_DEVICE_PROGRAM, "--tcp", "0", "--host", "127.0.3.9", "--log", log}));
    const std::string line = child.ReadLine(kWaitMs);
    ASSERT_EQ(line.rfind("PORT ", 0), 0u) << line;
    const int port = std::stoi(line.substr(5));
    TestLink wrong;
    EXPECT_FALSE(wrong.ConnectTcp(port)) << "listens on 127.0.0.1 too";
    TestLink link;
    ASSERT_TRUE(link.ConnectTcp(port, 0x7F000309));
    ExpectHandshake(link, 1);
    child.Terminate();
    EXPECT_EQ(child.WaitExit(kWaitMs), 0);
    std::ifstream in(log);
    std::string first;
    ASSERT_TRUE(std::getline(in, first));
    std::string expected;
    for (uint8_t b : BuildFrame(CM_MCS_CMD(1, 16))) {
        char hex[4];
        // Each byte is written as two hex digits and a space; the 4-byte buffer also holds the
        // terminating NUL, and the expected line keeps its trailing space.
        std::snprintf(hex, sizeof hex, "%02X ", b);
        expected += hex;
    }
    EXPECT_EQ(first, expected) << "the first frame of the handshake";
}

// A test that dies without its clean-up leaves no device behind: the device ends with the thread
// that started it.
TEST(TestDeviceProgram, EndsWithTheThreadThatStartedIt)
{
    ChildProcess child;
    std::string line;
    // The child is started and its first line read on a thread that ends immediately afterwards.
    std::thread starter([&] {
        if (child.Start({MORVEX_TEST_DEVICE_PROGRAM, "--tcp", "0"}))
            line = child.ReadLine(kWaitMs);
    });
    starter.join();
    ASSERT_EQ(line.rfind("PORT ", 0), 0u) << line;
    // Any result other than -1 means the child exited once its starting thread was gone.
    EXPECT_NE(child.WaitExit(kWaitMs), -1) << "the device outlived the thread that started it";
}

TEST(TestDeviceProgram, RefusesBadCommandLines)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {"no link", {}, "give --tcp PORT or --pty"},
        {"bad port", {"--tcp", "port"}, "is not a number"},
        {"unknown", {"--pty", "--serial", "/dev/ttyS0"}, "unknown option '--serial'"},
        {"late without its delay", {"--pty", "--late", "3"}, "option --late needs a value"},
        {"host off loopback", {"--tcp", "0", "--host", "10.0.0.1"}, "is not a loopback address"},
        {"host not an address", {"--tcp", "0", "--host", "localhost"}, "is not a loopback address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program path comes first, then the bad arguments.
        std::vector<std::string> args{MORVEX_TEST_DEVICE_PROGRAM};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess child;
        ASSERT_TRUE(child.Start(args));
        std::string errors;
        // Every refused command line exits with status 2 and writes both the reason and the usage
        // text to its error output.
        EXPECT_EQ(child.WaitExit(kWaitMs, &errors), 2);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_NE(errors.find("usage:"), std::string::npos);
    }
    ChildProcess help;
    ASSERT_TRUE(help.Start({MORVEX_TEST_DEVICE_PROGRAM, "--help"}));
    // --help prints the usage text on its first line and exits with status 0.
    EXPECT_EQ(help.ReadLine(kWaitMs).rfind("usage:", 0), 0u);
    EXPECT_EQ(help.WaitExit(kWaitMs), 0);
}

} // namespace
} // namespace morvex_device
