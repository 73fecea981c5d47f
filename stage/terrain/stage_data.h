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

    // Once at stage set-up, with desc set and enabled: the arena, its arrays, the block words.
    void Allocate();
    // Gives the arena back (stage teardown).
    void Free();
    // which 0: the land map's arrays (1440 x 1120), 1: the battle stage's (256 x 256).
    [[nodiscard]] bool ReadTerrainSection(CArchive& archive, int which);
    [[nodiscard]] bool ReadMainTerrain(CArchive& archive);
    // Makes the land map's grid active (when it is not).
    void UseMainTerrain();
    // Makes the battle stage's grid active (when it is not); the battle stage reader's step.
    void UseBattleTerrain();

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
};

// Reads entry 313 into the arena's block words (nothing when it is missing or does not fit).
void LoadStageBlocks(CStageData& data);
