// The editor finds the test device through its scan dialog, over loopback TCP, over a pty offered
// as the only serial port and as a HID device; it reads it, keeps it in step, moves files both ways,
// resets it to its factory set and leaves it. A silent device, a wrong identity and a dropped link
// (also in the middle of a file transfer) end in a clear state with no hang.
#include "FakeHidBackend.h"
#include "Sanitized.h"
#include "SystemInput.h"
#include "WindowOnDevice.h"
#include "app/dialogs/DeviceDialogs.h"
#include "app/dialogs/LockDialogs.h"
#include "app/dialogs/NetworkSetupDialog.h"
#include "app/dialogs/ScanDialog.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "link/HxHidController.h"

#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "proto/Commands.h"

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unistd.h>

using namespace app;

namespace
{

using Captions = std::map<QString, QString>;

enum class Via { Tcp, Pty, Hid };

std::string ViaName(Via via)
{
    return via == Via::Tcp ? "Tcp" : via == Via::Pty ? "Pty" : "Hid";
}
// A case's name from its link alone.
std::string ByVia(const ::testing::TestParamInfo<Via>& info)
{
    return ViaName(info.param);
}

// What a wait for the last changes says when it is cut short: how many were not sent (a lost link: did not
// reach the device), never none, and that one more was sent but not answered where one was. With none
// unsent, the message says only that the link was lost or the wait cancelled (group 1 empty).
const char* const kCancelledText = "^(?:Cancelled: ([1-9]\\d*) of the last changes (?:were|was) not sent to "
                                   "the device|The wait was cancelled)\\.";
const char* const kLostText =
    "^(?:The link was lost: ([1-9]\\d*) of the last changes did not reach the device|The link was lost)\\.";
QRegularExpressionMatch MatchUnsent(const char* text, const QString& message)
{
    return QRegularExpression(
               QString::fromLatin1(text) +
               QStringLiteral("( One change was sent but not answered: it may not have arrived\\.)?$"))
        .match(message);
}

Captions CaptionsOf(TfmMain& w)
{
    Captions out;
    for (QWidget* q : w.findChildren<QWidget*>())
        if (auto* c = dynamic_cast<fw::TControl*>(q); c && !c->objectName().isEmpty())
            out[c->objectName()] = c->Caption();
    return out;
}

class OnDevice : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testapp::EnsureApp();
        TDialogForm::ModalRunner = [this](TDialogForm* d) { modal.push_back(d); };
        dir = std::filesystem::temp_directory_path() / ("morvex-connect-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        MakeWindow();
    }
    // A window on a device of its own (the last one's goes).
    void MakeWindow()
    {
        rig = std::make_unique<testapp::WindowOnDevice>();
        rig->Main->Link().StartLink(nullptr, false);
        scan = rig->Main->Link().LinkDialogs().fmNetwork.get();
        scan->PortLister = [this] { return ports; };
        rig->Main->Files.Choose = [this](bool, const QString&, const QString&) { return chosen; };
        rig->Main->Files.ConfirmOverwrite = [](const std::string&) { return true; };
        // A loaded machine answers late: no reply time-out here, and no scan's attempt given up by its
        // watchdog, unless a test makes them its own.
        S().LinkTimeoutFloorMs = 10000;
        scan->WatchdogFloorMs = 10000;
    }
    void TearDown() override
    {
        rig.reset();
        TDialogForm::ModalRunner = nullptr;
        std::filesystem::remove_all(dir);
    }
    TfmMain& Main() { return *rig->Main; }
    LLinkSession& S() { return rig->Main->Session(); }
    bool Until(const std::function<bool()>& p, int ms = 30000)
    {
        return testapp::WindowOnDevice::Until(p, ms);
    }
    bool ReadDone()
    {
        return Until([&] {
            return S().Machine.Online() && !S().Machine.Busy() && Main().View().LevelPollOn() &&
                   !scan->IsShown();
        });
    }
    void UseTcp()
    {
        ASSERT_TRUE(rig->Device.StartTcp(0));
        Main().Link().SetNetAddress(0x7F000001);
        S().Core.ClientSocket.Port = rig->Device.Port();
    }
    void UsePty()
    {
        ASSERT_TRUE(rig->Device.StartPty());
        ports = {{"COM1", rig->Device.PtyPath()}};
    }
    // The device as a HID device of the processor's kind, held by the window before the scan.
    void UseHid()
    {
        const int fd = rig->Device.StartHidPair(65);
        ASSERT_GE(fd, 0);
        auto hid = std::make_shared<FakeHidBackend>();
        hid->AddWithFd(kMorvexUsbVendorId, kMorvexUsbProductId, fd, 65);
        Main().Link().StartLink(hid, false);
        Main().Link().HidCtl()->DeviceChange();
        ASSERT_TRUE(Until([&] { return Main().Link().HasHidDevice(); }));
    }
    void UseVia(Via via)
    {
        switch (via) {
        case Via::Tcp:
            UseTcp();
            break;
        case Via::Pty:
            UsePty();
            break;
        case Via::Hid:
            UseHid();
            break;
        }
    }
    // Online, the link idle, the end's own reply time-out from here on.
    void Online()
    {
        rig->Device.SetFaults({});
        rig->Device.SetLock(false, "4719"); // a silent device may have taken a lock it did not confirm
        S().LinkTimeoutFloorMs = 10000;     // the read, on a loaded machine
        Main().Link().rzbMenuLinkClick();
        ASSERT_TRUE(ReadDone());
        ASSERT_TRUE(Until([&] { return LinkIdle(); }));
        S().LinkTimeoutFloorMs = 0;
        S().SetLinkTimeout(LLinkSession::kSendWaitTimeoutMs);
        rig->Device.ClearReceived();
    }
    // The device answers nothing from now on.
    void Silent()
    {
        morvex_device::DeviceFaults f;
        f.SilentAfter = rig->Device.LinkFrames();
        rig->Device.SetFaults(f);
    }
    void QueueGains(int edits)
    {
        for (int ch = 0; ch < edits; ++ch)
            Main().Unit()->SetGain(ch, static_cast<uint16_t>(Main().Unit()->GetGain(ch) == 150 ? 151 : 150));
    }
    QString Message() { return Main().Dialogs()->fmInformation->lbMessage->Caption(); }
    // Nothing queued and no frame awaiting its reply: the device has read every frame written so
    // far (it takes a frame in before it answers). The polls start from the event loop only, so
    // the link stays so until the test runs the loop again.
    bool LinkIdle()
    {
        LLinkCore& c = S().Core;
        const auto idle = [](auto* t) { return t->QueuedFrames() == 0 && !t->Busy(); };
        if (c.Comm())
            return idle(c.Comm());
        if (c.Usb())
            return idle(c.Usb());
        return c.Net() && idle(c.Net());
    }
    void ScanReadsTheDeviceOntoEveryPage(bool pty);
    // The codes the device received, without the level requests of the idle poll.
    std::vector<uint8_t> CodesBesidesLevels()
    {
        std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
        std::erase(codes, uint8_t(proto::kLevels));
        return codes;
    }
    // Besides the polls: the idle poll may also come at any moment on a slow machine.
    std::vector<uint8_t> CodesBesidesPolls()
    {
        std::vector<uint8_t> codes = CodesBesidesLevels();
        std::erase(codes, uint8_t(proto::kIdle));
        return codes;
    }

    // Cancel gives up the edits, not the disconnect: once the device has heard it (and, where it sees
    // the link end, has read all the editor wrote before the close), its log ends with it.
    ::testing::AssertionResult DisconnectHeardLast(bool linkEnds)
    {
        const bool heard = Until([&] {
            return std::ranges::count(CodesBesidesPolls(), proto::kDisconnect) > 0 &&
                   !(linkEnds && rig->Device.LinkOpen());
        });
        const std::vector<uint8_t> codes = CodesBesidesPolls();
        if (!heard || codes.back() != proto::kDisconnect)
            return ::testing::AssertionFailure()
                   << "the device's log: "
                   << ::testing::PrintToString(std::vector<int>(codes.begin(), codes.end()));
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<testapp::WindowOnDevice> rig;
    TfmNetwork* scan = nullptr;
    std::vector<TDialogForm*> modal;
    std::vector<platform::SerialPortEntry> ports;
    std::filesystem::path dir;
    std::string chosen;
};

// Scan, connect and full read over TCP or a pty; every control then shows the device's set, and an
// edit reaches the device.
void OnDevice::ScanReadsTheDeviceOntoEveryPage(bool pty)
{
    ParamImage image = rig->Device.Image();
    image.outputs[2].gain = 77;
    image.inputs[1].delay = 480;
    std::memcpy(image.inputs[1].name, "KICK\0\0\0\0", 8);
    image.outputs[4].polarity = 1;
    rig->Device.SetImage(image);
    if (pty)
        UsePty();
    else
        UseTcp();
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    EXPECT_FALSE(scan->IsShown()) << scan->lblScan->Caption().toStdString();
    EXPECT_TRUE(Main().Link().Online());
    EXPECT_EQ(Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"))->Caption(), u"OnLine");
    if (!pty) {
        EXPECT_EQ(Main().Get<fw::TControl>(QStringLiteral("lbInterface"))->Caption(), u"NET");
    }
    EXPECT_TRUE(rig->DeviceMatchesModel());
    const std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 16), 1) << "the connect request goes out once";

    // Every control shows what a window shows for the device's set.
    TfmMain expected;
    std::vector<uint8_t> stream(reinterpret_cast<const uint8_t*>(&image) + 2,
                                reinterpret_cast<const uint8_t*>(&image) + 2 + 1068);
    expected.Unit()->LoadStream(stream);
    expected.View().ShowAllParams();
    const Captions shown = CaptionsOf(Main());
    for (const auto& [name, caption] : CaptionsOf(expected)) {
        if (name == u"lbPstNum" || name == u"rzbMenuLink" || name == u"lbInterface" || name == u"lbPstName")
            continue; // the link's own state
        EXPECT_EQ(shown.at(name), caption) << name.toStdString();
    }
    expected.SetExitConfirmed(true);

    Main().Unit()->SetGain(5, 130);
    EXPECT_TRUE(rig->WaitDeviceMatchesModel())
        << S().LinkOpen() << Main().Link().Online() << Main().View().IsUpdating();
    EXPECT_EQ(rig->Device.Image().outputs[2].gain, 130);
}

TEST_F(OnDevice, TcpScanReadsTheDeviceOntoEveryPage)
{
    ScanReadsTheDeviceOntoEveryPage(false);
}

TEST_F(OnDevice, PtyScanReadsTheDeviceOntoEveryPage)
{
    ScanReadsTheDeviceOntoEveryPage(true);
}

TEST_F(OnDevice, PtyOfferedAsTheOnlySerialPortIsFound)
{
    UsePty();
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    EXPECT_EQ(Main().Link().ComPort(), rig->Device.PtyPath());
    EXPECT_TRUE(rig->DeviceMatchesModel());
    const std::string path = rig->Device.PtyPath();
    EXPECT_EQ(Main().Get<fw::TControl>(QStringLiteral("lbInterface"))->Caption().toStdString(),
              path.substr(path.rfind('/') + 1));
}

TEST_F(OnDevice, PresetFileRoundTripsThroughTheDevice)
{
    UsePty();
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    Main().Unit()->SetGain(3, 50);
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    chosen = (dir / "set").string();
    Main().SaveClick();
    ASSERT_TRUE(std::filesystem::exists(dir / "set.prs"));
    Main().Unit()->SetGain(3, 140);
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());

    chosen = (dir / "set.prs").string();
    modal.clear();
    Main().OpenClick();
    EXPECT_TRUE(Until([&] { return !S().Machine.Busy() && !Main().Dialogs()->fmProcess->IsShown(); }));
    EXPECT_EQ(Main().Unit()->GetGain(3), 50);
    EXPECT_TRUE(rig->WaitDeviceMatchesModel());
    EXPECT_EQ(rig->Device.Image().outputs[0].gain, 50);
}

TEST_F(OnDevice, UploadThenDownloadTheUnit)
{
    UseTcp();
    rig->Device.WithState([](morvex_device::DeviceState& s) {
        ParamImage a = s.Image();
        a.outputs[0].gain = 11;
        s.StorePreset(2, a);
        a.outputs[0].gain = 55;
        s.StorePreset(5, a);
    });
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    chosen = (dir / "unit").string();
    Main().UploadClick();
    const auto unit = dir / "unit.unt";
    ASSERT_TRUE(Until([&] { return std::filesystem::exists(unit); }));
    EXPECT_EQ(std::filesystem::file_size(unit), 21674u);
    ASSERT_TRUE(Until([&] { return !S().Machine.Busy() && Main().View().LevelPollOn(); }));

    // Wipe the device's store, then write the unit back.
    const auto before = rig->Device.WithState([](morvex_device::DeviceState& s) {
        auto presets = s.Presets;
        s.Presets = {};
        return presets;
    });
    rig->Device.ClearReceived();
    chosen = unit.string();
    Main().DownloadClick();
    ASSERT_TRUE(Until([&] { return !S().LinkOpen(); })) << "the download ends in a reset and a close";
    EXPECT_TRUE(Main().isEnabled());
    // A level request written just before the download began may still reach the device after the
    // record was cleared.
    std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
    while (!codes.empty() && codes.front() == proto::kLevels)
        codes.erase(codes.begin());
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), 35);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 37), 44);
    EXPECT_EQ(codes.back(), 4);
    rig->Device.WithState([&](morvex_device::DeviceState& s) {
        for (int n : {2, 5}) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(s.Presets[std::size_t(n - 1)].Stored);
            const auto& got = s.Presets[std::size_t(n - 1)].Body;
            const auto& want = before[std::size_t(n - 1)].Body;
            EXPECT_TRUE(std::equal(want.begin(), want.begin() + 1079, got.begin()));
        }
        EXPECT_FALSE(s.Presets[2].Stored);
    });
}

TEST_F(OnDevice, TrafficLogListsTheFramesAndExitDisconnectReachesTheDevice)
{
    UseTcp();
    Main().Link().HidDataClick();
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    QListWidget* log = Main().Link().LinkDialogs().fmHidData->hbHidData;
    ASSERT_GT(log->count(), 2);
    EXPECT_TRUE(log->item(0)->text().startsWith(u"NET W 10 02 00 01 01 10 10 03 ")) << "the connect request";
    EXPECT_TRUE(log->item(1)->text().startsWith(u"NET R 10 02 01 "));
    EXPECT_EQ(log->currentRow(), log->count() - 1) << "the list follows the newest line";
    ASSERT_TRUE(Until([&] { return LinkIdle(); }));
    rig->Device.ClearReceived();
    Main().Dialogs()->fmExit->btnOKClick();
    rig->Main.reset();
    EXPECT_TRUE(
        Until([&] { return std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect) > 0; }));
}

struct Failure {
    const char* name;
    int silentAfter; // frames answered before the device falls silent; -1 always answers
    const char* identity;
};

class OnFaultyDevice : public OnDevice, public ::testing::WithParamInterface<Failure>
{
};

TEST_P(OnFaultyDevice, ScanEndsWithoutADeviceAndOfflineWorkIsOffered)
{
    UsePty();
    // The time-outs end the scan.
    S().LinkTimeoutFloorMs = 0;
    scan->WatchdogFloorMs = 0;
    morvex_device::DeviceFaults faults;
    faults.SilentAfter = GetParam().silentAfter;
    rig->Device.SetFaults(faults);
    if (GetParam().identity)
        rig->Device.SetIdentity(GetParam().identity);
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(Until([&] { return !scan->Scanning() && !S().LinkOpen() && scan->btnExit->Enabled(); }));
    EXPECT_FALSE(Main().Link().Online());
    EXPECT_FALSE(S().Machine.Connected()) << "no half-open connection is left behind";
    if (GetParam().identity)
        EXPECT_EQ(Message(), u"Wrong device !!") << "the wrong device is named";
    else
        EXPECT_TRUE(scan->lblScan->Caption().startsWith(u"No Device found."));
    scan->btnExit->Click();
    EXPECT_TRUE(Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"))->Enabled());
    // Offline work: an edit changes the model only.
    Main().Unit()->SetGain(3, 42);
    EXPECT_EQ(Main().Unit()->GetGain(3), 42);
}

INSTANTIATE_TEST_SUITE_P(, OnFaultyDevice,
                         ::testing::Values(Failure{"Silent", 0, nullptr},
                                           Failure{"AnswersOnlyTheConnectRequest", 1, nullptr},
                                           Failure{"WrongIdentity", -1, "OTHERBOX V1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply of the first read that cannot be read (cut short, empty, a value outside the tables) ends the
// link with its own message (an identity cut short is a wrong device); the disconnect reaches the device
// while the message is up, before its OK; the link button and the Connect item work again, and the next
// press of the button reads a sound device. Every reply of the read that carries data, each cut short.
TEST_F(OnDevice, UnreadableReplyInTheFirstReadEndsTheLinkAndTheLinkControlsWorkAgain)
{
    struct Case {
        const char* name;
        int code;  // the reply cut short; -1: none
        int bytes; // payload bytes it keeps
        bool outOfRange;
        const char16_t* message;
    };
    const char16_t* const unreadable = u"The device's reply could not be read.";
    const Case cases[] = {
        {"identity of 3 bytes", proto::kIdentity, 3, false, u"Wrong device !!"},
        {"status of 3 bytes", proto::kStatus, 3, false, unreadable},
        {"dump of 5 bytes", proto::kParamDump, 5, false, unreadable},
        {"empty preset number", proto::kPresetNumber, 0, false, unreadable},
        {"short name", proto::kReadName, 3, false, unreadable},
        {"short block", proto::kReplyParamBlock, 10, false, unreadable},
        {"block out of range", -1, 0, true, unreadable},
    };
    UseTcp();
    const ParamImage sound = rig->Device.Image();
    auto* button = Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"));
    QAction* connect = Main().MenuItem(QStringLiteral("Connect"));
    ASSERT_NE(connect, nullptr);
    // The message stays up until the disconnect has reached the device (or for good, as long as a
    // person would leave it).
    bool disconnectedWhileShown = false;
    const testapp::HookScope runner(TDialogForm::ModalRunner, [&](TDialogForm* d) {
        modal.push_back(d);
        if (d == Main().Dialogs()->fmInformation.get())
            disconnectedWhileShown =
                Until([&] { return std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect) > 0; },
                      3000);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvex_device::DeviceFaults f;
        f.ShortReplyCode = c.code;
        f.ShortReplyBytes = c.bytes;
        rig->Device.SetFaults(f);
        ParamImage image = sound;
        if (c.outOfRange)
            image.outputs[1].comp.ratio = 99;
        rig->Device.SetImage(image);
        rig->Device.ClearReceived();
        modal.clear();
        disconnectedWhileShown = false;
        button->Click();
        ASSERT_TRUE(Until([&] { return !S().LinkOpen() && button->Enabled(); }))
            << "link open " << S().LinkOpen() << ", button enabled " << button->Enabled();
        EXPECT_EQ(Message(), QString::fromUtf16(c.message));
        EXPECT_TRUE(std::ranges::count(modal, Main().Dialogs()->fmInformation.get()) == 1);
        EXPECT_TRUE(disconnectedWhileShown) << "the disconnect waited for the message's OK";
        EXPECT_EQ(connect->text(), Main().LookupText(QStringLiteral("SID_CONNECT")));
        EXPECT_EQ(button->Caption(), u"OffLine");
        EXPECT_FALSE(Main().Link().Online());
        EXPECT_FALSE(S().Machine.Connected());
        EXPECT_FALSE(Main().View().LevelPollOn()) << "no level poll on a link that is gone";
        EXPECT_FALSE(scan->IsShown());
        EXPECT_EQ(std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect), 1);

        // The button again, with the device sound: the read ends online.
        rig->Device.SetFaults({});
        rig->Device.SetImage(sound);
        button->Click();
        ASSERT_TRUE(ReadDone());
        EXPECT_TRUE(button->Enabled());
        EXPECT_TRUE(rig->DeviceMatchesModel());
        // Offline again for the next case.
        S().CloseLink();
        ASSERT_FALSE(Main().Link().Online());
    }
}

// A recall refused (a block cut short) opens its message; while it is up a second refusal comes: of a
// second recall, or of the first read of a link opened meanwhile. The information box runs one modal loop
// at a time and shows each message once, in turn; after the OKs the link of the first stays up, the link
// of a refused first read closes with the disconnect sent once, and the link controls work.
TEST_F(OnDevice, TwoRefusalsInARowOpenOneMessageAtATime)
{
    struct Case {
        const char* name;
        bool firstRead; // else a second recall
    };
    const Case cases[] = {{"a second recall", false}, {"a first read", true}};
    UseTcp();
    rig->Device.WithState([](morvex_device::DeviceState& s) { s.StorePreset(2, s.Image()); });
    auto* button = Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"));
    TfmInformation* info = Main().Dialogs()->fmInformation.get();
    const QString unreadable = QStringLiteral("The device's reply could not be read.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->Device.SetFaults({});
        button->Click();
        ASSERT_TRUE(ReadDone());
        morvex_device::DeviceFaults f;
        f.ShortReplyCode = proto::kReplyParamBlock;
        f.ShortReplyBytes = 10;
        rig->Device.SetFaults(f);
        rig->Device.ClearReceived();
        int depth = 0, deepest = 0;
        std::vector<QString> shown;
        // The second refusal, while the first message is up; its own timer has had time to fire.
        const auto secondRefusal = [&] {
            if (c.firstRead) {
                morvex_device::DeviceFaults status;
                status.ShortReplyCode = proto::kStatus;
                status.ShortReplyBytes = 3;
                rig->Device.SetFaults(status);
                S().CloseLink();
                button->Click();
                Until(
                    [&] { return std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect) > 0; });
            } else {
                S().Machine.RecallPreset(2);
                Until([&] { return !S().Machine.Busy(); });
            }
            Until([] { return false; }, 100);
        };
        {
            const testapp::HookScope runner(TDialogForm::ModalRunner, [&](TDialogForm* d) {
                modal.push_back(d);
                if (d != info)
                    return;
                deepest = std::max(deepest, ++depth);
                shown.push_back(Message());
                if (shown.size() == 1)
                    secondRefusal();
                --depth;
            });
            S().Machine.RecallPreset(2);
            ASSERT_TRUE(Until([&] { return shown.size() >= 2; }));
        }
        EXPECT_EQ(deepest, 1) << "a second modal loop inside the first";
        EXPECT_EQ(shown, (std::vector<QString>{unreadable, unreadable}));
        if (c.firstRead) {
            ASSERT_TRUE(Until([&] { return !S().LinkOpen() && button->Enabled(); }))
                << "the refused first read's link did not close after its OK";
            EXPECT_EQ(std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect), 1);
        } else {
            Until([] { return false; }, 400);
            EXPECT_TRUE(S().LinkOpen());
            EXPECT_TRUE(Main().Link().Online());
            EXPECT_TRUE(Main().View().LevelPollOn());
            S().CloseLink();
        }
        EXPECT_EQ(shown.size(), 2u);
    }
}

TEST_F(OnDevice, DroppedLinkShowsTheScanInItsBrokenState)
{
    UseTcp();
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    modal.clear();
    rig->Device.Stop();
    ASSERT_TRUE(Until([&] { return !S().LinkOpen() && scan->lblScan->Caption() == u"Link Broken"; }));
    EXPECT_FALSE(Main().Link().Online());
    EXPECT_TRUE(scan->IsShown());
    EXPECT_EQ(std::count(modal.begin(), modal.end(), scan), 1);
    EXPECT_FALSE(Main().Dialogs()->fmProcess->IsShown());
    EXPECT_TRUE(scan->btnOK->Enabled());
}

// ---- a device that goes away under a message ----

// The device is stopped and started again at the same place: the same TCP port, or a new pty offered as
// the same serial port.
class DeviceGoesAway : public OnDevice, public ::testing::WithParamInterface<Via>
{
  protected:
    bool StartDevice()
    {
        if (GetParam() == Via::Tcp) {
            if (!rig->Device.StartTcp(port))
                return false;
            port = rig->Device.Port();
            Main().Link().SetNetAddress(0x7F000001);
            S().Core.ClientSocket.Port = port;
            return true;
        }
        if (!rig->Device.StartPty())
            return false;
        ports = {{"COM1", rig->Device.PtyPath()}};
        return true;
    }
    // A sound device again (unless it runs), and the link button reads it.
    void PressReadsTheDeviceAgain()
    {
        TDialogForm::ModalRunner = [this](TDialogForm* d) { modal.push_back(d); };
        rig->Device.ClearReceived();
        Button()->Click();
        ASSERT_TRUE(ReadDone()) << "the press did not reach the device";
        EXPECT_EQ(CodesBesidesPolls().front(), proto::kConnect);
        EXPECT_TRUE(Button()->Enabled());
    }
    sk::TSkBmpButton* Button() { return Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink")); }
    void ExpectOfflineAndLive()
    {
        EXPECT_TRUE(Button()->Enabled()) << "the link button is dead";
        EXPECT_EQ(Button()->Caption(), Main().LookupText(QStringLiteral("SID_OFFLINE")));
        EXPECT_FALSE(Button()->Down());
        EXPECT_EQ(Main().MenuItem(QStringLiteral("Connect"))->text(),
                  Main().LookupText(QStringLiteral("SID_CONNECT")));
        EXPECT_FALSE(Main().Link().Online());
        EXPECT_FALSE(S().LinkOpen());
    }
    uint16_t port = 0;
};

// A refused device (a reply of its first read cut short, or another identity) goes away while its message
// is up, and is started again there or not, or its link is lost just after the OK: every order ends in the
// offline view with a live link button and no Connect dialog over or after the message, and the button's
// next press reads the device started again.
TEST_P(DeviceGoesAway, RefusedDeviceGoneUnderItsMessageLeavesALiveLinkButton)
{
    enum class Loss { BeforeOk, BackBeforeOk, JustAfterOk };
    const struct Case {
        const char* name;
        bool wrongIdentity; // else the dump cut short
        Loss loss;
    } cases[] = {
        {"unusable reply, gone before the OK", false, Loss::BeforeOk},
        {"unusable reply, back before the OK", false, Loss::BackBeforeOk},
        {"unusable reply, lost just after the OK", false, Loss::JustAfterOk},
        {"wrong identity, gone before the OK", true, Loss::BeforeOk},
        {"wrong identity, back before the OK", true, Loss::BackBeforeOk},
        {"wrong identity, lost just after the OK", true, Loss::JustAfterOk},
    };
    TfmInformation* info = Main().Dialogs()->fmInformation.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartDevice());
        morvex_device::DeviceFaults refusing;
        if (!c.wrongIdentity) {
            refusing.ShortReplyCode = proto::kParamDump;
            refusing.ShortReplyBytes = 5;
        }
        rig->Device.SetFaults(refusing);
        rig->Device.SetIdentity(c.wrongIdentity ? "OTHERBOX V1" : "MORVEX V010");
        QString shown;
        bool lostUnder = false;
        std::vector<TDialogForm*> later; // windows opened from the message on
        const testapp::HookScope runner(TDialogForm::ModalRunner, [&](TDialogForm* d) {
            if (!shown.isEmpty())
                later.push_back(d);
            if (d != info || !shown.isEmpty())
                return;
            shown = Message();
            rig->Device.Stop();
            if (c.loss == Loss::JustAfterOk)
                return; // the loss is handled after the OK's step has run
            lostUnder = Until([&] { return !S().LinkOpen(); });
            if (c.loss == Loss::BackBeforeOk) {
                rig->Device.SetFaults({});
                rig->Device.SetIdentity("MORVEX V010");
                EXPECT_TRUE(StartDevice());
            }
        });
        Button()->Click();
        ASSERT_TRUE(Until([&] { return !shown.isEmpty() && !S().LinkOpen() && Button()->Enabled(); }))
            << "message " << shown.toStdString() << ", link open " << S().LinkOpen();
        EXPECT_EQ(shown, c.wrongIdentity ? u"Wrong device !!" : u"The device's reply could not be read.");
        EXPECT_TRUE(lostUnder || c.loss == Loss::JustAfterOk) << "the link outlived its device";
        ExpectOfflineAndLive();
        EXPECT_TRUE(later.empty()) << "a window opened after the message";
        EXPECT_FALSE(scan->IsShown());

        if (c.loss != Loss::BackBeforeOk) {
            rig->Device.SetFaults({});
            rig->Device.SetIdentity("MORVEX V010");
            ASSERT_TRUE(StartDevice());
        }
        ASSERT_NO_FATAL_FAILURE(PressReadsTheDeviceAgain());
        S().CloseLink();
        rig->Device.Stop();
    }
}

// The link is lost while a message of it is up (the unlock's time-out, a wrong password, a refused recall):
// the message stays alone until its OK, and only then the Connect dialog shows the broken link; the link
// button is live behind them and after, and its next press reads the device started again.
TEST_P(DeviceGoesAway, LinkLostUnderItsMessageOpensTheConnectDialogOnlyAfterTheOk)
{
    const auto prompt = [this] { return Main().DeviceDialogs()->fmLockPassWord.get(); };
    const auto submit = [&](const char* password) {
        ASSERT_TRUE(Until([&] { return prompt()->IsShown(); })) << "no unlock prompt";
        S().Machine.SubmitPassword(password);
    };
    const struct Case {
        const char* name;
        const char16_t* message;
        bool locked;
        std::function<void()> raise; // brings the message up on the open link
    } cases[] = {
        {"the unlock's time-out", u"Check Time Out!", true,
         [&] {
             morvex_device::DeviceFaults f;
             f.Lose = [](const BSTM& frame) { return frame.size() > 5 && frame[5] == proto::kPassSubmit; };
             rig->Device.SetFaults(f);
             submit("k7q2");
         }},
        {"a wrong password", u"Password Error!!", true, [&] { submit("zzzz"); }},
        {"a refused recall", u"The device's reply could not be read.", false,
         [&] {
             ASSERT_TRUE(ReadDone());
             morvex_device::DeviceFaults f;
             f.ShortReplyCode = proto::kReplyParamBlock;
             f.ShortReplyBytes = 10;
             rig->Device.SetFaults(f);
             S().Machine.RecallPreset(2);
         }},
    };
    TfmInformation* info = Main().Dialogs()->fmInformation.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartDevice());
        rig->Device.SetFaults({});
        rig->Device.SetLock(c.locked, "k7q2");
        rig->Device.WithState([](morvex_device::DeviceState& s) { s.StorePreset(2, s.Image()); });
        QString shown;
        bool up = false, lostUnder = false;
        std::vector<TDialogForm*> over, later; // windows opened while the message is up, and after it
        const testapp::HookScope runner(TDialogForm::ModalRunner, [&](TDialogForm* d) {
            if (up)
                over.push_back(d);
            else if (!shown.isEmpty())
                later.push_back(d);
            if (d != info || !shown.isEmpty())
                return;
            shown = Message();
            up = true;
            rig->Device.Stop();
            lostUnder = Until([&] { return !S().LinkOpen(); });
            EXPECT_TRUE(Button()->Enabled()) << "the link button is dead behind the message";
            up = false;
        });
        Button()->Click();
        ASSERT_NO_FATAL_FAILURE(c.raise());
        ASSERT_TRUE(Until([&] { return !shown.isEmpty() && (!later.empty() || !over.empty()); }, 15000))
            << "message " << shown.toStdString() << ", link open " << S().LinkOpen();
        EXPECT_EQ(shown, QString::fromUtf16(c.message));
        EXPECT_TRUE(lostUnder) << "the link outlived its device";
        EXPECT_TRUE(over.empty()) << "a window opened over the message";
        EXPECT_EQ(later, std::vector<TDialogForm*>{scan}) << "not the Connect dialog alone after the OK";
        EXPECT_FALSE(prompt()->IsShown());
        EXPECT_TRUE(Until([&] { return scan->lblScan->Caption() == u"Link Broken"; }));
        EXPECT_TRUE(Button()->Enabled());
        scan->btnExit->Click();
        ExpectOfflineAndLive();

        rig->Device.SetFaults({});
        rig->Device.SetLock(false, "k7q2");
        ASSERT_TRUE(StartDevice());
        ASSERT_NO_FATAL_FAILURE(PressReadsTheDeviceAgain());
        S().CloseLink();
        rig->Device.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(, DeviceGoesAway, ::testing::Values(Via::Tcp, Via::Pty), ByVia);

// ---- every transport: the connect request once, the exit's disconnect before the close ----

class OnEachTransport : public OnDevice, public ::testing::WithParamInterface<Via>
{
  protected:
    void Use() { UseVia(GetParam()); }
};

TEST_P(OnEachTransport, ConnectRequestGoesOutOnceAndExitDisconnectReachesTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    const std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), proto::kConnect);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), proto::kConnect), 1)
        << "the connect request goes out once";

    // The disconnect goes out at once, not behind a poll whose reply a loaded machine may delay.
    ASSERT_TRUE(Until([&] { return LinkIdle(); }));
    rig->Device.ClearReceived();
    Main().Dialogs()->fmExit->btnOKClick();
    EXPECT_FALSE(Main().isVisible());
    rig->Main.reset(); // the transport closes here
    // The device may still be reading.
    Until([&] { return std::ranges::count(CodesBesidesLevels(), proto::kDisconnect) > 0; });
    std::vector<uint8_t> after = CodesBesidesLevels();
    std::erase(after, uint8_t(proto::kIdle));
    EXPECT_EQ(after, std::vector<uint8_t>{proto::kDisconnect});
    EXPECT_EQ(CodesBesidesLevels().back(), proto::kDisconnect);
}

TEST_P(OnEachTransport, ExitWithoutTransportSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    // No poll in flight at the close: what the device gets from here on was sent after it.
    ASSERT_TRUE(Until([&] { return LinkIdle(); }));
    Main().Link().CloseLink();
    ASSERT_EQ(S().Core.OpenTransport(), nullptr);
    rig->Device.ClearReceived();
    Main().Dialogs()->fmExit->btnOKClick();
    rig->Main.reset();
    EXPECT_FALSE(rig->Device.WaitForFrames(1, 1000)) << int(rig->Device.ReceivedCodes().front());
}

// Two rounds of edits to 25 targets queued against a device that answers after 150 ms, then OK in
// the exit dialog, clicked where it is drawn.
class ExitWithEditsQueued : public OnEachTransport
{
  protected:
    void QueueEdits()
    {
        morvex_device::DeviceFaults slow;
        slow.ReplyDelayMs = 150;
        rig->Device.SetFaults(slow);
        for (int round = 0; round < 2; ++round) {
            for (int ch = 0; ch < kChannelCount; ++ch)
                Main().Unit()->SetGain(ch, static_cast<uint16_t>(60 + 30 * round + ch));
            for (int b = 0; b < 16; ++b)
                Main().Unit()->SetGeq(1, b, static_cast<int16_t>(40 * round + b));
        }
        ASSERT_GT(S().QueuedFrames(), 20u);
        // One edit per target, and a level request or an idle poll that may wait among them.
        ASSERT_LE(S().QueuedFrames(), size_t{kChannelCount + 16 + 2});
    }
    // Clicks OK and notes what the dialog shows 100 ms later, while the edits still go out.
    void ClickOk()
    {
        TfmExit& exit = *Main().Dialogs()->fmExit;
        exit.Show();
        ASSERT_TRUE(exit.IsShown());
        QObject call; // the note goes with the click's wait
        QTimer::singleShot(100, &call, [&] {
            shownWhileSending = exit.lbExit->Caption();
            okWhileSending = exit.btnOK->Enabled();
        });
        QWidget* top = exit.btnOK->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          exit.btnOK->mapTo(top, exit.btnOK->rect().center()));
    }
    QString shownWhileSending;
    bool okWhileSending = true;
};

TEST_P(ExitWithEditsQueued, TheyReachTheDeviceBeforeTheDisconnectWhileTheDialogSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_NO_FATAL_FAILURE(QueueEdits());
    const ParamImage want = Main().Unit()->GetImage();
    rig->Device.ClearReceived();
    ASSERT_NO_FATAL_FAILURE(ClickOk());
    EXPECT_FALSE(Main().isVisible());
    EXPECT_EQ(shownWhileSending, u"Sending the last changes to the device...");
    EXPECT_FALSE(okWhileSending);
    // Checked at once: the last edit was answered before the window went.
    const ParamImage got = rig->Device.Image();
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&want) + 2,
                             reinterpret_cast<const uint8_t*>(&got) + 2, sizeof want - 2))
        << "an edit queued at exit did not reach the device";
    EXPECT_TRUE(std::find(modal.begin(), modal.end(), Main().Dialogs()->fmInformation.get()) == modal.end());
    rig->Main.reset();
    Until([&] { return std::ranges::count(CodesBesidesLevels(), proto::kDisconnect) > 0; });
    EXPECT_EQ(CodesBesidesLevels().back(), proto::kDisconnect);
}

TEST_P(ExitWithEditsQueued, ALinkLostMeanwhileEndsTheWaitAndTheWindowSaysTheEditsDidNotReachTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_NO_FATAL_FAILURE(QueueEdits());
    morvex_device::DeviceFaults f = rig->Device.Faults();
    f.DropAfter = rig->Device.LinkFrames() + 4;
    rig->Device.SetFaults(f);
    modal.clear();
    QElapsedTimer waited;
    waited.start();
    ASSERT_NO_FATAL_FAILURE(ClickOk());
    // The end of the link is seen at once (a closed socket, a hung-up pty, a HID read at its end),
    // not after every queued frame's retries.
    EXPECT_LT(waited.elapsed(), 30000);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_FALSE(S().LinkOpen());
    // Counted: the edits still queued and the one unanswered when the link went.
    const QRegularExpressionMatch m = MatchUnsent(kLostText, Message());
    ASSERT_TRUE(m.hasMatch()) << Message().toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0);
    EXPECT_LE(m.captured(1).toInt(), kChannelCount + 16 + 2);
    EXPECT_EQ(modal, std::vector<TDialogForm*>{Main().Dialogs()->fmInformation.get()})
        << "the message alone, no scan dialog";
}

// Cancel in the exit dialog while the edits go out: the window goes all the same, after saying how many
// changes were not sent.
TEST_P(ExitWithEditsQueued, CancelWhileTheyGoOutSaysHowManyWereNotSent)
{
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_NO_FATAL_FAILURE(QueueEdits());
    const size_t queued = S().QueuedFrames();
    modal.clear();
    rig->Device.ClearReceived();
    TfmExit& exit = *Main().Dialogs()->fmExit;
    bool cancelOffered = false;
    QObject scope; // the click goes with the case
    QTimer::singleShot(300, &scope, [&] {
        cancelOffered = exit.btnCancel->Enabled();
        QWidget* top = exit.btnCancel->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          exit.btnCancel->mapTo(top, exit.btnCancel->rect().center()));
    });
    ASSERT_NO_FATAL_FAILURE(ClickOk());
    EXPECT_TRUE(cancelOffered);
    EXPECT_FALSE(Main().isVisible());
    EXPECT_FALSE(S().LinkOpen());
    const QRegularExpressionMatch m = MatchUnsent(kCancelledText, Message());
    ASSERT_TRUE(m.hasMatch()) << Message().toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0);
    EXPECT_LE(m.captured(1).toUInt(), queued);
    EXPECT_TRUE(DisconnectHeardLast(GetParam() == Via::Tcp));
}

// Cancel while the link waits for the reply owed to an edit written again (its first reply lost), on
// Disconnect's dialog and on Exit's: the disconnect written in place of the edits waiting starts clean,
// so its answer ends the wait at once (not Cancel's bound of a reply time-out later). The message, the
// one window then shown, counts the edits given up in the right number.
TEST_P(ExitWithEditsQueued, CancelDuringTheOwedWaitEndsOnTheDisconnectsAnswer)
{
    const struct Case {
        const char* name;
        bool exit;
        int edits;
        const char* text; // what the edits given up make of the message
    } cases[] = {
        {"Disconnect", false, 3, "Cancelled: 2 of the last changes were not sent to the device."},
        {"Exit", true, 2, "Cancelled: 1 of the last changes was not sent to the device."},
    };
    using Clock = std::chrono::steady_clock;
    // Owned by the device's hook, which the device calls until it goes.
    const auto disconnectAt = std::make_shared<std::atomic<int64_t>>(0);
    rig->Device.OnFrame = [disconnectAt](const BSTM& f) {
        if (f.size() > 5 && f[5] == proto::kDisconnect)
            *disconnectAt = Clock::now().time_since_epoch().count();
    };
    ASSERT_NO_FATAL_FAILURE(Use());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Online());
        auto lost = std::make_shared<std::atomic<bool>>(false);
        morvex_device::DeviceFaults f;
        f.Rewrite = [lost](const LCmd& request, const BSTM& reply) {
            return request.GetCode() == CM_MCS_GAIN::Code && !lost->exchange(true) ? BSTM{} : reply;
        };
        rig->Device.SetFaults(f);
        for (int ch = 0; ch < c.edits; ++ch)
            Main().Unit()->SetGain(ch, static_cast<uint16_t>(Main().Unit()->GetGain(ch) == 150 ? 151 : 150));
        // The first edit written again and answered, the others queued: the reply owed to its first
        // write is awaited.
        ASSERT_TRUE(Until([&] {
            return S().Core.UnsentEdits() == LUnsentEdits{static_cast<size_t>(c.edits - 1), 0} &&
                   std::ranges::count(rig->Device.ReceivedCodes(), CM_MCS_GAIN::Code) >= 2;
        }));
        *disconnectAt = 0;
        TfmExit& exitDialog = *Main().Dialogs()->fmExit;
        TDialogForm& waitDialog =
            c.exit ? static_cast<TDialogForm&>(exitDialog) : *Main().Dialogs()->fmSending;
        fw::TControl* cancel = c.exit ? exitDialog.btnCancel : Main().Dialogs()->fmSending->btnCancel;
        QTimer clicker;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            if (!waitDialog.IsShown() || !cancel->Enabled())
                return;
            clicker.stop();
            QWidget* top = cancel->window();
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(top, cancel->rect().center()));
        });
        clicker.start(5);
        bool waitDialogUnderTheMessage = false;
        const testapp::HookScope runner(TDialogForm::ModalRunner, [&](TDialogForm* d) {
            modal.push_back(d);
            if (d == Main().Dialogs()->fmInformation.get())
                waitDialogUnderTheMessage = waitDialog.IsShown();
        });
        modal.clear();
        if (c.exit)
            ASSERT_NO_FATAL_FAILURE(ClickOk());
        else
            Main().Link().rzbMenuLinkClick();
        const Clock::time_point ended = Clock::now();
        EXPECT_FALSE(S().LinkOpen());
        EXPECT_EQ(Message().toStdString(), std::string(c.text));
        ASSERT_FALSE(modal.empty());
        EXPECT_EQ(modal.back(), Main().Dialogs()->fmInformation.get()) << "no window after the message";
        EXPECT_EQ(std::ranges::count(modal, Main().Dialogs()->fmInformation.get()), 1);
        EXPECT_FALSE(waitDialogUnderTheMessage) << "the wait's dialog stood under the message";
        ASSERT_NE(disconnectAt->load(), 0) << "the disconnect was not written";
        const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(
            ended - Clock::time_point(Clock::duration(disconnectAt->load())));
        EXPECT_LT(late.count(), LLinkSession::kSendWaitTimeoutMs / 2)
            << "the wait went on after the disconnect's answer";
        EXPECT_TRUE(DisconnectHeardLast(GetParam() == Via::Tcp));
        Main().Dialogs()->fmInformation->Close();
    }
}

// A wait longer than its stall bound goes on while the link moves: edits to distinct targets on a device
// that answers each after half a reply time-out keep Disconnect's wait going past the bound, and every
// edit, then the disconnect, reach the device. (HID's bound, with its extra waits, is longer than this
// wait would be.)
TEST_P(ExitWithEditsQueued, AWaitLongerThanItsStallBoundGoesOnWhileTheLinkMoves)
{
    if (GetParam() == Via::Hid)
        GTEST_SKIP() << "HID's stall bound is longer than the wait";
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_TRUE(Until([&] { return LinkIdle(); }));
    S().LinkTimeoutFloorMs = 0;
    const LTransport* t = S().Core.OpenTransport();
    ASSERT_NE(t, nullptr);
    const int boundMs =
        (t->RecoveryTimeouts() + LLinkSession::kStallPastRecoveryTimeouts) * LLinkSession::kSendWaitTimeoutMs;
    constexpr int kReplyMs = LLinkSession::kSendWaitTimeoutMs / 2;
    morvex_device::DeviceFaults slow;
    slow.ReplyDelayMs = kReplyMs;
    rig->Device.SetFaults(slow);
    const int edits = boundMs / kReplyMs + 2;
    ASSERT_LE(edits, 2 * kChannelCount);
    for (int i = 0; i < edits; ++i) {
        const int ch = i % kChannelCount;
        if (i < kChannelCount)
            Main().Unit()->SetGain(ch, static_cast<uint16_t>(Main().Unit()->GetGain(ch) == 150 ? 151 : 150));
        else
            Main().Unit()->SetPolarity(ch, Main().Unit()->GetPolarity(ch) ? 0 : 1);
    }
    const ParamImage want = Main().Unit()->GetImage();
    modal.clear();
    QElapsedTimer waited;
    waited.start();
    Main().Link().rzbMenuLinkClick();
    EXPECT_GT(waited.elapsed(), boundMs) << "the wait was not longer than its bound";
    EXPECT_TRUE(std::ranges::find(modal, Main().Dialogs()->fmInformation.get()) == modal.end())
        << "reported: " << Message().toStdString();
    const ParamImage got = rig->Device.Image();
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&want) + 2,
                             reinterpret_cast<const uint8_t*>(&got) + 2, sizeof want - 2))
        << "an edit did not reach the device";
    EXPECT_TRUE(DisconnectHeardLast(GetParam() == Via::Tcp));
}

// Disconnect against a device that floods level replies whenever no request waits and takes its time
// over the disconnect: none of the replies passes for the disconnect's answer, so the link closes only
// once the device has taken the disconnect.
TEST_P(ExitWithEditsQueued, AFloodOfLevelRepliesNeverAnswersTheDisconnect)
{
    rig->Device.OnFrame = [](const BSTM& f) {
        if (f.size() > 5 && f[5] == proto::kDisconnect)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    ASSERT_NO_FATAL_FAILURE(Use());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        rig->Device.SetFaults({});
        Main().Link().rzbMenuLinkClick();
        ASSERT_TRUE(ReadDone());
        ASSERT_TRUE(Until([&] { return LinkIdle(); }));
        rig->Device.ClearReceived();
        morvex_device::DeviceFaults flood;
        flood.Flood = true;
        flood.FloodFrom = rig->Device.LinkFrames();
        flood.FloodPauseMs = 1;
        rig->Device.SetFaults(flood);
        Main().Unit()->SetGain(0, static_cast<uint16_t>(100 + round));
        Main().Link().rzbMenuLinkClick();
        EXPECT_FALSE(S().LinkOpen());
        EXPECT_EQ(std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect), 1)
            << "the link closed before the device took its disconnect";
        EXPECT_TRUE(DisconnectHeardLast(GetParam() == Via::Tcp));
    }
}

// The menu's Disconnect: the edits go out first, then the disconnect, while its dialog says so.
TEST_P(ExitWithEditsQueued, DisconnectSendsThemBeforeTheDisconnectWhileItsDialogSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_NO_FATAL_FAILURE(QueueEdits());
    const ParamImage want = Main().Unit()->GetImage();
    rig->Device.ClearReceived();
    modal.clear();
    TfmSending& sending = *Main().Dialogs()->fmSending;
    QString shown;
    bool cancelOffered = false;
    QObject scope; // the note goes with the case
    QTimer::singleShot(100, &scope, [&] {
        shown = sending.IsShown() ? sending.lbMessage->Caption() : QString();
        cancelOffered = sending.btnCancel->Enabled() && sending.btnCancel->isVisible();
    });
    Main().Link().rzbMenuLinkClick();
    EXPECT_EQ(shown, u"Sending the last changes to the device...");
    EXPECT_TRUE(cancelOffered);
    EXPECT_FALSE(sending.IsShown());
    // Checked at once: the last edit was answered when the wait ended.
    const ParamImage got = rig->Device.Image();
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&want) + 2,
                             reinterpret_cast<const uint8_t*>(&got) + 2, sizeof want - 2))
        << "an edit queued at Disconnect did not reach the device";
    ASSERT_TRUE(Until([&] { return !S().LinkOpen(); }));
    EXPECT_EQ(CodesBesidesPolls().back(), proto::kDisconnect);
    EXPECT_FALSE(Main().Link().Online());
    EXPECT_TRUE(modal.empty()) << "no message, no scan dialog";
}

// The meters' poll adds a level request behind each edit while the edits wait for a slow device; in the
// wait of Disconnect and of Exit those requests stay behind: the device gets the edits, then the
// disconnect, nothing else.
TEST_P(ExitWithEditsQueued, OnlyTheEditsAndTheDisconnectGoOutInTheWait)
{
    constexpr int kEdits = 6;
    struct Case {
        const char* name;
        bool exit; // else Disconnect (the window goes with Exit: the last row)
    };
    const Case cases[] = {{"Disconnect", false}, {"Exit", true}};
    ASSERT_NO_FATAL_FAILURE(Use());
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main().Link().rzbMenuLinkClick();
        ASSERT_TRUE(ReadDone());
        ASSERT_TRUE(Until([&] { return LinkIdle(); }));
        rig->Device.ClearReceived();
        for (int ch = 0; ch < kEdits; ++ch) {
            Main().Unit()->SetGain(ch, static_cast<uint16_t>(90 + 10 * round + ch));
            S().RequestLevels();
        }
        ASSERT_EQ(S().QueuedFrames(), size_t{2 * kEdits - 1})
            << "the first edit is out, a request behind each";
        if (c.exit) {
            Main().Dialogs()->fmExit->btnOKClick();
            EXPECT_FALSE(Main().isVisible());
            rig->Main.reset();
        } else {
            Main().Link().rzbMenuLinkClick();
        }
        const auto disconnected = [&] {
            return std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect) > 0 &&
                   (c.exit || !S().LinkOpen());
        };
        ASSERT_TRUE(Until(disconnected));
        std::vector<uint8_t> want(kEdits, CM_MCS_GAIN::Code);
        want.push_back(proto::kDisconnect);
        EXPECT_EQ(rig->Device.ReceivedCodes(), want);
        ++round;
    }
}

// Cancel in Disconnect's dialog ends the wait at once and says how many changes were not sent, and so
// does closing the dialog by its frame (the wait never goes on behind a hidden dialog); a lost link says
// how many did not reach the device. None opens the scan.
TEST_P(ExitWithEditsQueued, DisconnectCutShortSaysHowManyChangesDidNotReachTheDevice)
{
    enum class CutBy { Cancel, Close, LinkLost };
    struct Case {
        const char* name;
        CutBy by;
        const char* text;
    };
    const Case cases[] = {
        {"Cancel", CutBy::Cancel, kCancelledText},
        {"Close", CutBy::Close, kCancelledText},
        {"LinkLost", CutBy::LinkLost, kLostText},
    };
    ASSERT_NO_FATAL_FAILURE(Use());
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!S().LinkOpen()) {
            rig->Device.SetFaults({});
            Main().Link().rzbMenuLinkClick();
            ASSERT_TRUE(ReadDone());
        }
        ASSERT_NO_FATAL_FAILURE(QueueEdits());
        const size_t queued = S().QueuedFrames();
        modal.clear();
        rig->Device.ClearReceived();
        TfmSending& sending = *Main().Dialogs()->fmSending;
        QObject row; // a cut not yet made goes with its row
        if (c.by == CutBy::Cancel) {
            // Clicked where it is drawn, while the edits go out.
            QTimer::singleShot(300, &row, [&] {
                QWidget* top = sending.btnCancel->window();
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                                  sending.btnCancel->mapTo(top, sending.btnCancel->rect().center()));
            });
        } else if (c.by == CutBy::Close) {
            QTimer::singleShot(300, &row, [&] { sending.close(); });
        } else {
            morvex_device::DeviceFaults f = rig->Device.Faults();
            f.DropAfter = rig->Device.LinkFrames() + 4;
            rig->Device.SetFaults(f);
        }
        Main().Link().rzbMenuLinkClick();
        EXPECT_FALSE(S().LinkOpen());
        EXPECT_FALSE(Main().Link().Online());
        const QRegularExpressionMatch m = MatchUnsent(c.text, Message());
        ASSERT_TRUE(m.hasMatch()) << Message().toStdString();
        EXPECT_GT(m.captured(1).toInt(), 0);
        EXPECT_LE(m.captured(1).toUInt(), queued);
        EXPECT_EQ(modal, std::vector<TDialogForm*>{Main().Dialogs()->fmInformation.get()})
            << "the message alone, no scan dialog";
        if (c.by != CutBy::LinkLost) {
            EXPECT_TRUE(DisconnectHeardLast(GetParam() == Via::Tcp));
        }
    }
}

// A Cancel counts in its own wait only: after a Disconnect cut short by Cancel, the next Disconnect, with
// one edit in flight and nothing behind it (its box waits its time before it shows), sends the edit and
// the disconnect and reports nothing.
TEST_F(OnDevice, ACancelCountsInItsOwnWaitOnly)
{
    UseTcp();
    TfmSending& sending = *Main().Dialogs()->fmSending;
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    morvex_device::DeviceFaults slow;
    slow.ReplyDelayMs = 150;
    rig->Device.SetFaults(slow);
    for (int ch = 0; ch < 4; ++ch)
        Main().Unit()->SetGain(ch, static_cast<uint16_t>(Main().Unit()->GetGain(ch) == 150 ? 151 : 150));
    {
        QObject wait; // the click goes with the first wait
        QTimer::singleShot(50, &wait, [&] { sending.btnCancel->Click(); });
        modal.clear();
        Main().Link().rzbMenuLinkClick();
    }
    ASSERT_TRUE(MatchUnsent(kCancelledText, Message()).hasMatch()) << Message().toStdString();
    Main().Dialogs()->fmInformation->Close();

    rig->Device.SetFaults({});
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_TRUE(Until([&] { return LinkIdle(); }));
    rig->Device.SetFaults(slow);
    rig->Device.ClearReceived();
    Main().Unit()->SetGain(0, static_cast<uint16_t>(Main().Unit()->GetGain(0) == 150 ? 151 : 150));
    ASSERT_EQ(S().QueuedFrames(), 0u) << "the edit is not the one frame in flight";
    modal.clear();
    Main().Link().rzbMenuLinkClick();
    EXPECT_FALSE(S().LinkOpen());
    EXPECT_TRUE(modal.empty()) << "reported: " << Message().toStdString();
    EXPECT_EQ(CodesBesidesPolls(), (std::vector<uint8_t>{CM_MCS_GAIN::Code, proto::kDisconnect}));
}

// Disconnect's wait for six gain edits, cut short after the device answered k of them: Cancel while the
// device holds its answer to the next one, or the device dropping the link after k answers. The message
// counts edits (never the disconnect): those the device never got were not sent, and the one it got but
// did not answer may not have arrived. The device's log bears the numbers out; after Cancel it ends with
// the disconnect.
TEST_F(OnDevice, CutShortWaitCountsTheEditsAsTheDeviceGotThem)
{
    constexpr int kEdits = 6;
    struct Case {
        const char* name;
        int answered; // k
        bool lost;    // the device drops the link after k answers; else Cancel
    } cases[] = {{"Cancel after 0", 0, false},
                 {"Cancel after 3", 3, false},
                 {"Cancel after 5", 5, false},
                 {"lost after 3", 3, true}};
    // The device holds its answer to the gain frame holdAt until released. Owned by the device's hook,
    // which the device calls until it goes; a case that ends early releases it.
    struct Hold {
        std::mutex lock;
        std::condition_variable changed;
        int gainsSeen = 0, holdAt = -1;
        bool release = false;
        void Release()
        {
            {
                std::lock_guard l(lock);
                release = true;
            }
            changed.notify_all();
        }
    };
    const auto hold = std::make_shared<Hold>();
    const testapp::AtScopeEnd released([hold] { hold->Release(); });
    rig->Device.OnFrame = [hold](const BSTM& f) {
        if (f.size() <= 5 || f[5] != proto::kGain)
            return;
        std::unique_lock l(hold->lock);
        if (++hold->gainsSeen == hold->holdAt)
            hold->changed.wait(l, [&] { return hold->release; });
    };
    const auto gainsReceived = [&] {
        return std::ranges::count_if(rig->Device.ReceivedFrames(),
                                     [](const BSTM& f) { return f.size() > 5 && f[5] == proto::kGain; });
    };
    UseTcp();
    TfmSending& sending = *Main().Dialogs()->fmSending;
    for (int round = 0; const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Main().Link().rzbMenuLinkClick();
        ASSERT_TRUE(ReadDone());
        ASSERT_TRUE(Until([&] { return LinkIdle(); }));
        rig->Device.ClearReceived();
        {
            std::lock_guard l(hold->lock);
            hold->gainsSeen = 0;
            hold->release = false;
            hold->holdAt = c.lost ? -1 : c.answered + 1;
        }
        if (c.lost) {
            morvex_device::DeviceFaults f;
            f.DropAfter = rig->Device.LinkFrames() + c.answered;
            rig->Device.SetFaults(f);
        }
        for (int ch = 0; ch < kEdits; ++ch)
            Main().Unit()->SetGain(kInputCount + ch, static_cast<uint16_t>(100 + 10 * round + ch));
        ++round;
        QTimer cancel;
        bool clicked = false;
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            std::lock_guard l(hold->lock);
            if (clicked) {
                // Once Cancel has cut the queue to the disconnect (the edits counted), the device answers.
                if (S().QueuedFrames() == 0) {
                    cancel.stop();
                    hold->release = true;
                    hold->changed.notify_all();
                }
                return;
            }
            if (c.lost || hold->gainsSeen < hold->holdAt || !sending.IsShown())
                return;
            clicked = true;
            QWidget* top = sending.btnCancel->window();
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                              sending.btnCancel->mapTo(top, sending.btnCancel->rect().center()));
        });
        cancel.start(5);
        modal.clear();
        Main().Link().rzbMenuLinkClick();
        EXPECT_FALSE(S().LinkOpen());
        hold->Release();
        const QRegularExpressionMatch m = MatchUnsent(c.lost ? kLostText : kCancelledText, Message());
        ASSERT_TRUE(m.hasMatch()) << Message().toStdString();
        const int notSent = m.captured(1).toInt();
        const int unanswered = m.captured(2).isEmpty() ? 0 : 1;
        // The device's log, once it has taken in all it will: the edits it got.
        ASSERT_TRUE(Until([&] { return !rig->Device.LinkOpen(); }));
        const auto got = gainsReceived();
        // Every edit counted as not sent is missing there; the unanswered one may be.
        EXPECT_LE(got, kEdits - notSent);
        EXPECT_GE(got, kEdits - notSent - unanswered);
        if (c.lost) {
            EXPECT_EQ(got, c.answered);
            EXPECT_EQ(notSent + unanswered, kEdits - c.answered);
        } else {
            EXPECT_EQ(got, c.answered + 1);
            EXPECT_EQ(notSent, kEdits - c.answered - 1);
            EXPECT_EQ(unanswered, 1) << "the held edit was written and not answered";
            EXPECT_TRUE(DisconnectHeardLast(true));
        }
        rig->Device.SetFaults({});
    }
}

// Disconnect and, with the link made again, Exit, at once after gain edits made back to back (three,
// one, or none), with one frame or reply lost on the way once: an edit's, the disconnect's own, or an
// edit's reply and then the transport's level request that levels the link after it. The link
// recovers by itself (a frame written again, its owed reply waited for, the link levelled by a level request)
// and the end waits for it: every edit and then the disconnect reach the device, nothing is reported unsent,
// and the wait ends within a few reply time-outs; with nothing lost and no edit, within one.
enum class Lost {
    EditFrame,           // the first edit's frame
    EditReply,           // the first edit's reply
    EditReplyOwedWait,   // the first edit's reply; the end starts while the reply owed to its other write is
                         // awaited
    EditReplyThenLevels, // the first edit's reply, then the level request that levels the link after it, and
                         // its second write is answered late: the link moves again only after more than a
                         // frame's time-outs
    DisconnectFrame,     // the disconnect's frame
    DisconnectReply,     // the disconnect's reply
    Nothing,
};
struct EndCase {
    const char* name;
    int edits;
    Lost lost;
};
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostOnTheWayAtTheEnd : public OnDevice, public ::testing::WithParamInterface<std::tuple<Via, EndCase>>
{
  protected:
    void Use()
    {
        const Via via = std::get<0>(GetParam());
        if (via == Via::Tcp)
            UseTcp();
        else if (via == Via::Pty)
            UsePty();
        else
            UseHid();
    }
    // The case's frame or reply is lost once from here on.
    void LoseOnce(Lost lost)
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto armed = std::make_shared<std::atomic<bool>>(lost != Lost::EditReplyThenLevels);
        const uint8_t code = lost == Lost::DisconnectFrame || lost == Lost::DisconnectReply
                                 ? uint8_t(proto::kDisconnect)
                                 : uint8_t(CM_MCS_GAIN::Code);
        morvex_device::DeviceFaults f;
        if (lost == Lost::EditFrame || lost == Lost::DisconnectFrame) {
            f.Lose = [=](const BSTM& frame) {
                return frame.size() > 5 && frame[5] == code && !done->exchange(true);
            };
        } else if (lost == Lost::EditReplyThenLevels) {
            auto levels = std::make_shared<std::atomic<int>>(0);
            f.Rewrite = [=](const LCmd& request, const BSTM& reply) {
                if (request.GetCode() == code && !armed->exchange(true))
                    return BSTM{};
                // The level request written again is answered late, within its time-out.
                if (*armed && request.GetCode() == proto::kLevels && *levels == 2 && !done->exchange(true))
                    std::this_thread::sleep_for(std::chrono::milliseconds(600));
                return reply;
            };
            f.Lose = [=](const BSTM& frame) {
                return *armed && frame.size() > 5 && frame[5] == proto::kLevels && ++*levels == 1;
            };
        } else if (lost != Lost::Nothing) {
            f.Rewrite = [=](const LCmd& request, const BSTM& reply) {
                return request.GetCode() == code && !done->exchange(true) ? BSTM{} : reply;
            };
        }
        rig->Device.SetFaults(f);
    }
    size_t GainsReceived() { return std::ranges::count(rig->Device.ReceivedCodes(), CM_MCS_GAIN::Code); }
};

TEST_P(LostOnTheWayAtTheEnd, EveryEditThenTheDisconnectReachTheDevice)
{
    const EndCase& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Use());
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "Exit" : "Disconnect");
        rig->Device.SetFaults({});
        S().LinkTimeoutFloorMs = 10000; // the read, on a loaded machine
        Main().Link().rzbMenuLinkClick();
        ASSERT_TRUE(ReadDone());
        ASSERT_TRUE(Until([&] { return LinkIdle(); }));
        // The editor's own reply time-outs from here on: the wait's of 1 s.
        S().LinkTimeoutFloorMs = 0;
        rig->Device.ClearReceived();
        LoseOnce(c.lost);
        for (int ch = 0; ch < c.edits; ++ch)
            Main().Unit()->SetGain(ch, static_cast<uint16_t>(Main().Unit()->GetGain(ch) == 150 ? 151 : 150));
        if (c.lost == Lost::EditReplyOwedWait) {
            S().SetLinkTimeout(LLinkSession::kSendWaitTimeoutMs); // in place of the read's
            ASSERT_TRUE(Until([&] { return GainsReceived() >= 2; })) << "the edit was not written again";
        }
        const ParamImage want = Main().Unit()->GetImage();
        modal.clear();
        QElapsedTimer waited;
        waited.start();
        if (exit) {
            Main().Dialogs()->fmExit->btnOKClick();
            EXPECT_FALSE(Main().isVisible());
        } else {
            Main().Link().rzbMenuLinkClick();
        }
        const qint64 wait = waited.elapsed();
        EXPECT_FALSE(S().LinkOpen()) << "the link outlived its end";
        EXPECT_TRUE(std::ranges::find(modal, Main().Dialogs()->fmInformation.get()) == modal.end())
            << "reported: " << Message().toStdString();
        if (exit)
            rig->Main.reset();
        ASSERT_TRUE(Until([&] { return std::ranges::count(CodesBesidesLevels(), proto::kDisconnect) > 0; }));
        const std::vector<uint8_t> codes = CodesBesidesLevels();
        EXPECT_EQ(codes.back(), proto::kDisconnect)
            << ::testing::PrintToString(std::vector<int>(codes.begin(), codes.end()));
        EXPECT_GE(GainsReceived(), static_cast<size_t>(c.edits));
        const ParamImage got = rig->Device.Image();
        for (int ch = 0; ch < c.edits; ++ch)
            EXPECT_EQ(got.inputs[ch].gain, want.inputs[ch].gain) << "input " << ch;
        if (c.lost == Lost::Nothing) {
            EXPECT_LT(wait, LLinkSession::kSendWaitTimeoutMs) << "a clean end took longer than a reply time";
        } else {
            EXPECT_LT(wait, 10 * LLinkSession::kSendWaitTimeoutMs) << "the wait did not end";
        }
    }
}

const EndCase kEndCases[] = {
    {"ThreeEdits_FrameLost", 3, Lost::EditFrame},
    {"ThreeEdits_ReplyLost", 3, Lost::EditReply},
    {"ThreeEdits_ReplyThenLevelRequestLost", 3, Lost::EditReplyThenLevels},
    {"OneEdit_FrameLost", 1, Lost::EditFrame},
    {"OneEdit_ReplyLost", 1, Lost::EditReply},
    {"OneEdit_EndDuringTheOwedWait", 1, Lost::EditReplyOwedWait},
    {"NoEdit_DisconnectLost", 0, Lost::DisconnectFrame},
    {"NoEdit_DisconnectReplyLost", 0, Lost::DisconnectReply},
    {"OneEdit_DisconnectLost", 1, Lost::DisconnectFrame},
    {"NoEdit_NothingLost", 0, Lost::Nothing},
};

INSTANTIATE_TEST_SUITE_P(, LostOnTheWayAtTheEnd,
                         ::testing::Combine(::testing::Values(Via::Tcp, Via::Pty, Via::Hid),
                                            ::testing::ValuesIn(kEndCases)),
                         [](const auto& info) {
                             return ViaName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(, ExitWithEditsQueued, ::testing::Values(Via::Tcp, Via::Pty, Via::Hid), ByVia);

INSTANTIATE_TEST_SUITE_P(, OnEachTransport, ::testing::Values(Via::Tcp, Via::Pty, Via::Hid), ByVia);

// ---- the end of a link on a device that stops answering ----

class EndOnEachTransport : public OnEachTransport
{
  protected:
    size_t Disconnects()
    {
        return std::ranges::count(rig->Device.ReceivedCodes(), uint8_t(proto::kDisconnect));
    }
    std::vector<TDialogForm*> Messages()
    {
        std::vector<TDialogForm*> out = modal;
        std::erase_if(out, [&](TDialogForm* d) { return d != Main().Dialogs()->fmInformation.get(); });
        return out;
    }
};

// Three edits, then the lock setup's OK at once, on a device that has stopped answering: the link ends,
// offline as after a good lock, and one message says what the device did not take, the lock included.
TEST_P(EndOnEachTransport, TheLockSetupOnASilentDeviceSaysWhatItDidNotTake)
{
    const struct Case {
        int edits;
        const char* text;
    } cases[] = {
        {0, "The link was lost. The device did not confirm the lock setting: the panel may not be locked."},
        {3,
         "The link was lost: 2 of the last changes did not reach the device. One change was sent but not "
         "answered: it may not have arrived. The device did not confirm the lock setting: the panel may not "
         "be locked."},
    };
    ASSERT_NO_FATAL_FAILURE(Use());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edits << " edits");
        ASSERT_NO_FATAL_FAILURE(Online());
        Silent();
        QueueGains(c.edits);
        TfmLockSetup& lock = *Main().DeviceDialogs()->fmLockSetup;
        lock.ShowModal();
        modal.clear();
        lock.btnOKClick();
        ASSERT_TRUE(Until([&] { return !S().LinkOpen() && !Messages().empty(); }))
            << "link open " << S().LinkOpen() << ", no message";
        EXPECT_EQ(Message().toStdString(), c.text);
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_FALSE(lock.IsShown());
        EXPECT_EQ(Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"))->Caption(), u"OffLine");
        Main().Dialogs()->fmInformation->Close();
    }
}

// Cancel gives up the edits, not the disconnect, and leaves it one write again within its bound: the
// wait's Cancel with an edit awaiting its answer, and the unlock prompt's Cancel, each with the disconnect
// lost once on the way, end on its answer; on a device that answers nothing the wait ends at the bound
// (not at the link's own recovery, which on HID is longer), the disconnect written twice.
TEST_P(EndOnEachTransport, CancelLeavesTheDisconnectOneWriteAgainWithinItsBound)
{
    enum class Road { WaitsCancel, UnlockCancel, WaitsCancelOnASilentDevice };
    const struct Case {
        const char* name;
        Road road;
    } cases[] = {{"the wait's Cancel", Road::WaitsCancel},
                 {"the unlock prompt's Cancel", Road::UnlockCancel},
                 {"the wait's Cancel on a silent device", Road::WaitsCancelOnASilentDevice}};
    using Clock = std::chrono::steady_clock;
    ASSERT_NO_FATAL_FAILURE(Use());
    TfmSending& sending = *Main().Dialogs()->fmSending;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool unlock = c.road == Road::UnlockCancel;
        rig->Device.SetLock(unlock, "4719");
        if (unlock) {
            rig->Device.SetFaults({});
            Main().Link().rzbMenuLinkClick();
            ASSERT_TRUE(Until([&] { return Main().DeviceDialogs()->fmLockPassWord->IsShown(); }));
            ASSERT_TRUE(Until([&] { return LinkIdle(); }));
            S().LinkTimeoutFloorMs = 0;
            rig->Device.ClearReceived();
        } else {
            ASSERT_NO_FATAL_FAILURE(Online());
        }
        const bool silent = c.road == Road::WaitsCancelOnASilentDevice;
        morvex_device::DeviceFaults f;
        if (silent) {
            f.SilentAfter = rig->Device.LinkFrames();
        } else {
            auto lost = std::make_shared<std::atomic<bool>>(false);
            f.Lose = [lost](const BSTM& frame) {
                return frame.size() > 5 && frame[5] == proto::kDisconnect && !lost->exchange(true);
            };
            f.Rewrite = [](const LCmd& request, const BSTM& reply) {
                return request.GetCode() == CM_MCS_GAIN::Code ? BSTM{} : reply; // the edit awaits its answer
            };
        }
        rig->Device.SetFaults(f);
        modal.clear();
        Clock::time_point pressed{};
        if (unlock) {
            pressed = Clock::now();
            Main().DeviceDialogs()->fmLockPassWord->bnCancelClick();
            EXPECT_TRUE(Until([&] { return !S().LinkOpen(); }));
        } else {
            QueueGains(1);
            ASSERT_TRUE(Until([&] { return !rig->Device.ReceivedFrames().empty(); }));
            QTimer clicker;
            size_t disconnectsAtPress = 0;
            QObject::connect(&clicker, &QTimer::timeout, [&] {
                if (!sending.IsShown() || !sending.btnCancel->Enabled())
                    return;
                clicker.stop();
                pressed = Clock::now();
                disconnectsAtPress = Disconnects();
                QWidget* top = sending.btnCancel->window();
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                                  sending.btnCancel->mapTo(top, sending.btnCancel->rect().center()));
            });
            clicker.start(5);
            Main().Link().rzbMenuLinkClick();
            ASSERT_NE(pressed, Clock::time_point{}) << "the wait ended before its Cancel";
            // Behind the edit awaiting its answer until the press: the last wait's Cancel did not count.
            EXPECT_EQ(disconnectsAtPress, 0u) << "the wait gave up the edits before its Cancel";
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count();
        EXPECT_FALSE(S().LinkOpen());
        if (!testapp::kSanitized) {
            EXPECT_LT(took, S().CancelBoundMs() + LLinkSession::kSendWaitTimeoutMs / 2)
                << "Cancel's bound was not kept";
        }
        if (silent) {
            EXPECT_GE(took, S().CancelBoundMs() - 50) << "the disconnect had no write again";
            EXPECT_EQ(Disconnects(), 2u) << "the disconnect was not written again once";
        } else {
            EXPECT_TRUE(Until([&] { return Disconnects() == 1; }))
                << "the disconnect never reached the device";
        }
        if (!unlock) {
            EXPECT_EQ(
                Message().toStdString(),
                "The wait was cancelled. One change was sent but not answered: it may not have arrived.");
        }
        EXPECT_EQ(Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"))->Caption(), u"OffLine");
        Main().Dialogs()->fmInformation->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(, EndOnEachTransport, ::testing::Values(Via::Tcp, Via::Pty, Via::Hid), ByVia);

// ---- the input around the end's wait: a person's clicks and keys through the window system ----

// Once online, the modal loops run as they do for a person, and input comes through the window system's
// queue.
class EndInput : public OnDevice
{
  protected:
    void SetUp() override
    {
        OnDevice::SetUp();
        ShowWindow();
        // A modal loop that nothing the test does ends (a case gone wrong) is closed, so the case ends.
        QObject::connect(&guard, &QTimer::timeout, [this] {
            QWidget* up = QApplication::activeModalWidget();
            if (!up || since.elapsed() < kGuardMs)
                return;
            ADD_FAILURE() << "the modal window '" << up->windowTitle().toStdString() << "' stayed up";
            if (auto* d = dynamic_cast<TDialogForm*>(up))
                d->Close();
            else
                up->close();
        });
        since.start();
        guard.start(1000);
    }
    // Online through the scan (its dialog recorded, as in the other tests); from then the modal loops
    // run as they do for a person.
    void OnlineAsAPerson()
    {
        TDialogForm::ModalRunner = [this](TDialogForm* d) { modal.push_back(d); };
        ASSERT_NO_FATAL_FAILURE(Online());
        TDialogForm::ModalRunner = nullptr;
        since.start();
    }
    // The main window, shown as the program shows it.
    void ShowWindow()
    {
        Main().show();
        ASSERT_TRUE(Until([&] { return Main().windowHandle() && Main().windowHandle()->isExposed(); }));
    }
    // A window of its own on a device of its own, for a case that ends the last one's.
    void NewWindow()
    {
        MakeWindow();
        ShowWindow();
    }
    TfmInformation& Box() { return *Main().Dialogs()->fmInformation; }
    TfmExit& ExitDialog() { return *Main().Dialogs()->fmExit; }
    // The disconnect requests handed to the session: one for each end run.
    int Ends() const { return *ends; }
    void CountEnds()
    {
        *ends = 0;
        S().OnSend = [n = ends](const LCmd& cmd, bool) { *n += cmd.GetCode() == proto::kDisconnect; };
    }
    // The close box of the main window, as File > Exit: the exit dialog shows.
    void AskToQuit()
    {
        testapp::PostClose(Main().windowHandle());
        ASSERT_TRUE(Until([&] { return ExitDialog().isVisible(); })) << "the close box asked nothing";
    }

    // Answers a window each time it shows, from a timer that also runs inside the program's own loops:
    // answer() once shown() holds. A window still up kStuckMs after its answer did not take it: it is
    // closed so that the test ends, and Ignored says so.
    class Answerer
    {
      public:
        Answerer(std::function<bool()> shown, std::function<void()> answer, std::function<void()> unstick)
        {
            QObject::connect(&FTimer, &QTimer::timeout, [=, this] {
                if (!FPending) {
                    if (shown()) {
                        answer();
                        ++Answers;
                        FPending = true;
                        FSince.start();
                    }
                } else if (!shown()) {
                    FPending = false;
                } else if (FSince.elapsed() > kStuckMs) {
                    Ignored = true;
                    FPending = false;
                    unstick();
                }
            });
            FTimer.start(5);
        }
        int Answers = 0;
        bool Ignored = false;

      private:
        static constexpr int kStuckMs = 5000;
        QTimer FTimer;
        QElapsedTimer FSince;
        bool FPending = false;
    };
    // The information box answered by a click on its OK, by its close box or by Escape; told gets each
    // message it answers.
    enum class Answer { Ok, CloseBox, Escape };
    std::unique_ptr<Answerer> AnswerTheBox(Answer how)
    {
        TfmInformation& box = Box();
        told.clear();
        return std::make_unique<Answerer>([&box] { return box.isVisible(); },
                                          [&box, how, this] {
                                              told.push_back(box.lbMessage->Caption().toStdString());
                                              if (how == Answer::Ok)
                                                  testapp::PostClick(box.btnOK);
                                              else if (how == Answer::CloseBox)
                                                  testapp::PostClose(box.windowHandle());
                                              else
                                                  testapp::PostKey(box.windowHandle(), Qt::Key_Escape);
                                          },
                                          [&box] { box.Close(); });
    }

    std::vector<std::string> told;

  private:
    std::shared_ptr<int> ends = std::make_shared<int>(0);
    static constexpr int kGuardMs = 60000;
    QTimer guard;
    QElapsedTimer since;
};

class ExitMessage : public EndInput, public ::testing::WithParamInterface<std::tuple<Via, bool>>
{
};

// Exit with an edit written to a device that has stopped answering: the message that says what the device
// did not take shows once the wait is over and takes the user's input, a click on its OK or its close box;
// then the window goes.
TEST_P(ExitMessage, TakesAClickOnItsOkAndItsCloseBox)
{
    const auto [via, closeBox] = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseVia(via));
    ASSERT_NO_FATAL_FAILURE(OnlineAsAPerson());
    Silent();
    QueueGains(1);
    ASSERT_TRUE(Until([&] { return !rig->Device.ReceivedFrames().empty(); }));
    ASSERT_NO_FATAL_FAILURE(AskToQuit());
    const auto answerer = AnswerTheBox(closeBox ? Answer::CloseBox : Answer::Ok);
    testapp::PostClick(ExitDialog().btnOK);
    ASSERT_TRUE(Until([&] { return !Main().isVisible(); })) << "the window stays";
    EXPECT_EQ(told, std::vector<std::string>{"The link was lost. One change was sent but not answered: it "
                                             "may not have arrived."});
    EXPECT_FALSE(answerer->Ignored) << "the message did not take the " << (closeBox ? "close box" : "click");
    EXPECT_FALSE(Box().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    , ExitMessage, ::testing::Combine(::testing::Values(Via::Tcp, Via::Pty, Via::Hid), ::testing::Bool()),
    [](const auto& info) {
        return ViaName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "CloseBox" : "Ok");
    });

// Exit, then a second key 60 ms after the Return that pressed OK, while an edit waits for a device that
// has stopped answering (the wait's box not yet shown): a second Return runs no second end, an Escape
// cancels nothing; one message says the link was lost.
TEST_F(EndInput, ASecondKeyOnTheExitDialogActsOnNothing)
{
    const struct Case {
        const char* name;
        Qt::Key second;
    } cases[] = {{"Return twice", Qt::Key_Return}, {"Return then Escape", Qt::Key_Escape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(NewWindow());
        ASSERT_NO_FATAL_FAILURE(UseTcp());
        ASSERT_NO_FATAL_FAILURE(OnlineAsAPerson());
        CountEnds();
        Silent();
        QueueGains(1);
        ASSERT_TRUE(Until([&] { return !rig->Device.ReceivedFrames().empty(); }));
        ASSERT_NO_FATAL_FAILURE(AskToQuit());
        QWindow* exit = ExitDialog().windowHandle();
        const auto answerer = AnswerTheBox(Answer::Ok);
        QObject row; // the key goes with its row
        QTimer::singleShot(60, &row, [&] { testapp::PostKey(exit, c.second); });
        testapp::PostKey(exit, Qt::Key_Return);
        ASSERT_TRUE(Until([&] { return !Main().isVisible(); })) << "the window stays";
        EXPECT_EQ(Ends(), 1);
        EXPECT_FALSE(answerer->Ignored);
        EXPECT_EQ(told, std::vector<std::string>{"The link was lost. One change was sent but not answered: "
                                                 "it may not have arrived."});
    }
}

class WindowOverTheWait : public EndInput, public ::testing::WithParamInterface<Via>
{
};

// Disconnect while edits go out to a device that answers late: a message opened by a timer inside the
// wait takes the user's input (a click on its OK, Escape), and the wait then ends as it would have: every
// edit and the disconnect reach the device, and no message follows.
TEST_P(WindowOverTheWait, TakesTheInputAndTheWaitEndsAsItWould)
{
    const struct Case {
        const char* name;
        Answer how;
    } cases[] = {{"a click on its OK", Answer::Ok}, {"Escape", Answer::Escape}};
    ASSERT_NO_FATAL_FAILURE(UseVia(GetParam()));
    TfmSending& sending = *Main().Dialogs()->fmSending;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OnlineAsAPerson());
        morvex_device::DeviceFaults slow;
        slow.ReplyDelayMs = 150;
        rig->Device.SetFaults(slow);
        QueueGains(4);
        const ParamImage want = Main().Unit()->GetImage();
        const QString text = QStringLiteral("A window over the wait");
        bool overTheWait = false;
        QObject row; // the window goes with its row
        QTimer::singleShot(50, &row, [&] {
            overTheWait = sending.isVisible() && S().LinkOpen();
            Box().Tell(text);
        });
        const auto answerer = AnswerTheBox(c.how);
        testapp::PostClick(Main().Get<QWidget>(QStringLiteral("rzbMenuLink")));
        ASSERT_TRUE(Until([&] { return answerer->Answers > 0 && !S().LinkOpen() && !sending.isVisible(); }))
            << "answered " << answerer->Answers << ", link open " << S().LinkOpen();
        EXPECT_TRUE(overTheWait) << "the window did not open inside the wait";
        EXPECT_FALSE(answerer->Ignored) << "the window did not take the input";
        EXPECT_TRUE(DisconnectHeardLast(false));
        const ParamImage got = rig->Device.Image();
        EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&want) + 2,
                                 reinterpret_cast<const uint8_t*>(&got) + 2, sizeof want - 2))
            << "an edit did not reach the device";
        Until([] { return false; }, 100);
        EXPECT_EQ(told, std::vector<std::string>{text.toStdString()});
        EXPECT_FALSE(Box().isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(, WindowOverTheWait, ::testing::Values(Via::Tcp, Via::Pty, Via::Hid), ByVia);

// An upload ends and the link is ended at once, before its save step was due: the save is offered once
// the link has ended, never inside its wait (which a late device makes longer than the step's delay),
// and on Exit before the window goes; the unit is saved.
TEST_F(EndInput, TheUploadsSaveIsOfferedOnceTheLinkHasEnded)
{
    const struct Case {
        const char* name;
        bool exit;
        int replyDelayMs; // from the end's start
    } cases[] = {{"Disconnect, a late device", false, 500},
                 {"Exit, a late device", true, 500},
                 {"Disconnect, a prompt device", false, 0},
                 {"Exit, a prompt device", true, 0}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!std::exchange(first, false)) {
            ASSERT_NO_FATAL_FAILURE(NewWindow());
        }
        ASSERT_NO_FATAL_FAILURE(UseTcp());
        rig->Device.WithState([](morvex_device::DeviceState& s) { s.StorePreset(2, s.Image()); });
        ASSERT_NO_FATAL_FAILURE(OnlineAsAPerson());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        int offered = 0;
        bool linkOpenAtTheOffer = true, windowShownAtTheOffer = false;
        const testapp::HookScope choose(Main().Files.Choose, [&](bool, const QString&, const QString&) {
            ++offered;
            linkOpenAtTheOffer = S().LinkOpen() || Main().Dialogs()->fmSending->isVisible();
            windowShownAtTheOffer = Main().isVisible();
            return (dir / "unit").string();
        });
        // The user ends the link right after the upload's last request.
        bool uploading = false;
        QObject row; // the end goes with its row
        const testapp::HookScope send(S().OnSend, [&](const LCmd& cmd, bool) {
            if (!uploading || cmd.GetCode() != proto::kIdle)
                return;
            uploading = false;
            morvex_device::DeviceFaults f;
            f.ReplyDelayMs = c.replyDelayMs;
            rig->Device.SetFaults(f);
            QTimer::singleShot(0, &row, [&] {
                if (c.exit)
                    Main().Dialogs()->fmExit->btnOKClick();
                else
                    Main().Link().rzbMenuLinkClick();
            });
        });
        uploading = true;
        Main().UploadClick();
        ASSERT_TRUE(Until([&] { return offered > 0 && !S().LinkOpen(); }));
        Until([] { return false; }, 400); // past the step's own delay
        EXPECT_EQ(offered, 1);
        EXPECT_FALSE(linkOpenAtTheOffer) << "offered inside the wait";
        EXPECT_TRUE(windowShownAtTheOffer) << "offered after the window went";
        EXPECT_TRUE(std::filesystem::exists(dir / "unit.unt"));
    }
}

// ---- Disconnect and Exit while a read runs ----

// Disconnect or Exit while a read runs (a resync, or the first read) on a device that answers after
// 100 ms, with two edits made behind the read's request: the edits go out, then the disconnect, and
// nothing after it (no further request of the read, no poll); the wait ends soon after the edits, not
// after the rest of the read.
struct StopCase {
    const char* name;
    bool exit;      // else Disconnect
    bool firstRead; // else a resync after the first read
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class StopDuringARead : public OnDevice, public ::testing::WithParamInterface<std::tuple<Via, StopCase>>
{
};

TEST_P(StopDuringARead, OnlyTheEditsQueuedGoBeforeTheDisconnectAndNothingAfterIt)
{
    const auto& [via, c] = GetParam();
    if (via == Via::Tcp) {
        ASSERT_NO_FATAL_FAILURE(UseTcp());
    } else {
        ASSERT_NO_FATAL_FAILURE(UsePty());
    }
    morvex_device::DeviceFaults slow;
    slow.ReplyDelayMs = 100;
    if (c.firstRead) {
        rig->Device.SetFaults(slow);
        Main().Link().rzbMenuLinkClick();
    } else {
        Main().Link().rzbMenuLinkClick();
        ASSERT_TRUE(ReadDone());
        rig->Device.SetFaults(slow);
        rig->Device.ClearReceived();
        S().Machine.ResyncAllParams();
    }
    ASSERT_TRUE(
        Until([&] { return std::ranges::count(rig->Device.ReceivedCodes(), proto::kReadName) >= 2; }));
    ASSERT_TRUE(S().Machine.Busy());
    Main().Unit()->SetGain(0, 123);
    Main().Unit()->SetGain(1, 124);
    const ParamImage want = Main().Unit()->GetImage();
    const size_t before = rig->Device.ReceivedCodes().size();
    if (c.exit) {
        Main().Dialogs()->fmExit->btnOKClick();
        EXPECT_FALSE(Main().isVisible());
    } else {
        Main().Link().rzbMenuLinkClick();
        EXPECT_FALSE(Main().View().LevelPollOn());
    }
    if (c.exit) {
        rig->Main.reset();
    } else {
        ASSERT_TRUE(Until([&] { return !S().LinkOpen(); }));
    }
    ASSERT_TRUE(
        Until([&] { return std::ranges::count(rig->Device.ReceivedCodes(), proto::kDisconnect) > 0; }));
    Until([] { return false; }, 300); // what was written after it arrives too
    const std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
    const auto at = std::ranges::find(codes, uint8_t(proto::kDisconnect));
    EXPECT_EQ(std::vector<uint8_t>(at + 1, codes.end()), std::vector<uint8_t>{}) << "after the disconnect";
    ASSERT_GE(at - codes.begin(), 2);
    EXPECT_EQ(*(at - 2), CM_MCS_GAIN::Code);
    EXPECT_EQ(*(at - 1), CM_MCS_GAIN::Code);
    EXPECT_EQ(rig->Device.Image().inputs[0].gain, want.inputs[0].gain);
    EXPECT_EQ(rig->Device.Image().inputs[1].gain, want.inputs[1].gain);
    // The wait went on with nothing of the rest of the read: from the click on, besides the edits and
    // the disconnect, at most the read's request that was on its way.
    std::vector<uint8_t> others(codes.begin() + std::min(std::ptrdiff_t(before), at - codes.begin()), at);
    std::erase(others, uint8_t(CM_MCS_GAIN::Code));
    EXPECT_LE(others.size(), 1u) << "the read went on in the wait: " << ::testing::PrintToString(others);
}

INSTANTIATE_TEST_SUITE_P(
    , StopDuringARead,
    ::testing::Combine(::testing::Values(Via::Tcp, Via::Pty),
                       ::testing::Values(StopCase{"DisconnectInAResync", false, false},
                                         StopCase{"ExitInAResync", true, false},
                                         StopCase{"DisconnectInTheFirstRead", false, true},
                                         StopCase{"ExitInTheFirstRead", true, true})),
    [](const auto& info) { return ViaName(std::get<0>(info.param)) + std::get<1>(info.param).name; });

// ---- the page switch's grace time-out on RS-232 ----

struct GraceCase {
    const char* name;
    Via via;
    std::vector<const char*> clicks; // page buttons clicked right after the link opens
    int writes;                      // times the unanswered connect request is written
    bool graceFirst = false;         // the first click builds its page, the grace granted before
    // The reply time-out and the retries. Clicks that must fall within one time-out (each builds a
    // page, which a loaded machine may take seconds for) get a long one, and no retry to wait out.
    int timeoutMs = 300;
    int retries = 3;
};

void PrintTo(const GraceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageSwitchGrace : public OnDevice, public ::testing::WithParamInterface<GraceCase>
{
};

// Calls `f` once, when the watched widget gets its first child (a page build starts).
class FirstChildWatch : public QObject
{
  public:
    explicit FirstChildWatch(std::function<void()> f) : FF(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded && FF)
            std::exchange(FF, nullptr)();
        return false;
    }

  private:
    std::function<void()> FF;
};

// The device never answers: the connect request is written once, then again at each time-out until
// the retries are spent. A grace time-out writes it once more without spending a retry. The first click
// grants it before it builds the page it shows: the grace never waits for a page build.
TEST_P(PageSwitchGrace, GrantsOneResendOnSerialLinksOnly)
{
    morvex_device::DeviceFaults silent;
    silent.SilentAfter = 0;
    rig->Device.SetFaults(silent);
    const GraceCase& c = GetParam();
    S().LinkTimeoutFloorMs = 0;
    S().ConnectTiming.ComTimeoutMs = c.timeoutMs;
    S().ConnectTiming.NetTimeoutMs = c.timeoutMs;
    S().ConnectTiming.Retries = c.retries;
    if (GetParam().via == Via::Pty) {
        ASSERT_TRUE(rig->Device.StartPty());
        ASSERT_TRUE(S().OpenCom(rig->Device.PtyPath()));
    } else {
        ASSERT_TRUE(rig->Device.StartTcp(0));
        LClientSocket& socket = S().Core.ClientSocket;
        socket.Address = "127.0.0.1";
        socket.Port = rig->Device.Port();
        socket.SetActive(true);
        ASSERT_TRUE(Until([&] { return socket.Connected(); }));
        ASSERT_TRUE(S().OpenNet());
    }
    int graceAtBuild = -1;
    auto* pages = Main().findChild<QWidget*>(QStringLiteral("rzgMain"));
    ASSERT_NE(pages, nullptr);
    FirstChildWatch watch([&] {
        if (LCommProc* comm = S().Core.Comm())
            graceAtBuild = comm->GraceResends();
    });
    pages->installEventFilter(&watch);
    // The buttons as the window shows them, found without building a page.
    for (const char* name : c.clicks)
        Main().rzbMenuInAClick(Main().findChild<sk::TSkBmpButton*>(QString::fromLatin1(name)));
    pages->removeEventFilter(&watch);
    if (c.clicks.size() > 1) {
        LTransport* link = S().Core.OpenTransport();
        ASSERT_NE(link, nullptr);
        ASSERT_EQ(link->Timeouts(), 0u) << "the clicks took longer than the test's time-out";
    }
    if (c.graceFirst) {
        EXPECT_EQ(graceAtBuild, 1) << "the page was built before the grace";
    }
    // Each write waits one time-out; the bounds beyond are for a stuck program.
    ASSERT_TRUE(Until([&] { return !S().LinkOpen(); }, (c.writes + 1) * c.timeoutMs + 20000));
    rig->Device.WaitForFrames(std::size_t(c.writes), 20000); // the device may still be reading
    const std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), proto::kConnect), c.writes);
    EXPECT_EQ(codes.size(), std::size_t(c.writes));
}

INSTANTIATE_TEST_SUITE_P(
    , PageSwitchGrace,
    ::testing::Values(
        GraceCase{"PtyNoSwitch", Via::Pty, {}, 4}, GraceCase{"PtySwitch", Via::Pty, {"rzbMenuInA"}, 5, true},
        GraceCase{"PtyTwoSwitchesStillOne", Via::Pty, {"rzbMenuInA", "rzbMenuOut1"}, 2, true, 5000, 0},
        GraceCase{"PtyPageShownClicked", Via::Pty, {"rzbMenuGain"}, 4},
        GraceCase{"TcpSwitch", Via::Tcp, {"rzbMenuInA"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- factory default ----

TEST_F(OnDevice, FactoryDefaultResetsTheDeviceAndTheWindowReadsItBack)
{
    ParamImage image = rig->Device.Image();
    image.outputs[2].gain = 77;
    image.inputs[1].delay = 480;
    rig->Device.SetImage(image);
    UsePty();
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    ASSERT_EQ(Main().Unit()->GetGain(5), 77);
    TfmFactory& factory = *Main().Dialogs()->fmFactory;

    // Cancel sends nothing.
    modal.clear();
    Main().MenuItem(QStringLiteral("FactoryDefault"))->trigger();
    ASSERT_EQ(modal, std::vector<TDialogForm*>{&factory});
    rig->Device.ClearReceived();
    factory.bnCancel->Click();
    Until([] { return false; }, 200);
    EXPECT_TRUE(CodesBesidesPolls().empty());

    modal.clear();
    Main().MenuItem(QStringLiteral("FactoryDefault"))->trigger();
    ASSERT_EQ(modal, std::vector<TDialogForm*>{&factory});
    factory.btnOK->Click();
    EXPECT_FALSE(factory.IsShown());
    EXPECT_EQ(S().Machine.ProcessState(), PS_FACTORY);
    EXPECT_FALSE(Main().View().LevelPollOn()) << "no level request while the device resets";
    EXPECT_EQ(S().Core.OpenTransport()->Timeout(), 10000);
    ASSERT_TRUE(Until([&] { return CodesBesidesPolls().size() >= 2; }));
    ASSERT_TRUE(Until([&] {
        return S().Machine.ProcessState() == PS_IDLE && !S().Machine.Busy() && Main().View().LevelPollOn() &&
               Main().Unit()->GetGain(5) != 77;
    }));
    const std::vector<uint8_t> codes = CodesBesidesPolls();
    EXPECT_EQ(std::vector<uint8_t>(codes.begin(), codes.begin() + 2),
              (std::vector<uint8_t>{proto::kFactory, proto::kParamDump}))
        << "the factory default, then the full read";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), proto::kFactory), 1);
    EXPECT_TRUE(rig->DeviceMatchesModel());
    EXPECT_EQ(rig->Device.Image().outputs[2].gain, morvex_device::DefaultImage().outputs[2].gain);

    // Every control shows what a window shows for the factory set.
    TfmMain expected;
    const ParamImage defaults = morvex_device::DefaultImage();
    std::vector<uint8_t> stream(reinterpret_cast<const uint8_t*>(&defaults) + 2,
                                reinterpret_cast<const uint8_t*>(&defaults) + 2 + 1068);
    expected.Unit()->LoadStream(stream);
    expected.View().ShowAllParams();
    const Captions shown = CaptionsOf(Main());
    for (const auto& [name, caption] : CaptionsOf(expected)) {
        if (name == u"lbPstNum" || name == u"rzbMenuLink" || name == u"lbInterface" || name == u"lbPstName")
            continue;
        EXPECT_EQ(shown.at(name), caption) << name.toStdString();
    }
    expected.SetExitConfirmed(true);
}

TEST_F(OnDevice, FactoryDefaultOfflineAsksToConnectFirst)
{
    modal.clear();
    Main().MenuItem(QStringLiteral("FactoryDefault"))->trigger();
    EXPECT_EQ(modal, std::vector<TDialogForm*>{Main().Dialogs()->fmInformation.get()});
    EXPECT_EQ(Message(), u"No device connected !!");
    EXPECT_FALSE(Main().Dialogs()->fmFactory->IsShown());
}

// ---- a link lost in the middle of a unit file transfer ----

class DroppedTransfer : public OnDevice, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DroppedTransfer, LeavesNoPartialFileAndReportsTheLoss)
{
    const bool upload = GetParam();
    UseTcp();
    rig->Device.WithState([](morvex_device::DeviceState& s) {
        ParamImage a = s.Image();
        a.outputs[0].gain = 11;
        s.StorePreset(2, a);
        s.StorePreset(5, a);
    });
    Main().Link().rzbMenuLinkClick();
    ASSERT_TRUE(ReadDone());
    const auto unit = dir / "unit.unt";
    if (!upload) {
        // A whole unit file to send.
        chosen = (dir / "unit").string();
        Main().UploadClick();
        ASSERT_TRUE(Until([&] {
            return std::filesystem::exists(unit) && !S().Machine.Busy() && Main().View().LevelPollOn();
        }));
        ASSERT_EQ(std::filesystem::file_size(unit), 21674u);
    }
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<char> before = upload ? std::vector<char>() : read(unit);

    morvex_device::DeviceFaults drop;
    drop.DropAfter = rig->Device.LinkFrames() + 6; // a few frames into the transfer
    rig->Device.SetFaults(drop);
    modal.clear();
    chosen = upload ? (dir / "unit").string() : unit.string();
    if (upload)
        Main().UploadClick();
    else
        Main().DownloadClick();
    ASSERT_TRUE(Until([&] { return !S().LinkOpen(); }));
    Until([] { return false; }, 600); // longer than the save step's delay after a finished upload
    EXPECT_FALSE(Main().Dialogs()->fmProcess->IsShown());
    EXPECT_FALSE(S().Machine.Busy());
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_EQ(scan->lblScan->Caption(), u"Link Broken");
    EXPECT_TRUE(scan->IsShown());
    EXPECT_FALSE(Main().Link().Online());
    if (upload) {
        EXPECT_TRUE(std::filesystem::is_empty(dir)) << "no unit file, whole or partial";
    } else {
        EXPECT_EQ(read(unit), before) << "the unit file sent is left as it was";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(, DroppedTransfer, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Upload" : "Download"); });

} // namespace
