#include "battle/provisional_group_hazards.h"

bool IsOnBurningCell(const CWarUnit* /*unit*/) { return false; }
bool IsPointBurning(float /*x*/, float /*z*/) { return false; }
bool IsFireNear(float /*x*/, float /*z*/, float /*radius*/) { return false; }
int GetWarUnitLastHitWeapon(const CWarUnit* /*unit*/) { return -1; }
void ClearWarUnitLastHitWeapons() {}
int GetSiegeWeaponTroopKind(int /*weapon*/) { return -1; }
int GetSiegeWeaponDurability(int /*weapon*/) { return 0; }
bool GetSiegeWeaponPlacementCell(int /*weapon*/, int* cell) {
    if (cell != nullptr) *cell = 0;
    return false;
}
bool IsGatePartWithinRadius(const CWarUnit* /*unit*/, int /*part*/) { return false; }
bool IsSiegeWeaponOfSide(int /*weapon*/, int /*side*/) { return false; }
bool IsCellNearSideWeapon(int /*cell*/, int /*side*/) { return false; }
bool IsSiegeWeaponUsableBy(int /*weapon*/, const CWarUnit* /*unit*/) { return false; }
