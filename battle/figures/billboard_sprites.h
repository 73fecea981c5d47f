// The far figures' sprites: the billboard animations that say which frame of which sprite image a
// figure shows over time (192 of them, read from the billboard animation pack of the data
// archive), and the billboard sprite set: for each battle side one billboard per sprite image
// (spear infantry 0-59, cavalry 60-131, bow infantry 132-191; image i x 12 + d is action i seen
// from direction d) and three instance batches, one per troop class, whose segments collect the
// records of the far figures showing each image.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "battle/figures/figure_lists.h"

class CUnitMainModelObject;
namespace vhgl {
class CModelData;
class CModelInstanceContext;
}  // namespace vhgl

// ---- billboard animations ----
inline constexpr int kBillboardAnimationCount = 192;
inline constexpr int kBillboardAnimationEntry = 234;
inline constexpr int kBillboardFrameBytes = 28;
inline constexpr int kBillboardCellBytes = 8;
// The record's header and its rows and columns come before the cells.
inline constexpr int kBillboardRecordHead = 16;

// A frame: its end time (the running key of the cell's frames) and its image rectangle and
// placement.
struct SBillboardFrame {
    std::int32_t endTime = 0;
    std::array<std::int32_t, 6> values{};
};
// A cell's first frame as an offset from the start of its record, and its frame count.
struct SBillboardCell {
    std::int32_t offset = 0;
    std::int32_t count = 0;
};

class CBillboardAnimation {
public:
    // A record: 8 bytes of header, rows and columns, rows x columns cells, then the frames. False
    // (nothing kept) for a short record, a cell whose frames lie outside the record, or more
    // cells than the record holds.
    [[nodiscard]] bool Read(std::span<const std::uint8_t> record);
    void Release();

    [[nodiscard]] int Rows() const { return rows_; }
    [[nodiscard]] int Columns() const { return columns_; }
    [[nodiscard]] int FrameCount() const { return static_cast<int>(frames_.size()); }
    // The end time of the last frame of the row's first cell (0 for an empty cell or a row
    // outside the table).
    [[nodiscard]] std::int32_t RowLength(int row) const;
    // The cell, clamped into the table (null for an empty table).
    [[nodiscard]] const SBillboardCell* Cell(int row, int column) const;
    // The frame of the cell at the time: when the cell's last frame ends at 0 the time is 0,
    // otherwise with wrap it is reduced modulo that end; the first frame ending at the time or
    // later, or the cell's last. An empty cell gives the table's first frame (null without any).
    [[nodiscard]] const SBillboardFrame* FindFrame(int row, int column, float time, bool wrap) const;

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<SBillboardCell> cells_;
    std::vector<SBillboardFrame> frames_;
    std::vector<std::int32_t> rowLengths_;
    std::int32_t frameBase_ = kBillboardRecordHead;
};

// The frame lookup of an animation (null animation: null).
[[nodiscard]] const SBillboardFrame* FindBillboardFrame(const CBillboardAnimation* animation, int row, int column,
                                                        float time, bool wrap);

class CBillboardAnimationManager {
public:
    // The 192 records of the pack, item i into animation i. False when loaded already, when the
    // pack cannot be read, or at the first record that does not read (those read are let go).
    [[nodiscard]] bool LoadBillboardAnimations();
    // The same from the bytes of a pack (count, then offset and size pairs).
    [[nodiscard]] bool ReadPack(std::span<const std::uint8_t> pack);
    void ReleaseBillboardAnimations();
    [[nodiscard]] bool IsLoaded() const { return !animations_.empty(); }
    // Null while not loaded or outside 0-191.
    [[nodiscard]] const CBillboardAnimation* Get(int i) const;

private:
    std::vector<CBillboardAnimation> animations_;
};

[[nodiscard]] CBillboardAnimationManager* GetBillboardAnimationManager();
void CreateBillboardAnimationManager();
void DestroyBillboardAnimationManager();

// ---- the billboard sprite set ----
inline constexpr int kBillboardSpriteRows = 192;
inline constexpr int kBillboardSides = 2;
inline constexpr int kBillboardClasses = 3;
inline constexpr int kBillboardDirections = 12;
inline constexpr int kBillboardInstanceCapacity = 6144;
inline constexpr int kBillboardFirstModel = 86;
inline constexpr int kBillboardFirstTexture = 174;
inline constexpr float kBillboardSetUpScale = 0.35f;

// A row of the sprite table: its troop class (0 spear, 1 cavalry, 2 bow) and its index within
// the class.
struct SBillboardSpriteRow {
    int troopClass = 0;
    int index = 0;
};
[[nodiscard]] SBillboardSpriteRow BillboardSpriteRow(int row);
// The animation row a sprite row starts on.
[[nodiscard]] int BillboardStartRow(int row);
// The sprite quad's width and height at the scale: 2 x 0.9 x scale by 2 x scale, twice that for
// the cavalry rows.
struct SBillboardExtents {
    float x = 0.0f;
    float y = 0.0f;
};
[[nodiscard]] SBillboardExtents BillboardSpriteExtents(int row, float scale);
// A batch's record capacity and segment count by troop class.
[[nodiscard]] int BillboardBatchSegments(int troopClass);

// One instance record of a far figure: where it stands and which frame it shows.
struct SBillboardRecord {
    std::array<float, 4> position{};
    std::array<float, 4> colour{};
    std::array<float, 2> frame{};
};
static_assert(sizeof(SBillboardRecord) == 40);

struct CUnitBillboard {
    static constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;
    // The billboard goes back to empty: no batch, no entry, nothing drawn.
    void Release();
    int modelId = -1;
    int textureId = -1;
    int capacity = 0;
    int drawn = 0;
    // The sprite quad's width and height.
    float extentX = 0.0f;
    float extentY = 0.0f;
    std::array<std::int32_t, 6> initialFrame{};
    int batch = -1;
    std::uint32_t entry = kNoEntry;
    // The sprite quad that draws the billboard's copies (null without a device or a picture).
    CUnitMainModelObject* quad = nullptr;
};

class CBillboardSpriteSet {
public:
    CBillboardSpriteSet();
    ~CBillboardSpriteSet();
    CBillboardSpriteSet(const CBillboardSpriteSet&) = delete;
    CBillboardSpriteSet& operator=(const CBillboardSpriteSet&) = delete;
    // The set's working state: the table of billboards in use cleared.
    [[nodiscard]] bool LoadBillboardSpriteSet();
    void ReleaseBillboardSpriteSet();
    // Every billboard of both sides released, the table and the batches emptied.
    void ClearBillboardSpriteSet();
    // The six batches laid out, then every billboard of both sides set up from its sprite row:
    // the initial frame of its animation, its model and texture, the quad's extents (2 x 0.9 x
    // scale wide and 2 x scale high, twice that for the cavalry) and its segment. True when all
    // 384 have their model, texture and animation (a row without them keeps no picture).
    bool BuildBillboardSpriteSet(float scale);
    [[nodiscard]] const CUnitBillboard& Billboard(int side, int row) const;
    [[nodiscard]] int BuiltBatches() const { return builtBatches_; }
    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] SFigureSegmentBuffer<SBillboardRecord>& Batch(int side, int troopClass);
    // The frame's records: every segment emptied before the figures reserve room.
    void ClearSpriteBatches();
    // One more record for the image's segment; false for an image not set up or a full segment.
    bool ReserveInstance(int side, int image);
    // Each batch's segments laid out from what was reserved.
    void LayoutBatches();
    // The record into the image's segment; false without a batch or with the segment full.
    bool AppendRecord(int side, int image, const SBillboardRecord& record);
    // Each billboard's drawn count: its segment's records, at most its capacity. With a display
    // buffer (0-2) each batch's records also go into its instance buffer of that buffer, and each
    // sprite quad keeps where its copies lie there.
    void UpdateSpriteCounts(int buffer = -1);
    // Whether the batch has its instanced sprite quad (a device and the plane model).
    [[nodiscard]] bool HasBatchQuads(int side, int troopClass) const;
    // The records of the image's segment this frame.
    [[nodiscard]] std::span<const SBillboardRecord> SegmentRecords(int side, int image);

private:
    std::array<std::array<CUnitBillboard, kBillboardSpriteRows>, kBillboardSides> billboards_{};
    std::array<CUnitBillboard*, kBillboardSides * kBillboardSpriteRows> inUse_{};
    std::array<SFigureSegmentBuffer<SBillboardRecord>, kBillboardSides * kBillboardClasses> batches_{};
    // The batches' instanced copies of the plane model and their instance buffers (three sets,
    // one per display buffer), and the quads drawn through them.
    void MakeBatchQuads();
    void ReleaseBatchQuads();
    void WriteBatchInstances(int batch, int buffer);
    std::array<vhgl::CModelData*, kBillboardSides * kBillboardClasses> batchModels_{};
    std::array<vhgl::CModelInstanceContext*, kBillboardSides * kBillboardClasses> batchInstances_{};
    std::vector<std::unique_ptr<CUnitMainModelObject>> quads_;
    int builtBatches_ = 0;
    bool loaded_ = false;
};

[[nodiscard]] CBillboardSpriteSet* GetBillboardSpriteSet();
void CreateBillboardSpriteSet();
void DestroyBillboardSpriteSet();
