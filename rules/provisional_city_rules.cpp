#include "rules/provisional_city_rules.h"

#include <algorithm>

#include "data/game.h"

int ListCityFieldButai(std::vector<CButai*>* list, const CCity* city) {
    if (list != nullptr) list->clear();
    if (city == nullptr) return 0;
    int found = 0;
    for (CButai& unit : GetGameData().butais) {
        if (unit.gunzeiId < 0 || unit.gunzeiId >= static_cast<int>(CGunzei::kCount) || unit.cityId != city->id) continue;
        if (list != nullptr) list->push_back(&unit);
        ++found;
    }
    return found;
}

void RebuildGundanCityList(CGundan* gundan) {
    if (gundan == nullptr) return;
    gundan->cityList.Clear();
    for (const CCity& city : GetGameData().cities) {
        if (city.gundanId == gundan->id && city.id < CCity::kCount) static_cast<void>(gundan->cityList.Add(city.id));
    }
}

