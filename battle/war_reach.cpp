// Contact, reach and the line tests over the field's cells (see war_reach.h).
#include "battle/war_reach.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/ai/unit_contacts.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "march/battle_record_fields.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Decides from distance, height level and the terrain between two points whether one battle unit
// can touch, see or engage another. CanEngageUnit joins the tests: a ranged attacker goes through
// CanSeeUnit to CanCrossLine, and one that fails there, or is not ranged, must be in contact on a
// reachable height. CanCrossLine and LineCrossesSlope gather their terrain through
// VisitWarLineCells, which hands the crossed cells to a callback. Nothing is kept between calls.
constexpr int kReachHeightSteps = 2;
constexpr float kReachTouch = 0.01f;
constexpr float kReachNear = 200.0f;
constexpr float kReachFrontDegrees = 120.0f;
constexpr int kReachWall = 1;
constexpr int kReachSlope = 2;
constexpr int kReachWater = 7;
constexpr int kReachShallows = 8;
constexpr int kReachGateFirst = 26;
constexpr int kReachGateLast = 29;

enum class LineClass { Open, Wall, Gate, Water, Slope };

// An id that is not tested for here counts as open, so a new blocking terrain has to be added or
// lines will pass over it.
LineClass ClassOfCell(int cx, int cz) {
    const int id = GetTerrainIdAtCell(cx, cz);
    if (id == kReachWall) return LineClass::Wall;
    if (id >= kReachGateFirst && id <= kReachGateLast) return LineClass::Gate;
    if (id == kReachWater || id == kReachShallows) return LineClass::Water;
    if (id == kReachSlope) return LineClass::Slope;
    return LineClass::Open;
}

SWarVec4 PositionOf(const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

// The difference is taken without its sign, so a range shorter than the radius counts as ranged
// too.
bool IsRanged(const CWarUnit* unit, float range) { return std::fabs(range - unit->radius) > kWarEpsilon; }

}  // namespace

void VisitWarLineCells(float x0, float z0, float x1, float z1, bool ends, const std::function<bool(int, int)>& visit) {
    const SWarCellXZ a = WorldToCell(x0, z0);
    const SWarCellXZ b = WorldToCell(x1, z1);
    // Without ends, a segment inside one cell or between two neighbours in a row or column visits
    // nothing.
    auto skip = [&](int cx, int cz) { return !ends && ((cx == a.x && cz == a.z) || (cx == b.x && cz == b.z)); };
    if (a.z == b.z || a.x == b.x) {
        const bool row = a.z == b.z;
        const int lo = row ? std::min(a.x, b.x) : std::min(a.z, b.z);
        const int hi = row ? std::max(a.x, b.x) : std::max(a.z, b.z);
        for (int v = lo; v <= hi; ++v) {
            const int cx = row ? v : a.x;
            const int cz = row ? a.z : v;
            if (skip(cx, cz)) continue;
            if (!visit(cx, cz)) return;
        }
        return;
    }
    // The segment in grid coordinates: the origin is taken off as WorldToCell does.
    const CStageDesc& desc = GetStageDesc();
    const float sx = desc.cellWidth;
    const float sz = desc.cellDepth;
    const int nz = static_cast<int>(desc.cellsZ);
    float lx0 = x0 - desc.originX;
    float lz0 = z0 - desc.originZ;
    float lx1 = x1 - desc.originX;
    float lz1 = z1 - desc.originZ;
    SWarCellXZ s = a;
    SWarCellXZ e = b;
    // The columns are walked upwards, so cells and local coordinates are swapped together to keep
    // each cell with its own end of the line. The skip test still uses the unswapped a and b,
    // which works in either order.
    if (s.x > e.x) {
        std::swap(s, e);
        std::swap(lx0, lx1);
        std::swap(lz0, lz1);
    }
    const float slope = lx1 != lx0 ? (lz1 - lz0) / (lx1 - lx0) : 0.0f;
    auto zAt = [&](float lx) { return lz0 + (lx - lx0) * slope; };
    auto cellZ = [&](float lz) { return std::clamp(static_cast<int>(std::floor(lz / sz)), 0, std::max(nz - 1, 0)); };
    for (int c = s.x; c <= e.x; ++c) {
        // The part of the segment inside this column gives the rows to visit. With cells 100 x 100
        // and a line from (50, 50) to (250, 150), column 1 spans x 100 to 200 and z 75 to 125, so
        // rows 0 and 1 are visited.
        const float left = std::max(static_cast<float>(c) * sx, std::min(lx0, lx1));
        const float right = std::min(static_cast<float>(c + 1) * sx, std::max(lx0, lx1));
        int zFrom = cellZ(zAt(left));
        int zTo = cellZ(zAt(right));
        // The end columns take the rows WorldToCell gave, so rounding on the slope cannot miss the
        // end cells. This must come before the step is chosen: the loop stops only on meeting zTo
        // and would run on with the wrong sign.
        if (c == s.x) zFrom = s.z;
        if (c == e.x) zTo = e.z;
        const int step = zTo >= zFrom ? 1 : -1;
        for (int cz = zFrom;; cz += step) {
            if (!skip(c, cz) && !visit(c, cz)) return;
            if (cz == zTo) break;
        }
    }
}

// ---- height reach ----

bool IsHeightReachable(const SWarVec4& a, const SWarVec4& b, bool leavingA, bool leavingB) {
    // A leaving unit on either side waives the height test; otherwise levels 3 and 5 pass and 3
    // and 6 do not.
    if (leavingA || leavingB) return true;
    return std::abs(GetHeightLevel(a.x, a.z) - GetHeightLevel(b.x, b.z)) <= kReachHeightSteps;
}

bool IsHeightReachableFrom(float x, float z, const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    if (unit->leaving != 0) return true;
    const SWarVec4 p = PositionOf(unit);
    return std::abs(GetHeightLevel(x, z) - GetHeightLevel(p.x, p.z)) <= kReachHeightSteps;
}

bool AreUnitsHeightReachable(const CWarUnit* a, const CWarUnit* b) {
    if (a == nullptr || b == nullptr || a->record == nullptr || b->record == nullptr) return false;
    return IsHeightReachable(PositionOf(a), PositionOf(b), a->leaving != 0, b->leaving != 0);
}

// ---- contact ----

bool AreUnitsTouching(const CWarUnit* a, const CWarUnit* b) {
    if (a == nullptr || b == nullptr) return false;
    const SWarVec4 pa = PositionOf(a);
    const SWarVec4 pb = PositionOf(b);
    // The small slack lets units standing exactly edge to edge pass the strict comparison: radii
    // of 50 and 50 touch below 100.01.
    return GetGroundDistance(pa.x, pa.z, pb.x, pb.z) < a->radius + b->radius + kReachTouch &&
           IsHeightReachable(pa, pb, a->leaving != 0, b->leaving != 0);
}

bool AreUnitsNear(const CWarUnit* a, const CWarUnit* b) {
    if (a == nullptr || b == nullptr) return false;
    const SWarVec4 pa = PositionOf(a);
    const SWarVec4 pb = PositionOf(b);
    // Same test with a gap of 200 allowed between the edges: radii of 50 and 50 are near below
    // 300.01.
    return GetGroundDistance(pa.x, pa.z, pb.x, pb.z) < a->radius + b->radius + kReachNear + kReachTouch &&
           IsHeightReachable(pa, pb, a->leaving != 0, b->leaving != 0);
}

bool CanEngageUnit(const CWarUnit* attacker, const CWarUnit* target, bool contactOnly, float range) {
    if (attacker == nullptr || target == nullptr || IsWarUnitWithoutTroops(attacker) || IsWarUnitWithoutTroops(target))
        return false;
    if (attacker->side == target->side) return false;
    const float d = GetWarUnitDistance(attacker, target);
    if (!contactOnly && IsRanged(attacker, range)) {
        // Shooting needs an attacker that is not engaged. The target's radius is added to the
        // range for the distance and for the sight line, so it also widens the half-range limits
        // in CanCrossLine.
        if (d < range + target->radius + kReachTouch && !IsWarUnitEngaged(attacker) &&
            CanSeeUnit(attacker, target, range + target->radius)) {
            if (!IsBattleStageKind27()) return true;
            float angle = GetAngleToTargetDeg(attacker->facing, PositionOf(attacker), PositionOf(target));
            // Angles are folded to the smaller turn, so the front reaches 120 degrees to both
            // sides: 250 becomes 110 and passes, 200 becomes 160 and fails.
            if (angle > 180.0f) angle = 360.0f - angle;
            if (angle < kReachFrontDegrees) return true;
        }
    }
    // Ranged attackers that could not shoot arrive here as well and may still fight in contact.
    return AreUnitsHeightReachable(attacker, target) && d < attacker->radius + target->radius + kReachTouch;
}

// ---- gates and siege weapons ----

// The gate parts and siege weapons within reach are in war_reach_places.cpp.

// ---- line tests ----

bool CanSeeUnit(const CWarUnit* a, const CWarUnit* b, float range) {
    if (a == nullptr || b == nullptr || a->record == nullptr || b->record == nullptr) return false;
    // A target standing in a wall or gate cell is not seen, because a blocked end is not allowed
    // here.
    return CanCrossLine(true, false, PositionOf(a), PositionOf(b), false, range);
}

bool CanCrossLine(bool startInWaterPasses, bool endBlockedAllowed, const SWarVec4& start, const SWarVec4& end,
                  bool waterEndFails, float range) {
    const SWarCellXZ c0 = WorldToCell(start.x, start.z);
    const SWarCellXZ c1 = WorldToCell(end.x, end.z);
    // Only terrain 7 takes this early way out, before walls or distance are looked at; a start in
    // the shallows goes through the full test.
    if (startInWaterPasses && GetTerrainIdAtCell(c0.x, c0.z) == kReachWater) return true;
    const LineClass startClass = ClassOfCell(c0.x, c0.z);
    const LineClass endClass = ClassOfCell(c1.x, c1.z);
    bool midWall = false;
    bool midGate = false;
    bool midWater = false;
    bool midSlope = false;
    // The end cells are left out because their classes are judged separately below. The callback
    // returns true throughout, so the whole line is gathered.
    VisitWarLineCells(start.x, start.z, end.x, end.z, false, [&](int cx, int cz) {
        switch (ClassOfCell(cx, cz)) {
            case LineClass::Wall: midWall = true; break;
            case LineClass::Gate: midGate = true; break;
            case LineClass::Water: midWater = true; break;
            case LineClass::Slope: midSlope = true; break;
            case LineClass::Open: break;
        }
        return true;
    });
    const float dist = GetGroundDistance(start.x, start.z, end.x, end.z);
    // With a range of 400 the limit is 200.01: water at the end or an uphill slope passes at a
    // distance of 200 and fails at 201.
    const float half = range * 0.5f + kReachTouch;
    bool ok = startClass != LineClass::Wall && startClass != LineClass::Gate && !midWall && !midGate;
    if (endClass == LineClass::Wall || endClass == LineClass::Gate) ok = ok && endBlockedAllowed;
    // Water at the end replaces the test for water on the way, so a line may cross water to reach
    // a target in it. With any other end, a single water cell between fails the line, even for a
    // start in water.
    if (endClass == LineClass::Water) {
        if (startClass != LineClass::Water && (waterEndFails || dist >= half)) ok = false;
    } else if (midWater) {
        ok = false;
    }
    // Only a strictly higher end counts as uphill; level or downhill lines cross a slope at any
    // distance.
    if (midSlope && end.y > start.y && dist >= half) ok = false;
    return ok;
}

bool LineCrossesSlope(const CWarUnit* a, const CWarUnit* b) {
    if (a == nullptr || b == nullptr || a->record == nullptr || b->record == nullptr) return false;
    const SWarVec4 pa = PositionOf(a);
    const SWarVec4 pb = PositionOf(b);
    bool slope = false;
    VisitWarLineCells(pa.x, pa.z, pb.x, pb.z, false, [&slope](int cx, int cz) {
        slope = GetTerrainIdAtCell(cx, cz) == kReachSlope;
        // Stops at the first slope cell; walking on would overwrite the result with that of a
        // later cell.
        return !slope;
    });
    return slope;
}
