/*
 * Holds the latest command in one static record that each new command overwrites. The unit pointer
 * is stored as given and not owned.
 */
#include "battle/provisional_planner_commands.h"

namespace {

SPlannerUnitCommand& PlannerCommandsLast() {
    static SPlannerUnitCommand last;
    return last;
}

}  // namespace

void ExecutePlannerUnitCommand(CWarUnit* unit, int command, int targetKind, int target) { PlannerCommandsLast() = {unit, command, targetKind, target}; }
SPlannerUnitCommand GetLastPlannerUnitCommand() { return PlannerCommandsLast(); }
void ForgetPlannerUnitCommand() { PlannerCommandsLast() = {}; }
