// The XY chart as the main window's transfer-curve charts use it: the worked layout fixture with
// fixed metrics and the recording canvas, the paint order, clipping to the data view, the axes that
// must not move, one paint per curve update; the chart's object kinds, load bracket, collision
// list and input focus.
#include "chart/view/XYPlot.h"
#include "ChartFixture.h"
#include "ChartPixels.h"
#include "ErrorOf.h"
#include "chart/view/TransferCharts.h"
#include "support/RecordingCanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace chart;
using namespace charttest;

namespace
{

// A pace clock the test moves by hand, so frame pacing follows Now and not the wall clock.
struct StepClock : TcPaceClock {
    double Now = 100000;
    double NowMs() const override { return Now; }
};

// No parent, owned by a unique_ptr, so each test's chart is destroyed when the test ends.
std::unique_ptr<TcXYPlot> Transfer(TransferChartKind kind = TransferChartKind::Comp)
{
    return std::unique_ptr<TcXYPlot>(CreateTransferChart(nullptr, kind));
}

// The compressor's start curve and its marker.
void StartCurve(TcXYPlot& chart)
{
    // Clears both channels before loading, so earlier points never mix in. The repeated (-10, -10)
    // gives the curve a zero-length segment.
    TcXYPlotChannel* curve = chart.GetChannel(0);
    curve->DeletePoints(curve->Count());
    for (auto [x, y] : {std::pair{20.0, 20.0}, {-10.0, -10.0}, {-10.0, -10.0}, {-100.0, -100.0}})
        curve->AddXY(x, y);
    TcXYPlotChannel* marker = chart.GetChannel(1);
    marker->DeletePoints(marker->Count());
    marker->AddXY(-10, -10);
}

// Argument lists of every recorded LineTo drawn with this pen colour and width, in recording
// order, which picks one channel's trace out of the whole paint.
std::vector<std::vector<int>> LinesIn(const testsupport::RecordingCanvas& rec, fw::TColor color, int width)
{
    std::vector<std::vector<int>> out;
    for (const auto& op : rec.Named("LineTo"))
        if (op.Pen.Color == color && op.Pen.Width == width)
            out.push_back(op.Args);
    return out;
}

// Index of the first recorded operation with this name and pen colour, or -1. Comparing two such
// indexes gives the paint order.
int IndexOf(const testsupport::RecordingCanvas& rec, const char* name, fw::TColor color)
{
    for (std::size_t i = 0; i < rec.Ops.size(); ++i)
        if (std::strcmp(rec.Ops[i].Name, name) == 0 && rec.Ops[i].Pen.Color == color)
            return int(i);
    return -1;
}

class TransferChart : public ::testing::Test
{
  protected:
    void SetUp() override { EnsureApp(); }
    // Lives as long as each test, so every layout and pixel number below is measured with the
    // scope's fixed metrics.
    MetricsScope metrics;
};

} // namespace

TEST_F(TransferChart, FactoryBuildsTheThreeChartsWithTheirStoredSettings)
{
    struct Case {
        const char* name;
        TransferChartKind kind;
        int width;
    };
    // Comp and Limit are 620 px wide, Gate 855. All three are 230 px high.
    for (const Case& c :
         {Case{"ipComp", TransferChartKind::Comp, 620}, Case{"ipLimit", TransferChartKind::Limit, 620},
          Case{"ipGate", TransferChartKind::Gate, 855}}) {
        SCOPED_TRACE(c.name);
        auto chart = Transfer(c.kind);
        EXPECT_EQ(chart->Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(chart->Width(), c.width);
        EXPECT_EQ(chart->Height(), 230);
        EXPECT_EQ(chart->BorderStyle(), ibsNone);
        EXPECT_FALSE(chart->UserCanEditObjects());
        EXPECT_FALSE(chart->TitleVisible());
        EXPECT_TRUE(chart->AutoFrameRate());
        EXPECT_FALSE(chart->IsLoading());
        EXPECT_EQ(chart->ToolBarCount(), 1);
        EXPECT_EQ(chart->LegendCount(), 1);
        EXPECT_EQ(chart->XAxisCount(), 1);
        EXPECT_EQ(chart->YAxisCount(), 1);
        EXPECT_EQ(chart->ChannelCount(), 2);
        EXPECT_EQ(chart->DataViewCount(), 1);
        EXPECT_EQ(chart->DataCursorCount(), 1);
        EXPECT_EQ(chart->LabelCount(), 1);
        EXPECT_EQ(chart->TableCount() + chart->LimitCount() + chart->AnnotationCount(), 0);
        EXPECT_FALSE(chart->GetToolBar(0)->Visible());
        EXPECT_FALSE(chart->GetLegend(0)->Visible());
        EXPECT_FALSE(chart->GetDataCursor(0)->Visible());
        EXPECT_FALSE(chart->GetLabel(0)->Visible());
        for (TcPlotAxis* a :
             {static_cast<TcPlotAxis*>(chart->GetXAxis(0)), static_cast<TcPlotAxis*>(chart->GetYAxis(0))}) {
            // Both axes run from -100 to +20 (span 120), with tracking and user input off.
            EXPECT_EQ(a->Min(), -100);
            EXPECT_EQ(a->Span(), 120);
            EXPECT_FALSE(a->TrackingEnabled());
            EXPECT_FALSE(a->Enabled());
            EXPECT_EQ(a->LabelsFont().Color(), fw::clYellow);
        }
        TcXYPlotChannel* curve = chart->GetChannel(0);
        EXPECT_EQ(curve->Name(), QStringLiteral("Channel 1"));
        EXPECT_EQ(curve->Color(), fw::clWhite);
        EXPECT_EQ(curve->TraceLineWidth(), 2);
        TcXYPlotChannel* marker = chart->GetChannel(1);
        EXPECT_EQ(marker->Name(), QStringLiteral("Channel 2"));
        EXPECT_EQ(marker->Color(), fw::TColor(0x8080FF));
        EXPECT_TRUE(marker->MarkersVisible());
        EXPECT_EQ(marker->MarkersSize(), 5);
        EXPECT_EQ(marker->MarkersPenWidth(), 3);
        EXPECT_FALSE(chart->GetDataView(0)->CanFocus());
        EXPECT_EQ(chart->GetDataView(0)->Layer(), 0);
        // The window's charts are fed by code: no OPC items or groups are made for them.
        curve->DeletePoints(curve->Count());
        curve->AddXY(-100, -100);
        curve->AddXY(20, 20);
        (void)chart->PaintToImage();
        EXPECT_FALSE(curve->HasOPCBinding());
        EXPECT_FALSE(marker->HasOPCBinding());
    }
}

TEST_F(TransferChart, WorkedFixtureGivesThePlottingRectangleTicksAndCurve)
{
    auto chart = Transfer();
    StartCurve(*chart);
    // `rec` records the canvas calls of the paint that follows while it is alive.
    testsupport::RecordingCanvas rec;
    chart->PaintToImage();
    // The data view spans X 42..599 (557 px) and Y 11..198 (187 px).
    EXPECT_EQ(chart->GetDataView(0)->DrawRect(), (fw::TRect{42, 11, 599, 198}));
    EXPECT_EQ(chart->GetXAxis(0)->MajorIncrement(), 20);
    // The Y labels step by 20 dB: 26 px a label on 187 px leaves room for 7 intervals only.
    EXPECT_EQ(chart->GetYAxis(0)->MajorIncrement(), 20);

    // Segments run from the smaller X; the duplicate point gives a zero-length segment (a pen two
    // pixels wide draws every segment).
    const auto curve = LinesIn(rec, fw::clWhite, 2);
    // Worked mapping: X = -10 is 90/120 of the way along, 42 + 0.75 × 557 = 459.75 → 460; Y = -10
    // is 198 − 0.75 × 187 = 57.75 → 58. The point (20, 20) maps to the corner (599, 11), and
    // (-100, -100) maps to (42, 198).
    const std::vector<std::vector<int>> expected{{460, 58, 599, 11}, {460, 58, 460, 58}, {42, 198, 460, 58}};
    EXPECT_EQ(curve, expected);

    const auto ellipses = rec.Named("Ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    // A box of MarkersSize 5 each way around the marker's pixel (460, 58).
    EXPECT_EQ(ellipses[0].Args, (std::vector<int>{455, 53, 465, 63}));
    EXPECT_EQ(ellipses[0].Pen.Color, fw::TColor(0x8080FF));
    EXPECT_EQ(ellipses[0].Pen.Width, 3);
    EXPECT_EQ(ellipses[0].Brush.Color, fw::TColor(0x8080FF));

    // Channel 0 is painted last, over the marker.
    const int markerAt = IndexOf(rec, "Ellipse", 0x8080FF);
    const int curveAt = IndexOf(rec, "LineTo", fw::clWhite);
    EXPECT_LT(markerAt, curveAt);
    ASSERT_GE(chart->LayerOrder().size(), 3u);
    EXPECT_EQ(chart->LayerOrder().back(), chart->GetChannel(0));

    // The Y labels read every 20 dB, without decimals.
    std::vector<QString> texts = rec.Texts();
    for (const char* label : {"-100", "-80", "-60", "-40", "-20", "0", "20"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromLatin1(label)), texts.end()) << label;
    // A "-90" label would mean a 10 dB step.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), QStringLiteral("-90")), texts.end());
}

TEST_F(TransferChart, GateCurveAndCurvesBeyondTheScaleStayInsideTheDataView)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
    };
    // Each row puts white pixels at or beyond an edge: the gate curve ends on the bottom edge at
    // -100, 80 lies above the Y maximum of 20, and -150 and 60 lie beyond both X ends.
    const Case cases[] = {
        {"gate start curve", {{20, 20}, {-90, -90}, {-90, -100}}},
        {"above the Y scale", {{-100, -100}, {20, 80}}},
        {"beyond both X ends", {{-150, -150}, {60, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = Transfer(TransferChartKind::Gate);
        TcXYPlotChannel* curve = chart->GetChannel(0);
        for (auto [x, y] : c.points)
            curve->AddXY(x, y);
        const QImage image = chart->PaintToImage();
        const fw::TRect d = chart->GetDataView(0)->DrawRect();
        int outside = 0, inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Only near-white pixels count, meaning the white trace. Yellow labels fail the
                // blue test.
                if (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200)
                    continue;
                // Inclusive on all four sides of the DrawRect.
                const bool in = x >= d.Left && x <= d.Right && y >= d.Top && y <= d.Bottom;
                (in ? inside : outside) += 1;
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(TransferChart, AxesKeepMinAndSpanOverManyRedrawsAndPointsBeyondTheScale)
{
    auto chart = Transfer();
    StartCurve(*chart);
    // Each pass puts both ends further beyond the scales and lays the chart out again. With
    // tracking off, the axes must not follow the points.
    for (int i = 0; i < 1000; ++i) {
        TcXYPlotChannel* curve = chart->GetChannel(0);
        curve->DeletePoints(curve->Count());
        curve->AddXY(20 + i, 40 + i);
        curve->AddXY(-150 - i, -160);
        chart->ReCalcLayout();
    }
    for (TcPlotAxis* a :
         {static_cast<TcPlotAxis*>(chart->GetXAxis(0)), static_cast<TcPlotAxis*>(chart->GetYAxis(0))}) {
        EXPECT_EQ(a->Min(), -100);
        EXPECT_EQ(a->Span(), 120);
    }
}

TEST_F(TransferChart, ReplacingTheCurveGivesOnePaintWithAllFourVertices)
{
    // Installed before the chart exists, so all of its frame pacing reads this clock.
    StepClock clock;
    SetPaceClock(&clock);
    auto chart = Transfer();
    StartCurve(*chart);
    chart->show();
    // Lets the first show's paints finish before counting starts.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    int paints = 0;
    std::vector<std::vector<int>> lastCurve;
    {
        auto rec = std::make_shared<testsupport::RecordingCanvas>();
        // Counts paints and keeps the trace of the latest one, then clears the recorder so each
        // paint is judged by itself.
        chart->OnAfterPaint = [&](TcPlotComponent*) {
            ++paints;
            lastCurve = LinesIn(*rec, fw::clWhite, 2);
            rec->Clear();
        };
        // A full second on, so a frame is due when the update arrives.
        clock.Now += 1000;
        TcXYPlotChannel* curve = chart->GetChannel(0);
        curve->DeletePoints(curve->Count());
        for (auto [x, y] : {std::pair{20.0, 5.0}, {-20.0, -20.0}, {-40.0, -40.0}, {-100.0, -100.0}}) {
            curve->AddXY(x, y);
            clock.Now += 2; // the points come faster than the frame rate
        }
        QApplication::processEvents();
        // Cleared before the block ends, since the handler captures `rec`, `paints` and
        // `lastCurve` by reference.
        chart->OnAfterPaint = nullptr;
    }
    EXPECT_EQ(paints, 1);
    // Three segments join the four vertices; the last ends at (20, 5).
    ASSERT_EQ(lastCurve.size(), 3u);
    // X pixel 599 is the right edge, where X = 20 maps.
    EXPECT_EQ(lastCurve[0][2], 599);
    // The clock is a local, so the global pointer must not outlive it.
    SetPaceClock(nullptr);
}

// Chart object kinds and the load bracket.

// Many points to a pixel column: the trace draws the segments within a column as one line, and sets
// the very pixels that drawing every segment sets (nulls, empties, points beyond the scales, X
// running back, duplicate X, with and without clipping, either way across).
TEST(XYChannelTrace, ManyPointsToAColumnDrawFewLinesAndTheSamePixels)
{
    EnsureApp();
    TcXYPlot chart;
    TcXYPlotChannel* c = chart.GetChannel(0);
    TcPlotAxis* axes[] = {chart.GetXAxis(0), chart.GetYAxis(0)};
    for (TcPlotAxis* a : axes) {
        a->SetTrackingEnabled(false);
        a->SetMinSpan(0, 100);
    }
    // 200 px for 0..100 on each axis, that is 2 px a unit.
    axes[0]->SetScaleRect({20, 0, 220, 10});
    axes[1]->SetScaleRect({0, 20, 10, 220});
    std::mt19937 random(7);
    double level = 50;
    for (int i = 0; i < 20000; ++i) {
        // X rises by 1/195 per point over the first 19500 points, about 97 points to a pixel
        // column, then falls from 100 by 0.1 per point over the last 500.
        const double x = i < 19500 ? i / 195.0 : 100 - (i - 19500) / 10.0;
        // A random walk of −1..+1 a step, held inside −5..105, so it sometimes leaves the 0..100
        // scale.
        level = std::clamp(level + double(random() % 201) / 100 - 1, -5.0, 105.0);
        if (i % 4000 == 3999)
            c->AddNull();
        else if (i % 3000 == 2999)
            c->AddEmpty();
        else
            c->AddXY(i % 500 < 5 ? std::floor(x) : x, i % 997 == 0 ? 500 : level);
    }
    // Draws into a fresh black 240 × 240 image, either through DrawTrace or segment by segment.
    // The first callback clears `have` at each break, so no segment joins the points on either
    // side of a null or empty.
    auto picture = [&](bool everySegment) {
        QImage image(240, 240, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        fw::TCanvas canvas(painter);
        c->PrepareDraw();
        if (!everySegment) {
            c->DrawTrace(canvas, c->XYAxesReversed(), fw::clBlack);
            return image;
        }
        canvas.Pen.Color = c->Color();
        // Width 0 is the painter's cosmetic one-pixel pen.
        canvas.Pen.Width = 0;
        bool have = false;
        double px = 0, py = 0;
        c->ForEachDrawnPoint([&](double) { have = false; },
                             [&](int, double x, double y) {
                                 if (have)
                                     c->DrawClippedLine(canvas, c->XYAxesReversed(), px, py, x, y, false);
                                 have = true;
                                 px = x;
                                 py = y;
                             });
        return image;
    };
    for (bool clip : {true, false})
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(QStringLiteral("clip %1, reversed %2").arg(clip).arg(reversed).toStdString());
            c->SetClipToAxes(clip);
            c->SetXYAxesReverse(reversed);
            testsupport::RecordingCanvas rec;
            const QImage reduced = picture(false);
            // Rising X: a few lines a column; falling X (the last 500 points): every segment.
            EXPECT_LE(rec.Named("LineTo").size(), 500 + 5 * 201u);
            rec.Clear();
            const QImage full = picture(true);
            EXPECT_GT(rec.Named("LineTo").size(), 15000u);
            // Pixel-identical, not just alike.
            EXPECT_EQ(reduced, full);
        }
}

// A dashed or dotted trace paints its gaps in the chart's background colour: a grid line it crosses
// does not show through.
TEST(XYChannelTrace, DashedAndDottedGapsTakeTheBackgroundColour)
{
    EnsureApp();
    MetricsScope metrics;
    const struct Row {
        const char* name;
        TcPlotLineStyle style;
        int width;
    } rows[] = {{"dashed", iplsDash, 1},
                {"dotted", iplsDot, 1},
                {"dash-dot", iplsDashDot, 1},
                {"wide dashes", iplsDash, 3}};
    // A fresh chart per row, so no style or width carries over from the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TcXYPlot chart;
        chart.GetChannel(0)->SetTraceLineStyle(row.style);
        chart.GetChannel(0)->SetTraceLineWidth(row.width);
        ExpectTraceGapsTakeTheBackground(chart);
    }
}

// A bulk add makes room for its points once; a ring buffer keeps its size.
TEST(XYChannelTrace, BulkAddsReserveTheirPoints)
{
    EnsureApp();
    TcXYPlot chart;
    TcXYPlotChannel* c = chart.GetChannel(0);
    QVariantList xs, ys;
    for (int i = 0; i < 1000; ++i) {
        xs << i;
        ys << i * 2;
    }
    c->AddXY(-1, 0);
    // Exactly 1001 after one point and a bulk add of 1000: the bulk add reserves once, to the
    // exact size.
    c->AddXYArrays(xs, ys);
    EXPECT_EQ(c->Count(), 1001);
    EXPECT_EQ(c->DataList().Capacity(), 1001);
    c->AddXYArray({xs, ys});
    EXPECT_EQ(c->DataList().Capacity(), 2001);
    // The last Y added is 999 × 2.
    EXPECT_EQ(c->YLast(), 1998);

    c->Clear();
    c->SetRingBufferSize(50);
    c->AddXYArrays(xs, ys);
    EXPECT_EQ(c->Count(), 50);
    // The ring buffer keeps its 50 slots even when 1000 points arrive.
    EXPECT_EQ(c->DataList().Capacity(), 50);
}

TEST_F(TransferChart, NewXYChartHoldsOneObjectOfEachKindAndTheTitle)
{
    // A bare XY chart's defaults, against which the transfer charts' stored settings differ.
    TcXYPlot chart;
    EXPECT_EQ(chart.ToolBarCount(), 1);
    EXPECT_EQ(chart.LegendCount(), 1);
    EXPECT_EQ(chart.ChannelCount(), 1);
    EXPECT_EQ(chart.GetChannel(0)->Color(), fw::clRed);
    EXPECT_EQ(chart.GetChannel(0)->XAxisName(), QStringLiteral("X-Axis 1"));
    EXPECT_EQ(chart.GetDataCursor(0)->ChannelName(), QStringLiteral("Channel 1"));
    EXPECT_EQ(chart.GetDataView(0)->GridXAxisName(), QStringLiteral("X-Axis 1"));
    EXPECT_EQ(chart.GetLabel(0)->Name(), QStringLiteral("Title"));
    EXPECT_EQ(chart.GetLabel(0)->Caption(), QStringLiteral("Untitled"));
    EXPECT_EQ(chart.GetToolBar(0)->ZOrder(), 3);
    EXPECT_EQ(chart.GetLegend(0)->ZOrder(), 2);
    EXPECT_EQ(chart.BackGroundColor(), fw::clBlack);
    EXPECT_EQ(chart.BorderStyle(), ibsLowered);
    EXPECT_TRUE(chart.IsXYPlot());
}

TEST_F(TransferChart, LabelsDeleteRulesAndAddEvents)
{
    TcXYPlot chart;
    chart.AddLabel();
    chart.AddLabel();
    // The message text is compared as the chart produces it.
    EXPECT_EQ(ErrorOf([&] { chart.DeleteLabel(0); }),
              QStringLiteral("Label Index 0 can not be Deleted (Resevered for Title)"));
    // The title plus the two added; the refused delete removed nothing.
    EXPECT_EQ(chart.LabelCount(), 3);
    chart.RemoveAllLabels();
    ASSERT_EQ(chart.LabelCount(), 1);
    EXPECT_EQ(chart.GetLabel(0)->Name(), QStringLiteral("Title"));

    std::vector<int> added;
    int others = 0;
    chart.OnAddChannel = [&](int i) { added.push_back(i); };
    chart.OnAddObject = [&](TcPlotObject*, int) { ++others; };
    // In all, the three adds give one OnAddChannel call, with index 1 after the default channel 0,
    // and one OnAddObject call.
    chart.AddChannel();
    chart.AddToolBar();
    chart.AddLabel();
    EXPECT_EQ(added, std::vector<int>{1});
    EXPECT_EQ(others, 1);
}

TEST_F(TransferChart, ToolBarMovesOutOfTheTitleBandWhenLoaded)
{
    TcXYPlot chart;
    chart.BeginLoading();
    // The toolbar and the title are both in z-order 2 while loading.
    chart.GetToolBar(0)->SetZOrder(2);
    chart.GetLabel(0)->SetZOrder(2);
    // Loaded moves the toolbar up to 3 and ends the load bracket.
    chart.Loaded();
    EXPECT_EQ(chart.GetToolBar(0)->ZOrder(), 3);
    EXPECT_FALSE(chart.IsLoading());
}

TEST_F(TransferChart, ChartWithoutLegendToolBarOrDataViewDrawsNothing)
{
    struct Case {
        const char* name;
        void (TcPlotComponent::*removeAll)();
    };
    for (const Case& c : {Case{"legend", &TcPlotComponent::RemoveAllLegends},
                          Case{"toolbar", &TcPlotComponent::RemoveAllToolBars},
                          Case{"data view", &TcPlotComponent::RemoveAllDataViews}}) {
        SCOPED_TRACE(c.name);
        auto chart = Transfer();
        StartCurve(*chart);
        (chart.get()->*c.removeAll)();
        testsupport::RecordingCanvas rec;
        chart->PaintToImage();
        // Not one canvas call is recorded.
        EXPECT_TRUE(rec.Ops.empty());
    }
}

TEST_F(TransferChart, LoneToolBarOnTopSitsAtTheEdgeAndAddsQ)
{
    auto chart = Transfer();
    // The transfer chart hides its toolbar; showing it makes it the only object on top.
    chart->GetToolBar(0)->SetVisible(true);
    chart->ReCalcLayout();
    const fw::TRect bar = chart->GetToolBar(0)->DrawRect();
    EXPECT_EQ(bar.Top, 0);
    EXPECT_EQ(bar.Bottom, 36);
    // T = 36 (at least Q = 6), plus the outer margin and Q.
    EXPECT_EQ(chart->GetDataView(0)->DrawRect().Top, 36 + 5 + 6);
    chart->GetLabel(0)->SetVisible(true);
    chart->GetLabel(0)->SetZOrder(2);
    chart->ReCalcLayout();
    // With the title on top as well Q is not added: toolbar band 36 + title band 13.
    EXPECT_EQ(chart->GetDataView(0)->DrawRect().Top, 36 + 13 + 5);
}

TEST_F(TransferChart, CollisionListRefusesOverlapsAndLabelsOutsideTheDataView)
{
    auto chart = Transfer();
    // The list is built by a layout first.
    chart->ReCalcLayout();
    struct Case {
        const char* name;
        fw::TRect rect;
        bool accepted;
    };
    // The list keeps every accepted rectangle, so each row is tested against the ones before it.
    // The data view ends at X 599, so 600 lies outside it. {120, 100} shares only the edge X = 120
    // with the rectangle accepted before it.
    const Case cases[] = {
        {"first is taken without the containment test", {0, 0, 10, 10}, true},
        {"overlapping the first", {5, 5, 15, 15}, false},
        {"outside the data view", {600, 100, 610, 110}, false},
        {"inside and free", {100, 100, 120, 110}, true},
        {"touching edges do not overlap", {120, 100, 130, 110}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart->AxesCollisionTestAdd(c.rect), c.accepted);
    }
}

TEST_F(TransferChart, CartesianAxesDrawOnlyTheLabelsThatAreFree)
{
    TcXYPlot chart;
    chart.SetBounds(0, 0, 400, 300);
    chart.GetXAxis(0)->SetCartesianStyle(ipcsMaster);
    chart.GetYAxis(0)->SetCartesianStyle(ipcsMaster);
    for (TcPlotAxis* a :
         {static_cast<TcPlotAxis*>(chart.GetXAxis(0)), static_cast<TcPlotAxis*>(chart.GetYAxis(0))}) {
        a->SetMinSpan(0, 100);
        // Labels at 0, 20, … 100 on both axes.
        a->SetDesiredIncrement(20);
    }
    testsupport::RecordingCanvas rec;
    chart.PaintToImage();
    EXPECT_FALSE(chart.AxesCollisionList().empty());
    // The Y axis draws first; its label at the bottom end is the first rectangle and is taken.
    // Every later label that would stick out of the plotting area is refused: the X axis's "0"
    // at the left end and both "100"s at the far ends; the labels between are drawn.
    const auto texts = rec.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("0")), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("100")), 0);
    // "40" once on each axis.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("40")), 2);
}

TEST_F(TransferChart, PressGivesFocusAndTheWheelIsSwallowed)
{
    QWidget window;
    TcXYPlot* chart = CreateTransferChart(&window, TransferChartKind::Comp);
    QWidget* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    chart->ReCalcLayout();
    // Another widget holds focus before the click.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window.focusWidget(), other);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 100), QPointF(300, 100), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(300, 100), QPointF(300, 100), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &release);
    QApplication::processEvents();
    // A left press and release on the chart moves focus to it, although its data view does not
    // take focus.
    EXPECT_EQ(window.focusWidget(), chart);
    QWheelEvent wheel(QPointF(300, 100), QPointF(300, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart, &wheel);
    // Accepted, yet both axes keep their range.
    EXPECT_TRUE(wheel.isAccepted());
    for (TcPlotAxis* a :
         {static_cast<TcPlotAxis*>(chart->GetXAxis(0)), static_cast<TcPlotAxis*>(chart->GetYAxis(0))}) {
        EXPECT_EQ(a->Min(), -100);
        EXPECT_EQ(a->Span(), 120);
    }
}

TEST_F(TransferChart, DisabledAxesTakeNoPointerKeyOrWheel)
{
    QWidget window;
    TcXYPlot* chart = CreateTransferChart(&window, TransferChartKind::Comp);
    StartCurve(*chart);
    std::vector<TcPlotEvent> events;
    // Records every plot event, to check at the end that none reached an axis.
    chart->OnPlotEvent = [&](TcPlotEvent& e) { events.push_back(e); };
    window.show();
    QApplication::processEvents();
    chart->ReCalcLayout();
    const QImage image = chart->PaintToImage();
    const QRect view = chart->GetDataView(0)->DrawRect().ToQRect();
    // The axes' labels as drawn: the Y axis left of the data view, the X axis below it.
    const charttest::Found yLabels =
        charttest::PixelsOf(image, fw::clYellow, {0, 0, view.left(), image.height()});
    const charttest::Found xLabels = charttest::PixelsOf(
        image, fw::clYellow,
        {view.left(), view.bottom() + 1, image.width(), image.height() - view.bottom() - 1});
    ASSERT_FALSE(yLabels.empty());
    ASSERT_FALSE(xLabels.empty());
    auto mouse = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
        // The global position is mapped from the chart, as a real event would carry it.
        QMouseEvent e(type, QPointF(p), QPointF(chart->mapToGlobal(p)), b, held, Qt::NoModifier);
        QApplication::sendEvent(chart, &e);
    };
    for (QPoint p : {yLabels.centre(), xLabels.centre()}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        // No resize or drag cursor appears over a disabled axis's labels.
        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        // A 30 px drag with the button held, which would move an enabled axis.
        mouse(QEvent::MouseMove, p + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, p + QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
        // Arrow and page keys that could scroll a selected axis.
        for (int key : {Qt::Key_Up, Qt::Key_Right, Qt::Key_PageUp}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(chart, &e);
        }
        QWheelEvent wheel(QPointF(p), QPointF(chart->mapToGlobal(p)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart, &wheel);
    }
    for (TcPlotAxis* a :
         {static_cast<TcPlotAxis*>(chart->GetXAxis(0)), static_cast<TcPlotAxis*>(chart->GetYAxis(0))}) {
        EXPECT_FALSE(a->UserSelected());
        EXPECT_EQ(a->Min(), -100);
        EXPECT_EQ(a->Span(), 120);
    }
    // The paint asks for the labels; nothing else reaches an axis.
    for (const TcPlotEvent& e : events)
        if (e.Kind != TcPlotEventKind::AxisCustomizeLabel) {
            EXPECT_EQ(dynamic_cast<const TcPlotAxis*>(e.Object), nullptr) << "event kind " << int(e.Kind);
        }
}
