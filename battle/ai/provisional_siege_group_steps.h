// Stand-in until the planner's siege steps are built.
// The steps that hold the walls and breach them. Until they land each ends its step at once, so
// the group goes back to its plan at the next group step.
#pragma once

void StepPlanHoldWalls(int side, int group);
void StepPlanBreach(int side, int group);
