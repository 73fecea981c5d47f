// Stand-in until fire on the field and the siege-weapon manager are built.
// What the planner's group step asks of them. Until they land no cell burns,
// no siege weapon has hit a unit or stands on the field, and no gate part is near a unit.
#pragma once

class CWarUnit;

// The unit stands on a burning cell; the point burns; a burning cell lies within `radius` of it.
[[nodiscard]] bool IsOnBurningCell(const CWarUnit* unit);
[[nodiscard]] bool IsPointBurning(float x, float z);
[[nodiscard]] bool IsFireNear(float x, float z, float radius);
// The siege weapon (0-24) that last hit the unit, -1 none; and every unit's mark back to none.
[[nodiscard]] int GetWarUnitLastHitWeapon(const CWarUnit* unit);
void ClearWarUnitLastHitWeapons();
// The troop kind of siege weapon 0-24 (-1 for an empty entry), its durability, and the cell of
// its placement group (false when it has none).
[[nodiscard]] int GetSiegeWeaponTroopKind(int weapon);
[[nodiscard]] int GetSiegeWeaponDurability(int weapon);
bool GetSiegeWeaponPlacementCell(int weapon, int* cell);
// The unit stands within reach of gate part 0-3.
[[nodiscard]] bool IsGatePartWithinRadius(const CWarUnit* unit, int part);
// Siege weapon 0-24 is operated by the side; a weapon of the side stands within three cells of
// the cell; the unit may operate the weapon.
[[nodiscard]] bool IsSiegeWeaponOfSide(int weapon, int side);
[[nodiscard]] bool IsCellNearSideWeapon(int cell, int side);
[[nodiscard]] bool IsSiegeWeaponUsableBy(int weapon, const CWarUnit* unit);
