// A battle unit's path: planned from its current order over the field grid, the node it heads
// for, its turn toward the next node, and what a unit command does to its path and strike marks.
#pragma once

class CWarUnit;

// The unit's path planned again toward its current order's goal: a unit's position for the
// orders that follow a unit, else the centre of the order's cell. False for the idle order, an
// order without its target, or when no path was found (after retries with the gates blocking
// and with the goal moved 250, 500 and 750 to +x); true without a field grid.
bool ReplanWarUnitPath(CWarUnit* unit);
// The path and the way points emptied (their nodes back to the pool), no waypoint.
void ClearWarUnitPath(CWarUnit* unit);
// The unit's cell lies in the central 96 x 96 cells and carries the area grid's central-area mark;
// false without a field grid.
[[nodiscard]] bool IsWarUnitInCentralArea(const CWarUnit* unit);
// The paths of all twenty unit objects forgotten without touching their nodes, for the field
// grid as it lets go of the nodes' block.
void ForgetWarUnitPaths();
