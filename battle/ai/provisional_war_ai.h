// Stand-in until the battle's computer side is built.
// What the battle core reads of the computer side's area grid and unit state. Until it lands the
// area grid's cells are read from the loaded grid, no unit is ever engaged in close combat, and a
// unit's position is its record's.
#pragma once

class CWarUnit;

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
