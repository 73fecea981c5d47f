// Provisional force and officer rules read by diplomacy.
#include "rules/provisional_diplomacy_rules.h"

#include <algorithm>
#include <cstddef>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "stage/map_routes.h"

int ListGundanBushou(std::vector<CBushou*>* list, int forceA, int forceB) {
    if (list != nullptr) list->clear();
    if (forceA < 0 || forceA >= CForce::kCount || forceB < 0 || forceB >= CForce::kCount) return 0;
    CGame& game = GetGameData();
    int count = 0;
    for (CBushou& o : game.bushous) {
        if (o.id >= CBushou::kCount || o.locationKind != 0 || o.presentCityId >= CCity::kCount) continue;
        if (GetCityForceIdById(o.presentCityId) != forceA) continue;
        if (o.gundanId >= CGundan::kCount || game.gundans[o.gundanId].forceId != forceB) continue;
        ++count;
        if (list != nullptr) list->push_back(&o);
    }
    return count;
}

void SortBushouByRulerBond(std::vector<CBushou*>* list, int rulerId) {
    auto bonded = [rulerId](const CBushou* o) {
        return rulerId >= 0 && GetBushouKizunaIdById(static_cast<std::uint32_t>(rulerId), o->id) >= 0;
    };
    std::stable_sort(list->begin(), list->end(), [&](const CBushou* a, const CBushou* b) {
        if (bonded(a) != bonded(b)) return bonded(a);
        if (GetBushouMaxAbility(a) != GetBushouMaxAbility(b)) return GetBushouMaxAbility(a) > GetBushouMaxAbility(b);
        return GetBushouAbilitySum(a) > GetBushouAbilitySum(b);
    });
}

bool IsGunzeiTargetingForce(int forceId, int targetForceId) {
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (!army.IsValid() || GetBushouForceIdById(army.leaderId) != forceId) continue;
        if (army.placeIndex >= CGunzei::kPlaceCount) continue;
        if (GetCityForceIdById(GetCityOfPlace(army.placeIndex)) == targetForceId) return true;
    }
    return false;
}

bool IsCityAdjacentToForce(int cityId, int forceId) {
    if (cityId < 0 || cityId >= CCity::kCount || forceId < 0) return false;
    for (const std::uint8_t n : GetGameData().cities[static_cast<std::size_t>(cityId)].neighbourCityId)
        if (n < CCity::kCount && GetCityForceIdById(n) == forceId) return true;
    return false;
}

std::vector<int>& GetProvisionalRecalledGunzei() {
    static std::vector<int> recalled;
    return recalled;
}

void SendGunzeiToCity(int armyId) { GetProvisionalRecalledGunzei().push_back(armyId); }
