// Sorting the whole officer table (1300 officers of three forces, a player in one of them) by
// the whereabouts column 127, which compares keys and then city and leader readings, and by
// the plain id column 0, in the same iteration. The counters give each sort's mean time in
// microseconds and the ratio of the whereabouts sort to the id sort.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace {

constexpr std::size_t kHeapRegion = 8u << 20;
constexpr int kCityReadingRow = 5310;
constexpr int kFamilyNameRow = 6535;
constexpr int kNameReadingRow = 10435;

// The region is static, so it is allocated once and outlives the call, as the heap built in it
// must. The benchmark library may run the function several times to settle its iteration count;
// later calls find the tables loaded and return early.
bool AttachTexts() {
    static void* region = std::aligned_alloc(4096, kHeapRegion);
    if (AreTextTablesLoaded()) return true;
    if (region == nullptr || !GetGameHeap().Init(region, kHeapRegion)) return false;
    // Sized to end just past the last name reading, the highest row written below; rows not filled
    // stay empty strings.
    std::vector<std::string> game(kNameReadingRow + CBushou::kCount);
    // Readings run against the ids, city 0 being "city59" and city 59 "city0", so ordering by
    // reading cannot fall out of the id order.
    for (int c = 0; c < 60; ++c) game[static_cast<std::size_t>(kCityReadingRow + c)] = "city" + std::to_string(59 - c);
    for (int n = 0; n < CBushou::kCount; ++n) {
        game[static_cast<std::size_t>(kFamilyNameRow + n)] = "f";
        // Only 97 different readings exist, so officers 0, 97 and 194 all share "r0" and a
        // comparison of readings often meets a tie.
        game[static_cast<std::size_t>(kNameReadingRow + n)] = "r" + std::to_string(n % 97);
    }
    std::string image;
    return databuild::TextContainerImage(game, std::vector<std::string>(999), {}, &image) &&
           AttachTextTables(image.data(), image.size());
}

bool BuildWorld() {
    if (!AttachTexts()) return false;
    CGame& game = GetGameData();
    // City c goes to gundan c % 3, which belongs to the force of the same number: city 21 is in
    // gundan 0 of force 0.
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        game.cities[c].id = static_cast<std::uint8_t>(c);
        game.cities[c].gundanId = static_cast<std::uint8_t>(c % 3);
        game.gundans[c % 3].id = static_cast<std::uint8_t>(c % 3);
        game.gundans[c % 3].forceId = static_cast<std::uint8_t>(c % 3);
        (void)game.gundans[c % 3].cityList.Add(static_cast<std::uint16_t>(c));
    }
    for (std::uint8_t f = 0; f < 3; ++f) {
        game.forces[f].id = f;
        (void)game.forces[f].gundanList.Add(f);
        game.forces[f].rulerId = f;
    }
    for (int id = 0; id < CBushou::kCount; ++id) {
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.state = 3;
        o.post = 12;
        // 7 and 60 have no common factor, so any 60 consecutive ids reach all 60 cities while
        // neighbours in the table lie apart: ids 0, 1, 2 go to cities 0, 7, 14.
        const int city = id * 7 % 60;
        o.cityId = o.presentCityId = static_cast<std::uint8_t>(city);
        o.gundanId = static_cast<std::uint8_t>(city % 3);
        o.locationKind = static_cast<std::uint8_t>(id % 11 == 0 ? 5 : 0);
    }
    game.player.bushouId = 3;
    // Officer 3 is in city 21, hence gundan 0 and force 0. Any other answer means the world was
    // not linked up as intended, and the benchmark is skipped.
    return GetPlayerForceId() == 0;
}

// The list is taken by value, so each sort starts from the caller's table order and the copy is
// made before the clock starts.
double SortMicros(std::vector<CBushou*> list, int column) {
    // The comparer is given no column of its own; it reads the one set here, so this must come
    // before the sort.
    SetBushouSortState(column, 1, -1);
    const auto start = std::chrono::steady_clock::now();
    SortRecordList(list, CompareBushouByColumn);
    benchmark::DoNotOptimize(list.data());
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_SortOfficersWhereaboutsAgainstId(benchmark::State& state) {
    if (!BuildWorld()) {
        state.SkipWithError("no world");
        return;
    }
    std::vector<CBushou*> list;
    for (CBushou& o : GetGameData().bushous) list.push_back(&o);
    double whereabouts = 0;
    double id = 0;
    for (auto _ : state) {
        whereabouts += SortMicros(list, 127);
        id += SortMicros(list, 0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["us127"] = whereabouts / runs;
    state.counters["us0"] = id / runs;
    // Both sums cover the same number of runs, so the ratio of sums equals the ratio of means.
    state.counters["ratio"] = id > 0 ? whereabouts / id : 0;
}
BENCHMARK(BM_SortOfficersWhereaboutsAgainstId)->Unit(benchmark::kMillisecond);

}  // namespace
