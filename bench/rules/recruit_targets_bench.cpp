// The recruiting targets and the transfer candidates over a whole land: two forces of 650
// officers each hold the even and the odd cities, every city next to its two neighbours, so that
// the recruiting targets of the first force read every officer of the second and its transfer
// candidates every officer of its own: 1300 officers per pair of calls. Timed in the same run as
// a plain pass over the same records (each serving officer's state, kind and force). Beside it
// the test of one officer against the recruiting targets, timed against listing and searching them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/recruit_targets.h"
#include "rules/transfer_rules.h"

namespace recruit_targets_bench {

constexpr int kRuler = 0;

void BuildLand() {
    CGame& game = GetGameData();
    for (std::size_t f = 0; f < 2; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.forces[f].rulerId = static_cast<std::uint16_t>(f);
        game.gundans[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].forceId = static_cast<std::uint8_t>(f);
        game.gundans[f].leaderId = static_cast<std::uint16_t>(f);
    }
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c % 2);
        city.neighbourCityId.fill(0xFF);
        city.neighbourCityId[0] = static_cast<std::uint8_t>((c + CCity::kCount - 1) % CCity::kCount);
        city.neighbourCityId[1] = static_cast<std::uint8_t>((c + 1) % CCity::kCount);
        for (auto& list : city.officerLists) list.Clear();
    }
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = 3;
        officer.post = n < 2 ? 0 : 12;
        officer.gundanId = static_cast<std::uint8_t>(n % 2);
        officer.cityId = static_cast<std::uint8_t>(n % CCity::kCount);
        officer.locationKind = 0;
        (void)game.cities[n % CCity::kCount].officerLists[CCity::kServingOfficers].Add(officer.id);
    }
    game.cities[0].taishuId = kRuler;
}

// Each serving officer's state, kind and force read; the other force's collected as targets,
// the own force's as candidates.
std::size_t PlainPass(std::vector<CBushou*>& targets, std::vector<CBushou*>& candidates) {
    CGame& game = GetGameData();
    targets.clear();
    candidates.clear();
    for (CCity& city : game.cities) {
        for (const std::uint16_t id : city.officerLists[CCity::kServingOfficers]) {
            CBushou& o = game.bushous[id];
            if (o.state == 6 || o.state == 7 || (o.kind >= 6 && o.kind <= 10)) continue;
            if (o.gundanId >= CGundan::kCount) continue;
            (game.gundans[o.gundanId].forceId == 0 ? candidates : targets).push_back(&o);
        }
    }
    return targets.size() + candidates.size();
}

void BM_TouyouTargetsAndIdouCandidatesVsPlainPass(benchmark::State& state) {
    BuildLand();
    std::vector<CBushou*> targets;
    std::vector<CBushou*> candidates;
    std::vector<CCity*> ownCities;
    for (CCity& city : GetGameData().cities)
        if (city.id % 2 == 0) ownCities.push_back(&city);
    std::vector<CBushou*> plainTargets;
    std::vector<CBushou*> plainCandidates;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration plainTime{};
    std::size_t read = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ListTouyouTargets(targets, kRuler, true);
        ListIdouCandidates(candidates, kRuler, ownCities);
        const Clock::time_point middle = Clock::now();
        read = PlainPass(plainTargets, plainCandidates);
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        plainTime += end - middle;
        benchmark::DoNotOptimize(targets.data());
        benchmark::DoNotOptimize(candidates.data());
        benchmark::DoNotOptimize(plainTargets.data());
    }
    if (targets.size() + 1 != plainTargets.size()) {  // the other ruler is never a target
        state.SkipWithError("the recruiting targets and the plain pass disagree");
        return;
    }
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double plain = std::chrono::duration<double>(plainTime).count();
    state.counters["lists_vs_plain_pass"] = plain > 0 ? ours / plain : 0.0;
    state.counters["targets"] = static_cast<double>(targets.size());
    state.counters["candidates"] = static_cast<double>(candidates.size());
    state.counters["records_plain"] = static_cast<double>(read);
}
BENCHMARK(BM_TouyouTargetsAndIdouCandidatesVsPlainPass)->Unit(benchmark::kMicrosecond);

// The daily check of a recruiting letter: whether one officer is among the targets, asked of the
// walk itself, timed in the same run as listing the targets and searching the list for him. The
// officer asked for is the last target listed, so that both go over every list.
void BM_TouyouTargetTestVsListAndSearch(benchmark::State& state) {
    BuildLand();
    std::vector<CBushou*> targets;
    ListTouyouTargets(targets, kRuler, true);
    if (targets.empty()) {
        state.SkipWithError("the land has no recruiting targets");
        return;
    }
    const int wanted = static_cast<int>(targets.back()->id);
    const int ownOfficer = 2;  // of the ruler's own force: never a target
    using Clock = std::chrono::steady_clock;
    Clock::duration testTime{};
    Clock::duration listTime{};
    bool tested = false;
    bool searched = false;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        tested = IsTouyouTarget(kRuler, true, wanted, false) && !IsTouyouTarget(kRuler, true, ownOfficer, false);
        const Clock::time_point middle = Clock::now();
        ListTouyouTargets(targets, kRuler, true);
        const auto has = [&targets](int id) {
            return std::any_of(targets.begin(), targets.end(), [id](const CBushou* b) { return static_cast<int>(b->id) == id; });
        };
        searched = has(wanted);
        ListTouyouTargets(targets, kRuler, true);
        searched = searched && !has(ownOfficer);
        const Clock::time_point end = Clock::now();
        testTime += middle - start;
        listTime += end - middle;
        benchmark::DoNotOptimize(tested);
        benchmark::DoNotOptimize(searched);
    }
    if (!tested || !searched) {
        state.SkipWithError("the test and the search of the list disagree");
        return;
    }
    const double test = std::chrono::duration<double>(testTime).count();
    const double list = std::chrono::duration<double>(listTime).count();
    state.counters["test_vs_list_and_search"] = list > 0 ? test / list : 0.0;
}
BENCHMARK(BM_TouyouTargetTestVsListAndSearch)->Unit(benchmark::kMicrosecond);

}  // namespace recruit_targets_bench
