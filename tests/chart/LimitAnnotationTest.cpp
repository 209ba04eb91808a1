// Limits and annotations on an XY chart: what each style draws (through the recording canvas and in
// the picture), grabbing and dragging with the mouse where they show, their events, and their
// property tables.
#include "ChartFixture.h"
#include "ChartPixels.h"
#include "ErrorOf.h"
#include "PropertyTableCheck.h"
#include "chart/view/XYPlot.h"
#include "support/DrawnSpots.h"
#include "support/RecordingCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

using namespace chart;
using namespace charttest;

namespace
{

// Returns the bounding rectangle of the pixels that PixelsOf finds in this colour. The tests read
// a null rectangle as nothing of that colour drawn.
QRect BoxOf(const QImage& image, fw::TColor colour)
{
    return PixelsOf(image, colour).box;
}

// Each test gets a fresh XY plot that records its events into events. The mouse is driven by Qt
// mouse events sent straight to the chart widget, so no real input is needed.
class Marks : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EnsureApp();
        chart = std::make_unique<TcXYPlot>();
        SetUpRecordedChart(*chart, events);
        // A grey channel trace is not picked up by the searches for Red, Green or Magenta pixels
        // that the tests use to find marks.
        chart->GetChannel(0)->SetColor(0x808080);
        // The data cursor and legend are hidden so that the colour boxes measured below come from
        // the marks alone.
        chart->GetDataCursor(0)->SetVisible(false);
        chart->GetLegend(0)->SetVisible(false);
    }
    TcPlotXAxis* X() { return chart->GetXAxis(0); }
    TcPlotYAxis* Y() { return chart->GetYAxis(0); }
    // Every call paints anew. Painting is also what a live RecordingCanvas observes, so a Grab
    // whose picture is thrown away still fills rec.Ops and still brings the drawn positions up to
    // date for later mouse hits.
    QImage Grab() { return chart->PaintToImage(); }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The event carries the widget-local point and the matching global point from mapToGlobal,
        // with no keyboard modifiers.
        QMouseEvent e(type, QPointF(p), QPointF(chart->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(chart.get(), &e);
    }
    // A drag is a press, a move to the midpoint, a move to the target and a release. That is two
    // moves per drag, which is why the move and resize tests expect two user events for one drag.
    void Drag(QPoint from, QPoint to)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // A click is a drag of zero length, so it still sends two moves, both at the pressed point.
    void Click(QPoint p) { Drag(p, p); }
    // With no object given, this counts events of that kind from every object.
    int Count(TcPlotEventKind kind, const TcPlotObject* o = nullptr) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const TcPlotEvent& e) {
            return e.Kind == kind && (!o || e.Object == o);
        }));
    }
    // Searches from the newest event back, so it finds the latest event of that kind; returns null
    // when none was recorded.
    const TcPlotEvent* Last(TcPlotEventKind kind) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->Kind == kind)
                return &*it;
        return nullptr;
    }
    // AddLimit returns the index of the new limit, which is used to fetch it.
    TcPlotLimit* NewLimit() { return chart->GetLimit(chart->AddLimit()); }
    TcPlotAnnotation* NewAnnotation() { return chart->GetAnnotation(chart->AddAnnotation()); }

    // Declared before the chart, so it is destroyed after the chart.
    MetricsScope metrics;
    std::unique_ptr<TcXYPlot> chart;
    std::vector<TcPlotEvent> events;
};

} // namespace

// Limits.

TEST_F(Marks, NewLimitIsARedLineAtFiftyAcrossTheXAxis)
{
    TcPlotLimit* limit = NewLimit();
    EXPECT_EQ(limit->XAxisName(), X()->Name());
    EXPECT_EQ(limit->YAxisName(), Y()->Name());
    // A new limit draws in Red. The test expects a horizontal line at most two pixels thick at Y
    // position 50, reaching from the X axis's MinPixels to its MaxPixels within a pixel.
    const QRect box = BoxOf(Grab(), Red);
    ASSERT_FALSE(box.isNull());
    EXPECT_LE(std::abs(box.center().y() - Y()->PositionToPixels(50)), 1);
    EXPECT_LE(box.height(), 2);
    EXPECT_LE(std::abs(box.left() - X()->MinPixels()), 1);
    EXPECT_LE(std::abs(box.right() - X()->MaxPixels()), 1);
    // A single line is not a filled area.
    EXPECT_FALSE(limit->DrawsFilledArea());
}

TEST_F(Marks, LimitStylesDrawTable)
{
    // Each case sets a style, fill and two line positions, then counts what reaches the recording
    // canvas in red: rectangles, LineTo calls (the edges) and the pen width of the last edge seen.
    struct Case {
        const char* name;
        TcPlotLimitStyle style;
        fw::TBrushStyle fill;
        double line1, line2;
        bool clip;
        int rectangles, edgeLines, edgeWidth;
        bool filledArea;
    } cases[] = {
        {"line X off its axis draws nothing", iplsLineX, fw::bsSolid, 150, 50, false, 0, 0, 0, false},
        {"clear band: two lines of LineWidth", iplsBandY, fw::bsClear, 30, 60, false, 0, 2, 3, false},
        {"solid band: one rectangle in width 1", iplsBandY, fw::bsSolid, 30, 60, false, 1, 0, 0, true},
        {"hatched band: rectangle, then edges in width 1", iplsBandY, fw::bsCross, 30, 60, false, 1, 2, 1,
         true},
        {"band off both axis ends still draws", iplsBandX, fw::bsSolid, -50, 150, false, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All limits are removed each round, so only this case's limit draws in red.
        chart->RemoveAllLimits();
        TcPlotLimit* limit = NewLimit();
        limit->SetStyle(c.style);
        limit->SetFillStyle(c.fill);
        // LineWidth 3 shows only in the clear band's two edges. Filled styles draw in width 1
        // whatever LineWidth says: the solid band's rectangle pen is 1, and the hatched band's
        // edges are width 1.
        limit->SetLineWidth(3);
        limit->SetLine1Position(c.line1);
        limit->SetLine2Position(c.line2);
        // The canvas must exist while Grab paints, because it records the drawing calls made
        // during that paint.
        testsupport::RecordingCanvas rec;
        Grab();
        int rectangles = 0, edges = 0, width = 0;
        for (const auto& op : rec.Ops) {
            // Operations with neither a red pen nor a red brush belong to other parts of the chart
            // and are skipped.
            if (op.Pen.Color != Red && op.Brush.Color != Red)
                continue;
            if (std::string(op.Name) == "Rectangle") {
                ++rectangles;
                if (c.fill == fw::bsSolid) {
                    EXPECT_EQ(op.Pen.Width, 1);
                }
            } else if (std::string(op.Name) == "LineTo" && op.Pen.Color == Red) {
                ++edges;
                width = op.Pen.Width;
            }
        }
        EXPECT_EQ(rectangles, c.rectangles);
        EXPECT_EQ(edges, c.edgeLines);
        if (c.edgeLines) {
            EXPECT_EQ(width, c.edgeWidth);
        }
        EXPECT_EQ(limit->DrawsFilledArea(), c.filledArea);
        EXPECT_EQ(limit->LineShown(0), c.line1 >= 0 && c.line1 <= 100);
    }
}

TEST_F(Marks, PolyBandSkipsPairsBelowTheAxisAndStopsAboveIt)
{
    struct Case {
        const char* name;
        double min, span;
        int quads;
    } cases[] = {{"axis 15 .. 100: the pair 10-20 only", 15, 85, 1},
                 {"axis -100 .. 5: the pair 0-10 only", -100, 105, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart->RemoveAllLimits();
        X()->SetMinSpan(c.min, c.span);
        TcPlotLimit* limit = NewLimit();
        limit->SetStyle(iplsPolyBandY);
        for (double p : {0.0, 10.0, 20.0})
            limit->AddBandElement(p, 60, 40);
        testsupport::RecordingCanvas rec;
        Grab();
        int quads = 0;
        for (const auto& op : rec.Named("Polygon"))
            quads += op.Brush.Color == Red;
        EXPECT_EQ(quads, c.quads);
        EXPECT_TRUE(limit->DrawsFilledArea());
    }
    // Limits are removed at the start of each case, so index 0 is the limit made in the last case.
    TcPlotLimit* limit = chart->GetLimit(0);
    const int before = limit->ElementCount();
    // An upper value of 1 below a lower value of 2 is refused with this text, and the element
    // count stays as it was.
    EXPECT_EQ(ErrorOf([&] { limit->AddBandElement(5, 1, 2); }),
              "the Upper Limit must be greater than or equal to the Lower Limit");
    EXPECT_EQ(limit->ElementCount(), before);
}

TEST_F(Marks, BandEdgeIsDraggedOnlyInSelectModeAndReportsOldAndNew)
{
    TcPlotLimit* limit = NewLimit();
    limit->SetStyle(iplsBandX);
    limit->SetFillStyle(fw::bsClear);
    limit->SetLine1Position(20);
    limit->SetLine2Position(70);
    limit->SetUserCanMove(true);
    const QRect box = BoxOf(Grab(), Red);
    ASSERT_FALSE(box.isNull());
    const QPoint edge1(box.left(), box.center().y());
    // The target keeps the edge's height and moves to the pixel of position 30.
    const QPoint to(X()->PositionToPixels(30), edge1.y());

    Drag(edge1, to);
    EXPECT_EQ(limit->Line1Position(), 20) << "select mode is off";

    chart->SetToolBarSelectMode(true);
    Drag(edge1, to);
    // The new position comes back from a pixel, so a tolerance of half a unit is allowed.
    EXPECT_NEAR(limit->Line1Position(), 30, 0.5);
    const TcPlotEvent* e = Last(TcPlotEventKind::LimitLine1PositionChange);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Values[1], limit->Line1Position()) << "the new value";
    EXPECT_NE(e->Values[0], e->Values[1]) << "the old value";
    // The event for this change carries Index 0.
    EXPECT_EQ(e->Index, 0);
    // One click for one press, though the selected limit hears the release twice (as the pressed
    // object and as a selected one).
    EXPECT_EQ(Count(TcPlotEventKind::Click, limit), 1) << "released on the line where it was dropped";

    // A dragged line stays on its axis, and an edge off the axis cannot be grabbed.
    Grab();
    Drag(QPoint(X()->PositionToPixels(limit->Line1Position()), edge1.y()), QPoint(2, edge1.y()));
    EXPECT_EQ(limit->Line1Position(), X()->Min());
    limit->SetLine2Position(500);
    Grab();
    EXPECT_FALSE(limit->LineShown(1));
    // The edge still shown sizes the band.
    Mouse(QEvent::MouseMove, QPoint(X()->PositionToPixels(limit->Line1Position()), edge1.y()), Qt::NoButton,
          Qt::NoButton);
    // Hovering the remaining edge still gives -9, the same id the band X case of the cursor test
    // below expects.
    EXPECT_EQ(chart->MouseCursorId(), -9);
}

TEST_F(Marks, LimitFollowsAxisRenamesAndRepaintsOnNameChanges)
{
    TcPlotLimit* limit = NewLimit();
    Grab();
    // Renaming the X axis carries through to the limit's XAxisName.
    X()->SetName(QStringLiteral("Frequency"));
    EXPECT_EQ(limit->XAxisName(), QStringLiteral("Frequency"));
    bool repainted = false;
    // The handler is set only now, so only a paint after the Y axis name change can set the flag.
    chart->OnAfterPaint = [&](TcPlotComponent*) { repainted = true; };
    // No axis has this name, yet the chart still repaints and the limit's line is not shown.
    limit->SetYAxisName(QStringLiteral("nothing"));
    chart->PaintToImage();
    EXPECT_TRUE(repainted);
    EXPECT_FALSE(limit->LineShown(0)) << "no axis of that name: not drawn";
}

// Annotations.

TEST_F(Marks, AddAnnotationTakesTheChartDefaultsOnce)
{
    // Chart defaults set before AddAnnotation are copied into the new annotation.
    chart->SetAnnotationDefaultPenColor(Green);
    chart->SetAnnotationDefaultReference(iprtXChannelYDataView);
    chart->AnnotationDefaultFont().SetColor(Magenta);
    TcPlotAnnotation* a = NewAnnotation();
    EXPECT_EQ(a->PenColor(), Green);
    EXPECT_EQ(a->Reference(), iprtXChannelYDataView);
    EXPECT_EQ(a->Font().Color(), Magenta);
    // An annotation added through the chart gets pen width 1, while the property table below shows
    // 0 for an annotation built directly.
    EXPECT_EQ(a->PenWidth(), 1);
    // Changing a default afterwards leaves the annotation that already exists at Green.
    chart->SetAnnotationDefaultPenColor(Red);
    EXPECT_EQ(a->PenColor(), Green);
}

TEST_F(Marks, TextAtFiftyFiftyIsCentredInTheDataView)
{
    fw::SetTextMetrics(nullptr); // the text is placed by what it measures as drawn
    // Without a reference set, X and Y 50 place the text at the middle of the data view.
    // Horizontally it must sit within 2 pixels of the centre, vertically within 3.
    TcPlotAnnotation* a = NewAnnotation();
    a->SetText(QStringLiteral("MMMM"));
    a->Font().SetColor(Green);
    a->SetX(50);
    a->SetY(50);
    const QRect box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    const TRect d = chart->GetDataView(0)->DrawRect();
    EXPECT_LE(std::abs(box.center().x() - (d.Left + d.Right) / 2), 2);
    EXPECT_LE(std::abs(box.center().y() - (d.Top + d.Bottom) / 2), 3);
}

TEST_F(Marks, XChannelYDataViewTakesXFromTheAxisAndYInPercent)
{
    TcPlotAnnotation* a = NewAnnotation();
    a->SetReference(iprtXChannelYDataView);
    a->SetChannelName(chart->GetChannel(0)->Name());
    a->SetStyle(ipasRectangle);
    a->SetBrushStyle(fw::bsClear);
    a->SetPenColor(Green);
    // X is in axis units on 0 to 1000, so X 500 with width 200 spans 400 to 600. Y and height are
    // percent of the data view, so a height of 50 is half its pixel height.
    X()->SetMinSpan(0, 1000);
    a->SetX(500);
    a->SetWidth(200);
    a->SetY(50);
    a->SetHeight(50);
    const QRect box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    const TRect d = chart->GetDataView(0)->DrawRect();
    EXPECT_LE(std::abs(box.left() - X()->PositionToPixels(400)), 1);
    EXPECT_LE(std::abs(box.right() - X()->PositionToPixels(600)), 1);
    EXPECT_LE(std::abs(box.height() - d.Height() / 2), 2);
}

TEST_F(Marks, MovingAndSizingWhereTheAnnotationShows)
{
    chart->SetToolBarSelectMode(true);
    TcPlotAnnotation* a = NewAnnotation();
    // Rectangle2 is set by two corners: (20,20) to (40,50).
    a->SetStyle(ipasRectangle2);
    a->SetUserCanMove(true);
    a->SetPenColor(Green);
    a->SetBrushColor(Green);
    a->SetX(20);
    a->SetY(20);
    a->SetX2(40);
    a->SetY2(50);
    QRect box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    // The drag moves by the pixel distance of 10 axis units, so X should go from 20 to 30 and X2
    // from 40 to 50.
    Drag(box.center(), box.center() + QPoint(X()->PositionToPixels(30) - X()->PositionToPixels(20), 0));
    EXPECT_NEAR(a->X(), 30, 0.5);
    EXPECT_NEAR(a->X2() - a->X(), 20, 1e-9) << "a move keeps the size";
    EXPECT_NEAR(a->Y2() - a->Y(), 30, 1e-9);
    // There is one move event for each of the two mouse moves in Drag, and one finished event at
    // release.
    EXPECT_EQ(Count(TcPlotEventKind::AnnotationMoveUser), 2);
    EXPECT_EQ(Count(TcPlotEventKind::AnnotationCoordinatesChangeFinished), 1);

    // A centred rectangle resized by its bottom-right handle keeps its top-left corner.
    TcPlotAnnotation* r = NewAnnotation();
    r->SetStyle(ipasRectangle);
    r->SetUserCanSize(true);
    r->SetPenColor(Magenta);
    r->SetBrushColor(Magenta);
    // A centred rectangle at (70,50) with size 20 has its left edge at 60 and its top at 60 (Y
    // grows upward).
    r->SetX(70);
    r->SetY(50);
    r->SetWidth(20);
    r->SetHeight(20);
    box = BoxOf(Grab(), Magenta);
    ASSERT_FALSE(box.isNull());
    // A click selects it first. Only the selected rectangle is then asked for its handle cursor.
    Click(box.center());
    ASSERT_TRUE(r->UserSelected());
    // The box is measured again after selection, and its bottom-right pixel is used as the resize
    // handle, which gives cursor -8.
    box = BoxOf(Grab(), Magenta);
    const QPoint corner = box.bottomRight();
    EXPECT_EQ(r->GetMouseCursor({corner.x(), corner.y()}), -8);
    // Here left is 70 - 10 = 60 and top is 50 + 10 = 60. Both must survive the resize.
    const double left = r->X() - r->Width() / 2, top = r->Y() + r->Height() / 2;
    Drag(corner, corner + QPoint(20, 20));
    EXPECT_NEAR(r->X() - r->Width() / 2, left, 0.5);
    EXPECT_NEAR(r->Y() + r->Height() / 2, top, 0.5);
    // The drag widens the rectangle by 20 pixels converted to axis units. Because the left edge
    // stays put, the centre X moves right by half that amount.
    EXPECT_NEAR(r->X(), 70 + (X()->PixelsToPosition(corner.x() + 20) - X()->PixelsToPosition(corner.x())) / 2,
                0.5);
    EXPECT_EQ(Count(TcPlotEventKind::AnnotationResizeUser), 2);
}

TEST_F(Marks, LinesAndAnnotationsOutsideSelectModeIgnoreTheMouse)
{
    // A horizontal line from (10,50) to (90,50), five pixels thick and movable.
    TcPlotAnnotation* line = NewAnnotation();
    line->SetStyle(ipasLine);
    line->SetPenColor(Green);
    line->SetPenWidth(5);
    line->SetX(10);
    line->SetY(50);
    line->SetX2(90);
    line->SetY2(50);
    line->SetUserCanMove(true);
    chart->SetToolBarSelectMode(true);
    const QRect box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    Click(box.center());
    // Even in select mode, a click on the line neither selects it nor makes it Showing.
    EXPECT_FALSE(line->UserSelected()) << "a line annotation is never hit";
    EXPECT_FALSE(line->Showing());

    // Turned into a filled rectangle from (10,50) to (90,60), which would otherwise be hittable.
    line->SetStyle(ipasRectangle2);
    line->SetY2(60);
    // With no toolbars left, select mode is gone.
    chart->RemoveAllToolBars();
    const QRect rect = BoxOf(Grab(), Green);
    // The event log is cleared so that only the click's events are checked for this annotation.
    events.clear();
    Click(rect.center());
    EXPECT_FALSE(line->UserSelected()) << "no toolbar: no select mode";
    EXPECT_TRUE(
        std::none_of(events.begin(), events.end(), [&](const TcPlotEvent& e) { return e.Object == line; }));
}

// Property tables.

TEST(MarkTables, LimitAndAnnotation)
{
    EnsureApp();
    Host host;
    // Keeps every object built by the factory alive until the test ends.
    std::deque<std::unique_ptr<fw::TPersistent>> made;
    // A handler that does nothing; it fills all four slots of TcPlotHandlers.
    const TcObjectHandler none = [](TcPersistent*) {};
    // The pointer type of tag picks the class to build. Its value, always null, is never read.
    auto make = [&](auto* tag) -> fw::TPersistent* {
        using T = std::remove_pointer_t<decltype(tag)>;
        made.push_back(std::make_unique<T>(&host, TcPlotHandlers{none, none, none, none}));
        return made.back().get();
    };
    auto limit = [&] { return make(static_cast<TcPlotLimit*>(nullptr)); };
    // Adapts a setter written for TcPlotLimit to the TPersistent& that the table passes.
    auto L = [](auto f) { return [f](fw::TPersistent& o) { f(static_cast<TcPlotLimit&>(o)); }; };
    // Each row gives a property name, its text on a fresh object, its text after the row's setter,
    // and the setter itself. The factory supplies a new object for the checks.
    CheckPropertyTable(
        limit,
        {
            {"Name", "", "Limit 9", L([](TcPlotLimit& o) { o.SetName("Limit 9"); })},
            {"Visible", "True", "False", L([](TcPlotLimit& o) { o.SetVisible(false); })},
            {"Enabled", "True", "False", L([](TcPlotLimit& o) { o.SetEnabled(false); })},
            {"Layer", "100", "5", L([](TcPlotLimit& o) { o.SetLayer(5); })},
            {"PopupEnabled", "True", "False", L([](TcPlotLimit& o) { o.SetPopupEnabled(false); })},
            {"CanFocus", "True", "False", L([](TcPlotLimit& o) { o.SetCanFocus(false); })},
            {"Color", "$0000FF", "$00FF00", L([](TcPlotLimit& o) { o.SetColor(0x00FF00); })},
            {"LineStyle", "psSolid", "psDot", L([](TcPlotLimit& o) { o.SetLineStyle(fw::psDot); })},
            {"LineWidth", "0", "3", L([](TcPlotLimit& o) { o.SetLineWidth(3); })},
            {"FillStyle", "bsSolid", "bsClear", L([](TcPlotLimit& o) { o.SetFillStyle(fw::bsClear); })},
            {"XAxisName", "", "X", L([](TcPlotLimit& o) { o.SetXAxisName("X"); })},
            {"YAxisName", "", "Y", L([](TcPlotLimit& o) { o.SetYAxisName("Y"); })},
            {"Style", "iplsLineY", "iplsBandX", L([](TcPlotLimit& o) { o.SetStyle(iplsBandX); })},
            {"Line1Position", "50", "12.5", L([](TcPlotLimit& o) { o.SetLine1Position(12.5); })},
            {"Line2Position", "50", "-3", L([](TcPlotLimit& o) { o.SetLine2Position(-3); })},
            {"UserCanMove", "False", "True", L([](TcPlotLimit& o) { o.SetUserCanMove(true); })},
            {"SelectModeOnlyInteraction", "True", "False",
             L([](TcPlotLimit& o) { o.SetSelectModeOnlyInteraction(false); })},
            {"ClipToAxes", "False", "True", L([](TcPlotLimit& o) { o.SetClipToAxes(true); })},
        });

    auto annotation = [&] { return make(static_cast<TcPlotAnnotation*>(nullptr)); };
    // The same adapter as L, for TcPlotAnnotation.
    auto A = [](auto f) { return [f](fw::TPersistent& o) { f(static_cast<TcPlotAnnotation&>(o)); }; };
    CheckPropertyTable(
        annotation,
        {
            {"Name", "", "Note", A([](TcPlotAnnotation& o) { o.SetName("Note"); })},
            {"Visible", "True", "False", A([](TcPlotAnnotation& o) { o.SetVisible(false); })},
            {"Enabled", "True", "False", A([](TcPlotAnnotation& o) { o.SetEnabled(false); })},
            {"Layer", "100", "5", A([](TcPlotAnnotation& o) { o.SetLayer(5); })},
            {"PopupEnabled", "True", "False", A([](TcPlotAnnotation& o) { o.SetPopupEnabled(false); })},
            {"CanFocus", "True", "False", A([](TcPlotAnnotation& o) { o.SetCanFocus(false); })},
            {"Style", "ipasText", "ipasPolygon", A([](TcPlotAnnotation& o) { o.SetStyle(ipasPolygon); })},
            {"Reference", "iprtDataView", "iprtChannel",
             A([](TcPlotAnnotation& o) { o.SetReference(iprtChannel); })},
            {"ReferencePositionX", "ipriAuto", "ipriChannel",
             A([](TcPlotAnnotation& o) { o.SetReferenceOf<0>(ipriChannel); })},
            {"ReferencePositionY", "ipriAuto", "ipriDataView",
             A([](TcPlotAnnotation& o) { o.SetReferenceOf<1>(ipriDataView); })},
            {"ReferenceSizeX", "ipriAuto", "ipriChannel",
             A([](TcPlotAnnotation& o) { o.SetReferenceOf<2>(ipriChannel); })},
            {"ReferenceSizeY", "ipriAuto", "ipriChannel",
             A([](TcPlotAnnotation& o) { o.SetReferenceOf<3>(ipriChannel); })},
            {"X", "0", "1.5", A([](TcPlotAnnotation& o) { o.SetX(1.5); })},
            {"Y", "0", "2.5", A([](TcPlotAnnotation& o) { o.SetY(2.5); })},
            {"X2", "0", "3", A([](TcPlotAnnotation& o) { o.SetX2(3); })},
            {"Y2", "0", "4", A([](TcPlotAnnotation& o) { o.SetY2(4); })},
            {"Width", "0", "5", A([](TcPlotAnnotation& o) { o.SetWidth(5); })},
            {"Height", "0", "6", A([](TcPlotAnnotation& o) { o.SetHeight(6); })},
            {"PenColor", "$FFFFFF", "$0000FF", A([](TcPlotAnnotation& o) { o.SetPenColor(0x0000FF); })},
            {"PenStyle", "psSolid", "psDash", A([](TcPlotAnnotation& o) { o.SetPenStyle(fw::psDash); })},
            {"PenWidth", "0", "2", A([](TcPlotAnnotation& o) { o.SetPenWidth(2); })},
            {"BrushColor", "$FFFFFF", "$00FF00", A([](TcPlotAnnotation& o) { o.SetBrushColor(0x00FF00); })},
            {"BrushStyle", "bsSolid", "bsClear",
             A([](TcPlotAnnotation& o) { o.SetBrushStyle(fw::bsClear); })},
            {"Text", "", "Peak", A([](TcPlotAnnotation& o) { o.SetText("Peak"); })},
            {"TextRotation", "ira000", "ira090", A([](TcPlotAnnotation& o) { o.SetTextRotation(ira090); })},
            {"TextHorzAlignment", "iahCenter", "iahLeft",
             A([](TcPlotAnnotation& o) { o.SetTextHorzAlignment(iahLeft); })},
            {"TextVertAlignment", "iavCenter", "iavTop",
             A([](TcPlotAnnotation& o) { o.SetTextVertAlignment(iavTop); })},
            {"TextLineAlignment", "iahCenter", "iahRight",
             A([](TcPlotAnnotation& o) { o.SetTextLineAlignment(iahRight); })},
            {"TextHorzMargin", "1", "2", A([](TcPlotAnnotation& o) { o.SetTextHorzMargin(2); })},
            {"TextVertMargin", "1", "0.5", A([](TcPlotAnnotation& o) { o.SetTextVertMargin(0.5); })},
            {"Font", "Color=$FFFFFF", "Color=255", A([](TcPlotAnnotation& o) { o.Font().SetColor(255); })},
            {"OuterMargin", "0", "4", A([](TcPlotAnnotation& o) { o.SetOuterMargin(4); })},
            {"ImageListIndex", "0", "2", A([](TcPlotAnnotation& o) { o.SetImageListIndex(2); })},
            {"ImageIndex", "0", "3", A([](TcPlotAnnotation& o) { o.SetImageIndex(3); })},
            {"ChannelName", "", "Channel 1", A([](TcPlotAnnotation& o) { o.SetChannelName("Channel 1"); })},
            {"UserCanMove", "False", "True", A([](TcPlotAnnotation& o) { o.SetUserCanMove(true); })},
            {"UserCanSize", "False", "True", A([](TcPlotAnnotation& o) { o.SetUserCanSize(true); })},
            {"SelectModeOnlyInteraction", "True", "False",
             A([](TcPlotAnnotation& o) { o.SetSelectModeOnlyInteraction(false); })},
            {"ClipToAxes", "False", "True", A([](TcPlotAnnotation& o) { o.SetClipToAxes(true); })},
            {"ShowFocusRect", "True", "False", A([](TcPlotAnnotation& o) { o.SetShowFocusRect(false); })},
        });
}

TEST_F(Marks, MouseCursorOverALimitFollowsStyleSwapAndTheChartsEvent)
{
    chart->SetToolBarSelectMode(true);
    TcPlotLimit* limit = NewLimit();
    limit->SetFillStyle(fw::bsClear);
    limit->SetLine1Position(30);
    limit->SetLine2Position(70);
    // Each case sets the style, movability and axis swap, then hovers an edge of the red box and
    // expects the cursor id.
    struct Case {
        const char* name;
        TcPlotLimitStyle style;
        bool canMove, swapped;
        int cursor;
    } cases[] = {
        {"fixed line: default", iplsLineY, false, false, 0},
        {"movable line: hand", iplsLineY, true, false, -21},
        {"band X: west-east", iplsBandX, true, false, -9},
        {"band Y: north-south", iplsBandY, true, false, -7},
        {"band X, axes swapped: north-south", iplsBandX, true, true, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        limit->SetStyle(c.style);
        limit->SetUserCanMove(c.canMove);
        chart->SetXYAxesReverse(c.swapped);
        const QRect box = BoxOf(Grab(), Red);
        ASSERT_FALSE(box.isNull());
        // For a wide box the point is on its top edge, and for a tall box on its left edge, so the
        // mouse lands on a drawn line either way.
        const QPoint on = box.width() > box.height() ? QPoint(box.center().x(), box.top())
                                                     : QPoint(box.left(), box.center().y());
        Mouse(QEvent::MouseMove, on, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(chart->MouseCursorId(), c.cursor);
        // Moving near the chart's bottom-right corner, away from any mark, must reset the cursor
        // to 0 before the next case.
        Mouse(QEvent::MouseMove, {chart->width() - 2, chart->height() - 2}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(chart->MouseCursorId(), 0);
    }
    // The chart's event handler can override the cursor for this limit. It sets -3 here, which
    // then shows as Qt::CrossCursor.
    chart->OnPlotEvent = [&](TcPlotEvent& e) {
        if (e.Kind == TcPlotEventKind::GetMouseCursor && e.Object == limit)
            e.MouseCursor = -3;
    };
    // The limit is still band X with the axes swapped, as left by the last case.
    const QRect box = BoxOf(Grab(), Red);
    Mouse(QEvent::MouseMove, {box.center().x(), box.top()}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(chart->MouseCursorId(), -3);
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
}

TEST_F(Marks, SwappedAxesTurnFullLinesAndPositions)
{
    TcPlotAnnotation* a = NewAnnotation();
    a->SetStyle(ipasLineX);
    a->SetPenColor(Green);
    a->SetX(30);
    // A LineX annotation at X 30 is an upright line as tall as the data view.
    const TRect d = chart->GetDataView(0)->DrawRect();
    QRect box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    EXPECT_LE(box.width(), 2) << "upright without the swap";
    EXPECT_GE(box.height(), d.Height() - 1);
    chart->SetXYAxesReverse(true);
    box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    EXPECT_LE(box.height(), 2) << "across with the swap";
    // The data view is read again after the swap instead of reusing d. The line must sit 30
    // percent up from its bottom: y = Bottom - (Bottom - Top) * 30 / 100.
    const TRect dv = chart->GetDataView(0)->DrawRect();
    EXPECT_LE(std::abs(box.center().y() - (dv.Bottom - (dv.Bottom - dv.Top) * 30 / 100)), 2);
}

TEST_F(Marks, MissingReferencesAndTooFewVerticesDrawNothing)
{
    // Each case spoils a green rectangle that would otherwise show at (50,50). Afterwards no green
    // may be drawn and Showing must be false.
    struct Case {
        const char* name;
        std::function<void(TcPlotAnnotation&)> set;
    } cases[] = {
        {"channel reference without a channel", [](TcPlotAnnotation& a) { a.SetReference(iprtChannel); }},
        {"channel of an unknown name",
         [](TcPlotAnnotation& a) {
             a.SetReference(iprtChannel);
             a.SetChannelName(QStringLiteral("nowhere"));
         }},
        {"polygon of one vertex",
         [](TcPlotAnnotation& a) {
             a.SetStyle(ipasPolygon);
             a.PolyPointAdd(50, 50);
         }},
        {"image from an empty image list",
         [](TcPlotAnnotation& a) {
             a.SetStyle(ipasImage);
             a.SetImageListIndex(1);
         }},
        {"image index past the list",
         [](TcPlotAnnotation& a) {
             a.SetStyle(ipasImage);
             a.SetImageIndex(5);
         }},
    };
    // A green square on a black ground (the bottom-left colour is the list's transparent one).
    QImage picture(24, 24, QImage::Format_RGB32);
    // A 24 by 24 black picture with a green square from pixel 2 to 21, which makes the square 20
    // by 20.
    picture.fill(Qt::black);
    for (int y = 2; y < 22; ++y)
        for (int x = 2; x < 22; ++x)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    // Added as image list 0, which makes list index 1 empty and image index 5 past its single
    // image.
    ASSERT_TRUE(chart->ImageListAdd(0, picture));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart->RemoveAllAnnotations();
        TcPlotAnnotation* a = NewAnnotation();
        a->SetStyle(ipasRectangle);
        a->SetX(50);
        a->SetY(50);
        a->SetWidth(20);
        a->SetHeight(20);
        a->SetPenColor(Green);
        a->SetBrushColor(Green);
        c.set(*a);
        EXPECT_TRUE(BoxOf(Grab(), Green).isNull());
        EXPECT_FALSE(a->Showing());
    }
    // The same image list entry where it exists is drawn centred on the anchor.
    chart->RemoveAllAnnotations();
    TcPlotAnnotation* a = NewAnnotation();
    a->SetStyle(ipasImage);
    a->SetX(50);
    a->SetY(50);
    // With list 0 and image 0, only the green square is drawn: a 20 by 20 box, the black frame not
    // appearing.
    const QRect box = BoxOf(Grab(), Green);
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(box.size(), QSize(20, 20));
    EXPECT_TRUE(a->Showing());
}
