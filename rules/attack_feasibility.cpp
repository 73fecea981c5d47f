/*
 * Decides whether an army can march from a city, by a chain of tests that stops at the first
 * failure. CanCityAttackCity and CanForceAttackFromCity each settle who gives the order, then look
 * at the officers, the troops, the threat to the source city and last the route. They differ in
 * how the orderer is chosen: ChooseCityOrderer goes by office, while ChooseForceOrderer weighs the
 * council orders of force, corps and city. Both choices use SpreadFriendlyCityReach, which walks
 * from city to neighbouring city. Results go out through pointers that may be null.
 */
#include "rules/attack_feasibility.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <list>

#include "battle/war_mode.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/council_order_names.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr std::size_t kCities = CCity::kCount;

// Neither agreement of f toward g runs, and both have a ruler.
bool IsHostileOwner(int f, int g) {
    // A missing force, the same force or one without a ruler counts as not hostile, so
    // SpreadFriendlyCityReach passes on through its cities.
    const CForce* a = FindForce(f);
    const CForce* b = FindForce(g);
    if (a == nullptr || b == nullptr || f == g || !a->HasRuler() || !b->HasRuler()) return false;
    const auto n = static_cast<unsigned>(g);
    return a->GetDiploValue1(n) == 0 && a->GetDiploValue2(n) == 0;
}

// The officer is the player's (none never is).
bool IsPlayer(int officerId, int player) { return player >= 0 && officerId == player; }

// Whether the target is marked when the spread starts from the source alone. A hostile target can
// be reached as the first foreign city on the way, but nothing behind it by that way.
bool Reaches(const CCity* source, const CCity* target, int forceId) {
    std::vector<std::uint8_t> reach;
    SpreadFriendlyCityReach(&reach, {source}, forceId);
    return reach[static_cast<std::size_t>(target->id)] != 0;
}

// The officer who orders an attack of the force from the source city when the caller names
// none; -1 when nobody may.
int ChooseCityOrderer(const CCity* source, const CCity* target, const CForce* force) {
    const int ruler = force->GetRulerId();
    const int player = GetPlayerBushouId();
    // A ruler who is not the player orders at once, with no test of reach; the rest is for the
    // player's own realm.
    if (!IsPlayer(ruler, player)) return ruler;
    const int forceId = ReadForceId(force->id);
    const int corps = ReadGundanId(source->gundanId);
    // Outside the ruler's corps the corps leader orders. Inside it the source city's governor
    // does, unless he is the player. Both need the target within friendly reach.
    if (corps != GetForceRulerGundanId(force)) return Reaches(source, target, forceId) ? GetCityGundanLeaderId(source) : -1;
    const int governor = ReadBushouId(source->taishuId);
    return !IsPlayer(governor, player) && Reaches(source, target, forceId) ? governor : -1;
}

// The request wait days of the player record: A (entry 0) and B (entry 5).
constexpr int kWaitDayA = 0;
constexpr int kWaitDayB = 5;

// The wait is over on the stored day itself, not on the day after.
bool HasWaitDayPassed(int entry) { return GetGameData().GetDayCount() >= GetPlayerCommandWaitDay(entry); }

// What the orderer stages read: the player's officer, the target city and its force.
struct SOrderScene {
    const CForce* force = nullptr;
    const CCity* source = nullptr;
    // Used as a direct index into the city records, so it must be a valid id;
    // CanForceAttackFromCity takes it from a city it has found.
    int target = -1;        // city id
    int targetForce = -1;
    int player = -1;
};

// A city whose governor is not the player and whose city order names the target.
bool CityOrderNames(const SOrderScene& s, const CCity& c) {
    return !IsPlayer(ReadBushouId(c.taishuId), s.player) && OrderNames(c, kOrderCities, s.target);
}

template <typename F>
bool AnyCityOfCorps(const CGundan& corps, F&& f) {
    for (const std::uint16_t id : corps.cityList) {
        const CCity* c = FindCity(id);
        // Stops at the first match; ids without a city record are passed over.
        if (c != nullptr && f(*c)) return true;
    }
    return false;
}

template <typename F>
bool AnyCorpsOfForce(const CForce& force, F&& f) {
    for (const std::uint16_t id : force.gundanList) {
        const CGundan* g = FindGundan(id);
        if (g != nullptr && f(*g)) return true;
    }
    return false;
}

bool CorpsOrderNames(const SOrderScene& s, const CGundan& g) {
    return OrderNames(g, kOrderCities, s.target) || OrderNames(g, kOrderForces, s.targetForce);
}

// No corps order of the force covers the target: a corps not led by the player blocks by its
// own order, the player's corps by the city orders of cities he does not govern.
bool NoCorpsOrderCovers(const SOrderScene& s) {
    return !AnyCorpsOfForce(*s.force, [&](const CGundan& g) {
        if (!IsPlayer(ReadBushouId(g.leaderId), s.player)) return CorpsOrderNames(s, g);
        return AnyCityOfCorps(g, [&](const CCity& c) { return CityOrderNames(s, c); });
    });
}

bool ForceOrderNames(const SOrderScene& s) {
    return OrderNames(*s.force, kOrderCities, s.target) || OrderNames(*s.force, kOrderForces, s.targetForce);
}

// The five stages in order; each that qualifies overwrites the choice.
int ChooseForceOrderer(const SOrderScene& s) {
    const CForce& f = *s.force;
    const int p = s.player;
    // Later stages outrank earlier ones: if ruler 10, corps leader 20 and governor 30 all qualify,
    // the answer is 30. No stage picks the player.
    const auto isP = [p](int id) { return IsPlayer(id, p); };
    const int ruler = f.GetRulerId();
    const int k1 = ReadBushouId(f.juushinId[0]);
    const int k3 = ReadBushouId(f.juushinId[2]);
    const bool waitA = HasWaitDayPassed(kWaitDayA);
    const bool waitB = HasWaitDayPassed(kWaitDayB);
    int chosen = -1;
    // The ruler, unless a city order of the player's corps names the target.
    const bool playerCityOrder = AnyCorpsOfForce(f, [&](const CGundan& g) {
        return isP(ReadBushouId(g.leaderId)) && AnyCityOfCorps(g, [&](const CCity& c) { return CityOrderNames(s, c); });
    });
    // When the player holds retainer seat 0 or 2 of the force, the ruler decides only once wait B
    // has passed.
    if (!isP(ruler) && ((!isP(k1) && !isP(k3)) || waitB) && !playerCityOrder) chosen = ruler;
    if (isP(ruler)) {
        const bool free = !IsWarRunning() && ForceOrderNames(s) && NoCorpsOrderCovers(s);
        // Under a player ruler, seat 0 acts after wait A. Seat 2 acts after wait B, and only while
        // seat 0 is empty; a player in seat 0 therefore shuts out seat 2.
        if (k1 >= 0 && !isP(k1) && waitA && free) chosen = k1;
        if (k1 < 0 && k3 >= 0 && !isP(k3) && waitB && free) chosen = k3;
    }
    // The corps and governor stages apply only inside the player's own force; elsewhere the
    // ruler's stage decides.
    const bool playerServes = p >= 0 && GetBushouForceId(FindBushou(p)) == ReadForceId(f.id);
    const CGundan* corps = FindGundan(ReadGundanId(s.source->gundanId));
    if (corps != nullptr && playerServes) {
        const int leader = ReadBushouId(corps->leaderId);
        const bool retainersFree = (!isP(ReadBushouId(corps->juushinId[0])) && !isP(ReadBushouId(corps->juushinId[2]))) || waitB;
        const CCity& target = GetGameData().cities[static_cast<std::size_t>(s.target)];
        // The target must touch at least one city of this corps, not necessarily the source. The
        // range test comes first, as the neighbour id is used as an index.
        bool borders = false;
        for (const std::uint8_t n : target.neighbourCityId)
            borders = borders || (n < CCity::kCount && ReadGundanId(GetGameData().cities[n].gundanId) == ReadGundanId(corps->id));
        // The corps order must name the target city or its force, and no city order in the corps
        // may name it. City orders under the player's own governorship do not count here, since
        // CityOrderNames leaves them out.
        if (leader >= 0 && !isP(leader) && retainersFree && leader != ruler && borders && CorpsOrderNames(s, *corps) &&
            !AnyCityOfCorps(*corps, [&](const CCity& c) { return CityOrderNames(s, c); }))
            chosen = leader;
    }
    if (playerServes) {
        const int governor = ReadBushouId(s.source->taishuId);
        const bool retainersFree = (!isP(ReadBushouId(s.source->juushinId[0])) && !isP(ReadBushouId(s.source->juushinId[2]))) || waitB;
        const CCity* target = FindCity(s.target);
        // A governor acts on his own city's order only. Reach is the second way to qualify, tried
        // when the target is not in the source's city list.
        if (governor >= 0 && !isP(governor) && retainersFree && OrderNames(*s.source, kOrderCities, s.target) &&
            (IsInCityList(s.source, target) || Reaches(s.source, target, ReadForceId(f.id))))
            chosen = governor;
    }
    return chosen;
}

// The city a map target lies in; isCity tells whether the target is the city itself.
const CCity* TargetCity(const STargetRef& t, bool* isCity) {
    *isCity = false;
    switch (t.Kind()) {
    case TargetKind::Place: {
        const int place = t.Index();
        // Place ids below the city count are the cities themselves; a higher place is traced to
        // the city it belongs to.
        if (place < CCity::kCount) {
            *isCity = true;
            return FindCity(place);
        }
        return FindCity(GetCityOfPlace(place));
    }
    case TargetKind::Army: {
        // An army stands for the city of its leader's record; without an army or leader there is
        // no city and the attack test fails.
        const CGunzeiFunc* army = t.GetArmy();
        const CBushou* leader = army != nullptr ? army->GetLeader() : nullptr;
        return leader != nullptr ? FindCity(ReadCityId(leader->cityId)) : nullptr;
    }
    case TargetKind::GraphNode: {
        const CNode* node = t.GetNodePtr();
        return node != nullptr && node->id < 2500 ? GetNodeCity(node) : nullptr;
    }
    default: return nullptr;
    }
}

// Works because a city's id is also its place id.
STargetRef PlaceOf(const CCity* city) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city->id))); }

}  // namespace

// A breadth-first walk. The reach marks are the result, while done keeps a city from being
// expanded twice. With friendly A next to hostile B and C behind B, a start at A marks A and B but
// not C.
void SpreadFriendlyCityReach(std::vector<std::uint8_t>* reach, const std::vector<const CCity*>& starts, int forceId) {
    if (reach == nullptr) return;
    // Old marks survive, so calls with the same vector add up; done is fresh each time and the
    // walk does not depend on earlier marks.
    reach->resize(kCities, 0);
    std::vector<std::uint8_t> done(kCities, 0);
    std::deque<int> queue;
    // Start cities are queued without an owner test. Null or out-of-range ones are skipped.
    for (const CCity* c : starts) {
        if (c == nullptr || c->id >= kCities) continue;
        (*reach)[c->id] = 1;
        queue.push_back(c->id);
    }
    const CGame& game = GetGameData();
    while (!queue.empty()) {
        const int c = queue.front();
        if (done[static_cast<std::size_t>(c)] == 0) {
            for (const std::uint8_t n : game.cities[static_cast<std::size_t>(c)].neighbourCityId) {
                if (n >= kCities || done[n] != 0) continue;
                (*reach)[n] = 1;
                const int owner = GetCityForceIdById(n);
                if (owner < 0 || IsHostileOwner(forceId, owner)) {
                    // Closing the city without queueing it is what stops the walk at a hostile or
                    // unowned border.
                    done[n] = 1;
                } else if (std::find(queue.begin(), queue.end(), n) == queue.end()) {
                    queue.push_back(n);
                }
            }
            done[static_cast<std::size_t>(c)] = 1;
        }
        queue.pop_front();
    }
}

bool CanCityAttackCity(const CCity* source, bool check, int* orderer, int* soldiers, int* routeCost, const CCity* target,
                       const CForce* force) {
    if (soldiers != nullptr) *soldiers = 0;
    if (source == nullptr || target == nullptr || force == nullptr) return false;
    const int forceId = ReadForceId(force->id);
    if (forceId < 0 || GetCityForceId(source) != forceId || source->id == target->id) return false;
    // Without a pointer the choice is still made, but the caller does not learn it.
    int officer = orderer != nullptr ? ReadRecordId(*orderer, CBushou::kCount) : -1;
    if (officer < 0) {
        officer = ChooseCityOrderer(source, target, force);
        if (orderer != nullptr) *orderer = officer;
        if (officer < 0) return false;
    }
    const bool officersLimit = !check || forceId != GetPlayerForceId();
    if (officersLimit) {
        std::vector<CBushou*> officers;
        // With a hostile neighbour one officer must stay behind: a single listed officer gives 1
        // <= 1 and fails, two pass. Without such a neighbour one is enough.
        const int needed = HasHostileNeighbourCity(source, false) ? 1 : 0;
        if (ListCitySortieBushou(source, &officers, officer, -1) <= needed) return false;
    }
    const int troops = GetCitySortieTroops(source, target, officer, !officersLimit, -1);
    // Stored before the threat and route tests, so a failed answer can still carry a troop count
    // above 0.
    if (soldiers != nullptr) *soldiers = troops;
    if (troops <= 0 || GetCityThreatLevel(source, nullptr) != 0) return false;
    const STargetRef from = PlaceOf(source);
    const STargetRef to = PlaceOf(target);
    std::list<STargetRef> avoid;
    CollectRouteAvoidNodes(force, &avoid, from, to);
    const int bound = GetForceAttackRouteBound(force, target, source);
    const int cost = FindRouteCost(from, to, bound, 1, avoid.empty() ? nullptr : &avoid, nullptr);
    // Written only once the search has run; an earlier failure leaves the caller's value
    // untouched.
    if (routeCost != nullptr) *routeCost = cost;
    // A cost equal to the bound still passes; -1 must be ruled out first, since it would lie below
    // the bound.
    return cost != -1 && cost <= bound;
}

bool CanForceAttackFromCity(const CForce* force, const STargetRef& target, const CCity* source, int* soldiers, int* orderer) {
    if (soldiers != nullptr) *soldiers = 0;
    bool isCity = false;
    const CCity* city = TargetCity(target, &isCity);
    if (force == nullptr || source == nullptr || city == nullptr) return false;
    const int forceId = ReadForceId(force->id);
    if (forceId < 0 || GetCityForceId(source) != forceId) return false;
    int officer = orderer != nullptr ? ReadRecordId(*orderer, CBushou::kCount) : -1;
    if (officer < 0) {
        const SOrderScene scene{force, source, city->id, GetCityForceId(city), GetPlayerBushouId()};
        officer = ChooseForceOrderer(scene);
        if (orderer != nullptr) *orderer = officer;
        if (officer < 0) return false;
    }
    std::vector<CButai*> field;
    // Any entry in the source city's list of units rules the attack out, a test CanCityAttackCity
    // does not make.
    if (ListCityButai(&field, source) != 0) return false;
    std::vector<CBushou*> officers;
    const int needed = HasHostileNeighbourCity(source, false) ? 1 : 0;
    if (ListCitySortieBushou(source, &officers, officer, -1) <= needed) return false;
    // The target city is passed only when the city itself is attacked; for an army, a node or
    // another place it is null, though the route bound still uses the city found.
    const int troops = GetCitySortieTroops(source, isCity ? city : nullptr, officer, false, -1);
    if (soldiers != nullptr) *soldiers = troops;
    if (troops <= 0 || GetCityThreatLevel(source, nullptr) != 0) return false;
    const STargetRef from = PlaceOf(source);
    std::list<STargetRef> avoid;
    CollectRouteAvoidNodes(force, &avoid, from, target);
    const int bound = GetForceAttackRouteBound(force, city, source);
    const int cost = FindRouteCost(from, target, bound, 2, avoid.empty() ? nullptr : &avoid, nullptr);
    return cost != -1 && cost <= bound;
}
