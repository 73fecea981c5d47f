// The hour handlers over a game month of the demo scenario: from the second hour of a new game
// to hour 0 of day 30 (30 x 24 hours, with the daily work of days 1-30 and the month driver of
// day 30), the clock at the top speed so that every pass begins an hour. Each iteration starts
// the scenario anew; the time of every hour is taken on its own, and the median and the worst
// of them are reported beside the time of the month.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/hour_handlers.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "engine/system/system.h"
#include "rules/game_start.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace {

constexpr std::size_t kSystemBlock = 16u << 20;
constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kHoursPerMonth = kDaysPerMonth * kHoursPerDay;

// The demo archive built into a folder of its own, opened with its texts.
struct DemoWorld {
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    void* region = nullptr;
    std::string folder;

    bool Build(std::string* error) {
        block = std::aligned_alloc(64, kSystemBlock);
        region = std::aligned_alloc(4096, kHeapRegion);
        if (block == nullptr || region == nullptr) return false;
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system = vhgl::CreateSystem(block, kSystemBlock, &params);
        if (system == nullptr || !GetGameHeap().Init(region, kHeapRegion)) return false;
        std::string pattern = (std::filesystem::temp_directory_path() / "zorel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return false;
        folder = pattern;
        const std::string demo = (std::filesystem::path(__FILE__).parent_path() / "../../demo").lexically_normal();
        if (!databuild::BuildDemoArchive(demo, folder, error)) return false;
        SetDataArchiveFolder(folder);
        return InitDataArchive() && LoadTextTables();
    }
    ~DemoWorld() {
        ResetGameData();
        ReleaseTextTables();
        ShutdownDataArchive();
        SetDataArchiveFolder(".");
        GetGameHeap().Detach();
        if (system != nullptr) system->Release();
        std::free(region);
        std::free(block);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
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

}  // namespace
