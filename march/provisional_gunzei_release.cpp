/*
 * Clears an army's flags and resets its state stack, skipping a null lookup.
 */
#include "march/provisional_gunzei_release.h"

#include "march/target_func.h"

void ReleaseGunzeiFunc(std::uint32_t index) {
    CGunzeiFunc* army = GetGunzeiFunc(index);
    if (army == nullptr) return;
    army->flags = 0;
    army->StateStack().Reset();
}
