// The blood-relation page's father list: every one of the 1299 other officers tested as the
// father of one registered officer who has a mother, a spouse and a sworn group of twenty, so that
// each test walks the sworn brothers. The counter gives one whole list as a ratio to the 1/30 s
// frame in which the page builds it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_kinship.h"
#include "editor/ketsuen_page.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace {

constexpr std::size_t kKinBenchHeap = 8u << 20;
constexpr int kKinBenchFamilyNameRow = 6535;
constexpr double kKinBenchFrameSeconds = 1.0 / 30.0;
constexpr int kKinBenchOfficer = 700;

bool AttachKinBenchNames() {
    static void* region = std::aligned_alloc(4096, kKinBenchHeap);
    if (AreTextTablesLoaded()) return true;
    if (region == nullptr || !GetGameHeap().Init(region, kKinBenchHeap)) return false;
    std::vector<std::string> gameTexts(kKinBenchFamilyNameRow + CBushou::kCount);
    for (std::size_t n = 0; n < CBushou::kCount; ++n) gameTexts[kKinBenchFamilyNameRow + n] = "Name";
    std::string image;
    return databuild::TextContainerImage(gameTexts, {}, {}, &image) && AttachTextTables(image.data(), image.size());
}

// 1300 officers in use: historical men and women of many ages and families, and 150 registered.
bool BuildKinBenchWorld() {
    if (!AttachKinBenchNames()) return false;
    ResetEditData();
    EditData& data = GetEditData();
    for (int n = 0; n < CEntryBushou::kRegisteredCount; ++n) {
        CEntryBushou& e = data.entries[static_cast<std::size_t>(n)];
        e.SetFamilyName("Li");
        e.SetGivenName("Wu");
        e.sex = static_cast<std::uint8_t>(n % 2);
        e.birthYear = static_cast<std::uint16_t>(150 + n % 60);
        e.thirdYear = 260;
        e.familyHeadId = static_cast<std::int16_t>(kKinBenchOfficer + n);
    }
    CEntryBushou& a = data.entries[0];
    a.sex = 0;
    a.birthYear = 200;
    a.motherId = 701;
    a.spouseId = 703;
    a.swornGroupId = 900;
    CGame& game = GetGameData();
    (void)ApplyEntryBushouToGame();
    for (int id = 0; id < CBushou::kCount; ++id) {
        if (id >= CEntryBushou::kFirstRegisteredId && id < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount) continue;
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.kind = static_cast<std::uint8_t>(id % 4);
        o.sex = static_cast<std::uint8_t>(id % 3 == 0 ? 1 : 0);
        o.birthYear = static_cast<std::uint16_t>(140 + id % 70);
        o.thirdYear = 250;
        o.familyHeadId = static_cast<std::int16_t>(id % 200);
        o.fatherId = static_cast<std::int16_t>(id > 200 ? id % 200 : -1);
        o.swornGroupId = static_cast<std::int16_t>(id >= 900 && id < 920 ? 900 : -1);
    }
    return true;
}

void BM_EntryFatherCandidates(benchmark::State& state) {
    if (!BuildKinBenchWorld()) {
        state.SkipWithError("the world could not be built");
        return;
    }
    double spentSum = 0.0;
    int accepted = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        accepted = 0;
        for (int b = 0; b < CBushou::kCount; ++b) accepted += IsRelationCandidate(kEntryRelationFather, kKinBenchOfficer, b) ? 1 : 0;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        spentSum += spent.count();
        benchmark::DoNotOptimize(accepted);
    }
    state.counters["accepted"] = accepted;
    state.counters["list_per_frame"] = spentSum / static_cast<double>(state.iterations()) / kKinBenchFrameSeconds;
}
BENCHMARK(BM_EntryFatherCandidates)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The blood-relation page's five candidate lists for one registered officer, as its choose
// buttons build them, as a ratio to the frame.
void BM_KetsuenCandidateLists(benchmark::State& state) {
    if (!BuildKinBenchWorld()) {
        state.SkipWithError("the world could not be built");
        return;
    }
    double spentSum = 0.0;
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        listed = 0;
        for (int row = 0; row < kKetsuenRows; ++row) listed += KetsuenCandidates(row, kKinBenchOfficer).size();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        spentSum += spent.count();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["lists_per_frame"] = spentSum / static_cast<double>(state.iterations()) / kKinBenchFrameSeconds;
}
BENCHMARK(BM_KetsuenCandidateLists)->Unit(benchmark::kMillisecond);

}  // namespace
