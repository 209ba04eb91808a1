// bench-chart-files: a strip chart's data file of 100 000 points saved and loaded through the chart,
// beside plain peers in the same run: snprintf("%.15G") lines written by the same atomic writer,
// and strtod over the same file read by the same reader. Files live in /dev/shm where it exists, so
// that the disk's flush does not drown the formatting.
#include "PeerTiming.h"
#include "chart/view/StripChart.h"
#include "platform/WholeFile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace chart;

namespace
{

constexpr int Points = 100000;

struct Files {
    // QTemporaryDir fills in the XXXXXX and removes the folder when Files is destroyed. It is
    // declared first, so the two paths below are built from a directory that already exists.
    QTemporaryDir dir{
        QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("bench-chart-files-XXXXXX"))};
    QString chart = dir.filePath(QStringLiteral("chart.txt"));
    std::string peer = dir.filePath(QStringLiteral("peer.txt")).toStdString();
};

// Fill and PeerPoints make the same points: x rises by 0.001 and y = 37.5·sin(x·10). Point 100 is
// (0.1, 37.5·sin 1 ≈ 31.6).
void Fill(TcPlot& chart)
{
    chart.GetXAxis(0)->SetTrackingEnabled(false);
    chart.GetYAxis(0)->SetTrackingEnabled(false);
    for (int i = 0; i < Points; ++i)
        chart.GetChannel(0)->AddXY(i * 0.001, std::sin(i * 0.01) * 37.5);
}

std::vector<std::pair<double, double>> PeerPoints()
{
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < Points; ++i)
        p.emplace_back(i * 0.001, std::sin(i * 0.01) * 37.5);
    return p;
}

void PeerSave(const std::vector<std::pair<double, double>>& points, const std::string& path)
{
    std::string out = "A(X)\tA(Y)\r\n";
    char line[80];
    for (const auto& [x, y] : points)
        out.append(line, std::size_t(std::snprintf(line, sizeof line, "%.15G\t%.15G\r\n", x, y)));
    // An empty result means success. Any error text aborts, so a failed write is never timed as a
    // fast one.
    if (!platform::WriteFileAtomic(path, {reinterpret_cast<const std::uint8_t*>(out.data()), out.size()})
             .empty())
        std::abort();
}

std::vector<std::pair<double, double>> PeerLoad(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    // The read limit is 1 << 28 = 268,435,456 bytes.
    if (!platform::ReadFileLimited(path, 1 << 28, bytes).empty())
        std::abort();
    // The appended zero makes the bytes a C string for strchr and strtod, and it ends the loop
    // below.
    bytes.push_back(0);
    std::vector<std::pair<double, double>> points;
    const char* p = reinterpret_cast<const char*>(bytes.data());
    p = std::strchr(p, '\n') + 1;
    while (*p) {
        char* end;
        const double x = std::strtod(p, &end);
        // strtod skips leading whitespace, so the tab between x and y needs no handling of its
        // own.
        const double y = std::strtod(end, &end);
        points.emplace_back(x, y);
        p = end;
        // This step steps past the CRLF so the next strtod starts on a digit. At the final zero
        // the outer loop stops.
        while (*p == '\r' || *p == '\n')
            ++p;
    }
    return points;
}

void DataFileSave(benchmark::State& state)
{
    Files files;
    TcPlot chart;
    Fill(chart);
    const auto points = PeerPoints();
    // The chart's save is the benchmark's own time. The peer's save shows as peer_ms, and chart
    // over peer as ratio.
    benchpeer::TimeBeside(
        state, [&] { chart.SaveDataToFile(files.chart); }, [&] { PeerSave(points, files.peer); });
}
// UseManualTime makes the benchmark take the SetIterationTime values that TimeBeside reports.
BENCHMARK(DataFileSave)->UseManualTime()->Unit(benchmark::kMillisecond);

void DataFileLoad(benchmark::State& state)
{
    Files files;
    TcPlot chart;
    Fill(chart);
    // Both files are written once before timing, so every load reads the same unchanged data.
    chart.SaveDataToFile(files.chart);
    PeerSave(PeerPoints(), files.peer);
    benchpeer::TimeBeside(
        state,
        [&] {
            // A failed load aborts instead of being timed.
            if (!chart.LoadDataFromFile(files.chart, true, nullptr))
                std::abort();
        },
        [&] { benchmark::DoNotOptimize(PeerLoad(files.peer)); });
}
BENCHMARK(DataFileLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
