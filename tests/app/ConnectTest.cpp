// The main window's link side on a fake clock: the scan dialog's attempts and their order, the link
// button, lost links, the HID device coming and going, the ID/IP setup and the File menu's files.
// Serial ports are ptys this test makes (or files that are no ports); TCP goes to loopback only.
#include "FakeHidBackend.h"
#include "TestApp.h"
#include "WindowFixture.h"
#include "app/dialogs/NetworkSetupDialog.h"
#include "app/dialogs/ScanDialog.h"
#include "app/dialogs/SmallDialogs.h"
#include "app/main/LanguageTables.h"
#include "app/main/LinkController.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/ProgressBar.h"
#include "link/HxHidController.h"
#include "link/LFramer.h"
#include "model/LUnitControl.h"
#include "model/PresetFile.h"
#include "proto/LCmd.h"
#include "runtime/Timer.h"
#include "session/LLinkSession.h"

#include <QAction>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace app;

namespace
{

// A pseudo-terminal whose far end nobody answers.
struct Pty {
    // The master side's descriptor stays with the test. The slave path in path is what the scan
    // opens as a serial port.
    int master = -1;
    std::string path;
    Pty()
    {
        // O_NOCTTY keeps the pty from becoming the test process's controlling terminal. grantpt
        // and unlockpt come before ptsname so the slave path can be opened.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        path = ::ptsname(master);
    }
    // Closing the master ends the pty, so a Pty must outlive every port opened on its path; the
    // fixture keeps them in ptys for the whole case.
    ~Pty() { ::close(master); }
};

// Answers on a pty's far end, as a device would, the connect request (with a connect reply) and the
// disconnect request (with an acknowledgement); records the codes it read.
class PtyAnswerer
{
  public:
    explicit PtyAnswerer(int master)
        : FThread([this, master] {
              LFramer framer;
              while (!FStop) {
                  pollfd p{master, POLLIN, 0};
                  uint8_t buf[64];
                  // The 20 ms poll bounds how long Stop waits for the loop to see FStop. When poll
                  // times out, n is 0 and the inner loop does nothing.
                  const ssize_t n = ::poll(&p, 1, 20) > 0 ? ::read(master, buf, sizeof buf) : 0;
                  for (ssize_t i = 0; i < n; ++i) {
                      // Bytes go in one at a time; OnByte returns true only once a whole frame is
                      // ready for Take.
                      if (!framer.OnByte(buf[i]))
                          continue;
                      const BSTM frame = framer.Take();
                      // The code is byte 5 of the frame. A frame of five bytes or fewer is
                      // recorded as code 0 and never answered.
                      const uint8_t code = frame.size() > 5 ? frame[5] : 0;
                      FCodes.push_back(code);
                      if (code == 16 || code == 17) {
                          // Code 16 is answered with code 16 and code 17 with code 1, each echoing
                          // byte 3 of the request, with a one-byte zero payload.
                          CM_MCS_CMD reply(frame[3], code == 16 ? 16 : 1);
                          reply.GetPayload() = {0};
                          const BSTM bytes = BuildFrame(reply);
                          (void)!::write(master, bytes.data(), bytes.size());
                      }
                  }
              }
          })
    {
    }
    // Joining before FThread is destroyed keeps a joinable std::thread from reaching its
    // destructor, which would call std::terminate.
    ~PtyAnswerer() { Stop(); }
    // Calling Stop twice is harmless: after the first join, joinable is false.
    void Stop()
    {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    // The codes read (after Stop).
    const std::vector<uint8_t>& Codes() const { return FCodes; }

  private:
    std::atomic<bool> FStop{false};
    // Only the thread writes this. Codes reads it safely only after Stop has joined the thread.
    std::vector<uint8_t> FCodes;
    std::thread FThread;
};

using Sent = testapp::SentFrame;

// The program's one window on the fake clock, offline and without a link, a HID controller or open
// dialogs before each case: every case closes what it opened and the window goes back to its start.
class Connect : public testapp::WindowFixture
{
  protected:
    // gtest runs this once per suite, also for the derived Setup and Files suites. The null check
    // keeps a single fake clock across all of them.
    static void SetUpTestSuite()
    {
        // The window's timers run on the fake clock, which stays as long as the window.
        if (!clock)
            clock = new fw::FakeTimerScope;
        WindowFixture::SetUpTestSuite();
        // A loopback port nobody listens on: a TCP attempt gets no device.
        w->Session().Core.ClientSocket.Port = 1;
    }
    void SetUp() override
    {
        // scan points at the window's scan dialog, which outlives each case.
        scan = w->Link().LinkDialogs().fmNetwork.get();
        // The lister returns the fixture's ports as they are when it is called. Ports added later
        // in a case therefore still reach a scan started after them.
        scan->PortLister = [this] { return ports; };
        // The model goes back to its defaults each case, so a change such as a saved gain does not
        // carry into the next case.
        w->Unit()->LoadDefaults();
        w->View().ShowAllParams();
        // Clearing sent and modal here makes every case count only its own frames and modal
        // dialogs.
        sent.clear();
        modal.clear();
    }
    void TearDown() override
    {
        TLinkController& link = w->Link();
        // Each step puts back one piece of the shared window's state: the link, the scan, the
        // socket, the offline flags, the address, the auto setting, the port, device ID 1, the
        // status caption, the file dialogs and any dialog still shown.
        if (w->Session().LinkOpen())
            link.CloseLink();
        link.StopLink(); // the HID device given back and the controller gone, the scan's timers stopped
        scan->SetConnectResult(0);
        scan->StopScan();
        w->Session().Core.ClientSocket.SetActive(false);
        link.ResetOffline();
        link.SetNetAddress(0);
        link.SetAutoNetSetting(0);
        link.SetComPort({});
        link.ApplyDeviceId(1);
        w->Get<fw::TControl>(QStringLiteral("lbStatus"))->SetCaption(QString());
        w->Files = {};
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TDialogForm*>(top); d && d->IsShown())
                d->Close();
        // The lister set in SetUp captures this fixture, which is destroyed after the case. An
        // empty lister takes its place so no later scan calls into a dead object.
        scan->PortLister = [] { return std::vector<platform::SerialPortEntry>{}; };
    }
    void Record() { sent.clear(); }
    QString Caption(const char* name) { return w->Get<fw::TControl>(QString::fromLatin1(name))->Caption(); }
    sk::TSkBmpButton* LinkButton() { return w->Get<sk::TSkBmpButton>(QStringLiteral("rzbMenuLink")); }
    // The scan dialog's status line, where each attempt and the outcome are written.
    QString Scan() { return scan->lblScan->Caption(); }
    // The attempt counter as current/total, for example 2/3 while the second of three attempts
    // runs.
    QString Count() { return scan->lblDeviceID->Caption(); }
    bool Shown(TDialogForm* d) { return d->IsShown(); }
    // Each name gets a new pty, so its path is a port that really opens. The name is what the scan
    // sorts and shows; the path is what it opens.
    void AddPorts(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            ptys.push_back(std::make_unique<Pty>());
            ports.push_back({n, ptys.back()->path});
        }
    }
    // Brings a HID device of the processor's kind: the controller's first scan checks it out.
    std::string PlugHid()
    {
        // The controller starts only when there is none, so a case may plug several devices
        // through this.
        if (!w->Link().HidCtl())
            w->Link().StartLink(hid, false);
        std::string id = hid->Add(kMorvexUsbVendorId, kMorvexUsbProductId);
        // DeviceChange makes the controller look at the fake backend again. processEvents then
        // lets the scan run, since it waits for the event loop.
        w->Link().HidCtl()->DeviceChange();
        testapp::EnsureApp();
        QCoreApplication::processEvents();
        return id;
    }

    static inline fw::FakeTimerScope* clock = nullptr;
    TfmNetwork* scan = nullptr;
    std::vector<platform::SerialPortEntry> ports;
    std::vector<std::unique_ptr<Pty>> ptys;
    // A new fake backend for each case, because gtest makes a fresh fixture object per case.
    std::shared_ptr<FakeHidBackend> hid = std::make_shared<FakeHidBackend>();
};

// ---- the scan dialog ----

TEST_F(Connect, PortsAreTriedInPortNumberOrder)
{
    // Names sort by their number, not as text: as text, COM10 would come before COM3.
    AddPorts({"COM10", "COM3", "COM4"});
    scan->StartScan();
    std::vector<std::string> names;
    for (const auto& p : scan->Ports())
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"COM3", "COM4", "COM10"}));
}

TEST_F(Connect, UsbDeviceThatCannotBeOpenedIsReportedWithWhatToDo)
{
    if (!w->Link().HidCtl())
        w->Link().StartLink(hid, false);
    const std::string id = hid->Add(kMorvexUsbVendorId, kMorvexUsbProductId);
    // The device is seen but fails to open with EACCES, so the controller never holds it.
    hid->Get(id).Openable = false;
    hid->Get(id).OpenError = EACCES;
    w->Link().HidCtl()->DeviceChange();
    QCoreApplication::processEvents();
    ASSERT_FALSE(w->Link().HasHidDevice());
    scan->StartScan();
    // At most 20 steps of 100 ms, 2 s in all. The loop stops as soon as the scan is over.
    for (int i = 0; i < 20 && scan->Scanning(); ++i)
        clock->Fake.Advance(100);
    EXPECT_FALSE(scan->Scanning());
    const QString text = Scan();
    EXPECT_TRUE(text.contains(QStringLiteral("/fake/") + QString::fromStdString(id))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("udev rule for 1209:7e5a"))) << text.toStdString();
    // The text is not cut: the dialog grows to hold it.
    EXPECT_GE(scan->lblScan->Height(),
              QFontMetrics(scan->lblScan->Font().ToQFont())
                  .boundingRect(QRect(0, 0, scan->lblScan->Width(), 1000), Qt::TextWordWrap, text)
                  .height());
}

TEST_F(Connect, HeldHidDeviceComesFirstAndTcpIsNotTried)
{
    PlugHid();
    ASSERT_TRUE(w->Link().HasHidDevice());
    // Holding the device sets the status to Detect HID.
    EXPECT_EQ(w->Link().StatusText(), u"Detect HID");
    // 0x7F000001 is 127.0.0.1. With a HID device held, the address is set yet TCP is not tried.
    w->Link().SetNetAddress(0x7F000001);
    AddPorts({"COM3", "COM5"});
    scan->StartScan();
    EXPECT_EQ(Scan(), u"Scan USB");
    // Total 3 means the USB attempt and two ports, with no TCP attempt.
    EXPECT_EQ(Count(), u"1/3");
    clock->Fake.Advance(100);
    EXPECT_NE(w->Session().Core.Usb(), nullptr);
    EXPECT_EQ(w->Session().Core.Net(), nullptr);
    // COM3 is expected 100 + 5900 + 100 ms from the start. COM5 follows 10100 ms after that.
    clock->Fake.Advance(5900 + 100);
    EXPECT_EQ(Count(), u"2/3");
    EXPECT_EQ(Scan(), u"ScanningCOM3 ......");
    // ComPort holds the path being tried, not the port's name.
    EXPECT_EQ(w->Link().ComPort(), ports[0].Path);
    EXPECT_EQ(w->Session().Core.Usb(), nullptr);
    clock->Fake.Advance(10000 + 100);
    EXPECT_EQ(Count(), u"3/3");
    EXPECT_EQ(w->Link().ComPort(), ports[1].Path);
    EXPECT_EQ(w->Session().Core.Net(), nullptr);
}

TEST_F(Connect, NothingToTryEndsAtOnce)
{
    scan->StartScan();
    EXPECT_EQ(Scan(), u"No Device found.");
    EXPECT_EQ(Count(), QString());
    // The progress bar is full at once, yet OK is enabled only after the next 100 ms step.
    EXPECT_EQ(scan->pbScan->Position(), scan->pbScan->Max());
    EXPECT_FALSE(scan->btnOK->Enabled());
    clock->Fake.Advance(100);
    EXPECT_TRUE(scan->btnOK->Enabled());
    EXPECT_TRUE(scan->btnExit->Enabled());
}

TEST_F(Connect, TcpThenEveryPortThenNoDevice)
{
    w->Link().SetNetAddress(0x7F000001);
    AddPorts({"COM5", "COM3"});
    // The OK click starts the scan. TCP comes first because an address is set.
    scan->btnOKClick();
    EXPECT_EQ(Scan(), u"Scan Ethernet");
    EXPECT_EQ(Count(), u"1/3");
    // The TCP attempt gets nothing, and 2100 ms later the first port is tried.
    clock->Fake.Advance(2000 + 100);
    EXPECT_EQ(Count(), u"2/3");
    EXPECT_EQ(Scan(), u"ScanningCOM3 ......");
    // ports[1] is COM3: ports are stored in the order added, but tried in port-number order.
    EXPECT_EQ(w->Link().ComPort(), ports[1].Path);
    clock->Fake.Advance(100);
    EXPECT_NE(w->Session().Core.Comm(), nullptr) << "the pty opens";
    // COM5 is tried 10100 ms after COM3 was shown.
    clock->Fake.Advance(9900 + 100);
    EXPECT_EQ(Scan(), u"ScanningCOM5 ......");
    EXPECT_EQ(w->Link().ComPort(), ports[0].Path);
    // One millisecond before COM5's time runs out the scan still runs. 101 ms more and it reports
    // no device.
    clock->Fake.Advance(9999);
    EXPECT_TRUE(scan->Scanning());
    clock->Fake.Advance(1 + 100);
    EXPECT_EQ(Scan(), u"No Device found.");
    EXPECT_EQ(Count(), QString());
    EXPECT_TRUE(scan->btnOK->Enabled());
    EXPECT_FALSE(w->Session().LinkOpen());
}

TEST_F(Connect, AnsweredAttemptClosesTheDialogAndTheWatchdogChangesNothing)
{
    AddPorts({"COM3", "COM4"});
    w->Link().rzbMenuLinkClick();
    ASSERT_TRUE(Shown(scan));
    // While the dialog is shown, the link button is disabled and the menu item reads Disconnect.
    EXPECT_FALSE(LinkButton()->Enabled());
    EXPECT_EQ(w->MenuItem(QStringLiteral("Connect"))->text(), u"Disconnect");
    clock->Fake.Advance(800);
    w->View().SetConnectResult(1); // as the identity reply does
    clock->Fake.Advance(100);
    EXPECT_FALSE(Shown(scan));
    EXPECT_TRUE(w->Session().LinkOpen()) << "the found link stays open";
    // Another 30 s passes: the count stays at 1/2, so the attempt's watchdog neither moves on to
    // COM4 nor closes the found link.
    clock->Fake.Advance(30000);
    EXPECT_EQ(Count(), u"1/2");
    EXPECT_TRUE(w->Session().LinkOpen());
}

TEST_F(Connect, DemoLeavesWithoutALinkAndTheButtonWorks)
{
    // With no ports and no address, the scan has nothing to try. Exit then leaves offline with the
    // button enabled again.
    w->Link().rzbMenuLinkClick();
    clock->Fake.Advance(100);
    scan->btnExit->Click();
    EXPECT_FALSE(Shown(scan));
    EXPECT_FALSE(w->Session().LinkOpen());
    EXPECT_TRUE(LinkButton()->Enabled());
}

TEST_F(Connect, PortsThatCannotBeOpenedAreSkippedWithTheirReason)
{
    // A file that is no serial port opens for reading and writing but cannot become a port; a missing
    // one is not offered at all.
    char name[] = "/tmp/morvex-notaport-XXXXXX";
    // mkstemp fills in the XXXXXX and creates the file, so the path is unique to this run.
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    AddPorts({"COM4"});
    // COM3's path is the plain file and COM9's does not exist.
    ports.push_back({"COM3", name});
    ports.push_back({"COM9", "/nonexistent/morvex-COM9"});
    scan->StartScan();
    // Total 2: COM9's missing path is dropped before the scan, while COM3 and COM4 stay.
    EXPECT_EQ(scan->Total(), 2);
    clock->Fake.Advance(100); // COM3 fails to open: the next port 100 ms later, no broken-link halt
    clock->Fake.Advance(100);
    EXPECT_EQ(Count(), u"2/2");
    EXPECT_EQ(Scan(), u"ScanningCOM4 ......");
    // COM4's attempt runs out unanswered. The final text names COM3 and COM9, each with its
    // reason.
    clock->Fake.Advance(10100);
    EXPECT_TRUE(Scan().startsWith(u"No Device found.")) << Scan().toStdString();
    EXPECT_TRUE(Scan().contains(u"COM3: ")) << Scan().toStdString();
    EXPECT_TRUE(Scan().contains(u"COM9: ")) << Scan().toStdString();
    ::unlink(name);
}

TEST_F(Connect, BrokenLinkStopsTheScanForGood)
{
    AddPorts({"COM3", "COM4"});
    scan->StartScan();
    // After 100 ms, the first port, COM3, is open as a link.
    clock->Fake.Advance(100);
    ASSERT_TRUE(w->Session().LinkOpen());
    w->Link().CloseLink();
    scan->ReportLinkBroken();
    clock->Fake.Advance(100);
    EXPECT_EQ(Scan(), u"Link Broken");
    EXPECT_TRUE(scan->btnOK->Enabled());
    // The ended attempt's watchdog resumes nothing, shown or hidden.
    scan->Close();
    clock->Fake.Advance(60000);
    EXPECT_EQ(Scan(), u"Link Broken");
    EXPECT_FALSE(w->Session().LinkOpen());
    // The port is still COM3's path: the scan never went on to COM4.
    EXPECT_EQ(w->Link().ComPort(), ports[0].Path);
}

// ---- the link's events on the window ----

TEST_F(Connect, LinkButtonWhileOnlineDisconnectsAndGoesOffline)
{
    Record();
    AddPorts({"COM3"});
    scan->StartScan();
    clock->Fake.Advance(100);
    w->View().SetConnectResult(1);
    w->View().SetOnline(ports[0].Path);
    clock->Fake.Advance(100);
    // The interface caption is the last part of the port path, for example 3 for /dev/pts/3.
    EXPECT_EQ(Caption("lbInterface"),
              QString::fromStdString(ports[0].Path.substr(ports[0].Path.rfind('/') + 1)));
    EXPECT_EQ(LinkButton()->Caption(), u"OnLine");
    // A changed title shows that going offline sets the title back to its own text.
    w->setWindowTitle(QStringLiteral("changed"));
    sent.clear(); // the connect request of the attempt
    // Started only now, the answerer still reads the connect request waiting in the pty, then the
    // disconnect. Codes().back() checks that the disconnect came last.
    PtyAnswerer device(ptys[0]->master);
    // The disconnect goes out behind the connect request, and the link closes once it is answered.
    w->Link().rzbMenuLinkClick();
    // The click sends exactly one frame, code 17, and the link is already closed when it returns.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, 17);
    EXPECT_FALSE(w->Session().LinkOpen());
    device.Stop();
    ASSERT_FALSE(device.Codes().empty());
    EXPECT_EQ(device.Codes().back(), 17);
    EXPECT_EQ(w->MenuItem(QStringLiteral("Connect"))->text(), u"Connect");
    EXPECT_EQ(LinkButton()->Caption(), u"OffLine");
    EXPECT_EQ(w->windowTitle(), u"Tolvane Morvex Processor Editor V1.04");
    EXPECT_EQ(Caption("lbInterface"), QString());
    EXPECT_TRUE(LinkButton()->Enabled());
    EXPECT_FALSE(w->Link().Online());
    clock->Fake.Advance(100);
    EXPECT_EQ(Scan(), u"Link Broken") << "the next scan starts from the broken-link state";
}

TEST_F(Connect, ClosingAnUnansweredAttemptLeavesTheCaptions)
{
    AddPorts({"COM3"});
    scan->StartScan();
    clock->Fake.Advance(100);
    LinkButton()->SetCaption(QStringLiteral("kept"));
    w->setWindowTitle(QStringLiteral("kept"));
    // Closing an attempt that never got its reply changes neither the button caption nor the
    // title.
    w->Link().CloseAttempt();
    EXPECT_FALSE(w->Session().LinkOpen());
    EXPECT_EQ(LinkButton()->Caption(), u"kept");
    EXPECT_EQ(w->windowTitle(), u"kept");
}

TEST_F(Connect, OtherDeviceDropsTheAttemptOnlyWhileTheScanIsShown)
{
    Pty pty;
    // This link is opened directly, so the scan dialog stays hidden.
    ASSERT_TRUE(w->Session().OpenCom(pty.path));
    w->View().OtherDeviceReply();
    clock->Fake.Advance(1);
    EXPECT_TRUE(w->Session().LinkOpen()) << "hidden scan dialog: nothing changes";

    AddPorts({"COM3", "COM4"});
    w->Link().rzbMenuLinkClick();
    clock->Fake.Advance(100);
    ASSERT_TRUE(w->Session().LinkOpen());
    // With the scan shown, the same reply closes the attempt's link. 100 ms later COM4 is tried.
    w->View().OtherDeviceReply();
    clock->Fake.Advance(1);
    EXPECT_FALSE(w->Session().LinkOpen());
    clock->Fake.Advance(100);
    EXPECT_EQ(Count(), u"2/2") << "the scan goes on with the next port";
}

TEST_F(Connect, LostConnectedLinkBringsTheScanBackInItsBrokenState)
{
    AddPorts({"COM3"});
    w->Link().rzbMenuLinkClick();
    clock->Fake.Advance(100);
    w->View().SetConnectResult(1);
    w->View().SetOnline("NET");
    clock->Fake.Advance(100);
    ASSERT_FALSE(Shown(scan));
    // A progress dialog is shown so the test can see the loss close it.
    w->Dialogs()->fmProcess->Show();
    modal.clear();
    w->View().ReportLinkLost();
    EXPECT_FALSE(w->Link().Online());
    EXPECT_EQ(LinkButton()->Caption(), u"OffLine");
    EXPECT_FALSE(Shown(w->Dialogs()->fmProcess.get())) << "no progress dialog waits for a lost link";
    EXPECT_TRUE(Shown(scan));
    // The scan comes back at position 0 and shows Link Broken once its next 100 ms step runs.
    EXPECT_EQ(scan->pbScan->Position(), 0);
    clock->Fake.Advance(100);
    EXPECT_EQ(Scan(), u"Link Broken");
    // Lost again while its modal loop runs: not shown a second time.
    modal.clear();
    w->View().ReportLinkLost();
    EXPECT_TRUE(modal.empty());
}

TEST_F(Connect, LostAttemptLetsTheScanGoOn)
{
    AddPorts({"COM3", "COM4"});
    scan->StartScan();
    clock->Fake.Advance(100);
    // A loss during an attempt, before any reply, ends only that attempt: 100 ms later COM4 is
    // tried.
    w->View().ReportLinkLost();
    clock->Fake.Advance(100);
    EXPECT_EQ(Count(), u"2/2");
    EXPECT_TRUE(scan->Scanning());
}

// The status reads "OffLine" after an unplug only where the window is seen; a hidden window keeps it.
TEST_F(Connect, HidUnplugWhileTheWindowIsHiddenKeepsTheStatus)
{
    const std::string first = PlugHid();
    ASSERT_EQ(w->Link().StatusText(), u"Detect HID");
    // The window is not shown here, so the status caption is not changed by the unplug.
    ASSERT_FALSE(w->isVisible());
    hid->Unplug(first);
    w->Link().HidCtl()->DeviceChange();
    EXPECT_FALSE(w->Link().HasHidDevice());
    EXPECT_EQ(w->Link().StatusText(), u"Detect HID");
}

TEST_F(Connect, HidUnplugAndReplug)
{
    const std::string first = PlugHid();
    ASSERT_EQ(w->Link().StatusText(), u"Detect HID");
    w->Link().OpenUsbLink();
    ASSERT_NE(w->Session().Core.Usb(), nullptr);
    // The window is shown while the unplug is handled, so the status turns to OffLine, then hidden
    // again.
    w->show();
    hid->Unplug(first);
    w->Link().HidCtl()->DeviceChange();
    w->hide();
    EXPECT_EQ(w->Link().StatusText(), u"OffLine");
    EXPECT_FALSE(w->Link().HasHidDevice());
    w->View().SetConnectResult(1); // the attempt had reached the device
    clock->Fake.Advance(100);
    modal.clear();
    // 400 ms after the reply, the lost link is closed and the scan dialog runs modal.
    clock->Fake.Advance(300);
    EXPECT_FALSE(w->Session().LinkOpen());
    EXPECT_TRUE(Shown(scan));
    ASSERT_FALSE(modal.empty());
    EXPECT_EQ(modal.back(), scan);
    PlugHid();
    EXPECT_EQ(w->Link().StatusText(), u"Detect HID");
    EXPECT_TRUE(w->Link().HasHidDevice());
}

// The unplug's loss belongs to the link whose device went: a link opened before it is due stays open.
TEST_F(Connect, HidUnplugLosesOnlyTheLinkOfTheDeviceThatWent)
{
    const std::string first = PlugHid();
    w->Link().OpenUsbLink();
    ASSERT_NE(w->Session().Core.Usb(), nullptr);
    hid->Unplug(first);
    w->Link().HidCtl()->DeviceChange();
    // The USB link closes before its loss is handled, and a COM link opens in its place. 300 ms
    // later that link must still be open.
    w->Link().CloseLink();
    AddPorts({"COM3"});
    ASSERT_TRUE(w->Session().OpenCom(ports[0].Path));
    clock->Fake.Advance(300);
    EXPECT_TRUE(w->Session().LinkOpen()) << "the new link was lost with the old one's device";
    EXPECT_NE(w->Session().Core.Comm(), nullptr);
}

TEST_F(Connect, SecondDeviceOfTheKindIsNotTakenAndItsUnplugKeepsTheFirst)
{
    PlugHid();
    // held is compared by address: the second plug and its unplug must leave the same device
    // object in the session.
    THxHidDevice* held = w->Session().Core.HidDevice();
    const std::string second = hid->Add(kMorvexUsbVendorId, kMorvexUsbProductId);
    w->Link().HidCtl()->DeviceChange();
    EXPECT_EQ(w->Session().Core.HidDevice(), held);
    EXPECT_EQ(w->Link().HidCtl()->NumCheckedOutDevices(), 1);
    hid->Unplug(second);
    w->Link().HidCtl()->DeviceChange();
    EXPECT_EQ(w->Session().Core.HidDevice(), held);
    EXPECT_EQ(w->Link().StatusText(), u"Detect HID");
}

TEST_F(Connect, NoHidScanRunsWhileTheLinkStarts)
{
    hid->Add(kMorvexUsbVendorId, kMorvexUsbProductId);
    w->Link().StartLink(hid, false);
    EXPECT_FALSE(w->Link().HasHidDevice()) << "the first scan waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->Link().HasHidDevice());
}

// ---- traffic log ----

TEST_F(Connect, TrafficLogKeepsTheNewestTenThousandLines)
{
    w->Link().StartLink(hid, false);
    QListWidget* log = w->Link().LinkDialogs().fmHidData->hbHidData;
    const int lines = TfmHidData::MaxLines + 2500;
    for (int i = 0; i < lines; ++i)
        w->Session().Core.OnLogLine("NET W " + std::to_string(i));
    ASSERT_EQ(log->count(), 10000);
    EXPECT_EQ(log->item(0)->text(), QStringLiteral("NET W 2500"));
    EXPECT_EQ(log->item(9999)->text(), QStringLiteral("NET W 12499"));
    EXPECT_EQ(log->currentRow(), 9999) << "the list still follows the newest line";
    // Clear empties the list, and the next line starts it again at one line.
    w->Link().LinkDialogs().fmHidData->bnClear->Click();
    w->Session().Core.OnLogLine("NET R after");
    ASSERT_EQ(log->count(), 1);
    EXPECT_EQ(log->item(0)->text(), QStringLiteral("NET R after"));
}

// ---- ID/IP setup ----

class Setup : public Connect
{
  protected:
    void SetUp() override
    {
        Connect::SetUp();
        setup = w->Link().LinkDialogs().fmNetworkSetup.get();
    }
    // Sets the text, then sends a focus-out as if another window took the focus; the edit's
    // handler corrects the value then.
    void Leave(QLineEdit* e, const char* text)
    {
        e->setText(QString::fromLatin1(text));
        // Left for another window: the edit keeps what the handler selected.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(e, &out);
    }
    // Fills the four address edits in order, then the ID edit, with no focus events, so bnSetClick
    // reads the values exactly as typed.
    void Type(const char* a, const char* b, const char* c, const char* d, const char* id)
    {
        const char* t[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            setup->edIp[std::size_t(i)]->setText(QString::fromLatin1(t[i]));
        setup->edId->setText(QString::fromLatin1(id));
    }
    TfmNetworkSetup* setup = nullptr;
};

// The ID is clamped to 1..250 and an octet to at most 255. A corrected value is left selected; an
// ID is always selected; an empty ID is left untouched.
TEST_F(Setup, EditsCorrectTheirValuesOnLeaving)
{
    struct Case {
        const char* name;
        bool id;
        const char* typed;
        const char* shown;
        bool selected; // an octet is selected only when corrected; the id always
    } cases[] = {
        {"octet above 255", false, "300", "255", true},   {"octet 255 kept", false, "255", "255", false},
        {"octet 7 kept", false, "7", "7", false},         {"id 0", true, "0", "1", true},
        {"id above the range", true, "251", "250", true}, {"id in range", true, "7", "7", true},
        {"empty id stays empty", true, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* e = c.id ? setup->edId : setup->edIp[0];
        Leave(e, c.typed);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(e->hasSelectedText(), c.selected);
    }
}

TEST_F(Setup, SetOfflineAppliesIdAndAddress)
{
    w->Link().NetworkSetupClick();
    ASSERT_TRUE(Shown(setup));
    EXPECT_TRUE(setup->edIp[0]->isEnabled());
    // The hidden radio buttons carry their captions all the same.
    for (const auto& [name, caption] :
         {std::pair{"rbManualSetting", u"Manual Setting"}, std::pair{"rbAutoSetting", u"Auto Setting"}}) {
        auto* radio = dynamic_cast<fw::TControl*>(setup->findChild<QWidget*>(QString::fromLatin1(name)));
        ASSERT_NE(radio, nullptr) << name;
        EXPECT_EQ(radio->Caption(), caption) << name;
    }
    Type("127", "0", "0", "1", "7");
    setup->bnSetClick();
    EXPECT_EQ(w->Link().GetDeviceId(), 7);
    EXPECT_EQ(w->Session().Core.GetDeviceId(), 7);
    EXPECT_EQ(Caption("lbDeviceId"), u"ID : 7");
    EXPECT_EQ(w->Link().GetNetAddress(), 0x7F000001u);
    EXPECT_EQ(w->Session().Core.ClientSocket.Address, "127.0.0.1");
    EXPECT_EQ(Caption("lbShowIp"), u"IP : 127.0.0.1");
    EXPECT_FALSE(Shown(setup));
}

TEST_F(Setup, InvalidIdIsReportedAndTheAddressStillApplies)
{
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {{"above the range", "300"}, {"zero", "0"}, {"empty", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->Link().NetworkSetupClick();
        modal.clear();
        Type("127", "0", "0", "2", c.id);
        setup->bnSetClick();
        ASSERT_FALSE(modal.empty());
        EXPECT_EQ(modal.back(), w->Dialogs()->fmInformation.get());
        EXPECT_EQ(w->Dialogs()->fmInformation->lbMessage->Caption(), u"ID Setting Error");
        EXPECT_EQ(setup->edId->text(), u"1");
        EXPECT_EQ(w->Link().GetDeviceId(), 1);
        EXPECT_EQ(w->Link().GetNetAddress(), 0x7F000002u);
        EXPECT_FALSE(Shown(setup));
    }
}

TEST_F(Setup, EmptyAddressPartIsReportedAndChangesNothing)
{
    w->Link().SetNetAddress(0x7F000001);
    w->Link().NetworkSetupClick();
    modal.clear();
    // The empty second octet and the empty ID each give a message, two in all, and the address
    // stays 127.0.0.1.
    Type("127", "", "0", "9", "");
    setup->bnSetClick();
    EXPECT_EQ(w->Link().GetNetAddress(), 0x7F000001u);
    EXPECT_EQ(modal.size(), 2u) << "the ID and the address each get their message";
    EXPECT_TRUE(Shown(setup)) << "nothing applied: the dialog stays";
}

TEST_F(Setup, OnlineOnlyTheIdApplies)
{
    w->Link().SetNetAddress(0x7F000001);
    w->View().SetOnline("NET");
    Pty pty;
    ASSERT_TRUE(w->Session().OpenCom(pty.path));
    // Connected as far as the machine knows: the connect reply arrived.
    w->Session().Machine.DispatchReply(BSTM{0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00});
    ASSERT_TRUE(w->Session().Machine.Connected());
    w->Link().NetworkSetupClick();
    // Connected: the address group and edits are disabled and greyed, and the ID edit is disabled
    // too.
    EXPECT_FALSE(setup->gbIpSetting->Enabled());
    for (QLineEdit* e : setup->edIp) {
        EXPECT_FALSE(e->isEnabled());
        EXPECT_TRUE(e->styleSheet().contains(u"#c0c0c0"));
    }
    EXPECT_FALSE(setup->edId->isEnabled());
    Type("10", "0", "0", "9", "9");
    // Set still applies the typed ID 9 but not the typed address 10.0.0.9.
    setup->bnSetClick();
    EXPECT_EQ(w->Link().GetDeviceId(), 9);
    EXPECT_EQ(w->Link().GetNetAddress(), 0x7F000001u);
    EXPECT_FALSE(Shown(setup));
}

// ---- File menu ----

class Files : public Connect
{
  protected:
    void SetUp() override
    {
        Connect::SetUp();
        // The directory is named by process id, so runs going on at the same time do not share
        // files.
        dir = std::filesystem::temp_directory_path() / ("morvex-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The window outlives the case: its file dialogs go back to what they were in TearDown.
        savedFiles = w->Files;
        // The chooser stub records whether it is saving and with what filter, then returns chosen
        // as if a user had picked it.
        w->Files.Choose = [this](bool save, const QString& filter, const QString&) {
            chooser.push_back({save, filter.toStdString()});
            return chosen;
        };
        // The overwrite question is recorded with its path and answered with replace.
        w->Files.ConfirmOverwrite = [this](const std::string& path) {
            asked.push_back(path);
            return replace;
        };
    }
    void TearDown() override
    {
        w->Files = savedFiles;
        // remove_all deletes the directory with every file the case wrote.
        std::filesystem::remove_all(dir);
        Connect::TearDown();
    }
    TfmMain::FileDialogs savedFiles;
    std::filesystem::path dir;
    std::string chosen;
    bool replace = false;
    std::vector<std::pair<bool, std::string>> chooser;
    std::vector<std::string> asked;
};

TEST_F(Files, SaveWritesUnderTheNormalisedNameAndAsksBeforeReplacingIt)
{
    // Chosen without an extension, the file is written as live.prs, 1086 bytes. No question is
    // asked because it did not exist.
    chosen = (dir / "live").string();
    w->SaveClick();
    const std::string written = (dir / "live.prs").string();
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(std::filesystem::file_size(written), 1086u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(chooser.at(0), (std::pair<bool, std::string>{true, "*.prs"}));

    {
        // Replaced by the 3 bytes old, so a refused save shows as the size staying 3.
        std::ofstream(written, std::ios::binary | std::ios::trunc) << "old";
    }
    w->SaveClick(); // "live" again: the question names live.prs
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], written);
    EXPECT_EQ(std::filesystem::file_size(written), 3u) << "refused: the file stays";
    replace = true;
    w->SaveClick();
    EXPECT_EQ(std::filesystem::file_size(written), 1086u);
}

TEST_F(Files, OpenRefusesABadFileAndKeepsTheModel)
{
    Record();
    const std::string path = (dir / "short.prs").string();
    // 1085 bytes, one short of the 1086 a save writes, so the open refuses the file.
    std::vector<char> bytes(1085, 'x');
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    chosen = path;
    const ParamImage before = w->Unit()->GetImage();
    modal.clear();
    w->OpenClick();
    ASSERT_FALSE(modal.empty());
    EXPECT_EQ(w->Dialogs()->fmInformation->lbMessage->Caption(), u"Open File Error !!");
    // The model image is compared byte by byte with its copy from before the open.
    EXPECT_EQ(std::memcmp(&before, &w->Unit()->GetImage(), sizeof before), 0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Files, SavedPresetOpensAgainIntoTheModel)
{
    Record();
    // a.prs.old is written as a.prs.
    chosen = (dir / "a.prs.old").string();
    w->Unit()->SetGain(4, 33);
    w->SaveClick();
    const std::string written = (dir / "a.prs").string();
    ASSERT_TRUE(std::filesystem::exists(written));
    // Changed after saving, so the open must bring 33 back.
    w->Unit()->SetGain(4, 120);
    sent.clear();
    chosen = written;
    w->OpenClick();
    EXPECT_EQ(w->Unit()->GetGain(4), 33);
    EXPECT_EQ(sent.size(), 292u) << "every loaded field goes out; offline nothing waits for a reply";
    EXPECT_TRUE(w->View().LevelPollOn());
}

TEST_F(Files, UploadAndDownloadWithoutADeviceAskToConnectFirst)
{
    // Each handler is called through a member pointer. Neither opens the file chooser while no
    // device is connected.
    for (auto click : {&TfmMain::UploadClick, &TfmMain::DownloadClick}) {
        modal.clear();
        (w->*click)();
        ASSERT_FALSE(modal.empty());
        EXPECT_EQ(w->Dialogs()->fmInformation->lbMessage->Caption(), u"No device connected !!");
    }
    EXPECT_TRUE(chooser.empty());
}

// What a link's end tells of the changes the device did not take, in either language, on the loss road
// and the Cancel road: the count only where changes were not sent, the one unanswered, the lock setting.
TEST(UnsentMessage, SaysOnlyWhatIsTrue)
{
    struct Case {
        size_t notSent, unanswered;
        bool lock, cancelled;
        const char* english;
        const char* chinese;
    } cases[] = {
        {0, 1, false, false,
         "The link was lost. One change was sent but not answered: it may not have arrived.",
         "连接中断。 有 1 项修改已发送但未得到应答，可能未送达。"},
        {1, 0, false, false, "The link was lost: 1 of the last changes did not reach the device.",
         "连接中断：最后的修改中有 1 项未能送达设备。"},
        {2, 1, false, false,
         "The link was lost: 2 of the last changes did not reach the device. One change was sent but not "
         "answered: it may not have arrived.",
         "连接中断：最后的修改中有 2 项未能送达设备。 有 1 项修改已发送但未得到应答，可能未送达。"},
        {0, 1, false, true,
         "The wait was cancelled. One change was sent but not answered: it may not have arrived.",
         "等待已取消。 有 1 项修改已发送但未得到应答，可能未送达。"},
        {1, 0, false, true, "Cancelled: 1 of the last changes was not sent to the device.",
         "已取消：最后的修改中有 1 项未发送到设备。"},
        {2, 1, false, true,
         "Cancelled: 2 of the last changes were not sent to the device. One change was sent but not "
         "answered: it "
         "may not have arrived.",
         "已取消：最后的修改中有 2 项未发送到设备。 有 1 项修改已发送但未得到应答，可能未送达。"},
        {0, 0, true, false,
         "The link was lost. The device did not confirm the lock setting: the panel may not be locked.",
         "连接中断。 设备未确认锁定设置：面板可能未被锁定。"},
        {2, 1, true, false,
         "The link was lost: 2 of the last changes did not reach the device. One change was sent but not "
         "answered: it may not have arrived. The device did not confirm the lock setting: the panel may not "
         "be locked.",
         "连接中断：最后的修改中有 2 项未能送达设备。 有 1 项修改已发送但未得到应答，可能未送达。 "
         "设备未确认锁定设置：面板可能未被锁定。"},
        {0, 0, false, false, "", ""},
        {0, 0, false, true, "", ""},
    };
    // Each case is checked in both languages with the same counts.
    for (const Case& c : cases) {
        for (const char* language : {"English", "ChineseGB"}) {
            SCOPED_TRACE(testing::Message()
                         << language << ": " << c.notSent << " not sent, " << c.unanswered << " unanswered"
                         << (c.lock ? ", the lock" : "") << (c.cancelled ? ", cancelled" : ", lost"));
            const QString text = TLinkController::UnsentText(
                {{c.notSent, c.unanswered, c.lock}, c.cancelled},
                [language](const char* key) { return QString::fromStdString(LookupText(language, key)); });
            // The expected text is picked by the first letter of the language name: E means
            // English.
            EXPECT_EQ(text.toStdString(), std::string(language[0] == 'E' ? c.english : c.chinese));
        }
    }
}

// The information box shows the longest of these messages whole: a text longer than its three lines
// makes the box taller, the OK below it; a short one gives the box its own size again.
TEST_F(Connect, TheInformationBoxShowsALongMessageWhole)
{
    TfmInformation& info = *w->Dialogs()->fmInformation;
    const QSize normal = info.size();
    // Looks up in the window's current language, which LanguageClick switches below.
    const auto text = [this](const char* key) { return w->LookupText(QString::fromLatin1(key)); };
    for (const char* language : {"English", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        w->LanguageClick(w->MenuItem(QString::fromLatin1(language)));
        // The longest message: two not sent, one unanswered and the lock, on the loss road.
        const QString longest = TLinkController::UnsentText({{2, 1, true}, false}, text);
        for (const QString& message : {longest, text("SID_INFO_CON_FIRST")}) {
            info.SetMessage(message);
            // Measures the height the message needs at the label's width with word wrap; it must
            // fit within the label.
            fw::TRect r = fw::Rect(0, 0, info.lbMessage->Width(), 0);
            fw::MeasureText(info.lbMessage->Font(), message, r, fw::DT_CALCRECT | fw::DT_WORDBREAK);
            EXPECT_LE(r.Height(), info.lbMessage->Height()) << message.toStdString();
            EXPECT_GE(info.btnOK->Top(), info.lbMessage->Top() + info.lbMessage->Height());
            EXPECT_LE(info.btnOK->Top() + info.btnOK->Height(), info.height());
            // A short message must give the box back the size it had before the loop.
            if (message != longest) {
                EXPECT_EQ(info.size(), normal);
            }
        }
    }
    // English again, so later cases see English captions.
    w->LanguageClick(w->MenuItem(QStringLiteral("English")));
}

} // namespace
