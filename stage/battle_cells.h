// The stage data that the battles on the map read: the terrain and the map area of each terrain
// cell of the land map (250 world units, 512 map units: the kind and the fourth byte of the cell,
// an area of 0-6, any other byte none), the camp states that each battle stage starts with (its
// stage record) and the battle stage of each gate (its gate record), both from the game data.
#pragma once

namespace battle_cells {

// A terrain cell is 250 world units across; a map point (an army's or a node's position, in map
// units of 0.48828125 world units) lies in the cell of its world point, 512 map units to a cell.
inline constexpr int kCellSize = 250;
inline constexpr int kMapUnitsPerCell = 512;

// The area (0-6) of the cell holding the map point; -1 for none.
[[nodiscard]] int GetAreaAt(int x, int z);
// The terrain kind of the terrain cell holding the map point; 0 off the grid.
[[nodiscard]] int GetTerrainAt(int x, int z);
// The initial state (0-3) of camp n (0-11) of the battle stage; -1 when the stage (or a stage id
// of 90 or more) gives none.
[[nodiscard]] int GetStageCampState(int stage, int camp);
// The battle stage (78-85) of gate g (0-19); -1 for none.
[[nodiscard]] int GetGateStageId(int gate);

// An area set for a cell stands over the land map's own byte, for a map without area bytes;
// Clear drops every area set.
void SetArea(int cellX, int cellZ, int area);
void Clear();

}  // namespace battle_cells
