/*
 * Supplies unit steps of which some only raise a counter, some do nothing, and a few change the
 * unit or its battle record. The counters sit in one shared record that grows until
 * ResetUnitStepCalls zeroes it. The steps that read the battle record here accept a null unit or
 * one without a record.
 */
#include "battle/ai/provisional_unit_steps.h"

#include "battle/ai/unit_movement.h"
#include "battle/order_queue.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {
SUnitStepCalls gUnitStepCalls;
// The figures of a troop kind stand this far apart until the troop kinds give their own.
constexpr float kStepFigureSpacing = 200.0f;
// The goal mark of a stage cell.
constexpr int kStepGoalMark = 1;
}  // namespace

SUnitStepCalls& GetUnitStepCalls() { return gUnitStepCalls; }
void ResetUnitStepCalls() { gUnitStepCalls = SUnitStepCalls{}; }

// 4999 troops give 1 row and 12000 give 1 + 2 = 3; the division drops the remainder.
int GetWarUnitFormationSize(const CWarUnit* unit) {
    // One row more for every 5000 troops.
    return unit != nullptr && unit->record != nullptr ? 1 + unit->record->GetTroops() / 5000 : 1;
}
float GetTroopKindSpacing(int) { return kStepFigureSpacing; }

void PrepareUnitAi(CWarUnit* unit) {
    ++gUnitStepCalls.prepareAi;
    (void)AdvanceWaypoint(unit);
}
void ReportWarUnitEngagements(CWarUnit*) { ++gUnitStepCalls.reports; }

void StepWarUnitWallRamp(CWarUnit*) { ++gUnitStepCalls.wallRamp; }
void StepWarUnitSiegeWork(CWarUnit*) {}

bool IsInGoalArea(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    float p[3];
    battle_butai_field::GetPosition(*unit->record, p);
    const SWarCellXZ c = WorldToCell(p[0], p[2]);
    // Only the central 96 x 96 cells, 80 to 175 each way, can be goal cells; the mark is not
    // looked up elsewhere.
    if (c.x < 80 || c.x > 175 || c.z < 80 || c.z > 175) return false;
    return GetCellMark(c.x, c.z) == kStepGoalMark;
}
void RemoveWarUnitFromField(CWarUnit* unit, bool) {
    // Counted before the null test, so a call without a unit shows up as well.
    ++gUnitStepCalls.removed;
    if (unit == nullptr) return;
    unit->removal = 1;
    if (unit->record != nullptr) battle_butai_field::SetFieldState(*unit->record, 2);
}
void DropWarUnitThirdCount(CWarUnit* unit, int amount) {
    // Zero and negative amounts are dropped here, so they do not reach the count.
    if (unit != nullptr && unit->record != nullptr && amount > 0) unit->record->SubThirdCount(amount);
}
void StepWarUnitSkillEffects(CWarUnit*) { ++gUnitStepCalls.skills; }
void StepWarUnitGroundEffects(CWarUnit*, unsigned) { ++gUnitStepCalls.ground; }
void StepWarUnitRangedFire(CWarUnit*, int) {}
void PrepareWarUnitRemoval(CWarUnit*) {}
void StepWarUnitRampage(CWarUnit*) { ++gUnitStepCalls.rampage; }
void LeaveWarUnitCamp(CWarUnit*) {}

void SettleWarUnit(CWarUnit*) { ++gUnitStepCalls.settles; }
