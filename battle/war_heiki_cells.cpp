// Where siege weapons may stand and which one stands on a cell: the cell queries of the siege
// weapons (see war_heiki.h). None of them changes anything.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_area_grid.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_helpers.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/chikei.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "render/picking.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr int kHeikiCellWall = 7;
constexpr int kHeikiCellRampGround = 11;
constexpr int kHeikiNearCells = 3;
// FindKindOnCell and FindWallRampByFootprint skip the side test for this value; IsHeikiNear
// answers false for it, and FindWallRampAt compares it like a plain side.
constexpr int kHeikiAnySide = 2;
constexpr float kHeikiPi = std::numbers::pi_v<float>;
constexpr float kHeikiHalfPi = 1.5707964f;
constexpr float kHeikiReachMargin = 500.0f;
constexpr float kHeikiPickRadius = 200.0f;
constexpr float kHeikiPickHeight = 200.0f;
constexpr int kHeikiFacingRun = 9;

int HeikiCellsX() { return static_cast<int>(GetStageDesc().cellsX); }
int HeikiCellsZ() { return static_cast<int>(GetStageDesc().cellsZ); }

bool HeikiOnStage(int cx, int cz) { return cx >= 0 && cz >= 0 && cx < HeikiCellsX() && cz < HeikiCellsZ(); }

// -1 for a cell off the stage, so a coordinate past the edge is neither wall nor ramp ground and
// callers may probe neighbours without a bounds test of their own.
int HeikiCellKind(int cx, int cz) {
    if (!HeikiOnStage(cx, cz)) return -1;
    const CChikei* cell = GetStageCell(cx, cz);
    return cell != nullptr ? chikei_field::GetTerrainId(*cell) : -1;
}

bool HeikiIsWall(int cx, int cz) { return HeikiCellKind(cx, cz) == kHeikiCellWall; }

// The axis facing a facing stands for: 0 (+z), 1 (+x), 2 (-z), 3 (-x); -1 for another.
int HeikiAxisOf(float a) {
    if (a >= -1.1920929e-5f && a <= 1.1920929e-5f) return 0;
    if (a >= 1.5707844f && a <= 1.5708083f) return 1;
    if (a >= 3.1415808f && a <= 3.1416047f) return 2;
    if (a >= -1.5708083f && a <= -1.5707844f) return 3;
    return -1;
}

// A ramp not along an axis counts as facing the nearer axis.
int HeikiRampAxis(float a) {
    const int exact = HeikiAxisOf(a);
    if (exact >= 0) return exact;
    // Rounds to whole quarter turns, then folds negatives into 0-3. A facing of -1.2 is -0.76
    // quarters, rounds to -1 and becomes axis 3 (-x); -pi gives -2 and becomes axis 2, the same as
    // +pi.
    const auto quarter = static_cast<int>(std::lround(a / 1.5707964f));
    return ((quarter % 4) + 4) % 4;
}

// The battle record's rows share the battle index with the entries. Neither this nor HeikiRowSide
// checks the index, so callers first make sure that the entry is in use.
float HeikiRowAngle(int i) { return GetBattleRecord().GetWarGroupDirection(static_cast<unsigned>(i)); }

int HeikiRowSide(int i) { return GetBattleRecord().entries[static_cast<std::size_t>(i)].owner; }

}  // namespace

// The cell is worked out from the weapon's position at each call and is not kept anywhere. On
// failure cx and cz are left as they were.
bool CWarHeikiManager::CellOfEntry(int entry, int* cx, int* cz) const {
    SWarVec4 at{};
    if (!GetPosition(entry, &at)) return false;
    const SWarCellXZ c = WorldToCell(at.x, at.z);
    *cx = c.x;
    *cz = c.z;
    return true;
}

bool CWarHeikiManager::IsEntryOfKind(int entry, int kind) const { return IsInUse(entry) && GetKind(entry) == kind; }

int CWarHeikiManager::FindKindOnCell(int kind, int cx, int cz, int side) const {
    for (int i = 0; i < kEntries; ++i) {
        int x = 0;
        int z = 0;
        // The kind test comes first because it also proves the entry is in use, which the record
        // row and the position need.
        if (!IsEntryOfKind(i, kind) || (side != kHeikiAnySide && HeikiRowSide(i) != side) || !CellOfEntry(i, &x, &z)) continue;
        if (x == cx && z == cz) return i;
    }
    return -1;
}

// The side comes from the battle index here, not from the owner in the record row as in the other
// queries. Clamping keeps the square on the stage: for cx 1 it spans x 0 to 4.
bool CWarHeikiManager::IsHeikiNear(int cx, int cz, int side) const {
    if (side != 0 && side != 1) return false;
    const int x0 = std::max(cx - kHeikiNearCells, 0);
    const int x1 = std::min(cx + kHeikiNearCells, HeikiCellsX() - 1);
    const int z0 = std::max(cz - kHeikiNearCells, 0);
    const int z1 = std::min(cz + kHeikiNearCells, HeikiCellsZ() - 1);
    for (int i = 0; i < kEntries; ++i) {
        int x = 0;
        int z = 0;
        if (EntrySide(i) != side || !CellOfEntry(i, &x, &z)) continue;
        if (x >= x0 && x <= x1 && z >= z0 && z <= z1) return true;
    }
    return false;
}

bool CWarHeikiManager::IsWallRampCell(int cx, int cz, int side, float* facing) const {
    if (IsHeikiNear(cx, cz, side) || HeikiCellKind(cx, cz) != kHeikiCellRampGround) return false;
    float f = 0.0f;
    // The wall must begin exactly three cells away, because a ramp covers its own cell and the two
    // ahead and must end against it. With the ramp cell at (10, 10), a wall at (10, 7) and none at
    // (10, 8), the facing is pi, towards -z. A wall that already begins at two cells leaves no
    // room and the direction is passed over.
    if (cz > 2 && HeikiIsWall(cx, cz - 3) && !HeikiIsWall(cx, cz - 2)) {
        f = kHeikiPi;
    } else if (cz + 3 < HeikiCellsZ() && HeikiIsWall(cx, cz + 3) && !HeikiIsWall(cx, cz + 2)) {
        f = 0.0f;
    } else if (cx > 2 && HeikiIsWall(cx - 3, cz) && !HeikiIsWall(cx - 2, cz)) {
        f = -kHeikiHalfPi;
    } else if (cx + 3 < HeikiCellsX() && HeikiIsWall(cx + 3, cz) && !HeikiIsWall(cx + 2, cz)) {
        f = kHeikiHalfPi;
    } else {
        return false;
    }
    // Written only on success, so a caller can ask for one side after the other with the same
    // variable.
    if (facing != nullptr) *facing = f;
    return true;
}

// Looser than IsWallRampCell: a wall anywhere within three cells along either axis is enough, at
// whatever distance and without a facing. The exact ramp cell for such a spot comes from
// FindWallRampPlacement.
bool CWarHeikiManager::IsWallRampSite(int cx, int cz, int side) const {
    if (!IsCellInBattleArea(cx, cz) || IsHeikiNear(cx, cz, side) || HeikiCellKind(cx, cz) != kHeikiCellRampGround) return false;
    for (int d = -3; d <= 3; ++d) {
        if (HeikiIsWall(cx + d, cz) || HeikiIsWall(cx, cz + d)) return true;
    }
    return false;
}

bool FindWallRampPlacement(int cx, int cz, float* facing, int* rampX, int* rampZ) {
    if (HeikiCellKind(cx, cz) != kHeikiCellRampGround) return false;
    constexpr int kDx[4] = {0, 0, -1, 1};
    constexpr int kDz[4] = {-1, 1, 0, 0};
    constexpr float kFacing[4] = {kHeikiPi, 0.0f, -kHeikiHalfPi, kHeikiHalfPi};
    // The distance is the outer loop, so the nearest wall wins whatever its direction; at equal
    // distance the order is -z, +z, -x, +x, as in IsWallRampCell.
    for (int i = 1; i <= 3; ++i) {
        for (int d = 0; d < 4; ++d) {
            const int wx = cx + kDx[d] * i;
            const int wz = cz + kDz[d] * i;
            if (!HeikiOnStage(wx, wz)) continue;
            if (!HeikiIsWall(wx, wz) || HeikiIsWall(cx + kDx[d] * (i - 1), cz + kDz[d] * (i - 1))) continue;
            if (facing != nullptr) *facing = kFacing[d];
            // Steps back three cells from the wall, not from the click. A click on (10, 10) with a
            // wall at (10, 9) gives the ramp cell (10, 12) facing pi, so the ramp covers z 12 to
            // 10 and ends at the wall.
            if (rampX != nullptr) *rampX = wx - kDx[d] * 3;
            if (rampZ != nullptr) *rampZ = wz - kDz[d] * 3;
            return true;
        }
    }
    return false;
}

bool CWarHeikiManager::GetWallRampFootprint(int entry, SHeikiCellRect* out) const {
    int cx = 0;
    int cz = 0;
    if (!IsEntryOfKind(entry, kHeikiWallRamp) || !CellOfEntry(entry, &cx, &cz)) return false;
    // The weapon's own cell is the foot of the ramp, and the footprint grows two cells the way it
    // faces. From (10, 10) facing -z it is x 10, z 8 to 10. The low end is moved for -z and -x and
    // the high end for +z and +x, so x0 <= x1 and z0 <= z1 hold for the range tests of the
    // callers.
    SHeikiCellRect r{cx, cz, cx, cz};
    switch (HeikiRampAxis(HeikiRowAngle(entry))) {
    case 0: r.z1 = cz + 2; break;
    case 1: r.x1 = cx + 2; break;
    case 2: r.z0 = cz - 2; break;
    default: r.x0 = cx - 2; break;
    }
    if (out != nullptr) *out = r;
    return true;
}

int CWarHeikiManager::FindWallRampByFootprint(int cx, int cz, int side) const {
    for (int i = 0; i < kEntries; ++i) {
        SHeikiCellRect r{};
        if (!GetWallRampFootprint(i, &r)) continue;
        if (side != kHeikiAnySide && HeikiRowSide(i) != side) continue;
        if (cx >= r.x0 && cx <= r.x1 && cz >= r.z0 && cz <= r.z1) return i;
    }
    return -1;
}

// Matches the foot cell alone, unlike FindWallRampByFootprint, which accepts all three cells.
bool CWarHeikiManager::FindWallRampAt(int cx, int cz, int side, float* facing) const {
    for (int i = 0; i < kEntries; ++i) {
        int x = 0;
        int z = 0;
        if (!IsEntryOfKind(i, kHeikiWallRamp) || HeikiRowSide(i) != side || !CellOfEntry(i, &x, &z)) continue;
        if (x != cx || z != cz) continue;
        if (facing != nullptr) *facing = HeikiRowAngle(i);
        return true;
    }
    return false;
}

// Slopes the height in a straight line from the foot of the ramp to the ground one cell beyond its
// upper end. The search does not stop at a match, so where footprints overlap the highest index
// decides; height stays untouched when no ramp of the side holds the point.
bool CWarHeikiManager::GetWallRampHeight(int side, float x, float z, float* height) const {
    const SWarCellXZ c = WorldToCell(x, z);
    const CStageDesc& desc = GetStageDesc();
    bool found = false;
    for (int i = 0; i < kEntries; ++i) {
        SHeikiCellRect r{};
        if (!GetWallRampFootprint(i, &r) || HeikiRowSide(i) != side) continue;
        if (c.x < r.x0 || c.x > r.x1 || c.z < r.z0 || c.z > r.z1) continue;
        const SWarVec4 low = CellToWorldFlat(r.x0, r.z0);
        const SWarVec4 high = CellToWorldFlat(r.x1, r.z1);
        // hA belongs to the low-coordinate end and hB to the high one, whichever of them is the
        // foot. The switch replaces the end the ramp faces with the ground one cell further on,
        // where the wall stands; otherwise the slope would stop at the level of the ground before
        // it.
        float hA = GetGroundHeight(low.x, low.z);
        float hB = GetGroundHeight(high.x, high.z);
        switch (HeikiRampAxis(HeikiRowAngle(i))) {
        case 0: hB = GetGroundHeight(high.x, high.z + desc.cellDepth); break;
        case 1: hB = GetGroundHeight(high.x + desc.cellWidth, high.z); break;
        case 2: hA = GetGroundHeight(low.x, low.z - desc.cellDepth); break;
        default: hA = GetGroundHeight(low.x - desc.cellWidth, low.z); break;
        }
        const bool alongZ = r.z1 != r.z0;
        // The half cell at both ends stretches the line over the full three cells, from outer edge
        // to outer edge. The middle of the second cell therefore gives t = 1.5 / 3 = 0.5, halfway
        // between hA and hB.
        const float from = alongZ ? low.z - desc.cellDepth * 0.5f : low.x - desc.cellWidth * 0.5f;
        const float to = alongZ ? high.z + desc.cellDepth * 0.5f : high.x + desc.cellWidth * 0.5f;
        const float at = alongZ ? z : x;
        const float t = to != from ? (at - from) / (to - from) : 0.0f;
        if (height != nullptr) *height = hA + (hB - hA) * t;
        found = true;
    }
    return found;
}

// The top is the first cell past the footprint, three from the foot: a ramp at (10, 10) facing -z
// has its top at (10, 7). IsOnWallRampOfSide relies on this cell as the way off the ramp.
bool CWarHeikiManager::GetWallRampTop(int entry, SWarVec4* out) const {
    SHeikiCellRect r{};
    if (!GetWallRampFootprint(entry, &r)) return false;
    SWarVec4 top{};
    switch (HeikiRampAxis(HeikiRowAngle(entry))) {
    case 0: top = CellToWorld(r.x1, r.z1 + 1); break;
    case 1: top = CellToWorld(r.x1 + 1, r.z0); break;
    case 2: top = CellToWorld(r.x1, r.z0 - 1); break;
    default: top = CellToWorld(r.x0 - 1, r.z1); break;
    }
    if (out != nullptr) *out = top;
    return true;
}

// Works from a cell where a ramp could stand, with no ramp needed there. Either side will do,
// since a weapon near the cell rules it out just for its own side and the facing depends on the
// walls alone.
bool CWarHeikiManager::GetWallRampTopForCell(const SWarVec4& at, SWarVec4* out) const {
    const SWarCellXZ c = WorldToCell(at.x, at.z);
    float facing = 0.0f;
    if (!IsWallRampCell(c.x, c.z, 0, &facing) && !IsWallRampCell(c.x, c.z, 1, &facing)) return false;
    SWarVec4 top{};
    switch (HeikiRampAxis(facing)) {
    case 0: top = CellToWorld(c.x, c.z + 3); break;
    case 1: top = CellToWorld(c.x + 3, c.z); break;
    case 2: top = CellToWorld(c.x, c.z - 3); break;
    default: top = CellToWorld(c.x - 3, c.z); break;
    }
    if (out != nullptr) *out = top;
    return true;
}

// Judges a move from cellA to cellB, so the order of the cells matters. A ramp is entered at its
// foot and left at its top: with the foot at (10, 10) and the top at (10, 7), (10, 11) to (10, 10)
// and (10, 8) to (10, 7) pass, while (10, 7) to (10, 8) does not. Whether the cells are neighbours
// is not tested.
bool CWarHeikiManager::IsOnWallRampOfSide(int cellA, int cellB, int side) const {
    const SWarCellXZ a = CellIndexToCell(cellA);
    const SWarCellXZ b = CellIndexToCell(cellB);
    const int ra = FindWallRampByFootprint(a.x, a.z, kHeikiAnySide);
    const int rb = FindWallRampByFootprint(b.x, b.z, kHeikiAnySide);
    if (ra < 0 && rb < 0) return false;
    // Both are valid here, as the pair of -1 has already returned; the row lookup depends on that
    // order. Moves inside one ramp pass in either direction.
    if (ra == rb) return HeikiRowSide(ra) == side;
    if (ra < 0) {
        int x = 0;
        int z = 0;
        return HeikiRowSide(rb) == side && CellOfEntry(rb, &x, &z) && x == b.x && z == b.z;
    }
    if (rb < 0) {
        SWarVec4 top{};
        if (HeikiRowSide(ra) != side || !GetWallRampTop(ra, &top)) return false;
        const SWarCellXZ t = WorldToCell(top.x, top.z);
        return t.x == b.x && t.z == b.z;
    }
    // The cells lie on two different ramps; crossing from one to the other is refused even when
    // both belong to the side.
    return false;
}

SWarVec4 CWarHeikiManager::GetWallRampFigurePosition(int entry) const {
    SWarVec4 at{};
    if (!GetPosition(entry, &at)) return at;
    const float a = HeikiRowAngle(entry);
    // Facing 0 points along +z, hence sine for x and cosine for z: a facing of half pi moves the
    // figure 465 along +x. The height stays that of the weapon's own position.
    at.x += std::sin(a) * kRampFigureAhead;
    at.z += std::cos(a) * kRampFigureAhead;
    return at;
}

// Chooses among the cells Reset listed, without asking whether a weapon is near. Without an area
// grid each zone is -1 and nothing qualifies.
SHeikiCell CWarHeikiManager::PickWallRampCell() const {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    const CBattle& battle = GetBattleRecord();
    std::vector<SHeikiCell> found;
    for (int i = 0; i < wallRampCount; ++i) {
        const SHeikiCell c = wallRampCells[static_cast<std::size_t>(i)];
        const int area = grid != nullptr ? grid->GetCellAreaAt(c.x, c.z) : -1;
        const int zone = grid != nullptr && area >= 0 ? grid->GetAreaZone(area) : -1;
        if (zone == 0 || (zone >= 1 && zone <= 4 && battle_field::GetZoneKind(battle, static_cast<unsigned>(zone)) == 5)) {
            found.push_back(c);
        }
    }
    if (found.empty()) return {};
    // A random number is drawn only when there is a candidate, so an empty result leaves the
    // battle's random sequence where it was.
    return found[static_cast<std::size_t>(GetBattleRandom().Below(static_cast<int>(found.size())))];
}

bool CWarHeikiManager::PickWallRampCellBetweenAreas(int areaA, int areaB, int side, SHeikiCell* out) const {
    const CWarAreaGrid* grid = GetWarAreaGrid();
    if (grid == nullptr) return false;
    std::vector<SHeikiCell> found;
    for (int i = 0; i < wallRampCount; ++i) {
        const SHeikiCell c = wallRampCells[static_cast<std::size_t>(i)];
        float facing = 0.0f;
        if (!IsWallRampCell(c.x, c.z, side, &facing) || grid->GetCellAreaAt(c.x, c.z) != areaA) continue;
        // Rounding turns the sine and cosine of an axis facing into exactly -1, 0 or 1; a plain
        // cast would cut 0.99999 down to 0. Facing -half pi gives ax = c.x - 3 and az = c.z, the
        // wall cell the ramp would lead to, and that cell must lie in areaB.
        const int ax = c.x + static_cast<int>(std::lround(std::sin(facing))) * 3;
        const int az = c.z + static_cast<int>(std::lround(std::cos(facing))) * 3;
        if (grid->GetCellAreaAt(ax, az) == areaB) found.push_back(c);
    }
    if (found.empty()) return false;
    if (out != nullptr) *out = found[static_cast<std::size_t>(GetBattleRandom().Below(static_cast<int>(found.size())))];
    return true;
}

bool CWarHeikiManager::FindGateRamAt(int cx, int cz, int side, float* facing) const {
    const int i = FindKindOnCell(kHeikiGateRam, cx, cz, side);
    if (i >= 0 && facing != nullptr) *facing = HeikiRowAngle(i);
    return i >= 0;
}

// Looks the part up from the ram's cell at each call, so no link between ram and gate has to be
// kept. -1 also when there is no gate manager.
int CWarHeikiManager::GetGateRamPart(int entry) const {
    int x = 0;
    int z = 0;
    const CWarGateManager* gates = GetWarGateManager();
    if (gates == nullptr || !IsEntryOfKind(entry, kHeikiGateRam) || !CellOfEntry(entry, &x, &z)) return -1;
    return gates->FindAdjacentPart(x, z);
}

bool CWarHeikiManager::IsVolleyWeaponAt(int cx, int cz, int side) const { return FindKindOnCell(kHeikiVolley, cx, cz, side) >= 0; }

bool CWarHeikiManager::FindThrowerAt(int cx, int cz, int side, float* facing) const {
    const int i = FindKindOnCell(kHeikiThrower, cx, cz, side);
    if (i >= 0 && facing != nullptr) *facing = HeikiRowAngle(i);
    return i >= 0;
}

bool CWarHeikiManager::GetThrowerPose(int cx, int cz, SWarVec4* position, SWarVec4* point) const {
    for (int i = 0; i < kEntries; ++i) {
        int x = 0;
        int z = 0;
        SWarVec4 at{};
        if (!IsEntryOfKind(i, kHeikiThrower) || !CellOfEntry(i, &x, &z) || x != cx || z != cz || !GetPosition(i, &at)) continue;
        if (position != nullptr) *position = at;
        if (point != nullptr) *point = at;
        return true;
    }
    return false;
}

bool CWarHeikiManager::IsFixedWeaponAt(int cx, int cz) const {
    for (int i = 0; i < kEntries; ++i) {
        int x = 0;
        int z = 0;
        const int kind = IsInUse(i) ? GetKind(i) : -1;
        // Relies on kinds 26 to 28 being consecutive; the -1 of a free entry falls below the
        // range.
        if (kind < kHeikiFixedThrower || kind > kHeikiFixedStriker || !CellOfEntry(i, &x, &z)) continue;
        if (x == cx && z == cz) return true;
    }
    return false;
}

// Measures the wall in each of the four directions and faces away from the longest run. kFacing
// therefore holds the opposite of each direction: a run towards +x gives -half pi, towards -x.
float CWarHeikiManager::GetFixedWeaponFacing(int cx, int cz) const {
    constexpr int kDx[4] = {1, -1, 0, 0};
    constexpr int kDz[4] = {0, 0, 1, -1};
    constexpr float kFacing[4] = {-kHeikiHalfPi, kHeikiHalfPi, kHeikiPi, 0.0f};
    int run[4] = {};
    for (int d = 0; d < 4; ++d) {
        // Ten means that no open cell was met within nine. Cells off the stage do not end a run,
        // so a direction that leaves the stage behind unbroken wall also keeps the ten.
        run[d] = kHeikiFacingRun + 1;
        for (int k = 1; k <= kHeikiFacingRun; ++k) {
            const int x = cx + kDx[d] * k;
            const int z = cz + kDz[d] * k;
            if (HeikiOnStage(x, z) && !HeikiIsWall(x, z)) {
                run[d] = k;
                break;
            }
        }
    }
    // Starting at nine leaves out the directions marked ten. With open cells first met at 5, 1, 1
    // and 10 steps, the 5 towards +x wins and the weapon faces -x. Ties go to the earlier
    // direction, and if all four are ten the result is 0.
    for (int c = kHeikiFacingRun; c >= 0; --c) {
        for (int d = 0; d < 4; ++d) {
            if (run[d] == c) return kFacing[d];
        }
    }
    return 0.0f;
}

int CWarHeikiManager::FindAtCell(int cx, int cz) const {
    for (int i = 0; i < kEntries; ++i) {
        int x = 0;
        int z = 0;
        if (CellOfEntry(i, &x, &z) && x == cx && z == cz) return i;
    }
    return -1;
}

bool CWarHeikiManager::IsPointInReach(int entry, float x, float z, float radius) const {
    SWarVec4 at{};
    if (!GetPosition(entry, &at)) return false;
    // Other weapons are a circle around their position, 500 wider than the given radius; a ramp
    // uses its footprint and the bare radius.
    if (GetKind(entry) != kHeikiWallRamp) return GetGroundDistance(x, z, at.x, at.z) < radius + kHeikiReachMargin;
    SHeikiCellRect r{};
    if (!GetWallRampFootprint(entry, &r)) return false;
    const CStageDesc& desc = GetStageDesc();
    // Cell n spans n to n + 1 cell widths, hence the + 1 at the far edges. The edges are cut to
    // whole units.
    const auto x0 = static_cast<float>(static_cast<int>(static_cast<float>(r.x0) * desc.cellWidth));
    const auto x1 = static_cast<float>(static_cast<int>(static_cast<float>(r.x1 + 1) * desc.cellWidth));
    const auto z0 = static_cast<float>(static_cast<int>(static_cast<float>(r.z0) * desc.cellDepth));
    const auto z1 = static_cast<float>(static_cast<int>(static_cast<float>(r.z1 + 1) * desc.cellDepth));
    // Together with the corner test below this makes a rectangle with rounded corners. For radius
    // 100, a point 80 past a corner on both axes passes this box, but its distance of about 113
    // fails at the corner.
    if (x < x0 - radius || x > x1 + radius || z < z0 - radius || z > z1 + radius) return false;
    if ((x >= x0 && x <= x1) || (z >= z0 && z <= z1)) return true;
    const float cornerX = x < x0 ? x0 : x1;
    const float cornerZ = z < z0 ? z0 : z1;
    return GetGroundDistance(x, z, cornerX, cornerZ) < radius;
}

bool CWarHeikiManager::IsUnitInReach(const CWarUnit* unit, int entry) const {
    if (unit == nullptr) return false;
    float p[4];
    GetWarUnitPosition(unit, p);
    return IsPointInReach(entry, p[0], p[2], GetWarUnitReach(unit));
}

bool CWarHeikiManager::HitTestRay(int entry, const float origin[3], const float direction[3], float* distance) const {
    SWarVec4 at{};
    if (!GetPosition(entry, &at)) return false;
    float d = 1000000.0f;
    const bool hit = RayHitsUprightCylinder(&d, kHeikiPickRadius, kHeikiPickHeight, vhgl::S_VECTOR4{origin[0], origin[1], origin[2], 1.0f},
                                            vhgl::S_VECTOR4{direction[0], direction[1], direction[2], 0.0f}, vhgl::S_VECTOR4{at.x, at.y, at.z, 1.0f});
    // Written on a miss too, so the distance means something only when the result is true. For a
    // free entry it is not written at all.
    if (distance != nullptr) *distance = d;
    return hit;
}
