// Times a subject and its peer in turn, once each per benchmark iteration, so that both see the
// same machine; reports the subject's time (the benchmark's own), the peer's as "peer_ms" and the
// subject over the peer as "ratio".
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>

namespace benchpeer
{

template <class Subject, class Peer> void TimeBeside(benchmark::State& state, Subject&& subject, Peer&& peer)
{
    using Clock = std::chrono::steady_clock;
    double subjectSeconds = 0, peerSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        subject();
        const auto t1 = Clock::now();
        peer();
        const auto t2 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        subjectSeconds += s;
        peerSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(s);
    }
    const double n = double(state.iterations());
    state.counters["peer_ms"] = peerSeconds / n * 1e3;
    state.counters["ratio"] = peerSeconds > 0 ? subjectSeconds / peerSeconds : 0;
}

} // namespace benchpeer
