// The terrain arena of the map stage: the land map's and the battle stage's cells, grid points and
// coarse water side by side in one block, the cell visibility mask and the block words of
// "data/stage/block.bin"; the reading of a stage file's terrain section and the switch of the
// active grid between the two maps.
#pragma once

#include <cstdint>

class CArchive;
class CStageDesc;
struct CTerrainCell;
class CGrid;

inline constexpr int kStageBlockFileEntry = 313;

// The stage mode: no ground yet, the land map, a battle stage.
inline constexpr std::int32_t kStageModeNoGround = 2;
inline constexpr std::int32_t kStageModeLand = 0;
inline constexpr std::int32_t kStageModeBattle = 1;

class CStageData {
public:
    static constexpr std::uint32_t kArenaSize = 77594624;
    static constexpr std::uint32_t kVisibilityMaskSize = 201600;

    CStageData() = default;
    ~CStageData();
    CStageData(const CStageData&) = delete;
    CStageData& operator=(const CStageData&) = delete;

    // Once at stage set-up, with desc set and enabled: the arena from the game heap (none when
    // the heap cannot give it: then every array stays empty), its arrays, the block words; no
    // ground yet.
    void Allocate();
    // Gives the arena back (stage teardown), taking the grid's pointers into it away.
    void Free();
    // A stage file's terrain section into the land map's arrays (which 0: 1440 x 1120 cells) or
    // the battle stage's (1: 256 x 256). False, with the arrays unchanged, for another size or a
    // section cut short; false as well once the game is quitting.
    [[nodiscard]] bool ReadTerrainSection(CArchive& archive, int which);
    // The land map's section; then the land map's grid is active with its layers and block kinds.
    [[nodiscard]] bool ReadMainTerrain(CArchive& archive);
    // Makes the land map's grid active (when it is not): scale 330, the visibility mask cleared,
    // the block kinds classified (the layers stay as they were built).
    void UseMainTerrain();
    // Makes the battle stage's grid active (when it is not): scale 500, the visibility mask
    // cleared. Its reader then reads the section and builds layers and block kinds.
    void UseBattleTerrain();
    // count words from the arena, 16-byte aligned; null when they do not fit.
    [[nodiscard]] std::uint16_t* CarveWords(std::uint32_t count);

    std::uint8_t* arenaBase = nullptr;
    std::uint8_t* arenaCursorBase = nullptr;
    std::uint32_t arenaUsed = 0;
    std::uint32_t arenaCapacity = 0;
    std::int32_t stageMode = kStageModeNoGround;
    CStageDesc* desc = nullptr;
    CTerrainCell* mainCells = nullptr;
    CGrid* mainPoints = nullptr;
    CTerrainCell* battleCells = nullptr;
    CGrid* battlePoints = nullptr;
    std::uint8_t* mainCoarseWater = nullptr;
    std::uint8_t* battleCoarseWater = nullptr;
    std::uint16_t* blockWords = nullptr;
    std::uint32_t blockWordCount = 0;
    std::uint8_t* cellVisibilityMask = nullptr;

private:
    template <class T>
    T* Carve(std::uint64_t count);
    void ActivateMain();
};

// Reads entry 313 into the arena's block words (nothing when it is missing or does not fit).
void LoadStageBlocks(CStageData& data);

// The body of a terrain section of cellsX x cellsZ cells into the caller's arrays: its two size
// words, (cellsX + 1) x (cellsZ + 1) grid points (the border points flattened), the cells and the
// coarse water bytes. False, with the arrays unchanged, for another size or a section cut short;
// false as well once the game is quitting.
[[nodiscard]] bool ReadGroundGrid(CArchive& archive, std::uint32_t cellsX, std::uint32_t cellsZ, CTerrainCell* cells,
                                  CGrid* points, std::uint8_t* coarse);
