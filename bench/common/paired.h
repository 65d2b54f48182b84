// Shared by the benchmarks that time a baseline and the measured code in
// the same run: the clocks, the median, and the alternating comparison.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Single-thread comparisons count the thread's CPU time, which a busy
// machine disturbs less than the wall clock; cross-thread ones need the
// wall clock, since waiting for the other thread is what they measure.
// Reading the CPU clock can take microseconds on a virtual machine, so the
// batches are long.
struct CpuClock {
    using duration = std::chrono::nanoseconds;
    static std::chrono::time_point<CpuClock, duration> now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::chrono::time_point<CpuClock, duration>(duration(ts.tv_sec * 1000000000LL + ts.tv_nsec));
    }
};
using WallClock = std::chrono::steady_clock;

// Times `baseline` and `measured` batches alternately and reports both per
// operation ("baseline_ns" and `measuredName`) and their ratio: the median
// of the per-round ratios, which a load spike on a shared machine moves
// less than the ratio of the sums.
template <class Clock, class Base, class Measured>
void compare(benchmark::State& state, long batch, const std::string& measuredName, Base&& baseline,
             Measured&& measured)
{
    std::vector<double> baseNs, measuredNs, ratios;
    for (auto _ : state) {
        auto t0 = Clock::now();
        baseline();
        auto t1 = Clock::now();
        measured();
        auto t2 = Clock::now();
        double b = std::chrono::duration<double, std::nano>(t1 - t0).count() / batch;
        double m = std::chrono::duration<double, std::nano>(t2 - t1).count() / batch;
        baseNs.push_back(b);
        measuredNs.push_back(m);
        ratios.push_back(m / b);
    }
    state.counters["baseline_ns"] = median(baseNs);
    state.counters[measuredName] = median(measuredNs);
    state.counters["ratio"] = median(ratios);
}

} // namespace benchsupport
