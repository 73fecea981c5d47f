#include "rules/provisional_city_rules.h"

#include <algorithm>

#include "data/game.h"
#include "march/road_graph.h"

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

CCity* GetNodeCity(const CGraphNode* node) {
    if (node == nullptr) return nullptr;
    CGame& game = GetGameData();
    if (node->id < CCity::kCount) return &game.cities[node->id];
    const std::uint16_t place = node->placeIndex;
    if (place < CCity::kCount) return &game.cities[place];
    if (place >= 60 && place < 60 + CTown::kCount) {
        const std::uint8_t owner = game.towns[place - 60u].cityId;
        if (owner < CCity::kCount) return &game.cities[owner];
    }
    return nullptr;
}
