// Journeys on the graphs: a band, a crossover corner and a delay marker taken where they are drawn on
// the screen and dragged with the pointer, against the test device; drags that the link's loss cuts
// short.
#include "DrawnSpots.h"
#include "Journey.h"

#include "app/kit/MainLayout.h"
#include "app/main/MainSessionView.h"
#include "app/main/TfmMain.h"
#include "chart/view/XYPlot.h"
#include "controls/panels/SkComboBox.h"
#include "curves/CurveColours.h"
#include "curves/Plot.h"
#include "model/LUnitControl.h"
#include "proto/Commands.h"
#include "session/LLinkSession.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <csignal>

namespace journeys
{
namespace
{

QWidget* Named(app::TfmMain* main, const QString& name)
{
    return Gui([&] { return main->Get<QWidget>(name); });
}

class Graphs : public Journey
{
  protected:
    // Clicks a page's button and waits until the page shows `shown` (a widget of it) painted.
    void ShowPage(const char* button, const char* shown)
    {
        Click(Named(Main.get(), QString::fromLatin1(button)));
        QWidget* w = Named(Main.get(), QString::fromLatin1(shown));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(Until([&] { return w->isVisible(); })) << button << " did not show its page";
        ASSERT_TRUE(WaitPainted()) << "the page was not painted";
    }
    // A spot of the main window that takes the pointer and does nothing with it: the menu bar right of
    // its titles.
    QPoint Aside() const
    {
        return Gui([&] {
            auto* bar = Main->findChild<QMenuBar*>(QStringLiteral("MainMenu"));
            return bar->mapToGlobal(QPoint(bar->width() - 4, bar->height() / 2));
        });
    }
    // The pointer aside once the program has handled what was sent before, and what the program was
    // asked to paint meanwhile (a window closed over it, a read shown) on the screen.
    void Settle()
    {
        ASSERT_TRUE(PointTo(Aside())) << "the program did not take the pointer";
        ASSERT_TRUE(WaitPainted()) << "the program did not paint";
    }
    // The link holds no edit: any edit made so far reached the device, and its log.
    bool LinkHoldsNoEdit() const
    {
        return Until([&] { return !Main->Session().Core.UnsentEdits().Any(); });
    }
    // The person lets go of the button; the program took it.
    void ReleaseButton()
    {
        Me->Release(1);
        ASSERT_TRUE(Until([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }))
            << "the program did not take the release";
    }
    // A row's delay marker where it is drawn: the centre of the orange triangle over the row's line
    // (null when none is drawn).
    QPoint DrawnDelayMarker(const QWidget* line) const
    {
        const QRect row = OnScreen(line);
        const QRect area(row.x() - 60, row.y(), row.width() + 60, row.height());
        const QImage img = Grab(area);
        int n = 0;
        QPoint sum;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 130 && c.green() < 240 && c.blue() < 140)
                    ++n, sum += QPoint(x, y);
            }
        return n > 60 ? sum / n + area.topLeft() : QPoint();
    }
    // The scan shows itself and says the link is broken.
    void WaitLinkBroken(int timeoutMs)
    {
        ASSERT_TRUE(WaitWindow(Text("SID_CONNECT"), timeoutMs).id) << "no scan after the link ended";
        ASSERT_TRUE(Until([&] { return ControlCaptioned(Text("SID_LINK_BROKEN")) != nullptr; }))
            << "the scan does not say the link is broken";
    }
    // With the button held: the device dies, the window says the link is broken, the person lets go and
    // reconnects with the scan's button; returns when the full read is over.
    void LoseTheLinkWhileHeldAndReconnect()
    {
        KillDevice();
        WaitLinkBroken(kWaitMs);
        if (HasFatalFailure())
            return;
        ReleaseButton();
        if (HasFatalFailure())
            return;
        RestartDevice();
        QWidget* scan = ControlCaptioned(Text("SID_START_SCAN"), TopLevel(Text("SID_CONNECT")));
        ASSERT_NE(scan, nullptr);
        Click(scan);
        ASSERT_TRUE(WaitWindowGone(Text("SID_CONNECT"))) << "the scan did not find the device again";
        ASSERT_TRUE(Until([&] { return Main->View().LevelPollOn(); })) << "the full read did not end";
        Settle();
    }
    // Output 1's page shown; band 6's marker where it is drawn on its graph (null when not drawn once).
    QPoint DrawnSixthBandOfOutput1(QRect& area, std::vector<QPoint>& spots)
    {
        ShowPage("rzbMenuOut1", "fftDrawOut1");
        if (HasFatalFailure())
            return {};
        area = OnScreen(Named(Main.get(), QStringLiteral("fftDrawOut1")));
        spots = testapp::Spots(Grab(area), MarkerColours[5]);
        return spots.size() == 1 ? spots.front() + area.topLeft() : QPoint();
    }
    // Presses at p and moves right (and up by rise per step) with the button held.
    void PressAndMove(QPoint p, int step, int rise)
    {
        Me->MoveTo(p.x(), p.y());
        Pump(50);
        Me->Press(1);
        for (int i = 1; i <= 4; ++i) {
            Me->MoveTo(p.x() + step * i, p.y() - rise * i);
            Pump(40);
        }
    }
    // The pointer passes over r with no button held, in rows across it, and rests at its last point
    // once the program has handled the pass and painted what it asked for.
    void PassOver(const QRect& r)
    {
        QPoint last;
        for (int y = r.top() + 10; y < r.bottom(); y += std::max(10, r.height() / 4))
            for (int x = r.left() + 10; x < r.right(); x += 25) {
                Me->MoveTo(x, y);
                last = {x, y};
                Pump(15);
            }
        ASSERT_TRUE(PointTo(last)) << "the program did not take the pass";
        ASSERT_TRUE(WaitPainted()) << "the program did not paint";
    }
};

// The spot of `colour` nearest to `near` in a grab of the screen over `area` (screen coordinates).
QPoint SpotNear(const Journey& j, const QImage& grab, QRect area, fw::TColor colour, QPoint near)
{
    (void)j;
    QPoint best(-10000, -10000);
    for (QPoint p : testapp::Spots(grab, colour))
        if ((p + area.topLeft() - near).manhattanLength() < (best - near).manhattanLength())
            best = p + area.topLeft();
    return best;
}

// A band's marker pressed where it is drawn follows the pointer; the device gets the band.
TEST_F(Graphs, BandIsDraggedFromWhereItIsDrawn)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ShowPage("rzbMenuInA", "fftDrawInA");
    if (HasFatalFailure())
        return;
    QWidget* graph = Named(Main.get(), QStringLiteral("fftDrawInA"));
    const QRect area = OnScreen(graph);
    const fw::TColor colour = MarkerColours[2];
    const std::vector<QPoint> spots = testapp::Spots(Grab(area), colour);
    ASSERT_EQ(spots.size(), 1u) << "band 3's marker is drawn once";
    const QPoint marker = spots.front() + area.topLeft();
    const PeqBand before = Gui([&] { return Main->Unit()->GetPeq(0, 2); });
    const size_t from = DeviceFrames().size();

    const QPoint to = marker + QPoint(90, -40);
    Me->Drag(marker.x(), marker.y(), to.x(), to.y(), 10, [](int ms) { Pump(ms); });
    QPoint drawn;
    EXPECT_TRUE(Until([&] {
        drawn = SpotNear(*this, Grab(area), area, colour, to);
        return (drawn - to).manhattanLength() <= 5;
    })) << "the marker is drawn under the release point, not "
        << (drawn - to).manhattanLength() << " px away";
    const PeqBand after = Gui([&] { return Main->Unit()->GetPeq(0, 2); });
    EXPECT_GT(after.freq, before.freq) << "the band moved up in frequency";
    EXPECT_GT(after.gain, before.gain) << "and up in gain";
    ASSERT_TRUE(WaitForCode(proto::kPeq, from)) << "the band did not reach the device";
    const LCmd last = FramesWithCode(proto::kPeq, from).back();
    ASSERT_GE(last.GetPayload().size(), 2u);
    EXPECT_EQ(last.GetPayload()[0], 0) << "input A";
    EXPECT_EQ(last.GetPayload()[1], 2) << "band 3";
}

// A slope chosen in the drawn list brings the low-cut corner; the corner dragged where it is drawn
// raises the cut frequency on the device.
TEST_F(Graphs, CrossoverCornerIsDraggedFromWhereItIsDrawn)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ShowPage("rzbMenuInA", "fftDrawInA");
    if (HasFatalFailure())
        return;
    auto* combo = static_cast<sk::TSkComboBox*>(Named(Main.get(), QStringLiteral("rzcLowCutSlopInA")));
    ASSERT_NE(combo, nullptr);
    Click(combo);
    QListWidget* list = nullptr;
    ASSERT_TRUE(Until([&] {
        list = combo->DropDownList();
        return list && list->isVisible();
    })) << "the slope list did not open";
    const QPoint item = Gui([&]() -> QPoint {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == u"BW -12")
                return list->viewport()->mapToGlobal(list->visualItemRect(list->item(i)).center());
        return {};
    });
    ASSERT_FALSE(item.isNull()) << "no \"BW -12\" in the list";
    ClickAt(item);
    ASSERT_TRUE(Until([&] { return !list->isVisible(); }));
    Settle();
    if (HasFatalFailure())
        return;

    QWidget* graph = Named(Main.get(), QStringLiteral("fftDrawInA"));
    const QRect area = OnScreen(graph);
    const fw::TColor colour = MarkerColours[Plot::HighPassSection];
    // The corner of a cut at 20 Hz: the small square of its colour in the left fifth of the graph (band 4
    // shares the colour further right).
    const QRgb want = fw::ToQColor(colour).rgb();
    QPoint sum;
    int n = 0;
    ASSERT_TRUE(Until([&] {
        const QImage before = Grab(area);
        sum = {};
        n = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width() / 5; ++x)
                if (testapp::Near(before.pixel(x, y), want))
                    ++n, sum += QPoint(x, y);
        return n >= 9;
    })) << "no corner drawn";
    const QPoint corner = sum / n + area.topLeft();
    const int hpBefore = Gui([&] { return int(Main->Unit()->GetXover(0).hpFreq); });
    const size_t from = DeviceFrames().size();
    const QPoint to = corner + QPoint(120, 0);
    Me->Drag(corner.x(), corner.y(), to.x(), to.y(), 10, [](int ms) { Pump(ms); });
    EXPECT_TRUE(Until([&] { return int(Main->Unit()->GetXover(0).hpFreq) > hpBefore; }))
        << "the low cut moved up";
    int near = 0;
    EXPECT_TRUE(Until([&] {
        const QImage after = Grab(area);
        near = 0;
        for (int y = to.y() - area.y() - 4; y <= to.y() - area.y() + 4; ++y)
            for (int x = to.x() - area.x() - 4; x <= to.x() - area.x() + 4; ++x)
                near += testapp::Near(after.pixel(x, y), want);
        return near >= 9;
    })) << "the corner is drawn under the release point ("
        << near << " pixels of its colour there)";
    EXPECT_TRUE(Until([&] { return DeviceFrames().size() > from; })) << "nothing reached the device";
}

// A delay marker pressed where it is drawn (the picture over the line) and dragged sets a longer delay
// on the device.
TEST_F(Graphs, DelayMarkerIsDraggedFromWhereItIsDrawn)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ShowPage("rzbMenuDelay", "lbDelayLineInB");
    if (HasFatalFailure())
        return;
    for (const char* channel : {"InB", "Out3"}) {
        SCOPED_TRACE(channel);
        QWidget* line = Named(Main.get(), QStringLiteral("lbDelayLine") + QString::fromLatin1(channel));
        ASSERT_NE(line, nullptr);
        const QPoint marker = DrawnDelayMarker(line);
        ASSERT_FALSE(marker.isNull()) << "the marker is drawn";
        const size_t from = DeviceFrames().size();
        const QPoint to = marker + QPoint(150, 0);
        Me->Drag(marker.x(), marker.y(), to.x(), to.y(), 10, [](int ms) { Pump(ms); });
        ASSERT_TRUE(WaitForCode(proto::kDelay, from)) << "no delay reached the device";
        QWidget* picture = Named(Main.get(), QStringLiteral("imDelay") + QString::fromLatin1(channel));
        EXPECT_TRUE(Until([&] { return std::abs(Centre(picture).x() - to.x()) <= 4; }))
            << "the marker follows the pointer: it stands at " << Centre(picture).x() << ", the pointer at "
            << to.x();
    }
}

// Band 6 of output 1 held on the graph when the device dies: the link's message takes the mouse, the
// button goes up over it, the scan finds the device again. The pointer then only passes over the graph:
// the band stays where it is drawn and the device gets no PEQ frame. The same for a delay marker.
TEST_F(Graphs, DragsHeldWhenTheLinkIsLostEndWithIt)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    QRect area;
    std::vector<QPoint> spots;
    const QPoint band = DrawnSixthBandOfOutput1(area, spots);
    ASSERT_FALSE(band.isNull()) << "band 6's marker is drawn once";
    PressAndMove(band, 8, 4);
    LoseTheLinkWhileHeldAndReconnect();
    if (HasFatalFailure())
        return;
    const int out1 = 3, sixth = 5;
    const PeqBand before = Gui([&] { return Main->Unit()->GetPeq(out1, sixth); });
    spots = testapp::Spots(Grab(area), MarkerColours[5]);
    size_t from = DeviceFrames().size();
    PassOver(area);
    if (HasFatalFailure())
        return;
    const PeqBand after = Gui([&] { return Main->Unit()->GetPeq(out1, sixth); });
    EXPECT_EQ(after.freq, before.freq) << "the band followed a pointer with no button down";
    EXPECT_EQ(after.gain, before.gain) << "the band followed a pointer with no button down";
    EXPECT_EQ(testapp::Spots(Grab(area), MarkerColours[5]), spots) << "the band's marker moved";
    ASSERT_TRUE(LinkHoldsNoEdit()) << "edits stay on the link";
    EXPECT_TRUE(FramesWithCode(proto::kPeq, from).empty()) << "PEQ frames went to the device";

    ShowPage("rzbMenuDelay", "lbDelayLineOut1");
    if (HasFatalFailure())
        return;
    QWidget* line = Named(Main.get(), QStringLiteral("lbDelayLineOut1"));
    const QPoint marker = DrawnDelayMarker(line);
    ASSERT_FALSE(marker.isNull()) << "the marker is drawn";
    PressAndMove(marker, 20, 0);
    LoseTheLinkWhileHeldAndReconnect();
    if (HasFatalFailure())
        return;
    const int delay = Gui([&] { return int(Main->Unit()->GetDelay(out1)); });
    const QPoint drawn = DrawnDelayMarker(line);
    from = DeviceFrames().size();
    const QRect row = OnScreen(line);
    PassOver(QRect(row.left() - 40, row.top(), row.width() + 40, row.height()));
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Gui([&] { return int(Main->Unit()->GetDelay(out1)); }), delay)
        << "the delay followed a pointer with no button down";
    EXPECT_EQ(DrawnDelayMarker(line), drawn) << "the marker moved";
    ASSERT_TRUE(LinkHoldsNoEdit()) << "edits stay on the link";
    EXPECT_TRUE(FramesWithCode(proto::kDelay, from).empty()) << "delay frames went to the device";
}

// A device that turns slower than the retries allow (2.5 s a reply, against 1 s time-outs and one write
// again) while band 6 is held: the link ends with its message, the button goes up over it, the person
// works offline. The pointer passing over the graph then leaves the band where it is drawn.
TEST_F(Graphs, BandHeldWhileTheDeviceTurnsSlowEndsWithTheLink)
{
    StartDevice({"--delay-on-signal", "2500"});
    StartEditor();
    ConnectByTyping();
    QRect area;
    std::vector<QPoint> spots;
    const QPoint band = DrawnSixthBandOfOutput1(area, spots);
    ASSERT_FALSE(band.isNull()) << "band 6's marker is drawn once";
    SignalDevice(SIGUSR1);
    PressAndMove(band, 8, 4);
    WaitLinkBroken(30000);
    if (HasFatalFailure())
        return;
    ReleaseButton();
    if (HasFatalFailure())
        return;
    GoOffline();
    if (HasFatalFailure())
        return;
    Settle();
    if (HasFatalFailure())
        return;
    const PeqBand before = Gui([&] { return Main->Unit()->GetPeq(3, 5); });
    spots = testapp::Spots(Grab(area), MarkerColours[5]);
    PassOver(area);
    if (HasFatalFailure())
        return;
    const PeqBand after = Gui([&] { return Main->Unit()->GetPeq(3, 5); });
    EXPECT_EQ(after.freq, before.freq) << "the band followed a pointer with no button down";
    EXPECT_EQ(after.gain, before.gain) << "the band followed a pointer with no button down";
    EXPECT_EQ(testapp::Spots(Grab(area), MarkerColours[5]), spots) << "the band's marker moved";
}

// The compressor's transfer chart keeps its axes disabled: pointing at the Y axis's labels, clicking
// them, the wheel and the arrow keys there leave the scale as it was and draw no focus box.
TEST_F(Graphs, TransferChartAxesTakeNoPointerWheelOrKeys)
{
    StartDevice();
    StartEditor();
    ConnectByTyping();
    ShowPage("rzbMenuComp", "ipComp");
    if (HasFatalFailure())
        return;
    auto* chart = dynamic_cast<chart::TcXYPlot*>(Named(Main.get(), QStringLiteral("ipComp")));
    ASSERT_NE(chart, nullptr);
    // The chart paces its repaints: one held back is done later by its timer.
    auto chartPainted = [&] {
        return Until([&] { return !chart->NeedsRepaint() && !chart->UpdateActive(); }) && WaitPainted();
    };
    ASSERT_TRUE(chartPainted()) << "the chart was not painted";
    const QRect area = OnScreen(chart);
    const QRect view = Gui([&] { return chart->GetDataView(0)->DrawRect().ToQRect(); });
    // The Y axis's labels as drawn: the yellow left of the data view.
    const QRect labels(area.topLeft(), QSize(view.left(), area.height()));
    const QImage before = Grab(labels);
    std::vector<QPoint> yellow;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QColor c = before.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 180 && c.blue() < 100)
                yellow.push_back({x, y});
        }
    ASSERT_GT(yellow.size(), 20u) << "the Y axis's labels are drawn";
    const QPoint on = yellow[yellow.size() / 2] + labels.topLeft();
    ASSERT_TRUE(PointTo(on)) << "the program did not take the pointer";
    EXPECT_EQ(Gui([&] { return chart->cursor().shape(); }), Qt::ArrowCursor);
    Me->Click(on.x(), on.y());
    Me->Press(4); // the wheel, up
    Me->Release(4);
    for (const char* key : {"Up", "Prior", "Right"})
        Me->Key(key);
    // A move there after them: once the program took it, it took the click, the wheel and the keys.
    ASSERT_TRUE(PointTo(on)) << "the program did not take the pointer";
    ASSERT_TRUE(chartPainted()) << "the chart was not painted";
    EXPECT_EQ(Gui([&] { return chart->GetYAxis(0)->Min(); }), -100);
    EXPECT_EQ(Gui([&] { return chart->GetXAxis(0)->Min(); }), -100);
    EXPECT_FALSE(Gui([&] { return chart->GetYAxis(0)->UserSelected(); }));
    EXPECT_EQ(Grab(labels), before) << "the labels stay put and no focus box is drawn";
}

} // namespace
} // namespace journeys
