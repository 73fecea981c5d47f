// A battle unit held on passable ground after the moves and pushes of its frame: off a blocked
// cell (sliding along the wall, or out to the nearest free cell), out of a camp closed to its
// side, back from a level step of more than two; then facing its next waypoint.
#pragma once

class CWarUnit;

// True when a rule moved the unit.
bool ContainWarUnitOnField(CWarUnit* unit);
