#include "rules/provisional_military_rules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

STargetRef CityPlace(const CCity* city) {
    STargetRef ref;
    ref.SetCity(city);
    return ref;
}

}  // namespace

bool CanCitySendRelief(const CCity* source, int* commander, int* routeDays, const CCity* target, const CForce* force) {
    if (source == nullptr || target == nullptr || force == nullptr || source == target) return false;
    const int forceId = ReadForceId(force->id);
    if (GetCityForceId(source) != forceId) return false;
    const int player = GetPlayerBushouId();
    int officer = force->GetRulerId();
    if (officer >= 0 && officer == player) {
        officer = GetCityGundanLeaderId(source);
        if (officer < 0 || officer == player) officer = ReadBushouId(source->taishuId);
    }
    if (FindBushou(officer) == nullptr || officer == player) return false;
    std::vector<CBushou*> officers;
    if (ListCitySortieBushou(source, &officers, officer, -1) == 0) return false;
    if (GetCitySortieTroops(source, target, officer, false, -1) <= 0) return false;
    if (GetCityThreatLevel(source, nullptr) != 0) return false;
    const int days = FindRouteCost(CityPlace(source), CityPlace(target), GetForceAttackRouteBound(force, target, source), 1, nullptr, nullptr);
    if (days < 0) return false;
    if (commander != nullptr) *commander = officer;
    if (routeDays != nullptr) *routeDays = days;
    return true;
}

bool IsGunzeiHeadingForCity(int armyId, int cityId) {
    const CGunzei* army = FindGunzei(armyId);
    const CCity* city = FindCity(cityId);
    if (army == nullptr || city == nullptr || army->target.IsNone()) return false;
    if (IsGunzeiPlayerControlled(armyId, false, false)) return army->target.GetCity() == city;
    const CNode* node = army->target.GetNode();
    if (node == nullptr) return false;
    return static_cast<int>(node->id) == cityId || city->officerLists[kCityAreaPlaceList].Contains(node->id);
}

bool CanForceAttackCity(const CForce* force, const CCity* city, int /*flag*/) {
    if (force == nullptr || city == nullptr || !city->IsValid()) return false;
    // A city record that the map does not show is no city to march on.
    const CPlaceFunc* place = GetPlaceFunc(city->id);
    if (place == nullptr || place->nodeIndex < 0) return false;
    const int own = ReadForceId(force->id);
    const int owner = GetCityForceId(city);
    return owner != own && (owner < 0 || AreForcesHostile(own, owner, false, true));
}

bool IsCityUnderAttackBySide(const CCity* city, const CForce* force) {
    if (city == nullptr || force == nullptr) return false;
    const int own = ReadForceId(force->id);
    for (int id = 0; id < CGunzei::kCount; ++id)
        if (GetGunzeiForceIdById(id) == own && !IsGunzeiUnusedById(id) && IsGunzeiBoundForCity(id, city->id)) return true;
    return false;
}

bool IsForceCommandOpen(int forceId, int kind, int* daysLeft) {
    if (daysLeft != nullptr) *daysLeft = 0;
    const CForce* force = FindForce(forceId);
    if (force == nullptr || !force->HasRuler()) return false;
    static constexpr int kBase[4][3] = {{270, 180, 90}, {180, 120, 60}, {180, 90, 0}, {180, 180, 180}};
    int group = -1;
    switch (kind) {
        case 80: group = 0; break;
        case 6:
        case 12: group = 1; break;
        case 9: group = 2; break;
        case 20:
        case 24:
        case 25:
        case 27: group = 3; break;
        default: return true;
    }
    const int level = std::min(GetGameLevel(), 2);
    const int start = kBase[group][level] + 30 * (3 - GetForceThreatClass(force)) + SeededRandom(30, 65535, forceId, 0, 0, 0, 0);
    const int today = GetGameData().GetDayCount();
    if (today >= start) return true;
    if (daysLeft != nullptr) *daysLeft = start - today;
    return false;
}
