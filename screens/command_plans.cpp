// The map screen's command plans (see command_plans.h).
#include "screens/command_plans.h"

#include <algorithm>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "rules/transfer_rules.h"

namespace {

// Turns a null record or an id out of range into -1, the value the plan entries use for no city.
int CityIdOf(const CCity* city) { return city != nullptr && city->id < CCity::kCount ? city->id : -1; }
int BushouIdOf(const CBushou* officer) { return officer != nullptr && officer->id < CBushou::kCount ? officer->id : -1; }

// A null or out-of-range city in the list counts as -1, so asking for -1 is true when the list
// holds such an entry.
bool HoldsCity(const std::vector<CCity*>& cities, int cityId) {
    return std::any_of(cities.begin(), cities.end(), [cityId](const CCity* c) { return CityIdOf(c) == cityId; });
}

// A city already taken into a plan: each city gets one entry, the first, so that its officers,
// its gold and food and its corps are counted once. Entries of no city never repeat a city.
template <class Entry>
bool IsPlannedCity(const std::vector<Entry>& entries, int cityId) {
    return cityId >= 0 && std::any_of(entries.begin(), entries.end(), [cityId](const Entry& e) { return e.city == cityId; });
}

// Takes 64 bits so that the value is limited before it is narrowed: 1250000 becomes 1000000 and -5
// becomes 0.
std::int32_t ClampAmount(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, CSaibunpaiCityList::kMaxAmount));
}

// The gold and food the plan takes from the city: 0 for no city.
void TakeAmounts(int cityId, std::int32_t& gold, std::int32_t& food) {
    const CCity* city = FindCity(cityId);
    gold = city != nullptr ? ClampAmount(city->kin) : 0;
    food = city != nullptr ? ClampAmount(city->hyourou) : 0;
}

// An entry that passes the test but whose id finds no officer is left out, so the result can be
// shorter than the number of matches.
template <class Test>
void CollectIf(const std::vector<IdouBushouEntry>& entries, std::vector<CBushou*>& out, Test test) {
    out.clear();
    for (const IdouBushouEntry& e : entries) {
        if (!test(e)) continue;
        if (CBushou* officer = FindBushou(e.bushou)) out.push_back(officer);
    }
}

}  // namespace

void CIdouMeireiPlan::Clear() {
    cities.clear();
    bushou.clear();
}

// The old plan is cleared before the actor is checked, so a bad actor leaves an empty plan and not
// the previous one. Null cities and officers are skipped. Repeated cities are dropped, but
// repeated officers are not.
void CIdouMeireiPlan::Build(int actorId, const std::vector<CCity*>& cityList, const std::vector<CBushou*>& officers) {
    Clear();
    if (actorId < 0 || actorId >= CBushou::kCount) return;
    std::vector<CBushou*> movable;
    for (CCity* city : cityList) {
        if (city == nullptr || IsPlannedCity(cities, CityIdOf(city))) continue;
        IdouCityEntry e{CityIdOf(city), actorId, 0, 0};
        // A city with an id out of range still gets an entry, with no actor and both counts 0.
        if (e.city < 0) {
            e.actor = -1;
        } else {
            // One city is passed per call because the entry needs a count of its own, not one for
            // the whole list.
            ListIdouCandidates(movable, actorId, {city});
            e.movableCount = static_cast<std::int32_t>(movable.size());
        }
        e.plannedCount = e.movableCount;
        cities.push_back(e);
    }
    for (const CBushou* officer : officers) {
        if (officer == nullptr) continue;
        IdouBushouEntry e{BushouIdOf(officer), -1, -1};
        if (e.bushou >= 0) e.city = officer->GetPresentCityId();
        // Destination equal to city means not moved, the test CollectMoved relies on.
        e.destination = e.city;
        bushou.push_back(e);
    }
}

// The planned count returns to the movable count, while Recount counts officer entries. With 6
// movable officers but 4 entries bound for the city, this gives 6 and Recount gives 4.
void CIdouMeireiPlan::ResetPlan() {
    for (IdouCityEntry& c : cities) c.plannedCount = c.movableCount;
    for (IdouBushouEntry& b : bushou) b.destination = b.city;
}

void CIdouMeireiPlan::Recount() {
    for (IdouCityEntry& c : cities) {
        c.plannedCount = static_cast<std::int32_t>(
            std::count_if(bushou.begin(), bushou.end(), [&c](const IdouBushouEntry& b) { return b.destination == c.city; }));
    }
}

// A null out just asks whether the city is in the plan. On false, out is left untouched.
bool CIdouMeireiPlan::FindCity(IdouCityEntry* out, int cityId) const {
    const auto at = std::find_if(cities.begin(), cities.end(), [cityId](const IdouCityEntry& c) { return c.city == cityId; });
    if (at == cities.end()) return false;
    if (out != nullptr) *out = *at;
    return true;
}

// Works on existing entries, so a listed officer without one is ignored. If A and C both live in
// city 3 and C is planned for 5, assigning {A} to 5 sends A there and puts C back to 3. The
// planned counts are not touched; Recount brings them up to date.
void CIdouMeireiPlan::AssignToCity(const std::vector<CBushou*>& officers, int cityId) {
    for (IdouBushouEntry& b : bushou) {
        const bool listed = std::any_of(officers.begin(), officers.end(), [&b](const CBushou* o) { return BushouIdOf(o) == b.bushou; });
        if (listed) {
            b.destination = cityId;
        } else if (b.destination == cityId) {
            // An unlisted officer who already lives in the target city is unaffected, as his own
            // city is the target.
            b.destination = b.city;
        }
    }
}

void CIdouMeireiPlan::CollectMoved(std::vector<CBushou*>& out) const {
    CollectIf(bushou, out, [](const IdouBushouEntry& b) { return b.destination != b.city; });
}

void CIdouMeireiPlan::CollectLeaving(std::vector<CBushou*>& out, int cityId) const {
    CollectIf(bushou, out, [cityId](const IdouBushouEntry& b) { return b.city == cityId && b.destination != cityId; });
}

// Moves inside the set do not count as leaving: with the set {1, 2}, an officer going from 1 to 2
// is left out and one going from 1 to 5 is taken.
void CIdouMeireiPlan::CollectLeavingSet(std::vector<CBushou*>& out, const std::vector<CCity*>& set) const {
    CollectIf(bushou, out, [&set](const IdouBushouEntry& b) { return HoldsCity(set, b.city) && !HoldsCity(set, b.destination); });
}

void CIdouMeireiPlan::CollectArriving(std::vector<CBushou*>& out, int cityId) const {
    CollectIf(bushou, out, [cityId](const IdouBushouEntry& b) { return b.city != cityId && b.destination == cityId; });
}

void CIdouMeireiPlan::CollectArrivingSet(std::vector<CBushou*>& out, const std::vector<CCity*>& set) const {
    CollectIf(bushou, out, [&set](const IdouBushouEntry& b) { return !HoldsCity(set, b.city) && HoldsCity(set, b.destination); });
}

// Holds both those who stay in the city and those who arrive, so it joins the results of
// CollectStaying and CollectArriving.
void CIdouMeireiPlan::CollectDestinedTo(std::vector<CBushou*>& out, int cityId) const {
    CollectIf(bushou, out, [cityId](const IdouBushouEntry& b) { return b.destination == cityId; });
}

void CIdouMeireiPlan::CollectStaying(std::vector<CBushou*>& out, int cityId) const {
    CollectIf(bushou, out, [cityId](const IdouBushouEntry& b) { return b.city == cityId && b.destination == cityId; });
}

void CSaibunpaiCityList::Clear() {
    cities.clear();
    poolGold = 0;
    poolFood = 0;
    changed = 0;
}

void CSaibunpaiCityList::SetCities(const std::vector<CCity*>& list) {
    Clear();
    for (const CCity* city : list) {
        if (city == nullptr || IsPlannedCity(cities, CityIdOf(city))) continue;
        SSaibunpaiCityEntry e;
        e.city = CityIdOf(city);
        TakeAmounts(e.city, e.gold, e.food);
        cities.push_back(e);
    }
}

// Amounts and pools are reset together, since a pool kept beside fresh amounts would count the
// same gold or food twice. The set of cities stays as it was.
void CSaibunpaiCityList::Refresh() {
    for (SSaibunpaiCityEntry& e : cities) TakeAmounts(e.city, e.gold, e.food);
    poolGold = 0;
    poolFood = 0;
    changed = 0;
}

// Compares with the city's present gold, so a change in the city itself counts too, even without
// an edit. The city's side is clamped like the plan's: 1200000 held against 1000000 planned is no
// change.
bool SSaibunpaiCityEntry::IsGoldChanged() const {
    const CCity* c = city >= 0 && city < CCity::kCount ? FindCity(city) : nullptr;
    return c != nullptr && ClampAmount(c->kin) != gold;
}

bool SSaibunpaiCityEntry::IsFoodChanged() const {
    const CCity* c = city >= 0 && city < CCity::kCount ? FindCity(city) : nullptr;
    return c != nullptr && ClampAmount(c->hyourou) != food;
}

void CSaibunpaiCityList::ListChangedCities(std::vector<SSaibunpaiCityEntry>& out) const {
    out.clear();
    for (const SSaibunpaiCityEntry& e : cities)
        if (e.IsGoldChanged() || e.IsFoodChanged()) out.push_back(e);
}

void CGundanHenseiPlan::Clear() {
    cities.clear();
    leaders.clear();
    newLeaderIndex = -1;
}

// A city without a force, or whose corps is not in its force's list, keeps slot -1. The planned
// slot starts equal to the corps slot, which means no change.
void CGundanHenseiPlan::Build(const std::vector<CCity*>& list, int newLeaderId) {
    Clear();
    for (const CCity* city : list) {
        if (city == nullptr || IsPlannedCity(cities, CityIdOf(city))) continue;
        GundanCityEntry e{CityIdOf(city), -1, -1};
        const CForce* force = e.city >= 0 ? FindForce(GetCityForceId(city)) : nullptr;
        if (force != nullptr) {
            // An out-of-range corps becomes -1, which no unsigned id in the list can equal.
            const int corps = city->gundanId < CGundan::kCount ? city->gundanId : -1;
            std::int32_t position = 0;
            for (const std::uint16_t id : force->gundanList) {
                if (FindGundan(id) != nullptr && id == corps) {
                    e.corpsSlot = position;
                    break;
                }
                // Ids that find no corps are counted too, so the slot is the place in the force's
                // list itself.
                ++position;
            }
        }
        e.plannedSlot = e.corpsSlot;
        cities.push_back(e);
    }
    // The global function needs the leading colons, because the member FindCity hides it here.
    const CCity* first = cities.empty() ? nullptr : ::FindCity(cities.front().city);
    if (const CForce* force = first != nullptr ? FindForce(GetCityForceId(first)) : nullptr) {
        for (const std::uint16_t id : force->gundanList) {
            if (const CGundan* corps = FindGundan(id)) leaders.push_back(FindBushou(corps->GetLeaderId()));
        }
    }
    if (newLeaderId >= 0 && newLeaderId < CBushou::kCount) {
        leaders.push_back(FindBushou(newLeaderId));
        // The new leader stands last: after three corps leaders his index is 3.
        newLeaderIndex = static_cast<std::int32_t>(leaders.size()) - 1;
    }
}

bool CGundanHenseiPlan::FindCity(GundanCityEntry* out, int cityId) const {
    const auto at = std::find_if(cities.begin(), cities.end(), [cityId](const GundanCityEntry& c) { return c.city == cityId; });
    if (at == cities.end()) return false;
    if (out != nullptr) *out = *at;
    return true;
}

// Gives -1 both for an index outside the list and for a place holding a null leader.
int CGundanHenseiPlan::GetLeaderId(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= leaders.size()) return -1;
    return BushouIdOf(leaders[static_cast<std::size_t>(n)]);
}

// With own slot 0, choosing 2 plans 2, and choosing 2 again returns to 0. The slot is not checked
// against the corps list here, so the caller must pass a valid one.
void CGundanHenseiPlan::ToggleCityCorps(int cityId, int slot) {
    const auto at = std::find_if(cities.begin(), cities.end(), [cityId](const GundanCityEntry& c) { return c.city == cityId; });
    if (at == cities.end()) return;
    at->plannedSlot = at->plannedSlot == slot ? at->corpsSlot : slot;
}
