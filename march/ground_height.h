// What stands at a point of the 3-D map: the terrain kind of a cell of the stage's grid, and the
// height a figure, a unit or the camera stands on there (the terrain, or over buildings the top
// of the wall, gate or ramp covering the point). Constant time; nothing is allocated.
#pragma once

class CChikei;

// The terrain kind record of the cell; kind 0 for a kind of 40 or more; null when the stage has
// no terrain grid.
[[nodiscard]] const CChikei* GetStageCell(int column, int row);
// The ground height at the world position; positions off the grid read its edge cells.
[[nodiscard]] float GetGroundHeight(float x, float z);
// The terrain class of the kind record (-1 for none or 40 or more).
[[nodiscard]] int GetChikeiClass(const CChikei* record);
