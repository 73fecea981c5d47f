// The computer forces' orders to armies in the field.
#include "command/force_ai_army_orders.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "command/force_ai.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "march/gunzei_fields.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_battle.h"
#include "rules/city_troop_types.h"
#include "rules/city_values.h"
#include "rules/gunzei_orders.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/sortie_planning.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kSlots = 10;
constexpr int kEmptySlotType = CButai::kNoKind3;
constexpr int kBestRefitType = 25;
constexpr int kFourthPlaceFirst = 380;
constexpr int kFourthPlaceLast = 459;
constexpr int kGuardDays = 90;
constexpr int kStoresFacility = 8;

STargetRef ArmyRef(const CGunzei& army) {
    STargetRef ref;
    ref.SetGunzei(&army);
    return ref;
}

STargetRef CityRef(const CCity& city) {
    STargetRef ref;
    ref.SetCity(&city);
    return ref;
}

STargetRef NodeRef(int node) {
    const CNode* n = node >= 0 && node < CGunzei::kPlaceCount ? GetNode(static_cast<std::uint32_t>(node)) : nullptr;
    return n != nullptr ? STargetRef::Node(n) : STargetRef();
}

// The army's route list, rebuilt for the march from the army to the goal: the nodes the force's
// armies keep out of on the way.
void RebuildRoute(CGunzei& army, const CForce* force, const STargetRef& goal) {
    GunzeiRestrictions(army).clear();
    CollectRouteAvoidNodes(force, &GunzeiRestrictions(army), ArmyRef(army), goal);
}

// The mission and the route mode of an order; the byte after the route mode is cleared with it.
void SetMission(CGunzei& army, int kind, const STargetRef& target, std::uint8_t routeMode) {
    army.stateCode = static_cast<std::uint8_t>(kind);
    army.target = target;
    GunzeiRouteOption(army) = routeMode;
    army.flagB = 0;
}

int Capped(int v) { return std::clamp(v, 0, CButai::kTroopMax); }

}  // namespace

bool CompareButaiForRefit(const CButai* a, const CButai* b) {
    if (a->kindId3 != b->kindId3) return a->kindId3 < b->kindId3;
    const int sa = Capped(a->troops);
    const int sb = Capped(b->troops);
    if (sa != sb) return sa > sb;
    return a->id < b->id;
}

SGuardRefit PlanGuardRefit(const CGunzei& army, const CCity& homeCity, int node) {
    SGuardRefit refit;
    std::vector<CButai*> units;
    const CButai* first = nullptr;
    for (int k = 0; k < kSlots; ++k) {
        CButai* unit = FindButai(army.GetButaiId(static_cast<unsigned>(k)));
        const int type = unit != nullptr ? unit->kindId3 : kEmptySlotType;
        refit.oldTypes[static_cast<std::size_t>(k)] = type;
        refit.newTypes[static_cast<std::size_t>(k)] = type;
        if (unit == nullptr) continue;
        units.push_back(unit);
        if (first == nullptr) first = unit;
    }
    const int cityId = ReadCityId(homeCity.id);

    if (node >= kFourthPlaceFirst && node <= kFourthPlaceLast) {
        std::sort(units.begin(), units.end(), CompareButaiForRefit);
        std::vector<const CHeika*> kinds;
        std::vector<int> listed;
        for (auto lister : {&ListCityHeika, &ListCityHeiki, &ListCityKansen}) {
            (void)lister(&homeCity, &kinds);
            for (const CHeika* h : kinds) listed.push_back(h->id);
        }
        int budget = std::clamp(homeCity.kin, 0, CCity::kStockMax);
        for (const CButai* unit : units) {
            const int old = unit->kindId3;
            if (old >= kBestRefitType) continue;
            const int oldValue = GetHeikaCostById(old, cityId);
            for (int t = kBestRefitType; t > old; --t) {
                if (std::find(listed.begin(), listed.end(), t) == listed.end()) continue;
                const int diff = GetHeikaCostById(t, cityId) - oldValue;
                if (diff < 0 || diff > budget) continue;
                for (int k = 0; k < kSlots; ++k)
                    if (army.GetButaiId(static_cast<unsigned>(k)) == unit->id) refit.newTypes[static_cast<std::size_t>(k)] = t;
                budget -= diff;
                break;
            }
        }
    }

    const int d = first != nullptr ? std::min<int>(first->counter, CButai::kCounterMax) : kGuardDays;
    refit.days = d;
    refit.targetDays = d;
    if (d < kGuardDays) {
        const long long f = HasCityFacility(&homeCity, kStoresFacility) ? 80 : 100;
        long long need = 0;
        for (const CButai* unit : units)
            need += f * ((Capped(unit->troops) + Capped(unit->wounded) + 89) / 90) / 100 * (kGuardDays - d);
        if (std::clamp(homeCity.hyourou, 0, CCity::kStockMax) >= need) refit.targetDays = kGuardDays;
    }
    return refit;
}

int GetGuardRedistributionOfficer(const CCity& homeCity, const CForce& force) {
    const CGundan* corps = FindGundan(ReadGundanId(homeCity.gundanId));
    if (corps == nullptr || ReadForceId(corps->forceId) != ReadForceId(force.id)) return -1;
    const int player = GetPlayerBushouId();
    int officer = force.GetRulerId();
    if (officer >= 0 && officer == player) officer = corps->GetLeaderId();
    if (FindBushou(officer) == nullptr || officer == player) return -1;
    return officer;
}

int DivertGunzeiToCity(CGunzei* army, CCity* city, CForce* force) {
    if (army == nullptr || city == nullptr || force == nullptr || !army->IsValid()) return 0;
    const STargetRef place = CityRef(*city);
    const int soldiers = GetGunzeiTroops(army);
    OrderGunzeiTarget(army->id, place, true, true);
    GunzeiTargetPlace(*army) = STargetRef::kNoIndex;
    SetMission(*army, kGunzeiMissionMove, place, 1);
    RebuildRoute(*army, force, place);
    return soldiers;
}

int SendGunzeiToGuardNode(CGunzei* army, CCity* homeCity, CForce* force, int node) {
    if (army == nullptr || homeCity == nullptr || force == nullptr || !army->IsValid() || node < 0 ||
        node >= CGunzei::kPlaceCount)
        return 0;
    const int soldiers = GetGunzeiTroops(army);
    if (GetCityForceId(homeCity) == ReadForceId(force->id)) ConcentrateSuppliesInCity(homeCity);

    const SGuardRefit refit = PlanGuardRefit(*army, *homeCity, node);
    if (refit.Changes()) {
        std::vector<int> first(kSlots, -1);
        std::vector<int> second(kSlots, -1);
        std::vector<int> third(kSlots, -1);
        for (int k = 0; k < kSlots; ++k) {
            const CButai* unit = FindButai(army->GetButaiId(static_cast<unsigned>(k)));
            if (unit == nullptr) continue;
            const auto slot = static_cast<std::size_t>(k);
            first[slot] = unit->heikaId;
            second[slot] = unit->heikaId2;
            third[slot] = refit.newTypes[slot];
        }
        ReequipGunzei(army->id, ReadCityId(homeCity->id), first, second, third, refit.targetDays - refit.days);
    }

    const int officer = GetGuardRedistributionOfficer(*homeCity, *force);
    if (officer >= 0) (void)GetForceAi().RunRedistribution(GetCityForceId(homeCity), officer, 0);

    const STargetRef goal = NodeRef(node);
    OrderGunzeiTarget(army->id, goal, true, true);
    GunzeiTargetPlace(*army) = STargetRef::kNoIndex;
    SetMission(*army, kGunzeiMissionGuard, CityRef(*homeCity), 1);
    RebuildRoute(*army, force, goal);
    return soldiers;
}

void ReturnGunzeiToMissionCity(CGunzei* army, CForce* force) {
    if (army == nullptr || !army->IsValid()) return;
    const STargetRef goal = army->target;
    OrderGunzeiTarget(army->id, goal, true, true);
    SetMission(*army, kGunzeiMissionMove, goal, 1);
    RebuildRoute(*army, force, goal);
}

void SendGunzeiToAttackCity(CGunzei* army, CCity* city, CForce* force) {
    if (army == nullptr || city == nullptr || force == nullptr || !army->IsValid()) return;
    const STargetRef place = CityRef(*city);
    OrderGunzeiTarget(army->id, place, true, true);
    SetMission(*army, kGunzeiMissionAttack, place, 2);
    RebuildRoute(*army, force, place);
}

void WithdrawGunzeiFromBattle(CGunzei* army) {
    if (army == nullptr || !army->IsValid()) return;
    std::vector<CButai*> units;
    for (int k = 0; k < kSlots; ++k)
        if (CButai* unit = FindButai(army->GetButaiId(static_cast<unsigned>(k)))) units.push_back(unit);
    WithdrawButaiFromBattle(units, army->id, true);
}
