// Route lengths over the road graph as the map stage answers them: each question runs the node
// path search between two target references on a temporary path. Lengths in days are whole days
// rounded up (0 when there is no route or an argument is out of range); the road distance is in
// world units. Main thread only.
#pragma once

#include <climits>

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
// The road length in world units of the route from the city's node to the place's node; 0 when
// there is none.
[[nodiscard]] int GetRouteLengthFromCityToPlace(int cityId, int place);
// The city (below 60) that owns the place's graph node; -1 when none or for 2500 or more.
[[nodiscard]] int GetCityOfPlace(int place);
// The army (0-999) stands at the city's (0-59) graph node or on one of the roads that leave it,
// or further on past nodes that do not stop the way (any but a city's or a gate's), up to and
// at the stopping nodes; false for ids out of range.
[[nodiscard]] bool IsGunzeiInCityArea(int cityId, int armyId);
