/*
 * Turns ids of nodes, cities and armies into target references, runs the path search on them and
 * gives back days, road lengths or yes/no answers about where an army is. The day queries end in
 * QueryDays, which folds a failed search into 0 and notes in g_routeFound whether a route existed;
 * each such query overwrites that mark, so it must be read before the next one. City pairs go
 * through the kept table first. The helpers near the end measure reach in a straight line, bound a
 * search by a day budget and gather the nodes a force should keep out of.
 */
#include "stage/routes/map_routes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/record_ids.h"
#include "stage/routes/city_route_table.h"

namespace {

constexpr int kCityCount = 60;
constexpr int kArmyCount = 1000;
constexpr int kPlaceCount = 2500;
// The top of the march-speed byte.
constexpr int kSpeedByteMax = 250;

// Whether the last day query found a route.
bool g_routeFound = false;

// Null nodes are dropped here, so callers can pass a lookup's result unchecked. Nodes are compared
// by address and keep the order in which they were added.
void AddOnce(std::vector<const CNode*>* set, const CNode* node) {
    if (node != nullptr && std::find(set->begin(), set->end(), node) == set->end()) set->push_back(node);
}

// The -1 for a null or invalid force makes CollectRouteAvoidNodes pass over each city on its
// route, because hostility cannot be asked without an id.
int ForceIdOf(const CForce* force) { return force != nullptr && force->IsValid() ? force->id : -1; }

// The range is tested before the cast, since a negative id would turn into a huge unsigned one.
// Out of range gives the empty reference, which Days and NodeRoute refuse through IsNone.
STargetRef NodeRef(int id) {
    return id >= 0 && id < kPlaceCount ? STargetRef::Node(GetNode(static_cast<std::uint32_t>(id))) : STargetRef();
}

STargetRef ArmyRef(int army) {
    return army >= 0 && army < kArmyCount ? STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(army))) : STargetRef();
}

// The days of a search as the queries give them: 0 for none, with the found mark kept.
int QueryDays(std::int32_t days) {
    // A route of no length has 0 days and sets the mark; a search that returns -1 also answers 0
    // but clears it.
    g_routeFound = days >= 0;
    return days < 0 ? 0 : days;
}

// The common frame: both references, a temporary path, the search, 0 for none. INT_MAX marches
// at the fast rate and leaves the finder's speed setting alone; any other speed is set for this
// search, which takes it.
int Days(const STargetRef& from, const STargetRef& to, int speed) {
    // Cleared before the checks, so a refused query does not leave the previous query's answer for
    // IsRouteFound.
    g_routeFound = false;
    if (from.IsNone() || to.IsNone()) return 0;
    const bool fast = speed == INT_MAX;
    // Set only once both references have passed: the setting waits for the next search, so leaving
    // early after this line would hand the speed to an unrelated one.
    if (!fast) ConstructNodePathFinder().SetCallerSpeed(speed);
    CNodePath path;
    return QueryDays(FindNodePath(&path, from, to, false, 0, nullptr, fast, true));
}

// The army reference has to be valid before its speed is read through GetArmy, so the checks come
// first and Days repeats only the test for an empty reference.
int ArmyDays(int army, const STargetRef& to) {
    g_routeFound = false;
    const STargetRef from = ArmyRef(army);
    if (from.IsNone() || !from.IsValid()) return 0;
    return Days(from, to, from.GetArmy()->speed);
}

// The route between two node ids as its target nodes into the path; false when there is none.
bool NodeRoute(int nodeA, int nodeB, CNodePath* path) {
    // Works beside the day queries without touching g_routeFound, so a road distance or a city
    // count asked in between leaves the last day query's mark as it was.
    const STargetRef from = NodeRef(nodeA);
    const STargetRef to = NodeRef(nodeB);
    if (from.IsNone() || to.IsNone()) return false;
    return FindNodePath(path, from, to, false, 0, nullptr, false, true) >= 0;
}

// The army is on the node's list of the armies standing there.
bool IsArmyAtNode(const CGunzeiFunc* army, const CNode* node) {
    const ArmyListSet& armies = GetNodeManager().ArmiesPerElement();
    for (std::int32_t n = NodeLinksBegin(node); n != NodeLinksEnd(node); n = armies.Next(n))
        if (armies.Value(n) == army) return true;
    return false;
}

// The army is on the list of the armies on the road link.
bool IsArmyOnLink(const CGunzeiFunc* army, const CRouteData* link) {
    // A link without an index is refused before the cast to unsigned. The cursor then starts at
    // kNone, so the loop has a defined end even if no list head is written to it.
    const int route = GetRouteIndex(link);
    if (route < 0) return false;
    CGunzeiMapIndex& index = GetGunzeiMapIndex();
    std::int32_t n = ArmyListSet::kNone;
    index.GetLinkBucket(&n, static_cast<std::uint32_t>(route));
    for (; n != ArmyListSet::kNone; n = index.LinkLists().Next(n))
        if (index.LinkLists().Value(n) == army) return true;
    return false;
}

}  // namespace

int GetRouteLengthBetweenNodes(int nodeA, int nodeB, int speed) { return Days(NodeRef(nodeA), NodeRef(nodeB), speed); }

int GetRouteLengthBetweenCities(int cityA, int cityB) {
    g_routeFound = false;
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return 0;
    // Captures nothing, because the kept table takes a plain function pointer; the found mark
    // therefore travels from the static g_routeFound into the table's out parameter.
    const auto search = [](int a, int b, bool* found) {
        const int days = GetRouteLengthBetweenNodes(a, b, INT_MAX);
        *found = g_routeFound;
        return days;
    };
    bool found = false;
    const int days = GetKeptCityRouteDays(cityA, cityB, search, &found);
    // For a kept pair no search runs, so the mark is still false from the top of the method and
    // has to be set from the table's answer.
    g_routeFound = found;
    return days;
}

int GetCityDistanceClass(int cityA, int cityB) {
    constexpr int kNoRoute = 127;
    constexpr int kDaysPerClass = 10;
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return kNoRoute;
    if (cityA == cityB) return 0;
    const int days = GetRouteLengthBetweenCities(cityA, cityB);
    // With ten days to a class, 9 days give 0, 25 days give 2, and 1300 days would give 130 but
    // are held at 126, so that 127 keeps its meaning of no route. Two different cities whose route
    // has 0 days also get 127.
    return days <= 0 ? kNoRoute : std::min(days / kDaysPerClass, kNoRoute - 1);
}

int GetRouteLengthFromCityToArmy(int cityId, int armyId, int speed) {
    g_routeFound = false;
    // This check is narrower than the one in NodeRef: ids from 60 to 2499 are valid nodes there,
    // but not cities.
    if (cityId < 0 || cityId >= kCityCount) return 0;
    return Days(NodeRef(cityId), ArmyRef(armyId), speed);
}

int GetRouteLengthFromArmy(int armyId, int node) { return ArmyDays(armyId, NodeRef(node)); }

int GetRouteLengthFromArmyToCity(int armyId, int cityId) {
    g_routeFound = false;
    if (cityId < 0 || cityId >= kCityCount) return 0;
    return ArmyDays(armyId, NodeRef(cityId));
}

int GetRouteLengthBetweenArmies(int armyA, int armyB) { return ArmyDays(armyA, ArmyRef(armyB)); }

int GetRouteLengthToArmyTarget(int armyId) {
    g_routeFound = false;
    const STargetRef from = ArmyRef(armyId);
    if (from.IsNone() || !from.IsValid()) return 0;
    const CGunzeiFunc* army = from.GetArmy();
    // An inactive army is refused before its state is asked for a target. Each early return from
    // here on leaves the found mark false.
    if (!army->IsActive()) return 0;
    const STargetRef target = army->GetCurrentStateTarget();
    if (target.IsNone()) return 0;
    if (target.Kind() == TargetKind::Army) {
        const CGunzeiFunc* other = target.GetArmy();
        constexpr std::uint32_t kOutOfPlay = gunzei_flag::kWipedOut | gunzei_flag::kMerged;
        if (other == nullptr || !other->IsActive() || (other->flags & kOutOfPlay) != 0 || other->IsTravellingParty()) return 0;
    }
    // As the army searches its own routes: round hostile armies while it is marked or entering.
    const bool party = army->IsTravellingParty();
    // A travelling party never avoids armies. For other armies either flag is enough, and so is a
    // place they are set to enter.
    const bool avoidArmies =
        !party && ((army->flags & (gunzei_flag::kMarkedOrder | gunzei_flag::kEntering)) != 0 || army->placeToEnter != nullptr);
    CNodePath path;
    return QueryDays(FindNodePath(&path, from, target, avoidArmies, GunzeiRouteOption(*army->GetRecord()), nullptr, party, true));
}

bool IsRouteFound() { return g_routeFound; }

int GetRoadDistanceBetweenNodes(int nodeA, int nodeB) {
    CNodePath path;
    return NodeRoute(nodeA, nodeB, &path) ? GetPathLength(path) : 0;
}

// The start is skipped by address wherever it turns up on the path, while the goal counts if it is
// a city. A route through nodes 3, 70, 12 and 5 counts 12 and 5 and gives 2.
int CountCitiesOnRoute(int nodeA, int nodeB) {
    CNodePath path;
    if (!NodeRoute(nodeA, nodeB, &path)) return 0;
    const CNode* start = GetNode(static_cast<std::uint32_t>(nodeA));
    int count = 0;
    for (std::uint32_t i = 0; i < path.Count(); ++i) {
        const CNode* node = path.At(i);
        if (node != nullptr && node != start && node->IsTargetNode() && node->id < kCityCount) ++count;
    }
    return count;
}

int GetNodeStraightDistance(int nodeA, int nodeB) {
    const CNode* a = nodeA >= 0 && nodeA < kPlaceCount ? GetNode(static_cast<std::uint32_t>(nodeA)) : nullptr;
    const CNode* b = nodeB >= 0 && nodeB < kPlaceCount ? GetNode(static_cast<std::uint32_t>(nodeB)) : nullptr;
    if (a == nullptr || b == nullptr) return 0;
    // The length is cut to INT_MAX while still in 64 bits, so narrowing it cannot turn a long
    // distance negative.
    return static_cast<int>(std::min<std::int64_t>(StraightLength(*a, *b), INT_MAX));
}

int GetRouteLengthFromCityToPlace(int cityId, int place) {
    if (cityId < 0 || cityId >= kCityCount || place < 0 || place >= kPlaceCount) return 0;
    const CNode* from = GetNode(static_cast<std::uint32_t>(cityId));
    const CNode* to = GetNode(static_cast<std::uint32_t>(place));
    if (from == nullptr || to == nullptr) return 0;
    // Asks the finder directly instead of going through Days, as the answer is a length and not
    // days. The options must be set before FindPath, and g_routeFound is left alone.
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(kPathKeepTargets, nullptr, nullptr, 0);
    CNodePath path;
    const int length = finder.FindPath(from, to, &path);
    return length < 0 ? 0 : length;
}

bool IsArmyAtPlace(int armyId, int node) {
    if (armyId < 0 || armyId >= kArmyCount) return false;
    const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    // Only an army standing by is at a place; one on the march passes through.
    if (army == nullptr || !army->IsActive() || army->CurrentState() != kStateStandingOrder) return false;
    const CNode* at = army->GetCurrentNode();
    if (at == nullptr) return false;
    // Nodes are compared by address. With a node id given, the army's target and any road it has
    // left play no part.
    if (node >= 0 && node < kPlaceCount) return at == GetNode(static_cast<std::uint32_t>(node));
    // Any other value asks for the army's own target: not while it has road left to walk.
    if (GetPathCursorNode(army->GetRecord()) != nullptr) return false;
    const STargetRef& target = army->currentTarget;
    // Other kinds of target, an army for example, are refused here, so standing on the same node
    // as a targeted army does not count.
    if (target.Kind() != TargetKind::Place && target.Kind() != TargetKind::GraphNode) return false;
    return at == target.GetNode();
}

int GetCityOfPlace(int place) {
    if (place < 0 || place >= kPlaceCount) return -1;
    const CCity* city = GetNodeCity(GetNode(static_cast<std::uint32_t>(place)));
    // Owners with an id of 60 or more are reported as none, so a result other than -1 can be used
    // as a city id.
    return city != nullptr && city->id < kCityCount ? city->id : -1;
}

bool IsArmyOnRoadsFromCity(int cityId, int armyId) {
    if (cityId < 0 || cityId >= kCityCount || armyId < 0 || armyId >= kArmyCount) return false;
    const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    const CNode* start = GetNode(static_cast<std::uint32_t>(cityId));
    if (army == nullptr || !army->IsActive() || start == nullptr || !start->IsTargetNode()) return false;
    const auto* city = static_cast<const CTargetNode*>(start);
    if (IsArmyAtNode(army, city)) return true;
    // Depth first from the far ends of the city's roads, each node with the one it was reached
    // from; a node once searched is not searched again (the roads may close rings).
    std::vector<std::pair<const CTargetNode*, const CTargetNode*>> open;
    // The start city counts as seen from the outset, so a ring of roads leading back to it is not
    // searched through it again.
    std::vector<const CTargetNode*> seen{city};
    for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
        const CTargetNode* next = city->GetNextTarget(i);
        if (next == nullptr) continue;
        if (IsArmyOnLink(army, city->GetDirectionRoute(i))) return true;
        // The road to a neighbouring city has just been tested, and the walk does not go on into
        // that city from here. Two roads to the same place put it on the stack once.
        if (next->IsCityNode() || std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
        seen.push_back(next);
        open.emplace_back(next, city);
    }
    while (!open.empty()) {
        // The pair is copied out of the vector, so it stays usable after pop_back and while later
        // pushes move the storage.
        const auto [node, cameFrom] = open.back();
        open.pop_back();
        if (IsArmyAtNode(army, node)) return true;
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            const CTargetNode* next = node->GetNextTarget(i);
            if (next == nullptr || next == cameFrom) continue;
            // The road is tested before the seen check on purpose: a road that closes a ring leads
            // to a node already seen, yet an army may be standing on that very road.
            if (IsArmyOnLink(army, node->GetDirectionRoute(i))) return true;
            if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
            seen.push_back(next);
            // A further city is a dead end: the armies at its node are checked, but it is not
            // pushed, so the roads behind it stay out of the search.
            if (next->IsCityNode()) {
                if (IsArmyAtNode(army, next)) return true;
                continue;
            }
            open.emplace_back(next, node);
        }
    }
    return false;
}

bool IsArmyOnRoadOfCity(int cityId, int armyId) {
    if (cityId < 0 || cityId >= kCityCount || armyId < 0 || armyId >= kArmyCount) return false;
    const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (army == nullptr || !army->IsActive() || army->route == nullptr) return false;
    // Goes by the city that owns the end node, not by the city's own node id, so a road that
    // merely touches another node of the city also counts.
    const auto ofCity = [cityId](const CNode* end) {
        const CCity* city = GetNodeCity(end);
        return city != nullptr && city->id == cityId;
    };
    return ofCity(GetLinkNodeA(army->route)) || ofCity(GetLinkNodeB(army->route));
}

bool AreArmiesLinked(int armyA, int armyB) {
    if (armyA < 0 || armyA >= kArmyCount || armyB < 0 || armyB >= kArmyCount) return false;
    const CGunzeiFunc* a = GetGunzeiFunc(static_cast<std::uint32_t>(armyA));
    const CGunzeiFunc* b = GetGunzeiFunc(static_cast<std::uint32_t>(armyB));
    if (a == nullptr || b == nullptr) return false;
    // Only A's two lists are read, so the answer rests on A's record of the contact. B was checked
    // for null above, so a null entry cannot match.
    const auto in = [b](const ArmyContactList& list) { return std::find(list.begin(), list.end(), b) != list.end(); };
    return in(a->hostileContacts) || in(a->friendlyContacts);
}

void SetArmyTargetCity(int armyId, int city) {
    if (armyId < 0 || armyId >= kArmyCount || city < 0 || city >= kCityCount) return;
    CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    // A city's id also serves as the id of its place, so no translation is needed.
    CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city));
    if (army == nullptr || place == nullptr) return;
    if (army->IsTravellingParty()) {
        army->SetTargetMarked(STargetRef::Place(place));
    } else {
        army->SetTarget(STargetRef::Place(place));
    }
}

// Nothing is written through x or z unless the answer is true, and either may be null when the
// caller needs only one of them.
bool GetTargetGridPosition(const STargetRef& ref, std::int32_t* x, std::int32_t* z) {
    std::int32_t px = 0;
    std::int32_t pz = 0;
    if (ref.Kind() == TargetKind::Place || ref.Kind() == TargetKind::Army) {
        const CTargetFunc* target = ref.GetMapTarget();
        if (target == nullptr) return false;
        target->GetPosition(&px, &pz);
    } else if (ref.Kind() == TargetKind::GraphNode) {
        const CNode* node = ref.GetNode();
        if (node == nullptr) return false;
        px = node->x;
        pz = node->z;
    } else {
        return false;
    }
    if (x != nullptr) *x = px;
    if (z != nullptr) *z = pz;
    return true;
}

bool IsTargetBeyondDays(const STargetRef& from, const STargetRef& to, int days) {
    std::int32_t ax = 0;
    std::int32_t az = 0;
    std::int32_t bx = 0;
    std::int32_t bz = 0;
    if (!GetTargetGridPosition(from, &ax, &az) || !GetTargetGridPosition(to, &bx, &bz)) return false;
    // Widened before subtracting, as the difference of two 32-bit positions may not fit in 32
    // bits. A target lying exactly at the reach is not beyond it: for 3 days the limit is 9 times
    // the squared day length.
    const std::int64_t dx = static_cast<std::int64_t>(ax) - bx;
    const std::int64_t dz = static_cast<std::int64_t>(az) - bz;
    const std::int64_t reach = static_cast<std::int64_t>(days) * days * kMarchDayLengthSquared;
    return dx * dx + dz * dz > reach;
}

int FindRouteCost(const STargetRef& from, const STargetRef& to, int days, int mode, const std::list<STargetRef>* avoid,
                  CNodePath* path) {
    // The cheap straight-line test spares a search that could not succeed. It also says false when
    // a position is missing, so the validity of both targets still has to be checked next.
    if (IsTargetBeyondDays(from, to, days)) return -1;
    if (!from.IsValid() || !to.IsValid()) return -1;
    // The search's length bound from the day budget at the march speed of troop type 0.
    const int speedByte = std::clamp<int>(GetGameData().heikas[0].codeC, 1, kSpeedByteMax);
    // The lower clamp of 1 keeps the divisor from being zero, and the product is formed in 64 bits
    // before the division. With a speed byte of 50 the divisor is 10000, so the bound is exactly
    // days times kMarchDayLength.
    const std::int64_t bound = static_cast<std::int64_t>(days) * kMarchDayLength * 10000 / (speedByte * 200);
    CNodePath scratch;
    return FindNodePath(path != nullptr ? path : &scratch, from, to, false, mode, avoid, false, false, bound);
}

// Gathers two sets along the city route, nodes to avoid and nodes that must stay open, and
// subtracts the second only at the end, so the order in which cities are visited does not matter.
// Suppose the route runs 3, 7, 9 with 7 hostile and 9 the goal: if 7 borders nodes 80 and 81, and
// 81 also borders 9, only 80 is added to the list.
void CollectRouteAvoidNodes(const CForce* force, std::list<STargetRef>* list, const STargetRef& from, const STargetRef& to) {
    if (force == nullptr || list == nullptr) return;
    const int forceId = ForceIdOf(force);
    CCity* goalCity = to.IsValid() ? to.GetCity() : nullptr;
    CCity* fromCity = from.IsValid() ? from.GetCity() : nullptr;
    CityList cities;
    if (fromCity != nullptr && goalCity != nullptr) (void)GetCityPathFinder().FindCityPath(fromCity, goalCity, &cities);
    // Without a city route the two end cities stand in for it, and a city that is both start and
    // goal is entered once.
    if (cities.empty()) {
        if (fromCity != nullptr) cities.push_back(fromCity);
        if (goalCity != nullptr && goalCity != fromCity) cities.push_back(goalCity);
    }
    std::vector<const CNode*> avoided;
    std::vector<const CNode*> allowed;
    for (const CCity* city : cities) {
        const int owner = GetCityForceId(city);
        // A city without an owner adds to neither set, even when it is the goal.
        if (owner < 0 || forceId < 0) continue;
        const bool hostile = AreForcesHostile(forceId, owner, false, false);
        const CNode* node = GetNode(city->id);
        if (node == nullptr || !node->IsTargetNode()) continue;
        const auto* target = static_cast<const CTargetNode*>(node);
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            const CNode* next = target->GetNextTarget(i);
            if (next == nullptr) continue;
            // The goal is tested before hostility, because a hostile goal city would otherwise
            // close the nodes by which the army has to reach it.
            if (goalCity != nullptr && goalCity == city) {
                AddOnce(&allowed, next);
            } else if (hostile) {
                AddOnce(&avoided, next);
            }
        }
        // A city that is not hostile may itself border a hostile one and so be in the avoided set;
        // this keeps its node open.
        if (!hostile) AddOnce(&allowed, node);
    }
    // A road point between two nodes: the side away from the one hostile city stays open.
    if (const CNode* at = from.IsValid() ? from.GetNode() : nullptr; at != nullptr && !at->IsTargetNode()) {
        std::vector<const CNode*> sides;
        for (unsigned i = 0; i < at->GetMaxNeighbours(); ++i)
            if (const CNode* n = at->GetNeighbour(i)) sides.push_back(n);
        if (sides.size() == 2) {
            const auto hostileSide = [force](const CNode* n) {
                const CCity* city = GetNodeCity(n);
                const int side = city != nullptr ? GetCityForceId(city) : -1;
                return side >= 0 && side < CForce::kCount && AreForcesHostileForCity(force, FindForce(side), true);
            };
            const bool first = hostileSide(sides[0]);
            const bool second = hostileSide(sides[1]);
            // Only a clear difference decides: with both sides hostile, or neither, no side is
            // opened here.
            if (first != second) AddOnce(&allowed, first ? sides[1] : sides[0]);
        }
    }
    if (from.Kind() == TargetKind::Army && from.GetArmy() != nullptr && from.GetArmy()->IsActive())
        AddOnce(&allowed, from.GetArmy()->GetCurrentNode());
    // Appends to what the caller already has in the list, without clearing it or looking for
    // duplicates there.
    for (const CNode* node : avoided)
        if (std::find(allowed.begin(), allowed.end(), node) == allowed.end()) list->push_back(STargetRef::Node(node));
}
