// The terrain arena and the reading of terrain sections (see stage_data.h).
#include "stage/terrain/stage_data.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "app/app_main.h"
#include "app/archive.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Holds the terrain of both maps in one heap block and switches the terrain description between
// them. Allocate carves the arrays, ReadTerrainSection fills those of one map, and the Use and
// Activate methods hand that map's pointers to desc->Setup. Allocate has to come before a read,
// since ReadGroundGrid refuses null arrays. The visibility mask and the block words are shared by
// the two maps. Free also takes the arena's pointers out of the description, so desc must still be
// alive then or be null.
constexpr std::uint32_t kPointBytes = 8;
constexpr std::uint32_t kCellBytes = 4;
constexpr std::uint32_t kCoarseStep = 4;
// Cell records go through a buffer of this many at a time.
constexpr std::uint32_t kCellChunk = 4096;

struct SGridSize {
    std::uint32_t x;
    std::uint32_t z;
};

// Indexed like the which argument: 0 is the land map, 1 the battle stage.
constexpr SGridSize kSizes[2] = {{CStageDesc::kLandCellsX, CStageDesc::kLandCellsZ},
                                 {CStageDesc::kBattleCells, CStageDesc::kBattleCells}};

// A row of cells has one more point than cells, so the land map has 1441 x 1121 = 1615361 points.
// The cast makes the product 64 bits wide.
constexpr std::uint64_t PointCount(SGridSize s) { return static_cast<std::uint64_t>(s.x + 1) * (s.z + 1); }
constexpr std::uint64_t CellCount(SGridSize s) { return static_cast<std::uint64_t>(s.x) * s.z; }
constexpr std::uint64_t CoarseCount(SGridSize s) {
    return static_cast<std::uint64_t>(s.x / kCoarseStep) * (s.z / kCoarseStep);
}

// The flat encodings of a border point: the normal straight up, the axis along -z.
void Flatten(CGrid& point) {
    point.normal[0] = 127;
    point.normal[1] = 255;
    point.normal[2] = 127;
    point.axis[0] = 127;
    point.axis[1] = 127;
    point.axis[2] = 0;
}

}  // namespace

CStageData::~CStageData() { Free(); }

// Moves arenaUsed forward and hands out the space passed over. The start is rounded up to 16
// bytes, so 100 used bytes put the next array at 112. A request that does not fit returns null and
// leaves arenaUsed alone, so a smaller one may still succeed. Free runs no destructors on the
// elements.
template <class T>
T* CStageData::Carve(std::uint64_t count) {
    const std::uint64_t start = (static_cast<std::uint64_t>(arenaUsed) + 15) & ~std::uint64_t{15};
    const std::uint64_t bytes = count * sizeof(T);
    if (arenaBase == nullptr || count == 0 || start + bytes > arenaCapacity) return nullptr;
    T* first = reinterpret_cast<T*>(arenaBase + start);
    // Value construction clears byte and word arrays to zero; LoadStageBlocks counts on this for a
    // last word it does not fill.
    std::uninitialized_value_construct_n(first, static_cast<std::size_t>(count));
    arenaUsed = static_cast<std::uint32_t>(start + bytes);
    return first;
}

void CStageData::Allocate() {
    if (desc == nullptr || desc->enabled == 0) return;
    // A second call gives the former block back first. With no description, or a disabled one, the
    // call has already returned and the former arena stays.
    Free();
    arenaBase = static_cast<std::uint8_t*>(GameHeapAlloc(16, kArenaSize));
    arenaCursorBase = arenaBase;
    // A capacity of 0 goes with a failed allocation; the Carve calls below then return null and
    // the readers refuse to run.
    arenaCapacity = arenaBase != nullptr ? kArenaSize : 0;
    arenaUsed = 0;
    mainCells = Carve<CTerrainCell>(CellCount(kSizes[0]));
    mainPoints = Carve<CGrid>(PointCount(kSizes[0]));
    battleCells = Carve<CTerrainCell>(CellCount(kSizes[1]));
    battlePoints = Carve<CGrid>(PointCount(kSizes[1]));
    mainCoarseWater = Carve<std::uint8_t>(CoarseCount(kSizes[0]));
    battleCoarseWater = Carve<std::uint8_t>(CoarseCount(kSizes[1]));
    cellVisibilityMask = Carve<std::uint8_t>(kVisibilityMaskSize);
    // Neither map counts as active, so the next switch or main read really performs Setup instead
    // of returning early.
    stageMode = kStageModeNoGround;
    // Comes before any switch of maps, because Setup receives blockWords by value.
    LoadStageBlocks(*this);
}

std::uint16_t* CStageData::CarveWords(std::uint32_t count) { return Carve<std::uint16_t>(count); }

void CStageData::Free() {
    // The grid must not keep pointers into the arena.
    if (desc != nullptr && arenaBase != nullptr) {
        // Tells the arena's pointers from arrays that the description got elsewhere, which must
        // stay. It needs arenaBase, so it runs before the fields are cleared.
        const auto inside = [this](const void* p) {
            const auto* b = static_cast<const std::uint8_t*>(p);
            return b != nullptr && b >= arenaBase && b < arenaBase + kArenaSize;
        };
        // Cells, points and coarse water are handed over as a set, so they are dropped as a set.
        if (inside(desc->cells) || inside(desc->points)) {
            desc->cells = nullptr;
            desc->points = nullptr;
            desc->coarseWater = nullptr;
        }
        if (inside(desc->blockWords)) desc->blockWords = nullptr;
        if (inside(desc->cellVisibilityMask)) desc->cellVisibilityMask = nullptr;
    }
    GameHeapFree(arenaBase);
    arenaBase = nullptr;
    arenaCursorBase = nullptr;
    arenaUsed = 0;
    arenaCapacity = 0;
    mainCells = nullptr;
    mainPoints = nullptr;
    battleCells = nullptr;
    battlePoints = nullptr;
    mainCoarseWater = nullptr;
    battleCoarseWater = nullptr;
    blockWords = nullptr;
    blockWordCount = 0;
    cellVisibilityMask = nullptr;
    stageMode = kStageModeNoGround;
}

bool CStageData::ReadTerrainSection(CArchive& archive, int which) {
    if (which != 0 && which != 1) return false;
    const SGridSize expected = kSizes[which];
    CTerrainCell* cells = which == 0 ? mainCells : battleCells;
    CGrid* points = which == 0 ? mainPoints : battlePoints;
    std::uint8_t* coarse = which == 0 ? mainCoarseWater : battleCoarseWater;
    return ReadGroundGrid(archive, expected.x, expected.z, cells, points, coarse);
}

bool ReadGroundGrid(CArchive& archive, std::uint32_t cellsX, std::uint32_t cellsZ, CTerrainCell* cells, CGrid* points,
                    std::uint8_t* coarse) {
    const SGridSize expected{cellsX, cellsZ};
    if (cells == nullptr || points == nullptr || coarse == nullptr || !archive.IsReading()) return false;
    // New heights go into the same arrays, which GroundStamp cannot notice from its key, so the
    // stamp is moved by hand. This happens even when the size test below then fails.
    MarkGroundRead();

    std::uint32_t sizeX = 0;
    std::uint32_t sizeZ = 0;
    if (archive.Transfer32(sizeX) == 0 || archive.Transfer32(sizeZ) == 0) return false;
    if (sizeX != expected.x || sizeZ != expected.z) return false;
    // The whole section must be there before anything of the grid changes. The coarse bytes
    // after the cells also keep the archive from ending right after the last cell record.
    const std::uint64_t pointBytes = PointCount(expected) * kPointBytes;
    const std::uint64_t cellCount = CellCount(expected);
    const std::uint64_t coarseBytes = CoarseCount(expected);
    // For the battle stage this asks for 528392 point bytes, 262144 cell bytes and 4096 coarse
    // bytes, 794632 together.
    if (archive.Remaining() < pointBytes + cellCount * kCellBytes + coarseBytes) return false;

    // The file's bytes land directly in the CGrid array, so kPointBytes and the layout of CGrid
    // must agree with the file.
    if (archive.TransferRun8(reinterpret_cast<std::uint8_t*>(points), static_cast<std::uint32_t>(pointBytes)) == 0) {
        return false;
    }
    const std::size_t stride = expected.z + 1;
    for (std::uint32_t i = 0; i <= expected.x; ++i) {
        CGrid* row = points + i * stride;
        // The first and last rows are border from end to end; a row between them has just its two
        // end points on the border.
        if (i == 0 || i == expected.x) {
            for (std::size_t j = 0; j < stride; ++j) Flatten(row[j]);
        } else {
            Flatten(row[0]);
            Flatten(row[expected.z]);
        }
    }

    std::uint8_t buffer[kCellChunk * kCellBytes];
    // The land map's 1612800 cells take 393 full chunks and a last one of 3072.
    for (std::uint64_t done = 0; done < cellCount;) {
        const auto n = static_cast<std::uint32_t>(cellCount - done < kCellChunk ? cellCount - done : kCellChunk);
        if (archive.TransferRun8(buffer, n * kCellBytes) == 0) return false;
        CTerrainCell* cell = cells + done;
        // Copied field by field, so the cell in memory need not have the record's size or layout.
        for (std::uint32_t k = 0; k < n; ++k, ++cell) {
            const std::uint8_t* record = buffer + k * kCellBytes;
            cell->flags = record[0];
            cell->kind = record[1];
            cell->textureType = record[2];
            cell->fourth = record[3];
        }
        done += n;
    }
    if (archive.TransferRun8(coarse, static_cast<std::uint32_t>(coarseBytes)) == 0) return false;
    return !IsQuitRequested();
}

bool CStageData::ReadMainTerrain(CArchive& archive) {
    const bool read = ReadTerrainSection(archive, 0);
    if (!read || desc == nullptr) return false;
    // When the land map is already active the description points at the arrays just refilled, so
    // Setup is not repeated. UseMainTerrain would classify the blocks before the layers are built.
    if (stageMode != kStageModeLand) ActivateMain();
    // Both calls work on the description's active grid, so they must follow the activation.
    desc->BuildCellLayers(0, 0, desc->cellsX, desc->cellsZ);
    desc->ClassifyBlocks();
    return read;
}

// Switches without asking for the present mode. Setup makes new block records, so the caller has
// to run ClassifyBlocks afterwards.
void CStageData::ActivateMain() {
    stageMode = kStageModeLand;
    TerrainHeightScale() = kLandHeightScale;
    // One mask serves both maps, so what was marked on the other map must not carry over.
    if (cellVisibilityMask != nullptr) std::memset(cellVisibilityMask, 0, kVisibilityMaskSize);
    if (desc == nullptr) return;
    desc->Setup({CStageDesc::kLandCellsX, CStageDesc::kLandCellsZ, mainCells, mainPoints, mainCoarseWater, blockWords,
                 cellVisibilityMask, false});
}

void CStageData::UseMainTerrain() {
    if (stageMode == kStageModeLand) return;
    ActivateMain();
    if (desc != nullptr) desc->ClassifyBlocks();
}

void CStageData::UseBattleTerrain() {
    if (stageMode == kStageModeBattle) return;
    stageMode = kStageModeBattle;
    TerrainHeightScale() = kBattleHeightScale;
    if (cellVisibilityMask != nullptr) std::memset(cellVisibilityMask, 0, kVisibilityMaskSize);
    if (desc == nullptr) return;
    // The new block records stay unclassified here, as the battle section may not have been read
    // yet.
    desc->Setup({CStageDesc::kBattleCells, CStageDesc::kBattleCells, battleCells, battlePoints, battleCoarseWater,
                 blockWords, cellVisibilityMask, true});
}

void LoadStageBlocks(CStageData& data) {
    // Cleared first, so that the early returns below leave no block words behind.
    data.blockWords = nullptr;
    data.blockWordCount = 0;
    const std::uint32_t size = GetArchiveEntrySize(kStageBlockFileEntry);
    if (size == 0) return;
    void* file = LoadArchiveEntry(kStageBlockFileEntry, nullptr, 0, 0);
    if (file == nullptr) return;
    // The file's bytes (an odd last byte is not read).
    std::uint16_t* words = data.CarveWords((size + 1) / 2);
    if (words != nullptr) {
        CArchive archive;
        // A file of 7 bytes carves 4 words and reads 3; the fourth stays zero and is not counted.
        const std::uint32_t count = size / 2;
        if (count > 0 && archive.OpenReadOnly(ArchiveMode::Read, size, file) &&
            archive.TransferRun16(words, count) == count * 2) {
            // Set only after a complete read. If the read fails, the carved space stays used until
            // Free.
            data.blockWords = words;
            data.blockWordCount = count;
        }
    }
    // The words have been copied into the arena, so the file's own buffer goes back on success and
    // failure alike.
    GameHeapFree(file);
}
