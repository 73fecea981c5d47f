// Stand-in until the battle's computer side is built.
// The computer side's per-battle objects as the battle core creates, sets up and steps them:
// the mission state (war_missions.h) and the army-level planner (the grids are war_grid.h's and
// war_area_grid.h's), and the unit steps the battle core runs.
#pragma once

#include <array>
#include <cstdint>

#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_missions.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_planner.h"

class CWarUnit;

[[nodiscard]] CWarGrid* GetWarGrid();
[[nodiscard]] CWarPlanner* GetWarPlanner();
[[nodiscard]] CWarAreaGrid* GetWarAreaGrid();
// The group plans' paths back to their start (the planner is war_planner.h's).
void ResetWarGroupPlans();
// A unit's own steps: its timed step with the battle time, its pending losses applied, its
// sound level (its paths are released by ClearWarUnitPath, unit_paths.h).
void StepWarUnitTimed(CWarUnit* unit, std::uint32_t battleTime, std::uint32_t elapsed);
void ApplyWarUnitLosses(CWarUnit* unit);
void SetWarUnitSoundLevel(CWarUnit* unit, float volume);
