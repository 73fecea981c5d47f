// The battle field's grid (see war_field_grid.h).
#include "battle/war_field_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/war_ai_objects.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_grid.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_stage.h"
#include "data/chikei.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

namespace gridButai = battle_butai_field;

constexpr int kGridStageCount = 90;
constexpr int kGridTerrainCount = 40;
constexpr int kGridWater = 7;
// Terrain id that stays passable on stage kind 27 even when its blocked byte is set (see
// IsCellBlocked).
constexpr int kGridFreeOn27 = 15;
constexpr int kGridStart0 = 16;
constexpr int kGridStart1 = 17;
constexpr int kGridGateFirst = 26;
constexpr int kGridGateLast = 29;
// FindFreeSpotNear walks rings 0 to 19, so cell offsets run from -19 to 19. Adding 20 to an offset
// keeps the index into its 41 by 41 visited table from going negative; raising the ring count
// widens the table with it.
constexpr int kGridFreeRings = 20;
constexpr int kGridRingSpan = 2 * kGridFreeRings + 1;
constexpr int kGridRadius = 875;
constexpr int kGridRadiusSquared = kGridRadius * kGridRadius;
constexpr int kGridCameraReach = 7;
constexpr float kGridCameraFar = 2000.0f;
constexpr float kGridCameraLift = 100.0f;
constexpr float kGridCameraFade = 400.0f;
constexpr int kGridAreaFirst = 80;
constexpr int kGridAreaLast = 175;
constexpr float kGridDegrees = 57.29578f;
constexpr float kGridFreeMargin = 0.7f;
constexpr float kGridTwoPi = 2.0f * std::numbers::pi_v<float>;

// The stage grid in brief: world origin, cell size and cell count, on x and z.
struct SGrid {
    float ox;
    float oz;
    float sx;
    float sz;
    int nx;
    int nz;
};

// Built from the stage description at each call, so no size from an earlier stage is kept here.
SGrid Grid() {
    const CStageDesc& desc = GetStageDesc();
    return {desc.originX, desc.originZ, desc.cellWidth, desc.cellDepth, static_cast<int>(desc.cellsX),
            static_cast<int>(desc.cellsZ)};
}

// Turns a world coordinate into a cell number clamped to the grid. With origin -100, size 50 and
// 10 cells, 30 gives 2.6 and so cell 2, while 400 gives 10 and so the last cell, 9. A zero size or
// an empty axis gives 0.
int CellOnAxis(float v, float origin, float size, int count) {
    const float cell = size != 0.0f ? (v - origin) / size : 0.0f;
    // Written as a negated test so that a NaN also ends in cell 0 and does not reach the integer
    // cast.
    if (!(cell > 0.0f)) return 0;
    // The far edge and beyond name the last cell, never the next row's first.
    if (cell >= static_cast<float>(count)) return std::max(count - 1, 0);
    return std::clamp(static_cast<int>(cell), 0, std::max(count - 1, 0));
}

bool IsOnGrid(int cx, int cz) {
    const SGrid g = Grid();
    return cx >= 0 && cz >= 0 && cx < g.nx && cz < g.nz;
}

const CChikei* TerrainOfCell(int cx, int cz) { return IsOnGrid(cx, cz) ? GetStageCell(cx, cz) : nullptr; }

int TerrainIdOf(const CChikei* terrain) { return terrain != nullptr ? chikei_field::GetTerrainId(*terrain) : -1; }

bool IsInLargeBlockArea(int cx, int cz) {
    const CWarBlockAreas* areas = GetWarBlockAreas();
    return areas != nullptr && areas->IsInLargeArea(cx, cz);
}

float Length2(float x, float z) { return std::sqrt(x * x + z * z); }

// The bound of the cell range of CollectCellsInRadius on one axis.
int RangeLow(int v, int s, int n) {
    // Both bounds are pinned the same way off the grid. A circle wholly before or beyond the axis
    // gets equal low and high values, and the half-open loop in CollectCellsInRadius then runs
    // zero times.
    if (v <= 0) return 0;
    if (n * s <= v) return n - 1;
    // Rounds to the nearest cell border: with s 100, v 430 gives 4 and v 450 gives 5.
    return (v + s / 2) / s;
}
int RangeHigh(int v, int s, int n) {
    if (v <= 0) return 0;
    if (n * s <= v) return n - 1;
    // Takes off half a cell before dividing: with s 100, v 430 gives 3 and v 480 gives 4. The
    // caller treats the result as exclusive.
    return (v - s / 2) / s;
}

}  // namespace

// ---- conversions ----

SWarCellXZ WorldToCell(float x, float z) {
    // Points outside the grid are clamped to the nearest edge cell, so the functions taking world
    // points answer for that edge cell and do not report an off-grid point.
    const SGrid g = Grid();
    return {CellOnAxis(x, g.ox, g.sx, g.nx), CellOnAxis(z, g.oz, g.sz, g.nz)};
}

int WorldToCellIndex(float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    return CellIndexOf(c.x, c.z);
}

// Row-major index without a range check: with 100 cells on x, cell (3, 2) is 203, but so is (103,
// 1). Callers that may hold an off-grid cell have to test it first, as GetCellMark does.
int CellIndexOf(int cx, int cz) { return cx + cz * Grid().nx; }

SWarCellXZ CellIndexToCell(int index) {
    // The floor of 1 avoids a division by zero on an empty grid. Through the unsigned cast a
    // negative index becomes a huge one, whose row fails the later IsOnGrid test instead of giving
    // a negative remainder.
    const auto nx = static_cast<unsigned>(std::max(Grid().nx, 1));
    const auto u = static_cast<unsigned>(index);
    return {static_cast<int>(u % nx), static_cast<int>(u / nx)};
}

// Gives the cell's centre, with y 0: origin -100 and size 50 put cell 2 at 25. The axes are
// handled apart, and one that is off the grid keeps world coordinate 0, which is not the grid's
// origin.
SWarVec4 CellToWorldFlat(int cx, int cz) {
    const SGrid g = Grid();
    SWarVec4 p{0.0f, 0.0f, 0.0f, 1.0f};
    if (cx >= 0 && cx < g.nx) p.x = (static_cast<float>(cx) + 0.5f) * g.sx + g.ox;
    if (cz >= 0 && cz < g.nz) p.z = (static_cast<float>(cz) + 0.5f) * g.sz + g.oz;
    return p;
}

SWarVec4 CellToWorld(int cx, int cz) {
    SWarVec4 p = CellToWorldFlat(cx, cz);
    p.y = GetTerrainHeightAt(p.x, p.z);
    return p;
}

SWarVec4 CellIndexToWorld(int index) {
    const SWarCellXZ c = CellIndexToCell(index);
    return CellToWorld(c.x, c.z);
}

// ---- terrain ----

const CChikei* GetTerrainAt(float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    return TerrainOfCell(c.x, c.z);
}

int GetTerrainId(int index) {
    const SWarCellXZ c = CellIndexToCell(index);
    return GetTerrainIdAtCell(c.x, c.z);
}

int GetTerrainIdAtCell(int cx, int cz) {
    const int id = TerrainIdOf(TerrainOfCell(cx, cz));
    // Ids of 40 and above are reported like a missing terrain, so callers get -1 or an id below
    // 40.
    return id < kGridTerrainCount ? id : -1;
}

int GetGroundClass(int index) {
    const SWarCellXZ c = CellIndexToCell(index);
    const CChikei* terrain = TerrainOfCell(c.x, c.z);
    // No terrain is -1, distinct from the real class 0 that IsClearOfGroundClass0 looks for.
    return terrain != nullptr ? chikei_field::GetGroundClass(*terrain) : -1;
}

int GetGroundClassAt(float x, float z) {
    const CChikei* terrain = GetTerrainAt(x, z);
    return terrain != nullptr ? chikei_field::GetGroundClass(*terrain) : -1;
}

int GetFootingClass(int index) {
    const SWarCellXZ c = CellIndexToCell(index);
    const CChikei* terrain = TerrainOfCell(c.x, c.z);
    return terrain != nullptr ? chikei_field::GetFootingClass(*terrain) : -1;
}

int GetTerrainMoveCostAt(float x, float z) {
    const CChikei* terrain = GetTerrainAt(x, z);
    // Without terrain the cost is 0, not the -1 of the class getters.
    return terrain != nullptr ? chikei_field::GetMoveCost(*terrain) : 0;
}

// The battle area is a rectangle centred on the grid: 100 cells with a width of 60 leave cells 20
// to 79. A stage id outside the table gives false for any cell, which makes IsCellBlocked refuse
// the whole field.
bool IsCellInBattleArea(int cx, int cz) {
    const int stage = battle_field::GetStageId(GetBattleRecord());
    if (stage < 0 || stage >= kGridStageCount) return false;
    const CBattleStage& record = GetGameData().battleStages[static_cast<std::size_t>(stage)];
    const int w = battle_stage_field::GetAreaWidth(record);
    const int d = battle_stage_field::GetAreaDepth(record);
    const SGrid g = Grid();
    const int x0 = (g.nx - w) / 2;
    const int z0 = (g.nz - d) / 2;
    return cx >= x0 && cx < x0 + w && cz >= z0 && cz < z0 + d;
}

bool IsCellBlocked(int cx, int cz) {
    if (!IsOnGrid(cx, cz) || !IsCellInBattleArea(cx, cz)) return true;
    const CChikei* terrain = TerrainOfCell(cx, cz);
    const bool blockedByte = terrain != nullptr && chikei_field::GetBlocked(*terrain) != 0;
    // On other stage kinds the terrain's byte alone decides. On kind 27 the large block areas are
    // tested first, so terrain 15 inside one is still blocked; outside them it is exempt from the
    // byte.
    if (!IsBattleStageKind27()) return blockedByte;
    if (IsInLargeBlockArea(cx, cz)) return true;
    return blockedByte && TerrainIdOf(terrain) != kGridFreeOn27;
}

bool IsBlockedAt(float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    return IsCellBlocked(c.x, c.z);
}

bool IsCellIndexBlocked(int index) {
    const SWarCellXZ c = CellIndexToCell(index);
    return IsCellBlocked(c.x, c.z);
}

int GetCellMark(int cx, int cz) {
    if (!IsOnGrid(cx, cz)) return 0;
    return battle_field::GetCellMark(GetBattleRecord(), CellIndexOf(cx, cz));
}

int GetCellMarkByIndex(int index) {
    const SGrid g = Grid();
    if (index < 0 || index >= g.nx * g.nz) return 0;
    return battle_field::GetCellMark(GetBattleRecord(), index);
}

int GetCellMarkAt(float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    return GetCellMark(c.x, c.z);
}

bool IsCellMarkedAt(float x, float z) { return GetCellMarkAt(x, z) != 0; }

// Looks for a marked cell of the battle area whose centre lies closer than r. The point's own cell
// gets no special treatment: with r 100 and cells of 250 it is the one cell tried, and it counts
// only if its centre is within 100. A radius of 0 finds nothing.
bool HasMarkedCellNear(float r, float x, float z) {
    if (r < 0.0f) return false;
    const SGrid g = Grid();
    const SWarCellXZ c = WorldToCell(x, z);
    const int n = g.sx != 0.0f ? static_cast<int>(r / g.sx) : 0;
    const int m = g.sz != 0.0f ? static_cast<int>(r / g.sz) : 0;
    // A range whose lower end falls below 0 is not walked at all.
    if (c.x - n < 0 || c.z - m < 0) return false;
    for (int i = c.x - n; i <= c.x + n; ++i) {
        for (int k = c.z - m; k <= c.z + m; ++k) {
            if (!IsCellInBattleArea(i, k)) continue;
            const SWarVec4 centre = CellToWorldFlat(i, k);
            if (GetGroundDistance(centre.x, centre.z, x, z) < r && IsCellMarkedAt(centre.x, centre.z)) return true;
        }
    }
    return false;
}

int GetHeightLevel(float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    return GetCellLevel(c.x, c.z);
}

// ---- heights ----

float GetTerrainTopHeight(float x, float z) { return std::max(GetTerrainHeightAt(x, z), GetTerrainCellHeight(x, z)); }

// A wall ramp's platform would lift the unit; no siege weapon stands before the siege weapons
// are built, so the ground is the stage's.
float GetWarUnitGroundHeight(const CWarUnit* unit) {
    if (unit == nullptr) return 0.0f;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return GetGroundHeight(p[0], p[2]);
}

// The unit's own position is not read; the pointer only chooses between the ground height at the
// point and 0.
float GetUnitGroundHeightAt(const CWarUnit* unit, float x, float z) { return unit != nullptr ? GetGroundHeight(x, z) : 0.0f; }

// Lowest camera height at a point: 100 above the terrain top, raised near water. On water the
// water height plus 100 is returned; elsewhere that height falls with the distance to the nearest
// water or terrain 26 to 29, and the higher of the two values wins.
float GetBattleCameraFloor(float x, float z) {
    const SGrid g = Grid();
    const SWarCellXZ c = WorldToCell(x, z);
    const float base = GetTerrainTopHeight(x, z) + kGridCameraLift;
    const CWarField* root = GetWarField();
    const float water = (root != nullptr ? root->waterLevel : 0.0f) + kGridCameraLift;
    // The area grid has its own origin at cell (80, 80) and covers 96 cells on each axis, so the
    // range test must come before the flags are read with the shifted indexes.
    if (HasWarAreaGrid() && c.x >= kGridAreaFirst && c.x <= kGridAreaLast && c.z >= kGridAreaFirst && c.z <= kGridAreaLast &&
        GetWarAreaCellFlags(c.x - kGridAreaFirst, c.z - kGridAreaFirst) != 0)
        return water;
    if (GetTerrainIdAtCell(c.x, c.z) == kGridWater) return water;
    // Distances from the point within the grid: the origin is taken off as the cells are.
    const float lx = x - g.ox;
    const float lz = z - g.oz;
    // Starting value when no such cell is found within 7 cells; it also caps the distance, so the
    // water height is lowered by at most 1600.
    float taken = kGridCameraFar;
    for (int dx = -kGridCameraReach; dx <= kGridCameraReach; ++dx) {
        for (int dz = -kGridCameraReach; dz <= kGridCameraReach; ++dz) {
            const int i = c.x + dx;
            const int k = c.z + dz;
            if (k < 0 || k > 255) continue;
            const int id = GetTerrainIdAtCell(i, k);
            if (id != kGridWater && (id < kGridGateFirst || id > kGridGateLast)) continue;
            float along = 0.0f;
            // Measures to the cell's near edge: the low edge for cells ahead, the high edge for
            // cells behind, nothing for the same row or column. With cells of 250 and the point at
            // 600, cell 4 is 400 away and cell 0 is 350. The two axes are added, so 300 and 400
            // make 700, not 500.
            if (dx > 0) along += static_cast<float>(i) * g.sx - lx;
            if (dx < 0) along += lx - static_cast<float>(i + 1) * g.sx;
            if (dz > 0) along += static_cast<float>(k) * g.sz - lz;
            if (dz < 0) along += lz - static_cast<float>(k + 1) * g.sz;
            taken = std::min(taken, along);
        }
    }
    // Within 400 the full water height holds, then it drops one for one: a water value of 600 with
    // water 900 away gives 600 - 500 = 100, used if the terrain value is lower.
    return std::max(base, water - std::max(taken - kGridCameraFade, 0.0f));
}

// ---- distances and angles ----

float GetGroundDistance(float x1, float z1, float x2, float z2) { return Length2(x2 - x1, z2 - z1); }

float GetWarUnitDistance(const CWarUnit* a, const CWarUnit* b) {
    if (a == nullptr || b == nullptr) return 0.0f;
    float pa[4];
    float pb[4];
    GetWarUnitPosition(a, pa);
    GetWarUnitPosition(b, pb);
    return GetGroundDistance(pa[0], pa[2], pb[0], pb[2]);
}

// Angle in radians from the +z axis, positive toward +x, within -pi to pi: (1, 0) gives pi/2 and
// (-1, 0) gives -pi/2. A vector of almost no length gives 0.
float GetDirectionAngle(float dx, float dz) {
    const float length = Length2(dx, dz);
    if (std::fabs(length) <= kWarEpsilon) return 0.0f;
    // The clamp keeps a quotient rounded just past 1 from turning acos into NaN.
    const float a = std::acos(std::clamp(dz / length, -1.0f, 1.0f));
    return dx < 0.0f ? -a : a;
}

float GetDirectionAngleBetween(const SWarVec4& from, const SWarVec4& to) { return GetDirectionAngle(to.x - from.x, to.z - from.z); }

bool IsInFrontOf(float facing, const SWarVec4& from, const SWarVec4& to) {
    // The facing vector is (sin, cos), matching GetDirectionAngle. A target exactly to the side or
    // on the same spot is not in front.
    return (to.x - from.x) * std::sin(facing) + (to.z - from.z) * std::cos(facing) > 0.0f;
}

float GetAngleToTarget(float facing, const SWarVec4& from, const SWarVec4& to) {
    const float vx = to.x - from.x;
    const float vz = to.z - from.z;
    const float length = Length2(vx, vz);
    if (length <= kWarEpsilon) return 0.0f;
    const float s = std::sin(facing);
    const float co = std::cos(facing);
    const float angle = std::acos(std::clamp((vx * s + vz * co) / length, -1.0f, 1.0f));
    // acos cannot tell the sides apart, so the cross product does, and the result covers a full
    // turn. Facing 0, a target toward +x is at 90 degrees and one toward -x at 270, where
    // GetDirectionAngle would give -90.
    return vx * co - vz * s < 0.0f ? kGridTwoPi - angle : angle;
}

float GetAngleBetween(const SWarVec4& o, const SWarVec4& a, const SWarVec4& b) {
    const float ax = a.x - o.x;
    const float az = a.z - o.z;
    const float bx = b.x - o.x;
    const float bz = b.z - o.z;
    const float la = Length2(ax, az);
    const float lb = Length2(bx, bz);
    if (la < kWarEpsilon || lb < kWarEpsilon) return 0.0f;
    const float angle = std::acos(std::clamp((ax * bx + az * bz) / (la * lb), -1.0f, 1.0f));
    // The turn runs from a to b, so their order matters: from +z to +x is 90 degrees, from +x to
    // +z 270.
    return bx * az - bz * ax < 0.0f ? kGridTwoPi - angle : angle;
}

float GetAngleToTargetDeg(float facing, const SWarVec4& from, const SWarVec4& to) {
    return GetAngleToTarget(facing, from, to) * kGridDegrees;
}

float GetAngleBetweenDeg(const SWarVec4& origin, const SWarVec4& a, const SWarVec4& b) {
    return GetAngleBetween(origin, a, b) * kGridDegrees;
}

// ---- searches ----

bool FindFreeSpotNear(float x, float z, const CWarUnit* unit, SWarVec4* out) {
    if (unit == nullptr) return false;
    const SWarCellXZ c = WorldToCell(x, z);
    std::array<bool, kGridRingSpan * kGridRingSpan> visited{};
    // The searching unit's size enters the spot test through this margin alone, at 0.7 of its
    // radius.
    const float margin = kGridFreeMargin * unit->radius;
    // Each pass walks the full square of side 2r + 1, and the visited table skips the inner cells
    // already tried, leaving the new ring. The search thus goes by ring and not by exact distance;
    // in ring 1 the corner (-1, -1) comes first. On failure out is left untouched.
    for (int r = 0; r < kGridFreeRings; ++r) {
        for (int dx = -r; dx <= r; ++dx) {
            for (int dz = -r; dz <= r; ++dz) {
                bool& seen = visited[static_cast<std::size_t>((dx + kGridFreeRings) * kGridRingSpan + dz + kGridFreeRings)];
                if (seen) continue;
                seen = true;
                const int i = c.x + dx;
                const int k = c.z + dz;
                if (!IsCellInBattleArea(i, k)) continue;
                const SWarVec4 centre = CellToWorld(i, k);
                if (!IsSpotFreeOfUnits(centre.x, centre.z, unit, -1, margin)) continue;
                if (out != nullptr) *out = centre;
                return true;
            }
        }
    }
    return false;
}

bool IsSpotFreeOfUnits(float x, float z, const CWarUnit* unit, int ignoreIndex, float margin) {
    if (unit == nullptr || IsBlockedAt(x, z)) return false;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return true;
    for (const CWarUnit* other : *table) {
        // The unit list is packed and ends at its first null.
        if (other == nullptr) break;
        if (other == unit) continue;
        // Passes over the unit of this index and the units whose formation leader it is;
        // FindFreeSpotNear turns this off with -1.
        if (ignoreIndex >= 0 && ignoreIndex < kWarUnitCount && other->record != nullptr &&
            (gridButai::GetIndex(*other->record) == ignoreIndex || gridButai::GetFormationLeader(*other->record) == ignoreIndex))
            continue;
        float p[3];
        GetWarUnitRecordPosition(other, p);
        // With a radius of 100 and a margin of 70, a spot 150 away is refused and one 200 away is
        // free.
        if (other->radius + margin > GetGroundDistance(p[0], p[2], x, z)) return false;
    }
    return true;
}

// Counts the cells whose low corner lies within 875 of the point and appends their indexes to the
// list, which is not emptied first. A null list gives the count alone.
int CollectCellsInRadius(std::vector<int>* list, float x, float z) {
    const SGrid g = Grid();
    const int a = static_cast<int>(g.sx);
    const int b = static_cast<int>(g.sz);
    // Cell sizes are cut to whole numbers here, so one below 1 would become a zero divisor in the
    // range bounds.
    if (a <= 0 || b <= 0) return 0;
    // The point within the grid: the origin is taken off as WorldToCell does.
    const float lx = x - g.ox;
    const float lz = z - g.oz;
    const int px = static_cast<int>(lx);
    const int pz = static_cast<int>(lz);
    const int x0 = RangeLow(px - kGridRadius, a, g.nx);
    const int x1 = RangeHigh(px + kGridRadius, a, g.nx);
    const int z0 = RangeLow(pz - kGridRadius, b, g.nz);
    const int z1 = RangeHigh(pz + kGridRadius, b, g.nz);
    int count = 0;
    for (int i = x0; i < x1; ++i) {
        for (int k = z0; k < z1; ++k) {
            const float ex = lx - static_cast<float>(i * a);
            const float ez = lz - static_cast<float>(k * b);
            if (ex * ex + ez * ez >= static_cast<float>(kGridRadiusSquared)) continue;
            if (list != nullptr) list->push_back(i + k * g.nx);
            ++count;
        }
    }
    return count;
}

bool IsClearOfGroundClass0(int cx, int cz) {
    const SWarVec4 centre = CellToWorld(cx, cz);
    std::vector<int> cells;
    CollectCellsInRadius(&cells, centre.x, centre.z);
    // An empty collection counts as clear.
    return std::none_of(cells.begin(), cells.end(), [](int index) { return GetGroundClass(index) == 0; });
}

bool IsClearOfGroundClass0At(float x, float z) {
    // The point is snapped to its cell, so points in the same cell share one answer.
    const SWarCellXZ c = WorldToCell(x, z);
    return IsClearOfGroundClass0(c.x, c.z);
}

bool FindSideStartPoint(int side, SWarVec4* out) {
    if (side != 0 && side != 1) return false;
    const SGrid g = Grid();
    const int marker = side == 0 ? kGridStart0 : kGridStart1;
    // Scans x on the outside and z within, so of several marker cells the one with the lowest x,
    // then the lowest z, is taken. Without one, out keeps its value.
    for (int cx = 0; cx < g.nx; ++cx) {
        for (int cz = 0; cz < g.nz; ++cz) {
            if (GetTerrainIdAtCell(cx, cz) != marker) continue;
            if (out != nullptr) *out = CellToWorld(cx, cz);
            return true;
        }
    }
    return false;
}
