#include "battle/ai/provisional_planner_steps.h"

#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_records.h"
#include "data/battle.h"
#include "march/battle_record_fields.h"

bool TryPlannerTactic() { return false; }

void RefreshGroupRecords() {
    CWarPlanner* p = GetWarPlanner();
    if (p == nullptr) return;
    for (int s = 0; s < kPlanSides; ++s)
        for (int g = 0; g < kPlanGroups; ++g) p->SumGroupTroops(s, g);
}

void StepGroupPlans() {
    if (CWarPlanner* p = GetWarPlanner()) p->lastGroupStepClock = battle_field::GetBattleTime(GetBattleRecord());
}

void StartPlannerUnitOrders() {}

void StepPlannerUnitOrders(float /*frames*/) {}
