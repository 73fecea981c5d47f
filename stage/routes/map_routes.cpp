#include "stage/routes/map_routes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "stage/routes/city_route_table.h"

namespace {

constexpr int kCityCount = 60;
constexpr int kArmyCount = 1000;
constexpr int kPlaceCount = 2500;
// A day's march in map units, and the top of the march-speed byte.
constexpr std::int64_t kDayMarch = 4800;
constexpr int kSpeedByteMax = 250;

// The map position of a place, an army or a graph node; false for other kinds.
bool GridPosition(const STargetRef& ref, std::int64_t* x, std::int64_t* z) {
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
    *x = px;
    *z = pz;
    return true;
}

void AddOnce(std::vector<const CNode*>* set, const CNode* node) {
    if (node != nullptr && std::find(set->begin(), set->end(), node) == set->end()) set->push_back(node);
}

int ForceIdOf(const CForce* force) { return force != nullptr && force->IsValid() ? force->id : -1; }

STargetRef NodeRef(int id) {
    return id >= 0 && id < kPlaceCount ? STargetRef::Node(GetNode(static_cast<std::uint32_t>(id))) : STargetRef();
}

STargetRef ArmyRef(int army) {
    return army >= 0 && army < kArmyCount ? STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(army))) : STargetRef();
}

// The common frame: both references, a temporary path, the search, 0 for none.
int Days(const STargetRef& from, const STargetRef& to, int speed) {
    if (from.IsNone() || to.IsNone()) return 0;
    SRouteOptions options;
    if (speed == INT_MAX) {
        options.travellingParty = true;
    } else {
        ConstructNodePathFinder().SetCallerSpeed(speed);
    }
    CNodePath path;
    const int days = GetRouteDaysTo(&path, from, to, options);
    return days < 0 ? 0 : days;
}

int ArmyDays(int army, const STargetRef& to) {
    const STargetRef from = ArmyRef(army);
    if (from.IsNone() || !from.IsValid()) return 0;
    return Days(from, to, from.GetArmy()->speed);
}

}  // namespace

int GetRouteLengthBetweenNodes(int nodeA, int nodeB, int speed) { return Days(NodeRef(nodeA), NodeRef(nodeB), speed); }

int GetRouteLengthBetweenCities(int cityA, int cityB) {
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return 0;
    return GetKeptCityRouteDays(cityA, cityB, [](int a, int b) { return GetRouteLengthBetweenNodes(a, b, INT_MAX); });
}

int GetCityDistanceClass(int cityA, int cityB) {
    constexpr int kNoRoute = 127;
    constexpr int kDaysPerClass = 10;
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return kNoRoute;
    if (cityA == cityB) return 0;
    const int days = GetRouteLengthBetweenCities(cityA, cityB);
    return days <= 0 ? kNoRoute : std::min(days / kDaysPerClass, kNoRoute - 1);
}

int GetRouteLengthFromCityToArmy(int cityId, int armyId, int speed) {
    if (cityId < 0 || cityId >= kCityCount) return 0;
    return Days(NodeRef(cityId), ArmyRef(armyId), speed);
}

int GetRouteLengthFromArmy(int armyId, int node) { return ArmyDays(armyId, NodeRef(node)); }

int GetRouteLengthFromArmyToCity(int armyId, int cityId) {
    if (cityId < 0 || cityId >= kCityCount) return 0;
    return ArmyDays(armyId, NodeRef(cityId));
}

int GetRouteLengthBetweenArmies(int armyA, int armyB) { return ArmyDays(armyA, ArmyRef(armyB)); }

int GetRouteLengthFromCityToPlace(int cityId, int place) {
    if (cityId < 0 || cityId >= kCityCount || place < 0 || place >= kPlaceCount) return 0;
    const CNode* from = GetNode(static_cast<std::uint32_t>(cityId));
    const CNode* to = GetNode(static_cast<std::uint32_t>(place));
    if (from == nullptr || to == nullptr) return 0;
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(kPathKeepTargets, nullptr, nullptr, 0);
    CNodePath path;
    const int length = finder.FindPath(from, to, &path);
    return length < 0 ? 0 : length;
}

bool IsArmyAtPlace(int armyId, int node) {
    if (armyId < 0 || armyId >= kArmyCount) return false;
    const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (army == nullptr || !army->IsActive()) return false;
    const CNode* at = army->GetCurrentNode();
    if (at == nullptr) return false;
    if (node < 0 || node >= kPlaceCount) {
        const int own = GetGameData().gunzeis[static_cast<std::size_t>(armyId)].GetPlaceIndex();
        if (own < 0) return false;
        node = own;
    }
    return at == GetNode(static_cast<std::uint32_t>(node));
}

int GetCityOfPlace(int place) {
    if (place < 0 || place >= kPlaceCount) return -1;
    const CCity* city = GetNodeCity(GetNode(static_cast<std::uint32_t>(place)));
    return city != nullptr && city->id < kCityCount ? city->id : -1;
}

bool IsGunzeiInCityArea(int cityId, int armyId) {
    if (cityId < 0 || cityId >= kCityCount || armyId < 0) return false;
    const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    const CNode* city = GetNode(static_cast<std::uint32_t>(cityId));
    if (army == nullptr || city == nullptr || !city->IsTargetNode()) return false;
    const CNode* standing = army->GetCurrentNode();
    // From the city's node along every road; a city or gate node stops the search (only an army
    // standing there counts), any other node passes it on to its further roads.
    std::vector<const CTargetNode*> open{static_cast<const CTargetNode*>(city)};
    std::vector<const CNode*> seen{city};
    while (!open.empty()) {
        const CTargetNode* node = open.back();
        open.pop_back();
        if (standing == node) return true;
        if (node != city && (node->IsCityNode() || node->IsGateNode())) continue;
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            const CTargetNode* next = node->GetNextTarget(i);
            if (next == nullptr) continue;
            if (army->route != nullptr && army->route == node->GetDirectionRoute(i)) return true;
            if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
            seen.push_back(next);
            open.push_back(next);
        }
    }
    return false;
}

bool IsTargetBeyondDays(const STargetRef& from, const STargetRef& to, int days) {
    std::int64_t ax = 0;
    std::int64_t az = 0;
    std::int64_t bx = 0;
    std::int64_t bz = 0;
    if (!GridPosition(from, &ax, &az) || !GridPosition(to, &bx, &bz)) return false;
    const std::int64_t dx = ax - bx;
    const std::int64_t dz = az - bz;
    const std::int64_t reach = static_cast<std::int64_t>(days) * days * kDayMarch * kDayMarch;
    return dx * dx + dz * dz > reach;
}

int FindRouteCost(const STargetRef& from, const STargetRef& to, int days, int mode, const std::list<STargetRef>* avoid,
                  CNodePath* path) {
    if (IsTargetBeyondDays(from, to, days)) return -1;
    const CNode* start = from.IsValid() ? from.GetNode() : nullptr;
    const CNode* goal = to.IsValid() ? to.GetNode() : nullptr;
    if (start == nullptr || goal == nullptr) return -1;
    // The search's length bound from the day budget at the march speed of troop type 0.
    const int speedByte = std::clamp<int>(GetGameData().heikas[0].codeC, 1, kSpeedByteMax);
    const std::int64_t bound = static_cast<std::int64_t>(days) * kDayMarch * 10000 / (speedByte * 200);
    const bool mapTarget = from.Kind() == TargetKind::Army || from.Kind() == TargetKind::Place;
    std::uint32_t flags = 0;
    if (mapTarget && mode == 1) flags |= kPathAvoidCitiesAndGates;
    if (mapTarget && mode == 2) flags |= kPathAvoidCities;
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(flags, mapTarget ? from.GetMapTarget() : nullptr, avoid, 0);
    CNodePath scratch;
    CNodePath* into = path != nullptr ? path : &scratch;
    const std::int32_t length = finder.FindPath(start, goal, into);
    if (length < 0 || length > bound) {
        if (path != nullptr) path->Release();
        return -1;
    }
    const CGunzeiFunc* army = from.Kind() == TargetKind::Army ? from.GetArmy() : nullptr;
    const std::int32_t speed = army != nullptr ? army->speed : finder.LastSpeed();
    return RouteLengthToDays(length, 200 * speed / 10000);
}

void CollectRouteAvoidNodes(const CForce* force, std::list<STargetRef>* list, const STargetRef& from, const STargetRef& to) {
    if (force == nullptr || list == nullptr) return;
    const int forceId = ForceIdOf(force);
    CCity* goalCity = to.IsValid() ? to.GetCity() : nullptr;
    CCity* fromCity = from.IsValid() ? from.GetCity() : nullptr;
    CityList cities;
    if (fromCity != nullptr && goalCity != nullptr) (void)GetCityPathFinder().FindCityPath(fromCity, goalCity, &cities);
    if (cities.empty()) {
        if (fromCity != nullptr) cities.push_back(fromCity);
        if (goalCity != nullptr && goalCity != fromCity) cities.push_back(goalCity);
    }
    std::vector<const CNode*> avoided;
    std::vector<const CNode*> allowed;
    for (const CCity* city : cities) {
        const int owner = GetCityForceId(city);
        if (owner < 0 || forceId < 0) continue;
        const bool hostile = AreForcesHostile(forceId, owner, false, false);
        const CNode* node = GetNode(city->id);
        if (node == nullptr || !node->IsTargetNode()) continue;
        const auto* target = static_cast<const CTargetNode*>(node);
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            const CNode* next = target->GetNextTarget(i);
            if (next == nullptr) continue;
            if (goalCity != nullptr && goalCity == city) {
                AddOnce(&allowed, next);
            } else if (hostile) {
                AddOnce(&avoided, next);
            }
        }
        if (!hostile) AddOnce(&allowed, node);
    }
    // A road point between two nodes: the side away from the one hostile city stays open.
    if (const CNode* at = from.IsValid() ? from.GetNode() : nullptr; at != nullptr && !at->IsTargetNode()) {
        std::vector<const CNode*> sides;
        for (unsigned i = 0; i < at->GetMaxNeighbours(); ++i)
            if (const CNode* n = at->GetNeighbour(i)) sides.push_back(n);
        if (sides.size() == 2) {
            const auto hostileSide = [forceId](const CNode* n) {
                const CCity* city = GetNodeCity(n);
                return city != nullptr && AreForcesHostile(forceId, GetCityForceId(city), false, false);
            };
            const bool first = hostileSide(sides[0]);
            const bool second = hostileSide(sides[1]);
            if (first != second) AddOnce(&allowed, first ? sides[1] : sides[0]);
        }
    }
    if (from.Kind() == TargetKind::Army && from.GetArmy() != nullptr && from.GetArmy()->IsActive())
        AddOnce(&allowed, from.GetArmy()->GetCurrentNode());
    for (const CNode* node : avoided)
        if (std::find(allowed.begin(), allowed.end(), node) == allowed.end()) list->push_back(STargetRef::Node(node));
}
