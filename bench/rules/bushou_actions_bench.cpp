// The officers' own actions over a generated world of 1000 acting officers in 60 cities, each
// with a market letter for his home city, so that every officer offered chooses an assistant
// among his city's officers, a house and a plan. One iteration is a whole three-day cycle of 27
// hourly slices of 38 officers; the counter gives the worst slice of a cycle (the mean over the cycles run) as a ratio to the 1/30 s frame
// in which the hour handler runs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "rules/bushou_actions.h"
#include "rules/city_lists.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace bushou_actions_bench {

constexpr std::size_t kHeapRegion = 8u << 20;
constexpr int kFamilyNameRow = 6535;
constexpr int kOfficers = 1000;
constexpr int kFirstFreeLetter = 2160;
constexpr double kFrameSeconds = 1.0 / 30.0;

// The heap and the officers' names, once for the program: the text tables live on the heap.
bool AttachNames() {
    static void* region = std::aligned_alloc(4096, kHeapRegion);
    if (AreTextTablesLoaded()) return true;
    if (region == nullptr || !GetGameHeap().Init(region, kHeapRegion)) return false;
    std::vector<std::string> gameTexts(kFamilyNameRow + CBushou::kCount);
    for (std::size_t n = 0; n < CBushou::kCount; ++n) gameTexts[kFamilyNameRow + n] = "Name";
    std::string image;
    return databuild::TextContainerImage(gameTexts, {}, {}, &image) && AttachTextTables(image.data(), image.size());
}

bool BuildWorld() {
    if (!AttachNames()) return false;
    CGame& game = GetGameData();
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c);
        CGundan& gundan = game.gundans[c];
        gundan.id = static_cast<std::uint8_t>(c);
        gundan.forceId = static_cast<std::uint8_t>(c / 4);
        CForce& force = game.forces[c / 4];
        force.id = static_cast<std::uint8_t>(c / 4);
        force.rulerId = static_cast<std::uint16_t>(c / 4 * 4);
    }
    for (std::size_t p = 0; p < 5; ++p) {
        CBehaviorPlan& plan = game.behaviorPlans[p];
        plan.id = static_cast<std::int16_t>(p);
        plan.planKind = 0;
        plan.planByte = {static_cast<std::uint8_t>(p * 20), static_cast<std::uint8_t>(p * 3)};
        plan.planCode = 255;
    }
    // Ids 700-849 are the registered officers, whose names live elsewhere: leave them out.
    int placed = 0;
    game.officerList.Clear();
    for (int id = 0; id < CBushou::kCount && placed < kOfficers; ++id) {
        if (id >= 700 && id < 850) continue;
        CBushou& o = game.bushous[static_cast<std::size_t>(id)];
        o.ClearWithId(id);
        o.kind = 0;
        o.state = 3;
        o.post = 12;
        const int city = placed % CCity::kCount;
        o.cityId = o.presentCityId = static_cast<std::uint8_t>(city);
        o.gundanId = static_cast<std::uint8_t>(city);
        o.locationKind = 0;
        o.ability = {static_cast<std::uint8_t>(30 + id % 70), 60, 60, 60};
        o.baseAbility = o.ability;
        o.condition = 0;
        o.kizunaPartnerId.fill(-1);
        o.kizunaId.fill(255);
        const int letterId = kFirstFreeLetter + placed;
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
        letter.id = static_cast<std::uint16_t>(letterId);
        letter.Clear();
        letter.letterKind = 0;
        letter.targetWord = {-1, static_cast<std::int16_t>(city), -1, -1};
        letter.goalWord = {1000, -1};
        letter.bushouId[0] = static_cast<std::int16_t>(id);
        o.ninmujouId = static_cast<std::int16_t>(letterId);
        (void)game.officerList.Add(static_cast<std::uint16_t>(id));
        ++placed;
    }
    RebuildAllCityLists();
    return placed == kOfficers;
}

void BM_BushouActionCycle(benchmark::State& state) {
    if (!BuildWorld()) {
        state.SkipWithError("the world could not be built");
        return;
    }
    CGame& game = GetGameData();
    game.state.dayCount = 0;
    BuildBushouActionOrder();
    state.counters["slice_size"] = game.state.actionSliceSize;
    double worstSum = 0;
    double works = 0;
    for (auto _ : state) {
        game.state.dayCount = 0;
        game.state.hour = 0;
        BuildBushouActionOrder();
        double worst = 0;
        for (int slice = 0; slice < 27; ++slice) {
            game.state.dayCount = static_cast<std::uint16_t>(slice / 24);
            game.state.hour = static_cast<std::uint8_t>(slice % 24);
            const auto start = std::chrono::steady_clock::now();
            RunBushouActionSlice(GetBushouActionContext());
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, spent.count());
        }
        worstSum += worst;
        for (const CBushou& officer : game.bushous) works += officer.behaviorId >= 0 ? 1.0 : 0.0;
    }
    state.counters["busy_officers_per_cycle"] = works / static_cast<double>(state.iterations());
    state.counters["worst_slice_per_frame"] = worstSum / static_cast<double>(state.iterations()) / kFrameSeconds;
}
BENCHMARK(BM_BushouActionCycle)->Unit(benchmark::kMillisecond);

}  // namespace bushou_actions_bench
