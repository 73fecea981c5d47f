// Route lengths over the road graph as the map stage measures them, and the city that owns a
// place of the map.
//
// Provisional: until the stage measures its roads, a road's length is the straight distance
// between its two end nodes, and a route the shortest chain of roads between two nodes. Main
// thread only.
#pragma once

// The length of the road path from the city's node to the place's node, rounded to whole units;
// 0 when there is no route, for bad ids or while the road graph is not built.
[[nodiscard]] int GetRouteLengthFromCityToPlace(int cityId, int place);
// The same between the nodes of two cities.
[[nodiscard]] int GetRouteLengthBetweenCities(int cityA, int cityB);
// The city (below 60) that owns the graph node of the place: a city's own place, or the city
// that a node names; -1 when none or for a place of 2500 or more.
[[nodiscard]] int GetCityOfPlace(int place);
