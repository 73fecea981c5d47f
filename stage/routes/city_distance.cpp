#include "stage/routes/city_distance.h"

#include <cmath>

#include "data/city.h"
#include "rules/history.h"

double GetCityMapDistance(int cityA, int cityB) {
    if (cityA < 0 || cityA >= CCity::kCount || cityB < 0 || cityB >= CCity::kCount) return -1.0;
    int ax = 0;
    int az = 0;
    int bx = 0;
    int bz = 0;
    GetCityMapPosition(cityA, &ax, &az);
    GetCityMapPosition(cityB, &bx, &bz);
    return std::hypot(static_cast<double>(ax) - bx, static_cast<double>(az) - bz);
}
