// The walls and gates of a city and the ceiling that all of them share, with the technology sum
// that raises it. Kept inline in a header of its own: the city record's durability accessors use
// it as well as the rules, and the record library sits below the rules library.
#pragma once

#include <algorithm>
#include <cstdint>

#include "data/game.h"

// The sum of the effect values (each at most 10000) of the city's acquired technologies of one
// effect kind, not below 0; the callers cap it. 0 for a null city.
[[nodiscard]] inline long long SumCityTechEffect(const CCity* city, int effectKind) {
    if (city == nullptr) return 0;
    const CGame& game = GetGameData();
    long long total = 0;
    for (std::size_t slot = 0; slot < CCity::kTechSlots; ++slot) {
        const std::uint8_t tech = city->techId[slot];
        if (tech >= CCityTech::kCount || city->techDone[slot] == 0) continue;
        const CCityTech& record = game.cityTechs[tech];
        if (record.effectKind == effectKind) total += std::min<int>(record.effectValue, CCityTech::kEffectValueMax);
    }
    return std::max(total, 0LL);
}

// Technology effect kind 14, within 0-5000: it raises the ceiling of the walls and gates.
[[nodiscard]] inline int GetCityTechBonus14(const CCity* city) {
    return static_cast<int>(std::min(SumCityTechEffect(city, 14), 5000LL));
}

// The walls and gates of a city (0-4): the part count of its battle stage; none without one.
[[nodiscard]] inline int GetCityTaikyuuCount(const CCity* city) {
    if (city == nullptr || city->battleStageId >= CBattleStage::kCount) return 0;
    return std::min<int>(GetGameData().battleStages[city->battleStageId].stageByte[0], 4);
}

[[nodiscard]] inline int GetCityTaikyuuCountById(int cityId) {
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return 0;
    return GetCityTaikyuuCount(&GetGameData().cities[static_cast<std::size_t>(cityId)]);
}

// The ceiling of every wall and gate of a city: its base durability (at most 5000) and its
// technology bonus, at most 500 while the city's prosperity level is 0 and 5000 otherwise (a
// level outside 0-3 counts as above 0 here).
[[nodiscard]] inline int GetCityTaikyuuLimit(const CCity* city) {
    if (city == nullptr) return 0;
    const int cap = city->hanei == 0 ? 500 : 5000;
    const int value = std::min<int>(city->extraWord, 5000) + GetCityTechBonus14(city);
    return std::clamp(std::min(value, cap), 0, 5000);
}

[[nodiscard]] inline int GetCityTaikyuuLimitById(int cityId) {
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return 0;
    return GetCityTaikyuuLimit(&GetGameData().cities[static_cast<std::size_t>(cityId)]);
}
