/*
 * Turns a group's plan into its next step, and a step into one order per member. StartGroupPlan
 * picks a start handler by the plan kind; the handler reads the plan targets, usually probes the
 * path toward them, and stores a step kind with its targets in the same saved group. The step
 * handlers then read that step and write orders into the members' records. Nothing is kept here
 * between calls: the saved groups and unit records of the battle record carry the state, so a step
 * has to be stored before its step handler can act on it. A start handler that returns early
 * leaves the previous step standing.
 */
#include "battle/ai/war_group_plans.h"

#include <cmath>
#include <cstddef>

#include "battle/ai/joint_formations.h"
#include "battle/ai/war_siege_steps.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_plan_records.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"

namespace bf = battle_field;
namespace ubf = battle_butai_field;

namespace {

// The skill id PlansGuardSkill looks up; a value of 0 or 1 lets a unit seek a partner in
// StepPlanPairGuards, a higher one does not.
constexpr int kPlansGuardSkill = 16;
// With the nearest enemy closer than this, a group does not stop to pair guards.
constexpr float kPlansGuardClear = 5000.0f;
// StartPlanIntercept chases the enemy unit itself below this distance, and heads for its cell from
// this distance on.
constexpr float kPlansInterceptNear = 20.0f;
// The unit AI's states a supporting group reads from the unit it supports.
constexpr int kPlansAiSkirmish = 7;
constexpr int kPlansAiEngage = 8;
constexpr int kPlansAiAssaultPlace = 9;
constexpr int kPlansAiClash = 10;

// Group slots and targets hold a unit index, with -1 for none, so each one is tested here before
// it is used for a lookup.
bool PlansUnit(int v) { return v >= 0 && v < kWarUnitCount; }

// Hands out a copy: a change counts only once PlansStore writes the whole group back, and storing
// a copy taken before some other write would undo that write.
bf::SSavedPlanGroup PlansLoad(int side, int group) { return bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group)); }
void PlansStore(int side, int group, const bf::SSavedPlanGroup& g) { bf::SetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group), g); }

// Sets the step: its kind and, unless copied from the plan, only the given targets.
void PlansSetStep(int side, int group, int kind, int unit, int camp, int cell) {
    // Targets that are not given are overwritten with the caller's -1 or 0, so nothing of the
    // previous step lingers in them. The step's weapon and all plan fields keep their values.
    bf::SSavedPlanGroup g = PlansLoad(side, group);
    g.stepKind = kind;
    g.stepUnit = unit;
    g.stepCamp = camp;
    g.stepCell = cell;
    PlansStore(side, group, g);
}
// For a step that aims at the plan's own targets. The copy must come before the load: a group
// loaded earlier would put the old step targets back when stored.
void PlansSetStepCopied(int side, int group, int kind) {
    CopyPlanTargetsToStep(side, group);
    bf::SSavedPlanGroup g = PlansLoad(side, group);
    g.stepKind = kind;
    PlansStore(side, group, g);
}

SWarVec4 PlansUnitPosition(const CWarUnit* u) {
    float p[4];
    GetWarUnitPosition(u, p);
    return SWarVec4{p[0], p[1], p[2], 1.0f};
}
SWarVec4 PlansRecordPosition(int index) {
    CWarUnit* u = FindWarUnitByIndex(index);
    return PlansUnitPosition(u);
}
int PlansCellOf(const SWarVec4& p) { return WorldToCellIndex(p.x, p.z); }

// The outcome of a path probe. The target counts as in reach when the point the path leads to lies
// in the target's own cell; otherwise that point is an intermediate stop. Comparing cells rather
// than coordinates lets the two points differ within one cell. waypointCell is written only when
// there is a path.
enum class PlansReach { kNoPath, kInReach, kWaypoint };
PlansReach PlansReachFor(int side, int group, const SWarVec4& t, int* waypointCell) {
    SWarVec4 wp{};
    if (!PathTowardPosition(group, side, t, &wp)) return PlansReach::kNoPath;
    *waypointCell = PlansCellOf(wp);
    return *waypointCell == PlansCellOf(t) ? PlansReach::kInReach : PlansReach::kWaypoint;
}

// The lead is the unit in slot 0; null when that slot names no unit or the unit is not found.
CWarUnit* PlansLead(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    return PlansUnit(g.units[0]) ? FindWarUnitByIndex(g.units[0]) : nullptr;
}

int PlansIndexOf(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? ubf::GetIndex(*u->record) : -1; }

// Plan kinds 0, 1 and 3: no path closes up, in reach takes the plan's step, else a leg.
void PlansStartToward(int side, int group, const SWarVec4& t, int reachedStep) {
    // On a waypoint only the step gets the intermediate cell. The plan targets stay as they are,
    // so starting the plan again probes toward the same goal from the new position.
    int cell = 0;
    switch (PlansReachFor(side, group, t, &cell)) {
    case PlansReach::kNoPath:
        PlansSetStep(side, group, STEP_CLOSE_UP, -1, -1, 0);
        break;
    case PlansReach::kInReach:
        PlansSetStepCopied(side, group, reachedStep);
        break;
    case PlansReach::kWaypoint:
        PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
        break;
    }
}

// 255 stands for a unit without a record or butai; it matches none of the kinds tested in this
// code.
int PlansThirdKind(const CWarUnit* u) { return u != nullptr && u->record != nullptr && u->GetButai() != nullptr ? u->record->GetKindId3() : 255; }
bool PlansClassA(int kind) { return kind == 22 || kind == 25; }
// Needs a unit with a record: it is dereferenced unchecked, so callers test for it or pass a
// present group member.
int PlansGuardSkill(const CWarUnit* u) { return GetButaiSkillValueById(ubf::GetButaiId(*u->record), kPlansGuardSkill); }

// Plan kinds 0-2: the position of the plan's camp (a camp in state 3 stands at the origin);
// false without a lead on the field, and for a camp outside 0-7, which the group cannot aim at:
// the plan goes then, and the group is planned afresh.
bool PlansCampTarget(int side, int group, SWarVec4* t) {
    *t = SWarVec4{};
    // A missing lead leaves the plan in place, unlike a camp out of range, which clears the plan
    // targets.
    if (PlansLead(side, group) == nullptr) return false;
    const int camp = PlansLoad(side, group).planCamp;
    if (camp < 0 || camp >= kBattleCamps) {
        ClearGroupPlanTargets(side, group);
        return false;
    }
    (void)GetBattleCampPosition(camp, t);
    return true;
}

}  // namespace

// The position in the table is the plan kind: 0 and 1 both advance on a camp, 3 attacks a unit, 10
// intercepts, 11 guards the main camp. Moving an entry changes what saved plans do.
const std::array<WarGroupHandler, kWarGroupPlanKinds> g_WarGroupStartHandlers = {
    StartPlanAdvanceOnCamp, StartPlanAdvanceOnCamp, StartPlanDefendCamp, StartPlanAttackUnit,        StartPlanHoldPosition, StartPlanAdvanceToCell,
    StartPlanSupportUnit,   StartPlanHoldWalls,     StartPlanFollowGroupForward, StartPlanBreachArea, StartPlanIntercept,    StartPlanGuardMainCamp,
};

// The step handlers defined below only read the saved group; what they write are the orders in the
// members' records.
const std::array<WarGroupHandler, kWarGroupStepKinds> g_WarGroupStepHandlers = {
    StepPlanCloseUp, StepPlanChaseUnit, StepPlanMoveToCell, StepPlanTakeCamp, StepPlanEngage, StepPlanHoldWalls, StepPlanBreach, StepPlanPairGuards, StepPlanTakeWeapon,
};

void StartGroupPlan(int side, int group) {
    const int kind = PlansLoad(side, group).planKind;
    // A kind outside the table, such as a negative one for no plan, does nothing and leaves the
    // step alone.
    if (kind >= 0 && kind < kWarGroupPlanKinds) g_WarGroupStartHandlers[static_cast<std::size_t>(kind)](side, group);
}

void StartPlanAdvanceOnCamp(int side, int group) {
    SWarVec4 t{};
    if (!PlansCampTarget(side, group, &t)) return;
    PlansStartToward(side, group, t, STEP_TAKE_CAMP);
}

// Goes for an enemy near the camp first and for the camp itself otherwise. The fallback move is
// reached when no enemy strength is counted in the camp's area, no enemy unit is found, or no path
// leads to that unit.
void StartPlanDefendCamp(int side, int group) {
    SWarVec4 t{};
    if (!PlansCampTarget(side, group, &t)) return;
    const CWarAreaGrid* grid = GetWarAreaGrid();
    // The area lookup may give -1, so the range is tested before the area is used to read a
    // strength.
    const int a = grid != nullptr ? grid->GetCellArea(PlansCellOf(t)) : -1;
    // A camp outside the areas has no enemy strength counted around it.
    const int enemy = a >= 0 && a < kWarAreas ? bf::GetAreaStrength(GetBattleRecord(), 1 - side, a) : 0;
    if (enemy > 0) {
        if (CWarUnit* e = FindNearestUnitInArea(1 - side, t.x, t.z)) {
            int cell = 0;
            switch (PlansReachFor(side, group, PlansUnitPosition(e), &cell)) {
            case PlansReach::kInReach:
                PlansSetStep(side, group, STEP_CHASE_UNIT, PlansIndexOf(e), -1, 0);
                return;
            case PlansReach::kWaypoint:
                PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
                return;
            case PlansReach::kNoPath:
                break;
            }
        }
    }
    PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, PlansCellOf(t));
}

// Without a valid target unit the step stays as it was; with one but no path to it,
// PlansStartToward closes the group up.
void StartPlanAttackUnit(int side, int group) {
    if (PlansLead(side, group) == nullptr) return;
    const int unit = PlansLoad(side, group).planUnit;
    if (!PlansUnit(unit)) return;
    PlansStartToward(side, group, PlansRecordPosition(unit), STEP_CHASE_UNIT);
}

void StartPlanHoldPosition(int side, int group) {
    if (PlansLead(side, group) == nullptr) return;
    PlansSetStepCopied(side, group, STEP_CLOSE_UP);
}

void StartPlanAdvanceToCell(int side, int group) {
    if (PlansLead(side, group) == nullptr) return;
    const int planCell = PlansLoad(side, group).planCell;
    SWarVec4 wp{};
    // No path keeps the previous step here, where the camp and unit plans would close up instead.
    if (!PathTowardPosition(group, side, CellIndexToWorld(planCell), &wp)) return;
    const int cell = PlansCellOf(wp);
    if (cell == planCell) {
        PlansSetStepCopied(side, group, STEP_MOVE_TO_CELL);
    } else {
        PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
    }
}

void StartPlanSupportUnit(int side, int group) {
    if (PlansLead(side, group) == nullptr) return;
    const int unit = PlansLoad(side, group).planUnit;
    const CWarUnit* u = PlansUnit(unit) ? FindWarUnitByIndex(unit) : nullptr;
    // The supported unit's own record tells which group it belongs to. A unit that is not found
    // gives -1, which StartPlanSupportGroupUnit turns away without touching the step.
    const int other = u != nullptr && u->record != nullptr ? ubf::GetPlannerGroup(*u->record) : -1;
    StartPlanSupportGroupUnit(side, group, unit, other);
}

void StartPlanHoldWalls(int side, int group) { PlansSetStepCopied(side, group, STEP_HOLD_WALLS); }

void StartPlanFollowGroupForward(int side, int group) { StartPlanFollowGroup(side, group); }

// Chooses between breaching now and marching closer. It breaches when the lead already stands in
// the target area, when a member stands in a zone flagged by that area, or when no path leads to
// the plan's cell; otherwise it moves along the path.
void StartPlanBreachArea(int side, int group) {
    CWarUnit* lead = PlansLead(side, group);
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (lead == nullptr || grid == nullptr) return;
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    const SWarVec4 t = CellIndexToWorld(g.planCell);
    const int a = grid->GetCellArea(g.planCell);
    const bool areaOk = a >= 0 && a < kWarAreas;
    const int z = areaOk ? grid->GetAreaZone(a) : -1;
    if (areaOk && GetWarUnitArea(lead) == a) {
        PlansSetStepCopied(side, group, STEP_BREACH);
        return;
    }
    for (const int index : g.units) {
        const CWarUnit* u = FindPresentGroupMember(index);
        if (u == nullptr || !areaOk) continue;
        const int ua = GetWarUnitArea(u);
        const int zone = ua >= 0 ? grid->GetAreaZone(ua) : -1;
        // zoneFlags holds one bit per zone. With flags 10 (binary 1010) a member in zone 3 gives
        // (10 >> 3) & 1 = 1 and starts the breach, while one in zone 2 gives 0. The target area's
        // own zone does not count even if its bit is set, and the range test keeps the shift
        // within the known zones.
        if (zone >= 0 && zone < kWarZones && ((grid->areas[static_cast<std::size_t>(a)].zoneFlags >> zone) & 1u) != 0 && zone != z) {
            PlansSetStepCopied(side, group, STEP_BREACH);
            return;
        }
    }
    SWarVec4 wp{};
    if (!PathTowardPosition(group, side, t, &wp)) {
        PlansSetStepCopied(side, group, STEP_BREACH);
        return;
    }
    const int cell = PlansCellOf(wp);
    if (cell == g.planCell) {
        PlansSetStepCopied(side, group, STEP_MOVE_TO_CELL);
    } else {
        PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
    }
}

void StartPlanIntercept(int side, int group) {
    CWarUnit* lead = PlansLead(side, group);
    if (lead == nullptr) return;
    // Pairing comes before the approach. Since it needs the nearest enemy at 5000 or more, or none
    // at all, a group with an enemy at 300 skips it and, 300 being at least 20, moves to that
    // enemy's cell.
    if (IsGroupReadyToPairGuards(side, group)) {
        PlansSetStepCopied(side, group, STEP_PAIR_GUARDS);
        return;
    }
    float d = 0.0f;
    CWarUnit* e = FindNearestEnemyEntry(lead, &d);
    if (e == nullptr) return;
    if (d >= kPlansInterceptNear) {
        PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, PlansCellOf(PlansUnitPosition(e)));
    } else {
        PlansSetStep(side, group, STEP_CHASE_UNIT, PlansIndexOf(e), -1, 0);
    }
}

// Sends the group to the main camp when an enemy stands in the camp's area or when the route at
// group 0's lead is held. Otherwise it supports group 0's first unit, unless the route at group
// 0's plan target is held, in which case the step stays unchanged.
void StartPlanGuardMainCamp(int side, int group) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    const int main = GetSideMainCamp(side);
    SWarVec4 m{};
    bool enemyAtCamp = false;
    if (GetBattleCampPosition(main, &m) && grid != nullptr) {
        const int a = grid->GetPositionArea(m.x, m.z);
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (const CWarUnit* u : *table) {
                // The first null entry ends the unit table, so the scan stops there instead of
                // skipping it.
                if (u == nullptr) break;
                if (u->side != 1 - side) continue;
                const SWarVec4 p = PlansUnitPosition(u);
                if (grid->GetPositionArea(p.x, p.z) == a) enemyAtCamp = true;
            }
        }
    }
    if (!enemyAtCamp) {
        const bf::SSavedPlanGroup body = PlansLoad(side, 0);
        const int c = body.units[0];
        if (!PlansUnit(c)) {
            StartPlanSupportGroupUnit(side, group, c, 0);
            return;
        }
        const SWarVec4 cp = PlansRecordPosition(c);
        const int ac = grid != nullptr ? grid->GetPositionArea(cp.x, cp.z) : -1;
        int troops = 0;
        // The strength passed to the route test is that of the whole of group 0, not of its lead
        // alone.
        for (const int index : body.units) troops += GetWarUnitTroopsCapped(FindPresentGroupMember(index));
        if (!IsAreaRouteHeld(side, ac, c, troops)) {
            // The second test looks at where group 0 is going. Both ways out of this block return,
            // so the main camp step below is not set once the first test has failed.
            SWarVec4 p{};
            if (!GetGroupPlanTargetPosition(side, 0, &p) || grid == nullptr || !IsAreaRouteHeld(side, grid->GetPositionArea(p.x, p.z), c, troops))
                StartPlanSupportGroupUnit(side, group, c, 0);
            return;
        }
    }
    if (!GetBattleCampPosition(main, &m)) return;
    PlansSetStep(side, group, STEP_TAKE_CAMP, -1, main < 0 ? -1 : main, PlansCellOf(m));
}

// Derives the step from what the supported side of the pair is doing, in this order: the enemy the
// other group engages, then the target in the unit's own order, then the unit itself. When a path
// is probed and none is found, the previous step remains.
void StartPlanSupportGroupUnit(int side, int group, int unit, int otherGroup) {
    if (!PlansUnit(unit) || otherGroup < 0 || otherGroup >= kPlanSavedGroups) return;
    CWarUnit* u = FindWarUnitByIndex(unit);
    const bf::SSavedPlanGroup h = PlansLoad(side, otherGroup);
    int cell = 0;
    // The other group's step is read, not its plan: only a group already engaging has an enemy
    // worth joining against.
    if (h.stepKind == STEP_ENGAGE) {
        const int f = h.stepUnit;
        if (!PlansUnit(f)) {
            // Engaged without a valid enemy: the group heads for the supported unit, and the
            // returned cell serves both for a waypoint and for the unit's own cell.
            if (PlansReachFor(side, group, PlansUnitPosition(u), &cell) != PlansReach::kNoPath)
                PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
            return;
        }
        switch (PlansReachFor(side, group, PlansRecordPosition(f), &cell)) {
        case PlansReach::kNoPath:
            return;
        case PlansReach::kInReach:
            PlansSetStep(side, group, STEP_CHASE_UNIT, f, -1, 0);
            return;
        case PlansReach::kWaypoint:
            PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
            return;
        }
    }
    const BattleButaiTrack* order = u != nullptr && u->record != nullptr ? ubf::GetOrder(*u->record, 0) : nullptr;
    const int kind = order != nullptr ? battle_order_field::GetKind(*order) : 0;
    if (kind == kPlansAiSkirmish || kind == kPlansAiEngage || kind == kPlansAiClash) {
        // A negative target falls through to the approach at the end, while an index at or above
        // kWarUnitCount still gives a chase step, with -1 as its unit.
        const int t = battle_order_field::GetTargetUnit(*order);
        if (t >= 0) {
            PlansSetStep(side, group, STEP_CHASE_UNIT, PlansUnit(t) ? t : -1, -1, 0);
            return;
        }
    } else if (kind == kPlansAiAssaultPlace) {
        const int place = battle_order_field::GetTargetCamp(*order);
        const int weapon = battle_order_field::GetTargetSiegeRow(*order);
        // A camp target takes precedence over a siege row; with neither set, the group simply
        // approaches the unit.
        if (place >= 0) {
            PlansSetStep(side, group, STEP_TAKE_CAMP, -1, place, 0);
            return;
        }
        if (weapon >= 0) {
            // Stored by hand because PlansSetStep has no weapon argument. The step's unit, camp
            // and cell keep their earlier values, which StepPlanTakeWeapon does not read.
            bf::SSavedPlanGroup g = PlansLoad(side, group);
            g.stepKind = STEP_TAKE_WEAPON;
            g.stepWeapon = weapon;
            PlansStore(side, group, g);
            return;
        }
    }
    const SWarVec4 p = PlansUnitPosition(u);
    switch (PlansReachFor(side, group, p, &cell)) {
    case PlansReach::kNoPath:
        return;
    case PlansReach::kInReach:
        PlansSetStep(side, group, STEP_CLOSE_UP, -1, -1, PlansCellOf(p));
        return;
    case PlansReach::kWaypoint:
        PlansSetStep(side, group, STEP_MOVE_TO_CELL, -1, -1, cell);
        return;
    }
}

// Gathers the members on the cell where the lead stands at the time of the call; the step's own
// cell is not used.
void StepPlanCloseUp(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    const CWarUnit* lead = FindPresentGroupMember(g.units[0]);
    const int cell = lead != nullptr ? PlansCellOf(PlansUnitPosition(lead)) : 0;
    for (const int index : g.units) WriteGroupMemberOrder(FindPresentGroupMember(index), ORDER_MOVE, -1, cell, -1, -1, -1);
}

void StepPlanChaseUnit(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    const bool target = PlansUnit(g.stepUnit);
    // The chase is a move order to the cell the target occupies right now. A moving target is
    // followed only when this handler runs again and works out the cell anew.
    const int cell = target ? PlansCellOf(PlansRecordPosition(g.stepUnit)) : 0;
    for (const int index : g.units) {
        CWarUnit* u = FindPresentGroupMember(index);
        if (u == nullptr) continue;
        if (target) {
            WriteGroupMemberOrder(u, ORDER_MOVE, -1, cell, -1, -1, -1);
            continue;
        }
        // Without a target the existing order is edited rather than rewritten, so the member keeps
        // the cell it already had while its unit is dropped and the order is marked unresolved.
        SWarPlanOrder o = GetWarPlanOrder(*u->record);
        o.kind = ORDER_MOVE;
        o.unit = -1;
        o.resolved = 0;
        SetWarPlanOrder(*u->record, o);
    }
}

void StepPlanMoveToCell(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    for (const int index : g.units) WriteGroupMemberOrder(FindPresentGroupMember(index), ORDER_MOVE, -1, g.stepCell, -1, -1, -1);
}

void StepPlanTakeCamp(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    for (const int index : g.units) {
        CWarUnit* u = FindPresentGroupMember(index);
        if (u == nullptr) continue;
        // Loaded and stored whole so that the order fields not set here survive.
        SWarPlanOrder o = GetWarPlanOrder(*u->record);
        o.kind = ORDER_TAKE_CAMP;
        o.unit = -1;
        o.cell = 0;
        o.camp = g.stepCamp;
        o.partner = -1;
        SetWarPlanOrder(*u->record, o);
    }
}

void StepPlanTakeWeapon(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    for (const int index : g.units) WriteGroupMemberOrder(FindPresentGroupMember(index), ORDER_TAKE_WEAPON, -1, 0, -1, -1, g.stepWeapon);
}

// Gives each free member the best-scoring partner of its class. Orders are written while the loop
// runs and read again from the records, so a pairing made for an earlier slot shapes the choices
// for later ones.
void StepPlanPairGuards(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    for (std::size_t i = 0; i < g.units.size(); ++i) {
        CWarUnit* u = FindPresentGroupMember(g.units[i]);
        if (u == nullptr) continue;
        const int skill = PlansGuardSkill(u);
        // A unit already led, waiting or releasing in a formation seeks no partner, nor does one
        // with a guard skill above 1. The skill limit does not apply to candidates, so such a unit
        // can still be chosen by another.
        if (skill > 1 || PlansUnit(ubf::GetFormationLeader(*u->record)) || ubf::GetFormationWait(*u->record) != 0 ||
            ubf::GetFormationRelease(*u->record) != 0)
            continue;
        const int kindU = PlansThirdKind(u);
        const bool classU = PlansClassA(kindU);
        CWarUnit* best = nullptr;
        int bestScore = 0;
        for (std::size_t j = 0; j < g.units.size(); ++j) {
            if (j == i) continue;
            CWarUnit* f = FindPresentGroupMember(g.units[j]);
            if (f == nullptr) continue;
            const int kindF = PlansThirdKind(f);
            // Passes over candidates of the other class, those already ordered to guard, those
            // being released and those this unit itself leads. Kinds outside 22 and 25 all count
            // as one class here.
            if (PlansClassA(kindF) != classU || GetWarPlanOrder(*f->record).kind == ORDER_GUARD || ubf::GetFormationRelease(*f->record) != 0 ||
                GetJointFormationLeaderIndex(f) == g.units[i])
                continue;
            // The weights rank the criteria, skill 0 outweighing all the rest together. A
            // candidate with skill 0, no leader, not waiting, unguarded, of the same kind and 1200
            // away scores 100000 + 20000 + 10000 + 5000 + (5000 - 120) = 139880. Beyond a distance
            // of 50000 the last term turns negative.
            int score = 0;
            if (PlansGuardSkill(f) == 0) score += 100000;
            if (PlansUnit(GetJointFormationLeaderIndex(f))) score += 40000;
            if (ubf::GetFormationWait(*f->record) == 0) score += 20000;
            bool guarded = false;
            for (std::size_t k = 0; k < g.units.size(); ++k) {
                // The seeking unit is left out, so its own present order does not make a candidate
                // count as guarded.
                const CWarUnit* o = k == i ? nullptr : FindPresentGroupMember(g.units[k]);
                if (o == nullptr) continue;
                const SWarPlanOrder po = GetWarPlanOrder(*o->record);
                if (po.kind == ORDER_GUARD && po.unit == g.units[j]) guarded = true;
            }
            if (!guarded) score += 10000;
            if (kindF == kindU) score += 5000;
            score += 5000 - static_cast<int>(GetWarUnitDistance(u, f)) / 10;
            // Strictly greater, so on equal scores the candidate in the earlier slot stays chosen.
            if (score > 0 && score > bestScore) {
                bestScore = score;
                best = f;
            }
        }
        // An earlier pass may have made this unit the partner of another. If slot 0 chose slot 2
        // and slot 2 was told to guard back, slot 2 is skipped here and keeps that order.
        if (best == nullptr || GetWarPlanOrder(*u->record).kind == ORDER_GUARD) continue;
        WriteGroupMemberOrder(u, ORDER_GUARD, PlansIndexOf(best), 0, -1, -1, -1);
        // The partner guards back, making the pair mutual, unless it is already active in a joint
        // formation, whose order must not be replaced.
        if (!IsActiveJointFormationMember(best)) WriteGroupMemberOrder(best, ORDER_GUARD, g.units[i], 0, -1, -1, -1);
    }
}

bool IsGroupReadyToPairGuards(int side, int group) {
    const bf::SSavedPlanGroup g = PlansLoad(side, group);
    CWarUnit* lead = PlansUnit(g.units[0]) ? FindWarUnitByIndex(g.units[0]) : nullptr;
    if (lead == nullptr) return false;
    float d = 0.0f;
    // Finding no enemy at all passes this test.
    if (FindNearestEnemyEntry(lead, &d) != nullptr && d < kPlansGuardClear) return false;
    // Index 0 counts kinds 22 and 25, index 1 kinds 23 and 24; other kinds are ignored.
    int members[2] = {0, 0};
    bool guard[2] = {false, false};
    for (const int index : g.units) {
        if (!PlansUnit(index)) continue;
        CWarUnit* u = FindWarUnitByIndex(index);
        // One valid index whose unit cannot be found makes the whole group not ready, whereas an
        // empty slot is just skipped.
        if (u == nullptr) return false;
        const int kind = PlansThirdKind(u);
        const int c = PlansClassA(kind) ? 0 : kind == 23 || kind == 24 ? 1 : -1;
        if (c < 0) continue;
        ++members[c];
        if (u->record != nullptr && PlansGuardSkill(u) <= 1 && !IsActiveJointFormationMember(u)) guard[c] = true;
    }
    // A class needs two members, at least one of them able to seek a partner. Kinds 22, 25 and 23
    // give counts 2 and 1, so only the first class can qualify.
    return (members[0] > 1 && guard[0]) || (members[1] > 1 && guard[1]);
}
