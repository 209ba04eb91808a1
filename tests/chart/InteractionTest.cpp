// The chart's mouse and keys through recorded events: selection rules, clicks and double clicks,
// the hint with its show and hide delays, keys to the selected objects; the channel's data points
// (hit only in select mode, click, drag, hint placement); limits and annotations (drawing, grabbing,
// dragging, sizing). Every press lands where the object shows in a picture of the chart.
#include "ChartFixture.h"
#include "ChartPixels.h"
#include "ErrorOf.h"
#include "PropertyTableCheck.h"
#include "chart/view/XYPlot.h"
#include "support/DrawnSpots.h"
#include "support/RecordingCanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace chart;
using namespace charttest;

namespace
{

class Interaction : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // EnsureApp runs before the chart is built, because Qt needs an application object before
        // any widget exists. SetUpRecordedChart is handed events, which Count and Last later read.
        EnsureApp();
        chart = std::make_unique<TcXYPlot>();
        SetUpRecordedChart(*chart, events);
        TcXYPlotChannel* c = chart->GetChannel(0);
        // Yellow is the colour Markers searches the painted image for. The trace is turned off so
        // that only the markers are drawn in yellow.
        c->SetColor(Yellow);
        c->SetTraceVisible(false);
        c->SetMarkersVisible(true);
        c->SetMarkersStyle(ipmsSquare);
        c->SetMarkersSize(5);
        // There are three points on the diagonal, and their x grows with their index. So once
        // Markers sorts by x, position i in its result is data index i.
        for (auto [x, y] : {std::pair{20.0, 20.0}, {50.0, 50.0}, {80.0, 80.0}})
            c->AddXY(x, y);
        // Both the normal and the selected legend font are blue. This lets LegendEntry find the
        // name whether or not the channel is currently selected.
        chart->GetLegend(0)->Font().SetColor(Blue);
        chart->GetLegend(0)->SelectedItemFont().SetColor(Blue);
        // The cursor is hidden so its pixels cannot mix with the markers. ShowCursor turns it back
        // on and recolours it.
        chart->GetDataCursor(0)->SetVisible(false);
    }
    TcPlotXAxis* X() { return chart->GetXAxis(0); }
    TcPlotYAxis* Y() { return chart->GetYAxis(0); }
    QImage Grab() { return chart->PaintToImage(); }

    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The global position comes from mapToGlobal, so the event's local and screen coordinates
        // agree as they would for a real mouse.
        QMouseEvent e(type, QPointF(p), QPointF(chart->mapToGlobal(p)), button, buttons, mods);
        QApplication::sendEvent(chart.get(), &e);
    }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A press lists the pressed button in the held-buttons state too, as Qt reports a real
        // press.
        Mouse(QEvent::MouseButtonPress, p, b, b, mods);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        // A release reports no held buttons, as after the only pressed button is let go.
        Mouse(QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(p, Qt::LeftButton, mods);
        Release(p);
    }
    void DoubleClick(QPoint p)
    {
        // This follows Qt's real order of press, release, double-click event and release. That is
        // why a double click yields one Click from the first pair as well as one DblClick.
        Click(p);
        Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        Release(p);
    }
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
    {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    void Drag(QPoint from, QPoint to)
    {
        Press(from);
        // The move through the midpoint with the left button held means the chart sees movement
        // during the drag, not just a press and release far apart.
        Move((from + to) / 2, Qt::LeftButton);
        Move(to, Qt::LeftButton);
        Release(to);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(chart.get(), &e);
    }
    // Counts recorded events of one kind. With o null, events on any object count. For example,
    // after DoubleClick on the legend entry, Count(DblClick, channel) is 1.
    int Count(TcPlotEventKind kind, const TcPlotObject* o = nullptr) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const TcPlotEvent& e) {
            return e.Kind == kind && (!o || e.Object == o);
        }));
    }
    // Walks backwards so the newest event of that kind is returned. Returns nullptr when none has
    // been recorded.
    const TcPlotEvent* Last(TcPlotEventKind kind) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->Kind == kind)
                return &*it;
        return nullptr;
    }
    // The markers of channel 0 as drawn, left to right.
    std::vector<QPoint> Markers()
    {
        // Yellow spots outside the data view's rectangle are dropped, so only markers drawn inside
        // the plot area remain.
        auto spots = testapp::Spots(Grab(), Yellow);
        const QRect view = chart->GetDataView(0)->DrawRect().ToQRect();
        spots.erase(std::remove_if(spots.begin(), spots.end(), [&](QPoint p) { return !view.contains(p); }),
                    spots.end());
        // Sorted by x so that index i matches the channel's data index i, given the ascending x of
        // the points added in SetUp.
        std::sort(spots.begin(), spots.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        return spots;
    }
    // Shows the data cursor in magenta without its hint; its pointer as drawn.
    Found ShowCursor()
    {
        // With the channel colour off and the hint hidden, the only magenta pixels in the data
        // view belong to the cursor's pointer.
        TcPlotDataCursor* cursor = chart->GetDataCursor(0);
        cursor->SetVisible(true);
        cursor->SetColor(Magenta);
        cursor->SetUseChannelColor(false);
        cursor->SetHintShow(false);
        return PixelsOf(Grab(), Magenta, chart->GetDataView(0)->DrawRect().ToQRect());
    }
    // The channel's name in the legend as drawn.
    QPoint LegendEntry()
    {
        const QImage image = Grab();
        const TRect l = chart->GetLegend(0)->DrawRect();
        const Found f = PixelsOf(image, Blue, l.ToQRect());
        EXPECT_FALSE(f.empty()) << "the legend shows the channel's name";
        // Takes the middle found pixel as a point on the text. When nothing is found it returns a
        // null point after the failed expectation, so the calling test still runs.
        return f.empty() ? QPoint() : f.points[f.points.size() / 2];
    }

    MetricsScope metrics;
    std::unique_ptr<TcXYPlot> chart;
    std::vector<TcPlotEvent> events;
};

} // namespace

// Selection.

TEST_F(Interaction, ShiftAndCtrlSelectAxesRightPressAndEmptyAreaClearAll)
{
    // Green labels give pixels that lie on the x axis, so the first of them is a point to press on
    // the axis.
    X()->LabelsFont().SetColor(Green);
    const Found labels = PixelsOf(Grab(), Green, X()->DrawRect().ToQRect());
    ASSERT_FALSE(labels.empty());
    const QPoint onAxis = labels.points.front();
    TcXYPlotChannel* channel = chart->GetChannel(0);

    // Shift-click: selected, and moves are ignored until the release.
    Press(onAxis, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(X()->UserSelected());
    // The move count is taken while the shift press is held. The test expects no MouseMove to be
    // recorded and the axis minimum to stay at 0, so nothing is dragged.
    const int movesBefore = Count(TcPlotEventKind::MouseMove);
    Move(onAxis + QPoint(30, 0), Qt::LeftButton);
    EXPECT_EQ(Count(TcPlotEventKind::MouseMove), movesBefore);
    EXPECT_EQ(X()->Min(), 0);
    Release(onAxis + QPoint(30, 0));

    // Ctrl toggles an axis, but always selects a channel (on its legend entry).
    Click(onAxis, Qt::ControlModifier);
    // A second ctrl-click on the axis deselects it. On the channel's legend entry, the repeated
    // ctrl-click below leaves the channel selected.
    EXPECT_FALSE(X()->UserSelected());
    const QPoint entry = LegendEntry();
    Click(entry, Qt::ControlModifier);
    EXPECT_TRUE(channel->UserSelected());
    Click(entry, Qt::ControlModifier);
    EXPECT_TRUE(channel->UserSelected());

    // A right press anywhere clears every selection; so does a click where nothing is.
    Click(onAxis, Qt::ShiftModifier);
    EXPECT_TRUE(X()->UserSelected());
    Press(entry, Qt::RightButton);
    Release(entry, Qt::RightButton);
    EXPECT_FALSE(X()->UserSelected());
    Click(onAxis, Qt::ShiftModifier);
    // The point two pixels in from the bottom-right corner is used as a spot with no object under
    // it.
    Click({chart->width() - 2, chart->height() - 2});
    EXPECT_FALSE(X()->UserSelected());
    EXPECT_FALSE(channel->UserSelected());
}

TEST_F(Interaction, DoubleClickOnAChannelFiresDblClickThenTheNextClickFiresClick)
{
    TcXYPlotChannel* channel = chart->GetChannel(0);
    const QPoint entry = LegendEntry();
    DoubleClick(entry);
    EXPECT_EQ(Count(TcPlotEventKind::DblClick, channel), 1);
    EXPECT_EQ(Count(TcPlotEventKind::Click, channel), 1) << "only the first press of the pair clicks";
    // Clearing the events means the next counts see only the single click that follows.
    events.clear();
    Click(entry);
    EXPECT_EQ(Count(TcPlotEventKind::Click, channel), 1);
    EXPECT_EQ(Count(TcPlotEventKind::DblClick, channel), 0);
    EXPECT_EQ(chart->LastMouseClickObject(), channel);
}

TEST_F(Interaction, ArrowKeysGoToTheSelectedObjectsAndAnXYChannelNeverReportsTheWheel)
{
    TcPlotDataCursor* cursor = chart->GetDataCursor(0);
    const Found pointer = ShowCursor();
    ASSERT_FALSE(pointer.empty());
    // The centre of the magenta pixels presses on the cursor's pointer.
    Click(pointer.centre());
    ASSERT_TRUE(cursor->UserSelected());
    const double before = cursor->Pointer1Position();
    Key(Qt::Key_Right);
    EXPECT_GT(cursor->Pointer1Position(), before);
    // An XY chart does not snap: with snapping ticked the keys still move the pointer by pixels.
    cursor->SetSnapToDataPoint(true);
    const double unsnapped = cursor->Pointer1Position();
    Key(Qt::Key_Right);
    EXPECT_GT(cursor->Pointer1Position(), unsnapped);
    Key(Qt::Key_End);
    // End takes the pointer to 100, the value the test expects as the far end of the x axis.
    EXPECT_EQ(cursor->Pointer1Position(), 100);
    cursor->SetSnapToDataPoint(false);
    // A key the cursor does not use still brings a hint placed off the view back onto it.
    cursor->SetHintPosition(150);
    Key(Qt::Key_A);
    EXPECT_EQ(cursor->HintPosition(), 100);

    const QPoint entry = LegendEntry();
    Click(entry);
    TcXYPlotChannel* channel = chart->GetChannel(0);
    ASSERT_TRUE(channel->UserSelected());
    const QPointF at(entry);
    // An angle delta of (0, 120) is one wheel notch in Qt's units.
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(chart.get(), &wheel);
    EXPECT_EQ(Count(TcPlotEventKind::MouseWheel, channel), 0);
}

TEST_F(Interaction, HitAreasFollowADragBeforeAnyPaint)
{
    TcPlotDataCursor* cursor = chart->GetDataCursor(0);
    const Found pointer = ShowCursor();
    ASSERT_FALSE(pointer.empty());
    // Press, drag and release with no paint in between: the release still lands on the pointer.
    const QPoint from = pointer.centre(), to = from + QPoint(60, 0);
    // Drag paints nothing between press, moves and release. The click on the cursor must still be
    // counted at the moved position.
    Drag(from, to);
    EXPECT_EQ(Count(TcPlotEventKind::Click, cursor), 1);
    const double dropped = cursor->Pointer1Position();
    // The second drag starts where the first one dropped the pointer, so it only hits if the hit
    // area moved with the pointer.
    Drag(to, to + QPoint(-40, 0));
    EXPECT_LT(cursor->Pointer1Position(), dropped) << "the pointer is taken where it was dropped";
    EXPECT_EQ(Count(TcPlotEventKind::Click, cursor), 2);
}

// Hints, on the fake timer.

TEST_F(Interaction, HintShowsAfterThePauseAndGoesAfterTheHidePauseOrOnAPress)
{
    // With fake timers, the hint delays pass only through Advance. The steps below pin the show
    // pause at 500 and the hide pause at 2500: 499 shows nothing, one more shows the hint; 2499
    // keeps it, one more hides it.
    fw::FakeTimerScope timers;
    chart->SetToolBarSelectMode(true);
    TcXYPlotChannel* channel = chart->GetChannel(0);
    channel->SetShowDataPointHints(true);
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 3u);

    Move(markers[1]);
    EXPECT_FALSE(chart->Hint().Visible);
    timers.Fake.Advance(499);
    EXPECT_FALSE(chart->Hint().Visible);
    timers.Fake.Advance(1);
    ASSERT_TRUE(chart->Hint().Visible);
    EXPECT_EQ(chart->Hint().Text, QStringLiteral("50, 50"));
    // The grab paints the chart, and the hint's rectangle is then expected to contain the info
    // background colour.
    const QImage shown = Grab();
    EXPECT_TRUE(chart->HintShowing());
    const TcHintData& h = chart->Hint();
    EXPECT_FALSE(PixelsOf(shown, fw::clInfoBk, QRect(h.Left, h.Top, h.Width, h.Height)).empty());
    timers.Fake.Advance(2499);
    EXPECT_TRUE(chart->Hint().Visible);
    timers.Fake.Advance(1);
    EXPECT_FALSE(chart->Hint().Visible);

    // Shown again after a move elsewhere and back; a press hides it at once.
    Move({2, 2});
    Move(markers[1]);
    timers.Fake.Advance(500);
    ASSERT_TRUE(chart->Hint().Visible);
    Press(markers[1]);
    EXPECT_FALSE(chart->Hint().Visible);
    Release(markers[1]);

    // An object with an empty hint text hides a shown hint at once.
    Move({2, 2});
    Move(markers[2]);
    timers.Fake.Advance(500);
    ASSERT_TRUE(chart->Hint().Visible);
    // With point hints off, the marker's hint text is empty. The next small move over it must hide
    // the shown hint at once.
    channel->SetShowDataPointHints(false);
    Move(markers[2] + QPoint(1, 0));
    EXPECT_FALSE(chart->Hint().Visible);
}

// The channel's data points.

TEST_F(Interaction, DataPointsAreHitOnlyInSelectModeTheLegendEntryAlways)
{
    TcXYPlotChannel* channel = chart->GetChannel(0);
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 3u);
    // Outside select mode, a click on a marker reports no ClickDataPoint and does not select the
    // channel.
    Click(markers[0]);
    EXPECT_EQ(Count(TcPlotEventKind::ClickDataPoint), 0);
    EXPECT_FALSE(channel->UserSelected());
    Click(LegendEntry());
    EXPECT_EQ(Count(TcPlotEventKind::Click, channel), 1);
    // A legend click also reports MouseDownDataPoint, but with index -1.
    EXPECT_EQ(Count(TcPlotEventKind::MouseDownDataPoint), 1);
    EXPECT_EQ(Last(TcPlotEventKind::MouseDownDataPoint)->DataIndex, -1) << "the legend entry is no point";

    chart->SetToolBarSelectMode(true);
    events.clear();
    Click(markers[1]);
    ASSERT_EQ(Count(TcPlotEventKind::ClickDataPoint), 1);
    EXPECT_EQ(Last(TcPlotEventKind::ClickDataPoint)->DataIndex, 1);
    EXPECT_EQ(Count(TcPlotEventKind::DataPointMoved), 0) << "a click without movement moves nothing";

    // Overlapping markers: the lowest index wins.
    channel->AddXY(50, 50);
    events.clear();
    Click(markers[1]);
    EXPECT_EQ(Last(TcPlotEventKind::ClickDataPoint)->DataIndex, 1);
}

TEST_F(Interaction, DraggingAPointFollowsTheMouseAlongTheAllowedAxis)
{
    chart->SetToolBarSelectMode(true);
    TcXYPlotChannel* channel = chart->GetChannel(0);
    channel->SetUserCanMoveDataPoints(true);
    channel->SetUserCanMoveDataPointsStyle(ipcdpmsYOnly);
    const auto markers = Markers();
    ASSERT_EQ(markers.size(), 3u);
    // The target keeps the marker's pixel position and shifts it by the pixel distance between
    // values 50 and 70 on the y axis. It also moves 40 pixels right, which ipcdpmsYOnly must
    // ignore.
    const QPoint to = markers[1] + QPoint(40, -Y()->PositionToPixels(50) + Y()->PositionToPixels(70));
    Drag(markers[1], to);
    EXPECT_EQ(channel->GetPointX(1), 50);
    EXPECT_NEAR(channel->GetPointY(1), 70, 1.0);
    const TcPlotEvent* moved = Last(TcPlotEventKind::DataPointMoved);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->DataIndex, 1);
    // Values holds the old x, the old y, the new x and the new y, in that order.
    EXPECT_EQ(moved->Values[0], 50);
    EXPECT_EQ(moved->Values[1], 50);
    EXPECT_EQ(moved->Values[2], 50) << "X stays";
    EXPECT_EQ(moved->Values[3], channel->GetPointY(1));
}

TEST_F(Interaction, PointHintSitsAboveBelowNearTheTopAndRightNearTheLeftEdge)
{
    chart->SetToolBarSelectMode(true);
    TcXYPlotChannel* channel = chart->GetChannel(0);
    channel->SetShowDataPointHints(true);
    channel->Clear();
    // The points sit in the middle, near the top (y 99) and near the left edge (x 1). Each one
    // should push the hint to a different side.
    for (auto [x, y] : {std::pair{50.0, 50.0}, {60.0, 99.0}, {1.0, 40.0}})
        channel->AddXY(x, y);
    auto spots = testapp::Spots(Grab(), Yellow);
    // Finds the drawn spot nearest, by Manhattan distance, to the pixel of the given values. This
    // is needed because spot positions need not hit the exact value pixel.
    auto at = [&](int x, int y) {
        const QPoint want(X()->PositionToPixels(x), Y()->PositionToPixels(y));
        return *std::min_element(spots.begin(), spots.end(), [&](QPoint a, QPoint b) {
            return (a - want).manhattanLength() < (b - want).manhattanLength();
        });
    };
    struct Case {
        const char* name;
        QPoint point;
        bool above, below, right;
    } cases[] = {
        {"in the middle: above", at(50, 50), true, false, false},
        {"near the top: below", at(60, 99), false, true, false},
        {"near the left edge: right of it", at(1, 40), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Move(c.point);
        // The hint is read straight after the move, with no timer advanced, so only its text and
        // placement are checked here, not whether it is visible.
        const TcHintData h = chart->Hint();
        EXPECT_FALSE(h.Text.isEmpty());
        if (c.above) {
            EXPECT_LT(h.Top + h.Height, c.point.y());
        }
        if (c.below) {
            EXPECT_GT(h.Top, c.point.y());
        }
        if (c.right) {
            EXPECT_GT(h.Left, c.point.x());
        }
        // Moving off to (2, 2) between cases makes the next case start a fresh hint.
        Move({2, 2});
    }
    // Without point hints nothing shows, but the move over a point is still reported.
    channel->SetShowDataPointHints(false);
    events.clear();
    Move(at(50, 50));
    EXPECT_TRUE(chart->Hint().Text.isEmpty());
    EXPECT_GE(Count(TcPlotEventKind::MouseMoveDataPoint), 1);
    EXPECT_EQ(Last(TcPlotEventKind::MouseMoveDataPoint)->DataIndex, 0);
}

// Input failures.

TEST_F(Interaction, AFailingHandlerLeavesNoPressBehind)
{
    TcXYPlotChannel* channel = chart->GetChannel(0);
    int clicks = 0;
    // The handler throws on every channel click. Click must not let the exception out, and the
    // press must not stay stuck.
    chart->OnPlotEvent = [&](TcPlotEvent& e) {
        if (e.Kind == TcPlotEventKind::Click && e.Object == channel) {
            ++clicks;
            throw std::runtime_error("handler failed");
        }
    };
    const QPoint entry = LegendEntry();
    EXPECT_NO_THROW(Click(entry));
    EXPECT_NO_THROW(Click(entry));
    EXPECT_EQ(clicks, 2) << "the second click is a new press, not a stale one";
    chart->SetToolBarSelectMode(true);
    channel->SetUserCanMoveDataPoints(true);
    const auto markers = Markers();
    // The move is made with no button held, over the point. Its y staying 80 shows that no drag
    // carried over from the failed click.
    EXPECT_NO_THROW(Move(markers[2] + QPoint(0, -30)));
    EXPECT_EQ(channel->GetPointY(2), 80) << "hovering after a failed release drags nothing";
}

TEST_F(Interaction, LeavingTheChartHidesTheHintAndAToolbarButtonHintShows)
{
    fw::FakeTimerScope timers;
    chart->SetToolBarSelectMode(true);
    chart->GetChannel(0)->SetShowDataPointHints(true);
    const auto markers = Markers();
    ASSERT_FALSE(markers.empty());
    Move(markers[0]);
    timers.Fake.Advance(500);
    ASSERT_TRUE(chart->Hint().Visible);
    // The Leave event alone, with no mouse move, is expected to hide the hint.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart.get(), &leave);
    EXPECT_FALSE(chart->Hint().Visible);

    // The first toolbar button as drawn: the toolbar's row of pictures at its left end.
    const TRect bar = chart->GetToolBar(0)->DrawRect();
    // Takes the first visible button of button style. Its Hint is the text expected once the
    // pointer rests on the button.
    TcPlotToolBarButton* first = nullptr;
    for (int i = 0; i < chart->GetToolBar(0)->ButtonCount() && !first; ++i)
        if (chart->GetToolBar(0)->Button(i)->Visible() &&
            chart->GetToolBar(0)->Button(i)->Style() == iptbbsButton)
            first = chart->GetToolBar(0)->Button(i);
    ASSERT_NE(first, nullptr);
    const QImage image = Grab();
    // The face colour is read one pixel inside the toolbar's left edge. The first differing pixel
    // along the middle row marks the start of a button picture, and two pixels further lands
    // inside it.
    const QRgb face = image.pixel(bar.Left + 1, (bar.Top + bar.Bottom) / 2);
    QPoint inside;
    for (int x = bar.Left + 2; x < bar.Right && inside.isNull(); ++x)
        if (image.pixel(x, (bar.Top + bar.Bottom) / 2) != face)
            inside = {x + 2, (bar.Top + bar.Bottom) / 2};
    ASSERT_FALSE(inside.isNull());
    // The first move over another object drops the old hint; the next one starts the pause.
    Move(inside);
    Move(inside + QPoint(1, 0));
    timers.Fake.Advance(500);
    EXPECT_TRUE(chart->Hint().Visible);
    EXPECT_EQ(chart->Hint().Text, first->Hint());
}

// The chart's event sees an axis's or a toolbar button's hint once it is filled and may change it.
TEST_F(Interaction, CustomizeHintEventsChangeTheAxisAndToolBarHints)
{
    fw::FakeTimerScope timers;
    // The handler pushes each event into events itself and then rewrites the axis and toolbar hint
    // texts through e.Text.
    chart->OnPlotEvent = [this](TcPlotEvent& e) {
        events.push_back(e);
        if (e.Kind == TcPlotEventKind::AxisCustomizeHint && e.Object == X())
            *e.Text = QStringLiteral("Axis %1: %2").arg(e.Index).arg(*e.Text);
        if (e.Kind == TcPlotEventKind::ToolBarCustomizeHint && e.Object == chart->GetToolBar(0))
            *e.Text = QStringLiteral("Bar %1: %2").arg(e.Index).arg(*e.Text);
    };
    // With the title set but not shown, the axis hint is expected to be the title, prefixed here
    // with the axis index 0.
    X()->SetTitle(QStringLiteral("Time"));
    X()->SetTitleShow(false);
    X()->LabelsFont().SetColor(Green);
    const Found labels = PixelsOf(Grab(), Green, X()->DrawRect().ToQRect());
    ASSERT_FALSE(labels.empty());
    Move(labels.points.front());
    Move(labels.points.front() + QPoint(1, 0));
    timers.Fake.Advance(500);
    ASSERT_TRUE(chart->Hint().Visible);
    EXPECT_EQ(chart->Hint().Text, QStringLiteral("Axis 0: Time"));

    // A toolbar button: the first face as drawn at the toolbar's left end.
    const TRect bar = chart->GetToolBar(0)->DrawRect();
    const QImage image = Grab();
    const int row = (bar.Top + bar.Bottom) / 2;
    QPoint inside;
    for (int x = bar.Left + 2; x < bar.Right && inside.isNull(); ++x)
        if (image.pixel(x, row) != image.pixel(bar.Left + 1, row))
            inside = {x + 2, row};
    ASSERT_FALSE(inside.isNull());
    Move(inside);
    Move(inside + QPoint(1, 0));
    timers.Fake.Advance(500);
    ASSERT_TRUE(chart->Hint().Visible);
    EXPECT_TRUE(chart->Hint().Text.startsWith(QStringLiteral("Bar 0: "))) << chart->Hint().Text.toStdString();
    // "Bar 0: " is 7 characters long, so a longer text shows the button's own hint follows the
    // prefix.
    EXPECT_GT(chart->Hint().Text.size(), 7);
}
