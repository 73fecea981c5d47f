// The straight distance between two cities' positions on the map, in map units.
#pragma once

// -1 when either id is not a city.
[[nodiscard]] double GetCityMapDistance(int cityA, int cityB);
