// The stage's building and city objects by their pool index.
#pragma once

#include <cstdint>

#include "stage/objects/building_object.h"
#include "stage/objects/city_object.h"

// Building object `index` of the stage's pool; null for 500 or more. The stage is built on first
// use.
[[nodiscard]] CBuildingObject* GetBuildingObject(std::uint32_t index);
// City object `index` of the stage's 70; null for 70 or more.
[[nodiscard]] CCityObject* GetCityObject(std::uint32_t index);
