// The terrain's detail steps, the block levels and the cell visibility mask (see
// terrain_detail.h).
#include "stage/terrain/terrain_detail.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

// Chooses the detail level at which each terrain block is drawn and marks the cells in view.
// UpdateTerrainDetail turns the camera's distance into the near and far flags and the texture
// steps, marks the blocks dirty when a step changes, then hands over to SelectBlockDetail. That
// compares the level each block should have with desc.blockDetail, queues the differences in
// g_detailLists and has stageRender release and build them, unless g_selectionMemo shows that
// nothing can have changed. BuildCellVisibility is a separate call that reads the levels the
// selection left, so it belongs after it.
CTerrainDetailLists g_detailLists;

// What the last selection that changed nothing read. A frame whose view, grid, blocks and levels
// are the same again, with no block waiting, would change nothing either: it is not run again
// (the map's camera stands still most frames, and the selection tests every block's box).
struct SSelectionMemo {
    // False from the start of a walk until one ends with both lists empty, so a walk that queued
    // work never leaves a memo to match.
    bool valid = false;
    S_VECTOR4 eye{};
    S_MATRIX viewProjection{};
    std::uint8_t farView = 0;
    std::uint8_t battle = 0;
    // Compared by address and count; the words themselves are not copied, unlike the blocks and
    // levels below.
    const std::uint16_t* words = nullptr;
    std::uint32_t wordCount = 0;
    float grid[4] = {};
    std::uint32_t cells[4] = {};
    std::vector<std::uint8_t> blocks;
    std::vector<std::uint8_t> levels;
    // The dirty bits as that selection left them. Blocks it did not build (out of view, too far,
    // never drawn, and the bits past the last block) keep theirs, and a selection with the same
    // bits and the same inputs leaves them as they are again.
    std::array<std::uint8_t, CTerrainDetailLists::kDirtyBytes> dirty{};
};

SSelectionMemo g_selectionMemo;
// Counts the selections that walked the blocks; those answered by the memo leave it alone.
std::uint32_t g_blockWalks = 0;

// The memo's view of the inputs, without the block arrays.
SSelectionMemo SelectionInputs(const CStageDesc& desc, const S_VECTOR4& eye, const S_MATRIX& viewProjection,
                               std::uint8_t farView, const std::uint16_t* words, std::uint32_t wordCount) {
    // valid stays false and the two vectors empty: the arrays are copied only when a walk ends
    // with nothing queued, so a comparison costs no allocation.
    SSelectionMemo m;
    m.eye = eye;
    m.viewProjection = viewProjection;
    m.farView = farView;
    m.battle = desc.isBattleStage != 0 ? 1 : 0;
    m.words = words;
    m.wordCount = wordCount;
    const float grid[4] = {desc.originX, desc.originZ, desc.cellWidth, desc.cellDepth};
    std::copy(std::begin(grid), std::end(grid), m.grid);
    const std::uint32_t cells[4] = {desc.blockCellsX, desc.blockCellsZ, desc.BlocksX(), desc.BlocksZ()};
    std::copy(std::begin(cells), std::end(cells), m.cells);
    return m;
}

bool SameInputs(const SSelectionMemo& a, const SSelectionMemo& b) {
    // The floats are compared by their bits. A difference that means nothing, such as 0 against
    // -0, costs one more walk and never a wrong match.
    return std::memcmp(&a.eye, &b.eye, sizeof a.eye) == 0 &&
           std::memcmp(&a.viewProjection, &b.viewProjection, sizeof a.viewProjection) == 0 && a.farView == b.farView &&
           a.battle == b.battle && a.words == b.words && a.wordCount == b.wordCount &&
           std::memcmp(a.grid, b.grid, sizeof a.grid) == 0 && std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

bool SameBytes(const std::vector<std::uint8_t>& kept, const void* now, std::size_t size) {
    // The size is tested first, so memcmp never reads past the kept bytes when the grid has
    // changed.
    return kept.size() == size && std::memcmp(kept.data(), now, size) == 0;
}

// The centre of the block in the given row and column, at height 0.
S_VECTOR4 BlockCentre(const CStageDesc& desc, std::uint32_t row, std::uint32_t column) {
    // The midpoint of the block's two edges along one axis. With 32 cells of size 100 from origin
    // 0, block 1 runs from 3200 to 6400 and its centre is 4800. Columns go along x, rows along z.
    const auto along = [](std::uint32_t b, std::uint32_t cells, float size, float origin) {
        const float low = static_cast<float>(b * cells) * size + origin;
        const float high = static_cast<float>((b + 1) * cells) * size + origin;
        return (low + high) * 0.5f;
    };
    return S_VECTOR4{along(column, desc.blockCellsX, desc.cellWidth, desc.originX), 0.0f,
                     along(row, desc.blockCellsZ, desc.cellDepth, desc.originZ), 1.0f};
}

float Distance(const S_VECTOR4& a, const S_VECTOR4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Sets bits [first, first + count) of the cell visibility mask, those inside it.
void MarkCellRun(std::uint8_t* mask, std::uint32_t first, std::uint32_t count) {
    // Single bits up to a byte boundary, then whole bytes, then the bits left over. For first 5
    // and count 14 the end is 19: bits 5 to 7 one by one, byte 1 (bits 8 to 15) at once, then bits
    // 16 to 18.
    std::uint32_t bit = first;
    const std::uint32_t end = std::min(first + count, kCellVisibilityBits);
    for (; bit < end && (bit & 7) != 0; ++bit) mask[bit >> 3] |= static_cast<std::uint8_t>(1u << (bit & 7));
    // A run that starts past the mask has bit above end; the inner min makes the difference 0
    // there instead of letting the unsigned subtraction wrap to a huge byte count.
    if (const std::uint32_t bytes = (end - std::min(bit, end)) >> 3; bytes != 0) {
        std::memset(mask + (bit >> 3), 0xFF, bytes);
        bit += bytes << 3;
    }
    for (; bit < end; ++bit) mask[bit >> 3] |= static_cast<std::uint8_t>(1u << (bit & 7));
}

// The grid the selection can work on: blocks and their levels, and no more blocks than the
// lists and the dirty bits can name.
bool HasSelectableBlocks(const CStageDesc& desc) {
    if (desc.blocks == nullptr || desc.blockDetail == nullptr || desc.blockCellsX == 0 || desc.blockCellsZ == 0) {
        return false;
    }
    // A list entry has six bits each for row and column, so a larger index would come back as
    // another block. The sides are tested before their product, and the product also against
    // blockCount, because the walk indexes desc.blocks by it.
    const std::uint32_t blocksX = desc.BlocksX();
    const std::uint32_t blocksZ = desc.BlocksZ();
    return blocksX <= CTerrainDetailLists::kMaxBlocksAlong && blocksZ <= CTerrainDetailLists::kMaxBlocksAlong &&
           blocksX * blocksZ <= CTerrainDetailLists::kMaxBlocks && blocksX * blocksZ <= desc.blockCount;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables and state

const STerrainDetailStep& SelectTerrainDetailStep(float distance, bool battle) {
    // Takes the first step whose limit is above the distance, so the tables must run in rising
    // order of limit. A distance equal to a limit falls to the next step, and one beyond them all
    // gets the last.
    const STerrainDetailStep* first = battle ? kBattleDetailSteps.data() : kLandDetailSteps.data();
    const std::size_t count = battle ? kBattleDetailSteps.size() : kLandDetailSteps.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (first[i].limit > distance) return first[i];
    }
    return first[count - 1];
}

int BlockLevelForDistance(float distance, bool battle) {
    int level = kBlockLevelHidden;
    for (int k = 0; k < kBlockLevels; ++k) {
        // Levels count up with distance, and a distance equal to a threshold belongs to the next
        // level.
        const float threshold = kBlockLevelThresholds[static_cast<std::size_t>(k)] * (battle ? kBattleLevelScale : 1.0f);
        if (threshold > distance) {
            level = k;
            break;
        }
    }
    // The cap also applies to the hidden level the search starts from: in battle, a block past
    // every threshold still gets no more than kBattleTopLevel.
    return battle ? std::min(level, kBattleTopLevel) : level;
}

void MarkCellGroupVisible(std::uint8_t* mask, std::uint32_t first) {
    if (mask == nullptr) return;
    // The cell, its neighbour along z, and the same two one column further along x, since a cell's
    // bit is x times the stride plus z. Each bit is checked alone, so a group at the mask's end
    // keeps those that fit.
    for (const std::uint32_t bit : {first, first + 1, first + kCellVisibilityStride, first + kCellVisibilityStride + 1}) {
        if (bit < kCellVisibilityBits) mask[bit >> 3] |= static_cast<std::uint8_t>(1u << (bit & 7));
    }
}

bool IsCellVisible(const std::uint8_t* mask, std::uint32_t x, std::uint32_t z) {
    // Worked out in 64 bits so that a very large x fails the range test instead of wrapping round
    // to some other cell's bit.
    const std::uint64_t bit = static_cast<std::uint64_t>(x) * kCellVisibilityStride + z;
    if (mask == nullptr || bit >= kCellVisibilityBits) return false;
    return (mask[bit >> 3] & (1u << (bit & 7))) != 0;
}

// True only when all eight corners are inside, which puts the whole box inside because the view
// volume is convex. False does not mean out of view: the box may still cross an edge. A corner
// with negative w fails, as no x is both at least -w and at most w.
bool IsBoxInFrustum(const S_VECTOR4 corners[8], const S_MATRIX& viewProjection) {
    for (int i = 0; i < 8; ++i) {
        const S_VECTOR4 c = vhgl::Vec4Transform(corners[i], viewProjection);
        if (c.x < -c.w || c.x > c.w || c.y < -c.w || c.y > c.w || c.z < 0.0f || c.z > c.w) return false;
    }
    return true;
}

void CTerrainDetailLists::MarkAllDirty(std::uint32_t blockCount) {
    // Rounds up to whole bytes, so bits past the last block may be set as well: 10 blocks fill 2
    // bytes, 16 bits. No walk reaches those bits, so they stay set.
    const std::uint32_t bytes = std::min((blockCount + 7) / 8, kDirtyBytes);
    std::memset(dirty.data(), 0xFF, bytes);
}

bool CTerrainDetailLists::IsDirty(std::uint32_t block) const {
    return block < kMaxBlocks && (dirty[block >> 3] & (1u << (block & 7))) != 0;
}

void CTerrainDetailLists::ClearDirty(std::uint32_t block) {
    if (block < kMaxBlocks) dirty[block >> 3] &= static_cast<std::uint8_t>(~(1u << (block & 7)));
}

void CTerrainDetailLists::ClearLists() {
    // Only the counts are reset; old entries stay in the arrays until they are overwritten.
    updateCount = 0;
    hideCount = 0;
}

bool CTerrainDetailLists::AddUpdate(int level, std::uint32_t row, std::uint32_t column) {
    // On a full list the block is simply not queued. It keeps its level and its dirty bit, so a
    // later selection finds the same difference and tries again.
    if (updateCount >= kListCapacity) return false;
    // Level in bits 12 to 15, row in 6 to 11, column in 0 to 5: level 2, row 3, column 5 gives
    // 0x20C5.
    updates[updateCount++] = static_cast<std::uint16_t>((static_cast<std::uint32_t>(level) & 0xFu) << 12 |
                                                        (row & 0x3Fu) << 6 | (column & 0x3Fu));
    return true;
}

bool CTerrainDetailLists::AddHide(std::uint32_t row, std::uint32_t column) {
    if (hideCount >= kListCapacity) return false;
    std::uint16_t& entry = hides[hideCount++];
    // The top four bits keep whatever the slot held before. A hide has no level, and the selection
    // reads only the row and column of these entries.
    entry = static_cast<std::uint16_t>((entry & 0xF000u) | (row & 0x3Fu) << 6 | (column & 0x3Fu));
    return true;
}

CTerrainDetailLists& GetTerrainDetailLists() { return g_detailLists; }

void ResetTerrainDetailLists() {
    g_detailLists = CTerrainDetailLists{};
    // The memo goes with the lists, so the next selection walks the blocks instead of matching a
    // state from before the reset.
    g_selectionMemo = SSelectionMemo{};
    g_blockWalks = 0;
}

std::uint32_t TerrainDetailBlockWalks() { return g_blockWalks; }

// ---------------------------------------------------------------------------------------------
// The stage's selection

void CStage::UpdateTerrainDetail(const vhgl::CCamera& view) {
    const bool battle = desc.isBattleStage != 0;
    const float d = battle ? Distance(view.target, view.eye) : static_cast<float>(cameraCtrl.distance);

    const std::uint8_t nearNow = d > kTerrainNearDistance ? 0 : 1;
    // Compared before nearWater is overwritten in the next line. SelectBlockDetail reads
    // nearChanged later to decide whether to refresh the water blocks.
    nearChanged = nearNow != stageRender.nearWater ? 1 : 0;
    stageRender.nearWater = nearNow;
    if (!battle) outside.enabled = nearNow;
    farView = d > kTerrainFarViewDistance ? 1 : 0;

    const STerrainDetailStep& step = SelectTerrainDetailStep(d, battle);
    bool stepsChanged = false;
    // The tables are rebuilt only when the chosen step differs from the scale held in desc, not on
    // every call.
    if (step.stepA != desc.uvScaleA) {
        desc.BuildUvTableA(step.stepA);
        stepsChanged = true;
    }
    if (step.stepB != desc.uvScaleB) {
        desc.BuildUvTableB(step.stepB);
        stepsChanged = true;
    }
    if (stepsChanged && desc.blockCellsX != 0 && desc.blockCellsZ != 0) {
        // Blocks whose level stays the same would otherwise not be queued; the dirty bit gets them
        // built again with the new tables. A block out of view keeps its bit until it is next
        // built.
        g_detailLists.MarkAllDirty(desc.BlocksX() * desc.BlocksZ());
    }

    // Runs last because it reads nearChanged, farView, and the dirty bits set above.
    SelectBlockDetail(view.eye, view.viewProjection);
}

void CStage::SelectBlockDetail(const S_VECTOR4& eye, const S_MATRIX& viewProjection) {
    if (!HasSelectableBlocks(desc)) return;
    const bool battle = desc.isBattleStage != 0;
    const std::uint32_t blocksX = desc.BlocksX();
    const std::uint32_t blocksZ = desc.BlocksZ();
    const std::uint16_t* words = battle ? nullptr : stageData.blockWords;
    // Without words the count is 0, which is what keeps the sea test in the walk from reading a
    // null pointer.
    const std::uint32_t wordCount = words != nullptr ? stageData.blockWordCount : 0;
    CTerrainDetailLists& lists = g_detailLists;
    lists.ClearLists();

    const std::size_t blockCount = std::size_t{blocksX} * blocksZ;
    const std::size_t blockBytes = blockCount * sizeof(CBlockInfo);
    SSelectionMemo inputs = SelectionInputs(desc, eye, viewProjection, farView, words, wordCount);
    // The cheap comparisons come first and the block arrays last, so a moved camera is noticed
    // before they are read.
    if (g_selectionMemo.valid && g_selectionMemo.dirty == lists.dirty && SameInputs(g_selectionMemo, inputs) &&
        SameBytes(g_selectionMemo.blocks, desc.blocks, blockBytes) &&
        SameBytes(g_selectionMemo.levels, desc.blockDetail, blockCount)) {
        // nearChanged is not part of the memo, so the water still has to be refreshed when the
        // blocks need nothing.
        if (nearChanged != 0) stageRender.RefreshWaterBlocks();
        return;
    }
    g_selectionMemo.valid = false;
    ++g_blockWalks;

    for (std::uint32_t r = 0; r < blocksZ; ++r) {
        for (std::uint32_t c = 0; c < blocksX; ++c) {
            const std::uint32_t index = r * blocksX + c;
            CBlockInfo& block = desc.blocks[index];
            // Such a block is passed over entirely: its far flag, its level and its dirty bit stay
            // as they are.
            if ((block.kind & kBlockNeverDrawn) != 0) continue;

            // The centre lies at height 0, so the eye's height counts too: raising the camera
            // moves every block further away.
            const float e = Distance(eye, BlockCentre(desc, r, c));
            if (e > kFarBlockDistance) {
                block.kind = static_cast<std::uint8_t>(block.kind | kBlockFar);
            } else {
                block.kind = static_cast<std::uint8_t>(block.kind & ~kBlockFar);
            }

            int k = BlockLevelForDistance(e, battle);
            if (k < kBlockLevels) {
                // From far off, every block still shown drops to the last level, however near its
                // centre is.
                if (farView != 0) k = std::max(k, kBlockLevels - 1);
                if (index < wordCount && words[index] == kSeaBlockWord) k = kBlockLevels - 1;
                S_VECTOR4 corners[8];
                desc.GetBlockBounds(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), corners);
                // Tested only for blocks within range, and it overrides every choice above: a
                // block out of view is hidden whatever its level.
                if (!BoxIntersectsFrustum(corners, viewProjection)) k = kBlockLevelHidden;
            }

            const int current = desc.blockDetail[index];
            if (k == current) {
                // A hidden dirty block is not queued but stays dirty. When it comes into view its
                // level differs, so it is built then and its bit cleared.
                if (lists.IsDirty(index) && k < kBlockLevels) (void)lists.AddUpdate(k, r, c);
            } else if (k >= kBlockLevels) {
                (void)lists.AddHide(r, c);
            } else {
                (void)lists.AddUpdate(k, r, c);
            }
        }
    }

    // Hides go first, then the releases for all updates, and only then the builds, so everything
    // being given up is released before the first build asks for anything.
    for (std::uint32_t i = 0; i < lists.hideCount; ++i) {
        const std::uint16_t entry = lists.hides[i];
        stageRender.ReleaseBlockLevel(static_cast<std::int32_t>(CTerrainDetailLists::EntryColumn(entry)),
                                      static_cast<std::int32_t>(CTerrainDetailLists::EntryRow(entry)), true);
    }
    for (std::uint32_t i = 0; i < lists.updateCount; ++i) {
        const std::uint16_t entry = lists.updates[i];
        const std::uint32_t r = CTerrainDetailLists::EntryRow(entry);
        const std::uint32_t c = CTerrainDetailLists::EntryColumn(entry);
        // True when the block had no drawn level until now; the hides above pass true in the same
        // place.
        const bool wasHidden = desc.blockDetail[r * blocksX + c] == kBlockLevelHidden;
        stageRender.ReleaseBlockLevel(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), wasHidden);
    }
    for (std::uint32_t i = 0; i < lists.updateCount; ++i) {
        const std::uint16_t entry = lists.updates[i];
        const std::uint32_t r = CTerrainDetailLists::EntryRow(entry);
        const std::uint32_t c = CTerrainDetailLists::EntryColumn(entry);
        stageRender.BuildBlockLevel(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r),
                                    CTerrainDetailLists::EntryLevel(entry));
        // Cleared only for blocks that were queued and built, so one the full list turned away
        // remains dirty.
        lists.ClearDirty(r * blocksX + c);
    }
    if (nearChanged != 0) stageRender.RefreshWaterBlocks();
    // A selection that changed nothing gives nothing again from the same inputs and dirty bits:
    // every block it leaves dirty is one that it did not build.
    if (lists.hideCount == 0 && lists.updateCount == 0) {
        // Copied after the walk, so the bytes include the far flags it wrote. A copy from before
        // it could differ from what the next selection compares.
        const auto* blockBytesNow = reinterpret_cast<const std::uint8_t*>(desc.blocks);
        inputs.blocks.assign(blockBytesNow, blockBytesNow + blockBytes);
        inputs.levels.assign(desc.blockDetail, desc.blockDetail + blockCount);
        inputs.dirty = lists.dirty;
        inputs.valid = true;
        g_selectionMemo = std::move(inputs);
    }
}

void CStage::BuildCellVisibility(const vhgl::CCamera& view) {
    std::uint8_t* mask = desc.cellVisibilityMask;
    if (mask == nullptr) return;
    // Works on a copy, so the far plane used for cell visibility does not alter the caller's
    // camera.
    vhgl::CCamera clipped(static_cast<const vhgl::S_CAMERA&>(view));
    clipped.SetClipPlanes(clipped.nearClip, kCellVisibilityFar);
    (void)clipped.UpdateMatrices(true, true);
    // Cleared before the grid is checked: a stage without usable blocks or points ends with no
    // cell visible, not with an old mask.
    std::memset(mask, 0, CStageData::kVisibilityMaskSize);
    if (!HasSelectableBlocks(desc) || desc.points == nullptr) return;

    const bool battle = desc.isBattleStage != 0;
    // World units for one height step, a tenth of the scale: a scale of 50 would give 5 units.
    const float heightStep =
        static_cast<float>(battle ? kBattleHeightScale : kLandHeightScale) * 0.001f * 100.0f;
    const std::uint32_t blocksX = desc.BlocksX();
    const std::uint32_t blocksZ = desc.BlocksZ();
    // The points are stored column by column along x, and a column of cells has one point more
    // than it has cells: 4 cells, 5 points.
    const std::size_t pointStride = std::size_t{desc.cellsZ} + 1;

    for (std::uint32_t r = 0; r < blocksZ; ++r) {
        for (std::uint32_t c = 0; c < blocksX; ++c) {
            if (desc.blockDetail[r * blocksX + c] == kBlockLevelHidden) continue;
            const S_VECTOR4 centre = BlockCentre(desc, r, c);
            // Distance over the ground only, unlike the selection's, and left squared to spare the
            // root.
            const float dx = clipped.eye.x - centre.x;
            const float dz = clipped.eye.z - centre.z;
            if (dx * dx + dz * dz > kCellVisibilityRadiusSquared) continue;

            S_VECTOR4 corners[8];
            desc.GetBlockBounds(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), corners);
            const std::uint32_t x0 = c * desc.blockCellsX;
            const std::uint32_t z0 = r * desc.blockCellsZ;
            if (IsBoxInFrustum(corners, clipped.viewProjection)) {
                // Every 2 x 2 group of the block: each of its cells, a run of bits a column.
                const std::uint32_t across = (desc.blockCellsX + 1) & ~1u;
                // Rounded up to even, as across is, to cover the same cells as the group loops
                // below: 5 cells give groups at 0, 2 and 4, which mark cells 0 to 5.
                const std::uint32_t along = (desc.blockCellsZ + 1) & ~1u;
                // Cells that follow each other along z have neighbouring bits, so each column of
                // the block is a single run.
                for (std::uint32_t x = x0; x < x0 + across; ++x) MarkCellRun(mask, x * kCellVisibilityStride + z0, along);
                continue;
            }
            // A group by its centre point.
            for (std::uint32_t x = x0; x < x0 + desc.blockCellsX; x += 2) {
                // The point shared by the group's four cells, one step in from its first cell
                // along x; vz does the same along z.
                const std::uint32_t vx = x + 1;
                const float px = static_cast<float>(vx) * desc.cellWidth + desc.originX;
                const CGrid* column = desc.points + vx * pointStride;
                for (std::uint32_t z = z0; z < z0 + desc.blockCellsZ; z += 2) {
                    const std::uint32_t vz = z + 1;
                    const float py = static_cast<float>(column[vz].height) * heightStep;
                    const float pz = static_cast<float>(vz) * desc.cellDepth + desc.originZ;
                    const S_VECTOR4 h = vhgl::Vec4Transform(S_VECTOR4{px, py, pz, 1.0f}, clipped.viewProjection);
                    // Written as a negated inside test so that a NaN coordinate also skips the
                    // group. Points exactly on an edge count as outside here, while IsBoxInFrustum
                    // counts them as inside.
                    if (!(-h.w < h.x && h.x < h.w && -h.w < h.y && h.y < h.w && 0.0f < h.z && h.z < h.w)) continue;
                    MarkCellGroupVisible(mask, x * kCellVisibilityStride + z);
                }
            }
        }
    }
}
