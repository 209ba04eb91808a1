// bench-start: CPU time from exec to the first frame of the editor's main window against a plain Qt
// window of 600 stock widgets, both started as programs in one run (offscreen; under an X server
// when DISPLAY is set and QT_QPA_PLATFORM is not). Counters: cpu_ms per start (mean), and in the
// alternating run each program's median and the editor's ratio of the medians.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string Child;

// CPU (user + system) of one run of the child, in milliseconds; negative when it failed.
double RunOnce(const char* which)
{
    const pid_t pid = fork();
    if (pid == 0) {
        execl(Child.c_str(), Child.c_str(), which, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (pid < 0 || wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

void Start(benchmark::State& state, const char* which)
{
    double total = 0;
    for (auto _ : state) {
        const double ms = RunOnce(which);
        if (ms < 0) {
            state.SkipWithError("the child program failed");
            return;
        }
        total += ms;
    }
    state.counters["cpu_ms"] = total / double(state.iterations());
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Both programs alternately, so that the machine's state weighs on each alike. Medians: a start now and
// then takes twice its CPU (the machine's other work, page cache), which would sway a mean.
void EditorAgainstPeer(benchmark::State& state)
{
    std::vector<double> editor, peer;
    for (auto _ : state) {
        const double e = RunOnce("editor");
        const double p = RunOnce("peer");
        if (e < 0 || p < 0) {
            state.SkipWithError("a child program failed");
            return;
        }
        editor.push_back(e);
        peer.push_back(p);
    }
    const double e = Median(editor), p = Median(peer);
    state.counters["editor_cpu_ms"] = e;
    state.counters["peer_cpu_ms"] = p;
    state.counters["ratio"] = p > 0 ? e / p : 0;
}

} // namespace

BENCHMARK_CAPTURE(Start, Editor, "editor")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(Start, Peer600Widgets, "peer")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(EditorAgainstPeer)->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    Child = self.substr(0, self.find_last_of('/') + 1) + "bench-start-child";
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
