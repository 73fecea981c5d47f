// The battle field's grid: conversions between world positions (x, y, z with y up) and the
// stage's cells, the terrain and passability of cells and positions, the battle area inside
// the stage grid, ground heights, distances and angles on the ground plane, and the searches
// for a free spot, the cells round a point and a side's start marker.
//
// Cell index = cell x + cell z x count x. A facing a points along (sin a, 0, cos a): 0 faces +z,
// pi / 2 faces +x. Two floats count as equal within 1.1920929e-5.
#pragma once

#include <cstdint>
#include <vector>

class CChikei;
class CWarUnit;

struct SWarVec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct SWarCellXZ {
    int x = 0;
    int z = 0;
};

inline constexpr float kWarEpsilon = 1.1920929e-5f;

// ---- conversions ----
// The cell of the point: each coordinate truncated towards zero and clamped to 0 .. count - 1.
[[nodiscard]] SWarCellXZ WorldToCell(float x, float z);
[[nodiscard]] int WorldToCellIndex(float x, float z);
[[nodiscard]] int CellIndexOf(int cx, int cz);
[[nodiscard]] SWarCellXZ CellIndexToCell(int index);
// The cell's centre (y 0, w 1); an axis outside the grid reads 0.
[[nodiscard]] SWarVec4 CellToWorldFlat(int cx, int cz);
// The same with the terrain height.
[[nodiscard]] SWarVec4 CellToWorld(int cx, int cz);
[[nodiscard]] SWarVec4 CellIndexToWorld(int index);

// ---- terrain ----
[[nodiscard]] const CChikei* GetTerrainAt(float x, float z);
[[nodiscard]] int GetTerrainId(int index);
[[nodiscard]] int GetTerrainIdAtCell(int cx, int cz);
[[nodiscard]] int GetGroundClass(int index);
[[nodiscard]] int GetGroundClassAt(float x, float z);
[[nodiscard]] int GetFootingClass(int index);
[[nodiscard]] int GetTerrainMoveCostAt(float x, float z);
[[nodiscard]] bool IsCellInBattleArea(int cx, int cz);
[[nodiscard]] bool IsCellBlocked(int cx, int cz);
[[nodiscard]] bool IsBlockedAt(float x, float z);
[[nodiscard]] bool IsCellIndexBlocked(int index);
[[nodiscard]] int GetCellMark(int cx, int cz);
[[nodiscard]] int GetCellMarkByIndex(int index);
[[nodiscard]] int GetCellMarkAt(float x, float z);
[[nodiscard]] bool IsCellMarkedAt(float x, float z);
[[nodiscard]] bool HasMarkedCellNear(float radius, float x, float z);
[[nodiscard]] int GetHeightLevel(float x, float z);

// ---- heights ----
[[nodiscard]] float GetTerrainTopHeight(float x, float z);
[[nodiscard]] float GetWarUnitGroundHeight(const CWarUnit* unit);
[[nodiscard]] float GetUnitGroundHeightAt(const CWarUnit* unit, float x, float z);
[[nodiscard]] float GetBattleCameraFloor(float x, float z);

// ---- distances and angles (ground plane) ----
[[nodiscard]] float GetGroundDistance(float x1, float z1, float x2, float z2);
[[nodiscard]] float GetWarUnitDistance(const CWarUnit* a, const CWarUnit* b);
// Radians in -pi .. pi; 0 for a vector of no length.
[[nodiscard]] float GetDirectionAngle(float dx, float dz);
[[nodiscard]] float GetDirectionAngleBetween(const SWarVec4& from, const SWarVec4& to);
[[nodiscard]] bool IsInFrontOf(float facing, const SWarVec4& from, const SWarVec4& to);
// Radians 0 .. 2 pi, turning from the facing towards +x first.
[[nodiscard]] float GetAngleToTarget(float facing, const SWarVec4& from, const SWarVec4& to);
[[nodiscard]] float GetAngleBetween(const SWarVec4& origin, const SWarVec4& a, const SWarVec4& b);
[[nodiscard]] float GetAngleToTargetDeg(float facing, const SWarVec4& from, const SWarVec4& to);
[[nodiscard]] float GetAngleBetweenDeg(const SWarVec4& origin, const SWarVec4& a, const SWarVec4& b);

// ---- searches ----
// The first free cell in rings 0-19 round the point's cell (the cell's position with its terrain
// height in out).
[[nodiscard]] bool FindFreeSpotNear(float x, float z, const CWarUnit* unit, SWarVec4* out);
// No other unit's footprint (its radius + margin) covers the point, and its cell is open.
// ignoreIndex below 20 skips that unit and the units it leads in formation.
[[nodiscard]] bool IsSpotFreeOfUnits(float x, float z, const CWarUnit* unit, int ignoreIndex, float margin);
// The cells whose corner lies within 875 world units of the point, appended to the list as cell
// indexes; their count.
int CollectCellsInRadius(std::vector<int>* list, float x, float z);
[[nodiscard]] bool IsClearOfGroundClass0(int cx, int cz);
[[nodiscard]] bool IsClearOfGroundClass0At(float x, float z);
[[nodiscard]] bool FindSideStartPoint(int side, SWarVec4* out);
