// A battle unit's movement in a frame (see unit_movement.h).
#include "battle/ai/unit_movement.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_paths.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_reach.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"

namespace {

// Serves both as the shortest length that still counts as a direction and as the margin by which
// an order's value has to be negative to mean standing still.
constexpr float kMoveEpsilon = 1.1920929e-05f;
constexpr float kMoveTouch = 0.01f;
// Outside stage kind 27, a waypoint counts as reached within this ground distance of its cell's
// centre.
constexpr float kMoveReached = 50.0f;
constexpr float kMoveDegrees = 57.29578f;
constexpr float kMovePi = std::numbers::pi_v<float>;
// With eight tries a detour is sought from 15 to 120 degrees round the target on either side.
constexpr float kMoveDetourStep = 15.0f;
constexpr int kMoveDetourTries = 8;
constexpr float kMoveWeaponPace = 0.1f;
constexpr float kMoveShipsLeftward = 0.79999995f;
constexpr int kMoveShipsSkill = 16;

// The frames over which a unit's soldiers speed up after it sets off and slow down before its
// goal, and the sub-unit motions for the two.
constexpr float kMoveEaseFrames = 60.0f;
constexpr int kMoveAccelerate = 4;
constexpr int kMoveDecelerate = 5;

// The loop is held to the array's size as well as to subUnitCount, so a larger count can't run
// past subUnits.
void SetWarUnitSubUnitsMotion(CWarUnit& unit, int mode) {
    for (int i = 0; i < unit.subUnitCount && i < CWarUnit::kSubUnits; ++i) SetWarSubUnitTarget(unit.subUnits[static_cast<std::size_t>(i)], mode);
    SetWarSubUnitTarget(unit.leaderFigure, mode);
    for (SWarSubUnit& e : unit.extraFigures) SetWarSubUnitTarget(e, mode);
}

struct SMoveVec {
    float x = 0.0f;
    float z = 0.0f;
};

// A vector too short to have a direction gives zero rather than a division by nearly nothing.
// StepWarUnitMovement relies on this: a zero direction leaves the unit where it stands.
SMoveVec MoveNormalised(SMoveVec v) {
    const float len = std::sqrt(v.x * v.x + v.z * v.z);
    return len < kMoveEpsilon ? SMoveVec{} : SMoveVec{v.x / len, v.z / len};
}

// v turned by a about the vertical axis (x' = z sin + x cos, z' = z cos - x sin).
SMoveVec MoveRotated(SMoveVec v, float a) {
    // Turning (0, r) by a gives (r sin a, r cos a), the same convention as the headings in this
    // code, so a bearing can be made into a point by turning a vector along z.
    const float s = std::sin(a);
    const float c = std::cos(a);
    return {v.z * s + v.x * c, v.z * c - v.x * s};
}

float MoveDistance(SMoveVec a, SMoveVec b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

std::array<float, 3> MovePosition(const CWarUnit& unit) {
    std::array<float, 3> p{};
    GetWarUnitRecordPosition(&unit, p.data());
    return p;
}

const BattleButaiTrack* MoveOrder(const CWarUnit& unit) {
    return unit.record != nullptr ? battle_butai_field::GetOrder(*unit.record, 0) : nullptr;
}

int MoveOrderKind(const CWarUnit& unit) {
    const BattleButaiTrack* order = MoveOrder(unit);
    return order != nullptr ? battle_order_field::GetKind(*order) : 0;
}

// Null covers an order without a target, an index outside the unit table and a unit that isn't
// found, so callers test only the pointer.
CWarUnit* MoveOrderTarget(const CWarUnit& unit) {
    const BattleButaiTrack* order = MoveOrder(unit);
    const int index = order != nullptr ? battle_order_field::GetTargetUnit(*order) : -1;
    return index >= 0 && index < kWarUnitCount ? FindWarUnitByIndex(index) : nullptr;
}

// A path may cross one cell more than once. With last set, the latest crossing wins and a loop in
// the path is skipped; otherwise the search ends at the first.
SWarGridNode* MoveNodeOfCell(const CWarUnit& unit, int cx, int cz, bool last) {
    SWarGridNode* found = nullptr;
    for (SWarGridNode* n = unit.path.cells.First(); n != nullptr; n = n->next) {
        if (n->cell == nullptr || n->cell->cx != cx || n->cell->cz != cz) continue;
        found = n;
        if (!last) break;
    }
    return found;
}

SMoveVec MoveCellCentre(const SWarGridNode& node) {
    const SWarVec4 c = CellToWorld(node.cell->cx, node.cell->cz);
    return {c.x, c.z};
}

// The node of the path whose cell's centre lies nearest the point, the later of two as near.
SWarGridNode* MoveNearestNode(const CWarUnit& unit, SMoveVec pos) {
    SWarGridNode* found = nullptr;
    float best = 0.0f;
    for (SWarGridNode* n = unit.path.cells.First(); n != nullptr; n = n->next) {
        if (n->cell == nullptr) continue;
        const SMoveVec c = MoveCellCentre(*n);
        const float d = (c.x - pos.x) * (c.x - pos.x) + (c.z - pos.z) * (c.z - pos.z);
        if (found == nullptr || d <= best) {
            found = n;
            best = d;
        }
    }
    return found;
}

bool MoveLineClear(SMoveVec from, const SWarGridNode& node) {
    return node.cell != nullptr && CanWalkStraightToCell(from.x, from.z, node.cell->cx, node.cell->cz);
}

// The look-ahead walk from the waypoint's node: the straight lines clear and the turn kept.
void MoveLookAhead(CWarUnit& unit, SMoveVec pos, bool refuseWeapons) {
    // The walk needs the waypoint's place in the path, so its node is looked up by cell; off the
    // path nothing changes.
    SWarGridNode* start = MoveNodeOfCell(unit, unit.waypoint->cell->cx, unit.waypoint->cell->cz, false);
    if (start == nullptr) return;
    // If even the waypoint can't be reached in a straight line, lookaheadWaypoint keeps what the
    // caller left there, unless a later node proves clear.
    if (MoveLineClear(pos, *unit.waypoint)) unit.lookaheadWaypoint = unit.waypoint;
    const SWarGridCell& c = *unit.waypoint->cell;
    const SWarGridCell* previous = &c;
    int previousCross = 0;
    for (SWarGridNode* n = start->next; n != nullptr && n->cell != nullptr; n = n->next) {
        // The sign tells to which side of the previous node this one lies, seen from the waypoint.
        // From (0,0) by (1,0) and (2,1) the value is -1; going on to (3,2) gives -1 again and ends
        // the walk, while (3,1) gives 1 and lets it go on.
        const int cross = (n->cell->cx - c.cx) * (previous->cz - c.cz) - (n->cell->cz - c.cz) * (previous->cx - c.cx);
        if (previousCross != 0 && cross * previousCross > 0) break;
        if (!MoveLineClear(pos, *n)) break;
        // The walk stops short of a cell with a weapon, so the unit isn't led across it by a
        // shortcut.
        if (refuseWeapons && FindWeaponOnCell(n->cell->cx, n->cell->cz, unit.side) >= 0) break;
        unit.lookaheadWaypoint = n;
        previousCross = cross;
        previous = n->cell;
    }
}

// True with hardBlock set on a blocked cell or an enemy's footprint, true alone on a friend's.
bool MoveIsDetourPointBlocked(const CWarUnit& unit, bool* hardBlock, const CWarUnit* exclude, SMoveVec point) {
    // The cell and the enemies are tested before the friends, so a point that touches both an
    // enemy and a friend is still reported as hard.
    if (IsBlockedAt(point.x, point.z)) {
        *hardBlock = true;
        return true;
    }
    const auto near = [&unit, point](const CWarUnit* other) {
        const std::array<float, 3> p = MovePosition(*other);
        return GetGroundDistance(point.x, point.z, p[0], p[2]) < unit.radius + other->radius + kMoveTouch;
    };
    // The contact lists are filled from the front: the first null ends them.
    for (const SWarContact* e : unit.enemiesNear) {
        if (e == nullptr) break;
        // The excluded unit is the one the detour leads round; its own footprint must not rule the
        // point out.
        if (e->unit != exclude && near(e->unit)) {
            *hardBlock = true;
            return true;
        }
    }
    for (const SWarContact* f : unit.friendsNear) {
        if (f == nullptr) break;
        if (near(f->unit)) return true;
    }
    return false;
}

// Looks for a free place on the circle round the order's target at the unit's present distance,
// widening the angle by 15 degrees on both sides in turn. The first free place is taken; without
// one, detourActive and detourPoint stay as they were.
void MoveChooseDetourPoint(CWarUnit& unit) {
    const CWarUnit* target = MoveOrderTarget(unit);
    if (target == nullptr) return;
    const std::array<float, 3> own = MovePosition(unit);
    const std::array<float, 3> t = MovePosition(*target);
    const SMoveVec offset{own[0] - t[0], own[2] - t[2]};
    std::array<bool, 2> marked{};
    for (int k = 1; k <= kMoveDetourTries; ++k) {
        const float angle = kMoveDetourStep * static_cast<float>(k) / kMoveDegrees;
        for (int sideOf = 0; sideOf < 2; ++sideOf) {
            if (marked[static_cast<std::size_t>(sideOf)]) continue;
            const SMoveVec r = MoveRotated(offset, sideOf == 0 ? angle : -angle);
            const SMoveVec candidate{t[0] + r.x, t[2] + r.z};
            bool hard = false;
            const bool blocked = MoveIsDetourPointBlocked(unit, &hard, target, candidate);
            // A hard block closes that side for the wider angles too, since the unit would have to
            // pass it. A friend in the way costs only this one angle.
            marked[static_cast<std::size_t>(sideOf)] = hard;
            if (blocked) continue;
            unit.detourPoint = {candidate.x, t[1], candidate.z, 1.0f};
            unit.detourActive = 1;
            return;
        }
    }
}

// Brings an angle into the range above -pi up to and including pi, so that its absolute value is
// the shorter way round.
float MoveWrap(float a) {
    while (a > kMovePi) a -= 2.0f * kMovePi;
    while (a <= -kMovePi) a += 2.0f * kMovePi;
    return a;
}

float MoveWrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
}

float MoveAngleAt(SMoveVec at, SMoveVec a, SMoveVec b) {
    return MoveWrapDegrees(GetAngleBetweenDeg({at.x, 0.0f, at.z, 1.0f}, {a.x, 0.0f, a.z, 1.0f}, {b.x, 0.0f, b.z, 1.0f}));
}

// Finds where to go next so as to meet the target from the bearing held in the order's value. The
// wanted place lies on that bearing at contact distance, the sum of both radii; a unit on the
// wrong side is led round in stages. True is returned only for the close sidestep, and the caller
// then leaves out its own steering round enemies.
bool MoveGetApproachPoint(CWarUnit& unit, SMoveVec* out, const CWarUnit* target, float s) {
    const std::array<float, 3> own = MovePosition(unit);
    const SMoveVec me{own[0], own[2]};
    *out = me;
    if (target == nullptr || IsWarUnitWithoutTroops(target)) return false;
    BattleButaiTrack* order = battle_butai_field::GetOrder(*unit.record, 0);
    if (order == nullptr) return false;
    const std::array<float, 3> tp = MovePosition(*target);
    const SMoveVec u{tp[0], tp[2]};
    const float theta = MoveWrap(battle_order_field::GetValue(*order));
    const float dist = MoveDistance(me, u);
    const float c = target->radius + unit.radius;
    // The unit's bearing as seen from the target, less the wanted one. After wrapping, zero means
    // that the unit already stands on the right side and pi that it stands opposite.
    float toward = std::atan2(me.x - u.x, me.z - u.z) - theta;
    if (toward < 0.0f) toward += 2.0f * kMovePi;
    const float a = MoveWrap(toward);
    const auto around = [u, theta](float radius, float turn) {
        const SMoveVec r = MoveRotated({0.0f, radius}, MoveWrap(theta + turn));
        return SMoveVec{u.x + r.x, u.z + r.z};
    };
    // Close in, the unit slides round the target instead of taking the wide corner points used
    // further off.
    if (dist < 1.5f * c) {
        SMoveVec p = around(c, 0.0f);
        if (MoveDistance(me, p) < s) {
            // The place is within one step, so the bearing has served its purpose.
            // StepWarUnitMovement takes a negative value on an engage order as a sign to stand,
            // unless a detour is active.
            battle_order_field::SetValue(*order, -1.0f);
            *out = p;
            return false;
        }
        const SMoveVec v{u.x - me.x, u.z - me.z};
        // Both points lie a quarter turn from the direction to the target, as far out as the
        // target is away. The one nearer the wanted place is kept.
        const SMoveVec r1 = MoveRotated(v, 1.5708083f);
        const SMoveVec r2 = MoveRotated(v, -1.5708083f);
        const SMoveVec s1{me.x + r1.x, me.z + r1.z};
        const SMoveVec s2{me.x + r2.x, me.z + r2.z};
        const SMoveVec side = MoveDistance(s2, p) > MoveDistance(s1, p) ? s1 : s2;
        const float b = MoveAngleAt(u, me, p);
        const float cc = MoveAngleAt(u, me, side);
        // Seen from the target, the sidestep covers about 45 degrees. It is used when the wanted
        // place is at least that far round; a nearer place is walked to directly.
        if (std::fabs(cc) <= std::fabs(b)) p = side;
        *out = p;
        return true;
    }
    // The limit is 45 degrees and 0.01 radian more, so a unit that has come to the 45 degree
    // corner counts as through and goes straight in.
    if (std::fabs(a) < 0.7953982f) {
        *out = around(c, 0.0f);
        return false;
    }
    // With radii that add up to 100, a unit opposite the wanted bearing first heads for a point
    // 200 out at 90 degrees, then for one 150 out at 45 degrees, and at last for the contact place
    // at 100. Of the two mirrored points the nearer is chosen.
    const bool nearSide = std::fabs(a) < 1.5807964f;
    const SMoveVec first = nearSide ? around(1.5f * c, 0.7853982f) : around(2.0f * c, 1.5707964f);
    const SMoveVec second = nearSide ? around(1.5f * c, -0.7853982f) : around(2.0f * c, -1.5707964f);
    *out = MoveDistance(me, second) <= MoveDistance(me, first) ? second : first;
    return false;
}

// The approach is refused when the two cells differ by more than one level, or when the straight
// line to the approach point is cut.
bool MoveCanApproachTarget(CWarUnit& unit, const CWarUnit* target, float s) {
    if (target == nullptr || IsWarUnitWithoutTroops(target)) return false;
    const std::array<float, 3> own = MovePosition(unit);
    const std::array<float, 3> tp = MovePosition(*target);
    if (std::abs(GetCellLevel(own[0], own[2]) - GetCellLevel(tp[0], tp[2])) > 1) return false;
    SMoveVec p;
    (void)MoveGetApproachPoint(unit, &p, target, s);
    return CanWalkStraight(own[0], own[2], p.x, p.z);
}

// The goal of the current order: the target unit's position for a chase, the centre of the
// order's cell for a walk to a cell, zero otherwise.
std::array<float, 4> MoveGoalPoint(const CWarUnit& unit) {
    const int kind = MoveOrderKind(unit);
    if (kind == kAiChase) {
        if (const CWarUnit* target = MoveOrderTarget(unit)) {
            const std::array<float, 3> p = MovePosition(*target);
            return {p[0], p[1], p[2], 1.0f};
        }
    } else if (kind == kAiGotoCell) {
        const BattleButaiTrack* order = MoveOrder(unit);
        const int cx = battle_order_field::GetCellX(*order);
        const int cz = battle_order_field::GetCellZ(*order);
        // A negative cell means that the order names none, and the goal stays zero.
        if (cx >= 0 && cz >= 0) {
            const SWarVec4 c = CellToWorld(cx, cz);
            return {c.x, c.y, c.z, 1.0f};
        }
    }
    return {};
}

}  // namespace

// Sorts the current order into how StepWarUnitMovement moves the unit: 0 not by itself, 1 along
// its path, 2 closing with the order's target. A forced heading moves the unit even in mode 0.
int GetAiMoveMode(const CWarUnit* unit) {
    if (unit == nullptr) return 0;
    switch (MoveOrderKind(*unit)) {
        case kAiHoldPlace: return IsBattleStageKind27() ? 0 : 1;
        case kAiGotoCell:
        case kAiChase:
        case kAiTacticTarget:
        case kAiTacticWait:
        case kAiBuildGoto:
        case kAiJoin: return 1;
        case kAiEngage: return 2;
        default: return 0;
    }
}

// True means that there is nothing left to walk to: no waypoint, or the path's last node reached.
// False means that the path goes on, or that the unit stands off it and keeps its waypoint.
bool AdvanceWaypoint(CWarUnit* unit) {
    if (unit == nullptr || unit->waypoint == nullptr || unit->waypoint->cell == nullptr) return true;
    const SMoveVec w = MoveCellCentre(*unit->waypoint);
    const std::array<float, 3> p = MovePosition(*unit);
    const bool reached = IsBattleStageKind27() ? WorldToCellIndex(w.x, w.z) == WorldToCellIndex(p[0], p[2])
                                               : GetGroundDistance(p[0], p[2], w.x, w.z) < kMoveReached;
    if (!reached) {
        const SWarCellXZ own = WorldToCell(p[0], p[2]);
        // Short of its waypoint, the unit is placed on the path by the cell it stands in, and the
        // advance below counts from there. On a path A B C D with the waypoint at C, a unit still
        // in A gets C again.
        SWarGridNode* n = MoveNodeOfCell(*unit, own.x, own.z, false);
        if (n == nullptr) return false;
        unit->waypoint = n;
    }
    if (unit->waypoint == unit->path.cells.Last()) return true;
    SWarGridNode* n = unit->waypoint;
    if (n->next == nullptr) return false;
    // The waypoint moves two nodes on where it can: from B in A B C D it becomes D, and from C it
    // becomes D as well, as nothing lies beyond.
    unit->waypoint = n->next->next != nullptr ? n->next->next : n->next;
    return false;
}

// Prepares the unit for a movement pass and must run before it moves: the start position kept here
// is the one ApplyWarUnitPushes draws the unit back towards, and the push and pull sums have to
// begin at zero.
void BeginWarUnitMovePass(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    unit->pushVector = {};
    unit->pushCount = 0;
    unit->pullSum = {};
    unit->pullCount = 0;
    const std::array<float, 3> p = MovePosition(*unit);
    unit->frameStartPosition = {p[0], p[1], p[2], 1.0f};
    unit->frameStep = {};
    const bool wasDetour = unit->detourActive != 0;
    // The detour has to be earned anew: only MoveChooseDetourPoint sets the flag again, while the
    // old point stays in detourPoint for the test below.
    unit->detourActive = 0;
    bool contact = false;
    const int kind = MoveOrderKind(*unit);
    if (kind == kAiSkirmish || kind == kAiEngage || kind == kAiClash) {
        for (const SWarContact* f : unit->friendsNear) {
            if (f == nullptr) break;
            if (f->close == 0 || IsWarUnitWithoutTroops(f->unit) || f->unit->struckUnits[0] == nullptr) continue;
            // Of two friends crowding each other in a fight, the one engaged for the shorter time
            // gives way. With equal times the condition holds from both sides.
            if (unit->engagedTicks <= f->unit->engagedTicks) contact = true;
        }
    }
    if (wasDetour) {
        const CWarUnit* target = MoveOrderTarget(*unit);
        bool hard = false;
        if (MoveIsDetourPointBlocked(*unit, &hard, target, {unit->detourPoint[0], unit->detourPoint[2]}) && contact)
            MoveChooseDetourPoint(*unit);
    } else if (contact) {
        MoveChooseDetourPoint(*unit);
    }
    unit->onWeaponCell = 0;
    if (unit->waypoint != nullptr) {
        const SWarCellXZ c = WorldToCell(p[0], p[2]);
        // The flag cuts the step to a tenth and keeps the unit to its path node by node in
        // StepWarUnitMovement.
        if (FindWeaponOnCell(c.x, c.z, unit->side) >= 0) unit->onWeaponCell = 1;
    }
}

// Chooses a point to head for, bends the direction round enemies, caps the step and writes the new
// position to the record. A forced heading comes before all else, then the facing in stage kind
// 27, then a detour, then the approach on the order's bearing; otherwise the path's point stands.
void StepWarUnitMovement(CWarUnit* unit, unsigned elapsed) {
    if (unit == nullptr || unit->record == nullptr) return;
    const std::uint32_t moving = unit->movingFrames;
    unit->moveGoal = {};
    unit->stepDistance = 0.0f;
    // Cleared before the early returns, so that a unit which doesn't get to move starts its count
    // afresh. The saved count is put back with the elapsed frames only at the end.
    unit->movingFrames = 0;
    if (unit->subUnitCount == 0 || battle_butai_field::GetFieldState(*unit->record) == kGarrisonedState) return;
    const std::array<float, 3> start = MovePosition(*unit);
    const SMoveVec pos{start[0], start[2]};
    SMoveVec target = pos;
    float targetY = start[1];
    bool steered = false;
    const bool kind27 = IsBattleStageKind27();
    const float forced = GetWarUnitForcedHeading(unit);
    const bool isForced = forced != kWarNoForcedHeading;
    const int mode = GetAiMoveMode(unit);
    const BattleButaiTrack* order = MoveOrder(*unit);
    const float param = order != nullptr ? battle_order_field::GetValue(*order) : -1.0f;
    if (mode == 1) {
        if (unit->waypoint == nullptr || unit->waypoint->cell == nullptr) {
            // With the average back at zero, the next march doesn't begin by looking stalled.
            unit->positionAverage = {};
            if (!isForced) return;
        } else {
            target = MoveCellCentre(*unit->waypoint);
            const int level = GetCellLevel(pos.x, pos.z);
            if (kind27) {
                // Without a clear line the look-ahead stays null, and the waypoint itself remains
                // the target.
                unit->lookaheadWaypoint = nullptr;
                MoveLookAhead(*unit, pos, false);
            } else {
                std::array<float, 4>& avg = unit->positionAverage;
                // A running average that takes a fifth of the new position each time. At a steady
                // pace it lags four steps behind, so a drift of at most 1 means that the unit has
                // been making about a quarter of a unit a step or less.
                for (std::size_t k = 0; k < 3; ++k) avg[k] = (4.0f * avg[k] + start[k]) * 0.2f;
                avg[3] = 1.0f;
                const SWarCellXZ own = WorldToCell(pos.x, pos.z);
                const float drift = std::sqrt((avg[0] - start[0]) * (avg[0] - start[0]) + (avg[1] - start[1]) * (avg[1] - start[1]) +
                                              (avg[2] - start[2]) * (avg[2] - start[2]));
                SWarGridNode* here = MoveNodeOfCell(*unit, own.x, own.z, true);
                if (drift <= 1.0f && here == nullptr) {
                    // Stalled off its path (pushed onto a cell the path does not cross, with the
                    // way to its waypoint cut by a corner it may not step over): it heads back
                    // for the nearest node of the path, or it would push at the corner for good.
                    if (SWarGridNode* nearest = MoveNearestNode(*unit, pos)) unit->waypoint = nearest;
                    unit->lookaheadWaypoint = unit->waypoint;
                } else if (drift <= 1.0f) {
                    // Stalled on its path, the unit takes its own cell as the waypoint and heads
                    // for the very next node, giving up any shortcut.
                    unit->waypoint = here;
                    unit->lookaheadWaypoint = here->next != nullptr ? here->next : here;
                } else if (unit->onWeaponCell != 0 || level != 0) {
                    // On a weapon's cell or on raised ground no corner is cut: the next node of
                    // the path is the target.
                    if (here != nullptr) unit->lookaheadWaypoint = here->next != nullptr ? here->next : here;
                } else if (unit->lookaheadWaypoint != unit->waypoint) {
                    // Skipped while the look-ahead equals the waypoint, so a unit sent back to the
                    // nearest node isn't drawn off again by a shortcut.
                    MoveLookAhead(*unit, pos, true);
                }
            }
            if (unit->lookaheadWaypoint != nullptr && unit->lookaheadWaypoint->cell != nullptr)
                target = MoveCellCentre(*unit->lookaheadWaypoint);
        }
    } else if (mode == 2) {
        // An order without a value reads as -1 and so holds too. An active detour overrides the
        // hold, letting a standing unit make room.
        const bool hold = param <= -kMoveEpsilon && unit->detourActive == 0;
        if (kind27) {
            // A ship closes on its target only in a formation; the light ships (22 and 25) keep
            // on round their target whatever the hold, unless their formation's leader is gone,
            // and the heavy ones (23 and 24) never close.
            const int leaderIndex = GetJointFormationLeaderIndex(unit);
            if (leaderIndex < 0 || leaderIndex >= kWarUnitCount) return;
            const int kind3 = unit->record->GetKindId3();
            const bool light = kind3 == 22 || kind3 == 25;
            const CWarUnit* leader = FindWarUnitByIndex(leaderIndex);
            if (light && (leader == nullptr || IsWarUnitWithoutTroops(leader))) return;
            if (kind3 == 23 || kind3 == 24) return;
            if (hold && !light) return;
        } else if (hold) {
            return;
        }
    } else if (!isForced) {
        return;
    }
    float s = GetWarUnitMoveDistance(unit);
    if (unit->onWeaponCell != 0) s *= kMoveWeaponPace;
    CWarUnit* u = MoveOrderTarget(*unit);
    if (isForced) {
        // The point lies two steps ahead, so the cap on the step by the distance to the target
        // doesn't shorten it.
        target = {pos.x + 2.0f * s * std::sin(forced), pos.z + 2.0f * s * std::cos(forced)};
    } else if (kind27) {
        // Here the unit goes where it faces, and the path point found above isn't walked to
        // directly.
        target = {pos.x + s * std::sin(unit->facing), pos.z + s * std::cos(unit->facing)};
    } else if (unit->detourActive != 0 && u != nullptr) {
        const std::array<float, 3> up = MovePosition(*u);
        const SMoveVec uv = MoveNormalised({up[0] - unit->detourPoint[0], up[2] - unit->detourPoint[2]});
        const SMoveVec d{up[0] - pos.x, up[2] - pos.z};
        const float along = d.x * uv.x + d.z * uv.z;
        // What is left of the way to the target after removing the part along the line from the
        // detour point to the target: its length is how far the unit still is from that line.
        const SMoveVec e{d.x - along * uv.x, d.z - along * uv.z};
        const float el = std::sqrt(e.x * e.x + e.z * e.z);
        if (el < 0.02f) {
            target = {up[0], up[2]};
            targetY = up[1];
        } else {
            // The unit moves at right angles to its target, no further than the line. With the
            // target at (0,0), the detour point at (0,-100), the unit at (-100,0) and a step of 5,
            // the choice is between (-100,-5) and (-100,5), and the first is nearer the detour
            // point.
            s = std::fmin(s, el);
            const SMoveVec v = MoveNormalised(d);
            const SMoveVec vs{v.x * s, v.z * s};
            const SMoveVec a = MoveRotated(vs, kMovePi / 2.0f);
            const SMoveVec b = MoveRotated(vs, -kMovePi / 2.0f);
            const SMoveVec detour{unit->detourPoint[0], unit->detourPoint[2]};
            const SMoveVec pa{pos.x + a.x, pos.z + a.z};
            const SMoveVec pb{pos.x + b.x, pos.z + b.z};
            target = MoveDistance(pa, detour) < MoveDistance(pb, detour) ? pa : pb;
            steered = true;
        }
    } else if (unit->detourActive != 0) {
        target = {unit->detourPoint[0], unit->detourPoint[2]};
        targetY = unit->detourPoint[1];
    } else if (param > 0.0f && u != nullptr && MoveCanApproachTarget(*unit, u, s)) {
        steered = MoveGetApproachPoint(*unit, &target, u, s);
    }
    unit->moveGoal = MoveGoalPoint(*unit);
    std::array<float, 3> next = start;
    if (std::fabs(target.x - pos.x) > kMoveEpsilon || std::fabs(target.z - pos.z) > kMoveEpsilon) {
        SMoveVec d = MoveNormalised({target.x - pos.x, target.z - pos.z});
        const float dy = targetY - start[1];
        // The step never overshoots the target; the height difference counts towards the distance.
        s = std::fmin(s, std::sqrt((target.x - pos.x) * (target.x - pos.x) + dy * dy + (target.z - pos.z) * (target.z - pos.z)));
        const bool charged = FindTouchingMovingEnemy(unit) != nullptr;
        if (!isForced && !steered && unit->onWeaponCell == 0 && !charged) {
            const float origin[3] = {target.x, 0.0f, target.z};
            CWarUnit* b = FindEnemyAhead(unit, origin);
            const bool ahead = b != nullptr;
            if (b == nullptr) b = FindWeakestTouchingEnemy(unit);
            if (b != nullptr) {
                const std::array<float, 3> bp = MovePosition(*b);
                // An enemy in the way, or the touching target itself, is met at the rim: the unit
                // heads for the point at contact distance on its own side. With radii adding up to
                // 80, an enemy 100 away draws it forward and one 60 away sends it back; at exactly
                // 80 the direction is zero.
                if (ahead || b == u) {
                    const SMoveVec away = MoveNormalised({pos.x - bp[0], pos.z - bp[2]});
                    const float r = unit->radius + b->radius;
                    d = MoveNormalised({bp[0] + r * away.x - pos.x, bp[2] + r * away.z - pos.z});
                } else {
                    const float a = MoveAngleAt(pos, target, {bp[0], bp[2]});
                    // A touching enemy behind the line of march doesn't bend it.
                    if (a > -90.0f && a < 90.0f) {
                        const float r = unit->radius + b->radius + 0.02f;
                        const float l = GetGroundDistance(pos.x, pos.z, bp[0], bp[2]);
                        // Overlapping units part first. This also keeps r / l at 1 or below, where
                        // the arcsine is defined.
                        if (l < r) {
                            d = MoveNormalised({pos.x - bp[0], pos.z - bp[2]});
                        } else {
                            // The heading is turned by the angle that the enemy's circle takes up:
                            // 30 degrees for a contact distance of 50 at a distance of 100. Of
                            // both turns, the one that ends nearer the target is taken.
                            const float turn = std::asin(r / l);
                            const SMoveVec d1 = MoveRotated(d, turn);
                            const SMoveVec d2 = MoveRotated(d, -turn);
                            const SMoveVec p1{pos.x + s * d1.x, pos.z + s * d1.z};
                            const SMoveVec p2{pos.x + s * d2.x, pos.z + s * d2.z};
                            d = MoveDistance(p2, target) > MoveDistance(p1, target) ? d1 : d2;
                        }
                    }
                }
            }
        }
        if (kind27) {
            if (GetButaiSkillValueById(battle_butai_field::GetButaiId(*unit->record), kMoveShipsSkill) == 0 && d.x < 0.0f) {
                const float before = std::sqrt(d.x * d.x + d.z * d.z);
                // Only the leftward part is slowed, and the loss goes into the step's length. A
                // direction of (-0.6, 0.8) becomes (-0.48, 0.8), whose length of 0.933 scales the
                // step before the direction is normalised again.
                d.x *= kMoveShipsLeftward;
                const float after = std::sqrt(d.x * d.x + d.z * d.z);
                if (before > 0.0f) s *= after / before;
                d = MoveNormalised(d);
            }
            if (MoveOrderKind(*unit) == kAiGotoCell) {
                const float g = GetGroundDistance(pos.x, pos.z, unit->moveGoal[0], unit->moveGoal[2]);
                if (g < 250.0f) {
                    s *= 0.4f;
                } else if (g < 750.0f) {
                    // The pace rises evenly from 0.4 at 250 from the goal through 0.7 at 500 to
                    // the full step at 750.
                    s *= 0.4f + 0.6f * (g - 250.0f) / 500.0f;
                }
            }
        }
        next[0] = pos.x + s * d.x;
        next[2] = pos.z + s * d.z;
        next[1] = GetUnitGroundHeightAt(unit, next[0], next[2]);
        battle_butai_field::SetPosition(*unit->record, next[0], next[1], next[2]);
    }
    unit->frameStep = {next[0] - start[0], next[1] - start[1], next[2] - start[2], 0.0f};
    unit->stepDistance =
        std::sqrt(unit->frameStep[0] * unit->frameStep[0] + unit->frameStep[1] * unit->frameStep[1] + unit->frameStep[2] * unit->frameStep[2]);
    unit->movingFrames = moving + elapsed;
    // The soldiers speed up over the first second of a march and slow down over the last second
    // before the goal.
    if (unit->movingFrames != 0 && elapsed > 0 && s > 0.0f) {
        const float r = std::sqrt((next[0] - unit->moveGoal[0]) * (next[0] - unit->moveGoal[0]) +
                                  (next[1] - unit->moveGoal[1]) * (next[1] - unit->moveGoal[1]) +
                                  (next[2] - unit->moveGoal[2]) * (next[2] - unit->moveGoal[2]));
        int mode = 0;
        // The distance left divided by the pace per frame gives the frames to go: 100 at 2 a frame
        // is 50, so the soldiers slow down. This is tested first and wins over speeding up on a
        // short march.
        if (std::fabs(r) > kMoveEpsilon && r / (s / static_cast<float>(elapsed)) < kMoveEaseFrames) {
            mode = kMoveDecelerate;
        } else if (unit->movingFrames < static_cast<std::uint32_t>(kMoveEaseFrames)) {
            mode = kMoveAccelerate;
        }
        if (mode != 0) SetWarUnitSubUnitsMotion(*unit, mode);
    }
}

// Shifts the unit by what its neighbours gathered on it. The two flags let the friends' pushes and
// the enemies' pulls be applied apart or together; together, the pulls work on the position
// already pushed.
void ApplyWarUnitPushes(CWarUnit* unit, bool sameSide, bool enemies) {
    if (unit == nullptr || unit->record == nullptr) return;
    std::array<float, 3> p = MovePosition(*unit);
    if (sameSide) {
        const std::array<float, 3>& sum = unit->pushVector;
        const float n = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        if (n > 0.0f && unit->pushCount > 0) {
            const float m = n / static_cast<float>(unit->pushCount);
            const float v[3] = {sum[0] * m / n, sum[1] * m / n, sum[2] * m / n};
            // Half the mean push is added sideways. A mean push of (2, 0, 0) moves the unit by (2,
            // 0, -1) and the opposite push by (-2, 0, 1), so two units pressing head-on slip past
            // each other.
            float across[3] = {v[2], v[1], -v[0]};
            const float al = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
            if (al > 0.0f) {
                for (float& c : across) c /= al;
            }
            for (std::size_t k = 0; k < 3; ++k) p[k] += v[k] + across[k] * m * 0.5f;
        }
    }
    if (enemies) {
        const std::array<float, 3>& sum = unit->pullSum;
        const float n = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        if (n > 0.0f && unit->pullCount >= 1) {
            const float count = static_cast<float>(unit->pullCount);
            const float a[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
            const float d[3] = {unit->frameStartPosition[0] - p[0], unit->frameStartPosition[1] - p[1],
                                unit->frameStartPosition[2] - p[2]};
            const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            if (l > kMoveEpsilon) {
                // Only the part of the mean pull that points back to the frame's start counts, and
                // it ends there. For a unit that went from 0 to 6, a pull of -2 leaves it at 4,
                // one of -10 puts it back at 0 and one of 2 does nothing.
                const float e = std::fmin(std::fmax((d[0] * a[0] + d[1] * a[1] + d[2] * a[2]) / l, 0.0f), l);
                for (std::size_t k = 0; k < 3; ++k) p[k] += d[k] / l * e;
            } else {
                // A unit still at its start has no way back to follow, so it shifts along the pull
                // itself by a length of 1 divided by the number of pulls.
                for (std::size_t k = 0; k < 3; ++k) p[k] += sum[k] / n / count;
            }
        }
    }
    battle_butai_field::SetPosition(*unit->record, p[0], p[1], p[2]);
}
