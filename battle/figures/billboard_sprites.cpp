/*
 * Turns sprite animation records into frame tables, and collects the records of far figures into
 * six instance batches, one per side and troop class, which sprite quads draw from.
 * BuildBillboardSpriteSet takes each row's first frame, plane model and texture from the animation
 * manager and the figure resources, so both have to be loaded before it for the rows to get
 * pictures. A displayed frame then runs in a fixed order: ClearSpriteBatches, ReserveInstance for
 * the figures, LayoutBatches, AppendRecord for the same figures, UpdateSpriteCounts. Reserving
 * only counts, the layout turns the counts into segments, and appending fills them.
 */
#include "battle/figures/billboard_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/archive_pack.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/system/matrix.h"
#include "platform/gfx/types.h"

namespace {

// The sprite set copies frame values out of the animations and keeps no pointer into them, so
// either of the two objects can be destroyed first.
std::unique_ptr<CBillboardAnimationManager> g_billboardAnimations;
std::unique_ptr<CBillboardSpriteSet> g_billboardSprites;

// The instance stream of the sprite quads carries the record's position, colour and frame.
constexpr std::uint16_t kBillboardInstanceStream = kFigureInstanceStream;
// Both the number of stream sets asked for in MakeBatchQuads and the upper bound of the buffer
// index in UpdateSpriteCounts; the two must agree, because WriteBatchInstances indexes the streams
// with that buffer unchecked.
constexpr std::uint32_t kBillboardInstanceSets = kFigureInstanceSets;

// Puts the word together from its lowest byte up, so neither alignment nor the machine's byte
// order matters: bytes 01 02 00 00 give 513. There is no bounds check; the caller must have made
// sure that four bytes lie at the position.
std::int32_t BillboardWordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

}  // namespace

// ---- billboard animations ----
bool CBillboardAnimation::Read(std::span<const std::uint8_t> record) {
    // The old contents go first and the new ones are built in locals, so a record that fails at
    // any cell leaves the animation empty, not half filled.
    Release();
    if (record.size() < kBillboardRecordHead) return false;
    const std::int32_t rows = BillboardWordAt(record, 8);
    const std::int32_t columns = BillboardWordAt(record, 12);
    // Rows without a column hold no cell: a record that claims them is damaged (and its row
    // count alone would size the row table).
    if (rows < 0 || columns < 0 || (columns == 0 && rows != 0)) return false;
    const std::size_t cellCount = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    const std::size_t cellBytes = cellCount * kBillboardCellBytes;
    // The head was checked above, so the subtraction cannot wrap below zero.
    if (cellBytes > record.size() - kBillboardRecordHead) return false;
    // The frames begin right behind the cells: 2 rows of 12 columns are 24 cells or 192 bytes,
    // which puts the first frame at 16 + 192 = 208.
    const std::size_t base = kBillboardRecordHead + cellBytes;
    // The division rounds down, so trailing bytes that do not make a whole frame are ignored.
    const std::size_t total = (record.size() - base) / kBillboardFrameBytes;
    std::vector<SBillboardCell> cells(cellCount);
    for (std::size_t c = 0; c < cellCount; ++c) {
        const std::size_t at = kBillboardRecordHead + c * kBillboardCellBytes;
        cells[c] = {BillboardWordAt(record, at), BillboardWordAt(record, at + 4)};
        const SBillboardCell& cell = cells[c];
        // The offset of an empty cell is not checked at all, so code that uses an offset must test
        // the count first, as FindFrame and the row lengths below do.
        if (cell.count == 0) continue;
        if (cell.count < 0 || cell.offset < static_cast<std::int32_t>(base)) return false;
        // Cell offsets count from the start of the record. With the frames starting at 208, an
        // offset of 264 is 56 bytes in and means frame 2; a count of 3 then needs at least 5
        // frames in the record.
        const std::size_t from = static_cast<std::size_t>(cell.offset) - base;
        if (from % kBillboardFrameBytes != 0) return false;
        if (from / kBillboardFrameBytes + static_cast<std::size_t>(cell.count) > total) return false;
    }
    std::vector<SBillboardFrame> frames(total);
    for (std::size_t f = 0; f < total; ++f) {
        const std::size_t at = base + f * kBillboardFrameBytes;
        frames[f].endTime = BillboardWordAt(record, at);
        for (std::size_t v = 0; v < 6; ++v) frames[f].values[v] = BillboardWordAt(record, at + 4 + 4 * v);
    }
    rows_ = rows;
    columns_ = columns;
    frameBase_ = static_cast<std::int32_t>(base);
    cells_ = std::move(cells);
    frames_ = std::move(frames);
    // A row's length comes from its first column alone. A row whose first cell is empty keeps 0
    // even when its other columns hold frames.
    rowLengths_.assign(static_cast<std::size_t>(rows), 0);
    for (int r = 0; r < rows_; ++r) {
        const SBillboardCell* cell = columns_ > 0 ? Cell(r, 0) : nullptr;
        if (cell == nullptr || cell->count <= 0) continue;
        const std::size_t first = static_cast<std::size_t>(cell->offset - frameBase_) / kBillboardFrameBytes;
        rowLengths_[static_cast<std::size_t>(r)] = frames_[first + static_cast<std::size_t>(cell->count) - 1].endTime;
    }
    return true;
}

// Cell and frame pointers handed out earlier are invalid after this. The object can be read into
// again.
void CBillboardAnimation::Release() {
    rows_ = 0;
    columns_ = 0;
    cells_.clear();
    frames_.clear();
    rowLengths_.clear();
    frameBase_ = kBillboardRecordHead;
}

// A row outside the table gives 0 here, whereas Cell clamps it to the nearest row.
std::int32_t CBillboardAnimation::RowLength(int row) const {
    if (row < 0 || row >= rows_) return 0;
    return rowLengths_[static_cast<std::size_t>(row)];
}

const SBillboardCell* CBillboardAnimation::Cell(int row, int column) const {
    // Must come before the clamping, which would turn any row of an empty table into -1 or 0 and
    // index nothing. The cells lie row by row: with 12 columns, row 2 and column 3 are cell 27.
    if (cells_.empty()) return nullptr;
    const int r = row < 0 ? 0 : (row >= rows_ ? rows_ - 1 : row);
    const int c = column < 0 ? 0 : (column >= columns_ ? columns_ - 1 : column);
    return &cells_[static_cast<std::size_t>(r * columns_ + c)];
}

const SBillboardFrame* CBillboardAnimation::FindFrame(int row, int column, float time, bool wrap) const {
    const SBillboardCell* cell = Cell(row, column);
    // An empty cell falls back to the first frame of the whole record, so the caller gets null
    // only when the record has no frames.
    if (cell == nullptr || cell->count <= 0) return frames_.empty() ? nullptr : frames_.data();
    const SBillboardFrame* first = &frames_[static_cast<std::size_t>(cell->offset - frameBase_) / kBillboardFrameBytes];
    const SBillboardFrame* last = first + (cell->count - 1);
    // A last end time of 0 would make fmod return NaN, so such a cell is looked up at time 0 and
    // never reaches the wrapping.
    if (last->endTime == 0) {
        time = 0.0f;
    } else if (wrap) {
        // fmod keeps the sign of the time, hence the correction after it. With a last end of 100,
        // a time of 250 becomes 50, and -30 stays -30 and then becomes 70.
        time = std::fmod(time, static_cast<float>(last->endTime));
        if (time < 0.0f) time += static_cast<float>(last->endTime);
    }
    // End times are inclusive: for ends 10, 20 and 30, time 10 gives the first frame and 10.5 the
    // second. Without wrap, 45 runs through to the last frame; with wrap, exactly 30 becomes 0 and
    // gives the first. The search relies on ascending end times, which Read does not check.
    for (const SBillboardFrame* f = first; f != last; ++f) {
        if (static_cast<float>(f->endTime) >= time) return f;
    }
    return last;
}

const SBillboardFrame* FindBillboardFrame(const CBillboardAnimation* animation, int row, int column, float time,
                                          bool wrap) {
    return animation != nullptr ? animation->FindFrame(row, column, time, wrap) : nullptr;
}

// The records go into a local vector that is moved into place only after the last one has read, so
// IsLoaded can never report a partial set. Read copies what it needs, so the pack may go at the
// end of the function.
bool CBillboardAnimationManager::LoadBillboardAnimations() {
    if (IsLoaded()) return false;
    CArchivePack pack;
    if (!pack.Load(kBillboardAnimationEntry)) return false;
    std::vector<CBillboardAnimation> read(kBillboardAnimationCount);
    for (std::uint32_t i = 0; i < kBillboardAnimationCount; ++i) {
        const auto* item = static_cast<const std::uint8_t*>(pack.GetItem(i));
        if (item == nullptr || !read[i].Read({item, pack.GetItemSize(i)})) return false;
    }
    animations_ = std::move(read);
    return true;
}

bool CBillboardAnimationManager::ReadPack(std::span<const std::uint8_t> pack) {
    if (IsLoaded() || pack.size() < 4) return false;
    const auto count = static_cast<std::uint32_t>(BillboardWordAt(pack, 0));
    // A pack may list more records than are used; the extra ones are ignored. Dividing the size
    // instead of multiplying the count keeps a huge count from overflowing. For a count of 192 the
    // pack must hold at least 4 + 192 x 8 = 1540 bytes.
    if (count < kBillboardAnimationCount || (pack.size() - 4) / 8 < count) return false;
    std::vector<CBillboardAnimation> read(kBillboardAnimationCount);
    for (std::size_t i = 0; i < kBillboardAnimationCount; ++i) {
        // Pair i starts at byte 4 + 8 x i, so record 2 has its offset at byte 20 and its size at
        // 24. Offsets count from the start of the pack.
        const auto offset = static_cast<std::uint32_t>(BillboardWordAt(pack, 4 + 8 * i));
        const auto size = static_cast<std::uint32_t>(BillboardWordAt(pack, 8 + 8 * i));
        // The size is compared with what is left behind the offset, because the sum of the two
        // could wrap in 32 bits.
        if (offset > pack.size() || size > pack.size() - offset) return false;
        if (!read[i].Read(pack.subspan(offset, size))) return false;
    }
    animations_ = std::move(read);
    return true;
}

// Makes IsLoaded false again, which both loading functions require. Pointers from Get, and frames
// found through them, are invalid afterwards.
void CBillboardAnimationManager::ReleaseBillboardAnimations() { animations_.clear(); }

const CBillboardAnimation* CBillboardAnimationManager::Get(int i) const {
    if (i < 0 || i >= static_cast<int>(animations_.size())) return nullptr;
    return &animations_[static_cast<std::size_t>(i)];
}

CBillboardAnimationManager* GetBillboardAnimationManager() { return g_billboardAnimations.get(); }
// A second call keeps the existing manager together with its loaded animations.
void CreateBillboardAnimationManager() {
    if (!g_billboardAnimations) g_billboardAnimations = std::make_unique<CBillboardAnimationManager>();
}
void DestroyBillboardAnimationManager() { g_billboardAnimations.reset(); }

// ---- the billboard sprite set ----
SBillboardSpriteRow BillboardSpriteRow(int row) {
    // The index within the class later serves as the segment number in the class's batch: row 75
    // is class 1, index 15. The row is not range checked, so -1 would give class 0 with index -1.
    if (row < 60) return {0, row};
    if (row < 132) return {1, row - 60};
    return {2, row - 132};
}

int BillboardStartRow(int row) {
    // The table covers eight groups of 12 rows; rows from 96 on start at row 0 and must not reach
    // the lookup. Row 90 is in group 7 and starts on animation row 5.
    if (row < 0 || row >= 96) return 0;
    constexpr std::array<int, 8> kStarts = {0, 1, 2, 3, 0, 1, 2, 5};
    return kStarts[static_cast<std::size_t>(row / 12)];
}

// At scale 0.35 an infantry sprite is 0.63 by 0.7 and a cavalry sprite 1.26 by 1.4.
SBillboardExtents BillboardSpriteExtents(int row, float scale) {
    const float doubled = BillboardSpriteRow(row).troopClass == 1 ? 2.0f : 1.0f;
    return {2.0f * 0.9f * scale * doubled, 2.0f * scale * doubled};
}

// Has to stay above the largest index of the class (59, 71 and 59). Otherwise ReserveInstance
// would count several rows into the last segment, while AppendRecord passes the index on
// unchanged.
int BillboardBatchSegments(int troopClass) { return troopClass == 1 ? 144 : 96; }

// A batch of -1 is the mark of a billboard that is not set up, which the per-frame methods test.
// The quad pointer is left alone here: the set owns the quads, and both callers run
// ReleaseBatchQuads beforehand, which nulls it.
void CUnitBillboard::Release() {
    modelId = -1;
    textureId = -1;
    capacity = 0;
    drawn = 0;
    extentX = 0.0f;
    extentY = 0.0f;
    initialFrame = {};
    batch = -1;
    entry = kNoEntry;
}

CBillboardSpriteSet::CBillboardSpriteSet() { ClearBillboardSpriteSet(); }

CBillboardSpriteSet::~CBillboardSpriteSet() { ReleaseBatchQuads(); }

// Works from user to used: the billboards drop their pointers, the quads let go of their
// resources, and only then do the instance contexts and the model copies they were made from go.
void CBillboardSpriteSet::ReleaseBatchQuads() {
    for (auto& side : billboards_) {
        for (CUnitBillboard& b : side) b.quad = nullptr;
    }
    for (const auto& quad : quads_) quad->ReleaseResources();
    quads_.clear();
    for (vhgl::CModelInstanceContext*& context : batchInstances_) ReleaseFigureRef(context);
    for (vhgl::CModelData*& model : batchModels_) ReleaseFigureRef(model);
}

// Side and class are forced into range just as in Batch, so both pick the same slot: side 1, class
// 1 is slot 4.
bool CBillboardSpriteSet::HasBatchQuads(int side, int troopClass) const {
    const int s = side == 1 ? 1 : 0;
    const int c = troopClass < 0 ? 0 : (troopClass > 2 ? 2 : troopClass);
    return batchInstances_[static_cast<std::size_t>(s * kBillboardClasses + c)] != nullptr;
}

void CBillboardSpriteSet::MakeBatchQuads() {
    ReleaseBatchQuads();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    const CFigureResourceSet* resources = GetFigureResourceSet();
    // Without a device or resources the slots stay null. The set still collects and counts records
    // then, but gets no quads to draw them.
    if (device == nullptr || resources == nullptr) return;
    // Every sprite row shares the plane: each batch draws its rows' copies from one instance
    // buffer, a row's copies being its segment there.
    const vhgl::S_DX9_VERTEX_ELEMENT elements[3] = {
        {kBillboardInstanceStream, 0, vhgl::kElementFloat4, 0, vhgl::kUsageTexCoord, 3},
        {kBillboardInstanceStream, 16, vhgl::kElementFloat4, 0, vhgl::kUsageColor, 1},
        {kBillboardInstanceStream, 32, vhgl::kElementFloat2, 0, vhgl::kUsageTexCoord, 4}};
    // The first row of a class supplies the plane for the whole batch: slot 4 is side 1, cavalry,
    // so it takes row 60 and model 86 + 60 = 146.
    for (int k = 0; k < kBillboardSides * kBillboardClasses; ++k) {
        const int firstRow = k % kBillboardClasses == 0 ? 0 : (k % kBillboardClasses == 1 ? 60 : 132);
        vhgl::CModelData* plane = resources->GetModel(kBillboardFirstModel + firstRow);
        if (plane == nullptr) continue;
        // A plane that allows fewer instances gets a smaller buffer, so later code has to go by
        // the context's instance count and not by the capacity constant.
        const std::uint32_t n = std::min<std::uint32_t>(kBillboardInstanceCapacity, vhgl::GetMaxInstanceCount(plane));
        // Both sides start from the same plane, so each batch sets up instancing on a copy of its
        // own. The element offsets 0, 16 and 32 above must match the position, colour and frame of
        // SBillboardRecord.
        vhgl::CModelData* copy = vhgl::CloneModelData(plane);
        vhgl::CModelInstanceContext* context = nullptr;
        if (copy != nullptr && n > 0 && vhgl::SetupInstancing(copy, device, elements, 3, n))
            context = vhgl::CreateModelInstanceContext(copy, device, 0, kBillboardInstanceSets, nullptr, 0);
        // A batch that fails at any step gives its copy back and leaves both slots null, while the
        // other batches go on. A stored model therefore implies a stored context, which
        // BuildBillboardSpriteSet relies on.
        if (context == nullptr) {
            ReleaseFigureRef(copy);
            continue;
        }
        batchModels_[static_cast<std::size_t>(k)] = copy;
        batchInstances_[static_cast<std::size_t>(k)] = context;
    }
}

void CBillboardSpriteSet::WriteBatchInstances(int batch, int buffer) {
    vhgl::CModelInstanceContext* context = batchInstances_[static_cast<std::size_t>(batch)];
    const SFigureSegmentBuffer<SBillboardRecord>& records = batches_[static_cast<std::size_t>(batch)];
    // The offset is taken as the number of records laid out in the batch; zero means there is
    // nothing to upload.
    if (context == nullptr || context->streamCount == 0 || records.offset <= 0) return;
    vhgl::CDX9VertexStream* stream = context->streams[buffer][0];
    // The records are copied as one block, so a stream with another stride would have every record
    // after the first in the wrong place.
    if (stream == nullptr || stream->stride != sizeof(SBillboardRecord)) return;
    const std::uint32_t room = std::min<std::uint32_t>(context->instanceCount, stream->size / stream->stride);
    // The smallest of three limits counts: the context's instances, the whole records that fit the
    // stream, and the records laid out. 100 records lock 4000 bytes.
    const std::uint32_t count = std::min(room, static_cast<std::uint32_t>(records.offset));
    // Discarding gives up the old contents of a dynamic buffer, which works only because the copy
    // always starts at 0 and writes the batch anew.
    const std::uint32_t flags = stream->IsDynamic() ? platform::gfx::kLockDiscard : 0u;
    void* out = stream->Lock(0, count * stream->stride, flags);
    if (out == nullptr) return;
    std::memcpy(out, records.records.data(), std::size_t{count} * sizeof(SBillboardRecord));
    (void)stream->Unlock();
}

// Loads no pictures and makes no quads; it only empties the table and sets the flag.
// BuildBillboardSpriteSet does the real set-up.
bool CBillboardSpriteSet::LoadBillboardSpriteSet() {
    inUse_.fill(nullptr);
    loaded_ = true;
    return true;
}

void CBillboardSpriteSet::ReleaseBillboardSpriteSet() {
    ClearBillboardSpriteSet();
    loaded_ = false;
}

void CBillboardSpriteSet::ClearBillboardSpriteSet() {
    // Has to come before the billboards are released, since their Release does not touch the quad
    // pointers.
    ReleaseBatchQuads();
    for (auto& side : billboards_) {
        for (CUnitBillboard& b : side) b.Release();
    }
    inUse_.fill(nullptr);
    for (auto& batch : batches_) batch.Release();
    builtBatches_ = 0;
}

SFigureSegmentBuffer<SBillboardRecord>& CBillboardSpriteSet::Batch(int side, int troopClass) {
    const int s = side == 1 ? 1 : 0;
    const int c = troopClass < 0 ? 0 : (troopClass > 2 ? 2 : troopClass);
    return batches_[static_cast<std::size_t>(s * kBillboardClasses + c)];
}

// Only the numbers are zeroed. The segment tables and the record storage stay, so the batches need
// no new set-up each frame; old records remain in memory, but with start and fill both 0 no
// segment reaches them.
void CBillboardSpriteSet::ClearSpriteBatches() {
    for (auto& batch : batches_) {
        std::fill(batch.sizes.begin(), batch.sizes.end(), 0);
        std::fill(batch.starts.begin(), batch.starts.end(), 0);
        std::fill(batch.fill.begin(), batch.fill.end(), 0);
        batch.offset = 0;
    }
}

// The counting pass: it stores no record, only makes the segment one larger for the layout that
// follows. Calls after LayoutBatches would not move the segments already laid out.
bool CBillboardSpriteSet::ReserveInstance(int side, int image) {
    if (side < 0 || side >= kBillboardSides || image < 0 || image >= kBillboardSpriteRows) return false;
    const CUnitBillboard& b = billboards_[static_cast<std::size_t>(side)][static_cast<std::size_t>(image)];
    if (b.batch < 0) return false;
    SFigureSegmentBuffer<SBillboardRecord>& batch = batches_[static_cast<std::size_t>(b.batch)];
    if (batch.sizes.empty()) return false;
    const std::size_t last = batch.sizes.size() - 1;
    // An index past the last segment counts towards the last one.
    const std::size_t segment = b.entry < last ? b.entry : last;
    if (batch.sizes[segment] >= b.capacity) return false;
    ++batch.sizes[segment];
    return true;
}

// Belongs between the last ReserveInstance and the first AppendRecord of a frame, because the
// segment starts depend on all the sizes. Batches that were never built have no sizes and are
// passed over.
void CBillboardSpriteSet::LayoutBatches() {
    for (auto& batch : batches_) {
        if (!batch.sizes.empty()) (void)batch.LayoutSegments();
    }
}

// The filling pass: the record lands in the segment that LayoutBatches made for this image, so the
// image should have been reserved before.
bool CBillboardSpriteSet::AppendRecord(int side, int image, const SBillboardRecord& record) {
    if (side < 0 || side >= kBillboardSides || image < 0 || image >= kBillboardSpriteRows) return false;
    const CUnitBillboard& b = billboards_[static_cast<std::size_t>(side)][static_cast<std::size_t>(image)];
    if (b.batch < 0) return false;
    return batches_[static_cast<std::size_t>(b.batch)].AppendRecord(static_cast<int>(b.entry), record);
}

void CBillboardSpriteSet::UpdateSpriteCounts(int buffer) {
    // With the default of -1 only the drawn counts are brought up to date; neither the quads nor
    // the instance buffers change.
    const bool write = buffer >= 0 && buffer < static_cast<int>(kBillboardInstanceSets);
    for (int side = 0; side < kBillboardSides; ++side) {
        for (int image = 0; image < kBillboardSpriteRows; ++image) {
            CUnitBillboard& b = billboards_[static_cast<std::size_t>(side)][static_cast<std::size_t>(image)];
            const std::span<const SBillboardRecord> records = SegmentRecords(side, image);
            const auto count = static_cast<int>(records.size());
            b.drawn = count < b.capacity ? count : b.capacity;
            // A quad exists only on a billboard that BuildBillboardSpriteSet gave a batch, so the
            // batch index below needs no test of its own.
            if (!write || b.quad == nullptr) continue;
            const SFigureSegmentBuffer<SBillboardRecord>& batch = batches_[static_cast<std::size_t>(b.batch)];
            const vhgl::CModelInstanceContext* context = batchInstances_[static_cast<std::size_t>(b.batch)];
            // Copies past the instance buffer are not drawn.
            const std::uint32_t first = b.drawn > 0 ? static_cast<std::uint32_t>(batch.starts[b.entry]) : 0u;
            const std::uint32_t room = context != nullptr ? context->instanceCount : 0u;
            // Testing the start first keeps the unsigned subtraction from wrapping. With room for
            // 6144, a segment at 6000 with 200 records draws 144 copies, and one starting at 6144
            // or later draws none.
            const std::uint32_t drawn = first >= room ? 0u : std::min<std::uint32_t>(static_cast<std::uint32_t>(b.drawn), room - first);
            // Each display buffer keeps its own range, because its instance buffer was written
            // from the layout of a different frame.
            b.quad->copies[static_cast<std::size_t>(buffer)] = {first, drawn};
        }
    }
    if (!write) return;
    for (int k = 0; k < kBillboardSides * kBillboardClasses; ++k) WriteBatchInstances(k, buffer);
}

// The span points straight into the batch's storage, so use it before the batch is cleared, laid
// out or filled again.
std::span<const SBillboardRecord> CBillboardSpriteSet::SegmentRecords(int side, int image) {
    if (side < 0 || side >= kBillboardSides || image < 0 || image >= kBillboardSpriteRows) return {};
    const CUnitBillboard& b = billboards_[static_cast<std::size_t>(side)][static_cast<std::size_t>(image)];
    if (b.batch < 0) return {};
    const SFigureSegmentBuffer<SBillboardRecord>& batch = batches_[static_cast<std::size_t>(b.batch)];
    if (batch.sizes.empty() || b.entry >= batch.sizes.size()) return {};
    const int start = batch.starts[b.entry];
    // The fill value is the end position in the batch, not a count: start 40 and fill 52 are 12
    // records.
    const int end = batch.fill[b.entry];
    if (start < 0 || end <= start || end > static_cast<int>(batch.records.size())) return {};
    return {batch.records.data() + start, static_cast<std::size_t>(end - start)};
}

// Side and row are forced into range, so a bad row reads a neighbouring billboard where the
// per-frame methods would refuse it.
const CUnitBillboard& CBillboardSpriteSet::Billboard(int side, int row) const {
    const int s = side == 1 ? 1 : 0;
    const int r = row < 0 ? 0 : (row >= kBillboardSpriteRows ? kBillboardSpriteRows - 1 : row);
    return billboards_[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)];
}

bool CBillboardSpriteSet::BuildBillboardSpriteSet(float scale) {
    // Comes first because the quads made below attach to the batches' model copies and contexts,
    // and because it drops the quads of an earlier build.
    MakeBatchQuads();
    for (int side = 0; side < kBillboardSides; ++side) {
        for (int c = 0; c < kBillboardClasses; ++c) {
            Batch(side, c).Reset(kBillboardInstanceCapacity + 1, BillboardBatchSegments(c));
            ++builtBatches_;
        }
    }
    const CBillboardAnimationManager* animations = GetBillboardAnimationManager();
    const CFigureResourceSet* resources = GetFigureResourceSet();
    std::array<std::array<std::int32_t, 6>, kBillboardSpriteRows> initial{};
    std::array<bool, kBillboardSpriteRows> hasFrame{};
    // The first frames are looked up once per row, as both sides show the same animations.
    for (int row = 0; row < kBillboardSpriteRows; ++row) {
        const CBillboardAnimation* animation = animations != nullptr ? animations->Get(row) : nullptr;
        // The remainder by 12 is the direction and picks the column: row 90 looks at animation row
        // 5, column 6, at time 0.
        const SBillboardFrame* frame = FindBillboardFrame(animation, BillboardStartRow(row), row % kBillboardDirections, 0.0f, false);
        if (frame == nullptr) continue;
        initial[static_cast<std::size_t>(row)] = frame->values;
        hasFrame[static_cast<std::size_t>(row)] = true;
    }
    bool all = true;
    for (int side = 0; side < kBillboardSides; ++side) {
        for (int row = 0; row < kBillboardSpriteRows; ++row) {
            CUnitBillboard& b = billboards_[static_cast<std::size_t>(side)][static_cast<std::size_t>(row)];
            b.Release();
            const int model = kBillboardFirstModel + row;
            const int texture = kBillboardFirstTexture + row;
            // A row without its picture still takes its segment: its figures' records are kept,
            // and it draws nothing.
            const bool ready = resources != nullptr && resources->GetModel(model) != nullptr &&
                               resources->GetTexture(texture) != nullptr && hasFrame[static_cast<std::size_t>(row)];
            if (!ready) all = false;
            const SBillboardSpriteRow sprite = BillboardSpriteRow(row);
            const SBillboardExtents extents = BillboardSpriteExtents(row, scale);
            b.modelId = ready ? model : -1;
            b.textureId = ready ? texture : -1;
            b.capacity = kBillboardInstanceCapacity;
            b.extentX = extents.x;
            b.extentY = extents.y;
            b.initialFrame = initial[static_cast<std::size_t>(row)];
            // For side 1 and row 140 the class is 2 and the index 8, which gives batch 5, segment
            // 8.
            b.batch = side * kBillboardClasses + sprite.troopClass;
            b.entry = static_cast<std::uint32_t>(sprite.index);
            inUse_[static_cast<std::size_t>(side * kBillboardSpriteRows + row)] = &b;
            vhgl::CModelData* copy = batchModels_[static_cast<std::size_t>(b.batch)];
            // The quad pointer stays null here, and UpdateSpriteCounts then counts the records
            // without giving them a range to draw.
            if (!ready || copy == nullptr) continue;
            // The quad stands at rest, its layout the sprite's extents (the set-up scale's
            // infantry sprite is the plane as it is but 0.9 of its width).
            auto quad = std::make_unique<CUnitMainModelObject>();
            // Its node buffers in the model section's heap.
            figures::CUnitModelManager* manager = figures::GetUnitModelManager();
            quad->UseSectionAllocator(manager != nullptr ? manager->ModelAllocator() : nullptr);
            // The rows of a class share the batch's plane copy and instance buffer; the texture is
            // what tells their quads apart.
            quad->Attach(copy, resources->GetTexture(texture));
            quad->ReplaceInstanceData(batchInstances_[static_cast<std::size_t>(b.batch)]);
            vhgl::S_MATRIX layout = vhgl::MatrixIdentity();
            // The divisor is 0.7, twice the set-up scale. Built at 0.35, infantry gets factors 0.9
            // and 1, cavalry 1.8 and 2.
            layout.m[0][0] = extents.x / (2.0f * kBillboardSetUpScale);
            layout.m[1][1] = extents.y / (2.0f * kBillboardSetUpScale);
            (void)quad->PoseAtRest(layout);
            quad->spriteQuad = true;
            // The pointer is taken before ownership moves into the list. It stays valid as the
            // list grows, since the quad itself does not move.
            b.quad = quad.get();
            quads_.push_back(std::move(quad));
        }
    }
    // False does not undo anything: the rows that are ready draw, and the others still collect
    // records.
    return all;
}

CBillboardSpriteSet* GetBillboardSpriteSet() { return g_billboardSprites.get(); }
// An existing set is kept with its billboards and batches; a fresh one still needs
// BuildBillboardSpriteSet before it accepts records.
void CreateBillboardSpriteSet() {
    if (!g_billboardSprites) g_billboardSprites = std::make_unique<CBillboardSpriteSet>();
}
void DestroyBillboardSpriteSet() { g_billboardSprites.reset(); }
