/*
 * Tests for THxHidDeviceController driven by a FakeHidBackend, plus two cases that join it to
 * LLinkCore as a USB link. Each fixture test gets a fresh backend in SetUp, adds fake devices,
 * then calls Make so the controller sees them on its first scan, and FirstScan pumps the event
 * loop until that scan has raised its change notice. Later changes are delivered by calling
 * EventPipe after changing the backend, or by calling DeviceChange directly. The tests cover
 * counting and visiting devices, check-out and check-in, unplug order, per-device read threads and
 * report holding, and device lifetime after the controller is gone.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "FakeHidBackend.h"
#include "TestDevice.h"
#include "link/HxHidController.h"
#include "link/LLinkCore.h"
#include "support/TestApp.h"

using testapp::EnsureCoreApp;
using testapp::PumpFor;
using testapp::PumpUntil;
using testapp::SleepUntil;

namespace
{

// Shared fixture: owns the backend and controller and counts device-change notices in Changes.
class Controller : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Every test needs the core app before the controller or the pump helpers are used.
        EnsureCoreApp();
        // A new backend per test, so devices added before Make are present at the first scan.
        Backend = std::make_shared<FakeHidBackend>();
    }
    void Make()
    {
        Ctl = std::make_unique<THxHidDeviceController>(Backend);
        // Every change notice, the first scan's included, adds one to Changes.
        Ctl->SetOnDeviceChange({[this](THxHidDeviceController*) { ++Changes; }, 1});
    }
    void FirstScan()
    {
        // An ASSERT inside a void helper returns only from the helper, so a failed wait here does
        // not stop the calling test.
        ASSERT_TRUE(PumpUntil([&] { return Changes > 0; }));
    }

    std::shared_ptr<FakeHidBackend> Backend;
    std::unique_ptr<THxHidDeviceController> Ctl;
    int Changes = 0;
};

TEST_F(Controller, FirstScanReportsOneChangeAndLaterScansOnlyRealChanges)
{
    Make();
    FirstScan();
    // Pumping a little longer shows the first scan is not repeated by itself.
    PumpFor(10);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Ctl->Enumerate(), 0);
    Ctl->EventPipe(0); // a notice with nothing changed
    EXPECT_EQ(Changes, 1);
    // A device added to the backend is seen only once a notice reaches EventPipe.
    Backend->Add(0x1209, 0x7E5A);
    Ctl->EventPipe(0);
    EXPECT_EQ(Changes, 2);
    // A newly found device starts out checked in, free to be lent.
    EXPECT_EQ(Ctl->NumCheckedInDevices(), 1);
}

// Unlike the case further down, no EventPipe call comes between the first scan and this direct
// scan, so it still counts as a change.
TEST_F(Controller, DirectScanBeforeAnyNoticeReportsAChange)
{
    Make();
    FirstScan();
    Ctl->DeviceChange(); // the first notice's -1 is still stored
    EXPECT_EQ(Changes, 2);
}

TEST_F(Controller, EnumerateCountsVisitedDevices)
{
    Backend->Add(1, 1);
    Backend->Add(1, 2);
    Backend->Add(1, 3);
    Make();
    FirstScan();
    struct Case {
        const char* name;
        bool handler;
        int stopAt; // the handler returns false at this visit (0-based), -1 never
        int want;
    } cases[] = {{"no handler", false, -1, 1}, {"false on the second", true, 1, 2}, {"all", true, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int visits = 0;
        // The handler is cleared before each case so one case's handler cannot leak into the next.
        Ctl->OnEnumerate = {};
        if (c.handler)
            Ctl->OnEnumerate = {[&](THxHidDevice*, int32_t) { return visits++ != c.stopAt; }, 2};
        EXPECT_EQ(Ctl->Enumerate(), c.want);
    }
}

TEST_F(Controller, CheckOutRules)
{
    Backend->Add(0x1209, 0x0001);
    Backend->Add(0x1209, 0x7E5A);
    Make();
    FirstScan();
    // Seeded with a non-null value that is never dereferenced, to show a failed check-out sets the
    // out pointer to null.
    THxHidDevice* d = reinterpret_cast<THxHidDevice*>(1);
    EXPECT_FALSE(Ctl->CheckOutByIndex(d, -1));
    EXPECT_EQ(d, nullptr);
    // With two devices, index 2 is one past the end and is refused.
    EXPECT_FALSE(Ctl->CheckOutByIndex(d, 2));
    // Product -1 matches any product; the first match is the first device added.
    ASSERT_TRUE(Ctl->CheckOutByID(d, 0x1209, -1));
    EXPECT_EQ(d->Attributes().ProductID, 0x0001);
    THxHidDevice* again = nullptr;
    // Index 0 is the device already lent out, and a device cannot be checked out twice.
    EXPECT_FALSE(Ctl->CheckOutByIndex(again, 0));
    EXPECT_EQ(Ctl->NumCheckedOutDevices(), 1);
    EXPECT_EQ(Ctl->NumCheckedInDevices(), 1);
    // CountByID counts checked-out devices as well as free ones.
    EXPECT_EQ(Ctl->CountByID(0x1209, -1), 2);
    EXPECT_EQ(Ctl->CountByID(0x1209, 0x7E5A), 1);
    Ctl->CheckIn(d);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(Ctl->NumCheckedInDevices(), 2);
    // An empty class name matches nothing, while the class of the fake devices does.
    EXPECT_FALSE(Ctl->CheckOutByClass(d, ""));
    EXPECT_TRUE(Ctl->CheckOutByClass(d, "HIDClass"));
    Ctl->CheckIn(d);
}

TEST_F(Controller, UnpluggedCheckedOutDeviceStaysUntilCheckedIn)
{
    std::string a = Backend->Add(1, 1);
    Backend->Add(1, 2);
    Make();
    std::vector<std::string> events;
    // The unplug handler runs before OnRemoval; the expected event order checks this.
    Ctl->SetOnDeviceUnplug({[&](THxHidDevice*) { events.push_back("unplug"); }, 3});
    Ctl->OnRemoval = {[&](THxHidDevice*) { events.push_back("removal"); }, 4};
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOutByIndex(d, 0));
    Backend->Unplug(a);
    Ctl->EventPipe(0);
    EXPECT_EQ(events, (std::vector<std::string>{"unplug", "removal"}));
    // The lent device stays in the list after the unplug, but it no longer counts as checked out.
    EXPECT_EQ(Ctl->Devices().size(), 2u);
    EXPECT_EQ(Ctl->NumUnpluggedDevices(), 1);
    EXPECT_EQ(Ctl->NumCheckedOutDevices(), 0);
    int seen = -1;
    Ctl->OnEnumerate = {[&](THxHidDevice*, int32_t idx) {
                            seen = idx;
                            return true;
                        },
                        5};
    // Only the free device is visited, and its index is its list position, which still includes
    // the unplugged entry ahead of it.
    EXPECT_EQ(Ctl->Enumerate(), 1);
    EXPECT_EQ(seen, 1);
    // Checking in the unplugged device removes it from the list.
    Ctl->CheckIn(d);
    EXPECT_EQ(Ctl->Devices().size(), 1u);
    EXPECT_EQ(Ctl->NumUnpluggedDevices(), 0);
    Ctl->Enumerate();
    EXPECT_EQ(seen, 0); // positions shifted
}

TEST_F(Controller, UnplugHandlerThatChecksInDuringTheScan)
{
    std::string a = Backend->Add(1, 1);
    Make();
    THxHidDevice* held = nullptr;
    // held is captured by reference, so the CheckIn made inside the scan clears the test's own
    // pointer.
    Ctl->SetOnDeviceUnplug({[&](THxHidDevice*) { Ctl->CheckIn(held); }, 6});
    FirstScan();
    ASSERT_TRUE(Ctl->CheckOut(held));
    Backend->Unplug(a);
    Ctl->EventPipe(0);
    // Checking the device in during the unplug handler removes it from the list in the same scan.
    EXPECT_TRUE(Ctl->Devices().empty());
    EXPECT_EQ(held, nullptr);
}

TEST_F(Controller, InertWhenTheServicesAreMissing)
{
    // When the backend fails to bind, the controller does nothing: no scan, no devices, no notice.
    Backend->BindResult = false;
    Backend->Add(1, 1);
    Make();
    // Gives a first scan time to happen, so the zero below means none ran.
    PumpFor(20);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Ctl->Enumerate(), 0);
    THxHidDevice* d = nullptr;
    EXPECT_FALSE(Ctl->CheckOut(d));
}

TEST_F(Controller, ANoticeDuringAHandlerIsNotHandledButADirectScanIs)
{
    Make();
    FirstScan();
    Ctl->EventPipe(0); // the first notice's -1 is gone: a scan without change raises nothing
    bool nest = false;
    // nest is set only just before the outer notice and cleared inside, so just one nested
    // EventPipe call is attempted.
    Ctl->SetOnDeviceChange({[&](THxHidDeviceController*) {
                                ++Changes;
                                if (!nest)
                                    return;
                                nest = false;
                                Backend->Add(1, 2);
                                Ctl->EventPipe(0); // ignored while this notice is handled
                            },
                            11});
    const int before = Changes;
    Backend->Add(1, 1);
    nest = true;
    Ctl->EventPipe(0);
    // The nested notice was dropped, so only the outer change is counted and the second added
    // device is not listed yet.
    EXPECT_EQ(Changes, before + 1);
    EXPECT_EQ(Ctl->Devices().size(), 1u);
    Ctl->DeviceChange(); // direct calls are not guarded
    EXPECT_EQ(Changes, before + 2);
    EXPECT_EQ(Ctl->Devices().size(), 2u);
}

TEST_F(Controller, UnpluggedFreeDeviceLeavesAndPositionsShift)
{
    // A free device that is unplugged leaves the list at once, and the device after it moves up a
    // position.
    std::string a = Backend->Add(1, 1);
    Backend->Add(1, 2);
    Make();
    FirstScan();
    Backend->Unplug(a);
    Ctl->EventPipe(0);
    ASSERT_EQ(Ctl->Devices().size(), 1u);
    EXPECT_EQ(Ctl->NumUnpluggedDevices(), 0);
    std::vector<std::pair<int, int>> seen; // position, product id
    Ctl->OnEnumerate = {[&](THxHidDevice* d, int32_t idx) {
                            seen.emplace_back(idx, d->Attributes().ProductID);
                            return true;
                        },
                        14};
    EXPECT_EQ(Ctl->Enumerate(), 1);
    // The remaining device, product 2, is now at position 0.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST_F(Controller, AReadThatCannotStartIsReportedAsADataError)
{
    std::string a = Backend->Add(1, 1);
    Make();
    std::vector<uint32_t> errors;
    Ctl->SetOnDeviceDataError({[&](THxHidDevice*, uint32_t e) { errors.push_back(e); }, 15});
    // A data handler is needed for the read thread to run at all.
    Ctl->SetOnDeviceData({[](THxHidDevice*, uint8_t, const uint8_t*, uint16_t) {}, 16});
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOut(d));
    // A short sleep slice makes the retry after the first error come quickly.
    d->SetThreadSleepTime(10);
    EXPECT_TRUE(errors.empty());
    Backend->Unplug(a);
    Ctl->EventPipe(0);
    ASSERT_TRUE(PumpUntil([&] { return errors.size() >= 2; })); // reported and tried again
    // The first error passed on is the ENODEV from the unplugged fake.
    EXPECT_EQ(errors[0], static_cast<uint32_t>(ENODEV));
    // Clearing the data handler before checking in stops the read thread first.
    Ctl->SetOnDeviceData({});
    Ctl->CheckIn(d);
}

TEST_F(Controller, RefusedNamesStayEmptyAndAreAskedForAgain)
{
    Backend->Add(1, 1);
    Make();
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOut(d));
    const int before = Backend->StringReads;
    // The fake refuses the vendor name; the empty result is not stored, so each call reads from
    // the backend again.
    EXPECT_EQ(d->VendorName(), "");
    EXPECT_EQ(d->VendorName(), "");
    EXPECT_EQ(Backend->StringReads, before + 2);
    EXPECT_EQ(d->ProductName(), "Morvex");
    EXPECT_EQ(d->ProductName(), "Morvex");
    // The product name is read once and then served from the device.
    EXPECT_EQ(Backend->StringReads, before + 3); // a name once given is kept
    Ctl->CheckIn(d);
}

TEST_F(Controller, DevicesThatCannotBeOpenedOrOnlyWithoutAccess)
{
    std::string shut = Backend->Add(1, 1);
    // Openable false keeps this device out of the list entirely; ReadWrite false lets the second
    // one in without write access.
    Backend->Get(shut).Openable = false;
    std::string readOnly = Backend->Add(1, 2);
    Backend->Get(readOnly).ReadWrite = false;
    Make();
    Ctl->SetOnDeviceData({[](THxHidDevice*, uint8_t, const uint8_t*, uint16_t) {}, 12});
    FirstScan();
    ASSERT_EQ(Ctl->Devices().size(), 1u); // the one that cannot be opened is left out
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOut(d));
    EXPECT_EQ(d->Attributes().ProductID, 2);
    EXPECT_FALSE(d->HasReadWriteAccess());
    // No read thread starts without read-write access, even though a data handler is set.
    EXPECT_FALSE(d->HasReadThread());
    const uint8_t out[65] = {};
    uint32_t written = 0;
    // A full 65-byte report still fails to write on a device without access.
    EXPECT_FALSE(d->WriteFile(out, sizeof out, written));
    Ctl->CheckIn(d);
}

TEST_F(Controller, AssigningTheDataHandlerStartsAndStopsTheReadThread)
{
    Backend->Add(1, 1);
    Make();
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOut(d));
    EXPECT_FALSE(d->HasReadThread());
    // Setting a data handler on the device starts its read thread, and clearing it stops the
    // thread.
    d->SetDataEvent({[](THxHidDevice*, uint8_t, const uint8_t*, uint16_t) {}, 13});
    EXPECT_TRUE(d->HasReadThread());
    d->SetDataEvent({});
    EXPECT_FALSE(d->HasReadThread());
    Ctl->CheckIn(d);
}

TEST_F(Controller, VersionAndSleepTimes)
{
    Backend->Add(1, 1);
    Make();
    FirstScan();
    Ctl->SetVersion("2.0");
    // SetVersion leaves the reported version as it was.
    EXPECT_EQ(Ctl->Version(), "1.0.34");
    Ctl->SetDevThreadSleepTime(5);
    EXPECT_EQ(Ctl->DevThreadSleepTime(), 5);
    THxHidDevice* d = Ctl->Devices()[0];
    // Sleep times default to 100; values outside 10..10000 are ignored and the earlier value
    // stays.
    EXPECT_EQ(d->ThreadSleepTime(), 100);
    for (int v : {9, 10001}) {
        d->SetThreadSleepTime(v);
        EXPECT_EQ(d->ThreadSleepTime(), 100);
    }
    for (int v : {10, 10000}) {
        d->SetThreadSleepTime(v);
        EXPECT_EQ(d->ThreadSleepTime(), v);
    }
    // Codes in the 0xC011 range map to text, with a hex fallback for unknown ones; HidCheck throws
    // EHidClientError for the 0x8011 code shown.
    EXPECT_EQ(HidErrorString(0xC0110020), "HID Error: not implemented");
    EXPECT_EQ(HidErrorString(0xC0110099), "HID Error: unknown HID error c0110099");
    EXPECT_EQ(HidErrorString(0x00110000), "");
    EXPECT_THROW(HidCheck(0x80110001), EHidClientError);
}

TEST_F(Controller, ReadThreadHandsReportsOverAndBacksOffWhenUnplugged)
{
    std::string a = Backend->Add(1, 1, 9, 9);
    Make();
    std::vector<BSTM> reports;
    Ctl->SetOnDeviceData({[&](THxHidDevice*, uint8_t id, const uint8_t* data, uint16_t size) {
                              BSTM r{id};
                              r.insert(r.end(), data, data + size);
                              reports.push_back(r);
                          },
                          7});
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOut(d));
    EXPECT_TRUE(d->HasReadThread());
    d->SetThreadSleepTime(20);
    const uint8_t in[8] = {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03};
    // Peer is the fake device's other end; writing to it feeds an input report to the read thread.
    ASSERT_EQ(::write(Backend->Get(a).Peer.Get(), in, 8), 8);
    ASSERT_TRUE(PumpUntil([&] { return reports.size() == 1; }));
    // The handler receives the report id followed by the 8 data bytes, 9 bytes in all.
    EXPECT_EQ(reports[0], (BSTM{0x00, 0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03})); // id 0 in front

    // Output report: id 0, then the data, as written.
    const uint8_t out[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    uint32_t written = 0;
    ASSERT_TRUE(d->WriteFile(out, 9, written));
    uint8_t got[16];
    // An output report of id plus data reaches the peer as all 9 bytes written.
    EXPECT_EQ(::read(Backend->Get(a).Peer.Get(), got, sizeof got), 9);

    Backend->Unplug(a);
    Ctl->EventPipe(0);
    // At a 20 ms sleep slice, 200 ms leaves room for about ten failed starts; the limit of 20
    // allows some slack.
    PumpFor(200);
    // Backed off by the sleep slice: a handful of attempts, not a spin.
    EXPECT_LE(d->FailedReadStarts(), 20u);
    Ctl->SetOnDeviceData({});
    Ctl->CheckIn(d);
}

// A report the handler holds stays with the read thread, which reads nothing further until it is
// resumed and then hands the same report over again; taking the handler away or an unplug ends the
// wait instead.
TEST_F(Controller, AHeldReportComesAgainOnResumeAndNothingIsReadMeanwhile)
{
    enum class End { Resume, HandlerRemoved, Unplug };
    // Each way of ending the wait gets a fresh backend and controller, with Changes reset and the
    // controller destroyed at the end of the pass.
    for (End end : {End::Resume, End::HandlerRemoved, End::Unplug}) {
        SCOPED_TRACE(static_cast<int>(end));
        Backend = std::make_shared<FakeHidBackend>();
        Changes = 0;
        std::string a = Backend->Add(1, 1, 9, 9);
        Make();
        std::vector<uint8_t> seen; // the first byte of each report handed over
        // While hold is true the handler holds every report it is handed.
        bool hold = true;
        Ctl->SetOnDeviceData({[&](THxHidDevice* dev, uint8_t, const uint8_t* data, uint16_t) {
                                  seen.push_back(data[0]);
                                  if (hold)
                                      dev->HoldReport();
                              },
                              7});
        FirstScan();
        THxHidDevice* d = nullptr;
        ASSERT_TRUE(Ctl->CheckOut(d));
        d->SetThreadSleepTime(20);
        // Two reports are queued; only the first may come through while it is held.
        for (uint8_t first : {1, 2}) {
            const uint8_t in[8] = {first, 0, 0, 0, 0, 0, 0, 0};
            ASSERT_EQ(::write(Backend->Get(a).Peer.Get(), in, 8), 8);
        }
        ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }));
        // Extra pumping gives the thread time to read on wrongly, so a second entry would show up.
        PumpFor(100);
        EXPECT_EQ(seen, (std::vector<uint8_t>{1})) << "read on while a report was held";
        switch (end) {
        case End::Resume:
            hold = false;
            d->ResumeReading();
            // On resume the held report 1 is handed over again, then report 2 follows.
            EXPECT_TRUE(PumpUntil([&] { return seen.size() == 3; }));
            EXPECT_EQ(seen, (std::vector<uint8_t>{1, 1, 2}));
            break;
        case End::HandlerRemoved:
            Ctl->SetOnDeviceData({}); // joins the read thread
            EXPECT_FALSE(d->HasReadThread());
            break;
        case End::Unplug:
            Backend->Unplug(a);
            Ctl->EventPipe(0);
            // Failed read starts show the thread stopped waiting on the held report and tried to
            // read the unplugged device.
            EXPECT_TRUE(PumpUntil([&] { return d->FailedReadStarts() > 0; })) << "still waiting";
            break;
        }
        Ctl->SetOnDeviceData({});
        Ctl->CheckIn(d);
        Ctl.reset();
    }
}

TEST_F(Controller, DestroyingACheckedOutDeviceLeavesAFreeOneInItsPlace)
{
    Backend->Add(1, 1);
    Backend->Add(1, 2);
    Make();
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOutByIndex(d, 1));
    // The test owns a checked-out device and may delete it; the controller then puts a free device
    // for the same product at that position.
    delete d;
    ASSERT_EQ(Ctl->Devices().size(), 2u);
    EXPECT_FALSE(Ctl->Devices()[1]->IsCheckedOut());
    EXPECT_EQ(Ctl->Devices()[1]->Attributes().ProductID, 2);
    EXPECT_EQ(Ctl->NumCheckedInDevices(), 2);
}

TEST_F(Controller, DestroyingTheControllerEndsTheReadThreadOfALentDevice)
{
    Backend->Add(1, 1);
    Make();
    Ctl->SetOnDeviceData({[](THxHidDevice*, uint8_t, const uint8_t*, uint16_t) {}, 8});
    int unplugs = 0;
    // The handler neither checks in nor deletes, so the device stays with the test after the
    // controller goes.
    Ctl->SetOnDeviceUnplug({[&](THxHidDevice*) { ++unplugs; }, 9}); // keeps the device
    FirstScan();
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(Ctl->CheckOut(d));
    d->SetThreadSleepTime(10);
    ASSERT_TRUE(d->HasReadThread());
    // Destroying the controller raises one unplug, marks the lent device unplugged and joins its
    // read thread.
    Ctl.reset();
    // The device outlives the controller; its thread must no longer hand anything over.
    EXPECT_EQ(unplugs, 1);
    EXPECT_FALSE(d->IsPluggedIn());
    EXPECT_FALSE(d->HasReadThread());
    // Pumping after the controller is gone would show any report the device still tried to hand
    // over.
    PumpFor(50);
    delete d;
}

// The unplug notice closes the device's handles on the UI thread while the USB worker
// writes through it; the link core takes the device away in the unplug handler.
TEST(UsbLink, UnplugWhileTheWorkerWritesNeverOverlapsTheWrite)
{
    EnsureCoreApp();
    auto backend = std::make_shared<FakeHidBackend>();
    std::string id = backend->Add(kMorvexUsbVendorId, kMorvexUsbProductId);
    LLinkCore core;
    THxHidDeviceController ctl(backend);
    // The unplug handler takes the device from the core and checks it in, which removes it from
    // the controller's list.
    ctl.SetOnDeviceUnplug({[&](THxHidDevice*) {
                               THxHidDevice* t = core.TakeHidDevice();
                               ctl.CheckIn(t);
                           },
                           1});
    ctl.SetOnDeviceChange({[](THxHidDeviceController*) {}, 2});
    // No fixture here: the wait is for the first scan to list the device.
    ASSERT_TRUE(PumpUntil([&] { return ctl.Devices().size() == 1; }));
    THxHidDevice* d = nullptr;
    ASSERT_TRUE(ctl.CheckOut(d));
    core.SetHidDevice(d);
    ASSERT_TRUE(core.OpenUsbTransport());
    const BSTM frame = BuildFrame(CM_MCS_CMD(1, 16));
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    // A second thread keeps writing to the device through the core while the unplug is handled on
    // this thread.
    std::thread writer([&] {
        while (!stop) {
            core.UsbWrite(frame.data(), static_cast<int>(frame.size()));
            ++writes;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // Writes must be flowing before the unplug, and keep going after it, for the test to show the
    // two running side by side.
    const bool writingBefore = SleepUntil([&] { return writes >= 20; }, 10000);
    backend->Unplug(id);
    ctl.EventPipe(0);
    int after = writes;
    const bool writingAfter = SleepUntil([&] { return writes >= after + 20; }, 10000);
    stop = true;
    writer.join();
    EXPECT_TRUE(writingBefore);
    EXPECT_TRUE(writingAfter);
    EXPECT_EQ(core.HidDevice(), nullptr);
    EXPECT_TRUE(ctl.Devices().empty());
    core.CloseAllTransports();
}

TEST(UsbLink, RoundTripOverAHidReportPair)
{
    EnsureCoreApp();
    morvex_device::TestDevice device;
    // The test device's HID pair uses 65-byte reports, matching the size passed to AddWithFd.
    int fd = device.StartHidPair(65);
    ASSERT_GE(fd, 0);
    auto backend = std::make_shared<FakeHidBackend>();
    backend->AddWithFd(kMorvexUsbVendorId, kMorvexUsbProductId, fd, 65);
    LLinkCore core;
    THxHidDeviceController ctl(backend);
    ctl.SetOnDeviceData({[&](THxHidDevice* d, uint8_t id, const uint8_t* data, uint16_t size) {
                             core.HidCtlDeviceData(d, id, data, size);
                         },
                         1});
    // The enumerate handler checks out the device with the known vendor id and hands it to the
    // core.
    ctl.OnEnumerate = {[&](THxHidDevice* d, int32_t idx) {
                           THxHidDevice* got = nullptr;
                           if (d->Attributes().VendorID == kMorvexUsbVendorId &&
                               ctl.CheckOutByIndex(got, idx))
                               core.SetHidDevice(got);
                           return true;
                       },
                       2};
    // Each change notice runs Enumerate, so the first scan passes the device to the core.
    ctl.SetOnDeviceChange({[&](THxHidDeviceController*) { ctl.Enumerate(); }, 3});
    ASSERT_TRUE(PumpUntil([&] { return core.HidDevice() != nullptr; }));
    std::vector<BSTM> frames;
    std::vector<std::string> log;
    core.OnFrame = [&](const BSTM& f, uint32_t, uint8_t) { frames.push_back(f); };
    core.OnLogLine = [&](const std::string& l) { log.push_back(l); };
    core.SetLogVisible(true);
    ASSERT_TRUE(core.OpenUsbTransport());
    core.SetLinkTimeout(30000); // the device answers: only a stuck one runs it out, also on a loaded machine
    core.SendCommand(CM_MCS_CMD(1, 16), true);
    core.SendCommand(CM_MCS_CMD(1, 19), true);
    // Two commands give two answer frames; the second carries code 19.
    ASSERT_TRUE(PumpUntil([&] { return frames.size() == 2; }));
    EXPECT_EQ(LCmd(frames[1]).GetCode(), 19);
    ASSERT_TRUE(PumpUntil([&] { return log.size() >= 4; }));
    // The first log line is the written frame, with the report id before the bytes; the second
    // starts with the device's answer.
    EXPECT_EQ(log[0], "USB W 00  10 02 00 01 01 10 10 03 11 ");
    EXPECT_EQ(log[1].rfind("USB R 00  10 02 01 ", 0), 0u);
    // The device is taken back from the core and transports are closed before it is checked in and
    // the test device is stopped.
    THxHidDevice* d = core.TakeHidDevice();
    core.CloseAllTransports();
    ctl.CheckIn(d);
    device.Stop();
}

} // namespace
