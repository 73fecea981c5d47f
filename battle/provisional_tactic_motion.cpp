#include "battle/provisional_tactic_motion.h"

bool IsUnderMovingTactic(const CWarUnit* /*unit*/) { return false; }

float GetWarUnitForcedHeading(const CWarUnit* /*unit*/) { return kWarNoForcedHeading; }
