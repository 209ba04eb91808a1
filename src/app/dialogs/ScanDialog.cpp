/*
 * Runs the connection scan, one attempt per interface. A USB device comes first if present,
 * otherwise a network address if one is set; then each serial port this user may open is tried in
 * order. Each attempt shows its number out of Total(), arms the watchdog and starts a one-shot run
 * timer whose handler asks the link context to open the interface. SetConnectResult, UsbFailed or
 * PortFailed report the outcome; if none arrives the watchdog fires. Either way tmConnect then
 * calls ConnectTimer, which closes the dialog on result 1 or moves on. FScanning makes late timer
 * callbacks of a stopped scan do nothing.
 */
#include "app/dialogs/ScanDialog.h"

#include "app/dialogs/LinkContext.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/panels/SkLabel.h"
#include "controls/smooth/ProgressBar.h"
#include "link/HxHidController.h"
#include "link/LLinkCore.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace app
{

namespace
{
// Time each kind of attempt gets before it counts as failed. StartAttempt never arms less than
// WatchdogFloorMs.
constexpr int kUsbWatchdogMs = 6000;
constexpr int kNetWatchdogMs = 2000;
constexpr int kComWatchdogMs = 10000;
// Delay before each open starts and interval of tmConnect, which evaluates the result.
constexpr int kStepMs = 100;
} // namespace

// Names the path and the system message for the error. For EACCES or EPERM it adds the steps to
// grant access.
std::string UsbOpenFailureText(const std::string& path, int error)
{
    std::string text = "USB " + path + ": " + std::strerror(error);
    if (error == EACCES || error == EPERM)
        text += ". Give this user read-write access to the device: a udev rule for 1209:7e5a "
                "(MODE=\"0660\", GROUP=\"plugdev\") and the user in that group; then plug it in again";
    return text;
}

TfmNetwork::TfmNetwork(TDialogHost* host, TLinkContext& link) : TDialogForm(host, 360, 176), FLink(link)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Background();
    lblScan = Label(QStringLiteral("lblScan"), 14, 8, 332, 52);
    lblScan->SetAutoSize(false);
    lblScan->SetBounds(14, 8, 332, 52);
    lblScan->Font().SetHeight(-12);
    pbScan = new fx::TFxProgressBar(this);
    pbScan->SetName(QStringLiteral("pbScan"));
    pbScan->SetBounds(14, 70, 270, 24);
    lblDeviceID = Label(QStringLiteral("lblDeviceID"), 288, 70, 58, 24);
    lblDeviceID->SetAutoSize(false);
    lblDeviceID->SetBounds(288, 70, 58, 24);
    lblDeviceID->SetWordWrap(false);
    btnOK = Button(QStringLiteral("btnOK"), 14, 132, 104);
    btnId = Button(QStringLiteral("btnId"), 128, 132, 104);
    btnExit = Button(QStringLiteral("btnExit"), 242, 132, 104);
    btnOK->OnClick = [this](fw::TControl*) { btnOKClick(); };
    btnId->OnClick = [this](fw::TControl*) { FLink.NetworkSetupClick(); };
    btnExit->OnClick = [this](fw::TControl*) { btnExitClick(); };
    SetKeyButtons(btnOK, btnExit);

    tmConnect.SetInterval(kStepMs);
    tmConnect.OnTimer = [this](fw::TTimer*) { ConnectTimer(); };
    // An attempt with no result in time stops its watchdog and calls ConnectTimer with
    // FConnectResult still 0, which counts as a failure.
    tmWatchDog.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        tmConnect.SetEnabled(true);
    };
    for (fw::TTimer* t : {&tmRunUsbConnect, &tmRunNetConnect, &tmRunComConnect, &tmLinkBroken})
        t->SetInterval(kStepMs);
    // Each run timer fires once: it disables itself before opening its link.
    tmRunUsbConnect.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        FLink.OpenUsbLink();
    };
    tmRunNetConnect.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        FLink.OpenNetLink();
    };
    tmRunComConnect.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        FLink.OpenComLink();
    };
    // Restores the buttons and shows the broken-link text one step after ReportLinkBroken.
    tmLinkBroken.OnTimer = [this](fw::TTimer* t) {
        t->SetEnabled(false);
        SetButtons(true);
        lblScan->SetCaption(Text("SID_LINK_BROKEN"));
        lblDeviceID->SetCaption(QString());
    };
}

void TfmNetwork::FormShow()
{
    // Centred on the screen, shown modally or not.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    setWindowTitle(Text("SID_CONNECT"));
    btnOK->SetCaption(Text("SID_START_SCAN"));
    btnExit->SetCaption(Text("SID_DEMO"));
    btnId->SetCaption(Text("SID_SET"));
}

void TfmNetwork::ShowScan()
{
    // A repeat call while the modal loop runs would otherwise nest a second loop.
    if (IsShown() && ShownModally())
        return; // its modal loop runs already
    pbScan->SetPosition(pbScan->Position());
    ShowModal();
}

void TfmNetwork::SetButtons(bool enabled)
{
    btnOK->SetEnabled(enabled);
    btnId->SetEnabled(enabled);
    btnExit->SetEnabled(enabled);
}

void TfmNetwork::StopAttemptTimers()
{
    // tmLinkBroken is left out, so ReportLinkBroken can stop an attempt while keeping its own
    // timer running.
    for (fw::TTimer* t : {&tmConnect, &tmWatchDog, &tmRunUsbConnect, &tmRunNetConnect, &tmRunComConnect})
        t->SetEnabled(false);
}

void TfmNetwork::StopScan()
{
    StopAttemptTimers();
    tmLinkBroken.SetEnabled(false);
    FScanning = false;
}

void TfmNetwork::btnOKClick()
{
    FLink.DiscoverNetDevice();
    StartScan();
}

void TfmNetwork::btnExitClick()
{
    FLink.SetLinkControlsEnabled(true);
    Close();
}

void TfmNetwork::StartScan()
{
    FNonSerialAttempts = 0;
    // The buttons stay disabled until EndScan or tmLinkBroken enables them again.
    SetButtons(false);
    ScanInterfaces();
}

void TfmNetwork::BuildPortList()
{
    FPorts.clear();
    FSkipped.clear();
    std::vector<platform::SerialPortEntry> ports;
    if (PortLister)
        ports = PortLister();
    // Sorted ports are split into FPorts (to try) and FSkipped (reasons to show). USB open
    // failures are listed only when no HID device is available, and only for the matching vendor
    // and product IDs.
    platform::SortSerialPorts(ports);
    // A processor on USB that this user cannot open is named with what to do.
    if (const THxHidDeviceController* hid = FLink.HidCtl(); hid && !FLink.HasHidDevice())
        for (const auto& f : hid->OpenFailures())
            if (f.Entry.Attributes.VendorID == kMorvexUsbVendorId &&
                f.Entry.Attributes.ProductID == kMorvexUsbProductId)
                FSkipped.push_back(UsbOpenFailureText(f.Entry.DevicePath, f.Error));
    // Only ports this user may open take part; the others are named at the end of a fruitless scan.
    for (platform::SerialPortEntry& p : ports) {
        // access() checks read-write permission; a refused port keeps errno's text as its reason.
        if (::access(p.Path.c_str(), R_OK | W_OK) != 0) {
            FSkipped.push_back(p.Name + ": " + std::strerror(errno));
            continue;
        }
        FPorts.push_back(std::move(p));
    }
}

void TfmNetwork::ScanInterfaces()
{
    // Clears every timer and result of a previous scan before the list is rebuilt. FAttempt counts
    // from 1.
    StopAttemptTimers();
    tmLinkBroken.SetEnabled(false);
    FConnectResult = 0;
    BuildPortList();
    FScanning = true;
    lblScan->SetCaption(QString());
    FitScanText();
    FAttempt = 1;
    if (FLink.HasHidDevice()) {
        FNonSerialAttempts = 1;
        lblScan->SetCaption(Text("SID_SCAN_USB"));
        StartAttempt(kUsbWatchdogMs, tmRunUsbConnect);
    } else if (FLink.HasNetAddress()) {
        FNonSerialAttempts = 1;
        lblScan->SetCaption(Text("SID_SCAN_NET"));
        StartAttempt(kNetWatchdogMs, tmRunNetConnect);
    } else if (!FPorts.empty()) {
        StartComAttempt();
    } else {
        // With no interface at all the bar is set full, with a maximum of at least 1 to avoid 0/0.
        // FAttempt is 0 and tmConnect hands over to ConnectTimer with no result pending.
        pbScan->SetMax(std::max(Total(), 1));
        pbScan->SetPosition(pbScan->Max());
        lblScan->SetCaption(Text("SID_NO_DEVICE"));
        lblDeviceID->SetCaption(QString());
        FAttempt = 0;
        tmConnect.SetEnabled(true);
    }
}

void TfmNetwork::StartAttempt(int watchdogMs, fw::TTimer& run)
{
    // Shows, for example, "2/3" for the second of three attempts. The bar follows the same
    // numbers.
    lblDeviceID->SetCaption(QStringLiteral("%1/%2").arg(FAttempt).arg(Total()));
    pbScan->SetMax(Total());
    pbScan->SetPosition(FAttempt);
    tmWatchDog.Restart(std::max(watchdogMs, WatchdogFloorMs));
    run.SetEnabled(true);
}

void TfmNetwork::StartComAttempt()
{
    // The port index is FAttempt - FNonSerialAttempts - 1: after a USB attempt, attempt 2 uses
    // FPorts[0]; without one, attempt 1 does. The port path is set before the run timer opens it.
    const platform::SerialPortEntry& port = FPorts[std::size_t(FAttempt - FNonSerialAttempts - 1)];
    lblScan->SetCaption(Text("SID_SCAN") + QString::fromStdString(port.Name) + QStringLiteral(" ......"));
    FLink.SetComPort(port.Path);
    StartAttempt(kComWatchdogMs, tmRunComConnect);
}

void TfmNetwork::SetConnectResult(int result)
{
    // Result 1 makes ConnectTimer close the dialog; any other value counts as a failed attempt.
    FConnectResult = result;
    // The attempt has ended: its watchdog must not end the next one or resume a finished scan.
    tmWatchDog.SetEnabled(false);
    tmConnect.SetEnabled(true);
}

void TfmNetwork::UsbFailed(const std::string& reason)
{
    FSkipped.push_back("USB: " + reason);
    SetConnectResult(0);
}

void TfmNetwork::PortFailed(const std::string& reason)
{
    // Same index as StartComAttempt. A failure outside a serial attempt adds no port name but
    // still ends the attempt.
    const int k = FAttempt - FNonSerialAttempts - 1;
    if (k >= 0 && k < int(FPorts.size()))
        FSkipped.push_back(FPorts[std::size_t(k)].Name + ": " + reason);
    SetConnectResult(0);
}

void TfmNetwork::ReportLinkBroken()
{
    FConnectResult = 0;
    FScanning = false;
    // Nothing of an ended scan resumes by itself.
    StopAttemptTimers();
    tmLinkBroken.SetEnabled(true);
    FLink.CloseProcessDialog();
}

void TfmNetwork::EndScan(const QString& text)
{
    FScanning = false;
    SetButtons(true);
    pbScan->SetPosition(pbScan->Max());
    QString caption = text;
    // Reasons follow the text on a new line, separated by semicolons: text T with reasons A and B
    // gives "T\nA; B".
    for (std::size_t i = 0; i < FSkipped.size(); ++i)
        caption +=
            (i == 0 ? QStringLiteral("\n") : QStringLiteral("; ")) + QString::fromStdString(FSkipped[i]);
    lblScan->SetCaption(caption);
    lblDeviceID->SetCaption(QString());
    FitScanText();
}

// The scan text grows the dialog downwards when the reasons need more lines than its box.
void TfmNetwork::FitScanText()
{
    const int base = 52;
    QFont f = lblScan->Font().ToQFont();
    const QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, lblScan->Width(), 10000),
                                                    Qt::AlignHCenter | Qt::TextWordWrap, lblScan->Caption());
    // The growth is measured against the 52 px base plus 6 px of margin: a need of 70 px gives 24.
    // FGrown keeps the amount already applied, so only the difference moves the controls below and
    // the height. Shorter text shrinks the dialog back, and the background is redrawn for the new
    // size.
    const int grow = std::max(0, need.height() + 6 - base);
    if (grow == FGrown)
        return;
    const int dy = grow - FGrown;
    FGrown = grow;
    lblScan->SetHeight(base + grow);
    for (fw::TControl* c : std::initializer_list<fw::TControl*>{pbScan, lblDeviceID, btnOK, btnId, btnExit})
        c->SetTop(c->Top() + dy);
    resize(width(), height() + dy);
    Background();
}

void TfmNetwork::ConnectTimer()
{
    tmConnect.SetEnabled(false);
    if (FConnectResult == 1) {
        FScanning = false;
        tmWatchDog.SetEnabled(false);
        Close();
        return;
    }
    if (!FScanning)
        return; // a late evaluation of a scan that has ended
    // A failed attempt's link is closed before the next one starts. After the last attempt
    // (FAttempt at Total()) the scan ends with the skipped reasons; otherwise the next serial port
    // is tried, so a failed USB or network attempt is followed only by serial ports.
    FLink.CloseAttempt();
    if (FAttempt >= Total()) {
        EndScan(Text("SID_NO_DEVICE"));
        return;
    }
    ++FAttempt;
    StartComAttempt();
}

} // namespace app
