/*
 * Runs one group step over the saved plan groups in the battle record, both sides in turn. For
 * each group StepGroupPlans settles the lead, ends a finished step, lets the interrupts rewrite
 * it, starts the plan again if no step is left, and calls the handler of the step kind. Groups are
 * loaded as copies, so a change counts only once stored, and calls that take side and group see
 * the stored state. Slot 0 of a group's unit list is its lead. Lower-numbered groups also have a
 * planner group, whose list is changed alongside. RefreshGroupRecords separately rebuilds the
 * member lists from the units' own group numbers.
 */
#include "battle/ai/war_group_plans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_plan_records.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/unit_strength.h"
#include "battle/war_effect_chains.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"

namespace bf = battle_field;

namespace {

// Measured from the lead. The same limit lets fighting start an engage step (below it) and ends
// that step (at or above it), so changing one use alone would make groups flip in and out of
// engagement.
constexpr float kGroupStepNear = 5000.0f;
// Below this morale a unit on burning ground weighs double when a side weighs its stand.
constexpr int kGroupStepWeakMorale = 1501;
// Serves two tests: a member's distance to its resolved cell, and the lead's distance to its
// order's cell before the defenders' weapons are considered.
constexpr float kGroupStepArrived = 400.0f;
constexpr float kGroupStepAtCamp = 50.0f;
constexpr float kGroupStepFireAhead = 1500.0f;

bool GroupStepUnit(int v) { return v >= 0 && v < kWarUnitCount; }

// Returns a copy. Edits to it are lost without GroupStepStore, and a copy held across a call that
// stores the same group is stale and must be loaded again.
bf::SSavedPlanGroup GroupStepLoad(int side, int group) { return bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group)); }
void GroupStepStore(int side, int group, const bf::SSavedPlanGroup& g) {
    bf::SetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group), g);
}

// A stepKind of -1 is what marks the step as empty and makes the plan start again; the cell goes
// to 0, so it cannot serve as that mark. stepWeapon keeps its value and is read here only under
// STEP_TAKE_WEAPON.
void GroupStepResetStep(bf::SSavedPlanGroup& g) {
    g.stepKind = g.stepUnit = g.stepCamp = -1;
    g.stepCell = 0;
}
// Units, formation and the running step stay as they are. Filling the route with -1 matters to the
// route passes, which skip a group whose first entry is negative.
void GroupStepResetPlan(bf::SSavedPlanGroup& g) {
    g.planKind = g.planUnit = g.planCamp = g.linkSaved = -1;
    g.planCell = 0;
    g.route.fill(-1);
}

// The planner group that mirrors saved group `group` (0-14), or null.
SPlanGroup* GroupStepPlannerGroup(int side, int group) {
    CWarPlanner* p = GetWarPlanner();
    return p == nullptr || group >= kPlanGroups ? nullptr : p->Group(side, group);
}

// The saved and the planner list are swapped at the same slot so that both name the same lead;
// groups without a planner group change only the saved list.
void GroupStepSwap(bf::SSavedPlanGroup& g, int side, int group, std::size_t k) {
    std::swap(g.units[0], g.units[k]);
    if (SPlanGroup* pg = GroupStepPlannerGroup(side, group)) std::swap(pg->units[0], pg->units[k]);
}

// Distance over the ground from x and z only; height is left out.
float GroupStepGround(const CWarUnit* u, const SWarVec4& p) {
    float q[4];
    GetWarUnitPosition(u, q);
    return std::hypot(q[0] - p.x, q[2] - p.z);
}

// True when the battle clock has crossed a multiple of the period since the last group step, not
// when a full period has passed since the step began. A faster lead gets a shorter period: move
// distance 500 gives 50 and a period of 200, so a last clock of 390 and a present clock of 410 (1
// against 2) end it.
bool GroupStepPeriodOver(const CWarUnit* lead) {
    const int move = static_cast<int>(0.1f * GetWarUnitMoveDistance(lead));
    // The floor of 1 keeps a lead that cannot move from causing a division by zero; its period is
    // then 10000.
    const int period = 10000 / std::max(1, move);
    const CWarPlanner* p = GetWarPlanner();
    const int last = p != nullptr ? p->lastGroupStepClock : 0;
    return last / period < bf::GetBattleTime(GetBattleRecord()) / period;
}

// Absent members and those without troops do not hold the group up, and on a stage of kind 27
// nobody does, so the answer there is true at once.
bool GroupStepAllArrived(const bf::SSavedPlanGroup& g, const CWarUnit* lead) {
    const bool kind27 = IsBattleStageKind27();
    for (std::size_t k = 0; k < g.units.size(); ++k) {
        if (!GroupStepUnit(g.units[k])) continue;
        CWarUnit* u = FindWarUnitByIndex(g.units[k]);
        if (u == nullptr || IsWarUnitWithoutTroops(u) || kind27) continue;
        const SWarPlanOrder o = GetWarPlanOrder(*u->record);
        // An order with resolved at 2 counts as arrived wherever the unit stands.
        if (o.resolved == 2 || GroupStepGround(u, CellIndexToWorld(o.resolvedCell)) < kGroupStepArrived) continue;
        // The lead itself must arrive. Other members still on the way are waited for only while
        // the lead has no hold stance; with a holding lead its own arrival is enough.
        if (k == 0 || !GetUnitHoldStance(lead).hold) return false;
    }
    return true;
}

// Used whenever an interrupt replaces the step, so that members do not go on with orders of the
// old one. The read mark is cleared as well; resolved and resolvedCell are left alone.
void GroupStepClearOrders(const bf::SSavedPlanGroup& g) {
    for (const int index : g.units) {
        CWarUnit* u = GroupStepUnit(index) ? FindWarUnitByIndex(index) : nullptr;
        if (u == nullptr || u->record == nullptr) continue;
        SWarPlanOrder o = GetWarPlanOrder(*u->record);
        o.kind = o.unit = o.camp = o.partner = o.weapon = -1;
        o.cell = 0;
        SetWarPlanOrder(*u->record, o);
        ClearWarPlanOrderRead(*u->record);
    }
}

int GroupStepUnitIndex(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? battle_butai_field::GetIndex(*u->record) : -1; }

// Fire at the group: true when the check ends here.
bool GroupStepFire(bf::SSavedPlanGroup& g, int side, int group, CWarUnit* lead) {
    SWarVec4 m{};
    const int camp = GetSideMainCamp(lead->side);
    if (!GetBattleCampPosition(camp, &m)) return false;
    // A lead already within 50 of its main camp has nowhere better to go, so fire is ignored
    // unless the camp itself burns.
    if (GroupStepGround(lead, m) < kGroupStepAtCamp && !IsPointBurning(m.x, m.z)) return false;
    for (const int index : g.units) {
        CWarUnit* u = FindPresentGroupMember(index);
        if (u == nullptr || !IsOnBurningCell(u)) continue;
        if (g.stepKind == STEP_ENGAGE) {
            // During an engage step the group leaves only if its side is not the worse placed on
            // burning ground. Index 0 and 1 are the sides; units of both within 5000 of the lead
            // count 1, or 2 with morale below 1501.
            int weight[2] = {0, 0};
            if (const WarUnitList* table = GetWarUnitTable()) {
                for (CWarUnit* o : *table) {
                    if (o == nullptr) break;
                    if (IsWarUnitWithoutTroops(o) || o->side < 0 || o->side > 1 || !IsOnBurningCell(o) ||
                        GetWarUnitDistance(o, lead) >= kGroupStepNear)
                        continue;
                    weight[o->side] += GetWarUnitCappedMorale(o) < kGroupStepWeakMorale ? 2 : 1;
                }
            }
            // With one weak unit of its own (2) against three steady enemies (3) the fight goes
            // on, and returning true also keeps the later checks from changing the step. Equal
            // weights fall through to the retreat.
            if (weight[side] < weight[1 - side]) return true;
        }
        GroupStepResetStep(g);
        SWarVec4 wp{};
        // Without a path the step is already reset, though the members' orders stay. The later
        // checks then see stepKind -1, and if none of them sets a step the plan starts again in
        // this same group step.
        if (!PathTowardPosition(group, side, m, &wp)) return false;
        const int cell = WorldToCellIndex(wp.x, wp.z);
        // The way point may be only part of the way. If it lies in the camp's own cell the step
        // becomes taking the camp, otherwise a move to that cell.
        if (cell == WorldToCellIndex(m.x, m.z)) {
            g.stepKind = STEP_TAKE_CAMP;
            g.stepCamp = camp;
        } else {
            g.stepKind = STEP_MOVE_TO_CELL;
        }
        g.stepCell = cell;
        GroupStepClearOrders(g);
        return true;
    }
    return false;
}

// One member in a fight turns the whole group to engaging. A member fights if it has the provoke
// status or has struck a unit it would not hold back from, and its nearest enemy must also be
// within 5000 of the lead, which keeps a distant straggler from pulling the group along.
bool GroupStepFighting(bf::SSavedPlanGroup& g, CWarUnit* lead) {
    for (const int index : g.units) {
        CWarUnit* u = FindPresentGroupMember(index);
        if (u == nullptr) continue;
        bool fights = HasProvokeStatus(u);
        for (const CWarUnit* partner : u->struckUnits) {
            // The struck list ends at its first null entry.
            if (fights || partner == nullptr) break;
            fights = !ShouldUnitHoldBack(u, partner);
        }
        if (!fights || u->nearestEnemy == nullptr || GetWarUnitDistance(lead, u->nearestEnemy) >= kGroupStepNear) continue;
        if (battle_butai_field::GetFieldState(*u->record) == 3) continue;
        GroupStepResetStep(g);
        g.stepKind = STEP_ENGAGE;
        // The target is the lead's nearest enemy, not that of the fighting member. If the lead has
        // none this is -1, and the engage step counts as done at the next group step.
        g.stepUnit = GroupStepUnitIndex(lead->nearestEnemy);
        GroupStepClearOrders(g);
        return true;
    }
    return false;
}

// The first member with a usable hit decides. Kinds 26-28, the fixed weapons, and weapons without
// a placement cell are passed over, and the search goes on with the next member.
bool GroupStepWeaponHit(bf::SSavedPlanGroup& g) {
    for (const int index : g.units) {
        CWarUnit* u = FindPresentGroupMember(index);
        if (u == nullptr) continue;
        const int w = GetWarUnitLastHitWeapon(u);
        if (w < 0) continue;
        const int kind = GetSiegeWeaponTroopKind(w);
        if (kind < 0 || (kind >= 26 && kind <= 28)) continue;
        int cell = 0;
        if (!GetSiegeWeaponPlacementCell(w, &cell)) continue;
        GroupStepResetStep(g);
        g.stepKind = STEP_TAKE_WEAPON;
        g.stepWeapon = w;
        g.stepCell = cell;
        GroupStepClearOrders(g);
        return true;
    }
    return false;
}

// Stops a group before it walks into fire: if the target's cell has fire within 1500, the step
// becomes closing up on the cell where the lead stands now. That would gather the group in place,
// so it is not done while a present member is on burning ground.
bool GroupStepFireAhead(bf::SSavedPlanGroup& g, int side, int group, CWarUnit* lead) {
    SWarVec4 t{};
    if (!GetGroupStepTargetPosition(side, group, &t)) return false;
    const SWarVec4 c = CellIndexToWorld(WorldToCellIndex(t.x, t.z));
    if (!IsFireNear(c.x, c.z, kGroupStepFireAhead)) return false;
    for (const int index : g.units) {
        CWarUnit* u = FindPresentGroupMember(index);
        if (u != nullptr && IsOnBurningCell(u)) return false;
    }
    float p[4];
    GetWarUnitPosition(lead, p);
    GroupStepResetStep(g);
    g.stepKind = STEP_CLOSE_UP;
    g.stepCell = WorldToCellIndex(p[0], p[2]);
    GroupStepClearOrders(g);
    return true;
}

bool GroupStepKindIn(int kind, std::initializer_list<int> kinds) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

}  // namespace

CWarUnit* FindPresentGroupMember(int index) {
    if (!GroupStepUnit(index)) return nullptr;
    CWarUnit* u = FindWarUnitByIndex(index);
    return u == nullptr || IsWarUnitWithoutTroops(u) ? nullptr : u;
}

// All order fields are replaced together, so a caller passes -1 for those that do not apply.
// Setting resolved to 0 keeps an earlier result of 2 from making the new order look arrived. The
// read mark is not touched here.
void WriteGroupMemberOrder(CWarUnit* unit, int kind, int target, int cell, int camp, int partner, int weapon) {
    if (unit == nullptr || unit->record == nullptr) return;
    SWarPlanOrder o = GetWarPlanOrder(*unit->record);
    o.kind = kind;
    o.unit = target;
    o.cell = cell;
    o.camp = camp;
    o.partner = partner;
    o.weapon = weapon;
    o.resolved = 0;
    SetWarPlanOrder(*unit->record, o);
}

bool IsDefendersWeaponInRangeOfOrder(const CWarUnit* lead) {
    if (lead == nullptr || lead->record == nullptr) return false;
    const CWarHeikiManager* heiki = GetWarHeikiManager();
    if (heiki == nullptr) return false;
    // Takes the cell as written in the order, not the resolved cell that the arrival test uses.
    const SWarVec4 target = CellIndexToWorld(GetWarPlanOrder(*lead->record).cell);
    float p[3];
    GetWarUnitRecordPosition(lead, p);
    if (GetGroundDistance(p[0], p[2], target.x, target.z) >= kGroupStepArrived) return false;
    for (int w = 0; w < CWarHeikiManager::kEntries; ++w) {
        SWarVec4 at{};
        if (!heiki->IsInUse(w) || !IsSiegeWeaponOfSide(w, 0) || !heiki->GetPosition(w, &at)) continue;
        const int kind = heiki->GetKind(w);
        if (kind != kHeikiFixedThrower && kind != kHeikiFixedCatapult && kind != kHeikiFixedStriker) continue;
        const CHeika& heika = GetGameData().heikas[static_cast<std::size_t>(kind)];
        // A troop kind with range 40 reaches (40 + 10) * 100 = 5000; one with range 300 is capped
        // at 250 and reaches 26000.
        const auto reach = static_cast<float>((std::min(heika_field::GetRange(heika), 250) + 10) * 100);
        if (GetGroundDistance(at.x, at.z, target.x, target.z) < reach) return true;
    }
    return false;
}

// A group whose lead cannot be found is done whatever its step. An empty step (-1) gives false
// here, but StepGroupPlans starts the plan again on stepKind alone.
bool IsGroupStepDone(int side, int group) {
    const bf::SSavedPlanGroup g = GroupStepLoad(side, group);
    CWarUnit* lead = GroupStepUnit(g.units[0]) ? FindWarUnitByIndex(g.units[0]) : nullptr;
    if (lead == nullptr) return true;
    switch (g.stepKind) {
    case STEP_CLOSE_UP:
        return GroupStepPeriodOver(lead);
    case STEP_CHASE_UNIT:
        return FindPresentGroupMember(g.stepUnit) == nullptr;
    case STEP_MOVE_TO_CELL:
        if (GroupStepPeriodOver(lead) || GroupStepAllArrived(g, lead)) return true;
        // Applies to side 1 only, since the weapons looked at belong to side 0. It ends the move
        // early, before the other members have come up.
        return side == 1 && IsPlannerStageWalled() && IsDefendersWeaponInRangeOfOrder(lead);
    case STEP_TAKE_CAMP:
        // Camp numbers have two forms: ordinary camps are tested by area, and 8-11 stand for gate
        // parts. Any other number ends the step, as there is nothing to take.
        if (g.stepCamp >= 0 && g.stepCamp < kBattleCamps) return IsWarUnitInCampArea(lead, g.stepCamp);
        if (IsCampIndex8To11(g.stepCamp)) return IsWarUnitAtGatePart(lead, CampIndexToGatePart(g.stepCamp));
        return true;
    case STEP_ENGAGE: {
        const CWarUnit* t = FindPresentGroupMember(g.stepUnit);
        return t == nullptr || GetWarUnitDistance(lead, t) >= kGroupStepNear;
    }
    case STEP_PAIR_GUARDS:
        return !IsGroupReadyToPairGuards(side, group);
    case STEP_TAKE_WEAPON:
        return g.stepWeapon < 0 || GetSiegeWeaponDurability(g.stepWeapon) < 1;
    default:
        return false;
    }
}

// Adds a second reason to end a step, for groups with a planner group and one of two roles. A
// commander depends on group 0: its step ends when group 0 has no units, and otherwise on
// IsAreaRouteHeld for the area of group 0's plan target. Without a grid or a target position the
// step goes on.
bool IsRoleStepDone(int side, int group) {
    const SPlanGroup* pg = GroupStepPlannerGroup(side, group);
    if (pg == nullptr) return false;
    if (pg->role == ROLE_FREE) return !IsFollowStepCurrent(side, group);
    if (pg->role != ROLE_COMMANDER) return false;
    const SPlanGroup* body = GroupStepPlannerGroup(side, 0);
    if (body == nullptr || body->count <= 0) return true;
    SWarVec4 t{};
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr || !GetGroupPlanTargetPosition(side, 0, &t)) return false;
    return IsAreaRouteHeld(side, grid->GetPositionArea(t.x, t.z), body->units[0], body->troops);
}

// The checks run in order of urgency and the first that returns true ends them. The lists hold
// step kinds by number, -1 being no step: fire may break kind 4 while fighting may not, and kinds
// 5-7 are left alone by all four.
void CheckGroupInterrupts(int side, int group) {
    bf::SSavedPlanGroup g = GroupStepLoad(side, group);
    CWarUnit* lead = GroupStepUnit(g.units[0]) ? FindWarUnitByIndex(g.units[0]) : nullptr;
    if (lead == nullptr || lead->record == nullptr || g.planKind == PLAN_FOLLOW_GROUP) return;
    const int k = g.stepKind;
    bool done = false;
    if (GroupStepKindIn(k, {-1, 0, 1, 2, 3, 4, 8})) done = GroupStepFire(g, side, group, lead);
    // Reads g.stepKind again rather than k, because a fire check that found no path has emptied
    // the step.
    if (!done && GroupStepKindIn(g.stepKind, {-1, 0, 1, 2, 3, 8})) done = GroupStepFighting(g, lead);
    if (!done && GroupStepKindIn(g.stepKind, {-1, 0, 1, 3})) done = GroupStepWeaponHit(g);
    if (!done && GroupStepKindIn(g.stepKind, {1, 2, 3, 8})) {
        // The target position is looked up by side and group, not from the local copy, so what the
        // checks above changed must be stored first.
        GroupStepStore(side, group, g);
        done = GroupStepFireAhead(g, side, group, lead);
    }
    GroupStepStore(side, group, g);
}

void ClearGroupPlanTargets(int side, int group) {
    bf::SSavedPlanGroup g = GroupStepLoad(side, group);
    GroupStepResetPlan(g);
    GroupStepStore(side, group, g);
}

// Drops plans whose purpose is gone. A cleared group has plan kind -1: StartGroupPlan does nothing
// for it, and its step is emptied when StepGroupPlans next comes to it.
void ValidateGroupPlanTargets() {
    const CBattle& battle = GetBattleRecord();
    const CWarAreaGrid* grid = GetWarAreaGrid();
    for (int s = 0; s < kPlanSides; ++s) {
        for (int n = 0; n < kPlanSavedGroups; ++n) {
            const bf::SSavedPlanGroup g = GroupStepLoad(s, n);
            bool clear = false;
            switch (g.planKind) {
            case PLAN_TAKE_CAMP:
            case PLAN_MAN_CAMP:
                clear = g.planCamp == -1 || GetCampState(g.planCamp) == 3;
                break;
            case PLAN_DEFEND_CAMP: {
                SWarVec4 c{};
                const bool has = GetBattleCampPosition(g.planCamp, &c);
                // A camp outside the areas counts no enemy strength, and no lead stands there.
                const int a = grid != nullptr && has ? grid->GetPositionArea(c.x, c.z) : -1;
                const int enemy = a >= 0 ? bf::GetAreaStrength(battle, 1 - s, a) : 0;
                const SPlanGroup* body = GroupStepPlannerGroup(s, 0);
                const CWarUnit* lead = body != nullptr ? FindPresentGroupMember(body->units[0]) : nullptr;
                // A defence ends only when the camp's area holds no enemy strength and the lead of
                // the side's group 0 stands in it, whichever group has the plan.
                clear = enemy == 0 && a >= 0 && lead != nullptr && GetWarUnitArea(lead) == a;
                break;
            }
            case PLAN_ATTACK_UNIT:
            case PLAN_SUPPORT_UNIT:
                clear = FindPresentGroupMember(g.planUnit) == nullptr;
                break;
            case PLAN_FOLLOW_GROUP:
                if (g.linkSaved >= 0 && g.linkSaved < kPlanSavedGroups) {
                    const bf::SSavedPlanGroup l = GroupStepLoad(s, g.linkSaved);
                    const CWarUnit* lead = GroupStepUnit(l.units[0]) ? FindWarUnitByIndex(l.units[0]) : nullptr;
                    // The follower loses its plan when the lead it follows is found without
                    // troops; a lead that cannot be found at all leaves the plan in place.
                    clear = lead != nullptr && IsWarUnitWithoutTroops(lead);
                }
                break;
            default:
                break;
            }
            if (clear) ClearGroupPlanTargets(s, n);
        }
    }
}

// Route entry 0 is the area to reach next. Once the lead is in it the route moves up by one: 4, 7,
// 9 becomes 7, 9, -1. At most one area is dropped per pass.
void AdvanceGroupRoutes() {
    for (int s = 0; s < kPlanSides; ++s) {
        for (int n = 0; n < kPlanSavedGroups; ++n) {
            bf::SSavedPlanGroup g = GroupStepLoad(s, n);
            const CWarUnit* lead = FindPresentGroupMember(g.units[0]);
            if (lead == nullptr || battle_butai_field::GetButaiId(*lead->record) >= 1000) continue;
            if (g.route[0] < 0 || GetWarUnitArea(lead) != g.route[0]) continue;
            std::rotate(g.route.begin(), g.route.begin() + 1, g.route.end());
            g.route.back() = -1;
            GroupStepStore(s, n, g);
        }
    }
}

// Sends each lead toward its next route area, by the way point if a path is found and straight to
// the area's anchor cell if not. The order comes before the plan's start and step handlers run, so
// they may still overwrite it.
void OrderLeadsAlongRoutes() {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return;
    for (int s = 0; s < kPlanSides; ++s) {
        for (int n = 0; n < kPlanGroups; ++n) {
            const SPlanGroup* pg = GroupStepPlannerGroup(s, n);
            const bf::SSavedPlanGroup g = GroupStepLoad(s, n);
            if (pg == nullptr || pg->count <= 0 || g.route[0] < 0) continue;
            CWarUnit* lead = GroupStepUnit(g.units[0]) ? FindWarUnitByIndex(g.units[0]) : nullptr;
            if (lead == nullptr || lead->record == nullptr) continue;
            SWarVec4 point = CellIndexToWorld(grid->GetAreaAnchorCell(g.route[0]));
            SWarVec4 wp{};
            if (PathTowardPosition(n, s, point, &wp)) point = wp;
            WriteGroupMemberOrder(lead, ORDER_MOVE, -1, WorldToCellIndex(point.x, point.z), -1, -1, -1);
        }
    }
}

void StepGroupPlans() {
    bool passesRun = false;
    for (int s = 0; s < kPlanSides; ++s) {
        for (int n = 0; n < kPlanSavedGroups; ++n) {
            bf::SSavedPlanGroup g = GroupStepLoad(s, n);
            if (g.planKind < -1) continue;
            if (g.planKind == -1 || !GroupStepUnit(g.units[0])) {
                GroupStepResetPlan(g);
                GroupStepResetStep(g);
                GroupStepStore(s, n, g);
                continue;
            }
            CWarUnit* old = FindWarUnitByIndex(g.units[0]);
            // A fallen lead is replaced by the next listed unit and taken off the list. After the
            // swap the old lead sits in slot k, so that slot is emptied in both lists.
            if (old == nullptr || IsWarUnitWithoutTroops(old)) {
                for (std::size_t k = 1; k < g.units.size(); ++k) {
                    if (!GroupStepUnit(g.units[k])) continue;
                    GroupStepSwap(g, s, n, k);
                    g.units[k] = -1;
                    if (SPlanGroup* pg = GroupStepPlannerGroup(s, n)) pg->units[k] = -1;
                    break;
                }
            }
            // Group 0 has two more rules for its lead: the formation leader named in the lead's
            // record takes slot 0 if it is a member, and then a lead held in combat during a move
            // gives way to the first present member able to move.
            if (n == 0 && old != nullptr) {
                CWarUnit* lead = FindWarUnitByIndex(g.units[0]);
                const int f = lead != nullptr && lead->record != nullptr ? battle_butai_field::GetFormationLeader(*lead->record) : -1;
                if (GroupStepUnit(f) && f != g.units[0]) {
                    for (std::size_t k = 1; k < g.units.size(); ++k) {
                        if (g.units[k] != f) continue;
                        GroupStepSwap(g, s, n, k);
                        break;
                    }
                }
                lead = FindWarUnitByIndex(g.units[0]);
                if (g.stepKind == STEP_MOVE_TO_CELL && lead != nullptr && GetUnitHoldStance(lead).hold && lead->inCombat != 0) {
                    for (std::size_t k = 1; k < g.units.size(); ++k) {
                        const CWarUnit* u = FindPresentGroupMember(g.units[k]);
                        if (u == nullptr || GetWarUnitMoveDistance(u) <= 0.0f) continue;
                        GroupStepSwap(g, s, n, k);
                        break;
                    }
                }
            }
            // The checks below load the group by side and number, so the new lead must be stored
            // before they run.
            GroupStepStore(s, n, g);
            if (IsGroupStepDone(s, n) || IsRoleStepDone(s, n)) {
                g = GroupStepLoad(s, n);
                GroupStepResetStep(g);
                GroupStepStore(s, n, g);
            }
            // Comes after a finished step is emptied and before the restart, so an interrupt can
            // fill the gap and the plan does not start again this time.
            CheckGroupInterrupts(s, n);
            if (GroupStepLoad(s, n).stepKind == -1) {
                // The whole-table passes run once a group step, before the first restart; the
                // restarts after it see their effects.
                if (!passesRun) {
                    // The order counts: clearing dead plans also empties their routes, so the next
                    // two passes skip them, and routes must advance before leads are ordered, or a
                    // lead would be sent to the area it already stands in.
                    ValidateGroupPlanTargets();
                    AdvanceGroupRoutes();
                    OrderLeadsAlongRoutes();
                    passesRun = true;
                }
                StartGroupPlan(s, n);
            }
            // Loaded afresh because the interrupts or the start handler may have set the step. A
            // kind still at -1 runs no handler.
            const int kind = GroupStepLoad(s, n).stepKind;
            if (kind >= 0 && kind < kWarGroupStepKinds) g_WarGroupStepHandlers[static_cast<std::size_t>(kind)](s, n);
        }
    }
    // The clock is written after both sides are through, so every group measures its period from
    // the same earlier time. The hit marks are cleared last for the same reason: one hit can be
    // seen by all groups, but only in one group step.
    if (CWarPlanner* p = GetWarPlanner()) p->lastGroupStepClock = bf::GetBattleTime(GetBattleRecord());
    ClearWarUnitLastHitWeapons();
}

// The units' own group numbers are the authority and the saved lists follow them. Members that
// stay keep their slots where possible, which keeps the lead in slot 0.
void RefreshGroupRecords() {
    const WarUnitList* table = GetWarUnitTable();
    std::array<std::array<int, kPlanSavedGroups>, kPlanSides> counted{};
    if (table != nullptr) {
        for (const CWarUnit* u : *table) {
            if (u == nullptr) break;
            if (u->record == nullptr || u->side < 0 || u->side > 1) continue;
            const int n = battle_butai_field::GetPlannerGroup(*u->record);
            if (n >= 0 && n < kPlanSavedGroups) ++counted[static_cast<std::size_t>(u->side)][static_cast<std::size_t>(n)];
        }
    }
    for (int s = 0; s < kPlanSides; ++s) {
        for (int n = 0; n < kPlanSavedGroups; ++n) {
            bf::SSavedPlanGroup g = GroupStepLoad(s, n);
            const int count = counted[static_cast<std::size_t>(s)][static_cast<std::size_t>(n)];
            SPlanGroup* pg = GroupStepPlannerGroup(s, n);
            if (count == 0) {
                // A group with no units and no plan is left as it is.
                if (g.planKind < 0) continue;
                g.units.fill(-1);
                g.formation = -1;
                GroupStepResetStep(g);
                GroupStepResetPlan(g);
                GroupStepStore(s, n, g);
                if (pg != nullptr) pg->Clear();
                continue;
            }
            if (g.planKind == -1) {
                g.planKind = PLAN_TAKE_CAMP;
                g.formation = 0;
                g.linkSaved = -1;
            }
            // The units of the group by table order, each marked once it has its entry.
            std::array<int, kWarUnitCount> list{};
            std::array<bool, kWarUnitCount> listed{};
            int size = 0;
            // The table needs no null test here, since a count above zero can only have come from
            // it.
            for (const CWarUnit* u : *table) {
                if (u == nullptr) break;
                if (u->record == nullptr || u->side != s || battle_butai_field::GetPlannerGroup(*u->record) != n) continue;
                const int index = battle_butai_field::GetIndex(*u->record);
                if (GroupStepUnit(index) && size < kWarUnitCount) list[static_cast<std::size_t>(size++)] = index;
            }
            int used = 0;
            for (const int e : g.units) used += GroupStepUnit(e) ? 1 : 0;
            std::array<bool, kPlanMembers> marked{};
            for (std::size_t k = 0; k < g.units.size(); ++k) {
                for (int i = 0; i < size; ++i) {
                    // Each unit is matched to one slot only, so a second entry for the same unit
                    // stays unmarked. With slots 3, 5, 8 and units 3, 8, 11 the entries 3 and 8
                    // are marked, 5 is emptied below, and 11 takes its slot, giving 3, 11, 8.
                    if (listed[static_cast<std::size_t>(i)] || list[static_cast<std::size_t>(i)] != g.units[k]) continue;
                    listed[static_cast<std::size_t>(i)] = marked[k] = true;
                    break;
                }
            }
            for (int k = 0; k < used && k < kPlanMembers; ++k)
                if (!marked[static_cast<std::size_t>(k)]) g.units[static_cast<std::size_t>(k)] = -1;
            for (int i = 0; i < size; ++i) {
                if (listed[static_cast<std::size_t>(i)]) continue;
                // A newcomer takes the first unmarked slot; when the list is full it gets none.
                for (std::size_t k = 0; k < g.units.size(); ++k) {
                    if (marked[k]) continue;
                    g.units[k] = list[static_cast<std::size_t>(i)];
                    marked[k] = listed[static_cast<std::size_t>(i)] = true;
                    break;
                }
            }
            const int upTo = std::min(std::max(size, used), kPlanMembers);
            for (int k = 0; k < upTo; ++k) {
                const std::size_t at = static_cast<std::size_t>(k);
                if (!GroupStepUnit(g.units[at])) {
                    std::rotate(g.units.begin() + k, g.units.begin() + k + 1, g.units.end());
                    g.units.back() = -1;
                }
                // The planner's list is judged by its own empty slots, and no newcomer is added to
                // it here.
                if (pg != nullptr && !GroupStepUnit(pg->units[at])) {
                    std::rotate(pg->units.begin() + k, pg->units.begin() + k + 1, pg->units.end());
                    pg->units.back() = -1;
                }
            }
            GroupStepStore(s, n, g);
        }
    }
}
