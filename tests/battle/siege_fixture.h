// The gate's durability for the battle tests: the battle fought at a city whose battle stage has
// four walls and gates, every part's durability kept in the city record as the gate manager
// reads it.
#pragma once

#include <cstddef>

#include "battle/war_gates.h"
#include "data/battle_stage.h"
#include "data/city.h"
#include "data/game.h"

namespace zorel::test {

// The gate manager reads the city (0-59) on the stage (below 90); each part starts at 0.
inline void UseGateCity(CGame& game, CWarGateManager& gates, int city, int stage) {
    CCity& c = game.cities[static_cast<std::size_t>(city)];
    c.battleStageId = static_cast<std::uint8_t>(stage);
    c.hanei = 1;
    c.extraWord = 5000;
    c.taikyuu.fill(0);
    game.battleStages[static_cast<std::size_t>(stage)].stageByte[2] = 4;
    gates.cityIndex = city;
    gates.gateId = -1;
}

inline void SetGateDurability(CGame& game, const CWarGateManager& gates, int part, int durability) {
    game.cities[static_cast<std::size_t>(gates.cityIndex)].taikyuu[static_cast<std::size_t>(part)] =
        static_cast<std::uint16_t>(durability);
}

}  // namespace zorel::test
