/*
 * Answers no for every weapon and unit, null included.
 */
#include "battle/provisional_group_hazards.h"

bool IsSiegeWeaponUsableBy(int /*weapon*/, const CWarUnit* /*unit*/) { return false; }
