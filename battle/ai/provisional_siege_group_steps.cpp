/*
 * Ends a group's current step in the saved plan. The group is taken as a copy, its step fields are
 * reset and the whole copy is written back, so its other fields keep their values.
 */
#include "battle/ai/provisional_siege_group_steps.h"

#include "battle/battle_records.h"
#include "data/battle.h"
#include "march/battle_record_fields.h"

namespace {

void SiegeStepsEnd(int side, int group) {
    CBattle& battle = GetBattleRecord();
    battle_field::SSavedPlanGroup g = battle_field::GetSavedPlanGroup(battle, side, static_cast<unsigned>(group));
    g.stepKind = g.stepUnit = g.stepCamp = -1;
    g.stepCell = 0;
    battle_field::SetSavedPlanGroup(battle, side, static_cast<unsigned>(group), g);
}

}  // namespace

void StepPlanHoldWalls(int side, int group) { SiegeStepsEnd(side, group); }
void StepPlanBreach(int side, int group) { SiegeStepsEnd(side, group); }
