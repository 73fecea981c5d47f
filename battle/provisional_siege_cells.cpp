/*
 * Looks up the troop kind's durability base, ignoring the unit.
 */
#include "battle/provisional_siege_cells.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "march/battle_record_fields.h"

int GetHeikaDurabilityFor(int /*unitId*/, int kind) {
    if (kind < 0 || kind >= CHeika::kCount) return 0;
    // A negative base is raised to 0.
    return std::max(heika_field::GetDurabilityBase(GetGameData().heikas[static_cast<std::size_t>(kind)]), 0);
}
