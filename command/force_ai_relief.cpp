// The computer forces' relief of threatened cities (handler 4): for each city whose danger
// exceeds its garrison, other cities that can reach it in time send relief armies and armies in
// the field turn toward it, the quickest and best suited first, until the excess is covered.
#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "command/force_ai_sortie_steps.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/attack_feasibility.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

// While this switch bit is set, PlanSortie returns at once.
constexpr int kReliefSwitchBit = 83;

STargetRef CityPlace(const CCity& city) {
    STargetRef ref;
    ref.SetCity(&city);
    return ref;
}

// The march days from the reference to the city's place around the force's avoided nodes
// (cities and gates hostile), within the limit; -1 when there is none.
int ReliefRouteDays(const CForce* force, const STargetRef& from, const CCity& city, int limit) {
    const STargetRef to = CityPlace(city);
    std::list<STargetRef> avoid;
    // The avoided nodes depend on both ends of the march, so they are collected anew for this pair
    // before the cost is searched.
    CollectRouteAvoidNodes(force, &avoid, from, to);
    return FindRouteCost(from, to, limit, 1, &avoid, nullptr);
}

// A threatened city with its keys, taken once before the cities are ordered.
struct SReliefCity {
    CCity* city;
    bool own;
    int level;
    long long excess;
};

// The force's own cities come first, then the higher threat level, then the larger excess. An own
// city at level 1 therefore precedes a foreign one at level 5. The id settles the remaining ties,
// so the order does not depend on how the list was built.
bool CompareReliefCities(const SReliefCity& a, const SReliefCity& b) {
    if (a.own != b.own) return a.own;
    if (a.level != b.level) return a.level > b.level;
    if (a.excess != b.excess) return a.excess > b.excess;
    return a.city->id < b.city->id;
}

}  // namespace

// The lowest score goes first. On equal scores a city precedes an army, and then the lower id
// wins, which keeps the choice repeatable.
bool CompareReliefSources(const SReliefSource& a, const SReliefSource& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.isCity != b.isCity) return a.isCity;
    return a.id < b.id;
}

// The score is the route's days, plus handicaps for armies in the field. A city 12 days away
// scores 12. A moving army 8 days away scores 8 + 5 + 5 = 18, and a guarding one 8 + 5 + 10 = 23.
// If the moving army holds a unit from the target city, 10 comes off and its 8 beats the city.
int GetReliefRouteScore(const SReliefSource& source, const CForce* force, const CCity& target, int limit) {
    CGame& game = GetGameData();
    if (source.isCity) return ReliefRouteDays(force, CityPlace(game.cities[static_cast<std::size_t>(source.id)]), target, limit);
    const CGunzei& army = game.gunzeis[static_cast<std::size_t>(source.id)];
    STargetRef from;
    from.SetGunzei(&army);
    int score = ReliefRouteDays(force, from, target, limit) + 5;
    if (army.stateCode == kGunzeiMissionMove || army.stateCode == kGunzeiMissionAttack) score += 5;
    if (army.stateCode == kGunzeiMissionGuard) score += 10;
    if (HasGunzeiButaiFromCity(&army, &target)) score -= 10;
    return score;
}

// Takes the most urgent city in each round, gathers the cities and armies able to help, and sends
// them in score order until the excess is used up. The target is then dropped from the list,
// whatever the outcome, and the rest are ranked again.
void CForceAi::PlanSortie() {
    if (IsAiSwitchBitSet(kReliefSwitchBit) || force == nullptr) return;
    const int own = ReadForceId(force->id);
    const int defended = GetDefendedCityId(*force);
    CGame& game = GetGameData();

    std::vector<CCity*> all;
    (void)ListForceCities(force, &all);
    std::vector<CCity*> threatened;
    for (CCity* city : all)
        if (GetCityThreatLevel(city, nullptr) > 0) threatened.push_back(city);
    // The defended city joins the list whatever its threat level. It may then stand there twice,
    // which dropTarget allows for.
    if (CCity* d = FindCity(defended)) threatened.push_back(d);

    std::array<int, CCity::kCount> officer{};
    while (!threatened.empty()) {
        // Keys are taken afresh in each round, because orders given for the previous target may
        // have changed the threat to the others.
        std::vector<SReliefCity> keyed;
        for (CCity* city : threatened)
            keyed.push_back({city, GetCityForceId(city) == own, GetCityThreatLevel(city, nullptr), GetCityThreatExcess(city)});
        SortRecordList(keyed, CompareReliefCities);
        CCity& target = *keyed.front().city;
        long long need = keyed.front().excess;
        const int level = keyed.front().level;
        auto dropTarget = [&threatened, &target] {
            // Erases by address and so removes a double entry as well. Each round ends through
            // this call, and that is what makes the outer loop finish.
            threatened.erase(std::remove(threatened.begin(), threatened.end(), &target), threatened.end());
        };
        if (need <= 0) {
            dropTarget();
            continue;
        }
        // For the defended city under threat, one army of the force in service and already bound
        // there is enough, and no further relief is planned.
        if (target.id == defended && level >= 1) {
            bool covered = false;
            for (int id = 0; id < CGunzei::kCount && !covered; ++id)
                covered = IsGunzeiInService(&game.gunzeis[static_cast<std::size_t>(id)]) && GetGunzeiForceIdById(id) == own &&
                          IsGunzeiBoundForCity(id, target.id);
            if (covered) {
                dropTarget();
                continue;
            }
        }

        std::vector<SReliefSource> sources;
        // Holds the commander found for each source city, by city id. It is cleared per target
        // because CanCityAttackCity chooses him for this target.
        officer.fill(-1);
        for (CCity* from : all) {
            if (IsCityUnderPlayerCommand(from)) continue;
            int commander = -1;
            int days = 0;
            if (!CanCityAttackCity(from, false, &commander, nullptr, &days, &target, force)) continue;
            officer[from->id] = commander;
            sources.push_back({true, from->id});
        }
        const int limit = GetForceAttackRouteBound(force, &target, nullptr);
        for (int id = 0; id < CGunzei::kCount; ++id) {
            CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
            if (!IsGunzeiInService(&army) || GetGunzeiForceIdById(id) != own || !IsGunzeiPlayerControlled(id, true, true))
                continue;
            const int mission = army.stateCode;
            // An army in state 6 qualifies only if its own target is a city and it contains a unit
            // from that city.
            if (mission == 6) {
                const CCity* home = army.target.IsNone() ? nullptr : army.target.GetCity();
                if (home == nullptr || !HasGunzeiButaiFromCity(&army, home)) continue;
            } else if (mission != kGunzeiMissionAttack && mission != kGunzeiMissionMove) {
                continue;
            }
            // When the threatened city belongs to another force, only armies in state 6 may turn
            // toward it.
            if (GetCityForceId(&target) != own && mission != 6) continue;
            // An army on the attack is not called off for a threat below level 4.
            if (mission == kGunzeiMissionAttack && level < 4) continue;
            if (!ShouldDivertGunzei(&army, force, &target)) continue;
            STargetRef from;
            from.SetGunzei(&army);
            const int days = ReliefRouteDays(force, from, target, limit);
            // The army needs food for the march and three days more: a route of 7 days requires at
            // least 10 days of food.
            if (days != -1 && GetGunzeiHyourouDays(&army) >= days + 3) sources.push_back({false, id});
        }
        // A single source needs no ranking, so its route is not searched again for a score.
        if (sources.size() >= 2) {
            for (SReliefSource& s : sources) s.score = GetReliefRouteScore(s, force, target, limit);
            SortRecordList(sources, CompareReliefSources);
        }
        // Each dispatch lowers the need by the number it returns. With a need of 5000, a first
        // return of 3000 leaves 2000, and a second of 4000 brings it to -2000 and ends the loop. A
        // city whose sortie fails returns 0, so the next source is tried for the same need.
        for (std::size_t n = 0; n < sources.size() && need > 0; ++n) {
            const SReliefSource& s = sources[n];
            if (s.isCity)
                need -= LaunchReliefSortie(&game.cities[static_cast<std::size_t>(s.id)], &target, officer[static_cast<std::size_t>(s.id)]);
            else
                need -= DivertGunzeiToCity(&game.gunzeis[static_cast<std::size_t>(s.id)], &target, force);
        }
        dropTarget();
    }
}
