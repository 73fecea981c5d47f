// The January driver's officer steps over 1300 officers: every serving officer's gauge, then the
// debut scan, in which each of the 200 officers whose year has come walks all 1300 for his
// serving relatives (a father, a ruling sibling or none) before he is placed. The reference is the
// gauge pass alone. The world is restored outside the timing after every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "rules/city_lists.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "turn/january_officers.h"

namespace {

constexpr std::size_t kCities = 20;
constexpr std::size_t kForces = 4;
constexpr std::size_t kNewcomers = 200;
constexpr int kYear = 200;
constexpr std::size_t kFamilyNameRow = 6535;

std::vector<unsigned char> g_heap;
std::vector<CBushou> g_saved;

// Every officer has a name, so that his record counts as in use.
bool AttachNames() {
    if (g_heap.empty()) {
        g_heap.resize(8u << 20);
        if (!GetGameHeap().Init(g_heap.data(), g_heap.size())) return false;
    }
    std::vector<std::string> texts(kFamilyNameRow + CBushou::kCount);
    for (std::size_t n = 0; n < CBushou::kCount; ++n) texts[kFamilyNameRow + n] = "Name";
    std::string image;
    return databuild::TextContainerImage(texts, {}, {}, &image) && AttachTextTables(image.data(), image.size());
}

// Four forces of five cities each; officers 0-3 rule them. The last 200 have not appeared, their
// year has come: a third have a serving father, a third a father shared with a ruler, the rest no
// one.
void BuildWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    game.state.startYear = kYear;
    for (std::size_t f = 0; f < kForces; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.forces[f].rulerId = static_cast<std::uint16_t>(f);
        game.gundans[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].forceId = static_cast<std::uint8_t>(f);
        game.gundans[f].leaderId = static_cast<std::int16_t>(f);
    }
    for (std::size_t c = 0; c < kCities; ++c) {
        game.cities[c].id = static_cast<std::uint8_t>(c);
        game.cities[c].gundanId = static_cast<std::uint8_t>(c % kForces);
    }
    const std::size_t serving = CBushou::kCount - kNewcomers;
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& o = game.bushous[n];
        o.ClearWithId(static_cast<int>(n));
        o.kind = 0;
        o.sex = 0;
        o.birthYear = static_cast<std::uint16_t>(150 + n % 40);
        o.baseAbility.fill(50);
        o.ability.fill(50);
        o.kizunaPartnerId.fill(-1);
        o.kizunaId.fill(0xFF);
        const std::size_t city = n % kCities;
        o.cityId = static_cast<std::uint8_t>(city);
        o.presentCityId = static_cast<std::uint8_t>(city);
        o.locationKind = 0;
        o.gauge = static_cast<std::uint8_t>(n % 256);
        if (n < serving) {
            o.state = 3;
            o.post = n < kForces ? 0 : 12;
            o.gundanId = game.cities[city].gundanId;
            o.fatherId = n < kForces ? static_cast<std::int16_t>(serving - 1 - n) : -1;
        } else {
            o.state = 0;
            o.post = 16;
            o.secondYear = kYear;
            const std::size_t k = n - serving;
            if (k % 3 == 0) o.fatherId = static_cast<std::int16_t>(kForces + k);
            if (k % 3 == 1) o.fatherId = static_cast<std::int16_t>(serving - 1 - k % kForces);
        }
    }
    for (std::size_t f = 0; f < kForces; ++f) game.bushous[serving - 1 - f].state = 5;  // the rulers' fathers
    RebuildRuntimeLists();
    for (std::size_t c = 0; c < kCities; ++c) RebuildCityLists(&game.cities[c]);
    g_saved.assign(game.bushous.begin(), game.bushous.end());
}

void Restore() {
    CGame& game = GetGameData();
    std::copy(g_saved.begin(), g_saved.end(), game.bushous.begin());
    RebuildRuntimeLists();
    for (std::size_t c = 0; c < kCities; ++c) RebuildCityLists(&game.cities[c]);
}

void BM_JanuaryOfficerSteps(benchmark::State& state) {
    if (!AttachNames()) {
        state.SkipWithError("the officer names did not attach");
        return;
    }
    BuildWorld();
    for (auto _ : state) {
        RaiseServingGauges();
        ProcessBushouDebut();
        state.PauseTiming();
        Restore();
        state.ResumeTiming();
    }
    ReleaseTextTables();
}
BENCHMARK(BM_JanuaryOfficerSteps)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_ServingGaugePassReference(benchmark::State& state) {
    BuildWorld();
    for (auto _ : state) {
        RaiseServingGauges();
        benchmark::DoNotOptimize(GetGameData().bushous[0].gauge);
    }
}
BENCHMARK(BM_ServingGaugePassReference)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
