// How finely the terrain is drawn. Every frame the camera distance picks the terrain's two
// detail steps (the texture scales of its UV tables) and whether the view counts as near; every
// block gets a level of detail by the distance from the eye to its centre (0-5, 7 not drawn),
// and the blocks whose level changes go to the terrain renderer in two bounded lists. When the
// view moves, the cell visibility mask (one bit a terrain cell, which the grass and the node
// markers read) is made again for the cells close to the eye.
//
// The selection is the stage's own (CStage::UpdateTerrainDetail, CStage::SelectBlockDetail and
// CStage::BuildCellVisibility, in terrain_detail.cpp); this file holds its tables and what it
// keeps from one frame to the next. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/camera/camera_ctrl.h"

// Camera distances: up to kTerrainNearDistance the view is near (calm water on the blocks, the
// outside area drawn); beyond kTerrainFarViewDistance every visible block is drawn at level 5.
inline constexpr float kTerrainNearDistance = 156600.0f;
inline constexpr float kTerrainFarViewDistance = 87000.0f;

// The block flags (the low bits are the block's water kind): never drawn, and far from the eye
// (beyond kFarBlockDistance, written every frame).
inline constexpr std::uint8_t kBlockNeverDrawn = 0x08;
inline constexpr std::uint8_t kBlockFar = 0x10;
inline constexpr float kFarBlockDistance = 200000.0f;

// A land-map block of this word in the block file is sea: it is drawn at level 5 or not at all.
inline constexpr std::uint16_t kSeaBlockWord = 395;

// The block levels: 0-5 drawn, 7 nothing built (6 never stands in the terrain's detail bytes).
inline constexpr int kBlockLevels = 6;
inline constexpr int kBlockLevelHidden = 7;
// The distance from the eye up to which a block takes each level; a battle map scales them.
inline constexpr std::array<float, kBlockLevels> kBlockLevelThresholds = {50000.0f,  100000.0f, 150000.0f,
                                                                          175000.0f, 200000.0f, 620000.0f};
inline constexpr float kBattleLevelScale = 0.75f;
inline constexpr int kBattleTopLevel = 4;

// A row of the detail step tables: up to which camera distance the two steps hold.
struct STerrainDetailStep {
    float limit;
    std::uint32_t stepA;
    std::uint32_t stepB;
};
// Zoomed out the steps go back to 2 from halfway between the two outermost zoom distances.
inline constexpr std::array<STerrainDetailStep, 6> kLandDetailSteps = {{
    {7350.0f, 4, 4},
    {17500.0f, 2, 2},
    {36000.0f, 1, 1},
    {111000.0f, 1, 1},
    {(kZoomDistances[5] + kZoomDistances[4]) * 0.5f, 2, 2},
    {kZoomDistances[5], 2, 2},
}};
inline constexpr std::array<STerrainDetailStep, 4> kBattleDetailSteps = {{
    {2600.0f, 4, 4},
    {6000.0f, 4, 4},
    {12000.0f, 2, 2},
    {16000.0f, 2, 2},
}};

// The row of the land or battle table for a camera distance: the first whose limit exceeds it,
// else the last.
[[nodiscard]] const STerrainDetailStep& SelectTerrainDetailStep(float distance, bool battle);
// A block's level at a distance from the eye: the first of 0-5 whose threshold exceeds it, else
// 7; on a battle map (thresholds x 0.75) never above 4.
[[nodiscard]] int BlockLevelForDistance(float distance, bool battle);

// The cell visibility mask: bit x x 1120 + z for terrain cell (x, z), set when the cell may be
// seen. It is made for the cells of the blocks within kCellVisibilityRadius of the eye
// horizontally, through the view cut off at kCellVisibilityFar.
inline constexpr std::uint32_t kCellVisibilityStride = 1120;
inline constexpr std::uint32_t kCellVisibilityBits = 1612800;
inline constexpr float kCellVisibilityFar = 50000.0f;
// 52500 squared, as the float comparison rounds it.
inline constexpr float kCellVisibilityRadiusSquared = 2756249600.0f;

// Marks the 2 x 2 cells whose first cell has bit index first (bits first, first + 1,
// first + 1120, first + 1121), each only when it lies inside the mask.
void MarkCellGroupVisible(std::uint8_t* mask, std::uint32_t first);
[[nodiscard]] bool IsCellVisible(const std::uint8_t* mask, std::uint32_t x, std::uint32_t z);

// Whether every one of the eight corners lies inside the view-projection's volume (its sides
// included): -w <= x <= w, -w <= y <= w and 0 <= z <= w after the transform.
[[nodiscard]] bool IsBoxInFrustum(const vhgl::S_VECTOR4 corners[8], const vhgl::S_MATRIX& viewProjection);

// What the block selection keeps from frame to frame, one for the program: a dirty bit a block
// (all set when the detail steps change, each cleared when the block was built again), and the
// two lists of one frame's changes. An update entry is level << 12 | row << 6 | column, a hide
// entry row << 6 | column with its high four bits left as they were; blocks that find a list
// full wait for a later frame.
class CTerrainDetailLists {
public:
    static constexpr std::uint32_t kListCapacity = 1150;
    // The land map's 45 x 35 blocks, the most a grid has.
    static constexpr std::uint32_t kMaxBlocks = 1575;
    static constexpr std::uint32_t kDirtyBytes = (kMaxBlocks + 7) / 8;
    // Rows and columns take six bits of an entry.
    static constexpr std::uint32_t kMaxBlocksAlong = 64;

    // The first blockCount bits, rounded up to whole bytes.
    void MarkAllDirty(std::uint32_t blockCount);
    [[nodiscard]] bool IsDirty(std::uint32_t block) const;
    void ClearDirty(std::uint32_t block);

    void ClearLists();
    // False when the list is full.
    bool AddUpdate(int level, std::uint32_t row, std::uint32_t column);
    bool AddHide(std::uint32_t row, std::uint32_t column);

    [[nodiscard]] static int EntryLevel(std::uint16_t entry) { return entry >> 12; }
    [[nodiscard]] static std::uint32_t EntryRow(std::uint16_t entry) { return (entry >> 6) & 0x3Fu; }
    [[nodiscard]] static std::uint32_t EntryColumn(std::uint16_t entry) { return entry & 0x3Fu; }

    std::array<std::uint8_t, kDirtyBytes> dirty{};
    std::array<std::uint16_t, kListCapacity> updates{};
    std::array<std::uint16_t, kListCapacity> hides{};
    std::uint32_t updateCount = 0;
    std::uint32_t hideCount = 0;
};

[[nodiscard]] CTerrainDetailLists& GetTerrainDetailLists();
// For tests: every bit clear and both lists empty, as at program start.
void ResetTerrainDetailLists();
// For tests: how many selections have walked the blocks since the last reset (a frame that would
// change nothing is not walked).
[[nodiscard]] std::uint32_t TerrainDetailBlockWalks();
