// The unit's heading step: toward what it struck, toward the unit it walks round, along the siege
// weapon it stands on, or along its path. Facing a place, a unit or a weapon happens at once;
// turning along the path goes half a degree a frame (on a battle of ships a quarter of five eighths
// of a degree per elapsed frame for a formation member, five eighths otherwise).
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/joint_formations.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"

namespace {

constexpr float kHeadingPi = std::numbers::pi_v<float>;
constexpr float kHeadingTwoPi = 2.0f * kHeadingPi;
// Half a degree in radians; it is also the gap below which the turn ends exactly on its goal.
constexpr float kHeadingStep = 0.008726646f;
constexpr float kHeadingSnapWithin = 0.7853982f;
constexpr float kHeadingNearEnd = 1000.0f;
// Struck places 0-7 are camps and 8-11 gate parts, numbered from 0 again once this is taken off.
constexpr int kHeadingCamps = 8;
constexpr int kHeadingPlaces = 12;
constexpr int kHeadingWeapons = 25;

float HeadingToward(const CWarUnit& unit, float x, float z) {
    float p[3];
    GetWarUnitRecordPosition(&unit, p);
    return GetDirectionAngle(x - p[0], z - p[2]);
}

float HeadingTowardCell(const CWarUnit& unit, const SWarGridNode& node) {
    // A node without a cell gives heading 0, a real direction, and not the unit's present one.
    if (node.cell == nullptr) return 0.0f;
    const SWarVec4 c = CellToWorld(node.cell->cx, node.cell->cz);
    return HeadingToward(unit, c.x, c.z);
}

// The goal of the gradual turn, moveHeading, is left alone; both ways into HeadingTurn set it anew
// first.
void HeadingSetNow(CWarUnit& unit, float h) {
    unit.facing = h;
    unit.heading = unit.facing;
}

// The node of the path whose cell is the unit's (the last when several are), or null.
SWarGridNode* HeadingNodeOfOwnCell(const CWarUnit& unit) {
    float p[3];
    GetWarUnitRecordPosition(&unit, p);
    const SWarCellXZ own = WorldToCell(p[0], p[2]);
    SWarGridNode* found = nullptr;
    for (SWarGridNode* n = unit.path.cells.First(); n != nullptr; n = n->next) {
        if (n->cell != nullptr && n->cell->cx == own.x && n->cell->cz == own.z) found = n;
    }
    return found;
}

float HeadingOfWeapon(int weapon) {
    if (weapon < 0 || weapon >= kHeadingWeapons) return 0.0f;
    return GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(weapon));
}

void HeadingTurn(CWarUnit& unit, unsigned elapsed, bool kind27) {
    const float c = unit.facing;
    // The plain difference, not brought into half a circle; the reversal below depends on that.
    const float d = std::fabs(c - unit.moveHeading);
    if (d <= kHeadingStep) {
        unit.facing = unit.moveHeading;
        return;
    }
    const float step = unit.moveHeading < c ? -kHeadingStep : kHeadingStep;
    float multiplier = 1.0f;
    if (kind27) {
        const auto e = static_cast<float>(elapsed);
        // Four elapsed frames turn a formation member by one step, half a degree, and another unit
        // by five steps, 2.5 degrees.
        multiplier = IsActiveJointFormationMember(&unit) ? 0.25f * e : 0.25f * e * 5.0f;
    }
    // A gap of half a circle or more is shorter the other way round. From 3.0 to -3.0 the gap is
    // 6.0, so the facing grows past pi and is brought back to the negative side.
    if (d >= kHeadingPi) multiplier = -multiplier;
    float h = c + multiplier * step;
    if (h > kHeadingPi) {
        h -= kHeadingTwoPi;
    } else if (h <= -kHeadingPi) {
        h += kHeadingTwoPi;
    }
    unit.facing = h;
}

}  // namespace

// The cases stand in order of precedence, and the first that applies decides: a moving tactic, a
// struck place, a struck unit, a detour, a siege weapon, then the path. Only the path, and a
// struck unit on stage kind 27, go on to the gradual turn at the end.
void CWarUnit::StepHeading(unsigned elapsed) {
    const bool kind27 = IsBattleStageKind27();
    // On this stage kind a unit that is not its own formation centre gets no heading from this
    // method.
    if (kind27 && GetJointFormationCentre(this) != this) return;
    if (IsUnderMovingTactic(this)) {
        HeadingSetNow(*this, GetWarUnitForcedHeading(this));
        return;
    }
    if (lastStruckPlace >= 0 && lastStruckPlace < kHeadingCamps) {
        SWarVec4 c;
        // When the place has no position the facing stays, and the later cases are still passed
        // over.
        if (GetBattleCampPosition(lastStruckPlace, &c)) HeadingSetNow(*this, HeadingToward(*this, c.x, c.z));
        return;
    }
    if (lastStruckPlace >= kHeadingCamps && lastStruckPlace < kHeadingPlaces) {
        SWarVec4 c;
        if (HasGatePartPosition(lastStruckPlace - kHeadingCamps, &c)) HeadingSetNow(*this, HeadingToward(*this, c.x, c.z));
        return;
    }
    // Any other number but -1 also holds the unit's facing.
    if (lastStruckPlace != -1) return;
    if (struckUnits[0] != nullptr) {
        float t[3];
        GetWarUnitRecordPosition(struckUnits[0], t);
        const float h = HeadingToward(*this, t[0], t[2]);
        if (!kind27) {
            HeadingSetNow(*this, h);
            return;
        }
        // Here the struck unit only sets the goal, and the turn toward it is spread over frames.
        moveHeading = h;
    } else if (detourActive != 0) {
        const CWarUnit* target = GetCurrentOrderTargetUnit(this);
        if (target == nullptr || target->record == nullptr) return;
        float t[3];
        GetWarUnitRecordPosition(target, t);
        HeadingSetNow(*this, HeadingToward(*this, t[0], t[2]));
        return;
    } else if (onWeaponCell != 0) {
        float p[3];
        GetWarUnitRecordPosition(this, p);
        const SWarCellXZ own = WorldToCell(p[0], p[2]);
        const int weapon = FindWeaponOnCell(own.x, own.z, side);
        if (weapon < 0) return;
        float h = HeadingOfWeapon(weapon);
        if (lookaheadWaypoint != nullptr && lookaheadWaypoint->cell != nullptr) {
            const SWarVec4 c = CellToWorld(lookaheadWaypoint->cell->cx, lookaheadWaypoint->cell->cz);
            // A negative sum means the next waypoint lies behind the weapon's direction, so the
            // unit faces the opposite way along it. Without such a waypoint it keeps the weapon's
            // own direction.
            if (std::sin(h) * (c.x - p[0]) + std::cos(h) * (c.z - p[2]) < 0.0f) {
                h += kHeadingPi;
                if (h >= kHeadingTwoPi) h -= kHeadingTwoPi;
            }
        }
        HeadingSetNow(*this, h);
        return;
    } else {
        if (waypoint == nullptr) return;
        const SWarGridNode* v = lookaheadWaypoint;
        if (v == nullptr) {
            const SWarGridNode* own = HeadingNodeOfOwnCell(*this);
            // Without a lookahead the unit aims at the node after its own cell, at its own when
            // that is the last, or at the waypoint when it stands off the path.
            v = own == nullptr ? waypoint : (own->next != nullptr ? own->next : own);
        }
        const float d = HeadingTowardCell(*this, *v);
        moveHeading = d;
        // The heading takes the new direction at once, while the facing follows step by step.
        heading = d;
        if (kind27) {
            const float moved = std::sqrt(frameStep[0] * frameStep[0] + frameStep[1] * frameStep[1] + frameStep[2] * frameStep[2]);
            const SWarGridNode* last = path.cells.Last();
            // A unit that hardly moved aims at its immediate waypoint instead of the one further
            // ahead.
            if (moved <= 1.0f) {
                moveHeading = HeadingTowardCell(*this, *waypoint);
            } else if (last != nullptr && last->cell != nullptr) {
                const SWarVec4 c = CellToWorld(last->cell->cx, last->cell->cz);
                float p[3];
                GetWarUnitRecordPosition(this, p);
                if (GetGroundDistance(p[0], p[2], c.x, c.z) < kHeadingNearEnd) {
                    const float l = HeadingToward(*this, c.x, c.z);
                    // Near the end the unit lines up on the last cell, but only if that is less
                    // than 45 degrees off, so a sharp bend before the end is still followed.
                    if (std::fabs(moveHeading - l) < kHeadingSnapWithin) moveHeading = l;
                }
            }
        }
    }
    HeadingTurn(*this, elapsed, kind27);
}
