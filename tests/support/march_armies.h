// Armies put together for the march's tests, benchmarks and fuzz seeds: the records the march
// reads cleared, and an army formed round an officer who leads its one unit and stands in it.
#pragma once

#include <cstdint>

#include "data/game.h"

namespace zorel::test {

// Every army, officer, unit, force, corps, city, troop type and battle record cleared (a battle
// the march set up keeps its sides' troops in its battle record).
inline void ClearMarchRecords() {
    CGame& game = GetGameData();
    auto clear = [](auto& records) {
        for (auto& r : records) r.Clear();
    };
    clear(game.gunzeis);
    clear(game.bushous);
    clear(game.butais);
    clear(game.forces);
    clear(game.gundans);
    clear(game.cities);
    clear(game.heikas);
    clear(game.battleBases);
}

// Army `army` led by `officer` of corps `corps`, with unit `unit` of troop type 0.
inline CGunzei& FormMarchArmy(std::uint16_t army, std::uint16_t officer, std::uint16_t unit, std::uint8_t corps,
                              std::uint16_t troops = 1000) {
    CGame& game = GetGameData();
    CGunzei& record = game.gunzeis[army];
    record.id = army;
    record.leaderId = officer;
    record.butaiId[0] = unit;
    CBushou& leader = game.bushous[officer];
    leader.id = officer;
    leader.gundanId = corps;
    leader.locationKind = 4;
    CButai& b = game.butais[unit];
    b.id = unit;
    b.gunzeiId = static_cast<std::int16_t>(army);
    b.heikaId = 0;
    b.troops = troops;
    b.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
    return record;
}

}  // namespace zorel::test
