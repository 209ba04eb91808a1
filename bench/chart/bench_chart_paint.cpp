// bench-chart-paint: one repaint of a transfer-curve chart after its four points were replaced, and
// of an XY chart and a strip chart with 3 channels of 10 000 points (the whole layout, grid, labels
// and traces) beside their peer: the same points drawn by a plain QPainter as three polylines on an
// image of that size. An XY chart of 3 x 1 000 000 points beside the polylines, and a strip chart's
// polynomial and rational curves through 10 000 points beside its straight trace.
#include "PeerTiming.h"
#include "chart/view/StripChart.h"
#include "chart/view/TransferCharts.h"
#include "framework/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace chart;

namespace
{

void TransferRepaint(benchmark::State& state)
{
    std::unique_ptr<TcXYPlot> chart(CreateTransferChart(nullptr, TransferChartKind::Comp));
    double t = -30;
    for (auto _ : state) {
        TcXYPlotChannel* curve = chart->GetChannel(0);
        curve->DeletePoints(curve->Count());
        curve->AddXY(20, t + 50.0 / 3);
        curve->AddXY(t + 5, t + 5.0 / 3);
        curve->AddXY(t - 5, t - 5);
        curve->AddXY(-100, -100);
        const QImage image = chart->PaintToImage();
        benchmark::DoNotOptimize(image.constBits());
        t = t < -10 ? t + 0.5 : -30;
    }
}
BENCHMARK(TransferRepaint)->Unit(benchmark::kMicrosecond);

double ThreeChannelY(int c, int i)
{
    return std::sin(i / (200.0 + 50 * c)) + 0.1 * std::sin(i * 0.37 + c);
}

template <class Chart> void FillThreeChannels(Chart& chart, int points)
{
    chart.SetBounds(0, 0, 800, 400);
    chart.AddChannel();
    chart.AddChannel();
    chart.GetXAxis(0)->SetTrackingEnabled(false);
    chart.GetYAxis(0)->SetTrackingEnabled(false);
    chart.GetXAxis(0)->SetMinSpan(0, points);
    chart.GetYAxis(0)->SetMinSpan(-1.5, 3);
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < points; ++i)
            chart.GetChannel(c)->AddXY(i, ThreeChannelY(c, i));
}

template <class Chart> void ThreeChannelRepaint(benchmark::State& state)
{
    Chart chart;
    FillThreeChannels(chart, 10000);
    for (auto _ : state) {
        const QImage image = chart.PaintToImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(ThreeChannelRepaint<TcXYPlot>)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreeChannelRepaint<TcPlot>)->Unit(benchmark::kMillisecond);

// The peer: the same points mapped to pixels and drawn as polylines in one pen each.
class ThreePolylines
{
  public:
    explicit ThreePolylines(int points) : FPoints(points), FLines(3)
    {
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < points; ++i)
                FLines[std::size_t(c)] << QPointF(i, ThreeChannelY(c, i));
    }
    void Paint() const
    {
        const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
        QImage image(800, 400, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        const double scale = 800.0 / FPoints;
        for (int c = 0; c < 3; ++c) {
            QPolygon pixels;
            pixels.reserve(FPoints);
            for (const QPointF& v : FLines[std::size_t(c)])
                pixels << QPoint(int(v.x() * scale), int((1.5 - v.y()) / 3 * 400));
            p.setPen(QPen(colours[c], 0));
            p.drawPolyline(pixels);
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }

  private:
    int FPoints;
    std::vector<QPolygonF> FLines;
};

void ThreePolylinesPeer(benchmark::State& state)
{
    const ThreePolylines peer(10000);
    for (auto _ : state)
        peer.Paint();
}
BENCHMARK(ThreePolylinesPeer)->Unit(benchmark::kMillisecond);

// An XY chart of 3 x 1 000 000 points (X rising) beside the plain polylines of the same points.
void XYMillionRepaint(benchmark::State& state)
{
    TcXYPlot chart;
    FillThreeChannels(chart, 1000000);
    const ThreePolylines peer(1000000);
    benchpeer::TimeBeside(
        state,
        [&] {
            const QImage image = chart.PaintToImage();
            benchmark::DoNotOptimize(image.constBits());
        },
        [&] { peer.Paint(); });
}
BENCHMARK(XYMillionRepaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// A strip chart of 10 000 points drawn as a polynomial or rational curve, beside the same points as
// a straight trace (the peer), one whole repaint each.
void FillStrip(TcPlot& chart, TcPlotInterpolationStyle style)
{
    chart.SetBounds(0, 0, 800, 400);
    chart.GetXAxis(0)->SetTrackingEnabled(false);
    chart.GetYAxis(0)->SetTrackingEnabled(false);
    chart.GetXAxis(0)->SetMinSpan(0, 10000);
    chart.GetYAxis(0)->SetMinSpan(-1.5, 3);
    chart.GetChannel(0)->SetInterpolationStyle(style);
    for (int i = 0; i < 10000; ++i)
        chart.GetChannel(0)->AddXY(i, ThreeChannelY(0, i));
}

void StripCurveRepaint(benchmark::State& state)
{
    TcPlot curve, straight;
    FillStrip(curve, TcPlotInterpolationStyle(state.range(0)));
    FillStrip(straight, ipistStraightLine);
    auto paint = [](TcPlot& chart) {
        const QImage image = chart.PaintToImage();
        benchmark::DoNotOptimize(image.constBits());
    };
    benchpeer::TimeBeside(
        state, [&] { paint(curve); }, [&] { paint(straight); });
}
BENCHMARK(StripCurveRepaint)
    ->ArgName("style")
    ->Arg(ipistPolynomial)
    ->Arg(ipistRational)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fw::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
