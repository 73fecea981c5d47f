/*
 * Rebuilds a corps' city list from the corps id each city holds, clearing first so that repeated
 * calls add no duplicates.
 */
#include "rules/provisional_city_rules.h"

#include <algorithm>

#include "data/game.h"

void RebuildGundanCityList(CGundan* gundan) {
    if (gundan == nullptr) return;
    gundan->cityList.Clear();
    for (const CCity& city : GetGameData().cities) {
        if (city.gundanId == gundan->id && city.id < CCity::kCount) static_cast<void>(gundan->cityList.Add(city.id));
    }
}

