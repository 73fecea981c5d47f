/*
 * Tests whether the player's officer can act on a request now, and whether its target is with him
 * or elsewhere. Both tests begin with RequestActingPlayer, which gives null while he is busy, and
 * compare cities through RequestCityOf, where -1 means no city.
 */
#include "editor/request_availability.h"

#include "data/bushou.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kRequestPlaceCount = 2500;
constexpr int kRequestCityCount = 60;
constexpr int kRequestStatusWithOfficer = 2;
constexpr int kRequestStatusLeadsArmy = 3;
constexpr int kRequestStatusHeld = 4;

// City ids from 60 up become -1. Callers test for that before comparing, or two officers without a
// city would count as being together.
int RequestCityOf(const CBushou& officer) { return officer.cityId < kRequestCityCount ? officer.cityId : -1; }

// The player's officer when he can act now: no scheduled action and idle.
const CBushou* RequestActingPlayer() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->behaviorId >= 0) return nullptr;
    if (!IsBushouIdle(player->GetId())) return nullptr;
    return player;
}

}  // namespace

bool CanActOnRequestInCity(int a) {
    if (a < 0 || a >= CBushou::kCount) return false;
    const CBushou* player = RequestActingPlayer();
    if (player == nullptr) return false;
    const CBushou& target = GetGameData().bushous[static_cast<std::size_t>(a)];
    const int city = RequestCityOf(target);
    // A target in state 4 passes only if the player's force equals that of the city he is in, or
    // -1 when he is in none.
    if (target.GetState() == 4 && GetBushouForceId(player) != (city >= 0 ? GetCityForceIdById(city) : -1)) return false;
    if (player->locationKind == kRequestStatusWithOfficer) return false;
    return city >= 0 && city == RequestCityOf(*player) && target.locationKind <= 2;
}

bool CanActOnRequestElsewhere(int a, int b) {
    const bool noOfficer = a < 0 || a >= CBushou::kCount;
    const bool noPlace = b < 0 || b >= kRequestPlaceCount;
    // One valid target is enough; when both are given, neither may be where the player is.
    if (noOfficer && noPlace) return false;
    const CBushou* player = RequestActingPlayer();
    if (player == nullptr) return false;
    const int status = player->locationKind;
    if (status == kRequestStatusWithOfficer || status == kRequestStatusHeld) return false;
    const int playerCity = RequestCityOf(*player);
    if (!noOfficer) {
        const int city = RequestCityOf(GetGameData().bushous[static_cast<std::size_t>(a)]);
        if (city >= 0 && city == playerCity) return false;
    }
    // Reached with an officer in a different city or in none; both count as elsewhere.
    if (noPlace) return true;
    if (status == kRequestStatusLeadsArmy) {
        const int army = player->gunzeiOrButaiId;
        // With no valid army there is nothing to compare with the place, so it counts as
        // elsewhere.
        if (army < 0 || army >= CGunzei::kCount) return true;
        const CGunzei& record = GetGameData().gunzeis[static_cast<std::size_t>(army)];
        return !(record.mode != 0 && IsArmyAtPlace(army, b));
    }
    return !(b < kRequestCityCount && b == playerCity);
}
