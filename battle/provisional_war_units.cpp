/*
 * Answers every lookup with null, so callers must handle that.
 */
#include "battle/provisional_war_units.h"

const CWarUnit* FindWarUnitByButai(int /*unitId*/) { return nullptr; }
