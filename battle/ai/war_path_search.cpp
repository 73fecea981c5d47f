// The field's path search (see war_path_search.h).
#include "battle/ai/war_path_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_helpers.h"
#include "battle/war_unit.h"
#include "march/map_math.h"

namespace {

using namespace war_cell;
using namespace war_search;

constexpr int kSearchNoSide = 2;

// The element offset of each search direction's neighbour in the x-major cells.
constexpr std::array<std::int32_t, kWarSearchDirections.size()> kSearchStepOffsets = [] {
    std::array<std::int32_t, kWarSearchDirections.size()> offsets{};
    for (std::size_t d = 0; d < offsets.size(); ++d)
        offsets[d] = kWarSearchDirections[d][0] * kWarGridSize + kWarSearchDirections[d][1];
    return offsets;
}();

// An open cell: its key, the sum of its cost and estimate in the high half and the order it was
// opened in turned over in the low half, so that the smaller key is the smaller total and among
// equal totals the later opened; and the cell.
struct SSearchOpen {
    std::uint64_t key = 0;
    std::int32_t cell = 0;
};

std::uint64_t SearchKey(std::uint32_t total, std::uint32_t order) {
    return (static_cast<std::uint64_t>(total) << 32) | static_cast<std::uint32_t>(~order);
}

// The open cells of the running search (a search runs on the main thread, one at a time). No two
// keys are equal, so the cells come out in one order however the heap is arranged.
std::array<SSearchOpen, kWarGridCells> gSearchHeap{};
std::size_t gSearchHeapSize = 0;

// The entry rises from slot i toward the top to where it belongs.
void SearchRise(std::size_t i, SSearchOpen entry) {
    while (i > 0) {
        const std::size_t up = (i - 1) / 2;
        if (gSearchHeap[up].key < entry.key) break;
        gSearchHeap[i] = gSearchHeap[up];
        i = up;
    }
    gSearchHeap[i] = entry;
}

void SearchPush(SSearchOpen entry) { SearchRise(gSearchHeapSize++, entry); }

// The hole at the top goes down by the smaller child to the bottom row, and the last entry then
// rises from there into place: the last entry belongs near the bottom, so it seldom rises far, and
// the way down asks no question but which child is the smaller.
SSearchOpen SearchPop() {
    const SSearchOpen top = gSearchHeap[0];
    const std::size_t size = --gSearchHeapSize;
    if (size == 0) return top;
    const SSearchOpen last = gSearchHeap[size];
    std::size_t i = 0;
    for (std::size_t child = 1; child < size; child = 2 * i + 1) {
        const bool second = child + 1 < size && gSearchHeap[child + 1].key < gSearchHeap[child].key;
        child += second ? 1 : 0;
        gSearchHeap[i] = gSearchHeap[child];
        i = child;
    }
    SearchRise(i, last);
    return top;
}

// The world centres of the grid's columns and rows (as SWarCellCentres::Of gives them), kept while
// the stage's cell layout stays the same.
struct SSearchCentreTable {
    SWarCellCentres centres{};
    bool valid = false;
    std::array<std::int32_t, kWarGridSize> x{};
    std::array<std::int32_t, kWarGridSize> z{};
};
SSearchCentreTable gSearchCentres;

const SSearchCentreTable& SearchCentres() {
    const SWarCellCentres c = GetWarCellCentres();
    SSearchCentreTable& t = gSearchCentres;
    if (!t.valid || t.centres.originX != c.originX || t.centres.originZ != c.originZ || t.centres.width != c.width ||
        t.centres.depth != c.depth || t.centres.cellsX != c.cellsX || t.centres.cellsZ != c.cellsZ) {
        for (int i = 0; i < kWarGridSize; ++i) {
            t.x[static_cast<std::size_t>(i)] = SWarCellCentres::OnAxis(i, c.originX, c.width, c.cellsX);
            t.z[static_cast<std::size_t>(i)] = SWarCellCentres::OnAxis(i, c.originZ, c.depth, c.cellsZ);
        }
        t.centres = c;
        t.valid = true;
    }
    return t;
}

bool IsSideOneUnit(const CWarUnit* unit) { return unit != nullptr && unit->side == 1; }

bool IsCampStanding(const SWarGridCell& cell) { return GetCampDurability(cell.zone) > 0; }

SWarGridCell& SearchCellAt(CWarGrid& grid, SWarSearchPoint p) {
    const SWarIntPoint c = WorldToCellInt({p.x, p.z});
    return grid.Cell(std::clamp(c.x, 0, kWarGridSize - 1), std::clamp(c.z, 0, kWarGridSize - 1));
}

const SWarGridCell& SearchCellAt(const CWarGrid& grid, SWarSearchPoint p) {
    const SWarIntPoint c = WorldToCellInt({p.x, p.z});
    return grid.Cell(std::clamp(c.x, 0, kWarGridSize - 1), std::clamp(c.z, 0, kWarGridSize - 1));
}

std::int32_t SearchLength(std::int32_t dx, std::int32_t dz) { return IntVectorLength({dx, dz}); }

// SearchLength for the lengths a search asks most, both offsets within 32766: the root of a square
// below 2^31 taken in double precision is the whole root exactly (the nearest integer root lies
// further off than the rounding can carry it), so no step of correction is needed.
std::int32_t SearchLengthNear(std::int32_t dx, std::int32_t dz) {
    constexpr std::int32_t kExact = 32766;
    if (dx < -kExact || dx > kExact || dz < -kExact || dz > kExact) return SearchLength(dx, dz);
    const std::int64_t square = static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dz) * dz;
    return static_cast<std::int32_t>(std::sqrt(static_cast<double>(square)));
}

// The walk's step count over n cells: three steps a cell from beside an obstacle, else two.
int SearchLineSteps(const SWarGridCell& from, int n) { return n * ((from.flags & kNearObstacle) != 0 ? 3 : 2); }

// IsCellBlockedForSearch for a step from cell from, with its answer for the plain open cell (not
// blocked, not beside an obstacle, no restricted cells asked for) given at once.
bool SearchStepBlocked(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags, const SWarGridCell& from) {
    if ((cell.flags & (kBlocked | kNearObstacle)) == 0 && (flags & kRestrictedBlocks) == 0) return false;
    return IsCellBlockedForSearch(cell, unit, flags, from.level, &from);
}

// The cell's scratch as a fresh search sees it.
void SearchTouch(CWarGrid& grid, SWarGridCell& cell) {
    if (cell.stamp == grid.searchStamp) return;
    cell.stamp = grid.searchStamp;
    cell.open = 0;
    cell.closed = 0;
    cell.pathCost = 0;
    cell.parent = -1;
}

void SearchNewStamp(CWarGrid& grid) {
    if (++grid.searchStamp == 0) {
        for (SWarGridCell& cell : grid.cells) cell.stamp = 0;
        grid.searchStamp = 1;
    }
}

// The leg's bookkeeping once its cells are in the path.
void SearchCloseLeg(CWarPath& path, SWarSearchPoint goal, SWarSearchPoint effective) {
    (void)path.legs.AppendCell(goal.x, goal.z, effective.x, effective.z);
    const int k = path.legs.count;
    if (k >= 1 && k <= kMaxLegs) {
        path.legEnds[static_cast<std::size_t>(k - 1)] = path.cells.Last();
        path.legGoals[static_cast<std::size_t>(k - 1)] = goal;
    }
}

// A node for the cell at the list's front.
void SearchPrepend(CWarGrid& grid, CWarPathList& list, SWarGridCell& cell, SWarSearchPoint toward) {
    SWarGridNode* node = grid.nodePool.Take();
    if (node == nullptr) return;
    const SWarSearchPoint centre = GetSearchCellCentre(cell);
    node->cell = &cell;
    node->x = centre.x;
    node->z = centre.z;
    node->x2 = toward.x;
    node->z2 = toward.z;
    node->prev = &list.sentinel;
    node->next = list.sentinel.next;
    if (list.sentinel.next != nullptr) {
        list.sentinel.next->prev = node;
    } else {
        list.tail = node;
    }
    list.sentinel.next = node;
    ++list.count;
}

SWarGridNode* SearchAppendCell(CWarPathList& list, const SWarGridCell& cell, SWarSearchPoint toward) {
    const SWarSearchPoint centre = GetSearchCellCentre(cell);
    return list.AppendCell(centre.x, centre.z, toward.x, toward.z);
}

}  // namespace

void CWarPath::ClearAll() {
    cells.Clear();
    legs.Clear();
    legEnds.fill(nullptr);
    legGoals.fill(SWarSearchPoint{});
    firstNode = nullptr;
    goalX = 0;
    goalZ = 0;
    searchFlags = 0;
}

SWarSearchPoint GetSearchCellCentre(const SWarGridCell& cell) {
    const SWarIntPoint c = CellToWorldInt({cell.cx, cell.cz});
    return {c.x, c.z};
}

namespace {

// A construction of the side joins the bank cell and the water cell: a wall ramp that leads from
// the one onto the other.
bool ConstructionJoinsCells(const SWarGridCell& bank, const SWarGridCell& water, int side) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    return weapons != nullptr &&
           weapons->IsOnWallRampOfSide(CellIndexOf(bank.cx, bank.cz), CellIndexOf(water.cx, water.cz), side);
}

}  // namespace

bool IsCellBlockedForSearch(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags, int level,
                            const SWarGridCell* from) {
    if ((cell.flags & kBlocked) != 0) return true;
    if ((flags & kRestrictedBlocks) != 0 && IsCellRestricted(cell, unit, flags)) return true;
    if ((cell.flags & kNearObstacle) == 0) return false;
    if ((flags & (kGatesBlock | kLevelStepsBlock)) != 0) {
        if ((flags & kGatesBlock) != 0 && (cell.flags & kGate) != 0 && (unit == nullptr || unit->side == 1) &&
            !IsGatePartDown(cell.zone))
            return true;
        const int side = unit != nullptr ? unit->side : kSearchNoSide;
        const int weapon = FindWeaponOnCell(cell.cx, cell.cz, kSearchNoSide);
        if (weapon >= 0 && !IsWeaponOfSide(side, weapon)) return true;
        if ((flags & kLevelStepsBlock) != 0 && std::abs(cell.level - level) > 1) {
            if ((flags & kLinkedSteps) == 0 || unit == nullptr || from == nullptr) return true;
            const bool bankToWater = (from->flags & kBank) != 0 && (cell.flags & kWater) != 0 &&
                                     ConstructionJoinsCells(*from, cell, unit->side);
            const bool waterToBank = (from->flags & kWater) != 0 && (cell.flags & kBank) != 0 &&
                                     ConstructionJoinsCells(cell, *from, unit->side);
            if (!bankToWater && !waterToBank) return true;
        }
    }
    return (cell.flags & (kWater | kShallows)) != 0 && (flags & kWaterNearObstacleBlocks) != 0;
}

bool IsCellAvoided(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags) {
    if ((flags & kGateZoneAvoided) != 0 && (cell.flags & kGate) != 0 && cell.zone != kWarZoneNone && IsSideOneUnit(unit) &&
        !IsGatePartDown(cell.zone))
        return true;
    if ((flags & kCampsAvoided) == 0) return false;
    if ((cell.flags & (kCampGround | kMainCamp0 | kMainCamp1)) != 0 && IsCampStanding(cell)) return true;
    return (cell.flags & kCampFringe) != 0 && IsCampStanding(cell);
}

bool IsCellCostly(const SWarGridCell& cell, const CWarUnit* /*unit*/, std::uint32_t flags) {
    if ((flags & kGateByWallCostly) != 0 && (cell.flags & kGateByWall) != 0) return true;
    if ((flags & kRoughCostly) != 0 && (cell.flags & kRough) != 0) return true;
    if ((flags & kCampFringeCostly) != 0 && (cell.flags & kCampFringe) != 0 && IsCampStanding(cell)) return true;
    return (flags & kCampsAvoided) != 0 && (cell.flags & kCampSurroundings) != 0 && IsCampStanding(cell);
}

bool IsCellRestricted(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags) {
    if ((flags & kGateGroundCost) != 0 && (cell.flags & kGateGround) != 0) return true;
    if ((flags & kGateCost) != 0 && (cell.flags & kGate) != 0 && IsSideOneUnit(unit) && !IsGatePartDown(cell.zone))
        return true;
    if ((flags & kGateByWallCost) != 0 && (cell.flags & kGateByWall) != 0) return true;
    return (flags & kRoughCost) != 0 && (cell.flags & kRough) != 0;
}

int GetStepCostClass(const SWarGridCell& to, const CWarUnit* unit, std::uint32_t flags) {
    // The cell bits the four tests below read: a cell with none of them costs 1 whatever is asked.
    constexpr std::uint32_t kCostBits = kGate | kGateGround | kGateByWall | kCampGround | kMainCamp0 | kMainCamp1 |
                                        kCampFringe | kCampSurroundings | kRough | kNearRough;
    if ((to.flags & kCostBits) == 0) return 1;
    if (IsCellAvoided(to, unit, flags)) return 256;
    if (IsCellCostly(to, unit, flags)) return 16;
    if (IsCellRestricted(to, unit, flags)) return 8;
    if ((flags & kRoughCostly) != 0 && (to.flags & kNearRough) != 0) return 4;
    return 1;
}

int GetStepCost(const SWarGridCell& from, const SWarGridCell& to, const CWarUnit* unit, std::uint32_t flags) {
    const SWarSearchPoint a = GetSearchCellCentre(from);
    const SWarSearchPoint b = GetSearchCellCentre(to);
    return SearchLength(b.x - a.x, b.z - a.z) * GetStepCostClass(to, unit, flags);
}

int GetSearchStepWidth(const CWarGrid& grid, const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags) {
    if ((flags & kNoDiagonals) != 0 || (cell.flags & kGateGround) != 0) return 2;
    for (const auto& d : kWarSearchDirections) {
        const int nx = cell.cx + d[0];
        const int nz = cell.cz + d[1];
        if (!CWarGrid::IsInside(nx, nz)) continue;
        if (IsCellBlockedForSearch(grid.Cell(nx, nz), unit, flags | kLevelStepsBlock, cell.level, &cell)) return 2;
    }
    return 1;
}

SWarSearchPoint FindFreeCellTowards(const CWarGrid& grid, SWarSearchPoint from, SWarSearchPoint to, const CWarUnit* unit,
                                    std::uint32_t flags) {
    const SWarGridCell& a = SearchCellAt(grid, from);
    const SWarGridCell& b = SearchCellAt(grid, to);
    const int n = SearchLength(b.cx - a.cx, b.cz - a.cz);
    if (n == 0 || !IsCellBlockedForSearch(a, unit, flags, a.level, &a)) return from;
    const int m = SearchLineSteps(a, n);
    const SWarGridCell* previous = &a;
    for (int i = 1; i <= m; ++i) {
        const SWarGridCell& c = grid.Cell(a.cx + (b.cx - a.cx) * i / m, a.cz + (b.cz - a.cz) * i / m);
        if (!IsCellBlockedForSearch(c, unit, flags, previous->level, &a)) return GetSearchCellCentre(c);
        previous = &c;
    }
    return to;
}

bool FindFirstBlockedOnLine(const CWarGrid& grid, SWarSearchPoint from, SWarSearchPoint to, SWarSearchPoint* out,
                            const CWarUnit* unit, std::uint32_t flags) {
    const SWarGridCell& a = SearchCellAt(grid, from);
    const SWarGridCell& b = SearchCellAt(grid, to);
    const int n = SearchLength(b.cx - a.cx, b.cz - a.cz);
    if (n == 0) {
        *out = to;
        return IsCellBlockedForSearch(a, unit, flags, a.level, &a);
    }
    const int m = SearchLineSteps(a, n);
    const SWarGridCell* previous = &a;
    for (int i = 1; i <= m; ++i) {
        const SWarGridCell& c = grid.Cell(a.cx + (b.cx - a.cx) * i / m, a.cz + (b.cz - a.cz) * i / m);
        if (IsCellBlockedForSearch(c, unit, flags, previous->level, &a)) {
            *out = GetSearchCellCentre(c);
            return true;
        }
        previous = &c;
    }
    *out = to;
    return IsCellBlockedForSearch(b, unit, flags, previous->level, &a);
}

void AppendSearchLeg(CWarGrid& grid, CWarPath& path, const SWarGridCell& goalCell, SWarSearchPoint goal,
                     SWarSearchPoint effective) {
    CWarPathList leg;
    for (int i = grid.IndexOf(goalCell); i >= 0; i = grid.cells[static_cast<std::size_t>(i)].parent)
        SearchPrepend(grid, leg, grid.cells[static_cast<std::size_t>(i)], effective);
    path.cells.AppendCopy(leg);
    leg.Clear();
    SearchCloseLeg(path, goal, effective);
    path.firstNode = path.cells.First();
    path.goalX = effective.x;
    path.goalZ = effective.z;
}

bool SearchPathAStar(CWarGrid& grid, CWarPath& path, SWarSearchPoint start, SWarSearchPoint goal, const CWarUnit* unit,
                     std::uint32_t flags, bool keep) {
    const SWarSearchPoint effective = FindFreeCellTowards(grid, goal, start, unit, flags);
    SWarGridCell& s = SearchCellAt(grid, start);
    SWarGridCell& g = SearchCellAt(grid, effective);
    if (&s == &g) return true;
    if (IsCellBlockedForSearch(g, unit, flags & ~kLevelStepsBlock, 0, nullptr)) {
        if (!keep) path.ClearAll();
        return false;
    }
    SearchNewStamp(grid);
    gSearchHeapSize = 0;
    std::uint32_t order = 0;
    struct SStepLength {
        std::int32_t dx = 0;
        std::int32_t dz = 0;
        std::int32_t length = 0;
    };
    std::array<SStepLength, kWarSearchDirections.size()> stepLengths{};
    const SSearchCentreTable& centres = SearchCentres();
    const std::uint32_t stamp = grid.searchStamp;
    SearchTouch(grid, s);
    s.open = 1;
    SearchPush({SearchKey(0, order++), grid.IndexOf(s)});
    while (gSearchHeapSize > 0) {
        const std::int32_t xi = SearchPop().cell;
        SWarGridCell& x = grid.cells[static_cast<std::size_t>(xi)];
        if (&x == &g) {
            AppendSearchLeg(grid, path, g, goal, effective);
            return true;
        }
        x.closed = 1;
        // Each neighbour is tested once: the same test gives the step width (any blocked
        // neighbour keeps to the four straight steps) and decides whether the step is taken.
        // A cell the search has reached is open or closed already and is not stepped into again.
        std::array<SWarGridCell*, kWarSearchDirections.size()> open{};
        const bool straightOnly = (flags & kNoDiagonals) != 0 || (x.flags & kGateGround) != 0;
        const bool inner = x.cx > 0 && x.cz > 0 && x.cx < kWarGridSize - 1 && x.cz < kWarGridSize - 1;
        const std::int32_t at = x.cx * kWarGridSize + x.cz;
        bool besideBlocked = false;
        for (std::size_t d = 0; d < kWarSearchDirections.size(); d += straightOnly ? 2 : 1) {
            if (!inner && !CWarGrid::IsInside(x.cx + kWarSearchDirections[d][0], x.cz + kWarSearchDirections[d][1])) continue;
            SWarGridCell& n = grid.cells[static_cast<std::size_t>(at + kSearchStepOffsets[d])];
            if (SearchStepBlocked(n, unit, flags | kLevelStepsBlock, x)) {
                besideBlocked = true;
            } else if (n.stamp != stamp) {
                open[d] = &n;
            }
        }
        const std::size_t width = straightOnly || besideBlocked ? 2 : 1;
        const SWarIntPoint from{centres.x[static_cast<std::size_t>(x.cx)], centres.z[static_cast<std::size_t>(x.cz)]};
        for (std::size_t d = 0; d < kWarSearchDirections.size(); d += width) {
            if (open[d] == nullptr) continue;
            SWarGridCell& n = *open[d];
            const SWarIntPoint centre{centres.x[static_cast<std::size_t>(n.cx)], centres.z[static_cast<std::size_t>(n.cz)]};
            // Neighbouring centres lie the same few lengths apart: the last length of each
            // direction is kept while its offset stays the same.
            SStepLength& step = stepLengths[d];
            if (step.dx != centre.x - from.x || step.dz != centre.z - from.z) {
                step.dx = centre.x - from.x;
                step.dz = centre.z - from.z;
                step.length = SearchLengthNear(step.dx, step.dz);
            }
            const std::int32_t estimate = SearchLengthNear(centre.x - effective.x, centre.z - effective.z);
            n.stamp = stamp;
            n.closed = 0;
            n.open = 1;
            n.pathCost = x.pathCost + step.length * GetStepCostClass(n, unit, flags);
            n.parent = xi;
            SearchPush({SearchKey(static_cast<std::uint32_t>(estimate) + static_cast<std::uint32_t>(n.pathCost), order++),
                        grid.IndexOf(n)});
        }
    }
    return false;
}

bool SearchPathStraightFirst(CWarGrid& grid, CWarPath& path, SWarSearchPoint start, SWarSearchPoint goal,
                             const CWarUnit* unit, std::uint32_t flags, bool keep) {
    SWarGridCell& s = SearchCellAt(grid, start);
    const SWarGridCell& goalCell = SearchCellAt(grid, goal);
    const int dx = goalCell.cx - s.cx;
    const int dz = goalCell.cz - s.cz;
    const int n = SearchLength(dx, dz);
    if (n == 0) return false;
    CWarPathList line;
    (void)SearchAppendCell(line, s, goal);
    const int m = SearchLineSteps(s, n);
    const SWarGridCell* previous = &s;
    for (int i = 1; i <= m; ++i) {
        SWarGridCell& c = grid.Cell(s.cx + dx * i / m, s.cz + dz * i / m);
        if (&c == previous) continue;
        if (IsCellBlockedForSearch(c, unit, flags | kLevelStepsBlock, previous->level, previous)) {
            const bool anyLine = line.count > 0;
            path.cells.AppendCopy(line);
            line.Clear();
            const SWarGridNode* last = path.cells.Last();
            if (!anyLine || last == nullptr || last->cell == nullptr) {
                SWarSearchPoint blocked{};
                if (FindFirstBlockedOnLine(grid, goal, start, &blocked, unit, flags | kLevelStepsBlock) &&
                    (SearchCellAt(grid, blocked).flags & kBlocked) == 0 &&
                    !SearchPathAStar(grid, path, start, blocked, unit, flags, true))
                    return false;
                return SearchPathAStar(grid, path, start, goal, unit, flags, keep);
            }
            const SWarSearchPoint q = GetSearchCellCentre(*last->cell);
            SWarSearchPoint blocked{};
            if (FindFirstBlockedOnLine(grid, goal, q, &blocked, unit, flags | kLevelStepsBlock) &&
                (SearchCellAt(grid, blocked).flags & kBlocked) == 0 &&
                !SearchPathAStar(grid, path, q, blocked, unit, flags, true))
                return false;
            const SWarGridNode* after = path.cells.Last();
            const SWarSearchPoint from = after != nullptr && after->cell != nullptr ? GetSearchCellCentre(*after->cell) : q;
            return SearchPathAStar(grid, path, from, goal, unit, flags, true);
        }
        (void)SearchAppendCell(line, c, goal);
        previous = &c;
    }
    path.cells.AppendCopy(line);
    line.Clear();
    SearchCloseLeg(path, goal, goal);
    path.goalX = goal.x;
    path.goalZ = goal.z;
    return true;
}

bool CWarGrid::SearchPath(CWarPath& path, std::int32_t startX, std::int32_t startZ, std::int32_t goalX,
                          std::int32_t goalZ, const CWarUnit* unit, std::uint32_t flags, const CWarPathList* wayPoints) {
    path.ClearAll();
    const std::uint32_t f = flags & ~kRestrictedBlocks;
    if (wayPoints != nullptr && wayPoints->count > kMaxWayPoints) return false;
    SWarSearchPoint current{startX, startZ};
    const auto leg = [this, &path, unit, f](SWarSearchPoint from, SWarSearchPoint to, bool keep) {
        return (f & kStraightFirst) != 0 ? SearchPathStraightFirst(*this, path, from, to, unit, f, keep)
                                         : SearchPathAStar(*this, path, from, to, unit, f, keep);
    };
    if (wayPoints != nullptr && wayPoints->count > 0) {
        for (const SWarGridNode* w = wayPoints->First(); w != nullptr; w = w->next) {
            if (!leg(current, {w->x, w->z}, true)) return false;
            if (const SWarGridNode* last = path.cells.Last(); last != nullptr && last->cell != nullptr)
                current = GetSearchCellCentre(*last->cell);
        }
    }
    if (!leg(current, {goalX, goalZ}, false)) return false;
    path.searchFlags = f;
    return true;
}
