// A battle unit held on passable ground (see unit_containment.h). A cell c spans
// [origin + c x size, origin + (c + 1) x size) on each axis, as the cell of a position is found.
#include "battle/ai/unit_containment.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "battle/ai/unit_ai.h"
#include "battle/ai/war_grid.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "stage/terrain/stage_desc.h"

namespace {

// A unit set against a cell edge stays this far inside it, so the next cell lookup finds the free
// cell and not the blocked one beside it.
constexpr float kContainEdge = 10.0f;
// Taken off the fraction of the step, not off a distance: a step of 500 loses 0.05.
constexpr float kContainShave = 0.0001f;
// A normal component no larger than this counts as zero when a gate part's push axis is chosen.
constexpr float kContainTiny = 1.1920929e-05f;
// Ring r tests 4 x (2r - 1) cells, so n rings cost at most 4 x n x n tests: 100 for 5 rings, 1024
// for the 16 of the camp search.
constexpr int kContainRings = 5;
constexpr int kContainCampRings = 16;
constexpr int kContainMaxLevelStep = 2;

// The cell grid along one axis. Cell edges are worked out from it as origin + c x size, so it must
// describe the same grid that WorldToCell reads.
struct SContainAxis {
    float origin = 0.0f;
    float size = 250.0f;
};

SContainAxis ContainAxisX() { return {GetStageDesc().originX, GetStageDesc().cellWidth}; }
SContainAxis ContainAxisZ() { return {GetStageDesc().originZ, GetStageDesc().cellDepth}; }

bool ContainBlocked(int cx, int cz) { return IsCellBlocked(cx, cz); }

// y counts only when groundHeight is false. The record is written directly, so a position the
// caller read before is stale and must be read again.
void ContainPlace(CWarUnit& unit, float x, float z, bool groundHeight, float y) {
    battle_butai_field::SetPosition(*unit.record, x, groundHeight ? GetGroundHeight(x, z) : y, z);
}

// The camp (0-7) closed to the unit's side that holds the point, -1 none.
int ContainClosedCampAt(const CWarUnit& unit, float x, float z) {
    int camp = -1;
    if (!FindCampAt(x, z, &camp) || camp < 0) return -1;
    const int state = GetCampState(camp);
    // State 2 closes a camp to side 0 and state 1 closes it to side 1; with any other pairing the
    // point counts as open. A unit of side 0 in a camp of state 1 gives -1.
    return (state == 2 && unit.side == 0) || (state == 1 && unit.side == 1) ? camp : -1;
}

// The first free cell of rings 1..rings round (cx, cz), the sides in the order of the nearer
// edges of the position's fraction in its cell; refused cells in a closed camp when asked.
bool ContainFindFreeCell(const CWarUnit& unit, int cx, int cz, float fx, float fz, int rings, bool avoidCamps, int* outX,
                         int* outZ) {
    // A fraction under 0.5 lies nearer the low edge, hence -1. With fx = 0.1 and fz = 0.6 the x
    // edge is the nearest, and the sides are tried as -x, +z, -z, +x.
    const int nearX = fx < 0.5f ? -1 : 1;
    const int nearZ = fz < 0.5f ? -1 : 1;
    // Each side: (axis 0 for x, 1 for z, sign).
    std::array<std::array<int, 2>, 4> sides{};
    if (std::fabs(fx - 0.5f) > std::fabs(fz - 0.5f)) {
        sides = {{{0, nearX}, {1, nearZ}, {1, -nearZ}, {0, -nearX}}};
    } else {
        // Equal distances to both edges land here too, so z goes first on a tie.
        sides = {{{1, nearZ}, {0, nearX}, {0, -nearX}, {1, -nearZ}}};
    }
    for (int r = 1; r <= rings; ++r) {
        for (const auto& s : sides) {
            // Each side is walked from its middle outwards: k = 0, 1, 2, 3, 4 gives the offsets 0,
            // 1, -1, 2, -2. They stop at r - 1, so the corners of a ring are not tried.
            for (int k = 0; k < 2 * r - 1; ++k) {
                const int o = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
                const int u = s[0] == 0 ? cx + s[1] * r : cx + o;
                const int w = s[0] == 0 ? cz + o : cz + s[1] * r;
                if (ContainBlocked(u, w)) continue;
                if (avoidCamps) {
                    // Only the one point CellToWorld gives for the cell is tested against the
                    // camps, not the cell's whole area.
                    const SWarVec4 c = CellToWorld(u, w);
                    if (ContainClosedCampAt(unit, c.x, c.z) >= 0) continue;
                }
                *outX = u;
                *outZ = w;
                return true;
            }
        }
    }
    return false;
}

// The unit set at the free cell (u, w) found round (cx, cz), its margin inside the cell.
void ContainPlaceInCell(CWarUnit& unit, const std::array<float, 3>& p, int cx, int cz, int u, int w, float margin,
                        bool groundHeight) {
    const SContainAxis ax = ContainAxisX();
    const SContainAxis az = ContainAxisZ();
    // An axis on which the found cell shares the old index keeps its coordinate. On the other the
    // unit goes just inside the edge it would enter by: with origin 0, size 250 and margin 60,
    // going from cell 4 to cell 6 gives 1560, and to cell 2 gives 690.
    float x = p[0];
    float z = p[2];
    if (u > cx) x = ax.origin + static_cast<float>(u) * ax.size + margin;
    if (u < cx) x = ax.origin + static_cast<float>(u + 1) * ax.size - margin;
    if (w > cz) z = az.origin + static_cast<float>(w) * az.size + margin;
    if (w < cz) z = az.origin + static_cast<float>(w + 1) * az.size - margin;
    ContainPlace(unit, x, z, groundHeight, p[1]);
}

// The last resort when no free cell is found. Without a position for the main camp the unit stays
// where it is, and the caller must not count it as moved.
bool ContainToMainCamp(CWarUnit& unit) {
    SWarVec4 c;
    if (!GetBattleCampPosition(GetSideMainCamp(unit.side), &c)) return false;
    ContainPlace(unit, c.x, c.z, true, 0.0f);
    return true;
}

// The floor keeps the result in 0 to 1 for positions below the origin as well: -0.25 cells gives
// 0.75. A grid size of zero gives 0 instead of a division by zero.
float ContainFraction(float v, SContainAxis a) {
    const float t = a.size != 0.0f ? (v - a.origin) / a.size : 0.0f;
    return t - std::floor(t);
}

}  // namespace

// The rules run in a fixed order, each starting from the position the one before left in the
// record. The unit's frameStartPosition and frameStep must already describe this frame, because
// they are what the unit is clipped or set back to.
bool ContainWarUnitOnField(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    bool moved = false;
    // Set by the rules that put the unit somewhere its step does not explain; it clears frameStep
    // at the end. The slide leaves it false because it writes a valid step of its own.
    bool corrected = false;
    std::array<float, 3> p{};
    GetWarUnitRecordPosition(unit, p.data());
    const std::array<float, 4>& start = unit->frameStartPosition;
    const SContainAxis ax = ContainAxisX();
    const SContainAxis az = ContainAxisZ();
    // 1. A blocked cell: slide along the wall, or escape to the nearest free cell.
    const SWarCellXZ now = WorldToCell(p[0], p[2]);
    if (ContainBlocked(now.x, now.z)) {
        const SWarCellXZ from = WorldToCell(start[0], start[2]);
        // Sliding needs a free starting cell to clip the step against. A unit that began the frame
        // in a blocked cell has none and takes the search below.
        if (!ContainBlocked(from.x, from.z)) {
            const float dx = p[0] - start[0];
            const float dz = p[2] - start[2];
            // The x part is cut when the start's column is free in the new row, that is, when
            // moving along z alone would do. From (3, 5) to a blocked (4, 6), clipX needs (3, 6)
            // free and clipZ needs (4, 5) free.
            const bool clipX = now.x != from.x && !ContainBlocked(from.x, now.z);
            const bool clipZ = now.z != from.z && !ContainBlocked(now.x, from.z);
            float tx = 1.0f;
            float tz = 1.0f;
            if (clipX && dx != 0.0f) {
                // The fraction of the step that ends 10 short of the edge. With the edge at 250, a
                // start of 200 and dx = 100 it is (250 - 10 - 200) / 100 = 0.4. A start already
                // within the margin gives a negative fraction and moves the unit back a little.
                tx = now.x > from.x ? (ax.origin + static_cast<float>(from.x + 1) * ax.size - kContainEdge - start[0]) / dx
                                    : (ax.origin + static_cast<float>(from.x) * ax.size + kContainEdge - start[0]) / dx;
            }
            if (clipZ && dz != 0.0f) {
                tz = now.z > from.z ? (az.origin + static_cast<float>(from.z + 1) * az.size - kContainEdge - start[2]) / dz
                                    : (az.origin + static_cast<float>(from.z) * az.size + kContainEdge - start[2]) / dz;
            }
            float mx = 0.0f;
            float mz = 0.0f;
            if (clipX && clipZ) {
                // With both axes cut, one common fraction, the smaller, shortens the whole step,
                // so its direction is kept.
                const float t = (tx <= tz ? tx : tz) - kContainShave;
                mx = dx * t;
                mz = dz * t;
            } else if (clipX) {
                mx = dx * (tx - kContainShave);
                mz = dz;
            } else if (clipZ) {
                mx = dx;
                mz = dz * (tz - kContainShave);
            }
            // When neither axis could be cut, mx and mz are still 0 and the unit goes back to its
            // start on the ground plane.
            ContainPlace(*unit, start[0] + mx, start[2] + mz, true, 0.0f);
            // Rule 2 subtracts frameStep to find where the unit came from, so it must hold the
            // shortened step.
            unit->frameStep = {mx, 0.0f, mz, 0.0f};
            moved = true;
        } else {
            int u = 0;
            int w = 0;
            // Closed camps are not refused in this search; rule 2 looks at the resulting position
            // next.
            if (ContainFindFreeCell(*unit, now.x, now.z, ContainFraction(p[0], ax), ContainFraction(p[2], az), kContainRings,
                                    false, &u, &w)) {
                ContainPlaceInCell(*unit, p, now.x, now.z, u, w, 0.5f * unit->radius + kContainEdge, true);
                moved = corrected = true;
            } else if (ContainToMainCamp(*unit)) {
                moved = corrected = true;
            }
        }
        GetWarUnitRecordPosition(unit, p.data());
    }
    // 2. A camp closed to the unit's side.
    if (ContainClosedCampAt(*unit, p[0], p[2]) >= 0) {
        const int camp = ContainClosedCampAt(*unit, p[0], p[2]);
        const float bx = p[0] - unit->frameStep[0];
        const float bz = p[2] - unit->frameStep[2];
        const SWarCellXZ back = WorldToCell(bx, bz);
        // Undoing the step helps only if it leads out of this camp and onto a free cell; otherwise
        // the wider search starts from the present cell.
        if (!IsPointInCamp(camp, bx, bz) && !ContainBlocked(back.x, back.z)) {
            ContainPlace(*unit, bx, bz, false, p[1] - unit->frameStep[1]);
            moved = corrected = true;
        } else {
            const SWarCellXZ c = WorldToCell(p[0], p[2]);
            int u = 0;
            int w = 0;
            if (ContainFindFreeCell(*unit, c.x, c.z, ContainFraction(p[0], ax), ContainFraction(p[2], az), kContainCampRings, true,
                                    &u, &w)) {
                // The margin here is the full radius, and the unit keeps its present height
                // instead of taking the ground's.
                ContainPlaceInCell(*unit, p, c.x, c.z, u, w, unit->radius + kContainEdge, false);
                moved = corrected = true;
            } else if (ContainToMainCamp(*unit)) {
                moved = corrected = true;
            }
        }
        GetWarUnitRecordPosition(unit, p.data());
    }
    // 3. A standing gate part stops a unit of side 1 that walks through it (side 0 holds the
    // gates and passes).
    if (const CWarGateManager* gates = unit->side == 1 ? GetWarGateManager() : nullptr) {
        const SWarCellXZ c = WorldToCell(p[0], p[2]);
        const float from[3] = {start[0], start[1], start[2]};
        for (int k = 0; k < CWarGateManager::kParts; ++k) {
            if (!gates->IsPartCell(k, c.x, c.z) || gates->GetDurability(k) < 1 || !DidCrossGatePart(from, p.data(), k)) continue;
            const SWarCellXZ s0 = WorldToCell(start[0], start[2]);
            // The start serves as a retreat only when it is off the part and not blocked.
            // Otherwise the unit is pushed out along the part's normal: corner x 1000, normal x -1
            // and radius 100 put it at 900.
            if (!gates->IsPartCell(k, s0.x, s0.z) && !ContainBlocked(s0.x, s0.z)) {
                battle_butai_field::SetPosition(*unit->record, start[0], start[1], start[2]);
                moved = corrected = true;
            } else {
                std::array<float, 4> corner{};
                std::array<float, 4> normal{};
                (void)gates->GetPartBounds(k, &corner, &normal);
                if (std::fabs(normal[0]) > kContainTiny) {
                    battle_butai_field::SetPosition(*unit->record, corner[0] + unit->radius * normal[0], p[1], p[2]);
                    moved = corrected = true;
                } else if (std::fabs(normal[2]) > kContainTiny) {
                    battle_butai_field::SetPosition(*unit->record, p[0], p[1], corner[2] + unit->radius * normal[2]);
                    moved = corrected = true;
                }
            }
            GetWarUnitRecordPosition(unit, p.data());
            // The first crossed part settles the matter; later parts are not looked at in this
            // call.
            break;
        }
    }
    // 4. A level step of more than two.
    const int g0 = GetCellLevel(start[0], start[2]);
    const int g1 = GetCellLevel(p[0], p[2]);
    if (g1 < g0 - kContainMaxLevelStep || g1 > g0 + kContainMaxLevelStep) {
        // The lower of the two cells is searched for a weapon of the unit's side, and one found
        // there lets the step stand. Going from level 1 to 4 tests the starting cell, while 1 to 3
        // never gets here.
        const SWarCellXZ tested = g0 < g1 ? WorldToCell(start[0], start[2]) : WorldToCell(p[0], p[2]);
        if (FindWeaponOnCell(tested.x, tested.z, unit->side) < 0) {
            battle_butai_field::SetPosition(*unit->record, start[0], start[1], start[2]);
            if (BattleButaiTrack* order = battle_butai_field::GetOrder(*unit->record, 0)) battle_order_field::SetValue(*order, -1.0f);
            moved = corrected = true;
        }
    }
    // 5. A charge ends with any correction, and the unit stands by.
    if (moved && EndMovingTactics(unit)) {
        // The idle order is pushed after the reset, so that it is not cleared along with the old
        // ones.
        unit->record->facing = kWarNoForcedHeading;
        ResetOrdersKeepingKind24(unit->record);
        PushOrder(unit->record, kAiIdle);
    }
    if (corrected) unit->frameStep = {};
    if (moved) {
        const SWarGridNode* wp = unit->lookaheadWaypoint != nullptr ? unit->lookaheadWaypoint : unit->waypoint;
        if (wp != nullptr && wp->cell != nullptr) {
            // Rule 4 sets the unit back without refreshing p, so the position is read again before
            // the angle is taken.
            GetWarUnitRecordPosition(unit, p.data());
            const SWarVec4 c = CellToWorld(wp->cell->cx, wp->cell->cz);
            unit->facing = GetDirectionAngle(c.x - p[0], c.z - p[2]);
        }
    }
    return moved;
}
