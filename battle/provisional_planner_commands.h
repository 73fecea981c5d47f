// Stand-in until the battle's unit commands are built.
// The planner's orders reach the units through the battle's unit commands, as the player's do:
// the unit's AI orders are reset (its follow order kept), its path and way points emptied, and
// the command carried out. Until the commands land the order reader's command is kept (the last
// one, for tests) and nothing else happens, so the units go on under their own AI.
#pragma once

class CWarUnit;

struct SPlannerUnitCommand {
    const CWarUnit* unit = nullptr;
    int command = -1;
    int targetKind = 0;
    int target = -1;
};

void ExecutePlannerUnitCommand(CWarUnit* unit, int command, int targetKind, int target);
[[nodiscard]] SPlannerUnitCommand GetLastPlannerUnitCommand();
void ForgetPlannerUnitCommand();
