#include "battle/provisional_group_hazards.h"

bool IsOnBurningCell(const CWarUnit* /*unit*/) { return false; }
bool IsPointBurning(float /*x*/, float /*z*/) { return false; }
bool IsFireNear(float /*x*/, float /*z*/, float /*radius*/) { return false; }
bool IsSiegeWeaponUsableBy(int /*weapon*/, const CWarUnit* /*unit*/) { return false; }
