/*
 * Remembers one unit pointer and compares it by address, never dereferencing it.
 */
#include "battle/provisional_tactic_motion.h"

namespace {

const CWarUnit* g_tacticMotionUnit = nullptr;

}  // namespace

// Without the null check, a null unit would match while none is named.
bool IsUnderMovingTactic(const CWarUnit* unit) { return unit != nullptr && unit == g_tacticMotionUnit; }

void SetWarUnitUnderMovingTactic(const CWarUnit* unit) { g_tacticMotionUnit = unit; }

float GetWarUnitForcedHeading(const CWarUnit* /*unit*/) { return kWarNoForcedHeading; }
