// The lookups that the diplomacy rules ask before a proposal.
#include "rules/diplomacy_lookups.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

// The count is kept apart from the list, so a null list turns this into a plain count. The
// pointers collected refer to the game's own records, not to copies.
int ListGundanBushou(std::vector<CBushou*>* list, int forceA, int forceB) {
    if (list != nullptr) list->clear();
    if (forceA < 0 || forceA >= CForce::kCount || forceB < 0 || forceB >= CForce::kCount) return 0;
    CGame& game = GetGameData();
    int count = 0;
    for (CBushou& o : game.bushous) {
        // The range tests come first because the corps id indexes an array two lines below.
        if (o.id >= CBushou::kCount || o.locationKind != 0 || o.presentCityId >= CCity::kCount) continue;
        if (GetCityForceIdById(o.presentCityId) != forceA) continue;
        if (o.gundanId >= CGundan::kCount || game.gundans[o.gundanId].forceId != forceB) continue;
        ++count;
        if (list != nullptr) list->push_back(&o);
    }
    return count;
}

// A negative ruler id switches the bond key off, leaving the abilities to decide. The list must
// not be null.
void SortBushouByRulerBond(std::vector<CBushou*>* list, int rulerId) {
    auto bonded = [rulerId](const CBushou* o) {
        return rulerId >= 0 && GetBushouKizunaIdById(static_cast<std::uint32_t>(rulerId), o->id) >= 0;
    };
    std::stable_sort(list->begin(), list->end(), [&](const CBushou* a, const CBushou* b) {
        // Comparing the bond as a yes or no, and returning only where the two differ, keeps the
        // order strict, as the sort requires.
        if (bonded(a) != bonded(b)) return bonded(a);
        if (GetBushouMaxAbility(a) != GetBushouMaxAbility(b)) return GetBushouMaxAbility(a) > GetBushouMaxAbility(b);
        return GetBushouAbilitySum(a) > GetBushouAbilitySum(b);
    });
}

bool IsGunzeiTargetingForce(int forceId, int targetForceId) {
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (!army.IsValid() || GetBushouForceIdById(army.leaderId) != forceId) continue;
        // An officer's journey party (an envoy on his way, say) threatens nobody.
        if (GetGunzeiJourneyFlag(&army) != 0) continue;
        if (army.placeIndex >= CGunzei::kPlaceCount) continue;
        // The place is first mapped to its city, and that city's owner is what counts.
        if (GetCityForceIdById(GetCityOfPlace(army.placeIndex)) == targetForceId) return true;
    }
    return false;
}

namespace {

// A source inside the city range gives that city alone, or nothing if the force does not own it.
// An id outside the range, negative ones included, stands for all cities of the force.
std::vector<CCity*> DiplomacySourceCities(int forceId, int sourceCity) {
    std::vector<CCity*> cities;
    if (sourceCity >= 0 && sourceCity < CCity::kCount) {
        if (GetCityForceIdById(sourceCity) == forceId) cities.push_back(FindCity(sourceCity));
    } else {
        ListForceCitiesById(forceId, &cities);
    }
    return cities;
}

}  // namespace

// Needs direct adjacency; a longer road does not count here, unlike in HasForceRouteToCity. A city
// without an owner or one of the force's own ends the check early.
bool ChooseForceAttackTarget(int forceId, int candidateCity, int sourceCity) {
    const int owner = GetCityForceIdById(candidateCity);
    if (owner < 0 || owner == forceId || !AreForcesHostile(forceId, owner, false, true)) return false;
    for (const CCity* c : DiplomacySourceCities(forceId, sourceCity))
        for (const std::uint8_t n : c->neighbourCityId)
            if (n == candidateCity) return true;
    return false;
}

bool HasForceRouteToCity(int forceId, int cityId, int sourceCity) {
    if (cityId < 0 || cityId >= CCity::kCount) return false;
    for (const CCity* c : DiplomacySourceCities(forceId, sourceCity)) {
        // The source city reaches itself, and a route needs a length above 0 to count. The
        // neighbour test below still accepts an adjacent city for which no such length is
        // returned.
        if (c->id == cityId || GetRouteLengthBetweenCities(c->id, cityId) > 0) return true;
        for (const std::uint8_t n : c->neighbourCityId)
            if (n == cityId) return true;
    }
    return false;
}

// Two independent signs are enough: an army whose target place belongs to this very city, or
// another force's reinforcement arrangement that names this force as partner. Hostility to the
// owner is tested first, so without it neither sign is looked at.
bool IsCityTargetedByForce(int cityId, int forceId) {
    const int owner = GetCityForceIdById(cityId);
    if (owner < 0 || !AreForcesHostile(forceId, owner, false, true)) return false;
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (!army.IsValid() || GetBushouForceIdById(army.leaderId) != forceId) continue;
        // An officer's journey party (an envoy on his way, say) threatens nobody.
        if (GetGunzeiJourneyFlag(&army) != 0) continue;
        if (army.placeIndex < CGunzei::kPlaceCount && GetCityOfPlace(army.placeIndex) == cityId) return true;
    }
    // The arrangement is stored with the force that asked for help, so all forces are searched for
    // one naming forceId. Only the first target is compared with the city.
    for (const CForce& f : GetGameData().forces)
        if (f.HasRuler() && HasYouseiPartner(f) && GetYouseiPartner(f) == forceId && GetYouseiFirstTarget(f) == cityId)
            return true;
    return false;
}
