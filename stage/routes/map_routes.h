// Route lengths over the road graph as the map stage answers them: each question runs the node
// path search between two target references on a temporary path. Lengths in days are whole days
// rounded up (0 when there is no route or an argument is out of range); the road distance is in
// world units. Main thread only.
#pragma once

#include <climits>
#include <list>

class CForce;
class CNodePath;
class STargetRef;

// Days from node A to node B (node ids). A speed of INT_MAX marches at the fast rate with the
// search's own speed; any other speed (ten-thousandths) is used for this search at the normal
// rate.
[[nodiscard]] int GetRouteLengthBetweenNodes(int nodeA, int nodeB, int speed = INT_MAX);
[[nodiscard]] int GetRouteLengthBetweenCities(int cityA, int cityB);
[[nodiscard]] int GetRouteLengthFromCityToArmy(int cityId, int armyId, int speed = INT_MAX);
// From an army at its own speed, at the fast rate while it is a travelling party.
[[nodiscard]] int GetRouteLengthFromArmy(int armyId, int node);
[[nodiscard]] int GetRouteLengthFromArmyToCity(int armyId, int cityId);
[[nodiscard]] int GetRouteLengthBetweenArmies(int armyA, int armyB);
// The distance class of two cities: a tenth of the days of the road route between them, at most
// 126; 127 for two cities without a route (and for bad ids), 0 for one city twice.
[[nodiscard]] int GetCityDistanceClass(int cityA, int cityB);
// The road length in world units of the route from the city's node to the place's node; 0 when
// there is none.
[[nodiscard]] int GetRouteLengthFromCityToPlace(int cityId, int place);
// The city (below 60) that owns the place's graph node; -1 when none or for 2500 or more.
[[nodiscard]] int GetCityOfPlace(int place);
// The army (0-999) stands at the city's (0-59) graph node or on one of the roads that leave it,
// or further on past nodes that do not stop the way (any but a city's or a gate's), up to and
// at the stopping nodes; false for ids out of range.
[[nodiscard]] bool IsGunzeiInCityArea(int cityId, int armyId);
// The army (0-999) stands on the graph node (a node id below 2500; any other value stands for the
// node of the army's own destination place); false for an army out of range or not on the map.
[[nodiscard]] bool IsArmyAtPlace(int armyId, int node);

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
