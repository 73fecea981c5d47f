// The field's path search: the cells a unit or a siege weapon crosses to reach a goal over the
// movement grid, through way points, by a grid search over eight neighbours with whole-number
// costs (or a straight line first, with detours round what blocks it).
//
// The open cells are kept in a binary heap keyed by the sum of their cost and estimate, the cell
// opened later first among equals; a cell's scratch counts only while its stamp is the search's
// own, so a search touches the cells it reaches and no others.
#pragma once

#include <array>
#include <cstdint>

#include "battle/ai/war_grid.h"

class CWarUnit;

// The option bits of a search.
namespace war_search {
inline constexpr std::uint32_t kGateGroundCost = 0x1;
inline constexpr std::uint32_t kRestrictedBlocks = 0x10;
inline constexpr std::uint32_t kStraightFirst = 0x20;
inline constexpr std::uint32_t kLevelStepsBlock = 0x40;
inline constexpr std::uint32_t kNoDiagonals = 0x80;
inline constexpr std::uint32_t kGatesBlock = 0x100;
inline constexpr std::uint32_t kGateCost = 0x2000;
inline constexpr std::uint32_t kGateZoneAvoided = 0x4000;
inline constexpr std::uint32_t kLinkedSteps = 0x8000;
inline constexpr std::uint32_t kGateByWallCost = 0x10000;
inline constexpr std::uint32_t kGateByWallCostly = 0x20000;
inline constexpr std::uint32_t kRoughCost = 0x40000;
inline constexpr std::uint32_t kRoughCostly = 0x80000;
inline constexpr std::uint32_t kWaterNearObstacleBlocks = 0x100000;
inline constexpr std::uint32_t kCampFringeCostly = 0x200000;
inline constexpr std::uint32_t kCampsAvoided = 0x400000;
// A unit's path request, and the same with the gates blocking.
inline constexpr std::uint32_t kUnitPath = 0x49a040;
inline constexpr std::uint32_t kUnitPathGates = 0x49a140;
inline constexpr int kMaxWayPoints = 20;
inline constexpr int kMaxLegs = kMaxWayPoints + 1;
}  // namespace war_search

struct SWarSearchPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// A unit's path: the cells to cross in travel order, a node per finished leg, and the legs' ends.
class CWarPath {
public:
    CWarPath() = default;
    CWarPath(const CWarPath&) = delete;
    CWarPath& operator=(const CWarPath&) = delete;

    // The nodes back to the pool and the bookkeeping zeroed.
    void ClearAll();

    CWarPathList cells;
    CWarPathList legs;
    // Leg k (1-21) at element k - 1: the last node of the cells when it finished, and its goal.
    std::array<SWarGridNode*, war_search::kMaxLegs> legEnds{};
    std::array<SWarSearchPoint, war_search::kMaxLegs> legGoals{};
    SWarGridNode* firstNode = nullptr;
    std::int32_t goalX = 0;
    std::int32_t goalZ = 0;
    std::uint32_t searchFlags = 0;
};

// ---- the cell tests the search is made of ----
// The cell cannot be entered, from cell from (or none) with the reference level.
[[nodiscard]] bool IsCellBlockedForSearch(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags, int level,
                                          const SWarGridCell* from);
[[nodiscard]] bool IsCellAvoided(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags);
[[nodiscard]] bool IsCellCostly(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags);
[[nodiscard]] bool IsCellRestricted(const SWarGridCell& cell, const CWarUnit* unit, std::uint32_t flags);
// The cost class of the cell stepped into: 256 avoided, 16 costly, 8 restricted, 4 beside rough
// ground when rough ground is costly, else 1.
[[nodiscard]] int GetStepCostClass(const SWarGridCell& to, const CWarUnit* unit, std::uint32_t flags);
// The distance between the two cells' centres times the cost class of the cell stepped into.
[[nodiscard]] int GetStepCost(const SWarGridCell& from, const SWarGridCell& to, const CWarUnit* unit, std::uint32_t flags);
// The centre of a cell, in whole world units.
[[nodiscard]] SWarSearchPoint GetSearchCellCentre(const SWarGridCell& cell);
// The step from the cell toward the eight neighbours: 2 (the four straight ones only) beside a
// cell that blocks, with no diagonals asked for, or on gate ground; else 1.
[[nodiscard]] int GetSearchStepWidth(const CWarGrid& grid, const SWarGridCell& cell, const CWarUnit* unit,
                                     std::uint32_t flags);
// The eight directions in the order the search opens them.
inline constexpr std::array<std::array<int, 2>, 8> kWarSearchDirections = {
    {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}}};

// from itself when its cell is free (or from and to share a cell); else the centre of the first
// free cell on the line toward to; else to.
[[nodiscard]] SWarSearchPoint FindFreeCellTowards(const CWarGrid& grid, SWarSearchPoint from, SWarSearchPoint to,
                                                  const CWarUnit* unit, std::uint32_t flags);
// True, with the centre of the first blocked cell on the line from from to to; else out = to and
// the test of to's cell.
bool FindFirstBlockedOnLine(const CWarGrid& grid, SWarSearchPoint from, SWarSearchPoint to, SWarSearchPoint* out,
                            const CWarUnit* unit, std::uint32_t flags);

// One leg by the grid search; keep false clears the path when the goal's cell blocks.
bool SearchPathAStar(CWarGrid& grid, CWarPath& path, SWarSearchPoint start, SWarSearchPoint goal, const CWarUnit* unit,
                     std::uint32_t flags, bool keep);
// One leg along the straight line, with detours where it is blocked.
bool SearchPathStraightFirst(CWarGrid& grid, CWarPath& path, SWarSearchPoint start, SWarSearchPoint goal,
                             const CWarUnit* unit, std::uint32_t flags, bool keep);
// The leg from the goal cell back along the parents to the start cell, into the path (the search
// helpers share it).
void AppendSearchLeg(CWarGrid& grid, CWarPath& path, const SWarGridCell& goalCell, SWarSearchPoint goal,
                     SWarSearchPoint effective);
