// Unit upload and download, and the preset and unit files, against the in-process test device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "SyncRig.h"
#include "model/PresetFile.h"

namespace
{

namespace fs = std::filesystem;
using Codes = std::vector<uint8_t>;

// Writes the bytes over any earlier file of that name; the tests use it for both well-formed and
// broken unit and preset files.
void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SyncFiles : public ::testing::Test
{
  protected:
    SyncFiles()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must sit in a writable
        // string whose buffer it edits.
        std::string pattern = (fs::temp_directory_path() / "morvex-sync-XXXXXX").string();
        Dir = mkdtemp(pattern.data());
        // The rig keeps a reference, not a copy; Device is declared before Rig, so it is built
        // first and destroyed last.
        Rig.Exchange = std::ref(Device);
    }
    // Removes the temporary folder with every file a test wrote into it.
    ~SyncFiles() override { fs::remove_all(Dir); }

    // Clears the frames and events left by the connect, so later expectations see only what the
    // operation under test sends and raises.
    void ConnectAndRead()
    {
        Rig.Connect();
        ASSERT_TRUE(Rig.Machine.Connected());
        Rig.ClearSent();
        Rig.ClearEvents();
    }

    // Presets 2 and 5 stored, unit information 1..18.
    void StoreSamplePresets(morvex_device::DeviceState& state)
    {
        // Only slots 2 and 5 hold presets, so uploads and downloads move two presets and skip the
        // other eighteen slots.
        state.StorePreset(2, SampleImage(2));
        state.StorePreset(5, SampleImage(5));
        for (int i = 0; i < 18; ++i)
            state.Store[i] = static_cast<uint8_t>(i + 1);
    }

    // The unit file of presets 2 and 5 as the format lays it out.
    std::vector<uint8_t> ExpectedUnitFile(const morvex_device::DeviceState& state)
    {
        // Layout: 16 head bytes, 18 unit-information bytes, then 20 blocks of 1082 bytes each,
        // giving 16 + 18 + 20 * 1082 = 21674 bytes.
        std::vector<uint8_t> file(kFileMagic, kFileMagic + 16);
        file.insert(file.end(), state.Store.begin(), state.Store.begin() + 18);
        for (int k = 0; k < 20; ++k) {
            if (state.Presets[k].Stored) {
                // A stored slot k is written as preset number k + 1 followed by body bytes
                // 0..1078.
                file.push_back(static_cast<uint8_t>(k + 1));
                file.insert(file.end(), state.Presets[k].Body.begin(), state.Presets[k].Body.begin() + 1079);
            } else {
                // An empty slot fills the same 1 + 1079 bytes with the 0x64 filler, so every block
                // keeps its 1082-byte size and fixed offset.
                file.insert(file.end(), 1080, 0x64);
            }
            // CR LF ends every block, stored or empty.
            file.push_back(0x0D);
            file.push_back(0x0A);
        }
        return file;
    }

    fs::path Dir;
    InProcessDevice Device;
    SyncRig Rig;
};

TEST_F(SyncFiles, UploadWritesTheByteExactUnitFile)
{
    StoreSamplePresets(Device.State);
    ConnectAndRead();
    Rig.SaveName = (Dir / "all").string();
    Rig.Machine.StartUnitUpload();
    Rig.Run();

    // One unit-information request, then for each stored preset one code-36 frame followed by 22
    // code-40 block requests, then a closing 18.
    Codes expected = {25, 36};
    expected.insert(expected.end(), 22, 40);
    expected.push_back(36);
    expected.insert(expected.end(), 22, 40);
    expected.push_back(18);
    EXPECT_EQ(Rig.SentCodes(), expected);
    const BSTM read = Rig.Sent()[0];
    EXPECT_EQ(BSTM(read.begin() + 6, read.begin() + 9), (BSTM{0, 0, 18}))
        << "unit information from address 0, 18 bytes";
    // Frame 1 is preset 2's code-36 frame; frame 24 = 1 + 1 + 22 is preset 5's, carrying 5 at byte
    // 6.
    EXPECT_EQ(Rig.Sent()[1][6], 2);
    EXPECT_EQ(Rig.Sent()[24][6], 5);
    EXPECT_TRUE(Rig.HasEvent("progress-closed"));
    EXPECT_FALSE(fs::exists(Dir / "all.unt")) << "the file waits for the upload timer";

    // Advancing 300 ms lets the upload timer fire, and only then does the file appear.
    Rig.Advance(300);
    const std::vector<uint8_t> file = ReadFileBytes(Dir / "all.unt");
    ASSERT_EQ(file.size(), 21674u);
    EXPECT_EQ(file, ExpectedUnitFile(Device.State));
}

// A device that answers one request twice: the copy arrives after the next request went out, as
// when a reply came later than the time-out and the request was written again.
struct AnswersTwice {
    InProcessDevice* Device;
    SyncRig* Rig;
    uint8_t Code; // the request answered twice: its nth occurrence
    int Nth;
    int Seen = 0;
    std::optional<BSTM> Copy;

    // Called for every frame the editor writes. A copy held from an earlier request is dispatched
    // before the current frame is answered, so it reaches the editor after the next request has
    // gone out.
    std::optional<BSTM> operator()(const BSTM& frame)
    {
        if (Copy) {
            Rig->Machine.DispatchReply(*Copy);
            Copy.reset();
        }
        std::optional<BSTM> reply = (*Device)(frame);
        // Seen counts only answered frames whose code byte (index 5) matches, so Nth picks the nth
        // answered occurrence of that request.
        if (reply && frame.size() > 5 && frame[5] == Code && ++Seen == Nth)
            Copy = reply;
        return reply;
    }
};

TEST_F(SyncFiles, ASecondCopyOfAnAnswerNeverEndsAnOperation)
{
    enum class Op { Read, Upload, Download };
    struct Case {
        const char* name;
        Op op;
        uint8_t code;
        int nth;
    } cases[] = {
        {"a second name in the read", Op::Read, 41, 4},
        {"a second block in the read", Op::Read, 39, 6},
        {"a second unit information in the upload", Op::Upload, 25, 1},
        {"a second block in the upload", Op::Upload, 40, 3},
        {"the last block of a preset twice in the upload", Op::Upload, 40, 22},
        {"a second chunk acknowledgement in the download", Op::Download, 37, 5},
        {"the last chunk of a preset acknowledged twice", Op::Download, 37, 22},
    };
    StoreSamplePresets(Device.State);
    // The image is set for the read cases, which compare the model against it afterwards.
    Device.State.SetImage(SampleImage(12));
    WriteAll(Dir / "all.unt", ExpectedUnitFile(Device.State));
    // Each case gets its own device and rig, with state copied from the fixture's device, so no
    // doubled reply or half-finished operation carries over to the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InProcessDevice device;
        device.State = Device.State;
        SyncRig rig;
        AnswersTwice twice{&device, &rig, c.code, c.nth, 0, std::nullopt};
        rig.Exchange = std::ref(twice);
        // For uploads and downloads, the connect runs against the plain device, so the doubling
        // falls only inside the operation under test.
        if (c.op != Op::Read) {
            rig.Exchange = std::ref(device);
            rig.Connect();
            rig.Exchange = std::ref(twice);
        }
        rig.SaveName = (Dir / "up").string();
        rig.OpenName = (Dir / "all.unt").string();
        switch (c.op) {
        case Op::Read:
            rig.Connect();
            break;
        case Op::Upload:
            rig.Machine.StartUnitUpload();
            break;
        case Op::Download:
            rig.Machine.StartUnitDownload();
            break;
        }
        rig.Run();
        // Advance lets the upload's file timer fire. For the other operations it gives any stray
        // copy time to act.
        rig.Advance(300);
        EXPECT_GE(twice.Seen, c.nth) << "the request was answered twice";
        // No event may start with "info ", so a doubled answer must never raise a message box.
        for (const std::string& e : rig.Events())
            EXPECT_EQ(e.rfind("info ", 0), std::string::npos) << e;
        EXPECT_FALSE(rig.Machine.Busy());
        if (c.op == Op::Read) {
            EXPECT_EQ(ImageBody(rig.Unit.GetImage()), ImageBody(device.State.Image()));
        }
        if (c.op == Op::Upload) {
            EXPECT_EQ(ReadFileBytes(Dir / "up.unt"), ExpectedUnitFile(Device.State));
        }
        if (c.op == Op::Download) {
            EXPECT_FALSE(rig.LinkOpen()) << "the download ended with the reset";
            EXPECT_EQ(rig.SentCodes().back(), 4);
        }
        // Removes the uploaded file, so the next upload case cannot pass on an earlier case's
        // output.
        fs::remove(Dir / "up.unt");
    }
}

TEST_F(SyncFiles, DownloadLeavesTheDeviceHoldingTheSamePresets)
{
    StoreSamplePresets(Device.State);
    const std::vector<uint8_t> file = ExpectedUnitFile(Device.State);
    WriteAll(Dir / "all.unt", file);

    InProcessDevice fresh;
    // The download goes to an empty device; afterwards its presets are compared with the source
    // device's.
    Rig.Exchange = std::ref(fresh);
    ConnectAndRead();
    Rig.OpenName = (Dir / "all.unt").string();
    Rig.Machine.StartUnitDownload();
    EXPECT_FALSE(Rig.MainEnabled);
    EXPECT_EQ(Rig.Machine.ProgressMax(), 2) << "only the stored presets count";
    Rig.Run();

    // 35, then the unit-information write 26, then 44 = 2 presets * 22 chunks of 37, and the final
    // 4.
    Codes expected = {35, 26};
    expected.insert(expected.end(), 44, 37);
    expected.push_back(4);
    EXPECT_EQ(Rig.SentCodes(), expected);
    const std::vector<BSTM> sent = Rig.Sent();
    // The unit-information write starts at address 1 with 17 bytes, so Store[0] is never sent. The
    // check at the end therefore starts at index 1.
    EXPECT_EQ(BSTM(sent[1].begin() + 6, sent[1].begin() + 9), (BSTM{1, 0, 17}));
    for (int m = 0; m < 22; ++m) {
        // Byte 6 is the chunk index 0..21, and byte 7 is the slot index: 1 for preset 2, 4 for
        // preset 5.
        EXPECT_EQ(sent[2 + m][6], m);
        EXPECT_EQ(sent[2 + m][7], 1) << "preset 2 is index 1 in every chunk";
        EXPECT_EQ(sent[24 + m][7], 4);
        // Each chunk carries 50 payload bytes, so 22 chunks send 1100 bytes per preset.
        EXPECT_EQ(sent[2 + m].size(), 8u + 1 + 2 + 50);
    }
    EXPECT_TRUE(Rig.MainEnabled);
    EXPECT_TRUE(Rig.LinkOpen());
    // The link stays open until the delayed reset runs; after 300 ms it is closed.
    Rig.Advance(300);
    EXPECT_FALSE(Rig.LinkOpen());

    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        // Empty slots (filler blocks in the file) must stay empty on the fresh device, not become
        // stored presets.
        EXPECT_EQ(fresh.State.Presets[k].Stored, Device.State.Presets[k].Stored);
        if (!Device.State.Presets[k].Stored)
            continue;
        // The file carries bytes 0..1078; the rest goes down as zeros, never as another preset's bytes.
        const auto& got = fresh.State.Presets[k].Body;
        const auto& want = Device.State.Presets[k].Body;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1079, want.begin()));
        EXPECT_TRUE(std::all_of(got.begin() + 1079, got.end(), [](uint8_t b) { return b == 0; }));
    }
    EXPECT_TRUE(std::equal(fresh.State.Store.begin() + 1, fresh.State.Store.begin() + 18,
                           Device.State.Store.begin() + 1));
}

TEST_F(SyncFiles, BadUnitFilesAreRefusedBeforeAnythingIsSent)
{
    morvex_device::DeviceState source;
    StoreSamplePresets(source);
    // Preset 20 is stored, so the 21633-byte cut falls inside a real block, one byte below the
    // shortest length that is accepted.
    source.StorePreset(20, SampleImage(20));
    const std::vector<uint8_t> full = ExpectedUnitFile(source);
    std::vector<uint8_t> badHead = full;
    // Byte 3 lies inside the 16-byte head.
    badHead[3] = 'x';
    std::vector<uint8_t> badNumber = full;
    // Block index 1 starts at 34 + 1082 = 1116, and its first byte is the preset number.
    badNumber[34 + 1082 * 1] = 7; // block of preset 2 claims preset 7
    std::vector<uint8_t> longer = full;
    longer.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"21633 bytes", std::vector<uint8_t>(full.begin(), full.begin() + 21633)},
        {"longer", longer},
        {"wrong head", badHead},
        {"block number", badNumber},
        {"empty", {}},
    };
    ConnectAndRead();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Dir / "bad.unt", c.bytes);
        Rig.OpenName = (Dir / "bad.unt").string();
        Rig.ClearEvents();
        Rig.Machine.StartUnitDownload();
        Rig.Run();
        // Every refusal comes before any frame, so the device is never half written.
        EXPECT_TRUE(Rig.Sent().empty());
        EXPECT_EQ(Rig.Events(), (std::vector<std::string>{"info SID_INFO_ERROR_DOWNLAOD"}));
        EXPECT_TRUE(Rig.MainEnabled);
    }
    // A missing file is refused at once by StartUnitDownload itself, without running the loop.
    Rig.OpenName = (Dir / "missing.unt").string();
    Rig.ClearEvents();
    Rig.Machine.StartUnitDownload();
    EXPECT_EQ(Rig.Events(), (std::vector<std::string>{"info SID_INFO_ERROR_DOWNLAOD"}));
}

// A file down to 21634 bytes is taken; its last block ends short and is completed with zero bytes,
// also when preset 20 is stored there.
TEST_F(SyncFiles, ShortUnitFilesAreTakenAndTheirLastPresetCompletedWithZeros)
{
    struct Case {
        const char* name;
        size_t size;
        bool preset20;
    } cases[] = {
        {"21634 bytes, preset 20 empty", 21634, false},
        {"21634 bytes, preset 20 stored", 21634, true},
        {"21640 bytes, preset 20 stored", 21640, true},
        {"21673 bytes, preset 20 stored", 21673, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvex_device::DeviceState source;
        StoreSamplePresets(source);
        if (c.preset20)
            source.StorePreset(20, SampleImage(20));
        std::vector<uint8_t> file = ExpectedUnitFile(source);
        // Cutting the full file keeps the leading blocks whole and truncates only the last one.
        file.resize(c.size);
        WriteAll(Dir / "short.unt", file);

        InProcessDevice fresh;
        SyncRig rig;
        rig.Exchange = std::ref(fresh);
        rig.Connect();
        rig.ClearSent();
        rig.OpenName = (Dir / "short.unt").string();
        rig.Machine.StartUnitDownload();
        rig.Run();
        EXPECT_FALSE(rig.HasEvent("info SID_INFO_ERROR_DOWNLAOD"));
        const Codes codes = rig.SentCodes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), 35);
        EXPECT_EQ(codes.back(), 4);
        // Every stored preset still goes down as 22 chunks, even when its block is cut short: 2 or
        // 3 presets.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 37), 22 * (c.preset20 ? 3 : 2));
        // Slot index 19 is preset 20.
        EXPECT_EQ(fresh.State.Presets[19].Stored, c.preset20);
        if (c.preset20) {
            // Block 20 starts at 34 + 19 * 1082: the file holds preset bytes 0 .. size - 20594.
            const size_t have = c.size - (34 + 19 * 1082) - 1;
            const auto& got = fresh.State.Presets[19].Body;
            const auto& want = source.Presets[19].Body;
            // For example, 21640 bytes leaves 21640 - 20593 = 1047 preset bytes, and everything
            // from byte 1047 on must be zero.
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + have, want.begin()));
            EXPECT_TRUE(std::all_of(got.begin() + have, got.end(), [](uint8_t b) { return b == 0; }));
        }
    }
}

TEST_F(SyncFiles, LinkDroppedInADownloadOrUploadLeavesNothingHalfDone)
{
    StoreSamplePresets(Device.State);
    WriteAll(Dir / "all.unt", ExpectedUnitFile(Device.State));

    // Download: lost after a few chunks.
    InProcessDevice target;
    Rig.Exchange = std::ref(target);
    ConnectAndRead();
    // The device stops answering ten replies later: after 35, 26 and eight chunks.
    target.SilentAfter = target.Answered + 10;
    Rig.OpenName = (Dir / "all.unt").string();
    Rig.Machine.StartUnitDownload();
    Rig.Run();
    EXPECT_TRUE(Rig.HasEvent("link-lost"));
    EXPECT_TRUE(Rig.HasEvent("progress-closed"));
    EXPECT_TRUE(Rig.MainEnabled);
    EXPECT_EQ(Rig.Machine.ProcessState(), PS_IDLE);
    EXPECT_FALSE(Rig.Machine.Busy());

    // The reconnect reads and sends nothing of the download.
    target.SilentAfter = -1;
    Rig.ClearSent();
    Rig.Connect();
    for (uint8_t code : Rig.SentCodes()) {
        EXPECT_NE(code, 37);
        EXPECT_NE(code, 26);
        EXPECT_NE(code, 35);
    }

    // Upload: lost in the second preset; no file appears.
    Rig.Exchange = std::ref(Device);
    ConnectAndRead();
    // 30 replies cover the unit information, preset 2's code-36 frame and its 22 blocks (24 in
    // all), plus six more in preset 5.
    Device.SilentAfter = Device.Answered + 30;
    Rig.SaveName = (Dir / "partial").string();
    Rig.Machine.StartUnitUpload();
    Rig.Run();
    // This is longer than the 300 ms file timer, so a file written after the loss would already
    // exist.
    Rig.Advance(1000);
    EXPECT_TRUE(Rig.HasEvent("link-lost"));
    EXPECT_FALSE(fs::exists(Dir / "partial.unt"));
}

TEST_F(SyncFiles, UploadWithNothingStoredAndFailedWritesAreReported)
{
    // The fixture's device holds no presets, so the upload stops at the message and writes
    // nothing.
    ConnectAndRead();
    Rig.Machine.StartUnitUpload();
    EXPECT_EQ(Rig.Events(), (std::vector<std::string>{"info SID_INFO_NO_SAVE_EXIST"}));
    EXPECT_TRUE(Rig.Sent().empty());

    StoreSamplePresets(Device.State);
    // Reconnecting reads the presets just stored, so the next upload has something to save.
    Rig.Connect();
    Rig.ClearEvents();
    // The folder does not exist, so the file write fails after the transfer.
    Rig.SaveName = (Dir / "no-such-folder" / "x").string();
    Rig.Machine.StartUnitUpload();
    Rig.Run();
    Rig.Advance(300);
    EXPECT_TRUE(Rig.HasEvent("info SID_INFO_ERROR_FILE"));
    EXPECT_FALSE(fs::exists(Dir / "no-such-folder"));
}

TEST_F(SyncFiles, PresetFileRoundTripIsByteExactAndReachesTheDevice)
{
    Device.State.SetImage(SampleImage(13));
    ConnectAndRead();
    std::string written;
    ASSERT_TRUE(SavePresetFile(Rig.Unit, (Dir / "live").string(), &written));
    const std::vector<uint8_t> saved = ReadFileBytes(written);
    // A preset file is always 1086 bytes.
    ASSERT_EQ(saved.size(), 1086u);

    InProcessDevice other;
    SyncRig rig;
    rig.Exchange = std::ref(other);
    rig.Connect();
    rig.ClearSent();
    ASSERT_TRUE(rig.Machine.OpenPresetFile(written));
    EXPECT_TRUE(rig.HasEvent("progress-modal"));
    rig.Run();
    const Codes codes = rig.SentCodes();
    // 292 frames of the set, then 64 and 18.
    ASSERT_EQ(codes.size(), 292u + 2);
    EXPECT_EQ(codes[292], 64);
    EXPECT_EQ(codes[293], 18);
    EXPECT_TRUE(rig.HasEvent("progress-closed"));
    EXPECT_FALSE(rig.Machine.Busy());

    // The device now holds the file's set; saving the model again gives the same bytes.
    const std::vector<uint8_t> dev = ImageBody(other.State.Image());
    const std::vector<uint8_t> file = ImageBody(Rig.Unit.GetImage());
    // Only the first 1068 bytes of the image body are compared.
    EXPECT_TRUE(std::equal(dev.begin(), dev.begin() + 1068, file.begin()));
    ASSERT_TRUE(SavePresetFile(rig.Unit, (Dir / "again.prs").string(), &written));
    // Saving the loaded model reproduces the first file byte for byte.
    EXPECT_EQ(ReadFileBytes(written), saved);
}

TEST_F(SyncFiles, PresetLoadEndsOnlyWhenALevelReplyFindsPositionAboveTen)
{
    Device.State.SetImage(SampleImage(14));
    ConnectAndRead();
    std::string written;
    ASSERT_TRUE(SavePresetFile(Rig.Unit, (Dir / "steps").string(), &written));
    Rig.Connect();
    Rig.ClearSent();
    Rig.ClearEvents();

    // The replies arrive by hand; the queued frames are never run.
    ASSERT_TRUE(Rig.Machine.OpenPresetFile(written));
    // The loop is never run, so replies come only from the hand-made frames below.
    ASSERT_EQ(Rig.SentCodes().size(), 293u);
    EXPECT_EQ(Rig.SentCodes().back(), 64);
    const auto ack = [&] { Rig.Machine.DispatchReply(morvex_device::BuildReplyFrame(1, 1, {})); };
    const auto levels = [&] {
        Rig.Machine.DispatchReply(morvex_device::BuildReplyFrame(1, 64, BSTM(20, 0)));
    };
    // Each acknowledgement moves the progress position by one.
    for (int i = 0; i < 10; ++i)
        ack();
    EXPECT_EQ(Rig.Machine.ProgressPosition(), 10);
    // At position 10 the load must keep waiting, and no 18 is sent yet.
    levels();
    EXPECT_TRUE(Rig.Machine.Busy()) << "at 10 a level reply only updates the meters";
    EXPECT_FALSE(Rig.HasEvent("progress-closed"));
    EXPECT_EQ(Rig.SentCodes().size(), 293u);

    ack();
    EXPECT_EQ(Rig.Machine.ProgressPosition(), 11);
    // At position 11 a level reply ends the load and sends 18, which is the 294th frame.
    levels();
    EXPECT_FALSE(Rig.Machine.Busy());
    EXPECT_TRUE(Rig.HasEvent("progress-closed"));
    ASSERT_EQ(Rig.SentCodes().size(), 294u);
    EXPECT_EQ(Rig.SentCodes().back(), 18);

    // Once ended, later level replies and acknowledgements do nothing more.
    levels();
    ack();
    EXPECT_EQ(Rig.SentCodes().size(), 294u);
}

TEST_F(SyncFiles, PresetLoadOfflineStoresEverythingAndSendsNothing)
{
    Device.State.SetImage(SampleImage(15));
    ConnectAndRead();
    std::string written;
    ASSERT_TRUE(SavePresetFile(Rig.Unit, (Dir / "offline").string(), &written));
    const std::vector<uint8_t> file = ImageBody(Rig.Unit.GetImage());

    SyncRig rig;
    InProcessDevice other;
    rig.Exchange = std::ref(other);
    // The rig is never connected, so the load only stores the file into the model and redraws.
    ASSERT_TRUE(rig.Machine.OpenPresetFile(written));
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_FALSE(rig.Machine.Busy());
    EXPECT_TRUE(rig.HasEvent("show-all"));
    const std::vector<uint8_t> got = ImageBody(rig.Unit.GetImage());
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 1068, file.begin()));

    // A later connection reads the device as usual; no leftover of the load ends anything.
    rig.Connect();
    EXPECT_FALSE(rig.Machine.Busy());
    EXPECT_EQ(rig.SentCodes().back(), 18);
    rig.ClearSent();
    // A level reply after a normal connect sends nothing, so an offline load leaves no waiting
    // state behind.
    rig.Machine.DispatchReply(morvex_device::BuildReplyFrame(1, 64, BSTM(20, 0)));
    EXPECT_TRUE(rig.Sent().empty());
}

TEST_F(SyncFiles, BadPresetFilesLeaveModelAndDeviceAlone)
{
    Device.State.SetImage(SampleImage(1));
    ConnectAndRead();
    const std::vector<uint8_t> good = BuildPresetFile(Rig.Unit);
    // Changes the first byte of the head.
    std::vector<uint8_t> head = good;
    head[0] = '#';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"1085 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"1087 bytes",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"wrong head", head},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 500)},
    };
    const std::vector<uint8_t> before = ImageBody(Rig.Unit.GetImage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(Dir / "bad.prs", c.bytes);
        Rig.ClearEvents();
        EXPECT_FALSE(Rig.Machine.OpenPresetFile((Dir / "bad.prs").string()));
        EXPECT_EQ(Rig.Events(), (std::vector<std::string>{"info SID_INFO_ERROR_FILE"}));
        EXPECT_TRUE(Rig.Sent().empty());
        EXPECT_EQ(ImageBody(Rig.Unit.GetImage()), before);
        EXPECT_FALSE(Rig.Machine.Busy());
    }
    Rig.ClearEvents();
    // A missing file is reported with the same message as a malformed one, and it also leaves the
    // model alone.
    EXPECT_FALSE(Rig.Machine.OpenPresetFile((Dir / "missing.prs").string()));
    EXPECT_EQ(Rig.Events(), (std::vector<std::string>{"info SID_INFO_ERROR_FILE"}));
    EXPECT_TRUE(Rig.Sent().empty());
    EXPECT_EQ(ImageBody(Rig.Unit.GetImage()), before);

    // No load is left waiting: a level reply ends nothing and sends nothing.
    Rig.Machine.DispatchReply(morvex_device::BuildReplyFrame(1, 64, BSTM(20, 0)));
    EXPECT_TRUE(Rig.Sent().empty());
}

TEST(UnitFileNames, SaveNameRules)
{
    struct Case {
        const char* name;
        const char* chosen;
        // From the cases: exactly ".unt" or ".UNT" at the end becomes ".unt"; any other case mix
        // gets ".unt" appended; text after a ".unt" in the file name is cut; a ".unt" in a folder
        // name is ignored.
        const char* written;
    } cases[] = {
        {"plain", "all", "all.unt"},
        {"lower", "all.unt", "all.unt"},
        {"upper", "all.UNT", "all.unt"},
        {"mixed", "all.Unt", "all.Unt.unt"},
        {"after", "a.unt.old", "a.unt"},
        {"other", "my.set", "my.set.unt"},
        {"folder dot", "/tmp/x.unt.d/all", "/tmp/x.unt.d/all.unt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormaliseUnitFileName(c.chosen), c.written);
    }
}

} // namespace
