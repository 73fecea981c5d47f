// What the battle's computer side, its input, its orders and its screen ask of the gate and of
// the siege weapons: gate parts (0-3, camp indexes 8-11) and their relation to units, and the
// siege-weapon rows (0-24). Every query answers false, 0, -1 or nothing without its manager.
#pragma once

class CWarUnit;
struct SWarVec4;

// ---- gate parts ----
// A part that is not active, or an index above 3, counts as down (with a gate manager).
[[nodiscard]] bool IsGatePartDown(int part);
[[nodiscard]] bool IsUnitOnGatePart(const CWarUnit* unit, int part);
// On a siege stage some unit of side 0 stands on the part.
[[nodiscard]] bool IsSide0UnitOnGatePart(int part);
// The middle of the part's cell rectangle on the ground (w 1).
bool GetGatePartCentre(int part, SWarVec4* out);
// The middle of the part's outer face (w 1).
bool HasGatePartPosition(int part, SWarVec4* out);
bool GetGatePartPose(int part, SWarVec4* position, SWarVec4* facing);
[[nodiscard]] int GetGatePartDurability(int part);
[[nodiscard]] int GetGatePartMaxDurability(int part);
// A and B lie on opposite sides of the part's face (B moved out along the facing).
[[nodiscard]] bool IsAcrossGatePart(const SWarVec4& a, const SWarVec4& b, int part);
// A side-1 unit within its radius, or within its reach, of the part.
[[nodiscard]] bool IsWarUnitTouchingGatePart(const CWarUnit* unit, int part);
[[nodiscard]] bool IsWarUnitAtGatePart(const CWarUnit* unit, int part);
// The nearest active part to a side-1 unit (ties keep the lower part); -1 none.
[[nodiscard]] int FindNearestGatePart(const CWarUnit* unit, float* distOut);
// A cell beside a standing part with no weapon of the side near: the ram's facing (towards the
// part).
bool GetGateRamFacingAt(float x, float z, int side, float* facing);
[[nodiscard]] bool HasGateRamFacingAt(float x, float z, int side);
// On a siege stage a ram of side 1 stands at the part.
[[nodiscard]] bool IsGatePartRammed(int part);
// The segment from one point to the other (x and z) crosses the line of gate part 0-3 (through
// its face, across its normal).
[[nodiscard]] bool DidCrossGatePart(const float from[3], const float to[3], int part);
// The part's face position as four floats; false when it has none.
[[nodiscard]] bool GetGatePartCorner(int part, float out[4]);

// ---- siege weapons ----
// Row 0-24 in use whose placement row names the side.
[[nodiscard]] bool IsSiegeWeaponOfSide(int row, int side);
[[nodiscard]] bool IsSiegeWeaponEnemyOf(const CWarUnit* unit, int row);
[[nodiscard]] int GetSiegeWeaponDurability(int row);
// The troop kind of row 0-24 in use; -1 for another.
[[nodiscard]] int GetSiegeWeaponTroopKind(int row);
// The cell index of the row's position; false for a row not in use.
bool GetSiegeWeaponPlacementCell(int row, int* cell);
// The siege weapon (0-24) that last hit the unit, -1 none; and every unit's mark back to none.
[[nodiscard]] int GetWarUnitLastHitWeapon(const CWarUnit* unit);
void ClearWarUnitLastHitWeapons();
// The placed position of row 0-24 in use.
bool GetPlacedSiegeWeaponPosition(int row, SWarVec4* out);
[[nodiscard]] int FindNearestEnemySiegeWeapon(const CWarUnit* unit, float* distOut);
// A weapon of the side stands within three cells of the cell.
[[nodiscard]] bool IsCellNearSideWeapon(int cell, int side);
// A weapon of any side stands on the cell.
[[nodiscard]] bool IsSiegeWeaponAtCell(int cx, int cz);
// The weapon (0-24) standing on cell (cx, cz) for the side (2: any side): the ramp whose
// footprint holds it, or any other weapon on it; -1 none.
[[nodiscard]] int FindWeaponOnCell(int cx, int cz, int side);
// The weapon's placement row belongs to the side.
[[nodiscard]] bool IsWeaponOfSide(int side, int weapon);
// Where a unit may build: ground of terrain 0 or 3 with no weapon of the side near; a ramp site.
[[nodiscard]] bool CanPlaceSiegeWeaponAt(float x, float z, int side);
[[nodiscard]] bool IsWallRampSiteAt(float x, float z, int side);
// Where a wall ramp built from the point would reach the wall: its top on the wall, three cells
// on towards it; false when the point is no ramp site of either side.
bool FindSiegeBuildPoint(float x, float z, SWarVec4* out);
// The gate part (0-3) whose cells the point's cell touches; -1 none or no gate.
[[nodiscard]] int GetGatePartBesidePosition(float x, float z);
// A weapon built at the point by the unit; the manager's answer.
bool PlaceWallRampAt(float x, float z, const CWarUnit* unit, int side, float angle);
bool PlaceGateRamAt(float x, float z, const CWarUnit* unit, int side, float angle);
bool PlaceVolleyWeaponAt(float x, float z, const CWarUnit* unit, int side, float angle);
bool PlaceThrowerAt(float x, float z, const CWarUnit* unit, int side, float angle);

// One arrow of a volley from start to end, each end moved along one drawn ground direction by a
// drawn share of its spread; a longer flight arcs lower. Nothing without the projectile manager.
// Draws four numbers of the battle generator: speed, arc, share, direction.
void LaunchScatteredShot(const SWarVec4& start, const SWarVec4& end, float startSpread, float endSpread);
