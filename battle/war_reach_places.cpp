// The camps within a unit's reach, the straight walk over the field's cells and the unit nearest
// a camp (see war_reach.h).
#include "battle/war_reach.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_grid.h"
#include "battle/battle_camps.h"
#include "battle/siege_queries.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_helpers.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"

namespace {

// Tells whether a unit can act on a gate part, siege weapon or camp, whether a straight walk is
// open, and which unit is nearest a camp. The short reach tests pass the unit's own reach to their
// With forms, which first ask whether the unit is at the place and then choose a line test or a
// height test by comparing the range with the radius. CanWalkStraight runs its own checks over the
// cells from VisitWarLineCells.
constexpr float kPlaceNearLimit = 100000.0f;
constexpr int kPlaceWalkSteps = 1;

SWarVec4 PlacePositionOf(const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

bool IsRangedPlace(const CWarUnit* unit, float range) { return std::fabs(range - unit->radius) > kWarEpsilon; }

constexpr int kPlaceWallRamp = 18;

// An enemy weapon in use at its row, with its position; null without the manager.
const CWarHeikiManager* EnemyWeaponAt(const CWarUnit* unit, int row, SWarVec4* at) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    // The row is checked against its bounds before the manager is asked about it. The position is
    // filled last, so callers may use it only when the result is not null.
    if (unit == nullptr || weapons == nullptr || row < 0 || row >= CWarHeikiManager::kEntries || !weapons->IsInUse(row) ||
        !weapons->IsEnemyOf(unit, row) || !weapons->GetPosition(row, at))
        return nullptr;
    return weapons;
}

}  // namespace

bool CanReachGatePart(const CWarUnit* unit, int part) { return CanReachGatePartWith(unit, false, GetWarUnitReach(unit), part); }

bool CanReachGatePartWith(const CWarUnit* unit, bool contactOnly, float range, int part) {
    const CWarGateManager* gates = GetWarGateManager();
    // Only units of side 1 can reach a gate part. The first three bounds values serve as its
    // position.
    std::array<float, 4> p{};
    if (unit == nullptr || gates == nullptr || unit->side != 1 || !gates->GetPartBounds(part, &p, nullptr) ||
        !IsWarUnitAtGatePart(unit, part))
        return false;
    const SWarVec4 at{p[0], p[1], p[2], 1.0f};
    // The end may be blocked here, since a part standing in a gate cell would otherwise stop every
    // shot at itself. A wall or gate cell before the end still blocks.
    if (!contactOnly && IsRangedPlace(unit, range)) return !IsWarUnitEngaged(unit) && CanCrossLine(true, true, PlacePositionOf(unit), at, false, range);
    return IsHeightReachableFrom(at.x, at.z, unit);
}

bool CanReachSiegeWeapon(const CWarUnit* unit, int row) { return CanReachSiegeWeaponWith(unit, false, GetWarUnitReach(unit), row); }

bool CanReachSiegeWeaponWith(const CWarUnit* unit, bool contactOnly, float range, int row) {
    SWarVec4 at{};
    const CWarHeikiManager* weapons = EnemyWeaponAt(unit, row, &at);
    if (weapons == nullptr || !weapons->IsUnitInReach(unit, row)) return false;
    // Unlike a gate part, a weapon standing in a wall or gate cell cannot be reached from range.
    if (!contactOnly && IsRangedPlace(unit, range)) return !IsWarUnitEngaged(unit) && CanCrossLine(true, false, PlacePositionOf(unit), at, false, range);
    // Kind 18 skips the height test in contact, so a unit on a much higher or lower level still
    // reaches it.
    return weapons->GetKind(row) == kPlaceWallRamp || IsHeightReachableFrom(at.x, at.z, unit);
}

bool IsSiegeWeaponInContact(const CWarUnit* unit, int row) {
    SWarVec4 at{};
    const CWarHeikiManager* weapons = EnemyWeaponAt(unit, row, &at);
    if (weapons == nullptr) return false;
    const SWarVec4 p = PlacePositionOf(unit);
    // Contact is measured with the unit's radius alone; neither its reach nor whether it is
    // engaged matters.
    if (!weapons->IsPointInReach(row, p.x, p.z, unit->radius)) return false;
    return weapons->GetKind(row) == kPlaceWallRamp || IsHeightReachableFrom(at.x, at.z, unit);
}

bool CanReachCamp(const CWarUnit* unit, int camp) { return CanReachCampWith(unit, false, GetWarUnitReach(unit), camp); }

bool CanReachCampWith(const CWarUnit* unit, bool contactOnly, float range, int camp) {
    SWarVec4 centre;
    if (unit == nullptr || !GetBattleCampPosition(camp, &centre) || !IsWarUnitAtCamp(unit, camp)) return false;
    if (!contactOnly && IsRangedPlace(unit, range)) return IsHeightReachableFrom(centre.x, centre.z, unit);
    if (IsWarUnitEngaged(unit)) return false;
    return CanCrossLine(true, false, PlacePositionOf(unit), centre, false, range);
}

bool CanWalkStraight(float x0, float z0, float x1, float z1) {
    int endCamp = -1;
    // With no camp at the end, -1 stays and a standing camp found on the way closes the walk.
    if (!FindStandingCampAt(x1, z1, &endCamp)) endCamp = -1;
    const int startLevel = GetHeightLevel(x0, z0);
    bool open = true;
    VisitWarLineCells(x0, z0, x1, z1, true, [&](int cx, int cz) {
        // Levels are compared with the start, not with the cell before: from level 4 a climb over
        // 5 to 6 fails at 6, though each step is only 1. The start cell is tested too.
        if (IsCellBlocked(cx, cz) || std::abs(GetCellLevel(cx, cz) - startLevel) > kPlaceWalkSteps) {
            open = false;
            return false;
        }
        const SWarVec4 centre = CellToWorldFlat(cx, cz);
        int camp = -1;
        // Camps are looked up at the cell's centre, so a camp that the line only brushes counts
        // when it holds that centre.
        if (FindStandingCampAt(centre.x, centre.z, &camp) && camp != endCamp) open = false;
        return open;
    });
    return open;
}

bool CanWalkStraightToCell(float x0, float z0, int cx, int cz) {
    const SWarVec4 end = CellToWorldFlat(cx, cz);
    return CanWalkStraight(x0, z0, end.x, end.z);
}

CWarUnit* FindNearestWarUnitAtCamp(int camp, int side) {
    SWarVec4 place;
    if (camp < 0 || camp >= 8 || !GetBattleCampPosition(camp, &place)) return nullptr;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return nullptr;
    CWarUnit* best = nullptr;
    // Also the search limit: a unit 100000 or farther away is not returned.
    float bestDistance = kPlaceNearLimit;
    for (CWarUnit* unit : *table) {
        // A null entry ends the table, so units placed after a gap would not be found.
        if (unit == nullptr) break;
        if (unit->side != side || unit->record == nullptr || unit->targetCamp != camp) continue;
        const SWarVec4 p = PlacePositionOf(unit);
        const float d = GetGroundDistance(p.x, p.z, place.x, place.z);
        // On equal distances the unit earlier in the table is kept.
        if (d < bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    return best;
}
