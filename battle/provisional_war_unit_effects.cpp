// The lasting effects on battle units (provisional; see provisional_war_unit_effects.h).
#include "battle/provisional_war_unit_effects.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace {

constexpr int kUnitEffectUnits = 20;
constexpr int kUnitEffectKinds = 256;
// One bit a kind for each unit: kind 5 on unit 3 is bit 5 of entry 3. A bit holds no count, so one
// stop ends the effect however often it was started.
std::array<std::bitset<kUnitEffectKinds>, kUnitEffectUnits> gUnitEffectsShown;
// Counted by kind over all units together; the unit index is checked but not kept.
std::array<int, kUnitEffectKinds> gUnitEffectPlays{};

// Must pass before the two indices are used: the array's [] is unchecked, and a negative int cast
// to size_t would become a huge index.
bool UnitEffectInRange(int unitIndex, int kind) {
    return unitIndex >= 0 && unitIndex < kUnitEffectUnits && kind >= 0 && kind < kUnitEffectKinds;
}

}  // namespace

void StartWarUnitEffect(int unitIndex, int kind, float /*scale*/) {
    if (UnitEffectInRange(unitIndex, kind)) gUnitEffectsShown[static_cast<std::size_t>(unitIndex)].set(static_cast<std::size_t>(kind));
}

void StopWarUnitEffect(int unitIndex, int kind) {
    if (UnitEffectInRange(unitIndex, kind)) gUnitEffectsShown[static_cast<std::size_t>(unitIndex)].reset(static_cast<std::size_t>(kind));
}

bool IsWarUnitEffectShown(int unitIndex, int kind) {
    return UnitEffectInRange(unitIndex, kind) && gUnitEffectsShown[static_cast<std::size_t>(unitIndex)].test(static_cast<std::size_t>(kind));
}

void ResetWarUnitEffects() {
    for (auto& shown : gUnitEffectsShown) shown.reset();
    gUnitEffectPlays.fill(0);
}

void PlayWarUnitEffectOnce(int unitIndex, int kind, float /*dx*/, float /*dz*/) {
    if (UnitEffectInRange(unitIndex, kind)) ++gUnitEffectPlays[static_cast<std::size_t>(kind)];
}

int CountWarUnitEffectPlays(int kind) {
    return kind >= 0 && kind < kUnitEffectKinds ? gUnitEffectPlays[static_cast<std::size_t>(kind)] : 0;
}
