// Walks over the road graph that the road links, the path finders, the target references and
// the rules share. They read the graph only. A road walk from a node in direction i starts at
// that neighbour and, while on plain road points, goes on to the first neighbour that is not the
// point just left; it ends at the first target node or at a dead end.
#pragma once

#include <cstdint>
#include <vector>

class CCity;
class CGunzeiFunc;
class CNode;
class CRouteData;
class CTargetFunc;
class CTargetNode;
class STargetRef;

using NodeList = std::vector<CNode*>;
using RouteList = std::vector<CRouteData*>;

// Calls visit(point) for each point of the road walk from the node in direction i (the target
// node or the dead-end point that ends it included) until visit answers false. Stops after as
// many steps as the graph has road points, so a loop of points cannot hold it.
template <class F>
void WalkRoad(const CNode* from, unsigned direction, F&& visit);

// The road link between two nodes (their ends for plain points); null when none.
[[nodiscard]] CRouteData* FindRouteBetween(const CNode* a, const CNode* b);
// The first direction of a target node whose next target is x; -1 when none.
[[nodiscard]] int GetNextTargetDirection(const CTargetNode* t, const CNode* x);
// The chain of elements from a to b (both included) appended at out[*count]; false when no
// direction of a reaches b or the chain passes 1536 entries.
[[nodiscard]] bool CollectRoadChain(CNode* a, const CNode* b, CNode** out, std::uint32_t* count);
inline constexpr std::uint32_t kRoadChainLimit = 1536;
// The node itself when it is a target node, else the end of its shortest walk; null when none.
[[nodiscard]] CNode* FindNearestTargetNode(CNode* node);
// The target nodes next to a node along its roads: every one in direction order,
// or, with single, only the nearest.
void ListNextTargets(const CNode* node, NodeList* out, bool single);
// The ends of a plain point's road that an army can reach without passing hostile armies (with
// stopAtArmies) or hostile places (placeMode 1 cities and gates, 2 cities); the goal is always
// reachable. Nothing for a target node.
void CollectFrontierTargets(const CNode* node, NodeList* out, const CTargetFunc* army, bool stopAtArmies,
                            int placeMode, const CNode* goal);
// The road links of the node: each existing neighbour's for a target node, its own for a point.
void ListNodeRoutes(const CNode* node, RouteList* out);
// The end of the link that is not the node.
[[nodiscard]] CNode* GetOtherRouteEnd(const CNode* node, const CRouteData* route);
// The element at the city's id; null for a null city.
[[nodiscard]] CNode* GetCityElement(const CCity* city);
// The largest route length x 10 over every direction of every target node; 0 for no graph.
[[nodiscard]] std::int32_t GetLongestRouteLength();

#include "march/road_walk.inl"
