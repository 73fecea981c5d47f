// The battle field's movement grid: 256 x 256 cells over the stage's cell grid, each with its
// terrain class bits, its ground level and the camp or gate part it belongs to; the field map's
// words and bytes; and the pool of path nodes every path of the battle takes its nodes from.
//
// Cells are kept x-major: cell (cx, cz) is element cx x 256 + cz. Orders and the battle core name
// a cell by cx + cz x the stage grid's width instead (CellIndexOf); CellOfIndex below is the one
// place that turns one into the other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class CChikei;
class CWarPath;
class CWarUnit;
class CWorkArena;

inline constexpr int kWarGridSize = 256;
inline constexpr int kWarGridCells = kWarGridSize * kWarGridSize;
inline constexpr int kWarZoneNone = 255;

// The terrain class bits of a cell.
namespace war_cell {
inline constexpr std::uint32_t kBlocked = 0x4;
inline constexpr std::uint32_t kGateGround = 0x20;
inline constexpr std::uint32_t kMainCamp0 = 0x40;
inline constexpr std::uint32_t kMainCamp1 = 0x80;
inline constexpr std::uint32_t kKind4 = 0x2000;
inline constexpr std::uint32_t kWater = 0x4000;
inline constexpr std::uint32_t kGate = 0x8000;
inline constexpr std::uint32_t kShallows = 0x10000;
inline constexpr std::uint32_t kKind6 = 0x40000;
inline constexpr std::uint32_t kCampGround = 0x100000;
inline constexpr std::uint32_t kNearObstacleA = 0x200000;
inline constexpr std::uint32_t kNearObstacleB = 0x400000;
inline constexpr std::uint32_t kNearObstacle = kNearObstacleA | kNearObstacleB;
inline constexpr std::uint32_t kBlockedCopy = 0x1000000;
inline constexpr std::uint32_t kBank = 0x2000000;
inline constexpr std::uint32_t kGateByWall = 0x4000000;
inline constexpr std::uint32_t kRough = 0x8000000;
inline constexpr std::uint32_t kNearRough = 0x10000000;
inline constexpr std::uint32_t kCampFringe = 0x20000000;
inline constexpr std::uint32_t kCampSurroundings = 0x40000000;
}  // namespace war_cell

struct SWarGridCell {
    std::int32_t cx = 0;
    std::int32_t cz = 0;
    std::uint32_t flags = 0;
    // Camp 0-9 or gate part 0-3; 255 none.
    std::int32_t zone = kWarZoneNone;
    // 1-4 for the stage cell kinds 10, 9, 8, 7; 0 otherwise.
    std::int32_t level = 0;
    // The search's scratch, valid only while stamp is the search's own (see war_path_search.h).
    std::int32_t pathCost = 0;
    std::int32_t parent = -1;
    std::uint32_t stamp = 0;
    std::uint8_t open = 0;
    std::uint8_t closed = 0;
};

// A node of a path list: a cell crossed, where (x, z) and toward what (x2, z2). A free node has
// every coordinate -1 and no cell.
struct SWarGridNode {
    std::int32_t x = -1;
    std::int32_t z = -1;
    std::int32_t x2 = -1;
    std::int32_t z2 = -1;
    SWarGridCell* cell = nullptr;
    SWarGridNode* prev = nullptr;
    SWarGridNode* next = nullptr;
};

class CWarPathNodePool {
public:
    static constexpr int kNodes = 16384;
    // False when already set up or when the arena has no block for the nodes.
    bool Init(CWorkArena* arena);
    void Release();
    // The first free node from where the last search stopped; null when every node is in use.
    [[nodiscard]] SWarGridNode* Take();
    [[nodiscard]] bool IsReady() const { return nodes_ != nullptr; }
    // The nodes in use (tests).
    [[nodiscard]] int CountInUse() const;

private:
    SWarGridNode* nodes_ = nullptr;
    CWorkArena* arena_ = nullptr;
    std::uint16_t next_ = 0;
};

// Frees the node and every node after it.
void ReleaseWarPathNodes(SWarGridNode* first);

// The nodes of a path, in travel order, behind a sentinel.
class CWarPathList {
public:
    CWarPathList() { Init(); }
    ~CWarPathList() = default;
    CWarPathList(const CWarPathList&) = delete;
    CWarPathList& operator=(const CWarPathList&) = delete;

    void Init();
    // The nodes back to the pool; the list empty.
    void Clear();
    // A node for the grid cell of a (clamped to the grid), at a, toward b; nothing when the pool
    // is used up. The node, or null.
    SWarGridNode* AppendCell(std::int32_t ax, std::int32_t az, std::int32_t bx, std::int32_t bz);
    // A node per node of the other list: the same cell and the same (x2, z2).
    void AppendCopy(const CWarPathList& other);
    [[nodiscard]] SWarGridNode* First() const { return sentinel.next; }
    [[nodiscard]] SWarGridNode* Last() const { return tail == &sentinel ? nullptr : tail; }

    SWarGridNode sentinel;
    SWarGridNode* tail = &sentinel;
    std::int32_t count = 0;
};

class CWarGrid {
public:
    static constexpr std::uint32_t kMapWordBytes = kWarGridCells * 2;
    static constexpr std::uint32_t kMapByteBytes = kWarGridCells;

    // Builds the grid of the running battle; false without an arena or without room for the path
    // nodes (the battle then goes on with every path empty).
    bool Build(CWorkArena* arena);
    // The path nodes back to the arena.
    void Release();
    // The cells of gate part j (0-3) become passable: the gate's standing is read by the search.
    void OpenGatePartCells(int part);
    // The cells from start to goal (integer world x, z) through the way points (at most 20) into
    // the path, for the unit (or none) with the search's option bits (war_path_search.h); true
    // when every leg was found.
    bool SearchPath(CWarPath& path, std::int32_t startX, std::int32_t startZ, std::int32_t goalX, std::int32_t goalZ,
                    const CWarUnit* unit, std::uint32_t flags, const CWarPathList* wayPoints);

    [[nodiscard]] SWarGridCell& Cell(int cx, int cz) { return cells[static_cast<std::size_t>(cx * kWarGridSize + cz)]; }
    [[nodiscard]] const SWarGridCell& Cell(int cx, int cz) const {
        return cells[static_cast<std::size_t>(cx * kWarGridSize + cz)];
    }
    [[nodiscard]] static bool IsInside(int cx, int cz) {
        return cx >= 0 && cz >= 0 && cx < kWarGridSize && cz < kWarGridSize;
    }
    [[nodiscard]] int IndexOf(const SWarGridCell& cell) const { return static_cast<int>(&cell - cells.data()); }

    std::array<SWarGridCell, kWarGridCells> cells{};
    std::array<std::uint8_t, kWarGridCells> mapBytes{};
    std::array<std::uint16_t, kWarGridCells> mapWords{};
    CWarPathNodePool nodePool;
    CWorkArena* arena = nullptr;
    // The stamp of the last search (war_path_search.cpp).
    std::uint32_t searchStamp = 0;
    std::uint8_t built = 0;
};

// Level, zone and class bits of one cell from its stage cell record (null: a missing cell,
// blocked). kind27 tells a battle of ships, where kind 15 and the passability byte of it do not
// block.
void SetCellFromStageCell(SWarGridCell& cell, const CChikei* record, bool kind27);
// The field map of the running battle's stage into the map words and bytes; false (both zero)
// when the entry is missing, short, cut or not a pack of two items large enough.
bool LoadWarMapEntry(CWarGrid& grid);
// The field map's words and bytes from the image of a field-map entry; false (both zero) when
// it does not hold them.
bool ReadWarMapImage(CWarGrid& grid, const std::uint8_t* bytes, std::size_t size);
// The field-map entry of a stage kind: 297 + kind below 16, else 296.
[[nodiscard]] int GetWarMapEntry(int stageKind);

// The level of the grid cell, or of the cell at a world position (clamped to the grid); 0 without
// a grid.
[[nodiscard]] int GetCellLevel(int cx, int cz);
[[nodiscard]] int GetCellLevel(float x, float z);
// The grid cell of a cell index as orders name it (cx + cz x the stage grid's width).
[[nodiscard]] SWarGridCell* CellOfIndex(CWarGrid& grid, int cellIndex);

// The times the path nodes could not be had since the start (tests).
[[nodiscard]] int GetWarGridPoolFailures();
