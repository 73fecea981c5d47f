// Provisional force and officer rules read by diplomacy.
#include "rules/force_relations.h"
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
#include "rules/diplomacy_records.h"
#include "rules/provisional_rules.h"
#include "rules/force_members.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "stage/map_routes.h"

// Present city and corps are matched separately, so with different forces this finds guests:
// officers standing in a city of forceA while their corps serves forceB. A null list still gives
// the count. The list is emptied before the force ids are checked, so a bad id leaves it empty and
// returns 0.
int ListGundanBushou(std::vector<CBushou*>* list, int forceA, int forceB) {
    if (list != nullptr) list->clear();
    if (forceA < 0 || forceA >= CForce::kCount || forceB < 0 || forceB >= CForce::kCount) return 0;
    CGame& game = GetGameData();
    int count = 0;
    for (CBushou& o : game.bushous) {
        if (o.id >= CBushou::kCount || o.locationKind != 0 || o.presentCityId >= CCity::kCount) continue;
        if (GetCityForceIdById(o.presentCityId) != forceA) continue;
        // The corps id must pass its range test before it indexes the corps table; an officer
        // without a valid corps is skipped here.
        if (o.gundanId >= CGundan::kCount || game.gundans[o.gundanId].forceId != forceB) continue;
        ++count;
        if (list != nullptr) list->push_back(&o);
    }
    return count;
}

// The list must not be null; it is reordered in place and may be empty.
void SortBushouByRulerBond(std::vector<CBushou*>* list, int rulerId) {
    auto bonded = [rulerId](const CBushou* o) {
        // The sign test comes first because a negative ruler id would turn into a huge unsigned
        // one. With no ruler nobody counts as bonded, and the order rests on abilities alone.
        return rulerId >= 0 && GetBushouKizunaIdById(static_cast<std::uint32_t>(rulerId), o->id) >= 0;
    };
    // A later key is read only when the earlier ones tie. A bonded officer with a best ability of
    // 70 comes before an unbonded one with 95; of two unbonded officers at 90, the one whose
    // abilities add up to 320 comes before the one with 300.
    std::stable_sort(list->begin(), list->end(), [&](const CBushou* a, const CBushou* b) {
        if (bonded(a) != bonded(b)) return bonded(a);
        if (GetBushouMaxAbility(a) != GetBushouMaxAbility(b)) return GetBushouMaxAbility(a) > GetBushouMaxAbility(b);
        return GetBushouAbilitySum(a) > GetBushouAbilitySum(b);
    });
}

// Goes by the owner of the city that the army's target place belongs to, so the answer changes
// when that city changes hands, even if the army's orders stay the same.
bool IsGunzeiTargetingForce(int forceId, int targetForceId) {
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (!army.IsValid() || GetBushouForceIdById(army.leaderId) != forceId) continue;
        // An officer's journey party (an envoy on his way, say) threatens nobody.
        if (GetGunzeiJourneyFlag(&army) != 0) continue;
        // An index at or past kPlaceCount names no place and must not reach the city lookup.
        if (army.placeIndex >= CGunzei::kPlaceCount) continue;
        if (GetCityForceIdById(GetCityOfPlace(army.placeIndex)) == targetForceId) return true;
    }
    return false;
}

// A negative force is refused at once, since an ownerless city also reads as a negative force and
// would otherwise match it. Neighbour slots holding an id of kCount or more are passed over.
bool IsCityAdjacentToForce(int cityId, int forceId) {
    if (cityId < 0 || cityId >= CCity::kCount || forceId < 0) return false;
    for (const std::uint8_t n : GetGameData().cities[static_cast<std::size_t>(cityId)].neighbourCityId)
        if (n < CCity::kCount && GetCityForceIdById(n) == forceId) return true;
    return false;
}

// The list lives until the program ends and is handed out by reference, so entries stay until a
// caller clears them.
std::vector<int>& GetProvisionalRecalledGunzei() {
    static std::vector<int> recalled;
    return recalled;
}

void SendGunzeiToCity(int armyId) { GetProvisionalRecalledGunzei().push_back(armyId); }

namespace {

// The member pointer picks the store, so gold and food share one loop. A bad force, an amount
// below 1 or a receiver without cities moves nothing. The return can be less than the amount when
// the givers run out or the receiving city fills up.
int Transfer(int from, int to, int amount, std::int32_t CCity::*field) {
    if (amount <= 0 || from < 0 || from >= CForce::kCount || to < 0 || to >= CForce::kCount) return 0;
    std::vector<CCity*> source;
    std::vector<CCity*> target;
    ListForceCitiesById(from, &source);
    ListForceCitiesById(to, &target);
    if (target.empty()) return 0;
    // The capital is used only while the receiving force still holds it; otherwise the first city
    // in its list takes the goods.
    CCity* into = FindCity(GetForceCapitalIdById(to));
    if (into == nullptr || GetCityForceId(into) != to) into = target.front();
    int moved = 0;
    for (CCity* c : source) {
        // Room is worked out again for each giver because the receiving store grows inside the
        // loop. With 999900 in store only 100 more fit, and later cities then give 0.
        const int room = CCity::kStockMax - std::clamp<std::int32_t>(into->*field, 0, CCity::kStockMax);
        // Asked for 500 from cities holding 200 and 400, the loop takes 200, then 300, and stops.
        // A negative store counts as 0, so take cannot fall below 0.
        const int take = std::min({amount - moved, std::max<std::int32_t>(c->*field, 0), room});
        c->*field -= take;
        into->*field += take;
        moved += take;
        if (moved >= amount) break;
    }
    return moved;
}

}  // namespace

int TransferForceKin(int fromForce, int toForce, int amount) { return Transfer(fromForce, toForce, amount, &CCity::kin); }
int TransferForceHyourou(int fromForce, int toForce, int amount) {
    return Transfer(fromForce, toForce, amount, &CCity::hyourou);
}

void CancelForcePlansAgainst(int forceId, int otherId) {
    GetProvisionalDiplomacyCalls().cancelled.emplace_back(forceId, otherId);
}

// No force, city or officer changes here; both flags are ignored and only the pair of ids is kept.
void AbsorbForce(int loserId, int winnerId, int /*flagA*/, int /*flagB*/) {
    GetProvisionalDiplomacyCalls().absorbed.emplace_back(loserId, winnerId);
}

ProvisionalDiplomacyCalls& GetProvisionalDiplomacyCalls() {
    static ProvisionalDiplomacyCalls calls;
    return calls;
}

// An army id of 0 or more wins over the place: place 5 with army 3 records 3, and with army -1 it
// records 5. The pair does not tell which of the two it holds.
int GetBushouMapPosition(int officerId, int place, bool /*withAction*/, int armyId) {
    GetProvisionalJourneys().emplace_back(officerId, armyId >= 0 ? armyId : place);
    return -1;
}

std::vector<std::pair<int, int>>& GetProvisionalJourneys() {
    static std::vector<std::pair<int, int>> journeys;
    return journeys;
}

namespace {

// A valid source gives that one city, or an empty list when another force holds it, which makes
// both callers answer false. An id outside the city range, negative ones included, stands for all
// the force's cities.
std::vector<CCity*> SourceCities(int forceId, int sourceCity) {
    std::vector<CCity*> cities;
    if (sourceCity >= 0 && sourceCity < CCity::kCount) {
        if (GetCityForceIdById(sourceCity) == forceId) cities.push_back(FindCity(sourceCity));
    } else {
        ListForceCitiesById(forceId, &cities);
    }
    return cities;
}

}  // namespace

// An ownerless city is refused along with the force's own. Only direct neighbours count, so a
// longer road to the candidate is not enough.
bool ChooseForceAttackTarget(int forceId, int candidateCity, int sourceCity) {
    const int owner = GetCityForceIdById(candidateCity);
    if (owner < 0 || owner == forceId || !AreForcesHostile(forceId, owner, false, true)) return false;
    for (const CCity* c : SourceCities(forceId, sourceCity))
        for (const std::uint8_t n : c->neighbourCityId)
            if (n == candidateCity) return true;
    return false;
}

bool HasForceRouteToCity(int forceId, int cityId, int sourceCity) {
    if (cityId < 0 || cityId >= CCity::kCount) return false;
    for (const CCity* c : SourceCities(forceId, sourceCity)) {
        // Being in the city already counts as having a route. The neighbour test below still
        // accepts an adjacent city for which no positive road length is found.
        if (c->id == cityId || GetRouteLengthBetweenCities(c->id, cityId) > 0) return true;
        for (const std::uint8_t n : c->neighbourCityId)
            if (n == cityId) return true;
    }
    return false;
}

// Unlike IsGunzeiTargetingForce, this compares the target city itself, so an army marching on
// another city of the same owner does not count.
bool IsCityTargetedByForce(int cityId, int forceId) {
    const int owner = GetCityForceIdById(cityId);
    if (owner < 0 || !AreForcesHostile(forceId, owner, false, true)) return false;
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (!army.IsValid() || GetBushouForceIdById(army.leaderId) != forceId) continue;
        // An officer's journey party (an envoy on his way, say) threatens nobody.
        if (GetGunzeiJourneyFlag(&army) != 0) continue;
        if (army.placeIndex < CGunzei::kPlaceCount && GetCityOfPlace(army.placeIndex) == cityId) return true;
    }
    // Here f is the force that has the partner, and forceId must be that partner. The partner test
    // runs before the partner and target are read.
    for (const CForce& f : GetGameData().forces)
        if (f.HasRuler() && HasYouseiPartner(f) && GetYouseiPartner(f) == forceId && GetYouseiFirstTarget(f) == cityId)
            return true;
    return false;
}
