/*
 * Keeps the planner's saved group records and answers the questions asked of them: where a target
 * lies, whether a unit should hold, and whether a camp or route can be held. SetGroupPlan stores a
 * plan and resets the step derived from it when the plan changes; CopyPlanTargetsToStep or
 * StartPlanFollowGroup then fills the step's targets. Saved groups are read as copies, so a change
 * counts only once it is written back. The area questions work from the strengths kept per side in
 * the battle record and the links in the area grid, while PathTowardPosition keeps one reusable
 * path for each side and group.
 */
#include "battle/ai/war_plan_records.h"

#include <climits>
#include <cmath>
#include <cstddef>

#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_path_search.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"

namespace bf = battle_field;

namespace {

// Plan kinds from 0 up to this number have their targets saved; SetGroupPlan stores just the kind
// for others.
constexpr int kRecordsPlanKinds = 12;

bool RecordsUnit(int v) { return v >= 0 && v < kWarUnitCount; }

// The first target that applies: a unit, a cell or a siege weapon, a camp, a gate part.
bool RecordsTargetPosition(int unit, int camp, int cell, int weapon, SWarVec4* out) {
    *out = SWarVec4{};
    // A unit wins over everything else named. Its position comes from the battle record array by
    // index, so no unit object is needed.
    if (RecordsUnit(unit)) {
        float p[3];
        battle_butai_field::GetPosition(GetGameData().battleButais[static_cast<std::size_t>(unit)], p);
        *out = SWarVec4{p[0], p[1], p[2], 1.0f};
        return true;
    }
    // Cell and weapon are considered only when no camp is named. Cell 0 means none, so the test is
    // against zero, while weapons count from 0 and are tested for a negative number.
    if (camp < 0 || camp > 11) {
        if (cell != 0) {
            *out = CellIndexToWorld(cell);
            out->w = 1.0f;
            return true;
        }
        if (weapon >= 0 && GetPlacedSiegeWeaponPosition(weapon, out)) {
            out->w = 1.0f;
            return true;
        }
        *out = SWarVec4{};
        return false;
    }
    if (camp < kBattleCamps) {
        if (!GetBattleCampPosition(camp, out)) return false;
        out->w = 1.0f;
        return true;
    }
    // Camp numbers from kBattleCamps up to 11 stand for gate parts, which are counted from 0,
    // hence the subtraction.
    if (!HasGatePartPosition(camp - kBattleCamps, out)) return false;
    out->w = 1.0f;
    return true;
}

// Folds any number off the area graph into -1, so that callers need one test before they index an
// array or shift a bit by it.
int RecordsArea(int a) { return a >= 0 && a < kWarAreas ? a : -1; }

constexpr float kRecordsHoldBack = 5000.0f;
constexpr float kRecordsFar = 100000.0f;
constexpr int kRecordsWayCells = 20;

// A path sits at side x kPlanSavedGroups + group and outlives the search that filled it, so
// PathTowardPosition must clear it before use.
std::array<CWarPath, 2 * kPlanSavedGroups>& RecordsGroupPaths() {
    static std::array<CWarPath, 2 * kPlanSavedGroups> paths;
    return paths;
}

}  // namespace

// Returns true when a plan with a known kind was stored, whether or not it differs from the old
// one. A negative group changes nothing.
bool SetGroupPlan(int kind, int target, const std::array<int, 8>* route, int side, int group) {
    if (group < 0) return false;
    CBattle& battle = GetBattleRecord();
    bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(group));
    bool changed = kind != g.planKind;
    g.planKind = kind;
    // An unknown kind, such as -1 for no plan, is saved alone: targets, route and step stay as
    // they were and no member is touched.
    if (kind < 0 || kind >= kRecordsPlanKinds) {
        bf::SetSavedPlanGroup(battle, side, static_cast<unsigned>(group), g);
        return false;
    }
    // Plans aimed at a unit store -1 for an index outside the unit range, so later readers never
    // meet an invalid one.
    const int unitTarget = RecordsUnit(target) ? target : -1;
    switch (kind) {
    case 0:
    case 1:
    case 2:
        // The kind was compared above; here the target is added. Sending the same kind and target
        // again leaves changed false and lets the running step go on. Kinds that compare no target
        // restart the step just when the kind is new.
        changed = changed || target != g.planCamp;
        g.planUnit = -1;
        g.planCamp = target;
        g.planCell = 0;
        break;
    case 3:
    case 6:
        changed = changed || unitTarget != g.planUnit;
        g.planUnit = unitTarget;
        g.planCamp = 0;
        g.planCell = 0;
        break;
    case 4:
        g.planUnit = -1;
        g.planCamp = 0;
        g.planCell = 0;
        break;
    case 5:
        changed = changed || target != g.planCell;
        g.planUnit = -1;
        g.planCamp = 0;
        g.planCell = target;
        break;
    case 8:
        // The target is the number of the group to follow, which StartPlanFollowGroup and
        // IsFollowStepCurrent read back.
        g.linkSaved = target;
        g.planUnit = g.planCamp = -1;
        g.planCell = 0;
        break;
    case 9:
        changed = changed || target != g.planCell;
        g.planUnit = g.planCamp = -1;
        g.planCell = target;
        break;
    case 10:
        g.planUnit = unitTarget;
        g.planCamp = -1;
        g.planCell = 0;
        break;
    default:
        g.planUnit = g.planCamp = -1;
        g.planCell = 0;
        break;
    }
    // The route is replaced on every call, even for an unchanged plan; passing null empties it.
    // Entries off the graph become -1.
    if (route != nullptr) {
        for (std::size_t i = 0; i < g.route.size(); ++i) g.route[i] = RecordsArea((*route)[i]);
    } else {
        g.route.fill(-1);
    }
    // A step belongs to the plan it came from. Going from attacking unit 7 to unit 9 drops it, or
    // the group would go on carrying out the old target.
    if (changed) {
        g.stepKind = g.stepUnit = g.stepCamp = -1;
        g.stepCell = 0;
        g.formation = 0;
    }
    bf::SetSavedPlanGroup(battle, side, static_cast<unsigned>(group), g);
    // Members come from the live planner, not the saved list. Each gets its group number, which
    // ReaderGroupOf depends on, and loses its read mark so that a move is worked out afresh.
    // Without a planner the saved plan still stands.
    if (const CWarPlanner* p = GetWarPlanner(); p != nullptr && p->Group(side, group) != nullptr) {
        const SPlanGroup& pg = *p->Group(side, group);
        for (int k = 0; k < pg.count && k < kPlanMembers; ++k) {
            CWarUnit* u = FindWarUnitByIndex(pg.units[static_cast<std::size_t>(k)]);
            if (u == nullptr || u->record == nullptr) continue;
            battle_butai_field::SetPlannerGroup(*u->record, group);
            ClearWarPlanOrderRead(*u->record);
        }
    }
    return true;
}

// Takes the plan's targets over directly, for a step that needs no stop in between. The step's
// kind is not set here.
void CopyPlanTargetsToStep(int side, int group) {
    CBattle& battle = GetBattleRecord();
    bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(group));
    g.stepUnit = RecordsUnit(g.planUnit) ? g.planUnit : -1;
    g.stepCell = g.planCell;
    g.stepCamp = g.planCamp;
    g.stepWeapon = g.planWeapon;
    bf::SetSavedPlanGroup(battle, side, static_cast<unsigned>(group), g);
}

bool GetGroupPlanTargetPosition(int side, int group, SWarVec4* out) {
    *out = SWarVec4{};
    if (group < 0 || group >= kPlanSavedGroups) return false;
    const bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group));
    return RecordsTargetPosition(g.planUnit, g.planCamp, g.planCell, g.planWeapon, out);
}

bool GetGroupStepTargetPosition(int side, int group, SWarVec4* out) {
    *out = SWarVec4{};
    if (group < 0 || group >= kPlanSavedGroups) return false;
    const bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group));
    return RecordsTargetPosition(g.stepUnit, g.stepCamp, g.stepCell, g.stepWeapon, out);
}

// The old resolvedCell stays in the record but is ignored while the mark is 0.
void ClearWarPlanOrderRead(CBattleButai& record) {
    SWarPlanOrder order = GetWarPlanOrder(record);
    order.resolved = 0;
    SetWarPlanOrder(record, order);
}

SHoldStance GetUnitHoldStance(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return {};
    const int group = battle_butai_field::GetPlannerGroup(*unit->record);
    // Outside the two main bodies the stance is fixed: the first flag set, the second clear. For
    // the two bodies both flags follow the side's objective, kindA for the main body and kindB for
    // the second, and are set together when it is a defending, holding or main-camp objective.
    if (group != ROLE_MAIN_BODY && group != ROLE_SECOND_BODY) return {true, false};
    const bf::SSideObjective o = bf::GetSideObjective(GetBattleRecord(), unit->side);
    const int k = group == ROLE_MAIN_BODY ? o.kindA : o.kindB;
    const bool hold = k == DEFEND_CAMP || k == HOLD || k == STRIKE_MAIN_CAMP;
    return {hold, hold};
}

// Keeps the two strongest candidates, by priority and then by score. An equal one does not
// displace what is there. With 2/50 and 2/30 listed, an offer of 2/60 becomes best and 2/50 moves
// to second; an offer of 2/50 fails against the best but replaces 2/30. True means the offer was
// listed.
bool OfferPlanCandidate(SWarPlanShortlist& list, const SWarPlanCandidate& c) {
    auto above = [&c](const SWarPlanCandidate& e) { return c.priority > e.priority || (c.priority == e.priority && c.score > e.score); };
    if (above(list.best)) {
        const SWarPlanCandidate& b = list.best;
        const SWarPlanCandidate& s = list.second;
        const bool secondEmpty = s.targetUnit < 0 && s.targetCamp < 0 && s.spare < 0 && s.targetCell <= 0;
        const bool differs = b.targetUnit != s.targetUnit || b.targetCamp != s.targetCamp || b.targetCell != s.targetCell || b.spare != s.spare;
        // The old best normally steps down to second. It is dropped only when second is filled
        // with the very same targets and neither the old best nor the offer is exclusive.
        if (b.exclusive || c.exclusive || secondEmpty || differs) list.second = list.best;
        list.best = c;
        return true;
    }
    if (above(list.second)) {
        list.second = c;
        return true;
    }
    return false;
}

// Compares both sides' strength in the area around the side's main camp. Equal strength is not
// outnumbered, and neither is a camp without a position or area.
bool IsMainCampOutnumbered(int side) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    SWarVec4 at;
    if (grid == nullptr || (side != 0 && side != 1) || !GetBattleCampPosition(GetSideMainCamp(side), &at)) return false;
    const int a = RecordsArea(grid->GetPositionArea(at.x, at.z));
    if (a < 0) return false;
    const CBattle& battle = GetBattleRecord();
    return bf::GetAreaStrength(battle, side, a) < bf::GetAreaStrength(battle, 1 - side, a);
}

bool IsOwnCampOutnumbered(int side, int camp) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    SWarVec4 at;
    if (grid == nullptr || (side != 0 && side != 1) || !GetBattleCampPosition(camp, &at)) return false;
    const int a = RecordsArea(grid->GetPositionArea(at.x, at.z));
    // Camp states count owners from 1: state 1 belongs to side 0 and state 2 to side 1. A camp the
    // side does not own answers false whatever the strengths.
    if (a < 0 || GetCampState(camp) != side + 1) return false;
    const CBattle& battle = GetBattleRecord();
    return bf::GetAreaStrength(battle, side, a) < bf::GetAreaStrength(battle, 1 - side, a);
}

// Fills route with the areas between the two ends, ends left out and unused entries at -1. The
// threshold has two uses: without check it closes areas where the other side is stronger than it,
// with check it limits the own side's strength along the finished route. The ends are exempt from
// both.
bool FindAreaRoute(int from, std::array<int, 20>& route, int to, int side, int threshold, bool check) {
    route.fill(-1);
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return false;
    const CBattle& battle = GetBattleRecord();
    const int other = 1 - side;
    auto open = [&](int a) { return check || a == from || a == to || bf::GetAreaStrength(battle, other, a) <= threshold; };
    auto edge = [&](int i, int j) -> int {
        const int lo = i < j ? i : j;
        const int hi = i < j ? j : i;
        // Each link is read from the lower-numbered area, in whichever direction it is walked: for
        // areas 5 and 2, bit 5 and distance 5 of area 2. A result of -1 means no link or a closed
        // area.
        if (((grid->areas[static_cast<std::size_t>(lo)].nearAreas >> hi) & 1u) == 0 || !open(lo) || !open(hi)) return -1;
        return grid->areas[static_cast<std::size_t>(lo)].distance[static_cast<std::size_t>(hi)];
    };
    // Already there: true with an empty route, decided before the range check below.
    if (from == to) return true;
    // An end off the area graph has no route (its distance would read as unbounded).
    const bool ends = RecordsArea(from) >= 0 && RecordsArea(to) >= 0;
    if (!ends) return false;
    std::array<long long, kWarAreas> dist{};
    std::array<int, kWarAreas> prev{};
    std::array<bool, kWarAreas> seen{};
    // INT_MAX marks an area not reached. The sums are long long, so adding a length to it cannot
    // overflow.
    dist.fill(INT_MAX);
    prev.fill(-1);
    int current = RecordsArea(from);
    if (current >= 0) dist[static_cast<std::size_t>(current)] = 0;
    for (int step = 0; step < kWarAreas && current >= 0; ++step) {
        seen[static_cast<std::size_t>(current)] = true;
        for (int n = 0; n < kWarAreas; ++n) {
            if (n == current || seen[static_cast<std::size_t>(n)]) continue;
            const int len = edge(current, n);
            if (len < 0) continue;
            const long long through = dist[static_cast<std::size_t>(current)] + len;
            if (through < dist[static_cast<std::size_t>(n)]) {
                dist[static_cast<std::size_t>(n)] = through;
                prev[static_cast<std::size_t>(n)] = current;
            }
        }
        // The walk moves on only to an unseen neighbour of the current area, the one with the
        // smallest distance so far, and ends where there is none. Areas passed by along the way
        // are not returned to.
        int next = -1;
        for (int n = 0; n < kWarAreas; ++n) {
            if (n == current || seen[static_cast<std::size_t>(n)] || edge(current, n) < 0) continue;
            if (next < 0 || dist[static_cast<std::size_t>(n)] < dist[static_cast<std::size_t>(next)]) next = n;
        }
        current = next;
    }
    // A detour may cost up to 1.8 times the direct distance: for 1000 the limit is 1800, so 1800
    // is accepted and 1801 refused. The product is taken in long long before the division.
    const long long direct = static_cast<long long>(grid->GetAreaDistance(from, to)) * 180 / 100;
    const long long reached = dist[static_cast<std::size_t>(to)];
    if (reached > direct) return false;
    std::array<int, kWarAreas> back{};
    int n = 0;
    // Follows the predecessors back from the target and then reverses them. For 2, 5, 7, 9 the
    // first pass collects 7, 5 and the route becomes 5, 7. The count bounds the loop by the number
    // of areas.
    for (int a = prev[static_cast<std::size_t>(to)]; a >= 0 && a != from && n < kWarAreas; a = prev[static_cast<std::size_t>(a)]) back[static_cast<std::size_t>(n++)] = a;
    for (int i = 0; i < n; ++i) route[static_cast<std::size_t>(i)] = back[static_cast<std::size_t>(n - 1 - i)];
    // A refusal here leaves the route filled in, so the caller has to go by the return value.
    if (check) {
        for (int i = 0; i < n; ++i)
            if (bf::GetAreaStrength(battle, side, route[static_cast<std::size_t>(i)]) > threshold) return false;
    }
    return true;
}

// Walks the side's area order up to the target and keeps a running surplus of own strength over
// the threat. A surplus carries forward to weaker areas; the first time the sum drops below zero
// the route counts as lost. The target's own area is not weighed.
bool IsAreaRouteHeld(int side, int targetArea, int unitIndex, int allowance) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr || (side != 0 && side != 1)) return false;
    int e = targetArea;
    if (RecordsUnit(unitIndex)) {
        float p[3];
        battle_butai_field::GetPosition(GetGameData().battleButais[static_cast<std::size_t>(unitIndex)], p);
        e = grid->GetPositionArea(p[0], p[2]);
    }
    const CBattle& battle = GetBattleRecord();
    long long sum = 0;
    for (const std::int16_t f : grid->areaOrder[static_cast<std::size_t>(side)]) {
        if (f < 0) continue;
        if (f == targetArea) return true;
        int own = bf::GetAreaStrength(battle, side, f);
        // The allowance is taken off in the area where the given unit stands, and own strength is
        // not let below zero. Own 1000 less an allowance of 200 leaves 800; against 1000 with r at
        // 5 the threat is 65 percent, 650, and the sum grows by 150.
        if (f == e) own -= allowance;
        if (own < 0) own = 0;
        const int r = SeededRandom(40, 1, 10, f, 0, 0, 0);
        const long long threat = static_cast<long long>(bf::GetAreaStrength(battle, 1 - side, f)) * (r + 60) / 100;
        sum += own - threat;
        if (sum < 0) return false;
    }
    return true;
}

bool GetUnitGroupPlanTargetPosition(const CWarUnit* unit, SWarVec4* out) {
    *out = SWarVec4{};
    if (unit == nullptr || unit->record == nullptr) return false;
    const int group = battle_butai_field::GetPlannerGroup(*unit->record);
    return group >= 0 && GetGroupPlanTargetPosition(unit->side, group, out);
}

// Answers for the single unit's order, not its group's plan. A unit without troops has no order
// target even if its record still holds one.
bool GetUnitOrderTargetPosition(const CWarUnit* unit, SWarVec4* out) {
    *out = SWarVec4{};
    if (unit == nullptr || unit->record == nullptr || unit->GetButai() == nullptr || unit->record->GetTroops() <= 0) return false;
    const SWarPlanOrder o = GetWarPlanOrder(*unit->record);
    return RecordsTargetPosition(o.unit, o.camp, o.cell, o.weapon, out);
}

void StartPlanFollowGroup(int side, int group) {
    CBattle& battle = GetBattleRecord();
    bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(group));
    // The copy is read before the link is tested, so a missing link is raised to 0 to keep the
    // index in range. The return below then drops that copy and writes nothing.
    const bf::SSavedPlanGroup l = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(std::max(g.linkSaved, 0)));
    if (g.linkSaved < 0) return;
    // The follower takes the leader's goal as its own step: its camp, its target unit or its cell.
    // When none of these fits, it chases the first unit of the followed group and so stays near
    // it.
    if (l.planCamp >= 0 && l.planKind >= 0 && l.planKind <= 2) {
        g.stepKind = STEP_TAKE_CAMP;
        g.stepCamp = l.planCamp;
    } else if (RecordsUnit(l.planUnit) && l.planKind == PLAN_ATTACK_UNIT) {
        g.stepKind = STEP_CHASE_UNIT;
        g.stepUnit = l.planUnit;
    } else if (l.planKind == PLAN_ADVANCE_TO_CELL) {
        g.stepKind = STEP_MOVE_TO_CELL;
        g.stepCell = l.planCell;
    } else {
        g.stepKind = STEP_CHASE_UNIT;
        g.stepUnit = l.units[0];
    }
    bf::SetSavedPlanGroup(battle, side, static_cast<unsigned>(group), g);
}

// Compares the two groups' steps, where StartPlanFollowGroup copied from the plan. It turns false
// once the followed group's step moves to another target. A follower that merely chases the lead
// unit also gets false.
bool IsFollowStepCurrent(int side, int group) {
    const CBattle& battle = GetBattleRecord();
    const bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(group));
    if (g.linkSaved < 0) return false;
    const bf::SSavedPlanGroup l = bf::GetSavedPlanGroup(battle, side, static_cast<unsigned>(g.linkSaved));
    if (l.stepCamp >= 0 && l.planKind >= 0 && l.planKind <= 2) return g.stepCamp == l.stepCamp;
    if (RecordsUnit(l.stepUnit) && l.planKind == PLAN_ATTACK_UNIT) return g.stepUnit == l.stepUnit;
    if (l.planKind == PLAN_ADVANCE_TO_CELL) return g.stepCell == l.stepCell;
    return false;
}

// A unit held by its objective holds back from every target. Otherwise it depends on how far the
// target stands from the group's plan target: 3000 by 4000 away is exactly 5000 and holds back,
// anything nearer may be engaged. Without a plan target there is nothing to protect and it does
// not hold.
bool ShouldUnitHoldBack(const CWarUnit* unit, const CWarUnit* target) {
    const SHoldStance stance = GetUnitHoldStance(unit);
    if (!stance.hold) return false;
    if (stance.forObjective || target == nullptr) return true;
    SWarVec4 at;
    if (!GetUnitGroupPlanTargetPosition(unit, &at)) return false;
    float p[3];
    GetWarUnitRecordPosition(target, p);
    return std::sqrt((p[0] - at.x) * (p[0] - at.x) + (p[2] - at.z) * (p[2] - at.z)) >= kRecordsHoldBack;
}

// Only units in the same area as the point are measured, so a closer one across the border is
// passed over. Null when there is none within 100000.
CWarUnit* FindNearestUnitInArea(int side, float x, float z) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    const WarUnitList* table = GetWarUnitTable();
    if (grid == nullptr || table == nullptr) return nullptr;
    const int e = grid->GetPositionArea(x, z);
    CWarUnit* best = nullptr;
    float bestD = kRecordsFar;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (u->record == nullptr || u->side != side) continue;
        float p[3];
        GetWarUnitRecordPosition(u, p);
        if (grid->GetPositionArea(p[0], p[2]) != e) continue;
        const float d = std::sqrt((p[0] - x) * (p[0] - x) + (p[2] - z) * (p[2] - z));
        if (d < bestD) {
            bestD = d;
            best = u;
        }
    }
    return best;
}

// Scans the whole block of area cells for those whose byte 1 names the area of the given point.
// The outputs are written only when a cell is found, and the first of several equally near cells
// is kept.
bool FindNearestCellLinkedToArea(float x, float z, int* cellX, int* cellZ) {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    const int a = grid != nullptr ? RecordsArea(grid->GetPositionArea(x, z)) : -1;
    if (a < 0) return false;
    float bestD = kRecordsFar;
    bool found = false;
    for (int cx = kWarAreaFirstCell; cx < kWarAreaFirstCell + kWarAreaCells; ++cx) {
        for (int cz = kWarAreaFirstCell; cz < kWarAreaFirstCell + kWarAreaCells; ++cz) {
            // The byte is read as signed, so 255 becomes -1 and cannot match an area, which is 0
            // or more here.
            if (static_cast<std::int8_t>(grid->GetCellByte(cx, cz, 1)) != a) continue;
            const SWarVec4 c = CellToWorld(cx, cz);
            const float d = std::sqrt((c.x - x) * (c.x - x) + (c.z - z) * (c.z - z));
            if (d >= bestD) continue;
            bestD = d;
            *cellX = cx;
            *cellZ = cz;
            found = true;
        }
    }
    return found;
}

// Gives the group's lead a point to head for on a long way. False does not always leave the target
// in waypoint: after a missing grid or a failed search it holds the origin, so the return value
// must be tested first.
bool PathTowardPosition(int group, int side, const SWarVec4& target, SWarVec4* waypoint) {
    *waypoint = target;
    if (group < 0 || group >= kPlanSavedGroups || (side != 0 && side != 1)) return false;
    const int leadIndex = bf::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group)).units[0];
    CWarUnit* lead = FindWarUnitByIndex(leadIndex);
    if (lead == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(lead, p);
    // The lead already stands in the target's cell, and a search would have nothing to find.
    if (WorldToCellIndex(p[0], p[2]) == WorldToCellIndex(target.x, target.z)) return false;
    *waypoint = SWarVec4{0.0f, 0.0f, 0.0f, 1.0f};
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr || grid->built == 0) return false;
    CWarPath& path = RecordsGroupPaths()[static_cast<std::size_t>(side * kPlanSavedGroups + group)];
    path.ClearAll();
    const auto sx = static_cast<std::int32_t>(p[0]);
    const auto sz = static_cast<std::int32_t>(p[2]);
    const auto gx = static_cast<std::int32_t>(target.x);
    const auto gz = static_cast<std::int32_t>(target.z);
    // The search with the gates setting runs only after the plain one has failed.
    if (!grid->SearchPath(path, sx, sz, gx, gz, lead, war_search::kUnitPath, nullptr) &&
        !grid->SearchPath(path, sx, sz, gx, gz, lead, war_search::kUnitPathGates, nullptr))
        return false;
    const int n = path.cells.count;
    *waypoint = target;
    if (n <= 0) return false;
    // Up to 20 cells the target itself stays the waypoint. With 35 cells the 20th in list order is
    // used, so the group advances in stages. Nodes without a cell are not counted.
    if (n > kRecordsWayCells) {
        int seen = 0;
        for (const SWarGridNode* node = path.cells.First(); node != nullptr; node = node->next) {
            if (node->cell == nullptr || ++seen < kRecordsWayCells) continue;
            *waypoint = CellToWorld(node->cell->cx, node->cell->cz);
            waypoint->w = 1.0f;
            break;
        }
    }
    return true;
}

// Empties every group's path through ClearAll, as before a new search, and keeps the path objects
// for reuse.
void ResetGroupPaths() {
    for (CWarPath& path : RecordsGroupPaths()) path.ClearAll();
}

// Does not go through ClearAll: the lists are set up anew and the node pointers dropped, so
// nothing here refers to the old nodes afterwards.
void ForgetWarGroupPaths() {
    for (CWarPath& path : RecordsGroupPaths()) {
        path.cells.Init();
        path.legs.Init();
        path.legEnds.fill(nullptr);
        path.firstNode = nullptr;
    }
}
