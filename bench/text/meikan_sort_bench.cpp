// The officer encyclopaedia's sort: the 1300 officers of the first scenario, one in three
// unlocked, sorted by each header of the list (with the locked ones moved after the unlocked),
// as the list does on a header click. The counters give the slowest header's mean time and its
// share of a 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/officer_meikan.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace {

constexpr std::size_t kMeikanBenchHeap = 8u << 20;
constexpr int kMeikanBenchFamilyRow = 6535;
constexpr int kMeikanBenchReadingRow = 10435;
constexpr double kMeikanBenchFrameMicros = 33000.0;
// The list's headers, 30-33 standing for the four abilities.
constexpr int kMeikanBenchHeaders[] = {5, 6, 30, 31, 32, 33, 18, 20, 11};

bool MeikanBenchWorld() {
    static void* region = std::aligned_alloc(4096, kMeikanBenchHeap);
    // Heap and texts are set up only when no tables are loaded yet, while the officer records
    // further down are rewritten on every call.
    if (!AreTextTablesLoaded()) {
        if (region == nullptr || !GetGameHeap().Init(region, kMeikanBenchHeap)) return false;
        std::vector<std::string> game(kMeikanBenchReadingRow + CBushou::kCount);
        for (int n = 0; n < CBushou::kCount; ++n) {
            // 37 shares no factor with 1300, so every officer gets a different name in scattered
            // order: officers 0, 1, 2 are "n0", "n37", "n74".
            game[static_cast<std::size_t>(kMeikanBenchFamilyRow + n)] = "n" + std::to_string(n * 37 % 1300);
            // Readings repeat every 211 officers, so officers 0 and 211 both have "r0" and sorts
            // meet equal keys.
            game[static_cast<std::size_t>(kMeikanBenchReadingRow + n)] = "r" + std::to_string(n * 53 % 211);
        }
        static std::string image;
        if (!databuild::TextContainerImage(game, std::vector<std::string>(999), {}, &image) ||
            !AttachTextTables(image.data(), image.size()))
            return false;
    }
    CGame& data = GetGameData();
    for (int id = 0; id < CBushou::kCount; ++id) {
        CBushou& o = data.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.kind = static_cast<std::uint8_t>(id % 4);
        o.state = 0;
        // Each ability lands in 1 to 100 and steps differently with the id: officer 15 gets 1 +
        // 105 % 100 = 6 for the first and 1 + 120 % 100 = 21 for the second.
        for (std::size_t a = 0; a < 4; ++a) o.baseAbility[a] = static_cast<std::uint8_t>(1 + (id * (7 + a)) % 100);
        // Ids divisible by 3 get the flag. The others are cleared explicitly, so flags left from
        // an earlier run do not change the mix.
        GetPlayRecord().bushouFlag[static_cast<std::size_t>(id)] = id % 3 == 0 ? 1 : 0;
    }
    return true;
}

void BM_MeikanSortEachHeader(benchmark::State& state) {
    if (!MeikanBenchWorld()) {
        state.SkipWithError("no world");
        return;
    }
    int chosen = -1;
    int top = -1;
    // The rows are built once, outside the loop, so building them is not part of any measured
    // time. The two output positions are not used afterwards.
    const std::vector<CBushou*> rows = BuildMeikanRows(&chosen, &top);
    std::vector<double> micros(std::size(kMeikanBenchHeaders), 0.0);
    for (auto _ : state) {
        for (std::size_t h = 0; h < std::size(kMeikanBenchHeaders); ++h) {
            // Every header sorts a fresh copy in the built order. Reusing one vector would hand
            // each header the order left by the one before, and the times would depend on the
            // sequence of headers. The copy is made before the clock starts.
            std::vector<CBushou*> sorted = rows;
            const auto start = std::chrono::steady_clock::now();
            SortMeikanRows(sorted, MeikanValueColumn(kMeikanBenchHeaders[h]), 1);
            benchmark::DoNotOptimize(sorted.data());
            micros[h] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
    }
    const double runs = static_cast<double>(state.iterations());
    // The largest total divided by the runs is the mean of the slowest header, not the worst
    // single sort, so one slow outlier is averaged out.
    const double slowest = *std::max_element(micros.begin(), micros.end()) / runs;
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["us_slowest"] = slowest;
    // A slowest mean of 3300 microseconds gives a share of 0.1.
    state.counters["frame_share"] = slowest / kMeikanBenchFrameMicros;
    for (std::size_t h = 0; h < std::size(kMeikanBenchHeaders); ++h)
        state.counters["us" + std::to_string(kMeikanBenchHeaders[h])] = micros[h] / runs;
}
BENCHMARK(BM_MeikanSortEachHeader)->Unit(benchmark::kMillisecond);

}  // namespace
