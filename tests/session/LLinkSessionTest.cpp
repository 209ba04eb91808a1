// The link session as the main window holds it: model, state machine and link core joined over
// loopback TCP to the test device, the machine's timers and the idle poll on the fake clock.
#include "session/LLinkSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RecordingView.h"
#include "SyncCoreRig.h"
#include "TestDevice.h"
#include "proto/Commands.h"
#include "runtime/Timer.h"

using testapp::PumpUntil;

namespace
{

using morvex_device::DeviceFaults;
using morvex_device::TestDevice;

// No reply time-out below this where none is meant (LLinkSession::LinkTimeoutFloorMs): a loaded machine
// may answer late.
constexpr int kLoadedFloorMs = 10000;

// The session, with the time-outs the machine asks of it recorded.
class RecordingSession : public LLinkSession
{
  public:
    using LLinkSession::LLinkSession;
    void SetLinkTimeout(int ms) override
    {
        Asked = ms;
        LLinkSession::SetLinkTimeout(ms);
    }
    int Asked = 0;
};

class Session : public ::testing::Test
{
  protected:
    void SetUp() override { testapp::EnsureCoreApp(); }

    // The session's own open over TCP, once the socket is connected; no time-out is meant unless the
    // test says otherwise (floor 0).
    bool Open(LLinkSession& session, int floorMs = kLoadedFloorMs)
    {
        session.LinkTimeoutFloorMs = floorMs;
        session.Core.ClientSocket.Address = "127.0.0.1";
        session.Core.ClientSocket.Port = Device.Port();
        session.Core.ClientSocket.SetActive(true);
        return PumpUntil([&] { return session.Core.ClientSocket.Connected(); }) && session.OpenNet();
    }

    fw::FakeTimerScope Clock;
    TestDevice Device;
    RecordingView View;
};

TEST_F(Session, JoinsModelMachineAndLinkAndRunsTheTimersOnTheService)
{
    Device.SetImage(SampleImage(8));
    ASSERT_TRUE(Device.StartTcp(0));
    RecordingSession session(View);
    ASSERT_TRUE(Open(session));
    EXPECT_TRUE(session.LinkOpen());
    EXPECT_EQ(session.LinkInterfaceName(), "NET");

    // The full read fills the model from the device; the read's time-out reaches the transport, floored.
    ASSERT_TRUE(PumpUntil(
        [&] { return session.Machine.Online() && !session.Machine.Busy() && View.LevelPoll; }, 30000));
    EXPECT_TRUE(View.HasEvent("online NET"));
    EXPECT_EQ(ImageBody(session.Unit.GetImage()), ImageBody(Device.Image()));
    EXPECT_EQ(session.Asked, 1000);
    EXPECT_EQ(session.Core.OpenTransport()->Timeout(), kLoadedFloorMs);

    // A model edit goes out through the session.
    session.Unit.SetGain(4, 123);
    ASSERT_TRUE(PumpUntil([&] { return Device.Image().outputs[1].gain == 123; }, 30000));

    // A new lock password: the lock setup closes 100 ms later; 300 ms after that the link ends, once
    // the device answered the disconnect behind the password.
    session.Machine.SetLockPassword("1234");
    Clock.Fake.Advance(99);
    EXPECT_FALSE(View.HasEvent("lock-setup-closed"));
    Clock.Fake.Advance(1);
    EXPECT_TRUE(View.HasEvent("lock-setup-closed"));
    Clock.Fake.Advance(299);
    EXPECT_TRUE(session.LinkOpen());
    ASSERT_TRUE(PumpUntil(
        [&] {
            Clock.Fake.Advance(1);
            return !session.LinkOpen();
        },
        5000));
    EXPECT_EQ(Device.ReceivedCodes().back(), proto::kDisconnect);
    EXPECT_TRUE(Device.WithState([](auto& s) { return s.Locked; }));
    EXPECT_TRUE(View.HasEvent("link-closed"));
    EXPECT_FALSE(View.HasEvent("link-lost"));
    EXPECT_EQ(session.Core.OpenTransport(), nullptr);
    EXPECT_FALSE(session.Machine.Connected());

    // Without a link, commands go nowhere.
    const size_t frames = Device.ReceivedFrames().size();
    session.Unit.SetGain(4, 50);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Device.ReceivedFrames().size(), frames);
    Device.Stop();
}

// Once a disconnect request is queued during a read, whoever queues it (the window's Disconnect or Exit, a
// request handed to the session as any other, the unlock prompt's Cancel): the read ends at once, its
// replies still to come start nothing more, and an edit or a level request made before the link closes
// goes nowhere: the device hears nothing after the disconnect. The next link reads and sends again.
TEST_F(Session, NothingGoesToALinkAfterItsDisconnectRequest)
{
    const struct Case {
        const char* name;
        void (*disconnect)(LLinkSession&);
    } cases[] = {
        {"Disconnect", [](LLinkSession& s) { s.SendDisconnect(); }},
        {"a request",
         [](LLinkSession& s) {
             s.SendCommand(CM_MCS_CMD(static_cast<uint8_t>(s.GetDeviceId()), proto::kDisconnect), true);
         }},
        {"the unlock prompt's Cancel", [](LLinkSession& s) { s.Machine.CancelUnlock(); }},
    };
    Device.SetImage(SampleImage(8));
    ASSERT_TRUE(Device.StartTcp(0));
    LLinkSession session(View);
    const auto readDone = [&] {
        return PumpUntil(
            [&] { return session.Machine.Online() && !session.Machine.Busy() && View.LevelPoll; }, 30000);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(session));
        ASSERT_TRUE(readDone());
        DeviceFaults slow;
        slow.ReplyDelayMs = 50;
        Device.SetFaults(slow);
        Device.ClearReceived();
        session.Machine.ResyncAllParams();
        ASSERT_TRUE(PumpUntil(
            [&] { return std::ranges::count(Device.ReceivedCodes(), proto::kReadName) >= 2; }, 30000));
        ASSERT_TRUE(session.Machine.Busy());
        c.disconnect(session);
        EXPECT_FALSE(session.Machine.Busy()) << "the read goes on";
        session.Unit.SetGain(4, session.Unit.GetGain(4) == 123 ? 124 : 123);
        session.RequestLevels();
        ASSERT_TRUE(
            PumpUntil([&] { return session.QueuedFrames() == 0 && !session.Core.Outstanding(); }, 30000));
        EXPECT_FALSE(session.Machine.Busy()) << "a reply after the disconnect went on with the read";
        const std::vector<uint8_t> codes = Device.ReceivedCodes();
        const auto at = std::ranges::find(codes, uint8_t(proto::kDisconnect));
        ASSERT_NE(at, codes.end());
        EXPECT_EQ(std::vector<uint8_t>(at + 1, codes.end()), std::vector<uint8_t>{})
            << "after the disconnect";
        session.CloseLink();
        Device.SetFaults({});
    }
    // A new link reads and edits as before.
    ASSERT_TRUE(Open(session));
    ASSERT_TRUE(readDone());
    session.Unit.SetGain(4, 99);
    EXPECT_TRUE(PumpUntil([&] { return Device.Image().outputs[1].gain == 99; }, 30000));
    Device.Stop();
}

TEST_F(Session, AnUnansweredConnectIsWrittenOnceMoreThanItsRetriesThenTheLinkIsLost)
{
    DeviceFaults silent;
    silent.SilentAfter = 0;
    Device.SetFaults(silent);
    ASSERT_TRUE(Device.StartTcp(0));
    LLinkSession session(View);
    session.ConnectTiming.NetTimeoutMs = 50;
    session.ConnectTiming.Retries = 2;
    ASSERT_TRUE(Open(session, 0)); // the time-outs are the test's
    ASSERT_TRUE(PumpUntil([&] { return !session.LinkOpen(); }, 30000));
    EXPECT_TRUE(View.HasEvent("link-lost"));
    EXPECT_EQ(session.Core.OpenTransport(), nullptr);
    EXPECT_EQ(Device.ReceivedCodes(), (std::vector<uint8_t>{16, 16, 16}));
    Device.Stop();
}

TEST_F(Session, ADroppedLinkInTheReadIsReportedAndLeavesNoHalfReadSet)
{
    Device.SetImage(SampleImage(3));
    DeviceFaults drop;
    drop.DropAfter = 30;
    Device.SetFaults(drop);
    ASSERT_TRUE(Device.StartTcp(0));
    LLinkSession session(View);
    ASSERT_TRUE(Open(session));
    ASSERT_TRUE(PumpUntil([&] { return !session.LinkOpen(); }, 30000));
    EXPECT_TRUE(View.HasEvent("link-lost"));
    EXPECT_FALSE(session.Machine.Busy());
    EXPECT_FALSE(session.Machine.Connected());
    EXPECT_EQ(ImageBody(session.Unit.GetImage()), ImageBody(LUnitControl::DefaultImage()));
    Device.Stop();
}

} // namespace
