// Stand-in until the planner's group steps and unit orders are built.
// The passes of the army-level planner that follow the plan choice: the group records' refresh
// and the group steps, the planner's tactic attempt and the orders it gives the units. Until they
// land the group step only keeps each group's records (the clock of the last step), no plan is
// stepped, no tactic is tried and no planner order is given.
#pragma once

// Answers whether a tactic was used: never yet.
[[nodiscard]] bool TryPlannerTactic();
void RefreshGroupRecords();
void StepGroupPlans();
void StartPlannerUnitOrders();
void StepPlannerUnitOrders(float frames);
