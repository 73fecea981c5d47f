// Provisional game rules of play on the strategic map (see provisional_play_rules.h).
#include "rules/provisional_play_rules.h"

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/player.h"

const char* GetBattleStageName(int /*stage*/, int /*placeKind*/) { return nullptr; }

void StepCitiesPerFrame() {}

bool IsPlayerBushouInButaiById(int butai) {
    const int player = GetPlayerBushouId();
    if (player < 0 || butai < 0 || butai >= CButai::kCount) return false;
    const CButai& unit = GetGameData().butais[static_cast<std::size_t>(butai)];
    for (unsigned n = 0; n < 3; ++n) {
        if (unit.GetBushouId(n) == player) return true;
    }
    return false;
}
