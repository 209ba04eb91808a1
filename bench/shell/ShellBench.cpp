// bench-shell: the main window's creation to its first frame and to all its pages, the wait of a page click
// right after the first frame, the full refresh, one resize pass, full repaints of the Gain page and of
// output 1's PEQ page, and page switches between two PEQ pages (offscreen).
#include "app/kit/MainLayout.h"
#include "app/main/MainControls.h"
#include "app/main/TfmMain.h"
#include "controls/panels/SkBmpButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// Calls `done` once the first painting pass of `w`'s window has ended.
class FirstPaint : public QObject
{
  public:
    FirstPaint(QWidget& w, std::function<void()> done) : FWindow(w), FDone(std::move(done))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Paint && w && w->window() == &FWindow && FDone) {
            QTimer::singleShot(0, qApp, std::exchange(FDone, nullptr));
        }
        return false;
    }

  private:
    QWidget& FWindow;
    std::function<void()> FDone;
};

double ThreadCpuMs();

// Thread CPU from the window's creation to the end of its first frame's painting pass (the other pages
// are built after it), and to the end of the building of every page.
void CreationToFirstFrame(benchmark::State& state, bool allPages)
{
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        double end = 0;
        app::TfmMain w;
        FirstPaint paint(w, [&] { end = ThreadCpuMs(); });
        w.show();
        while (end == 0)
            QApplication::processEvents();
        if (allPages) {
            w.EnsurePages();
            end = ThreadCpuMs();
        }
        state.SetIterationTime((end - start) / 1e3);
        w.EnsurePages();
    }
}
BENCHMARK_CAPTURE(CreationToFirstFrame, FirstFrame, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CreationToFirstFrame, AllPages, true)->UseManualTime()->Unit(benchmark::kMillisecond);

// The thread's CPU of a page switch that shows its page the first time, in a window whose pages are all
// built and shown once: the part of a first click's handling that is not building.
double FirstShowMs(int page)
{
    app::TfmMain w;
    w.EnsurePages();
    w.show();
    QApplication::processEvents();
    const double start = ThreadCpuMs();
    w.rzbMenuInAClick(w.Controls().pageButtons[std::size_t(page)]);
    return ThreadCpuMs() - start;
}

// A click on each page button in turn, each in a new window, arriving right after its first frame, while
// the window builds its other pages a page a turn: the thread's CPU from the click's arrival to the end of
// its handling (the page switched), less the switch's own work (`FirstShowMs`): the wait for the pages.
// "longest_ms" is the longest of the fifteen pages (the median over the iterations: a shared machine's
// pauses land in one page or another), "frame_ratio" that over a 60 Hz frame, "shown_ms" the longest to the
// switch's end.
void FirstInputWait(benchmark::State& state)
{
    std::array<double, app::kPageCount> own{};
    for (int page = 0; page < app::kPageCount; ++page)
        own[std::size_t(page)] = page == app::kPageGain ? 0 : FirstShowMs(page);
    std::vector<double> longests, showns;
    for (auto _ : state) {
        double longest = 0, shown = 0;
        for (int page = 0; page < app::kPageCount; ++page) {
            if (page == app::kPageGain)
                continue;
            app::TfmMain w;
            double posted = 0, handled = 0;
            auto* button = w.findChild<sk::TSkBmpButton*>(QStringLiteral("rzbMenu") + app::PageSuffix(page));
            button->OnClick = [&w, &handled](fw::TControl* sender) {
                w.rzbMenuInAClick(sender);
                handled = ThreadCpuMs();
            };
            const QPointF at(button->width() / 2.0, button->height() / 2.0);
            FirstPaint paint(w, [&] {
                posted = ThreadCpuMs();
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QApplication::postEvent(button,
                                            new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
            });
            w.show();
            while (handled == 0)
                QApplication::processEvents();
            shown = std::max(shown, handled - posted);
            longest = std::max(longest, handled - posted - own[std::size_t(page)]);
            w.EnsurePages();
        }
        state.SetIterationTime(longest / 1e3);
        longests.push_back(longest);
        showns.push_back(shown);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["longest_ms"] = median(longests);
    state.counters["frame_ratio"] = median(longests) / (1000.0 / 60);
    state.counters["shown_ms"] = median(showns);
}
BENCHMARK(FirstInputWait)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void FullRefresh(benchmark::State& state)
{
    app::TfmMain w;
    w.CreateDialogs();
    for (auto _ : state)
        w.ShowAllParams(w.Unit());
}
BENCHMARK(FullRefresh)->Unit(benchmark::kMillisecond);

void ResizePass(benchmark::State& state)
{
    app::TfmMain w;
    w.EnsurePages(); // the whole window, as a user meets it
    w.show();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        w.resize(big ? 1392 : 1117, big ? 870 : 697);
    }
}
BENCHMARK(ResizePass)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State& state, const char* button)
{
    app::TfmMain w;
    w.EnsurePages(); // the whole window, as a user meets it
    w.show();
    w.rzbMenuInAClick(w.Get<sk::TSkBmpButton>(QString::fromLatin1(button)));
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.grab());
}
BENCHMARK_CAPTURE(Repaint, GainPage, "rzbMenuGain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Repaint, Out1PeqPage, "rzbMenuOut1")->Unit(benchmark::kMillisecond);

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Two pages in turn, each switch through its painted frame. The CPU is the window's thread's;
// "frame_ratio" is that over a 60 Hz frame (16.7 ms), the peer.
void PageSwitch(benchmark::State& state, const char* first, const char* second)
{
    app::TfmMain w;
    w.EnsurePages(); // the whole window, as a user meets it
    w.show();
    QApplication::processEvents();
    sk::TSkBmpButton* pages[] = {w.Get<sk::TSkBmpButton>(QString::fromLatin1(first)),
                                 w.Get<sk::TSkBmpButton>(QString::fromLatin1(second))};
    for (int i = 0; i < 4; ++i) {
        w.rzbMenuInAClick(pages[i % 2]);
        QApplication::processEvents();
    }
    int i = 0;
    const double start = ThreadCpuMs();
    for (auto _ : state) {
        w.rzbMenuInAClick(pages[i++ % 2]);
        QApplication::processEvents(); // the switched page's frame
    }
    const double perSwitch = (ThreadCpuMs() - start) / double(std::max(i, 1));
    state.counters["cpu_ms"] = perSwitch;
    state.counters["frame_ratio"] = perSwitch / (1000.0 / 60);
}
BENCHMARK_CAPTURE(PageSwitch, InAToOut1, "rzbMenuInA", "rzbMenuOut1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageSwitch, GainToOut1, "rzbMenuGain", "rzbMenuOut1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageSwitch, DelayToOut1, "rzbMenuDelay", "rzbMenuOut1")->Unit(benchmark::kMillisecond);

} // namespace
