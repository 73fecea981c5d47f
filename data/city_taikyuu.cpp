/*
 * Works out how many walls and gates a city has and the durability ceiling they share, read from
 * the loaded game data on each call, so a newly completed technology counts at once.
 */
#include "data/city_taikyuu.h"

#include <algorithm>
#include <cstdint>

#include "data/game.h"
#include "march/battle_record_fields.h"

long long SumCityTechEffect(const CCity* city, int effectKind) {
    if (city == nullptr) return 0;
    const CGame& game = GetGameData();
    long long total = 0;
    for (std::size_t slot = 0; slot < CCity::kTechSlots; ++slot) {
        const std::uint8_t tech = city->techId[slot];
        // The id is range-checked before it indexes cityTechs, and a technology not yet completed
        // adds nothing.
        if (tech >= CCityTech::kCount || city->techDone[slot] == 0) continue;
        const CCityTech& record = game.cityTechs[tech];
        if (record.effectKind == effectKind) total += std::min<int>(record.effectValue, CCityTech::kEffectValueMax);
    }
    return std::max(total, 0LL);
}

int GetCityTechBonus14(const CCity* city) { return static_cast<int>(std::min(SumCityTechEffect(city, 14), 5000LL)); }

int GetCityTaikyuuCount(const CCity* city) {
    // An unset stage id of 255 fails the same bound as one beyond the table.
    if (city == nullptr || city->battleStageId >= CBattleStage::kCount) return 0;
    return battle_stage_field::GetWallCount(GetGameData().battleStages[city->battleStageId]);
}

int GetCityTaikyuuCountById(int cityId) {
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return 0;
    return GetCityTaikyuuCount(&GetGameData().cities[static_cast<std::size_t>(cityId)]);
}

int GetCityTaikyuuLimit(const CCity* city) {
    if (city == nullptr) return 0;
    const int cap = city->hanei == 0 ? 500 : 5000;
    const int value = std::min<int>(city->extraWord, 5000) + GetCityTechBonus14(city);
    // A base of 4800 with a bonus of 600 gives 5400, cut to 5000, or to 500 when hanei is 0.
    return std::clamp(std::min(value, cap), 0, 5000);
}

int GetCityTaikyuuLimitById(int cityId) {
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return 0;
    return GetCityTaikyuuLimit(&GetGameData().cities[static_cast<std::size_t>(cityId)]);
}
