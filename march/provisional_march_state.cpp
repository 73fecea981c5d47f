/*
 * Puts the armies, then the places, then the battlefields back to empty; both loops stay below
 * kCount and use each lookup without a null test.
 */
#include "march/provisional_march_state.h"

#include <cstdint>

#include "march/battlefield.h"
#include "march/map_save.h"
#include "march/target_func.h"

void RebuildMarchState() {
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        army->flags = 0;
        army->StateStack().Reset();
    }
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) GetPlaceFunc(i)->flags = 0;
    ResetPlaceSaveStates();
    GetBattlefieldManager().Clear();
}
