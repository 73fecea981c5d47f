// The military handlers' questions about cities, road nodes and armies.
#include "command/force_ai_military_rules.h"

#include <algorithm>
#include <cstdint>

#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

// The test on player comes first because a missing player is a negative id, which would otherwise
// match any post that also reads negative.
bool IsPlayerIn(int player, int a, int b, int c) { return player >= 0 && (player == a || player == b || player == c); }

int Officer16(std::uint16_t id) { return ReadBushouId(id); }
int Officer16(std::int16_t id) { return ReadBushouId(id); }

// The node the reference leads to (a place's, a node's own); -1 when none.
int NodeOf(const STargetRef& ref) {
    const CNode* node = ref.IsNone() ? nullptr : ref.GetNode();
    return node != nullptr ? static_cast<int>(node->id) : -1;
}

}  // namespace

bool IsGunzeiInService(const CGunzei* army) {
    return army != nullptr && !IsGunzeiUnused(army) && GetGunzeiJourneyFlag(army) == 0;
}

// A partner counts only together with a readable city as second target. A result of 0 or more
// therefore guarantees that the city id is valid too, which GetDefendedCityId relies on.
int GetSupportedForceId(const CForce& force) {
    return HasYouseiPartner(force) && ReadCityId(static_cast<std::uint8_t>(GetYouseiSecondTarget(force))) >= 0
               ? ReadForceId(static_cast<std::uint8_t>(GetYouseiPartner(force)))
               : -1;
}

int GetDefendedCityId(const CForce& force) {
    return GetSupportedForceId(force) >= 0 ? ReadCityId(static_cast<std::uint8_t>(GetYouseiSecondTarget(force))) : -1;
}

// Looks for the player at three levels in turn, city, corps and force, and stops at the first
// match. A city without a corps is decided by its own posts alone.
bool IsCityUnderPlayerCommand(const CCity* city) {
    const int player = GetPlayerBushouId();
    if (city == nullptr || player < 0) return false;
    if (IsPlayerIn(player, Officer16(city->taishuId), Officer16(city->juushinId[0]), Officer16(city->juushinId[2])))
        return true;
    const CGundan* corps = FindGundan(ReadGundanId(city->gundanId));
    if (corps == nullptr) return false;
    const int leader = corps->GetLeaderId();
    if (IsPlayerIn(player, leader, Officer16(corps->juushinId[0]), Officer16(corps->juushinId[2]))) return true;
    const CForce* force = FindForce(ReadForceId(corps->forceId));
    // The force's retainers count only for the corps led by the ruler himself. The test on leader
    // keeps two absent officers, both negative, from passing as the same man.
    if (force == nullptr || leader < 0 || force->GetRulerId() != leader) return false;
    return IsPlayerIn(player, leader, Officer16(force->juushinId[0]), Officer16(force->juushinId[2]));
}

// Goes once over all army slots and keeps two sums, the guards heading for or posted to the node
// and the hostile armies about to reach it. The sums are 64-bit, so adding up many armies cannot
// overflow before the final clamp.
int GetNodeThreat(const CForce* force, int node) {
    if (force == nullptr || node < 0 || node >= CGunzei::kPlaceCount) return -1;
    const int own = ReadForceId(force->id);
    const int partner = GetSupportedForceId(*force);
    const CNode* target = GetNode(static_cast<std::uint32_t>(node));
    CGame& game = GetGameData();
    long long guards = 0;
    long long approaching = 0;
    for (int id = 0; id < CGunzei::kCount; ++id) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(id)];
        if (!IsGunzeiInService(&army)) continue;
        const int side = GetGunzeiForceIdById(id);
        // The partner is tested for 0 or more first, so that an army whose side reads -1 is not
        // taken for an ally when no force is supported.
        if ((side == own || (partner >= 0 && side == partner)) && NodeOf(army.target) == node) {
            const bool byPlayer = IsGunzeiPlayerControlled(id, false, false);
            // An army of the computer counts as a guard only in state 3; one the player controls
            // counts in any state, as long as its target is this node.
            if (byPlayer || army.stateCode == 3) guards += GetGunzeiTroops(&army);
        }
        // Without a node record no approach can be measured, so approaching stays 0 and only the
        // guards weigh.
        if (!AreForcesHostile(own, side, false, true) || target == nullptr) continue;
        const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(id));
        if (func == nullptr || IsArmyAtPlace(id, node)) continue;
        const CNode* from = func->GetCurrentNode();
        if (from != nullptr && IsWithinTargetSteps(from, target, 1, func)) approaching += GetGunzeiTroops(&army);
    }
    // With 1000 soldiers approaching and 400 on guard this gives 1250 - 400 = 850. More guards
    // than danger give a negative number, so -1 can also be a real result and not just the mark of
    // a bad argument.
    const long long threat = approaching * 125 / 100 - guards;
    return static_cast<int>(std::clamp<long long>(threat, INT32_MIN, INT32_MAX));
}

// The list is emptied before the null test, so a caller never sees nodes left from an earlier
// city.
void ListCityGuardNodes(const CCity* city, std::vector<int>* out) {
    out->clear();
    if (city == nullptr) return;
    auto take = [out](const CCity* c) {
        for (const std::uint16_t id : c->officerLists[kCityAreaPlaceList])
            if (id < CGunzei::kPlaceCount) out->push_back(id);
    };
    take(city);
    if (const CityIdList* near = GetCityRinsetsuList(city))
        for (const std::uint16_t id : *near)
            if (const CCity* n = FindCity(id)) take(n);
    // Neighbouring areas can share nodes, and unique drops only adjacent duplicates, so the sort
    // has to come first.
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
}

// With 5000 soldiers heading for the city and a defence of 4000 the excess is 6000 - 4000 = 2000;
// it is negative while the defence outweighs them.
long long GetCityThreatExcess(const CCity* city) {
    if (city == nullptr) return 0;
    std::vector<CGunzei*> heading;
    const long long troops = SumCityListGunzeiTroops(city, &heading, nullptr);
    return troops * 120 / 100 - GetCityDefenceStrength(city, false);
}

bool HasGunzeiButaiFromCity(const CGunzei* army, const CCity* city) {
    if (army == nullptr || city == nullptr) return false;
    for (unsigned k = 0; k < army->butaiId.size(); ++k) {
        const CButai* unit = FindButai(army->GetButaiId(k));
        if (unit != nullptr && unit->cityId == city->id) return true;
    }
    return false;
}

// The tests run from cheap to costly, and each later one relies on the earlier: from the threat
// levels on, the army is in state 4 and bound for a city other than this one. A null force is
// treated as not the player's.
bool ShouldDivertGunzei(const CGunzei* army, const CForce* force, const CCity* city) {
    if (army == nullptr || city == nullptr) return false;
    if (army->stateCode != 4) return true;
    const CCity* p = army->target.IsNone() ? nullptr : army->target.GetCity();
    if (p == nullptr) return true;
    if (p == city) return false;
    const int li = GetCityThreatLevel(city, nullptr);
    const bool playerForce = force != nullptr && GetPlayerForceId() >= 0 && ReadForceId(force->id) == GetPlayerForceId();
    // On game level 0 a computer force ignores the danger at the army's present target and turns
    // only for level 4 or more, with a unit from the city.
    if (GetGameLevel() == 0 && !playerForce) return li >= 4 && HasGunzeiButaiFromCity(army, city);
    const int lp = GetCityThreatLevel(p, nullptr);
    if (lp < li) return true;
    // The smaller level has already returned, so unequal here means the present target is in
    // greater danger. At level 5 on both sides the army keeps its course.
    if (lp == 5 || lp != li) return false;
    const long long s = GetGunzeiTroops(army);
    // At equal levels the army's soldiers are taken off this city's excess and added to the
    // other's, so the gap must exceed 2000 + 2s. With s = 1000 and an excess of 1000 at the
    // present target, this city needs more than 5000.
    return GetCityThreatExcess(city) - s > GetCityThreatExcess(p) + 2000 + s;
}
