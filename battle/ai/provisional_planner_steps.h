// Stand-in until the computer's tactic use and the planner's order reader are built.
// The passes of the army-level planner that act on single units: the tactic attempt and the
// orders it gives the units. Until they land no tactic is tried and no plan order is read.
#pragma once

// Answers whether a tactic was used: never yet.
[[nodiscard]] bool TryPlannerTactic();
void StartPlannerUnitOrders();
void StepPlannerUnitOrders(float frames);
