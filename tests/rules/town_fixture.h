// A town for the rule tests: its two near cities, the city it belongs to (255 none), and up to
// four forces' shares; the cities' near-town lists are rebuilt.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "data/game.h"
#include "rules/city_lists.h"

namespace zorel::test {

inline CTown& PlaceTestTown(CGame& game, int id, int nearA, int nearB, int owner,
                            std::initializer_list<std::pair<int, int>> forceShares) {
    CTown& town = game.towns[static_cast<std::size_t>(id)];
    town.id = static_cast<std::uint16_t>(id);
    town.scenarioCityId = {static_cast<std::uint8_t>(nearA), static_cast<std::uint8_t>(nearB), 0xFF, 0xFF};
    town.cityId = static_cast<std::uint8_t>(owner);
    town.townCode = 1;
    town.shareCityId = {0xFF, 0xFF, 0xFF, 0xFF};
    town.share = {0, 0, 0, 0};
    std::size_t slot = 0;
    for (const auto& [force, share] : forceShares) {
        if (slot >= town.share.size()) break;
        town.shareCityId[slot] = static_cast<std::uint8_t>(force);
        town.share[slot++] = static_cast<std::uint8_t>(share);
    }
    for (CCity& c : game.cities) RebuildCityNearTownList(&c);
    return town;
}

}  // namespace zorel::test
