#include "stage/routes/city_distance.h"

#include "data/city.h"
#include "stage/routes/map_routes.h"

int GetCityMapDistance(int cityA, int cityB) {
    if (cityA < 0 || cityA >= CCity::kCount || cityB < 0 || cityB >= CCity::kCount) return -1;
    // A city's graph node has the city's id.
    return GetNodeStraightDistance(cityA, cityB);
}
