// Stand-in until the battle's unit behaviour is built.
// The steps of a battle unit that the battle root's passes run: until the unit behaviour lands
// each step does nothing but count its call, and the few steps whose
// effect the root relies on do their least: the AI's first step moves the waypoint on before the
// unit AI (unit_ai.h) runs its passes, the third count drop lowers the third count, the removal from the
// field marks the unit removed, the goal area reads the stage's goal mark.
#pragma once

#include <array>

class CWarUnit;

// The calls the steps took since the last reset, for tests and the driver.
struct SUnitStepCalls {
    int prepareAi = 0;
    int reports = 0;
    int wallRamp = 0;
    int skills = 0;
    int ground = 0;
    int removed = 0;
    int rampage = 0;
    int settles = 0;
};
[[nodiscard]] SUnitStepCalls& GetUnitStepCalls();
void ResetUnitStepCalls();

// ---- sizes ----
// The rows of the unit's formation (at least 1).
[[nodiscard]] int GetWarUnitFormationSize(const CWarUnit* unit);
// The spacing (world units) between the figures of a troop kind (0-39; 255 for none).
[[nodiscard]] float GetTroopKindSpacing(int kind);
// ---- the unit's computer side ----
void PrepareUnitAi(CWarUnit* unit);
// ---- combat ----
void ReportWarUnitEngagements(CWarUnit* unit);
// ---- motion ----
void StepWarUnitWallRamp(CWarUnit* unit);
void StepWarUnitSiegeWork(CWarUnit* unit);
// ---- losses ----
[[nodiscard]] bool IsInGoalArea(const CWarUnit* unit);
void RemoveWarUnitFromField(CWarUnit* unit, bool counted);
void DropWarUnitThirdCount(CWarUnit* unit, int amount);
void StepWarUnitSkillEffects(CWarUnit* unit);
void StepWarUnitGroundEffects(CWarUnit* unit, unsigned elapsed);
void StepWarUnitRangedFire(CWarUnit* unit, int mode);
void PrepareWarUnitRemoval(CWarUnit* unit);
void StepWarUnitRampage(CWarUnit* unit);
void LeaveWarUnitCamp(CWarUnit* unit);
// ---- the army-level planner ----
void SettleWarUnit(CWarUnit* unit);
