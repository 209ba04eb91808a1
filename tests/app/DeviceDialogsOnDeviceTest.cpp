// The device dialogs end to end: the window on the test device over loopback TCP; afterwards the
// device holds what the user chose.
#include "WindowOnDevice.h"
#include "app/dialogs/DeviceDialogs.h"
#include "app/main/MainSessionView.h"
#include "base/CodePage.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkComboBox.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/RoundEdit.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"
#include "proto/LCmd.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace app;

namespace
{

// One frame as the device received it, cut down to its code and payload bytes, so that a whole
// expected sequence can be compared with one EXPECT_EQ through the defaulted ==.
struct Frame {
    int code;
    std::vector<uint8_t> payload;
    bool operator==(const Frame&) const = default;
};

// Lets gtest print a mismatching frame readably, e.g. a link frame with payload {3, 4} as its
// code, a colon, then " 3 4", and not as raw memory.
std::ostream& operator<<(std::ostream& os, const Frame& f)
{
    os << f.code << ":";
    for (uint8_t b : f.payload)
        os << ' ' << int(b);
    return os;
}

class DialogsOnDevice : public ::testing::Test
{
  protected:
    // The no-op runner goes in before the window is built, so every ShowModal below returns at
    // once and the test drives the form through its handlers.
    void SetUp() override
    {
        TDialogForm::ModalRunner = [](TDialogForm*) {};
        rig = std::make_unique<testapp::WindowOnDevice>();
    }
    // The window and its dialogs go first, while the no-op runner is still installed; only then is
    // the runner cleared for the next test.
    void TearDown() override
    {
        rig.reset();
        TDialogForm::ModalRunner = nullptr;
    }
    // Reaching the dialogs through DeviceDialogs() builds them on first use if the window has not
    // done so yet.
    TDeviceDialogs& D() { return *rig->Main->DeviceDialogs(); }
    LSyncMachine& Machine() { return rig->Main->Session().Machine; }
    // Returns false if rig->Until gives up before the machine is both not busy and back in
    // PS_IDLE.
    bool Idle()
    {
        return rig->Until([&] { return !Machine().Busy() && Machine().ProcessState() == PS_IDLE; });
    }
    // The settings were read again after the frames so far: the device got 34 and the read's closing
    // 18, and the window is idle with its level poll on.
    bool ReadAgain()
    {
        // Looks for the first dump code, then for an idle code after it. An idle frame that went
        // out before the dump does not count, so the wait cannot end on a poll that came before
        // the read.
        return rig->Until([&] {
            const std::vector<uint8_t> codes = rig->Device.ReceivedCodes();
            const auto dump = std::find(codes.begin(), codes.end(), uint8_t(proto::kParamDump));
            return dump != codes.end() &&
                   std::find(dump + 1, codes.end(), uint8_t(proto::kIdle)) != codes.end() &&
                   !Machine().Busy() && Machine().ProcessState() == PS_IDLE &&
                   rig->Main->View().LevelPollOn();
        });
    }
    // The device's frames of these codes since the last clear, in order.
    std::vector<Frame> Received(std::initializer_list<int> codes)
    {
        // Frames of codes not asked for, such as level and idle polls, are dropped, and the order
        // among the kept frames is the order the device saw them.
        std::vector<Frame> out;
        for (const BSTM& f : rig->Device.ReceivedFrames()) {
            const LCmd c(f);
            if (std::find(codes.begin(), codes.end(), c.GetCode()) != codes.end())
                out.push_back(
                    {c.GetCode(), std::vector<uint8_t>(c.GetPayload().begin(), c.GetPayload().end())});
        }
        return out;
    }
    // p is the one-based user preset number, so p = 3 reads Presets[2]. The name is taken from the
    // body's bytes 2 through 15, the 14-byte name field.
    std::string DevicePresetName(int p)
    {
        return rig->Device.WithState([p](morvex_device::DeviceState& s) {
            const auto& body = s.Presets[std::size_t(p - 1)].Body;
            return std::string(body.begin() + 2, body.begin() + 16);
        });
    }
    std::unique_ptr<testapp::WindowOnDevice> rig;
};

TEST_F(DialogsOnDevice, StoreRenameAndRecall)
{
    ASSERT_TRUE(rig->ConnectTcp());
    // Store the current settings as user preset 3 named Live.
    D().fmStorePreset->ShowModal();
    // Store row 3 is U03, because the store list starts at U01; the same preset is Name(2) in the
    // store list and Name(3) in the recall list, whose first row is F00.
    D().fmStorePreset->vledPresetNameSelectCell(3);
    testapp::TypeOver(D().fmStoreName->edName->InnerEdit(), QStringLiteral("Live"));
    D().fmStoreName->btnOKClick();
    // OK pads the typed name with blanks to the 14-byte field: "Live" plus ten blanks.
    EXPECT_EQ(D().fmStoreName->edName->Text(), QStringLiteral("Live          "));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(DevicePresetName(3), "Live          ");
    EXPECT_EQ(D().fmStorePreset->vledPresetName->Name(2), "Live          ");
    EXPECT_EQ(D().fmRecallPreset->vledPresetName->Name(3), "Live          ");

    // Rename output 2, then recall the stored preset: the name comes back from the device.
    rig->Main->OpenChannelNameDialog(4, QStringLiteral("Out2"));
    testapp::TypeOver(D().fmChannelName->edName->InnerEdit(), QStringLiteral("50% Mid"));
    D().fmChannelName->btnOKClick();
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    const ParamImage image = rig->Device.Image();
    // Output 2 is outputs[1] in the device image, and its 8-byte field holds the 7 typed
    // characters and one zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.outputs[1].name), 8),
              std::string("50% Mid\0", 8));

    D().fmRecallPreset->ShowModal();
    // Recall row 4 is U03 (row 1 is F00), the preset stored above, which still held the old name
    // "Out2".
    D().fmRecallPreset->vledPresetNameSelectCell(4);
    D().fmStoreName->btnOKClick();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Machine().PresetNumber(), 3);
    EXPECT_TRUE(rig->DeviceMatchesModel());
    const auto back = rig->Main->Unit()->GetChannelName(4);
    // The preset was stored before the rename, so the recall brings back "Out2", zero-padded to 8
    // bytes.
    EXPECT_EQ(std::string(back.begin(), back.end()), std::string("Out2\0\0\0\0", 8)) << "the stored name";
}

// The store's name dialog, OK with nothing typed: the preset keeps the listed name's own bytes, also
// where the code page cannot show them.
TEST_F(DialogsOnDevice, StoreKeepsAListedNameTheCodePageCannotShow)
{
    ASSERT_TRUE(rig->ConnectTcp());
    SetCodePage(CodePage::Gbk);
    // The byte 0xE9 has no GBK meaning, so the store dialog can only show it as '?'.
    const std::string bytes = "Caf\xE9 Live     "; // Windows-1252's e acute: no GBK character
    // Row index 2 of the store list is U03, the row chosen next.
    D().fmStorePreset->SetPresetName(2, bytes);
    D().fmStorePreset->ShowModal();
    D().fmStorePreset->vledPresetNameSelectCell(3);
    EXPECT_TRUE(D().fmStoreName->edName->Text().contains(u'?')) << "the page cannot show it";
    // Nothing was typed, so OK must send the list's own bytes and not the '?' text shown in the
    // edit.
    D().fmStoreName->btnOKClick();
    // The page goes back before the wait, so later tests in this binary start from Windows-1252.
    SetCodePage(CodePage::Windows1252);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(DevicePresetName(3), bytes);
    EXPECT_EQ(D().fmRecallPreset->vledPresetName->Name(3), bytes);
}

TEST_F(DialogsOnDevice, LinkAndUnlinkSendTheirSequence)
{
    ASSERT_TRUE(rig->ConnectTcp());
    TfmLinkSel& d = *D().fmLinkSel;
    // A distinct gain on output 1, so the copy onto output 2 shows in the device image.
    rig->Main->Unit()->SetGain(3, 99);
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    rig->Device.ClearReceived();
    d.ShowModal();
    // Row channel 4 (output 2), column channel 3 (output 1).
    d.ClickGridButton(4, 3); // output 2 joins output 1
    d.bnSetClick();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    // The copy from 3 onto 4 goes first, then the leader's word 3 (bits 0 and 1: outputs 1 and 2),
    // then 0 for the new member.
    const std::vector<Frame> join = {{proto::kCopy, {3, 4}}, {proto::kLink, {3, 3}}, {proto::kLink, {4, 0}}};
    EXPECT_EQ(Received({proto::kCopy, proto::kLink}), join);
    // With the three join frames at indices 0 to 2, the idle that closes them is at 3 and the
    // resync's dump at 4.
    const auto after = Received({proto::kCopy, proto::kLink, proto::kIdle, proto::kParamDump});
    ASSERT_GE(after.size(), 5u);
    EXPECT_EQ(after[3].code, proto::kIdle);
    EXPECT_EQ(after[4].code, proto::kParamDump) << "the resync reads the device again";
    EXPECT_EQ(rig->Device.Image().outputs[1].gain, 99);
    EXPECT_EQ(rig->Main->Unit()->GetLink(3), 3);
    // A member's menu button shows "member=leader".
    EXPECT_EQ(rig->Main->Get<fw::TControl>(QStringLiteral("rzbMenuOut2"))->Caption(), QStringLiteral("2=1"));

    rig->Device.ClearReceived();
    d.ShowModal();
    // The diagonal button: output 2 leads itself again, so the words go back to 1 and 2 and no
    // copy is needed.
    d.ClickGridButton(4, 4);
    d.bnSetClick();
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    EXPECT_EQ(Received({proto::kCopy, proto::kLink}),
              (std::vector<Frame>{{proto::kLink, {3, 1}}, {proto::kLink, {4, 2}}}));
    EXPECT_EQ(rig->Device.Image().outputs[0].link, 1);
    EXPECT_EQ(rig->Device.Image().outputs[1].link, 2);
    EXPECT_EQ(rig->Main->Get<fw::TControl>(QStringLiteral("rzbMenuOut2"))->Caption(), QStringLiteral("Out2"));
}

TEST_F(DialogsOnDevice, SetSendsCopiesThenLinkWordsThenTheResync)
{
    ASSERT_TRUE(rig->ConnectTcp());
    TfmLinkSel& d = *D().fmLinkSel;
    using proto::kCopy, proto::kLink, proto::kIdle, proto::kParamDump;
    // One Set of the grid: the clicks, every frame expected before the resync's dump, and the six
    // output link words afterwards. Each word is a bit mask of its group, with output n on bit
    // n-1.
    struct Step {
        const char* name;
        std::vector<std::pair<int, int>> clicks; // grid button: row channel, column channel
        std::vector<Frame> frames;
        std::array<int, 6> links; // the output words afterwards
    };
    // Each step starts from the groups the one before left.
    const Step steps[] = {
        {"outputs 2 and 3 join output 1",
         {{4, 3}, {5, 3}},
         {{kCopy, {3, 4}}, {kCopy, {3, 5}}, {kLink, {3, 7}}, {kLink, {4, 0}}, {kLink, {5, 0}}, {kIdle, {}}},
         {7, 0, 0, 8, 16, 32}},
        {"output 2 leaves the group of output 1",
         {{4, 4}},
         {{kLink, {3, 5}}, {kLink, {4, 2}}, {kIdle, {}}},
         {5, 2, 0, 8, 16, 32}},
        {"output 3 leaves output 1 and leads output 4",
         {{5, 5}, {6, 5}},
         {{kLink, {3, 1}}, {kCopy, {5, 6}}, {kLink, {5, 12}}, {kLink, {6, 0}}, {kIdle, {}}},
         {1, 2, 12, 0, 16, 32}},
        {"output 3 joins output 2, output 4 leads again",
         {{5, 4}},
         {{kCopy, {4, 5}}, {kLink, {4, 6}}, {kLink, {5, 0}}, {kLink, {6, 8}}, {kIdle, {}}},
         {1, 6, 0, 8, 16, 32}},
    };
    // Worked steps, with each word a bit mask: joining outputs 2 and 3 to 1 gives 1|2|4 = 7 and 0
    // for the members. Output 2 leaving gives 5 and 2. Output 3 leaving and then leading 4 gives
    // 1, then a copy 5→6 and 4|8 = 12. Output 3 joining 2 gives a copy 4→5, 2|4 = 6, and 8 for
    // output 4, now freed.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared per step, so the frame walk below sees only this Set's traffic.
        rig->Device.ClearReceived();
        d.ShowModal();
        for (auto [row, col] : step.clicks)
            d.ClickGridButton(row, col);
        d.bnSetClick();
        // The link dialog closes on Set, unlike the copy dialog.
        EXPECT_FALSE(d.IsShown());
        ASSERT_TRUE(ReadAgain());
        // Every frame up to the read that the acknowledgement of 18 starts (the polls aside).
        std::vector<Frame> expected = step.frames;
        // The list ends at the dump that starts the resync; frames after it belong to the read.
        expected.push_back({kParamDump, {}});
        std::vector<Frame> got;
        for (const BSTM& f : rig->Device.ReceivedFrames()) {
            const LCmd c(f);
            if (c.GetCode() == proto::kLevels)
                continue;
            if (got.empty() && c.GetCode() == kIdle)
                continue; // an idle poll that went out before the dialog's frames
            got.push_back({c.GetCode(), std::vector<uint8_t>(c.GetPayload().begin(), c.GetPayload().end())});
            if (c.GetCode() == kParamDump)
                break;
        }
        EXPECT_EQ(got, expected);
        // Device image outputs[j] and model channel 3 + j are the same output, and both must hold
        // the step's word.
        for (int j = 0; j < 6; ++j) {
            EXPECT_EQ(rig->Device.Image().outputs[std::size_t(j)].link, step.links[std::size_t(j)]) << j;
            EXPECT_EQ(rig->Main->Unit()->GetLink(3 + j), step.links[std::size_t(j)]) << j;
        }
    }
    // After the last step output 3 is in output 2's group, while output 4 leads itself and shows
    // its own name.
    EXPECT_EQ(rig->Main->Get<fw::TControl>(QStringLiteral("rzbMenuOut3"))->Caption(), QStringLiteral("3=2"));
    EXPECT_EQ(rig->Main->Get<fw::TControl>(QStringLiteral("rzbMenuOut4"))->Caption(), QStringLiteral("Out4"));
}

TEST_F(DialogsOnDevice, CopySendsOneCommandPerClick)
{
    ASSERT_TRUE(rig->ConnectTcp());
    // A marked gain on input A, so the copy's effect can be read back.
    rig->Main->Unit()->SetGain(0, 42);
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    rig->Device.ClearReceived();
    TfmCopy& d = *D().fmCopy;
    d.ShowModal();
    // Input items index channels directly: item 0 is InA, item 2 is InC.
    d.cbInSource->SetItemIndex(0);
    d.cbInDestination->SetItemIndex(2);
    d.bnInChCopy->OnClick(d.bnInChCopy);
    ASSERT_TRUE(Idle());
    d.cbInDestination->SetItemIndex(0);
    d.bnInChCopy->OnClick(d.bnInChCopy); // onto itself: nothing
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    // Only one copy went out, with payload source 0 and target 2; the copy onto itself sent
    // nothing.
    EXPECT_EQ(Received({proto::kCopy}), (std::vector<Frame>{{proto::kCopy, {0, 2}}}));
    // The model got 42 only through the read that follows the copy, not from a local write.
    EXPECT_EQ(rig->Main->Unit()->GetGain(2), 42) << "the view was read again from the device";
    EXPECT_TRUE(d.IsShown()) << "the dialog stays open";
}

// Copies onto a linked channel, a leader and a member: one copy per channel of the target's group, then
// the read; the whole group holds the source's settings and the device equals the model.
TEST_F(DialogsOnDevice, CopyOntoALinkedChannelReachesItsWholeGroup)
{
    ASSERT_TRUE(rig->ConnectTcp());
    LUnitControl& unit = *rig->Main->Unit();
    // Gains 100, 110, … 180 make each channel's gain differ, so a copy shows on every channel it
    // reaches.
    for (int ch = 0; ch < 9; ++ch)
        unit.SetGain(ch, 100 + 10 * ch);
    // Input words use bits 0 to 2 for A to C, so 6 is B and C, with B leading and C's word 0.
    unit.SetLink(1, 6); // input B leads C
    unit.SetLink(2, 0);
    // Output words use bit n-1 for output n, so 48 = 16 + 32 is outputs 5 and 6, on channels 7 and
    // 8.
    unit.SetLink(7, 48); // output 5 leads 6
    unit.SetLink(8, 0);
    ASSERT_TRUE(rig->WaitDeviceMatchesModel());
    TfmCopy& d = *D().fmCopy;
    d.ShowModal();
    struct Case {
        const char* name;
        sk::TSkComboBox *source, *target;
        int from, onto; // items
        std::vector<Frame> copies;
        std::vector<int> group;
    };
    const Case cases[] = {
        {"input A onto input B, leading C",
         d.cbInSource,
         d.cbInDestination,
         0,
         1,
         {{42, {0, 1}}, {42, {0, 2}}},
         {1, 2}},
        {"output 2 onto output 5, leading 6",
         d.cbOutSource,
         d.cbOutDestination,
         1,
         4,
         {{42, {4, 7}}, {42, {4, 8}}},
         {7, 8}},
        {"output 3 onto output 6, a member of 5",
         d.cbOutSource,
         d.cbOutDestination,
         2,
         5,
         {{42, {5, 7}}, {42, {5, 8}}},
         {7, 8}},
    };
    // Whether the target leads (output 5) or is a member (output 6), the copies reach its whole
    // group, channels 7 and 8. In the input case they reach 1 and 2, with the source's channel
    // first in each payload.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig->Device.ClearReceived();
        c.source->SetItemIndex(c.from);
        c.target->SetItemIndex(c.onto);
        // The copy button of the side the source combo belongs to.
        sk::TSkBmpButton* copy = c.source == d.cbInSource ? d.bnInChCopy : d.bnOutChCopy;
        copy->OnClick(copy);
        ASSERT_TRUE(ReadAgain());
        EXPECT_EQ(Received({proto::kCopy}), c.copies);
        // Output items are offset by three channels: item 2 is output 3, channel 5.
        const int source = c.from + (c.source == d.cbInSource ? 0 : 3);
        for (int ch : c.group)
            EXPECT_EQ(unit.GetGain(ch), unit.GetGain(source)) << ch;
        EXPECT_TRUE(rig->DeviceMatchesModel());
    }
}

// The link moves of one Set reach only the moving channel, offline and online: input C goes from B's
// group to A's, output 6 from 5's to 1's; B and 5, which they leave, keep their own settings, and both
// roads end with the same set.
TEST_F(DialogsOnDevice, ALinkMoveReachesOnlyTheMovingChannelOnBothRoads)
{
    // First Set: input C joins B (row 2, column 1) and output 6 joins 5 (row 8, column 7). Second
    // Set: C moves to A (column 0) and output 6 to output 1 (column 3).
    const std::vector<std::pair<int, int>> moves[] = {{{2, 1}, {8, 7}}, {{2, 0}, {8, 3}}};
    std::vector<ParamImage> ends;
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // A fresh window per road, so offline and online start from the same defaults.
        rig = std::make_unique<testapp::WindowOnDevice>();
        if (online) {
            ASSERT_TRUE(rig->ConnectTcp());
        }
        LUnitControl& unit = *rig->Main->Unit();
        for (int ch = 0; ch < 9; ++ch)
            unit.SetGain(ch, 100 + 10 * ch);
        // Input B muted and output 5 delayed, so the test can see the channels that are left keep
        // their own settings.
        unit.SetMute(1, 1);
        unit.SetDelay(7, 960);
        // A copy, taken before any Set, to compare each untouched channel against.
        const ParamImage start = unit.GetImage();
        if (online) {
            ASSERT_TRUE(rig->WaitDeviceMatchesModel());
        }
        TfmLinkSel& d = *D().fmLinkSel;
        for (const auto& step : moves) {
            rig->Device.ClearReceived();
            d.ShowModal();
            for (auto [row, col] : step)
                d.ClickGridButton(row, col);
            d.bnSetClick();
            if (online) {
                // Online, each Set ends with a device read, which must finish before the next Set.
                ASSERT_TRUE(ReadAgain());
            }
        }
        const ParamImage& end = unit.GetImage();
        // Bits 0 and 2: A leads C. For the outputs, 33 = 1 + 32: output 1 leads output 6.
        EXPECT_EQ(end.inputs[0].link, 5);
        EXPECT_EQ(end.outputs[0].link, 33);
        // Every channel but the movers, C (2) and output 6 (8), must be unchanged up to its link
        // field; the link word itself differs, so it is left out of the comparison.
        for (int ch : {0, 1, 3, 4, 5, 6, 7}) {
            const bool in = ch < 3;
            const void* now = in ? static_cast<const void*>(&end.inputs[ch]) : &end.outputs[ch - 3];
            const void* was = in ? static_cast<const void*>(&start.inputs[ch]) : &start.outputs[ch - 3];
            EXPECT_EQ(std::memcmp(now, was, in ? offsetof(InputBlock, link) : offsetof(OutputBlock, link)), 0)
                << "channel " << ch << " changed";
        }
        // Bit 1 only: B's mute stayed, and C took A's unmuted state.
        EXPECT_EQ(end.inputMute, 0b010) << "input C took A's mute, B kept its own";
        EXPECT_EQ(unit.GetGain(2), unit.GetGain(0));
        EXPECT_EQ(unit.GetGain(8), unit.GetGain(3));
        EXPECT_EQ(unit.GetDelay(7), 960);
        if (online) {
            EXPECT_TRUE(rig->DeviceMatchesModel());
        }
        ends.push_back(end);
    }
    ASSERT_EQ(ends.size(), 2u);
    // The channel blocks from inputs up to workMode must match byte for byte between the offline
    // and online ends.
    EXPECT_EQ(std::memcmp(&ends[0].inputs, &ends[1].inputs,
                          offsetof(ParamImage, workMode) - offsetof(ParamImage, inputs)),
              0)
        << "the two roads end with different channels";
}

TEST_F(DialogsOnDevice, LockSetupTellsWhatItDid)
{
    ASSERT_TRUE(rig->ConnectTcp());
    rig->Device.ClearReceived();
    TfmLockSetup& lock = *D().fmLockSetup;
    TfmInformation& info = *rig->Main->Dialogs()->fmInformation;
    lock.ShowModal();
    // The setup dialog opens with "4719" filled in.
    lock.btnOKClick(); // the default password
    EXPECT_FALSE(info.IsShown()) << "no box of its own online";
    // Locking closes the link from the window's side.
    ASSERT_TRUE(rig->Until([&] { return !rig->Main->Session().LinkOpen(); }));
    EXPECT_FALSE(lock.IsShown());
    EXPECT_EQ(Received({proto::kSetLock, proto::kDisconnect}),
              (std::vector<Frame>{{proto::kSetLock, {'4', '7', '1', '9'}}, {proto::kDisconnect, {}}}));
    EXPECT_TRUE(rig->Device.WithState([](morvex_device::DeviceState& s) { return s.Locked; }));
    info.Close();

    // The link is closed now: nothing to lock, and the user is told so.
    rig->Device.ClearReceived();
    lock.ShowModal();
    lock.btnOKClick();
    EXPECT_FALSE(lock.IsShown());
    EXPECT_TRUE(info.IsShown());
    EXPECT_EQ(info.lbMessage->Caption(), QStringLiteral("No device connected !!"));
    // Offline nothing reaches the device, not even the lock frame.
    EXPECT_TRUE(rig->Device.ReceivedFrames().empty());
}

// The unlock prompt's Cancel (its button or Escape) against a locked device that has stopped
// answering: the disconnect goes out in place of the frame waiting for its answer before the link
// closes, and the window goes offline.
TEST_F(DialogsOnDevice, TheUnlockPromptsCancelOnASilentDeviceStillSendsTheDisconnect)
{
    const bool escapes[] = {false, true};
    // The device starts locked, so the session's open leads straight to the unlock prompt.
    rig->Device.SetLock(true, "4719");
    ASSERT_TRUE(rig->Device.StartTcp(0));
    LLinkSession& s = rig->Main->Session();
    // The socket is aimed by hand at the device's loopback port, because this test connects
    // through OpenNet and not ConnectTcp.
    s.Core.ClientSocket.Address = "127.0.0.1";
    s.Core.ClientSocket.Port = rig->Device.Port();
    TfmLockPassWord& prompt = *D().fmLockPassWord;
    for (const bool escape : escapes) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        // Cleared each round, because the round before left the device silent.
        rig->Device.SetFaults({});
        s.Core.ClientSocket.SetActive(true);
        ASSERT_TRUE(rig->Until([&] { return s.Core.ClientSocket.Connected(); }));
        ASSERT_TRUE(s.OpenNet());
        ASSERT_TRUE(rig->Until([&] { return prompt.IsShown(); }));
        // Silent from here: a frame written now waits for its answer for good.
        morvex_device::DeviceFaults silent;
        // SilentAfter is the frame count so far, so the device stops answering from the next frame
        // on.
        silent.SilentAfter = rig->Device.LinkFrames();
        rig->Device.SetFaults(silent);
        rig->Device.ClearReceived();
        s.SendCommand(CM_MCS_CMD(static_cast<uint8_t>(s.GetDeviceId()), proto::kStatus),
                      true); // never answered
        // Waits until the unanswered frame has reached the device, so the cancel comes while an
        // answer is still awaited.
        ASSERT_TRUE(rig->Until([&] { return !rig->Device.ReceivedFrames().empty(); }));
        if (escape)
            QTest::keyClick(prompt.windowHandle(), Qt::Key_Escape);
        else
            prompt.bnCancelClick();
        EXPECT_FALSE(prompt.IsShown());
        ASSERT_TRUE(rig->Until([&] { return !s.LinkOpen(); }));
        // The last frame the device saw is the disconnect, sent although the status frame was
        // still waiting.
        EXPECT_EQ(rig->Device.ReceivedCodes().back(), proto::kDisconnect);
        EXPECT_EQ(rig->Main->Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink"))->Caption(), u"OffLine");
    }
}

TEST_F(DialogsOnDevice, LockThenUnlockWithTheSamePassword)
{
    ASSERT_TRUE(rig->ConnectTcp());
    rig->Device.ClearReceived();
    TfmLockSetup& lock = *D().fmLockSetup;
    lock.ShowModal();
    // Typed lower case, two characters long.
    lock.edName->SetText(QStringLiteral("ab"));
    lock.btnOKClick();
    ASSERT_TRUE(rig->Until([&] { return !rig->Main->Session().LinkOpen(); }));
    EXPECT_FALSE(lock.IsShown());
    EXPECT_EQ(Received({proto::kSetLock, proto::kDisconnect}),
              (std::vector<Frame>{{proto::kSetLock, {'A', 'B', 0, 0}}, {proto::kDisconnect, {}}}));
    EXPECT_TRUE(rig->Device.WithState([](morvex_device::DeviceState& s) { return s.Locked; }));

    // The next connection asks for the password; the same typing unlocks.
    rig->Device.ClearReceived();
    LLinkSession& s = rig->Main->Session();
    s.Core.ClientSocket.SetActive(true);
    ASSERT_TRUE(rig->Until([&] { return s.Core.ClientSocket.Connected(); }));
    ASSERT_TRUE(s.OpenNet());
    TfmLockPassWord& prompt = *D().fmLockPassWord;
    ASSERT_TRUE(rig->Until([&] { return prompt.IsShown(); }));
    // The prompt opens masked, not with the password used to lock.
    EXPECT_EQ(prompt.edName->Text(), QStringLiteral("****"));
    prompt.edName->SetText(QStringLiteral("ab"));
    prompt.btnOKClick();
    // Accepted: the prompt closes and the full read follows.
    ASSERT_TRUE(rig->Until([&] {
        return !prompt.IsShown() && Machine().Online() && !Machine().Busy() &&
               rig->Main->View().LevelPollOn();
    }));
    EXPECT_EQ(Received({proto::kPassSubmit}),
              (std::vector<Frame>{{proto::kPassSubmit, {0, 'A', 'B', 0, 0}}}));
    EXPECT_TRUE(rig->DeviceMatchesModel());
}

} // namespace
