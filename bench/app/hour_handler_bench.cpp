// The hour handlers over a game month of the demo scenario: from the second hour of a new game
// to hour 0 of day 30 (30 x 24 hours, with the daily work of days 1-30 and the month driver of
// day 30), the clock at the top speed so that every pass begins an hour. Each iteration starts
// the scenario anew; the time of every hour is taken on its own, and the median and the worst
// of them are reported beside the time of the month.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/hour_handlers.h"
#include "bench/support/archive_world.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "rules/game_start.h"
#include "tests/support/demo_folder.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace hour_handler_bench {

constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kHoursPerMonth = kDaysPerMonth * kHoursPerDay;

// The demo archive in the world's folder, opened with its texts; the game data and the texts
// are given back before the world goes.
class DemoWorld {
public:
    DemoWorld() = default;
    DemoWorld(const DemoWorld&) = delete;
    DemoWorld& operator=(const DemoWorld&) = delete;
    ~DemoWorld() {
        ResetGameData();
        ReleaseTextTables();
    }

    bool Build(std::string* error) {
        if (!world_.Build(kHeapRegion)) return false;
        const std::string& demo = zorel::test::DemoFolder();
        return databuild::BuildDemoArchive(demo, world_.Folder(), error) && world_.OpenArchive() && LoadTextTables();
    }

private:
    bench::ArchiveWorld world_;
};

// A new game of scenario 0 at its first hour, the clock at the top speed.
bool StartScenario0() {
    if (!StartNewGame(0)) return false;
    CGame& game = GetGameData();
    game.BeginScenario(game.scenario.GetId(), game.scenario.GetStartYear(), game.scenario.GetStartMonth());
    game.state.speed = 2;
    return game.AdvanceClock() == 0;
}

void BM_HourHandlersOverAMonth(benchmark::State& state) {
    DemoWorld world;
    std::string error;
    if (!world.Build(&error)) {
        state.SkipWithError(("cannot open the demo data: " + error).c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> hours;
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = StartScenario0();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("scenario 0 does not start");
            return;
        }
        CGame& game = GetGameData();
        for (int n = 0; n < kHoursPerMonth; ++n) {
            const int hour = game.AdvanceClock();
            const Clock::time_point start = Clock::now();
            RunClockHour(hour);
            hours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        if (game.GetDayCount() != kDaysPerMonth || game.state.hour != 0) {
            state.SkipWithError("the month did not end at hour 0 of day 30");
            return;
        }
    }
    if (hours.empty()) return;
    const auto middle = hours.begin() + static_cast<std::ptrdiff_t>(hours.size() / 2);
    std::nth_element(hours.begin(), middle, hours.end());
    state.counters["hour_median_us"] = *middle;
    state.counters["hour_worst_us"] = *std::max_element(hours.begin(), hours.end());
    state.counters["hours"] = static_cast<double>(hours.size());
}

BENCHMARK(BM_HourHandlersOverAMonth)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace hour_handler_bench
