// Battle units kept apart: where two units' circles overlap on the ground, the pass gathers
// pushes that part them, in the friends' sums (pushVector) or the enemies' (pullSum); the
// movement passes apply the averages. Each push is at most 20 long.
#pragma once

class CWarUnit;

// One pass for the unit over the units of the table, with the friends' and the enemies' pushes
// each kept or dropped.
void SeparateWarUnitFromNeighbours(CWarUnit* unit, bool friendly, bool enemy);
// Two units may push each other apart.
[[nodiscard]] bool CanSeparateWarUnits(const CWarUnit* unit, const CWarUnit* other);
