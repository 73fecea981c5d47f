/*
 * Turns an officer's location kind into a display text and an integer sort key. The display
 * getters first filter out officers who may not be shown, then share one helper that branches on
 * the kind: a city, an army, a unit or elsewhere. The sort text getter repeats that branching with
 * readings in place of names, and gives a key only once the place is resolved. The home key getter
 * ignores the location and works from the officer's own city. All of them read the global game
 * data and change none of it.
 */
#include "text/columns/bushou_location.h"

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace columns {
namespace {

constexpr int kArmyPlaceFormat = 993;
constexpr int kUnitFormat = 994;
constexpr int kElsewhereText = 998;
constexpr int kNoCity = 60;
// One past the kind keys 0 to 3, so unresolved places come last in ascending order.
constexpr int kNoPlaceKey = 4;

const char* None() { return GetSystemText(columns::kNoneText); }

// State 5 passes unless the post is 17; states above 5 are left out.
bool Listed(const CBushou* o) { return o->state < 5 || (o->state == 5 && o->post != 17); }

// The city at the map node where his army (the location word) stands, -1 none.
int ArmyNodeCity(const CBushou* o) {
    // One field holds an army id or a unit id. The location kind tells which, so call this only
    // for kinds 3 and 6, and UnitArmyLeader only for kind 4.
    const int army = o->gunzeiOrButaiId;
    if (army < 0 || army >= static_cast<int>(CGunzei::kCount)) return -1;
    const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(army));
    if (func == nullptr) return -1;
    const CCity* city = GetNodeCity(func->GetCurrentNode());
    return city != nullptr ? ReadCityId(static_cast<std::uint8_t>(city->GetId())) : -1;
}

// The leader of the army of his unit (the location word), -1 none.
int UnitArmyLeader(const CBushou* o) {
    const int unit = o->gunzeiOrButaiId;
    if (unit < 0 || unit >= static_cast<int>(CButai::kCount)) return -1;
    // Goes from unit to army to leader, checking each id before it is used as an index.
    const int army = GetGameData().butais[static_cast<std::size_t>(unit)].GetGunzeiId();
    if (army < 0 || army >= static_cast<int>(CGunzei::kCount)) return -1;
    return ReadBushouId(GetGameData().gunzeis[static_cast<std::size_t>(army)].leaderId);
}

// Walks the force's corps, then each corps's cities, looking for the officer in the captive lists.
// Ids out of range are skipped because they would index past the arrays.
bool IsHeldInForce(int officerId, const CForce& force) {
    const CGame& game = GetGameData();
    for (std::uint16_t corps : force.gundanList) {
        if (corps >= CGundan::kCount) continue;
        for (std::uint16_t city : game.gundans[corps].cityList)
            if (city < CCity::kCount &&
                game.cities[city].officerLists[CCity::kCaptiveOfficers].Contains(static_cast<std::uint16_t>(officerId)))
                return true;
    }
    return false;
}

// Carried as a captive in a unit in use of the player's force.
bool IsCarriedByForce(int officerId, int force) {
    for (const CButai& unit : GetGameData().butais) {
        // The unit's force is taken from the city it belongs to.
        if (!unit.IsValid() || GetCityForceIdById(unit.cityId) != force) continue;
        for (std::int16_t member : unit.memberId)
            if (member == officerId) return true;
    }
    return false;
}

// The shown forms of location kinds 0-6; key 0-3 by kind, the city for kinds 0-2 when asked.
const char* LocationText(char* out, std::size_t size, const CBushou* o, int* key, bool cityKey) {
    // Only kinds 3, 4 and 6 can write to the buffer, so callers must use the returned pointer. For
    // an unknown kind the key is left as it was.
    const int kind = o->locationKind;
    if (kind <= 2) {
        // With the city key, city 7 gives 7 and a missing city gives 60, since 0 is a real city
        // id.
        const int city = ReadCityId(o->presentCityId);
        *key = cityKey ? (city >= 0 ? city : kNoCity) : 0;
        return city >= 0 ? GetCityName(city) : None();
    }
    if (kind == 3 || kind == 6) {
        *key = cityKey ? 0 : 1;
        // The key is already set here, so an army at a node without a city shows the none text but
        // keeps its kind's key.
        const int city = ArmyNodeCity(o);
        if (city < 0) return None();
        FormatDataText(out, size, GetSystemText(kArmyPlaceFormat), {GetCityName(city)});
        return out;
    }
    if (kind == 4) {
        *key = cityKey ? 0 : 2;
        const int leader = UnitArmyLeader(o);
        FormatDataText(out, size, GetSystemText(kUnitFormat), {leader >= 0 ? GetBushouName(leader) : ""});
        return out;
    }
    if (kind == 5) {
        *key = cityKey ? 0 : 3;
        return GetSystemText(kElsewhereText);
    }
    return None();
}

}  // namespace

const char* GetBushouWhereabouts(char* out, std::size_t size, const CBushou* o, int* key) {
    if (!Listed(o)) return None();
    const int player = GetPlayerForceId();
    // With no player force this test is skipped and each listed officer is shown. A filtered
    // officer leaves the key untouched, so the caller must preset it.
    if (player >= 0 && GetBushouForceId(o) != player &&
        !IsHeldInForce(o->GetId(), GetGameData().forces[static_cast<std::size_t>(player)]))
        return None();
    return LocationText(out, size, o, key, false);
}

const char* GetBushouLocation(char* out, std::size_t size, const CBushou* o, int* key) {
    if (!Listed(o)) return None();
    return LocationText(out, size, o, key, true);
}

// The key starts at 4 and drops to 0 to 3 only when a place is found: an army at a node without a
// city keeps 4 and the empty text.
const char* GetBushouWhereaboutsSortText(const CBushou* o, int* key, bool forceTest) {
    *key = kNoPlaceKey;
    if (!Listed(o)) return EmptyText();
    if (forceTest) {
        const int player = GetPlayerForceId();
        // An officer of another force passes only in state 4 and aboard one of the player's units.
        if (GetBushouForceId(o) != player && !(o->state == 4 && player >= 0 && IsCarriedByForce(o->GetId(), player)))
            return EmptyText();
    }
    const int kind = o->locationKind;
    if (kind <= 2) {
        const int city = ReadCityId(o->presentCityId);
        if (city < 0) return EmptyText();
        *key = 0;
        return GetCityReading(city);
    }
    if (kind == 3 || kind == 6) {
        const int city = ArmyNodeCity(o);
        if (city < 0) return EmptyText();
        *key = 1;
        return GetCityReading(city);
    }
    if (kind == 4) {
        const int leader = UnitArmyLeader(o);
        if (leader < 0) return EmptyText();
        *key = 2;
        return GetBushouFullReading(leader);
    }
    if (kind == 5) {
        *key = 3;
        return GetSystemText(kElsewhereText);
    }
    return EmptyText();
}

// Gives the home city's id only if the player's force holds that city and the officer either
// serves that force or is in the city's captive list. For home city 12 that is 12, otherwise 60.
int GetBushouPlayerHomeKey(const CBushou* o) {
    const int player = GetPlayerForceId();
    const int home = ReadCityId(o->cityId);
    if (player < 0 || home < 0 || GetCityForceIdById(home) != player) return kNoCity;
    const bool serving = o->state == 3 && GetBushouForceId(o) == player;
    const bool held = o->state == 4 &&
                      GetGameData().cities[static_cast<std::size_t>(home)].officerLists[CCity::kCaptiveOfficers].Contains(
                          static_cast<std::uint16_t>(o->GetId()));
    return serving || held ? home : kNoCity;
}

}  // namespace columns
