// The battle field's movement grid (see war_grid.h).
#include "battle/ai/war_grid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/work_arena.h"
#include "battle/ai/unit_paths.h"
#include "battle/ai/war_plan_records.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_objects.h"
#include "data/battle.h"
#include "data/battle_stage.h"
#include "data/chikei.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"

namespace {

constexpr int kGridStageCount = 90;
// Stage kinds 0-15 have a map entry each, 297 to 312; the rest share 296.
constexpr int kGridOwnMaps = 16;
constexpr int kGridCommonMap = 296;
constexpr int kGridFirstOwnMap = 297;
// One count word and two pairs of offset and length: 4 + 2 x 8 bytes.
constexpr std::size_t kGridPackIndexEnd = 20;
constexpr int kGridGateParts = 4;

// Never set back, so it counts the failed builds since the program started.
int gGridPoolFailures = 0;

std::uint32_t GridWord(const std::uint8_t* bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Terrain 10 down to 7 climbs from level 1 to 4 and everything else lies at 0. A difference of 2,
// such as 7 beside 9, makes the passes below mark the ground.
int GridLevelOfKind(int kind) {
    switch (kind) {
        case 10: return 1;
        case 9: return 2;
        case 8: return 3;
        case 7: return 4;
        default: return 0;
    }
}

// The class bits and zone of a stage cell kind.
void GridClassOfKind(SWarGridCell& cell, int kind, bool kind27) {
    using namespace war_cell;
    // Bits are only added, so the caller must have cleared the flags and the zone; kinds not named
    // here keep both as they were.
    switch (kind) {
        case 1:
        case 2:
        case 13:
        case 14:
        case 31:
        case 32: cell.flags |= kBlocked; break;
        case 15:
            // Kind 15 can be entered on stage kind 27 alone; SetCellFromStageCell makes the same
            // exception for the record's own blocked mark.
            if (!kind27) cell.flags |= kBlocked;
            break;
        case 4: cell.flags |= kKind4; break;
        case 6: cell.flags |= kKind6; break;
        case 7: cell.flags |= kWater; break;
        case 8: cell.flags |= kWater | kShallows; break;
        case 9:
        case 10: cell.flags |= kShallows; break;
        case 11: cell.flags |= kBank; break;
        case 16:
            cell.flags |= kMainCamp1;
            cell.zone = 1;
            break;
        case 17:
            cell.flags |= kMainCamp0;
            cell.zone = 0;
            break;
        default:
            if (kind >= 18 && kind <= 25) {
                cell.flags |= kCampGround;
                // Kinds 18-25 become zones 2-9, following the main camps' 0 and 1.
                cell.zone = kind - 16;
            } else if (kind >= 26 && kind <= 29) {
                cell.flags |= kGateGround | kGate;
                // Kinds 26-29 become gate parts 0-3. These numbers overlap the camps', so a zone
                // has meaning only together with the cell's flags.
                cell.zone = kind - 26;
            }
            break;
    }
}

// The running battle's stage record, null for none.
const CBattleStage* GridBattleStage() {
    const int stage = battle_field::GetStageId(GetBattleRecord());
    if (stage < 0 || stage >= kGridStageCount) return nullptr;
    return &GetGameData().battleStages[static_cast<std::size_t>(stage)];
}

// A place off the grid counts as not blocked, so callers may ask for neighbours at the edge.
bool GridIsBlocked(const CWarGrid& grid, int cx, int cz) {
    return CWarGrid::IsInside(cx, cz) && (grid.Cell(cx, cz).flags & war_cell::kBlocked) != 0;
}

// Looks at the 5 x 5 cells around each cell for blocked ground or a level step of 2 or more. A hit
// within the inner 3 x 3 makes the cell rough, one further out only near-rough. The cell itself is
// part of the search, so blocked ground is rough too.
void GridMarkRough(CWarGrid& grid) {
    using namespace war_cell;
    constexpr std::uint32_t kGridRoughExempt = kWater | kShallows | kGate;
    for (int cx = 0; cx < kWarGridSize; ++cx) {
        for (int cz = 0; cz < kWarGridSize; ++cz) {
            SWarGridCell& cell = grid.Cell(cx, cz);
            bool near3 = false;
            bool near5 = false;
            for (int dx = -2; dx <= 2; ++dx) {
                for (int dz = -2; dz <= 2; ++dz) {
                    const int nx = cx + dx;
                    const int nz = cz + dz;
                    if (!CWarGrid::IsInside(nx, nz)) continue;
                    const SWarGridCell& n = grid.Cell(nx, nz);
                    const bool marks = (n.flags & kBlocked) != 0 || std::abs(n.level - cell.level) >= 2;
                    if (!marks) continue;
                    near5 = true;
                    if (dx >= -1 && dx <= 1 && dz >= -1 && dz <= 1) near3 = true;
                }
            }
            // Water, shallows and gates are never marked themselves, though they can still cause
            // marks on their neighbours.
            if ((cell.flags & kGridRoughExempt) != 0) continue;
            if (near3) {
                cell.flags |= kRough;
            } else if (near5) {
                cell.flags |= kNearRough;
            }
        }
    }
}

// Spreads a camp's zone two cells outward. Only camp ground itself is a source, so the marked
// rings do not spread any further.
void GridMarkCampZones(CWarGrid& grid) {
    using namespace war_cell;
    // The wide ring goes first and the narrow one then overwrites it: a cell beside the camp ends
    // as fringe, one two cells away stays surroundings.
    for (int reach = 2; reach >= 1; --reach) {
        for (int cx = 0; cx < kWarGridSize; ++cx) {
            for (int cz = 0; cz < kWarGridSize; ++cz) {
                int zone = -1;
                for (int dx = -reach; dx <= reach; ++dx) {
                    for (int dz = -reach; dz <= reach; ++dz) {
                        const int nx = cx + dx;
                        const int nz = cz + dz;
                        // The search does not stop at the first find, so between two camps the
                        // last one in scan order gives the zone.
                        if (CWarGrid::IsInside(nx, nz) && (grid.Cell(nx, nz).flags & kCampGround) != 0)
                            zone = grid.Cell(nx, nz).zone;
                    }
                }
                SWarGridCell& cell = grid.Cell(cx, cz);
                if (zone < 0 || (cell.flags & kCampGround) != 0) continue;
                cell.zone = zone;
                if (reach == 2) {
                    cell.flags |= kCampSurroundings;
                } else {
                    cell.flags = (cell.flags & ~kCampSurroundings) | kCampFringe;
                }
            }
        }
    }
}

// Works from the obstacle outward: each source cell marks the 3 x 3 block around it, itself
// included.
void GridMarkNearObstacles(CWarGrid& grid) {
    using namespace war_cell;
    constexpr std::uint32_t kGridObstacle = kBlocked | kGateGround | kMainCamp0 | kMainCamp1 | kGate;
    // The outermost cells are left out as sources, which keeps cx + dx and cz + dz on the grid
    // without a check.
    for (int cx = 1; cx < kWarGridSize - 1; ++cx) {
        for (int cz = 1; cz < kWarGridSize - 1; ++cz) {
            const SWarGridCell& cell = grid.Cell(cx, cz);
            const std::uint32_t flags = cell.flags;
            const int level = cell.level;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dz = -1; dz <= 1; ++dz) {
                    SWarGridCell& n = grid.Cell(cx + dx, cz + dz);
                    if ((flags & kGridObstacle) != 0) {
                        // The ground of main camp 0 has a mark of its own, so it can be told from
                        // the other obstacles.
                        n.flags |= (flags & kMainCamp0) != 0 ? kNearObstacleB : kNearObstacle;
                    } else if (std::abs(n.level - level) > 1) {
                        // A cell that is no obstacle marks only those neighbours whose level
                        // differs by 2 or more.
                        n.flags |= kNearObstacle;
                    }
                }
            }
        }
    }
}

}  // namespace

// ---- the node pool and path lists ----

bool CWarPathNodePool::Init(CWorkArena* arena) {
    // A pool that already has its nodes refuses a second set; Release has to come first.
    if (nodes_ != nullptr || arena == nullptr) return false;
    void* block = arena->ArenaAllocAligned(16, sizeof(SWarGridNode) * kNodes);
    if (block == nullptr) return false;
    nodes_ = static_cast<SWarGridNode*>(block);
    // The arena hands out raw memory, so each node is constructed in place. Its null cell marks it
    // as free.
    for (int i = 0; i < kNodes; ++i) ::new (&nodes_[i]) SWarGridNode{};
    arena_ = arena;
    next_ = 0;
    return true;
}

// After this every pointer to a node is stale, so the paths must have been forgotten before;
// CWarGrid does that in both Build and Release.
void CWarPathNodePool::Release() {
    if (nodes_ != nullptr && arena_ != nullptr) arena_->ArenaFree(nodes_);
    nodes_ = nullptr;
    arena_ = nullptr;
    next_ = 0;
}

// Searches in a circle from the last node handed out and gives null when all are taken. A node is
// claimed only when its cell is set, so the caller must fill that in before the next Take, or the
// same node is given again.
SWarGridNode* CWarPathNodePool::Take() {
    if (nodes_ == nullptr) return nullptr;
    for (int tries = 0; tries < kNodes; ++tries) {
        const int i = (next_ + tries) % kNodes;
        if (nodes_[i].cell == nullptr) {
            next_ = static_cast<std::uint16_t>(i);
            return &nodes_[i];
        }
    }
    return nullptr;
}

int CWarPathNodePool::CountInUse() const {
    if (nodes_ == nullptr) return 0;
    int n = 0;
    for (int i = 0; i < kNodes; ++i) n += nodes_[i].cell != nullptr ? 1 : 0;
    return n;
}

// Resetting a node clears its cell, which is all it takes to return it to the pool.
void ReleaseWarPathNodes(SWarGridNode* first) {
    while (first != nullptr) {
        // Read before the reset, which wipes the link.
        SWarGridNode* next = first->next;
        *first = SWarGridNode{};
        first = next;
    }
}

// Drops the links without returning any nodes; a list that holds some needs Clear.
void CWarPathList::Init() {
    sentinel = SWarGridNode{};
    // The tail starts at the sentinel inside the list, so appending needs no case for an empty
    // list. It also means the tail points into this very object.
    tail = &sentinel;
    count = 0;
}

void CWarPathList::Clear() {
    ReleaseWarPathNodes(sentinel.next);
    Init();
}

// The first point decides the cell, the second is only stored. Without a grid or a free node the
// result is null and the list is unchanged.
SWarGridNode* CWarPathList::AppendCell(std::int32_t ax, std::int32_t az, std::int32_t bx, std::int32_t bz) {
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr) return nullptr;
    SWarGridNode* node = grid->nodePool.Take();
    if (node == nullptr) return nullptr;
    const SWarIntPoint c = WorldToCellInt({ax, az});
    // A point off the field gets the nearest edge cell, while the node's x and z keep the point as
    // given.
    node->cell = &grid->Cell(std::clamp(c.x, 0, kWarGridSize - 1), std::clamp(c.z, 0, kWarGridSize - 1));
    node->x = ax;
    node->z = az;
    node->x2 = bx;
    node->z2 = bz;
    node->prev = tail;
    node->next = nullptr;
    tail->next = node;
    tail = node;
    ++count;
    return node;
}

// Adds behind the nodes already there, each copy being a pool node of its own, so either list can
// be cleared without touching the other.
void CWarPathList::AppendCopy(const CWarPathList& other) {
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr) return;
    for (const SWarGridNode* from = other.First(); from != nullptr; from = from->next) {
        SWarGridNode* node = grid->nodePool.Take();
        // With the pool full the rest is left out, so the copy may be shorter than its source.
        if (node == nullptr) continue;
        node->cell = from->cell;
        node->x = from->x;
        node->z = from->z;
        node->x2 = from->x2;
        node->z2 = from->z2;
        node->prev = tail;
        node->next = nullptr;
        tail->next = node;
        tail = node;
        ++count;
    }
}

// ---- the grid ----

void SetCellFromStageCell(SWarGridCell& cell, const CChikei* record, bool kind27) {
    // Cleared first, since the terrain class only adds bits.
    cell.flags = 0;
    cell.zone = kWarZoneNone;
    if (record == nullptr) {
        cell.level = 0;
        // No stage record means no way through.
        cell.flags = war_cell::kBlocked | war_cell::kBlockedCopy;
        return;
    }
    const int kind = chikei_field::GetTerrainId(*record);
    cell.level = GridLevelOfKind(kind);
    GridClassOfKind(cell, kind, kind27);
    if (chikei_field::GetBlocked(*record) != 0 && !(kind27 && kind == 15)) cell.flags |= war_cell::kBlocked;
    // Comes last, so the copy reflects both the terrain's block and the record's own.
    if ((cell.flags & war_cell::kBlocked) != 0) cell.flags |= war_cell::kBlockedCopy;
}

// The steps depend on their order: the cells first, then the blocks around the playable field,
// then the marks that look at neighbours. The grid counts as built only at the end.
bool CWarGrid::Build(CWorkArena* workArena) {
    using namespace war_cell;
    built = 0;
    if (workArena == nullptr) return false;
    // The paths hold nodes of the pool released on the next line, so they have to let go of them
    // first.
    ForgetWarUnitPaths();
    nodePool.Release();
    arena = workArena;
    mapBytes.fill(0);
    mapWords.fill(0);
    searchStamp = 0;
    if (!nodePool.Init(workArena)) {
        // The build ends before the cells are touched, and built stays 0.
        ++gGridPoolFailures;
        std::fprintf(stderr, "zorel: the battle's path nodes find no room: every path stays empty\n");
        return false;
    }
    const bool kind27 = IsBattleStageKind27();
    for (int cx = 0; cx < kWarGridSize; ++cx) {
        for (int cz = 0; cz < kWarGridSize; ++cz) {
            SWarGridCell& cell = Cell(cx, cz);
            cell = SWarGridCell{};
            cell.cx = cx;
            cell.cz = cz;
            SetCellFromStageCell(cell, GetStageCell(cx, cz), kind27);
        }
    }
    // The playable rectangle.
    if (const CBattleStage* stage = GridBattleStage()) {
        const int w = battle_stage_field::GetAreaWidth(*stage);
        const int h = battle_stage_field::GetAreaDepth(*stage);
        // The field is centred: a width 10 less than the grid's gives x0 = 5 and leaves five
        // blocked columns on either side.
        const int x0 = (kWarGridSize - w) >> 1;
        const int z0 = (kWarGridSize - h) >> 1;
        for (int cx = 0; cx < kWarGridSize; ++cx) {
            for (int cz = 0; cz < kWarGridSize; ++cz) {
                if (cx < x0 || cx >= x0 + w || cz < z0 || cz >= z0 + h) Cell(cx, cz).flags |= kBlocked | kBlockedCopy;
            }
        }
    }
    // Gates beside a wall.
    for (int cx = 0; cx < kWarGridSize; ++cx) {
        for (int cz = 0; cz < kWarGridSize; ++cz) {
            SWarGridCell& cell = Cell(cx, cz);
            if ((cell.flags & kGate) == 0) continue;
            // Only the four straight neighbours count, not the diagonal ones. The field's blocked
            // border is already in place and counts as a wall.
            if (GridIsBlocked(*this, cx - 1, cz) || GridIsBlocked(*this, cx + 1, cz) || GridIsBlocked(*this, cx, cz - 1) ||
                GridIsBlocked(*this, cx, cz + 1))
                cell.flags |= kGateByWall;
        }
    }
    // Runs before the block areas are added, so these leave no rough ground around them.
    GridMarkRough(*this);
    GridMarkCampZones(*this);
    // The block areas of a battle of ships.
    if (const CWarBlockAreas* areas = kind27 ? GetWarBlockAreas() : nullptr) {
        for (int cx = 0; cx < kWarGridSize; ++cx)
            for (int cz = 0; cz < kWarGridSize; ++cz)
                if (areas->IsInLargeArea(cx, cz)) Cell(cx, cz).flags |= kBlocked | kBlockedCopy;
    }
    // Runs after the block areas, so their edges do count as obstacles here.
    GridMarkNearObstacles(*this);
    (void)LoadWarMapEntry(*this);
    // Set whether or not the map entry could be read; without it both maps are zero and the grid
    // is used all the same.
    built = 1;
    return true;
}

// Both kinds of paths are forgotten before the pool goes, because their nodes live in it.
void CWarGrid::Release() {
    ForgetWarUnitPaths();
    ForgetWarGroupPaths();
    nodePool.Release();
    arena = nullptr;
    built = 0;
}

void CWarGrid::OpenGatePartCells(int part) {
    // A broken part no longer stops anyone: its gate cells lose their blocked bits, which a stage
    // whose gate ground is impassable gave them; everything else about the cells stays.
    if (part < 0 || part >= kGridGateParts) return;
    for (SWarGridCell& cell : cells)
        if ((cell.flags & war_cell::kGate) != 0 && cell.zone == part) cell.flags &= ~(war_cell::kBlocked | war_cell::kBlockedCopy);
}

// Kind 3 gives entry 300; kind 16, or -1 for no stage, gives the common 296.
int GetWarMapEntry(int stageKind) {
    return stageKind >= 0 && stageKind < kGridOwnMaps ? kGridFirstOwnMap + stageKind : kGridCommonMap;
}

// The maps are zeroed first and filled only after both items have passed the checks, so a bad
// image leaves zeros.
bool ReadWarMapImage(CWarGrid& grid, const std::uint8_t* bytes, std::size_t size) {
    grid.mapWords.fill(0);
    grid.mapBytes.fill(0);
    if (bytes == nullptr || size < kGridPackIndexEnd || !CheckPackImage(bytes, size) || GridWord(bytes, 0) < 2) return false;
    // The offsets and sizes are widened to 64 bits so that the sums below cannot wrap.
    const std::uint64_t wordsAt = GridWord(bytes, 4);
    const std::uint64_t wordsSize = GridWord(bytes, 8);
    const std::uint64_t bytesAt = GridWord(bytes, 12);
    const std::uint64_t bytesSize = GridWord(bytes, 16);
    if (wordsSize < CWarGrid::kMapWordBytes || bytesSize < CWarGrid::kMapByteBytes || wordsAt + wordsSize > size ||
        bytesAt + bytesSize > size)
        return false;
    // Only the last bytes of an item are the map; anything in front of it is skipped.
    const std::uint8_t* words = bytes + wordsAt + wordsSize - CWarGrid::kMapWordBytes;
    // Each word is put together low byte first, which does not depend on the machine's byte order.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWarGridCells); ++i)
        grid.mapWords[i] = static_cast<std::uint16_t>(words[2 * i] | words[2 * i + 1] << 8);
    std::memcpy(grid.mapBytes.data(), bytes + bytesAt + bytesSize - CWarGrid::kMapByteBytes, CWarGrid::kMapByteBytes);
    return true;
}

// The block from the archive is freed here after the copy, so the grid keeps no pointer into it.
bool LoadWarMapEntry(CWarGrid& grid) {
    const CBattleStage* stage = GridBattleStage();
    const int entry = GetWarMapEntry(stage != nullptr ? battle_stage_field::GetKind(*stage) : -1);
    const std::uint32_t size = GetArchiveEntrySize(entry);
    void* data = size != 0 ? LoadArchiveEntry(entry, nullptr, 0, 0) : nullptr;
    if (data == nullptr) {
        grid.mapWords.fill(0);
        grid.mapBytes.fill(0);
        return false;
    }
    const bool ok = ReadWarMapImage(grid, static_cast<const std::uint8_t*>(data), size);
    GameHeapFree(data);
    return ok;
}

// Cells off the grid take the level of the nearest edge cell; without a grid the level is 0.
int GetCellLevel(int cx, int cz) {
    const CWarGrid* grid = GetWarGrid();
    if (grid == nullptr) return 0;
    return grid->Cell(std::clamp(cx, 0, kWarGridSize - 1), std::clamp(cz, 0, kWarGridSize - 1)).level;
}

// The argument types choose the overload: floats are a place on the field, ints are cell numbers.
// A cell passed as floats would be converted a second time.
int GetCellLevel(float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    return GetCellLevel(c.x, c.z);
}

// Gives null for an index off the grid where GetCellLevel would clamp, so callers must check the
// result.
SWarGridCell* CellOfIndex(CWarGrid& grid, int cellIndex) {
    const SWarCellXZ c = CellIndexToCell(cellIndex);
    return CWarGrid::IsInside(c.x, c.z) ? &grid.Cell(c.x, c.z) : nullptr;
}

int GetWarGridPoolFailures() { return gGridPoolFailures; }
