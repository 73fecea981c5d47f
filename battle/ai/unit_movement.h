// A battle unit's movement in a frame: the start of the movement passes, the step along its path
// (or toward the unit it closes on, round a unit in the way, or where a tactic drives it), and
// the pushes of the units round it. Only the position of the unit's record moves.
#pragma once

class CWarUnit;

// How the current order moves the unit: 1 along its path, 2 closing on its target unit, 0 not.
[[nodiscard]] int GetAiMoveMode(const CWarUnit* unit);
// The waypoint moved on along the path; true when there is none or the path's end is reached.
bool AdvanceWaypoint(CWarUnit* unit);
// The first movement pass: the pushes cleared, the frame's start kept, the detour kept or ended,
// the weapon cell noted.
void BeginWarUnitMovePass(CWarUnit* unit);
// The second: the unit's step of the frame.
void StepWarUnitMovement(CWarUnit* unit, unsigned elapsed);
// The friends' pushes (averaged, with half their size across), and the enemies' pushes (only back
// along the way the unit came this frame).
void ApplyWarUnitPushes(CWarUnit* unit, bool sameSide, bool enemies);
