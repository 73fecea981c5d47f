// Route lengths over the road graph as the map stage answers them: each question runs the node
// path search between two target references on a temporary path. Lengths in days are whole days
// rounded up (0 when there is no route or an argument is out of range); the road distance is in
// world units. Main thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <list>

class CForce;
class CNodePath;
class STargetRef;

// Days from node A to node B (node ids). A speed of INT_MAX marches at the fast rate with the
// finder's own speed setting, left as it is; any other speed (ten-thousandths) is used for this
// search alone, at the normal rate.
[[nodiscard]] int GetRouteLengthBetweenNodes(int nodeA, int nodeB, int speed = INT_MAX);
[[nodiscard]] int GetRouteLengthBetweenCities(int cityA, int cityB);
[[nodiscard]] int GetRouteLengthFromCityToArmy(int cityId, int armyId, int speed = INT_MAX);
// From an army at its own speed, at the fast rate while it is a travelling party.
[[nodiscard]] int GetRouteLengthFromArmy(int armyId, int node);
[[nodiscard]] int GetRouteLengthFromArmyToCity(int armyId, int cityId);
[[nodiscard]] int GetRouteLengthBetweenArmies(int armyA, int armyB);
// From an active army to the target of its current state, searched as the army searches its own
// routes; 0 without a target, and for an army target that is out of play (not active, wiped out
// or merged) or a travelling party.
[[nodiscard]] int GetRouteLengthToArmyTarget(int armyId);
// Whether the last of the day queries above found a route: their 0 stands both for no route and
// for a route of no length (the same node twice), and the callers that must tell them apart ask
// this right after the query. False after a query refused for its arguments.
[[nodiscard]] bool IsRouteFound();

// The road length in world units of the route between two nodes (node ids); 0 when there is none.
[[nodiscard]] int GetRoadDistanceBetweenNodes(int nodeA, int nodeB);
// The city nodes (ids 0-59) on the route from node A to node B, A itself not counted; 0 when
// there is no route.
[[nodiscard]] int CountCitiesOnRoute(int nodeA, int nodeB);
// The straight distance between two nodes' positions; 0 when either node is missing.
[[nodiscard]] int GetNodeStraightDistance(int nodeA, int nodeB);

// The distance class of two cities: a tenth of the days of the road route between them, at most
// 126; 127 for two cities without a route (and for bad ids), 0 for one city twice.
[[nodiscard]] int GetCityDistanceClass(int cityA, int cityB);
// The road length in world units of the route from the city's node to the place's node; 0 when
// there is none.
[[nodiscard]] int GetRouteLengthFromCityToPlace(int cityId, int place);
// The city (below 60) that owns the place's graph node; -1 when none or for 2500 or more.
[[nodiscard]] int GetCityOfPlace(int place);
// The map position of a place, an army or a graph node; false for any other kind.
[[nodiscard]] bool GetTargetGridPosition(const STargetRef& ref, std::int32_t* x, std::int32_t* z);

// The army (0-999) stands at the city's (0-59) graph node, or on the roads that leave it: on a
// road out of the city, and on from the node at its far end unless that is a city's node, along
// every road that does not lead back, as far as the next city nodes. A city's node further out
// counts the armies standing at it but is not passed; the cities next to the city are not
// entered at all. Gates and the other places pass the search on. False for ids out of range.
[[nodiscard]] bool IsArmyOnRoadsFromCity(int cityId, int armyId);
// The active army (0-999) is on a road link with an end node of the city (0-59).
[[nodiscard]] bool IsArmyOnRoadOfCity(int cityId, int armyId);
// The army (0-999) stands by on the graph node (a node id below 2500). Any other value asks for
// the army's own target: true when it has no road left to walk and stands by on the node of its
// target place or node. False for an army out of range, not on the map or not standing by.
[[nodiscard]] bool IsArmyAtPlace(int armyId, int node);
// Army B (0-999) is among the armies that army A (0-999) is in contact with, friend or foe.
[[nodiscard]] bool AreArmiesLinked(int armyA, int armyB);
// Points the army (0-999) at the city's (0-59) place: marked while the army is a travelling party.
void SetArmyTargetCity(int armyId, int city);

// Both targets have a map position and lie farther apart than days of march in a straight line
// (squared distances in 64 bits).
[[nodiscard]] bool IsTargetBeyondDays(const STargetRef& from, const STargetRef& to, int days);
// The march days of the road route between the targets, searched in the hostile-place mode (0
// none, 1 cities and gates, 2 cities) around the avoid list's nodes, the route's length bounded
// by the day budget: -1 at once when the targets lie beyond the budget in a straight line, and
// -1 when no route is found within it. With a path the whole route is left in it for the caller.
int FindRouteCost(const STargetRef& from, const STargetRef& to, int days, int mode,
                  const std::list<STargetRef>* avoid, CNodePath* path);
// Appends to the list the graph nodes (as node references) that the force's armies should keep
// out of on the way between the targets: the neighbours of the hostile cities along the city
// route, except the way into the goal city, the side of a road point away from a hostile city
// and the army's own node. Nothing for a null force.
void CollectRouteAvoidNodes(const CForce* force, std::list<STargetRef>* list, const STargetRef& from, const STargetRef& to);
