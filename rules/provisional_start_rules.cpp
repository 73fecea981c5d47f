#include "rules/provisional_start_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/city_values.h"

void ResetNodePathFinder() {}

void RebuildTownForceInfluence() {
    constexpr std::size_t kSlots = 4;
    for (CTown& town : GetGameData().towns) {
        std::array<std::uint8_t, kSlots> forces{};
        std::array<int, kSlots> sums{};
        forces.fill(kNoId8);
        for (std::size_t i = 0; i < kSlots; ++i) {
            const int force = GetCityForceIdById(town.scenarioCityId[i]);
            if (force < 0) continue;
            std::size_t slot = 0;
            while (slot < kSlots && forces[slot] != force && forces[slot] != kNoId8) ++slot;
            if (slot == kSlots) continue;
            forces[slot] = static_cast<std::uint8_t>(force);
            sums[slot] += std::min<int>(town.share[i], CTown::kShareMax);
        }
        for (std::size_t k = 0; k < kSlots; ++k) {
            town.shareCityId[k] = forces[k];
            town.share[k] = static_cast<std::uint8_t>(std::min<int>(sums[k], CTown::kShareMax));
        }
    }
}
