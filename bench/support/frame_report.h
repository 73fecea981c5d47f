// The report the per-step benches share: the times of the measured passes (in milliseconds)
// sorted, and their median and worst written as counters, in milliseconds and as ratios to the
// 33 ms frame, and, where the step has a budget of its own, as ratios to that budget too.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bench {

inline constexpr double kReportFrameMs = 33.0;   // a frame at 30 frames a second
inline constexpr double kReportMapBudgetMs = 2.0;  // the strategic map's whole CPU a frame, headless

struct SPassSpread {
    double median = 0.0;
    double worst = 0.0;
};

// Sorts `passes` and sets median_ms, worst_ms, median_of_frame and worst_of_frame; with a budget
// name, also median_of_<name> and worst_of_<name> against budgetMs. An empty set reports zeros.
inline SPassSpread ReportPasses(benchmark::State& state, std::vector<double>& passes, const char* budgetName = nullptr,
                                double budgetMs = 0.0) {
    std::sort(passes.begin(), passes.end());
    SPassSpread spread;
    if (!passes.empty()) {
        spread.median = passes[passes.size() / 2];
        spread.worst = passes.back();
    }
    state.counters["median_ms"] = spread.median;
    state.counters["worst_ms"] = spread.worst;
    state.counters["median_of_frame"] = spread.median / kReportFrameMs;
    state.counters["worst_of_frame"] = spread.worst / kReportFrameMs;
    if (budgetName != nullptr && budgetMs > 0.0) {
        state.counters[std::string("median_of_") + budgetName] = spread.median / budgetMs;
        state.counters[std::string("worst_of_") + budgetName] = spread.worst / budgetMs;
    }
    return spread;
}

}  // namespace bench
