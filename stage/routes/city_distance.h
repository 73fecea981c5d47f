// The straight distance between two cities' positions on the map, in map units.
#pragma once

// The straight distance between the cities' graph nodes; -1 when either id is not a city, 0 when
// either node is missing.
[[nodiscard]] int GetCityMapDistance(int cityA, int cityB);
