// The post-effect manager (see post_effect_manager.h).
#include "render/post_effect_manager.h"

#include <algorithm>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"

namespace {

constexpr std::uint32_t kToneTableColumns = 26;
constexpr std::uint32_t kShaftTableColumns = 7;
constexpr std::uint32_t kFogColourColumns = 4;
constexpr std::uint32_t kFogValueColumns = 4;
constexpr std::uint32_t kVolumeRowsPerSet = 10;
// Elements of the tone record the table does not fill, and the two it sets to fixed values.
constexpr int kToneKeptFirst = 12;
constexpr int kToneKeptCount = 2;
constexpr int kToneEdgeSharpness = 28;
constexpr int kTonePixelRange = 29;
constexpr float kToneEdgeSharpnessValue = 8.0f;
constexpr float kTonePixelRangeValue = 2.0f;

// A 32-bit integer cell, 0 for a column of another type.
std::int32_t LookInt(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    return table.XlsGetInt(row, column);
}

// An unsigned 8-bit cell, 0 for a column of another type.
std::uint8_t LookByte(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    if (table.ColumnType(column) != kXlsFlag8) return 0;
    const std::uint8_t* cell = table.XlsCellAddress(row, column);
    return cell != nullptr ? *cell : 0;
}

// Turns a stored integer into its real value: a cell of 12500 gives 1.25.
float LookScaled(const CXLSBinary& table, std::uint32_t row, std::uint32_t column) {
    return static_cast<float>(LookInt(table, row, column)) * kLookScale;
}

}  // namespace

CPostEffectManager::~CPostEffectManager() { Release(); }

// The image is stored through the reference as soon as it is allocated, so a load that fails
// afterwards still leaves it where Release finds and frees it.
bool CPostEffectManager::LoadTable(int entry, CXLSBinary& table, void*& image) {
    const std::uint32_t size = GetArchiveEntrySize(entry);
    // The allocator takes a signed 32-bit size, so anything above 0x7FFFFFFF would turn negative
    // in the cast below.
    if (size == 0 || size > 0x7FFFFFFFu) return false;
    image = tableHeap.AllocAligned(static_cast<std::int32_t>(size), 16, vhgl::S_ALLOC_TAG{kPostEffectTableTag, 0});
    if (image == nullptr) return false;
    // The entry must come back in the very block it was given.
    if (LoadArchiveEntry(entry, image, 0, size) != image) return false;
    (void)table.XlsAttach(image, size);
    return true;
}

bool CPostEffectManager::Init() {
    Release();
    tableBlock = GameHeapAlloc(16, kPostEffectTableBlock);
    if (tableBlock == nullptr) return false;
    // Rounds the address up to a multiple of 16: one ending in 8 moves on 8 bytes. The shift is at
    // most 15 bytes, which the 32 spare bytes cover; tableBlock keeps the unshifted address for
    // GameHeapFree.
    const auto base = (reinterpret_cast<std::uintptr_t>(tableBlock) + 15u) & ~std::uintptr_t{15};
    if (!tableHeap.InitHeap(reinterpret_cast<void*>(base), kPostEffectTableHeap, 4, 4, 16)) return false;
    if (!LoadTable(kToneTableEntry, toneTable, toneImage_) || !LoadTable(kShaftTableEntry, shaftTable, shaftImage_) ||
        !LoadTable(kFogTableEntry, fogTable, fogImage_) || !LoadTable(kFogModelTableEntry, fogModelTable, fogModelImage_)) {
        return false;
    }
    if (!heightFog.Init(&tableHeap)) return false;
    // The parameter manager marks itself set up, and only when its set-up succeeds.
    pfx.allocator = &tableHeap;
    if (!pfx.Init()) return false;
    initialised = true;
    return true;
}

// Takes things down in dependency order: the users of the heap, the images, the heap, then the
// block under it. Init also runs this on a manager never set up or only partly built, hence the
// null checks. The look records and their dirty flags are left alone.
void CPostEffectManager::Release() {
    pfx.Release();
    heightFog.Release();
    for (void** image : {&fogImage_, &fogModelImage_, &shaftImage_, &toneImage_}) {
        if (*image != nullptr) tableHeap.Free(*image);
        *image = nullptr;
    }
    // The tables were attached to the images just freed, so they are replaced by empty ones.
    toneTable = CXLSBinary{};
    shaftTable = CXLSBinary{};
    fogTable = CXLSBinary{};
    fogModelTable = CXLSBinary{};
    pfx.allocator = nullptr;
    tableHeap.DetachHeap();
    if (tableBlock != nullptr) GameHeapFree(tableBlock);
    tableBlock = nullptr;
    initialised = false;
}

bool CPostEffectManager::ReadToneRow(SToneRecord& record, std::uint32_t row) const {
    if (row >= toneTable.RowCount()) return false;
    for (std::uint32_t column = 0; column < kToneTableColumns; ++column) {
        // Elements 12 and 13 have no column, so later columns land two places on: column 12 fills
        // element 14 and the last column, 25, fills element 27.
        const int element = static_cast<int>(column) < kToneKeptFirst ? static_cast<int>(column)
                                                                      : static_cast<int>(column) + kToneKeptCount;
        record[element] = LookScaled(toneTable, row, column);
    }
    record[kToneEdgeSharpness] = kToneEdgeSharpnessValue;
    record[kTonePixelRange] = kTonePixelRangeValue;
    return true;
}

bool CPostEffectManager::ReadShaftRow(SLightShaftRecord& record, std::uint32_t row) const {
    if (row >= shaftTable.RowCount()) return false;
    for (std::uint32_t column = 0; column < kShaftTableColumns; ++column) {
        record[static_cast<int>(column)] = LookScaled(shaftTable, row, column);
    }
    return true;
}

void CPostEffectManager::ReadFogRow(SFogLayer& layer, std::uint32_t row) const {
    layer = SFogLayer{};
    layer.distanceEnd = 0.0f;
    if (row >= fogTable.RowCount()) return;
    for (std::uint32_t column = 0; column < kFogColourColumns; ++column) {
        // A colour byte of 51 becomes 0.2 and 255 becomes 1.0.
        layer.colour[column] = static_cast<float>(LookByte(fogTable, row, column)) / 255.0f;
    }
    // Filled from columns 4 to 7 in this order, as whole numbers without the 0.0001 scale of the
    // tone and shaft tables.
    float* values[kFogValueColumns] = {&layer.distanceStart, &layer.distanceEnd, &layer.bandStart, &layer.bandEnd};
    for (std::uint32_t k = 0; k < kFogValueColumns; ++k) {
        *values[k] = static_cast<float>(LookInt(fogTable, row, kFogColourColumns + k));
    }
}

void CPostEffectManager::ReadFogVolumes(SFogVolumeSet& set, std::uint32_t fogRow, std::uint32_t volumeSet) const {
    ReadFogRow(set.fogLayerB, fogRow);
    for (std::uint32_t k = 0; k < kVolumeRowsPerSet; ++k) {
        // Set 3 covers rows 30 to 39. The product is taken in 64 bits because a large set number
        // would wrap in 32: set 429496730 would come out as row 4. Such a row is pinned to
        // 0xFFFFFFFF instead.
        const std::uint64_t wide = std::uint64_t{volumeSet} * kVolumeRowsPerSet + k;
        const auto row = wide <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(wide) : 0xFFFFFFFFu;
        vhgl::S_VECTOR4& position = set.positions[k];
        vhgl::S_VECTOR4& scale = set.scales[k];
        position.x = static_cast<float>(LookInt(fogModelTable, row, 0));
        position.y = static_cast<float>(LookInt(fogModelTable, row, 1));
        position.z = static_cast<float>(LookInt(fogModelTable, row, 2));
        scale.x = static_cast<float>(LookInt(fogModelTable, row, 3));
        scale.y = static_cast<float>(LookInt(fogModelTable, row, 4));
        scale.z = scale.x;
    }
}

bool CPostEffectManager::SetLightShaftRecord(const SLightShaftRecord& record) {
    if (!initialised) return false;
    shaftRecord = record;
    shaftDirty = true;
    return true;
}

// The selector is stored at once, even before Init or for a row beyond the tables, while the two
// records wait for ApplyPostEffects.
void CPostEffectManager::SetLook(std::uint32_t row, std::uint16_t selector) {
    pfx.techniqueSelector = selector;
    // Starts from the current record because ReadToneRow skips elements 12 and 13, which thus keep
    // their values.
    SToneRecord tone = toneRecord;
    if (ReadToneRow(tone, row) && initialised) {
        toneRecord = tone;
        toneDirty = true;
    }
    SLightShaftRecord shaft = shaftRecord;
    if (ReadShaftRow(shaft, row)) (void)SetLightShaftRecord(shaft);
}

// A record is sent only after a new one was set; of several set within a frame, the last is sent.
// Before set-up the flags stay raised.
void CPostEffectManager::ApplyPostEffects() {
    if (!pfx.IsInitialised()) return;
    if (toneDirty) {
        toneDirty = false;
        (void)pfx.SetToneParameters(toneRecord);
    }
    if (shaftDirty) {
        shaftDirty = false;
        pfx.SetLightShaftParameters(shaftRecord);
    }
    (void)pfx.Render();
}

void CPostEffectManager::DrawHeightFog() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::S_DX9_RENDER_STATE saved;
    saved.Assign(device);
    // The masks have to be drawn before the masked draw of layer B below.
    heightFog.DrawMasks();
    (void)heightFog.DrawFogLayer(heightFog.fogLayerA);
    (void)heightFog.DrawMaskedFogLayer(heightFog.volumeSet.fogLayerB);
    saved.Apply(device);
}
