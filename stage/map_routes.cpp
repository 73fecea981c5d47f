/*
 * Turns ids into target references and runs the node path search between them on a path local to
 * the call. Day counts go through Days, army questions first through ArmyDays; the world-unit
 * length asks the finder directly. Speed or options are set on the finder before the search that
 * uses them. Bad ids and failed searches both come back as 0. The city area test instead walks the
 * graph itself.
 */
#include "stage/map_routes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/city.h"
#include "march/gunzei_func.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"

namespace {

constexpr int kCityCount = 60;
constexpr int kArmyCount = 1000;
constexpr int kPlaceCount = 2500;

// The range test comes before the cast, so -1 never turns into a huge index; the empty reference
// makes Days answer 0.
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
    // INT_MAX is a marker and never reaches the finder as a speed. An army's own speed passes
    // through this same test.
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
    // GetArmy is dereferenced below, so both tests have to pass first.
    if (from.IsNone() || !from.IsValid()) return 0;
    return Days(from, to, from.GetArmy()->speed);
}

}  // namespace

int GetRouteLengthBetweenNodes(int nodeA, int nodeB, int speed) { return Days(NodeRef(nodeA), NodeRef(nodeB), speed); }

int GetRouteLengthBetweenCities(int cityA, int cityB) {
    // City ids are used as node ids, so this limit is tighter than NodeRef's: 60 is a node but no
    // city.
    if (cityA < 0 || cityA >= kCityCount || cityB < 0 || cityB >= kCityCount) return 0;
    return GetRouteLengthBetweenNodes(cityA, cityB, INT_MAX);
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

// The speed is army A's, so swapping the arguments can change the answer.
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
    // A null here matches no node, as open never holds null; only the road test can then succeed.
    const CNode* standing = army->GetCurrentNode();
    // From the city's node along every road; a city or gate node stops the search (only an army
    // standing there counts), any other node passes it on to its further roads.
    std::vector<const CTargetNode*> open{static_cast<const CTargetNode*>(city)};
    // Nodes are marked when pushed, so loops end. In a triangle A, B, C, A pushes B and C, and C
    // then finds both others seen.
    std::vector<const CNode*> seen{city};
    while (!open.empty()) {
        const CTargetNode* node = open.back();
        open.pop_back();
        if (standing == node) return true;
        // The start is exempt, or a city's own node would end the search at once.
        if (node != city && (node->IsCityNode() || node->IsGateNode())) continue;
        for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
            const CTargetNode* next = node->GetNextTarget(i);
            if (next == nullptr) continue;
            // Tested before the seen check, so a road back to a visited node still counts. The
            // null test keeps an army without a route from matching a direction without one.
            if (army->route != nullptr && army->route == node->GetDirectionRoute(i)) return true;
            if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
            seen.push_back(next);
            open.push_back(next);
        }
    }
    return false;
}
