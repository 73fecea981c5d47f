/*
 * Range-checks the troop kind before indexing its record, then tests attr[0].
 */
#include "battle/provisional_heika_type.h"

#include "data/game.h"

bool IsHeikaType1(int heikaId) {
    if (heikaId < 0 || heikaId >= CHeika::kCount) return false;
    return GetGameData().heikas[static_cast<std::size_t>(heikaId)].attr[0] == 1;
}
