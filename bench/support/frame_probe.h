// What one measured frame cost the calling thread: its CPU time, the wall time around it, and the
// page faults and forced switches the kernel counted for the thread meanwhile. A frame whose wall
// time runs far past its CPU time was preempted; one with many faults first touched its memory.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct SFrameSample {
    double cpu = 0.0;
    double wall = 0.0;
    long faults = 0;
    long switches = 0;
};

class CFrameProbe {
public:
    void Begin() {
        getrusage(RUSAGE_THREAD, &usage_);
        wall_ = Seconds(CLOCK_MONOTONIC);
        cpu_ = Seconds(CLOCK_THREAD_CPUTIME_ID);
    }
    // The CPU clock is read first here and last in Begin, so the other readings stay outside it.
    [[nodiscard]] SFrameSample End() const {
        const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double wall = Seconds(CLOCK_MONOTONIC);
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {cpu - cpu_, wall - wall_, (usage.ru_minflt + usage.ru_majflt) - (usage_.ru_minflt + usage_.ru_majflt),
                usage.ru_nivcsw - usage_.ru_nivcsw};
    }

private:
    static double Seconds(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    double cpu_ = 0.0;
    double wall_ = 0.0;
    rusage usage_{};
};

// median_vs_<name> and worst_vs_<name>: the median and the worst CPU time of a frame against the
// budget; of the worst frame, worst_frame its index, worst_wall_vs_<name> its wall time against the
// budget, worst_faults and worst_switches what the kernel counted in it.
inline void ReportFrameSamples(benchmark::State& state, const std::vector<SFrameSample>& samples, double budgetSeconds,
                               const std::string& name) {
    if (samples.empty()) return;
    std::vector<double> cpu;
    cpu.reserve(samples.size());
    for (const SFrameSample& s : samples) cpu.push_back(s.cpu);
    std::sort(cpu.begin(), cpu.end());
    const auto worst = std::max_element(samples.begin(), samples.end(),
                                        [](const SFrameSample& a, const SFrameSample& b) { return a.cpu < b.cpu; });
    state.counters["median_vs_" + name] = cpu[cpu.size() / 2] / budgetSeconds;
    state.counters["worst_vs_" + name] = worst->cpu / budgetSeconds;
    state.counters["worst_wall_vs_" + name] = worst->wall / budgetSeconds;
    state.counters["worst_frame"] = static_cast<double>(worst - samples.begin());
    state.counters["worst_faults"] = static_cast<double>(worst->faults);
    state.counters["worst_switches"] = static_cast<double>(worst->switches);
}

}  // namespace bench
