// The gate and siege-weapon managers' answers until they are built (see provisional_gate_siege.h).
#include "battle/provisional_gate_siege.h"

bool HasGatePartPosition(int, SWarVec4*) { return false; }
bool GetPlacedSiegeWeaponPosition(int, SWarVec4*) { return false; }
