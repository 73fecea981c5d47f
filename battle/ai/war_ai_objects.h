// The computer side's per-battle objects as the battle core creates, sets up and steps them:
// the mission state (war_missions.h), the army-level planner and the movement and area grids
// (war_planner.h, war_grid.h, war_area_grid.h), and the unit steps the battle root runs each
// frame.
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
// The area grid (96 x 96 central cells) is loaded.
[[nodiscard]] bool HasWarAreaGrid();
// The flag byte of central cell (x, z) of the area grid (0-95 each); 0 without one.
[[nodiscard]] int GetWarAreaCellFlags(int x, int z);
// The group plans' paths back to their start (the planner is war_planner.h's).
void ResetWarGroupPlans();
// A unit's own steps: its timed step with the battle time, its pending losses applied, and the
// battle's sound level (0-1) given to its looping sounds (its paths are released by
// ClearWarUnitPath, unit_paths.h).
void StepWarUnitTimed(CWarUnit* unit, std::uint32_t battleTime, std::uint32_t elapsed);
void ApplyWarUnitLosses(CWarUnit* unit);
void SetWarUnitSoundLevel(CWarUnit* unit, float volume);
