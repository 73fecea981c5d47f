/*
 * Answers what belongs to a force along two different routes. Officers, cities and borders are
 * found by walking whole record tables and asking each record its force, while gold, food, serving
 * officers and the captives in one force's cities go through the force's corps list and each
 * corps's city list. The second route is only as current as those lists, so RebuildForceGundanList
 * has to follow a change of a corps's force. The id forms turn the id into a record or null, and
 * the pointer forms turn null into 0 or -1.
 */
#include "rules/force_members.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"

namespace {

// The unsigned cast makes a negative id a huge number, so the one comparison rejects -1 as well as
// ids past the table.
CForce* ForceById(int forceId) {
    if (static_cast<unsigned>(forceId) >= CForce::kCount) return nullptr;
    return &GetGameData().forces[static_cast<std::size_t>(forceId)];
}

bool IsForceId(int forceId) { return static_cast<unsigned>(forceId) < CForce::kCount; }

template <class T>
void Reset(std::vector<T*>* list) {
    if (list != nullptr) list->clear();
}

template <class T>
void Put(std::vector<T*>* list, T* record, int& found) {
    if (list != nullptr) list->push_back(record);
    ++found;
}

// Calls visit for every city of every corps in the force's corps list.
template <class Visit>
void ForEachForceCity(const CForce* force, Visit visit) {
    // The force must not be null; callers test that first. Ids out of range in either list are
    // passed over instead of being used as an index. A corps or city listed twice would be visited
    // twice, and its stock counted twice.
    CGame& game = GetGameData();
    for (const std::uint16_t g : force->gundanList) {
        if (g >= CGundan::kCount) continue;
        for (const std::uint16_t c : game.gundans[g].cityList) {
            if (c < CCity::kCount) visit(game.cities[c]);
        }
    }
}

// Gives -1 for a null force and for a ruler id outside the officer table, so a caller may index
// the table once it has ruled out a negative result.
int RulerId(const CForce* force) { return force != nullptr && force->rulerId < CBushou::kCount ? force->rulerId : -1; }

}  // namespace

int ListForceBushou(const CForce* force, std::vector<CBushou*>* list, bool skipRuler, bool skipPost13) {
    Reset(list);
    if (force == nullptr || force->id >= CForce::kCount) return 0;
    int found = 0;
    for (CBushou& officer : GetGameData().bushous) {
        if (officer.state > 5 || (officer.state == 5 && officer.post == 17)) continue;
        if (officer.post >= 14 && officer.post <= 19) continue;
        if (skipRuler && IsBushouRuler(&officer)) continue;
        if (skipPost13 && officer.post == 13) continue;
        if (GetBushouForceId(&officer) != force->id) continue;
        Put(list, &officer, found);
    }
    return found;
}

int ListForceBushouById(int forceId, std::vector<CBushou*>* list, bool skipRuler, bool skipPost13) {
    Reset(list);
    return ListForceBushou(ForceById(forceId), list, skipRuler, skipPost13);
}

// Asks each city for its owner and never reads the force's corps list, so the result holds even
// while that list is out of date.
int ListForceCities(const CForce* force, std::vector<CCity*>* list) {
    Reset(list);
    if (force == nullptr || force->id >= CForce::kCount) return 0;
    int found = 0;
    for (CCity& city : GetGameData().cities) {
        if (GetCityForceId(&city) == force->id) Put(list, &city, found);
    }
    return found;
}

int ListForceCitiesById(int forceId, std::vector<CCity*>* list) {
    Reset(list);
    return ListForceCities(ForceById(forceId), list);
}

// Empties the list before refilling it, so corps that have left the force drop out. Gold, food and
// officer totals read this list and change with it.
void RebuildForceGundanList(CForce* force) {
    if (force == nullptr) return;
    force->gundanList.Clear();
    for (const CGundan& gundan : GetGameData().gundans) {
        if (gundan.forceId == force->id && gundan.id < CGundan::kCount) static_cast<void>(force->gundanList.Add(gundan.id));
    }
}

// The corps comes from the ruler's own officer record, not from a search for the corps he leads. A
// stored value outside the corps table gives -1.
int GetForceRulerGundanId(const CForce* force) {
    const int ruler = RulerId(force);
    if (ruler < 0) return -1;
    const std::uint8_t gundan = GetGameData().bushous[static_cast<std::size_t>(ruler)].gundanId;
    return gundan < CGundan::kCount ? gundan : -1;
}

int GetForceRulerGundanIdById(int forceId) { return GetForceRulerGundanId(ForceById(forceId)); }

// Without a valid ruler there is no capital, even if the force still holds cities.
int GetForceCapitalId(const CForce* force) {
    const int ruler = RulerId(force);
    if (ruler < 0) return -1;
    const std::uint8_t city = GetGameData().bushous[static_cast<std::size_t>(ruler)].cityId;
    return city < CCity::kCount ? city : -1;
}

int GetForceCapitalIdById(int forceId) { return GetForceCapitalId(ForceById(forceId)); }

int GetForceTotalTroops(const CForce* force, bool withUnits) {
    if (force == nullptr) return 0;
    std::vector<CCity*> cities;
    static_cast<void>(ListForceCities(force, &cities));
    return SumCityListTotalTroops(std::move(cities), withUnits);
}

int GetForceTotalTroopsById(int forceId) { return GetForceTotalTroops(ForceById(forceId), true); }

// The feeling is read from B's ruler only, so swapping the two ids asks the other ruler and may
// give another number.
int GetForceRulerClosenessById(int forceA, int forceB) {
    const int rulerA = RulerId(ForceById(forceA));
    const int rulerB = RulerId(ForceById(forceB));
    if (rulerA < 0 || rulerB < 0) return 0;
    return GetGameData().bushous[static_cast<std::size_t>(rulerB)].GetIntimacy(rulerA);
}

int GetForceKin(const CForce* force) {
    if (force == nullptr) return 0;
    long long total = 0;
    // Each city is clamped before it is added, so a negative stock counts as 0 and can't reduce
    // what other cities hold: -50 and 300 sum to 300.
    ForEachForceCity(force, [&](const CCity& city) { total += std::clamp(city.kin, 0, CCity::kStockMax); });
    return static_cast<int>(total);
}

int GetForceKinById(int forceId) { return GetForceKin(ForceById(forceId)); }

int GetForceHyourou(const CForce* force) {
    if (force == nullptr) return 0;
    long long total = 0;
    ForEachForceCity(force, [&](const CCity& city) { total += std::clamp(city.hyourou, 0, CCity::kStockMax); });
    return static_cast<int>(total);
}

int GetForceHyourouById(int forceId) { return GetForceHyourou(ForceById(forceId)); }

// Adds up the lengths of the serving lists without looking at the officer records, so it need not
// equal the count from ListForceBushou, which filters by state and post.
int GetForceBushouCount(const CForce* force) {
    if (force == nullptr) return 0;
    int total = 0;
    ForEachForceCity(force, [&](const CCity& city) {
        total += static_cast<int>(city.officerLists[CCity::kServingOfficers].Size());
    });
    return total;
}

int ListHoryoBushou(std::vector<CBushou*>* list, int forceA, int forceB) {
    Reset(list);
    CGame& game = GetGameData();
    int found = 0;
    // With keepAll the captive's force isn't asked, so captives who belong to no force are taken
    // too.
    const auto takeCaptives = [&](const CCity& city, bool keepAll) {
        for (const std::uint16_t id : city.officerLists[CCity::kCaptiveOfficers]) {
            if (id >= CBushou::kCount) continue;
            CBushou& officer = game.bushous[id];
            if (keepAll || GetBushouForceId(&officer) == forceB) Put(list, &officer, found);
        }
    };
    if (IsForceId(forceA)) {
        const bool keepAll = !IsForceId(forceB);
        ForEachForceCity(&game.forces[static_cast<std::size_t>(forceA)], [&](const CCity& city) { takeCaptives(city, keepAll); });
    } else if (IsForceId(forceB)) {
        // Here every city is searched, including those without an owner, and not just the cities
        // reached through a corps list.
        for (const CCity& city : game.cities) takeCaptives(city, false);
    }
    return found;
}

bool DoForcesBorder(int forceA, int forceB) {
    // Equal ids are refused because two adjacent cities of one force would otherwise make it
    // border itself.
    if (forceA < 0 || forceA >= CForce::kCount || forceB < 0 || forceB >= CForce::kCount || forceA == forceB) return false;
    for (const CCity& city : GetGameData().cities) {
        if (GetCityForceId(&city) != forceA) continue;
        // Only A's cities are searched, so the answer is the same both ways round as long as
        // neighbour lists name each other.
        const CityIdList* near = GetCityRinsetsuList(&city);
        if (near == nullptr) continue;
        for (std::uint16_t id : *near)
            if (GetCityForceIdById(id) == forceB) return true;
    }
    return false;
}
