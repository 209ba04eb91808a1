// The roads that end in the window's full refresh (a preset file opened, a recall, a resync, the first
// read, the factory default, the link dialog), run on the shown window against the test device over
// loopback TCP: afterwards the band panel of every channel is live on band 1, and a channel page shows
// the boxes that a switch to it would pick under the new links.
#include "WindowFixture.h"
#include "WindowOnDevice.h"
#include "app/dialogs/DeviceDialogs.h"
#include "app/kit/MainLayout.h"
#include "app/main/MainSessionView.h"
#include "controls/panels/SkBmpButton.h"
#include "controls/smooth/RoundEdit.h"
#include "controls/smooth/TrackBar.h"
#include "model/PresetFile.h"
#include "proto/Commands.h"
#include "proto/LCmd.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace app;

namespace
{

// A device set whose channels can be told apart: band 1 of every channel and the gains of outputs 1
// and 2 their own; output 2 a member of output 1 or leading itself.
ParamImage Image(bool out2JoinsOut1, int shift = 0)
{
    ParamImage image = morvex_device::DefaultImage();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        PeqBand& b = ch < kInputCount ? image.inputs[ch].peq[0] : image.outputs[ch - kInputCount].peq[0];
        b.freq = int16_t(60 + 17 * ch + shift);
        b.gain = int16_t(90 + 7 * ch + shift);
        b.q = uint8_t(20 + 3 * ch + shift);
    }
    image.outputs[0].gain = uint16_t(250 + shift);
    image.outputs[1].gain = uint16_t(230 + shift);
    image.outputs[0].link = out2JoinsOut1 ? 0b11 : 0b01;
    image.outputs[1].link = out2JoinsOut1 ? 0 : 0b10;
    return image;
}

std::vector<uint8_t> Stream(const ParamImage& image)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
    return {bytes + 2, bytes + 2 + 1068};
}

// The window on the device, with what the roads take: the roads below reach it from outside.
class Roads : public ::testing::Test
{
  public:
    void SetUp() override
    {
        testapp::EnsureApp();
        TDialogForm::ModalRunner = [](TDialogForm*) {};
        rig = std::make_unique<testapp::WindowOnDevice>();
        Main().Session().LinkTimeoutFloorMs = 10000; // a loaded machine answers late
        Main().Files.Choose = [this](bool, const QString&, const QString&) { return chosen; };
        Main().show();
        testapp::PumpFor(20);
    }
    void TearDown() override
    {
        rig.reset();
        TDialogForm::ModalRunner = nullptr;
    }
    TfmMain& Main() { return *rig->Main; }
    LSyncMachine& Machine() { return Main().Session().Machine; }
    bool Until(const std::function<bool()>& p, int ms = 10000)
    {
        return testapp::WindowOnDevice::Until(p, ms);
    }
    // Nothing under way: no operation, no progress dialog, the level poll back on when online.
    bool Settled()
    {
        return Until([&] {
            return !Machine().Busy() && Machine().ProcessState() == PS_IDLE &&
                   !Main().Dialogs()->fmProcess->IsShown() &&
                   (!Machine().Online() || Main().View().LevelPollOn());
        });
    }
    // The window's set before the road: read from the device, or (offline) shown from the model.
    void Start(const ParamImage& image, bool online)
    {
        if (online) {
            rig->Device.SetImage(image);
            ASSERT_TRUE(rig->ConnectTcp());
        } else {
            Main().Unit()->LoadStream(Stream(image));
            Main().View().ShowAllParams();
        }
    }
    void ShowPage(const char* button)
    {
        Main().rzbMenuInAClick(Main().Get<sk::TSkBmpButton>(QLatin1String(button)));
        testapp::PumpFor(10);
    }
    // A preset file holding `image`, chosen in the next file dialog.
    void ChooseFileOf(const ParamImage& image)
    {
        LUnitControl unit;
        ASSERT_TRUE(unit.LoadStream(Stream(image)));
        chosen = folder.filePath(QStringLiteral("road.prs")).toStdString();
        ASSERT_TRUE(SavePresetFile(unit, chosen));
    }
    // A file the editor refuses, chosen in the next file dialog.
    void ChooseRefusedFile()
    {
        chosen = folder.filePath(QStringLiteral("refused.prs")).toStdString();
        QFile f(QString::fromStdString(chosen));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a preset file");
    }
    void Recall(const ParamImage& image)
    {
        rig->Device.WithState([&](morvex_device::DeviceState& s) { s.StorePreset(3, image); });
        TDeviceDialogs& d = *Main().DeviceDialogs();
        d.fmRecallPreset->ShowModal();
        d.fmRecallPreset->vledPresetNameSelectCell(4);
        d.fmStoreName->btnOKClick();
    }
    // Output 2's button in the link grid: under output 1 joins it, under itself leaves the group.
    void LinkGrid(int column)
    {
        TfmLinkSel& d = *Main().DeviceDialogs()->fmLinkSel;
        d.ShowModal();
        d.ClickGridButton(4, column);
        d.bnSetClick();
    }

    std::unique_ptr<testapp::WindowOnDevice> rig;
    QTemporaryDir folder;
    std::string chosen;
};

// A road from the window's set to `next`, online or not.
struct Road {
    const char* name;
    bool online;
    std::function<void(Roads&, const ParamImage& next)> run;
};

const Road kOpenOnline{"preset file opened online", true, [](Roads& t, const ParamImage& next) {
                           t.ChooseFileOf(next);
                           t.Main().OpenClick();
                       }};
const Road kOpenOffline{"preset file opened offline", false, [](Roads& t, const ParamImage& next) {
                            t.ChooseFileOf(next);
                            t.Main().OpenClick();
                        }};
const Road kRefusedFile{"preset file refused", false, [](Roads& t, const ParamImage&) {
                            t.ChooseRefusedFile();
                            t.Main().OpenClick();
                        }};
const Road kRecall{"recall", true, [](Roads& t, const ParamImage& next) { t.Recall(next); }};
const Road kResync{"resync", true, [](Roads& t, const ParamImage& next) {
                       t.rig->Device.SetImage(next);
                       t.Main().ResyncAllParams();
                   }};
const Road kFirstRead{"first read", false, [](Roads& t, const ParamImage& next) {
                          t.rig->Device.SetImage(next);
                          ASSERT_TRUE(t.rig->ConnectTcp());
                      }};
const Road kFactory{"factory default", true, [](Roads& t, const ParamImage&) { t.Main().FactoryReset(); }};
// Output 2's button in the link grid, under output 1 or under itself, then Set.
const Road kJoinInTheGrid{"link dialog", true, [](Roads& t, const ParamImage&) { t.LinkGrid(3); }};
const Road kLeaveInTheGrid{"link dialog", true, [](Roads& t, const ParamImage&) { t.LinkGrid(4); }};

// ---- the band panel ----

// The band panel of every channel after the road: band 1 selected, its faders live, the values those
// of a new window given the same model.
TEST_F(Roads, EveryRoadLeavesBandOneLiveOnEveryPanel)
{
    for (const Road& road :
         {kOpenOnline, kOpenOffline, kRefusedFile, kRecall, kResync, kFirstRead, kFactory, kJoinInTheGrid}) {
        SCOPED_TRACE(road.name);
        SetUp();
        Start(Image(false, 1), road.online);
        ShowPage("rzbMenuOut3");
        road.run(*this, Image(false));
        ASSERT_TRUE(Settled());

        TfmMain expected;
        expected.Unit()->LoadStream(Stream(Main().Unit()->GetImage()));
        expected.View().ShowAllParams();
        for (int ch = 0; ch < kChannelCount; ++ch) {
            const QString s = ChannelTitle(ch);
            SCOPED_TRACE(s.toStdString());
            EXPECT_TRUE(Main().Get<sk::TSkBmpButton>(QStringLiteral("rzbEq1") + s)->Down());
            for (const char* fader : {"isEqFreq", "isEqBw", "isEqGain"}) {
                const QString name = QLatin1String(fader) + s;
                auto* f = Main().Get<fx::TCustomTrackBar>(name);
                EXPECT_TRUE(f->Enabled()) << fader << " is dead";
                EXPECT_EQ(f->Position(), expected.Get<fx::TCustomTrackBar>(name)->Position()) << fader;
            }
            for (const char* edit : {"cvdEqFreq", "cvdEqBw", "cvdEqGain"}) {
                const QString name = QLatin1String(edit) + s;
                EXPECT_EQ(Main().Get<fx::TRoundEdit>(name)->Text(),
                          expected.Get<fx::TRoundEdit>(name)->Text())
                    << edit;
            }
        }
        const PeqBand band = Main().Unit()->GetPeq(5, 0);
        EXPECT_EQ(Main().Get<fx::TCustomTrackBar>(QStringLiteral("isEqFreqOut3"))->Position(), band.freq);
        expected.SetExitConfirmed(true);
        TearDown();
    }
}

// ---- the page across a link change ----

// Output 2's page shown while a road changes its group. Afterwards the fader on top where the shown
// page draws output 2's gain fader is the one a switch to that page would show (output 2's own, or
// its leader's), the other channel's boxes are hidden, not left beneath, and a drag there changes
// that channel, at the device when online.
class LinkRoads : public Roads
{
  public:
    struct Row {
        Road road;
        bool joinedBefore; // output 2 a member of output 1 before the road
        const char* spot;  // the fader whose place on the shown page is pressed
        const char* top;   // the fader on top there afterwards
        int changed;       // the channel a drag there changes
    };

  protected:
    QWidget* Named(const char* name) { return Main().Get<QWidget>(QLatin1String(name)); }
    QPoint Spot(const char* fader) { return Named(fader)->mapTo(&Main(), Named(fader)->rect().center()); }
    // A press where the fader is drawn and a drag down, through the window as the pointer's events go.
    void DragAt(QPoint from)
    {
        QWindow* window = Main().windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 6; ++i) {
            QTest::mouseMove(window, from + QPoint(0, 5 * i));
            testapp::PumpFor(3);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, 30));
        testapp::PumpFor(10);
    }
    // The channels of the gain frames that reached the device (online) or the session (offline).
    std::vector<int> GainFrames(const std::vector<testapp::SentFrame>& sent)
    {
        std::vector<int> channels;
        if (!Machine().Online()) {
            for (const testapp::SentFrame& f : sent)
                if (f.code == proto::kGain && !f.payload.empty())
                    channels.push_back(f.payload[0]);
            return channels;
        }
        Until([&] {
            channels.clear();
            for (const BSTM& f : rig->Device.ReceivedFrames())
                if (const LCmd c(f); c.GetCode() == proto::kGain && !c.GetPayload().empty())
                    channels.push_back(c.GetPayload()[0]);
            return !channels.empty() && rig->Main->Session().Core.UnsentEdits().Any() == false;
        });
        return channels;
    }
    void Check(const Row& row)
    {
        SCOPED_TRACE(row.road.name);
        SetUp();
        Start(Image(row.joinedBefore), row.road.online);
        ShowPage("rzbMenuOut2");
        ASSERT_EQ(Main().childAt(Spot("isGainOut2")), Named(row.joinedBefore ? "isGainOut1" : "isGainOut2"))
            << "before the road";
        row.road.run(*this, Image(!row.joinedBefore));
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Main().Unit()->LeaderOf(4), row.joinedBefore ? 4 : 3)
            << "the road did not change the group";

        const QWidget* top = Main().childAt(Spot(row.spot));
        EXPECT_EQ(top, Named(row.top)) << "on top: " << (top ? top->objectName().toStdString() : "nothing");
        // Nothing is left shown beneath: of the two channels' boxes, only those of the page are shown.
        for (const char* s : {"Out1", "Out2"}) {
            const QString channel = QLatin1String(s);
            const bool ofThePage =
                Main().Get<QWidget>(QStringLiteral("rzgParam") + channel)->isAncestorOf(Named(row.top));
            for (const char* kind : {"rzgParam", "rzgFft"}) {
                const QString box = QLatin1String(kind) + channel;
                EXPECT_EQ(Main().Get<QWidget>(box)->isVisible(), ofThePage) << box.toStdString();
            }
        }
        const int other = row.changed == 3 ? 4 : 3;
        const bool grouped = Main().Unit()->LeaderOf(4) == 3;
        const int changedGain = Main().Unit()->GetGain(row.changed),
                  otherGain = Main().Unit()->GetGain(other);
        rig->Device.ClearReceived();
        std::vector<testapp::SentFrame> sent; // offline the session is handed the frames all the same
        testapp::RecordFrames(Main(), sent);
        DragAt(Spot(row.spot));
        Main().Session().OnSend = nullptr;
        EXPECT_NE(Main().Unit()->GetGain(row.changed), changedGain)
            << "the drag did not change " << row.changed;
        if (!grouped) {
            EXPECT_EQ(Main().Unit()->GetGain(other), otherGain) << "the drag changed " << other;
        }
        const std::vector<int> channels = GainFrames(sent);
        ASSERT_FALSE(channels.empty()) << "no gain frame";
        EXPECT_EQ(channels, std::vector<int>(channels.size(), row.changed))
            << "a gain frame of another channel";
        if (Machine().Online()) {
            const ParamImage device = rig->Device.Image();
            EXPECT_EQ(device.outputs[row.changed - kInputCount].gain, Main().Unit()->GetGain(row.changed));
        }
        TearDown();
    }
};

// The link dialog's Set shows the Gain page, whose column of output 2 is output 2's own.
TEST_F(LinkRoads, AMemberThatLeadsItselfAfterTheRoadShowsItsOwnBoxes)
{
    for (const Road& road : {kOpenOnline, kOpenOffline, kRecall, kResync, kFirstRead, kFactory})
        Check({road, true, "isGainOut2", "isGainOut2", 4});
    Check({kLeaveInTheGrid, true, "isGainBackupOut2", "isGainBackupOut2", 4});
}

TEST_F(LinkRoads, AChannelThatJoinsAGroupAfterTheRoadShowsItsLeadersBoxes)
{
    for (const Road& road : {kOpenOnline, kOpenOffline, kRecall, kResync, kFirstRead})
        Check({road, false, "isGainOut2", "isGainOut1", 3});
    Check({kJoinInTheGrid, false, "isGainBackupOut2", "isGainBackupOut2", 4});
}

} // namespace
