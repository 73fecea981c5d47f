/*
 * Reports failure at once without touching the battle state.
 */
#include "battle/ai/provisional_planner_steps.h"

bool TryPlannerTactic() { return false; }
