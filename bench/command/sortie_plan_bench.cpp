// The automatic sortie plan of ten base cities on the full-size map (460 target nodes and 2000
// road points): the whole PlanSortie, and the meeting-node search with one route search per plan
// against a route search for every pair of node and plan. Both searches must find the same node.
// Counters: per_pair_vs_per_plan (the time ratio), the node found (21, the base city nearest the
// target, which every route passes), the plans and units composed, and the milliseconds of one
// search and of one PlanSortie (the budget is 5).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/march/full_size_map.h"
#include "command/sortie_plan.h"
#include "data/game.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"

namespace sortie_plan_bench {

constexpr int kColumns = 23;  // the full-size map's grid
constexpr int kOwnCities = 22;  // the first row: cities 0-21 are the acting force's
constexpr int kTarget = 22;     // the other force's city at the row's end
constexpr int kPlans = 10;      // from cities 12-21, each a step nearer the target
constexpr int kPlaces = 2500;

// The full-size map with its node-city table: target nodes 0-59 are the cities' own nodes.
std::string MapWithCities() {
    std::string source = FullSizeMapSource();
    for (int n = 0; n < 460; ++n)
        source += "city " + std::to_string(n) + " " + std::to_string(n < CCity::kCount ? n : 65535) + "\n";
    return source;
}

int OfficerOf(int city, int k) { return 100 + 3 * city + k; }

void BuildWorld() {
    CGame& game = GetGameData();
    game.Clear();
    for (int f = 0; f < 2; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].forceId = static_cast<std::uint8_t>(f);
    }
    for (int t = 0; t < 4; ++t) {
        CHeika& h = game.heikas[static_cast<std::size_t>(t)];
        h.id = static_cast<std::uint8_t>(t);
        h.valueD = 10;
        h.codeC = 40;
    }
    for (int c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c < kOwnCities ? 0 : 1);
        city.heiJinkou = 20000;
        city.kin = 100000;
        city.hyourou = 100000;
        city.neighbourCityId.fill(255);
        LinkGridNeighbours(city, kColumns);
        for (int k = 0; k < 3; ++k) {
            CBushou& b = game.bushous[static_cast<std::size_t>(OfficerOf(c, k))];
            b.ClearWithId(OfficerOf(c, k));
            b.state = 3;
            b.post = 12;
            b.gundanId = city.gundanId;
            b.cityId = city.id;
            b.presentCityId = city.id;
            b.locationKind = 1;
            b.ability = {80, 80, 80, 80};
            b.baseAbility = b.ability;
            (void)city.officerLists[CCity::kServingOfficers].Add(b.id);
        }
    }
    for (int f = 0; f < 2; ++f) {
        const int ruler = OfficerOf(f == 0 ? 0 : kTarget, 0);
        game.forces[f].rulerId = static_cast<std::uint16_t>(ruler);
        game.gundans[f].leaderId = static_cast<std::uint16_t>(ruler);
        game.bushous[static_cast<std::size_t>(ruler)].post = 0;
        RebuildForceGundanList(&game.forces[f]);
        RebuildGundanCityList(&game.gundans[f]);
    }
    for (CCity& c : game.cities) RebuildCityRinsetsuList(&c);
}

CCmdShutsujinParam MakePlan() {
    CCmdShutsujinParam plan;
    plan.actingOfficer = OfficerOf(0, 0);
    plan.superior = plan.actingOfficer;
    plan.target.SetCity(&GetGameData().cities[kTarget]);
    for (int k = 0; k < kPlans; ++k) plan.armies[static_cast<std::size_t>(k)].baseCity = kOwnCities - kPlans + k;
    return plan;
}

// The meeting node as the planner defines it: for each base city's node in ascending order, the route of every
// other plan is searched again and must pass it.
int MeetingNodePerPair(const CCmdShutsujinParam& plan) {
    for (int v = 0; v < kPlaces; ++v) {
        const CNode* node = GetNode(static_cast<std::uint32_t>(v));
        const CCity* city = node != nullptr ? GetNodeCity(node) : nullptr;
        if (city == nullptr) continue;
        const bool isBase = std::any_of(plan.armies.begin(), plan.armies.end(),
                                        [city](const CCmdShutsujinArmy& a) { return a.baseCity == city->id; });
        if (!isBase) continue;
        bool all = true;
        for (const CCmdShutsujinArmy& army : plan.armies) {
            if (army.baseCity < 0 || army.baseCity >= CCity::kCount || army.baseCity == v) continue;
            STargetRef from;
            from.SetCity(&GetGameData().cities[static_cast<std::size_t>(army.baseCity)]);
            CNodePath path;
            bool passes = false;
            if (GetRouteDaysTo(&path, from, plan.target) >= 0)
                for (std::uint32_t i = 0; i < path.Count() && !passes; ++i) passes = path.At(i) == node;
            if (!passes) {
                all = false;
                break;
            }
        }
        if (all) return v;
    }
    return -1;
}

void BM_SortiePlanMeetingNode(benchmark::State& state) {
    // The places bind to the city records as the map loads: the world comes first.
    BuildWorld();
    if (!LoadNodeSource(MapWithCities())) {
        state.SkipWithError("the full-size map was refused");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double planTime = 0;
    double perPlanTime = 0;
    double perPairTime = 0;
    int node = -2;
    int plans = 0;
    int units = 0;
    bool same = true;
    for (auto _ : state) {
        CCmdShutsujinParam plan = MakePlan();
        Clock::time_point start = Clock::now();
        plan.PlanSortie(false);
        planTime += std::chrono::duration<double>(Clock::now() - start).count();
        plans = 0;
        units = 0;
        for (int k = 0; k < kSortiePlanArmies; ++k) {
            if (plan.armies[static_cast<std::size_t>(k)].baseCity < 0) continue;
            ++plans;
            units += plan.CountArmyUnits(k);
        }
        // The search itself on the plan as made, each way.
        CCmdShutsujinParam bases = MakePlan();
        start = Clock::now();
        const int perPlan = bases.FindMeetingNode();
        perPlanTime += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        const int perPair = MeetingNodePerPair(bases);
        perPairTime += std::chrono::duration<double>(Clock::now() - start).count();
        same = same && perPlan == perPair;
        node = perPlan;
        benchmark::DoNotOptimize(node);
    }
    if (!same) state.SkipWithError("the two searches found different nodes");
    const double n = static_cast<double>(state.iterations());
    state.counters["per_pair_vs_per_plan"] = perPlanTime > 0 ? perPairTime / perPlanTime : 0.0;
    state.counters["meeting_node"] = node;
    state.counters["plans"] = plans;
    state.counters["units"] = units;
    state.counters["meeting_node_ms"] = n > 0 ? perPlanTime / n * 1000.0 : 0.0;
    state.counters["plan_sortie_ms"] = n > 0 ? planTime / n * 1000.0 : 0.0;
    GetGameData().Clear();
}

BENCHMARK(BM_SortiePlanMeetingNode)->Unit(benchmark::kMillisecond);

}  // namespace sortie_plan_bench
