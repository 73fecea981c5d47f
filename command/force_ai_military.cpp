// The computer forces' attacks with the armies already in the field (handler 0): spare armies,
// guarding or moving inside safe country, are sent against nearby hostile cities when together
// they are strong enough and their provisions can be paid for. (Campaigns, relief, road guards,
// sallies and recalls have files of their own.)
#include <algorithm>
#include <cstdint>
#include <list>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_economy.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/force_support_need.h"
#include "rules/gundan_rules.h"
#include "rules/gunzei_orders.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/sortie_planning.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kAttackSwitchBit = 88;
constexpr int kSpareSoldiers = 3000;
constexpr int kAttackDays = 150;
constexpr int kPoolMax = 100000;

// The city's soldiers and its ten troop pools, each counted up to 100000.
long long GetCityTroopStock(const CCity& city) {
    // A negative count becomes 0, so the sum of the eleven parts lies between 0 and 1100000.
    long long stock = std::clamp(city.heiJinkou, 0, kPoolMax);
    for (unsigned n = 0; n < 10; ++n) stock += std::clamp(city.GetTroopPool(n), 0, kPoolMax);
    return stock;
}

// Ownership and stock are taken once, when the target is listed, and are not read again while
// earlier targets are being dealt with.
struct SAttackTarget {
    CCity* city;
    bool owned;
    long long stock;
};

// Cities without a force come first, however many soldiers they have; then the smaller stock, then
// the lower id. An unowned city with 9000 is tried before an owned one with 2000. The id makes the
// order complete, so no two cities tie.
bool CompareAttackTargets(const SAttackTarget& a, const SAttackTarget& b) {
    if (a.owned != b.owned) return !a.owned;
    if (a.stock != b.stock) return a.stock < b.stock;
    return a.city->id < b.city->id;
}

// The node the army's map object stands on; -1 when none.
int StandingNode(const CGunzei& army) {
    const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army.id));
    const CNode* node = func != nullptr ? func->GetCurrentNode() : nullptr;
    return node != nullptr ? static_cast<int>(node->id) : -1;
}

// The army stands at the city or at a city next to it.
bool StandsNextTo(const CGunzei& army, const CCity& target) {
    const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army.id));
    const CCity* at = func != nullptr ? GetNodeCity(func->GetCurrentNode()) : nullptr;
    return at != nullptr && (at == &target || IsInCityList(at, &target));
}

// The first slot holding a unit speaks for the whole army; later units with fewer days are not
// looked at. An army without units gives 0 and so counts as needing the full 150 days.
int FirstUnitDays(const CGunzei& army) {
    for (unsigned k = 0; k < army.butaiId.size(); ++k)
        if (const CButai* unit = FindButai(army.GetButaiId(k))) return std::min<int>(unit->counter, CButai::kCounterMax);
    return 0;
}

}  // namespace

// Spare armies and possible targets are gathered first, then the targets are tried one at a time
// with whatever armies are still spare. A target that fails a test is dropped for this run, while
// its armies remain available for the next one.
void CForceAi::PlanArmyAttack() {
    if (IsAiSwitchBitSet(kAttackSwitchBit) || force == nullptr || FindBushou(force->GetRulerId()) == nullptr) return;
    if (GetForceEffectiveAggression(force) <= 3) return;
    CGame& game = GetGameData();
    const int algo = GetForceAlgoType(*force);
    // The type is checked against the table's range before it is used as an index; a type outside
    // it does not stop the attack.
    if (algo >= 0 && algo < CAlgoType::kCount && game.algoTypes[static_cast<std::size_t>(algo)].valueA == 2) return;
    const int own = ReadForceId(force->id);
    const int player = GetPlayerBushouId();

    std::vector<CGunzei*> armies;
    (void)ListForceGunzei(own, &armies);
    std::vector<CGunzei*> spare;
    for (CGunzei* army : armies) {
        if (!IsGunzeiInService(army) || !IsGunzeiPlayerControlled(army->id, true, true)) continue;
        if (army->stateCode != kGunzeiMissionGuard && army->stateCode != kGunzeiMissionMove) continue;
        // This is the city the army's present order points to, not necessarily where it stands;
        // the threat is judged there.
        const CCity* home = army->target.IsNone() ? nullptr : army->target.GetCity();
        if (GetCityThreatLevel(home, nullptr) != 0 || GetGunzeiTroops(army) < kSpareSoldiers) continue;
        spare.push_back(army);
    }
    if (spare.empty()) return;

    std::vector<SAttackTarget> targets;
    for (CCity& city : game.cities) {
        if (!CanForceAttackCity(force, &city, 1)) continue;
        // A target needs at least one spare army at it or in a city beside it. The costlier route
        // search waits until the target's turn comes.
        if (std::none_of(spare.begin(), spare.end(), [&city](const CGunzei* a) { return StandsNextTo(*a, city); })) continue;
        targets.push_back({&city, GetCityForceId(&city) >= 0, GetCityTroopStock(city)});
    }

    std::vector<CCity*> ownCities;
    (void)ListForceCities(force, &ownCities);
    // Every pass removes one target, so the loop ends even when no attack is made.
    while (!targets.empty()) {
        SortRecordList(targets, CompareAttackTargets);
        CCity& target = *targets.front().city;
        targets.erase(targets.begin());
        const int limit = GetForceAttackRouteBound(force, &target, nullptr);
        STargetRef goal;
        goal.SetCity(&target);

        std::vector<CGunzei*> attackers;
        for (CGunzei* army : spare) {
            if (!StandsNextTo(*army, target)) continue;
            STargetRef from;
            from.SetGunzei(army);
            std::list<STargetRef> avoid;
            CollectRouteAvoidNodes(force, &avoid, from, goal);
            // Being next door is not enough: an army for which the search returns -1 within the
            // limit is left out here but stays spare.
            if (FindRouteCost(from, goal, limit, 2, &avoid, nullptr) != -1) attackers.push_back(army);
        }
        if (attackers.empty()) continue;

        // The staging city: the force's city where most attackers stand (the lower id on a tie).
        CCity* staging = nullptr;
        long long most = 0;
        for (CCity* city : ownCities) {
            const auto n = std::count_if(attackers.begin(), attackers.end(),
                                         [city](const CGunzei* a) { return StandingNode(*a) == city->id; });
            // The strict comparison keeps the first city on a tie and leaves staging null when no
            // attacker stands in a city of the force.
            if (n > most) {
                most = n;
                staging = city;
            }
        }
        auto staged = [staging](const CGunzei* a) { return staging != nullptr && StandingNode(*a) == staging->id; };

        // The strength test applies only where the force is not yet threatening the city.
        // Otherwise the attackers need one and a half times its defence: against 4000 they must
        // bring 6000, and 5999 is too few. Multiplying before dividing, in 64 bits, keeps the
        // fraction and avoids overflow.
        if (!IsCityThreatenedByForce(&target, force)) {
            long long soldiers = 0;
            for (const CGunzei* a : attackers) soldiers += GetGunzeiTroops(a);
            if (soldiers < static_cast<long long>(GetCityDefenceStrength(&target, false)) * 150 / 100) continue;
        }

        long long cost = 0;
        for (const CGunzei* a : attackers) {
            if (!staged(a)) continue;
            // An army that already carries more than the campaign's days costs nothing.
            const int days = std::max(0, kAttackDays - FirstUnitDays(*a));
            // Only armies in the staging city are charged, since only they are resupplied below.
            // One with 60 days left is charged for 90.
            cost += GetCostWithFacilityDiscount(GetGunzeiTroops(a), GetGunzeiWounded(a), days, GetGunzeiLeaderHomeCityId(a));
        }
        int officer = -1;
        const int ruler = force->GetRulerId();
        // The ruler can pay only if the force's stock covers the cost on top of the troop total of
        // its cities: a cost of 5000 with 20000 troops needs 25000. Failing that, or when the
        // player is the ruler, the staging city's corps leader is tried against his corps' own
        // stock and troops.
        if (ruler != player && GetForceHyourou(force) >= cost + SumCityListTotalTroops(ownCities, true)) {
            officer = ruler;
        } else if (staging != nullptr) {
            const CGundan* corps = FindGundan(ReadGundanId(staging->gundanId));
            const int leader = corps != nullptr ? corps->GetLeaderId() : -1;
            if (FindBushou(leader) != nullptr && leader != player &&
                GetGundanHyourou(corps) >= GetGundanTotalTroops(corps) + cost)
                officer = leader;
        }
        // With nobody able to pay, the target is given up before any army or supply has been
        // touched.
        if (officer < 0) continue;

        if (staging != nullptr) {
            // Supplies are gathered in the staging city before the loop, because the armies are
            // re-equipped from there.
            ConcentrateSuppliesInCity(staging);
            for (CGunzei* a : attackers) {
                const int days = FirstUnitDays(*a);
                if (staged(a) && days < kAttackDays) {
                    // Each unit's present values are handed back unchanged, so that the order adds
                    // days and not new equipment; slots without a unit stay at -1.
                    std::vector<int> first(10, -1);
                    std::vector<int> second(10, -1);
                    std::vector<int> third(10, -1);
                    for (unsigned k = 0; k < 10; ++k) {
                        const CButai* unit = FindButai(a->GetButaiId(k));
                        if (unit == nullptr) continue;
                        first[k] = unit->heikaId;
                        second[k] = unit->heikaId2;
                        third[k] = unit->kindId3;
                    }
                    // Only the missing days are asked for, the same difference the cost was
                    // reckoned from.
                    ReequipGunzei(a->id, staging->id, first, second, third, kAttackDays - days);
                }
                // Every attacker marches, also those standing outside the staging city, who go
                // with the supplies they have.
                SendGunzeiToAttackCity(a, &target, force);
                // Once sent, an army must leave the spare list, or a later target could call it
                // away again. The loop walks attackers, so shrinking spare does not disturb it.
                spare.erase(std::remove(spare.begin(), spare.end(), a), spare.end());
            }
        }
        (void)RunRedistribution(own, officer, 0);
    }
}
