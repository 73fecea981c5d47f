// The computer forces' campaign (PlanCampaign), relief (PlanSortie) and road-guard (PlanSortieB)
// handlers in a full-size world: 60 forces, one city each on the full-size map (every other grid
// node of the lower rows belongs to the city above it), five officers in every city and all 1000
// army records on the map: 330 hostile armies bound for the cities of the third row, that row's
// own armies out attacking, the others guards and armies moving home. With every army record in
// use a sortie finds no record for a new army and ends there; the armies turned by the relief are
// counted. The campaign runs once for each force whose campaign day it is, the relief and the
// road guards for each force of the threatened row; the sorts of their lists are also timed
// alone, with each element's keys taken once before the sort against keys asked at every
// comparison. Counters: the median call of each handler in milliseconds, and per handler the
// time of the sort with keys taken once over the time with keys asked at every comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/march/full_size_map.h"
#include "command/force_ai.h"
#include "command/force_ai_campaign.h"
#include "command/force_ai_military_rules.h"
#include "command/force_ai_orderings.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "rules/list_sort.h"
#include "tests/support/march_armies.h"

namespace military_plans_bench {

constexpr int kColumns = 23;  // the full-size map's grid
constexpr int kRows = 20;
constexpr int kOfficersPerCity = 5;
constexpr int kFirstCityOfficer = 1000;  // officers 0-999 lead the armies
constexpr int kCampaignDay = 402;
// Armies on the map: every army record.
constexpr int kFieldArmies = CGunzei::kCount;
using Clock = std::chrono::steady_clock;
int g_unlaunched = 0;

int CityOfficer(int city, int k) { return kFirstCityOfficer + city * kOfficersPerCity + k; }
int NodeX(int node) { return 10000 + 20000 * (node % kColumns); }
int NodeZ(int node) { return 10000 + 20000 * (node / kColumns) + (node % kColumns % 3) * 700; }

// Nodes 0-59 are the cities'; a lower node belongs to the city of its column in the third row.
int CityOfNode(int node) {
    if (node < CCity::kCount) return node;
    const int city = 2 * kColumns + node % kColumns;
    return city < CCity::kCount ? city : 65535;
}

std::string MapWithCities() {
    std::string source = FullSizeMapSource();
    for (int n = 0; n < kColumns * kRows; ++n) source += "city " + std::to_string(n) + " " + std::to_string(CityOfNode(n)) + "\n";
    return source;
}

void AddOfficer(int id, int city, int post) {
    CGame& game = GetGameData();
    CBushou& b = game.bushous[static_cast<std::size_t>(id)];
    b.ClearWithId(id);
    b.state = 3;
    b.post = static_cast<std::uint8_t>(post);
    b.gundanId = static_cast<std::uint8_t>(city);
    b.cityId = static_cast<std::uint8_t>(city);
    b.presentCityId = static_cast<std::uint8_t>(city);
    b.locationKind = 0;
    b.ability = {70, 70, 70, 70};
    b.baseAbility = b.ability;
    (void)game.cities[static_cast<std::size_t>(city)].officerLists[CCity::kServingOfficers].Add(b.id);
}

void BuildCities() {
    CGame& game = GetGameData();
    game.Clear();
    game.state.option[0] = 2;
    for (int t = 0; t < 4; ++t) {
        CHeika& h = game.heikas[static_cast<std::size_t>(t)];
        h.id = static_cast<std::uint8_t>(t);
        h.valueD = 10;
        h.codeC = 40;
    }
    for (int c = 0; c < CCity::kCount; ++c) {
        CForce& force = game.forces[static_cast<std::size_t>(c)];
        force.id = static_cast<std::uint8_t>(c);
        CGundan& corps = game.gundans[static_cast<std::size_t>(c)];
        corps.id = static_cast<std::uint8_t>(c);
        corps.forceId = static_cast<std::uint8_t>(c);
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c);
        city.heiJinkou = c % 2 == 0 ? 40000 : 3000 + 500 * (c % 7);
        city.kin = 100000;
        city.hyourou = 200000;
        city.neighbourCityId.fill(255);
        LinkGridNeighbours(city, kColumns);
        for (int k = 0; k < kOfficersPerCity; ++k) AddOfficer(CityOfficer(c, k), c, k == 0 ? 0 : 12);
        force.rulerId = static_cast<std::uint16_t>(CityOfficer(c, 0));
        corps.leaderId = force.rulerId;
        city.taishuId = static_cast<std::int16_t>(force.rulerId);
    }
    for (CForce& f : game.forces) RebuildForceGundanList(&f);
    for (CGundan& g : game.gundans)
        if (g.forceId < CForce::kCount) RebuildGundanCityList(&g);
    for (CCity& c : game.cities) RebuildCityRinsetsuList(&c);
}

// The armies: army a is led by officer a of force a % 60. Armies 0-329 are hostile armies bound
// for the third row's cities, standing on the node below them; the others stand in their
// home city's column three rows below it, guards (mission 3) and armies moving home (mission 4)
// by turns.
void LaunchArmies() {
    CGame& game = GetGameData();
    for (int a = 0; a < kFieldArmies; ++a) {
        const int force = a % CForce::kCount;
        const int home = force;
        CBushou& leader = game.bushous[static_cast<std::size_t>(a)];
        leader.ClearWithId(a);
        leader.state = 3;
        leader.post = 12;
        leader.cityId = static_cast<std::uint8_t>(home);
        leader.ability = {70, 70, 70, 70};
        leader.baseAbility = leader.ability;
        CGunzei& army = zorel::test::FormMarchArmy(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(a),
                                      static_cast<std::uint8_t>(home), static_cast<std::uint16_t>(1000 + 100 * (a % 30)));
        game.bushous[static_cast<std::size_t>(a)].gunzeiOrButaiId = static_cast<std::int16_t>(a);
        game.bushous[static_cast<std::size_t>(a)].presentCityId = 0xFF;
        // Units of no city: a city with units of its own in the field would send no sortie.
        game.butais[static_cast<std::size_t>(a)].cityId = 0xFF;
        game.butais[static_cast<std::size_t>(a)].counter = 120;
        int node = home + 3 * kColumns;
        if (a < 330) {
            const int target = 2 * kColumns + a % (CCity::kCount - 2 * kColumns);
            node = target + kColumns;
            army.target = STargetRef::Node(GetNode(static_cast<std::uint32_t>(node)));
        } else if (home >= 2 * kColumns) {
            // The threatened row's own armies are out attacking the city above, standing beside the
            // node below their own.
            army.stateCode = 1;
            army.target.SetCity(&game.cities[static_cast<std::size_t>(home - kColumns)]);
            node = home + kColumns + 1;
        } else {
            army.stateCode = static_cast<std::uint8_t>(a % 2 == 0 ? 3 : 4);
            army.target.SetCity(&game.cities[static_cast<std::size_t>(home)]);
        }
        CGunzeiFunc* func = LaunchGunzeiToward(&army, NodeX(node), NodeZ(node), army.target);
        if (func == nullptr) ++g_unlaunched;
    }
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double TimeMs(F&& f) {
    const Clock::time_point start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The handler once for every step-th force from the first on; the median call.
double MedianHandler(void (CForceAi::*handler)(), int first, int step) {
    std::vector<double> calls;
    for (int f = first; f < CForce::kCount; f += step) {
        CForceAi& ai = GetForceAi();
        ai.SelectForce(f, 1);
        calls.push_back(TimeMs([&] { (ai.*handler)(); }));
    }
    return Median(calls);
}

// The campaign's target sort of force f: every other city, keys taken once or at every
// comparison.
double CampaignSortRatio(std::vector<int>* orders) {
    double cached = 0;
    double fresh = 0;
    CGame& game = GetGameData();
    for (int f = 0; f < CForce::kCount; f += 6) {
        CForceAi& ai = GetForceAi();
        ai.SelectForce(f, 1);
        const CForce& force = game.forces[static_cast<std::size_t>(f)];
        const SCampaignLists lists = BuildCampaignLists(force, ai.cities, ai.corps);
        std::vector<SCampaignTarget> a;
        std::vector<SCampaignTarget> b;
        cached += TimeMs([&] {
            for (CCity& c : game.cities)
                if (c.id != f) a.push_back(TakeCampaignTargetKeys(lists, force, ai.cities, c));
            SortRecordList(a, &CForceAi::CompareCampaignTargets);
        });
        fresh += TimeMs([&] {
            for (CCity& c : game.cities)
                if (c.id != f) b.push_back(SCampaignTarget{&c, c.id, {}, 0, 0});
            SortRecordList(b, [&](const SCampaignTarget& x, const SCampaignTarget& y) {
                return CForceAi::CompareCampaignTargets(TakeCampaignTargetKeys(lists, force, ai.cities, *x.city),
                                                        TakeCampaignTargetKeys(lists, force, ai.cities, *y.city));
            });
        });
        for (std::size_t n = 0; n < a.size(); ++n) orders->push_back(a[n].id - b[n].id);
    }
    return fresh > 0 ? cached / fresh : 0;
}

// The road guards' node sort of each third-row city: its and its neighbours' nodes.
double GuardSortRatio(std::vector<int>* orders) {
    double cached = 0;
    double fresh = 0;
    CGame& game = GetGameData();
    for (int c = 2 * kColumns; c < 2 * kColumns + 2; ++c) {
        const CForce* force = &game.forces[static_cast<std::size_t>(c)];
        std::vector<int> nodes;
        ListCityGuardNodes(&game.cities[static_cast<std::size_t>(c)], &nodes);
        std::vector<SSortieNodeTarget> a;
        for (std::size_t n = 0; n < nodes.size(); ++n) a.push_back({nodes[n], static_cast<int>(n % 3) - 1});
        std::vector<SSortieNodeTarget> b = a;
        cached += TimeMs([&] {
            std::map<int, int> threat;
            for (const SSortieNodeTarget& t : a) threat[t.node] = GetNodeThreat(force, t.node);
            SortRecordList(a, SSortieNodeTargetOrder{[&threat](int node) { return threat[node]; }});
        });
        fresh += TimeMs([&] { SortRecordList(b, SSortieNodeTargetOrder{[force](int node) { return GetNodeThreat(force, node); }}); });
        for (std::size_t n = 0; n < a.size(); ++n) orders->push_back(a[n].node - b[n].node);
    }
    return fresh > 0 ? cached / fresh : 0;
}

// The relief's source sort of each third-row city: the cities of the two rows above and the
// armies of the city's force.
double ReliefSortRatio(std::vector<int>* orders) {
    double cached = 0;
    double fresh = 0;
    CGame& game = GetGameData();
    for (int c = 2 * kColumns; c < CCity::kCount; c += 2) {
        const CForce* force = &game.forces[static_cast<std::size_t>(c)];
        const CCity& target = game.cities[static_cast<std::size_t>(c)];
        const int limit = GetForceAttackRouteBound(force, &target, nullptr);
        std::vector<SReliefSource> a;
        for (int s = 0; s < 2 * kColumns; s += 3) a.push_back({true, s, 0});
        for (int army = c; army < kFieldArmies; army += CForce::kCount) a.push_back({false, army, 0});
        std::vector<SReliefSource> b = a;
        cached += TimeMs([&] {
            for (SReliefSource& s : a) s.score = GetReliefRouteScore(s, force, target, limit);
            SortRecordList(a, &CompareReliefSources);
        });
        fresh += TimeMs([&] {
            SortRecordList(b, [&](SReliefSource x, SReliefSource y) {
                x.score = GetReliefRouteScore(x, force, target, limit);
                y.score = GetReliefRouteScore(y, force, target, limit);
                return CompareReliefSources(x, y);
            });
        });
        for (std::size_t n = 0; n < a.size(); ++n) orders->push_back(a[n].id - b[n].id);
    }
    return fresh > 0 ? cached / fresh : 0;
}

void BM_MilitaryPlansFullWorld(benchmark::State& state) {
    // The places bind to the city records as the map loads: the cities come first.
    BuildCities();
    if (!LoadNodeSource(MapWithCities())) {
        state.SkipWithError("the full-size map was refused");
        return;
    }
    double campaign = 0;
    double relief = 0;
    double guard = 0;
    double campaignRatio = 0;
    double reliefRatio = 0;
    double guardRatio = 0;
    int armies = 0;
    int guardSorties = 0;
    int reliefSorties = 0;
    int campaignSorties = 0;
    bool sameOrders = true;
    for (auto _ : state) {
        state.PauseTiming();
        BuildCities();
        (void)LoadNodeSource(MapWithCities());
        RebuildCityNodeLists();
        LaunchArmies();
        GetGameData().state.dayCount = kCampaignDay;
        GetForceAi().Reset();
        state.ResumeTiming();
        std::vector<int> orders;
        campaignRatio = CampaignSortRatio(&orders);
        guardRatio = GuardSortRatio(&orders);
        reliefRatio = ReliefSortRatio(&orders);
        sameOrders = sameOrders && std::all_of(orders.begin(), orders.end(), [](int d) { return d == 0; });
        auto formed = [] {
            int n = 0;
            for (const CGunzei& a : GetGameData().gunzeis) n += a.IsValid() ? 1 : 0;
            return n;
        };
        int before = formed();
        guard = MedianHandler(&CForceAi::PlanSortieB, 2 * kColumns, 1);
        guardSorties = formed() - before;
        // Relief turns the row's attacking armies back to their city (mission 4).
        auto turned = [] {
            int n = 0;
            for (const CGunzei& a : GetGameData().gunzeis) n += a.IsValid() && a.stateCode == 4 && a.id >= 330 && a.id % 60 >= 2 * kColumns ? 1 : 0;
            return n;
        };
        before = turned();
        relief = MedianHandler(&CForceAi::PlanSortie, 2 * kColumns, 1);
        reliefSorties = turned() - before;
        before = formed();
        // The even forces campaign on day 402 (402 / 3 = 134).
        campaign = MedianHandler(&CForceAi::PlanCampaign, 0, 2);
        campaignSorties = formed() - before;
        armies = 0;
        for (const CGunzei& a : GetGameData().gunzeis) armies += a.IsValid() ? 1 : 0;
    }
    if (g_unlaunched != 0) state.SkipWithError("an army of the world did not launch");
    if (!sameOrders) state.SkipWithError("the orders with keys taken once differ from those asked at every comparison");
    state.counters["PlanCampaign_median_ms"] = campaign;
    state.counters["PlanSortie_median_ms"] = relief;
    state.counters["PlanSortieB_median_ms"] = guard;
    state.counters["PlanCampaign_cached_vs_uncached"] = campaignRatio;
    state.counters["PlanSortie_cached_vs_uncached"] = reliefRatio;
    state.counters["PlanSortieB_cached_vs_uncached"] = guardRatio;
    state.counters["armies_at_end"] = armies;
    state.counters["guard_armies_formed"] = guardSorties;
    state.counters["relief_armies_turned"] = reliefSorties;
    state.counters["campaign_armies_formed"] = campaignSorties;
    GetGameData().Clear();
    GetForceAi().Reset();
}

BENCHMARK(BM_MilitaryPlansFullWorld)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace military_plans_bench
