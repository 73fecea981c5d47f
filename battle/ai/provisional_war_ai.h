// Stand-in until the battle's computer side is built.
// What the battle core reads of the computer side's grids and unit state. Until it lands the
// height grid is flat (every cell at level 0), the area grid's cells are read from the loaded
// grid, no unit is ever engaged in close combat, and a unit's position is its record's.
#pragma once

class CWarUnit;

// The height level of battle grid cell (cx, cz), each clamped to 0-255: 0 for every cell but
// those a test set.
[[nodiscard]] int GetWarGridHeightLevel(int cx, int cz);
// For tests until the computer side is built: cell (cx, cz) of the height grid, and every cell
// back to 0.
void SetWarGridHeightLevel(int cx, int cz, int level);
void ResetWarGridHeightLevels();
// The battle area grid (96 x 96 central cells) is loaded.
[[nodiscard]] bool HasWarAreaGrid();
// The second byte of central cell (x, z) of the area grid (0-95 each); 0 without one.
[[nodiscard]] int GetWarAreaCellFlags(int x, int z);
// The unit fights in close combat: never yet.
[[nodiscard]] bool IsWarUnitEngaged(const CWarUnit* unit);
// The unit has no record, no unit record or no troops.
[[nodiscard]] bool IsWarUnitWithoutTroops(const CWarUnit* unit);
// The unit's record position (x, y, z, 1); (0, 0, 0, 0) without record.
void GetWarUnitPosition(const CWarUnit* unit, float out[4]);
