#include "rules/provisional_military_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "stage/map_routes.h"

namespace {

constexpr std::array<int, 12> kMarchDays = {5, 7, 10, 15, 10, 15, 20, 30, 10, 20, 30, 60};
constexpr int kForeignTargetDays = 60;
constexpr int kFrontSourceDays = 35;

bool ServesForce(int officerId, int forceId) {
    const CBushou* officer = FindBushou(officerId);
    const CForce* force = officer != nullptr ? FindBushouForce(officer) : nullptr;
    return force != nullptr && ReadForceId(force->id) == forceId;
}

STargetRef CityPlace(const CCity* city) {
    STargetRef ref;
    ref.SetCity(city);
    return ref;
}

}  // namespace

int GetForceStanding(const CForce* force) {
    if (force == nullptr || !force->HasRuler()) return 0;
    const CGame& game = GetGameData();
    const auto rulers = std::count_if(game.forces.begin(), game.forces.end(), [](const CForce& f) { return f.HasRuler(); });
    if (rulers <= 2) return 3;
    const int id = ReadForceId(force->id);
    const int player = GetPlayerBushouId();
    if (player >= 0 && ServesForce(player, id)) return 3;
    if ((id == 1 && ServesForce(283, 1)) || (id == 0 && ServesForce(220, 0))) return 3;
    return 0;
}

int GetMarchDayLimit(const CForce* force, const CCity* target, const CCity* source) {
    if (force == nullptr || target == nullptr) return 0;
    const int index = std::clamp(GetGameLevel(), 0, 2) * 4 + std::clamp(GetForceStanding(force), 0, 3);
    int days = kMarchDays[static_cast<std::size_t>(index)];
    if (GetCityForceId(target) != ReadForceId(force->id)) days = std::max(days, kForeignTargetDays);
    if (source != nullptr && HasHostileNeighbourCity(source, false)) days = std::min(days, kFrontSourceDays);
    return days;
}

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
    const int days = FindRouteCost(CityPlace(source), CityPlace(target), GetMarchDayLimit(force, target, source), 1, nullptr, nullptr);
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
