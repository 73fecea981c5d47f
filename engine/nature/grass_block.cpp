/*
 * Scatters one cell's blades and writes them either as quads into a recycled vertex stream or as
 * plain arrays. Both builds take the same path: Prepare picks the level of detail from the block's
 * distance, seeds the generators and sets an upper blade count; PlaceBlade then proposes a spot
 * for each blade, and EdgeFactors may drop or resize it near the cell's border. The generator
 * states are shared by all blocks, so builds must run one after another. The order of draws is
 * part of the result: an added or removed draw moves the later blades of that element.
 */
#include "engine/nature/grass_block.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/nature/grass_scene.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl::grass {

namespace {

constexpr S_ALLOC_TAG kGrassTag{kAllocCategoryEnvironment, 0};

// Byte offsets follow S_BLADE_VERTEX: 12 + 4 + 12 + 12 + 12 + 8 + 4 = 64. A reordered struct must
// be matched here by hand, since its static_assert checks only the size.
const S_DX9_VERTEX_ELEMENT kBladeElements[kBladeDeclarationElements] = {
    {0, 0, kElementFloat3, 0, kUsagePosition, 0},     {0, 12, kElementFloat1, 0, kUsageBlendWeight, 0},
    {0, 16, kElementFloat3, 0, kUsagePointSize, 0},   {0, 28, kElementFloat3, 0, kUsageNormal, 0},
    {0, 40, kElementFloat3, 0, kUsageTangent, 0},     {0, 52, kElementFloat2, 0, kUsageTexCoord, 0},
    {0, 60, kElementUByte4Norm, 0, kUsageColor, 0},
};

// Normals by orientation, left corners then right corners.
constexpr float kTemplates[3][2][3] = {
    {{0, 1, 0}, {0, 1, 0}},
    {{-0.8660254f, 0.5f, 0}, {0.8660254f, 0.5f, 0}},
    {{0, 0.70710677f, 0.70710677f}, {0, 0.70710677f, 0.70710677f}},
};

// The two generators: placement and sizes, fade negation.
std::uint32_t g_random[2] = {0, 0};

// Steps by wrapping 32-bit arithmetic and returns the top 16 bits as 0 to 1, both ends included.
// From state 0 the first draw gives state 1 and value 0, the second gives state 69070 and value 1
// / 65535.
float Draw(int generator) {
    g_random[generator] = g_random[generator] * 69069u + 1u;
    return static_cast<float>(g_random[generator] >> 16) / 65535.0f;
}

constexpr int kA = 0;
constexpr int kB = 1;

// The integer part of a non-negative count, limited so that the conversion is defined.
std::uint32_t CountOf(float x) {
    // The negated test sends NaN to 0 along with zero and negative counts.
    if (!(x > 0.0f)) return 0;
    // 4294967040 is the largest float below 2^32; converting the next one up would be undefined.
    if (x >= 4294967040.0f) return 0xFFFFFF00u;
    return static_cast<std::uint32_t>(x);
}

// The cap keeps element indices inside the kBlockElementLimit arrays that both builds hold on the
// stack.
std::uint32_t ElementCount(const CGrassResource* resource) {
    if (resource == nullptr) return 0;
    const std::uint32_t n = resource->ElementCount();
    return n < kBlockElementLimit ? n : kBlockElementLimit;
}

}  // namespace

const S_DX9_VERTEX_ELEMENT* BladeDeclaration() { return kBladeElements; }

void ResetGrassRandom() {
    g_random[0] = 0;
    g_random[1] = 0;
}

std::uint32_t GrassRandomState(int generator) { return g_random[generator & 1]; }

// Each free record met is emptied before the budget test, so even a record that is passed over
// gives its bytes back. With budget 1000, 900 in use and 256 wanted, a free record of 100 bytes
// leaves 800 + 256 = 1056, too much; a second one of 128 bytes leaves 672 + 256 = 928 and is
// returned. The caller adds the new bytes to `inUse` itself once it has a stream.
S_GRASS_SLOT* FindFreeSlot(S_GRASS_SLOT* records, std::uint32_t count, std::uint32_t bytes, std::int32_t budget,
                           std::int32_t* inUse) {
    for (std::uint32_t i = 0; i < count; ++i) {
        S_GRASS_SLOT& r = records[i];
        if (r.state != kSlotFree) continue;
        if (r.stream != nullptr) r.stream->Release();
        *inUse -= static_cast<std::int32_t>(r.byteSize);
        r = S_GRASS_SLOT{};
        if (budget < 0 || static_cast<std::int64_t>(budget) >= std::int64_t{bytes} + *inUse) return &r;
    }
    return nullptr;
}

// A record released with age 2 drops to 1 in the first call and becomes free in the second. It
// keeps its stream and its share of the byte count until FindFreeSlot empties it.
void AgeSlots(S_GRASS_SLOT* records, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        S_GRASS_SLOT& r = records[i];
        if (r.state != kSlotWaiting) continue;
        if (r.age > 0) --r.age;
        if (r.age < 1) {
            r.state = kSlotFree;
            r.age = 0;
        }
    }
}

CBlock::~CBlock() = default;

// The block borrows the resource and the slot records without taking a reference, so both must
// outlive it. Nothing is scattered yet: `built` stays 0 until a build succeeds.
CBlock* CBlock::Create(IMemoryAllocator* allocator, const S_GRASS_BLOCK_CREATE& record) {
    IMemoryAllocator* from = ResolveAllocator(allocator);
    if (from == nullptr) return nullptr;
    void* memory = from->AllocZero(static_cast<std::int32_t>(sizeof(CBlock)), kGrassTag);
    if (memory == nullptr) return nullptr;
    auto* block = ::new (memory) CBlock;
    block->allocator = from;
    block->resource = record.resource;
    block->bladeScale = record.bladeScale;
    block->cellWidth = record.cellWidth;
    block->cellDepth = record.cellDepth;
    block->row = record.row;
    block->column = record.column;
    // Columns run along x and rows along z, from the cell's low corner: grid x 1000, column 3 and
    // width 500 give 2500.
    block->position = {record.gridPosition.x + static_cast<float>(record.column) * record.cellWidth,
                       record.gridPosition.y,
                       record.gridPosition.z + static_cast<float>(record.row) * record.cellDepth,
                       record.gridPosition.w};
    block->seed = record.seed;
    block->neighbourFlags = record.neighbourFlags;
    block->edgeWidth = record.edgeWidth;
    block->slotRecords = record.slotRecords;
    block->slotCount = record.slotCount;
    block->orientation = record.orientation;
    block->edgeBlending = record.edgeBlending;
    block->SetRefCount(1);
    return block;
}

// The allocator is copied out first because the member may not be read after the destructor has
// run.
void CBlock::OnLastRelease() {
    ReleaseBuild();
    IMemoryAllocator* from = allocator;
    this->~CBlock();
    from->Free(this);
}

// In stream mode the four pointers are null here, so Free gets null. Clearing them afterwards lets
// a second call pass harmlessly.
void CBlock::FreeArrays() {
    allocator->Free(positions);
    allocator->Free(widthFactors);
    allocator->Free(heightFactors);
    allocator->Free(fadeDistances);
    positions = nullptr;
    widthFactors = nullptr;
    heightFactors = nullptr;
    fadeDistances = nullptr;
}

// The stream is left in its record rather than released, and its bytes still count against the
// budget while it waits.
void CBlock::ReleaseBuild() {
    built = 0;
    if (slot != nullptr) {
        slot->state = kSlotWaiting;
        slot->age = 2;
        slot = nullptr;
    }
    FreeArrays();
}

// Picks the level and fills the per-element seeds and counts. When it returns false the caller has
// to leave without building. `release` gives the old slot back before a new one is sought; the
// array build passes false and frees its arrays itself.
bool CBlock::Prepare(const S_GRASS_LOD levels[2], float drawDistance, std::uint32_t bladeLimit, bool mayStand,
                     bool release, std::uint32_t seeds[kBlockElementLimit], std::uint32_t counts[kBlockElementLimit],
                     std::uint32_t lowCounts[kBlockElementLimit], float* nearFade) {
    const float d = drawDistance;
    std::int32_t level = 0;
    for (std::int32_t i = 0; i < 2; ++i) {
        const float reach = levels[i].distance * d;
        // A negative reach takes any distance, so such a level ends the search. If neither level
        // takes the distance, level 0 remains.
        if (reach < 0.0f || distance <= reach) {
            level = i;
            break;
        }
    }
    // Blade data depends on the level but not on the exact distance, so a build of the same level
    // can stay.
    if (built != 0 && mayStand && level == lod) return false;
    if (built != 0 && release) ReleaseBuild();
    lod = level;
    // Blades that exist only at level 0 fade out half a cell before that level ends: reach 5000
    // and a 1000 x 800 cell give 4500. If the cell is too large for that, the full reach is used.
    float f = levels[0].distance * d - (cellWidth > cellDepth ? cellWidth : cellDepth) * 0.5f;
    if (f < 0.0f) f = levels[0].distance * d;
    *nearFade = f;
    g_random[kA] = seed;
    g_random[kB] = seed;
    const std::uint32_t elements = ElementCount(resource);
    std::memset(elementBladeCounts, 0, sizeof elementBladeCounts);
    for (std::uint32_t e = 0; e < elements; ++e) {
        (void)Draw(kA);
        // One seed per element, drawn up front, makes an element's blades independent of how many
        // draws the elements before it used.
        seeds[e] = g_random[kA] >> 16;
    }
    const float area = cellWidth * cellDepth;
    std::uint64_t total = 0;
    for (std::uint32_t e = 0; e < elements; ++e) {
        const float density = resource->GetElement(e)->desc.density;
        // Counts are density times area over 10000, rounded down: a 500 x 400 cell with density 2
        // and level factor 1 gets 40 blades. lowCounts holds what level 1 would give, which the
        // level 0 build needs for its fade distances.
        counts[e] = CountOf(density * (area * levels[level].density) / 10000.0f);
        lowCounts[e] = CountOf(density * (area * levels[1].density) / 10000.0f);
        total += counts[e];
    }
    // The sum is 64 bits wide because 32 large counts can pass 32 bits. The result is only an
    // upper bound, as the edge rules may still drop blades.
    bladeCount = static_cast<std::uint32_t>(total < bladeLimit ? total : bladeLimit);
    return bladeCount != 0;
}

// Takes two draws for the place, then as many as the edge rules need. The height callback gets the
// blade's x and z with the grid position included, and its result is added to the cell's y. On
// false, `root` is not written.
bool CBlock::PlaceBlade(std::uint32_t k, const S_GRASS_ELEMENT_DESC& desc, GrassHeightCallback callback,
                        std::uintptr_t user, S_VECTOR4* root, float* w, float* h) {
    const float u = Draw(kA);
    const float v = Draw(kA);
    if (!EdgeFactors(k, u, v, desc.edgeWidthScale, desc.edgeHeightScale, w, h)) return false;
    root->x = position.x + cellWidth * u;
    root->y = position.y;
    root->z = position.z + cellDepth * v;
    root->w = position.w;
    if (callback != nullptr) root->y += callback(root->x, root->z, user);
    return true;
}

// Both distances from the cell's centre run from 0 to 1, and the border zone begins at t = 1 -
// edgeWidth. Towards a side without grass the blades thin out; towards a side with another kind
// they change size. Without edge blending, or with a zero edge width, every blade stays at factor
// 1.
bool CBlock::EdgeFactors(std::uint32_t k, float u, float v, float widthScale, float heightScale, float* w, float* h) {
    *w = 1.0f;
    *h = 1.0f;
    if (edgeBlending == 0 || !(edgeWidth > 0.0f)) return true;
    const float t = 1.0f - edgeWidth;
    const float du = std::fabs(u - 0.5f) * 2.0f;
    const float dv = std::fabs(v - 0.5f) * 2.0f;
    // The first blade of an element is never thinned out. The tests on t also skip thinning for
    // edge widths above 1 and for ones so small that 1 - t would be a division by zero.
    const bool all = k == 0 || t < 0.0f || t >= 1.0f;
    if (!all) {
        // The draw happens only when the side has no grass and the blade lies in the border zone.
        // With edgeWidth 0.25 and u = 0.95, du is 0.9 and the ratio 0.15 / 0.25 = 0.6, so a draw
        // below 0.6 drops the blade.
        const bool uPass = (neighbourFlags & (u >= 0.5f ? 0x08u : 0x04u)) != 0 || du <= t ||
                           Draw(kA) >= std::fabs((du - t) / (1.0f - t));
        if (!uPass) return false;
        const bool vPass = (neighbourFlags & (v >= 0.5f ? 0x02u : 0x01u)) != 0 || dv <= t ||
                           Draw(kA) >= std::fabs((dv - t) / (1.0f - t));
        if (!vPass) return false;
    }
    // The factors run from 1 at the zone's start to the element's scale at the border: scale 0.5
    // at s = 0.6 gives 0.7.
    if ((neighbourFlags & (u >= 0.5f ? 0x80u : 0x40u)) != 0 && du > t) {
        const float s = std::fabs((du - t) / (1.0f - t));
        *w = (widthScale - 1.0f) * s + 1.0f;
        *h = (heightScale - 1.0f) * s + 1.0f;
    }
    // In a corner where both rules hold, these factors replace those of the u side; they are not
    // multiplied.
    if ((neighbourFlags & (v >= 0.5f ? 0x20u : 0x10u)) != 0 && dv > t) {
        const float s = std::fabs((dv - t) / (1.0f - t));
        *w = (widthScale - 1.0f) * s + 1.0f;
        *h = (heightScale - 1.0f) * s + 1.0f;
    }
    return true;
}

// Prepare has put any old slot in the waiting state by the time a record is sought, so a rebuild
// takes a different record than before. Without a record, stream or lock, `built` stays 0 and a
// later call tries again.
void CBlock::Build(CDX9GraphicsDevice* device, GrassHeightCallback callback, std::uintptr_t user,
                   const S_GRASS_LOD levels[2], float drawDistance, float fadeNegateChance, std::uint32_t bladeLimit,
                   std::int32_t budget, std::int32_t* inUse) {
    std::uint32_t seeds[kBlockElementLimit] = {};
    std::uint32_t counts[kBlockElementLimit] = {};
    std::uint32_t lowCounts[kBlockElementLimit] = {};
    float nearFade = 0.0f;
    if (!Prepare(levels, drawDistance, bladeLimit, true, true, seeds, counts, lowCounts, &nearFade)) return;

    const std::uint32_t bytes = bladeCount * kBladeBytes;
    S_GRASS_SLOT* record = FindFreeSlot(slotRecords, slotCount, bytes, budget, inUse);
    if (record != nullptr) {
        CDX9VertexStream* stream = device != nullptr ? device->CreateVertexStream(nullptr, bytes, 0) : nullptr;
        if (stream != nullptr) {
            *record = S_GRASS_SLOT{stream, bladeCount * 4, bytes, kSlotInUse, 0};
            *inUse += static_cast<std::int32_t>(bytes);
        } else {
            *record = S_GRASS_SLOT{};
            // FindFreeSlot has already taken the record's old bytes off, so a failed creation only
            // leaves it empty and free.
            record = nullptr;
        }
    }
    slot = record;
    if (slot == nullptr) return;
    auto* out = static_cast<S_BLADE_VERTEX*>(slot->stream->Lock(0, 0, 0));
    if (out == nullptr) {
        // Not drawable: the record waits like any released one.
        ReleaseBuild();
        return;
    }
    // Any orientation other than 0 and 1 uses the third template.
    const int which = orientation == 0 ? 0 : orientation == 1 ? 1 : 2;
    const float d = drawDistance;
    std::uint32_t written = 0;
    const std::uint32_t elements = ElementCount(resource);
    const float tileColumns = static_cast<float>(resource->tileColumns);
    const float tileRows = static_cast<float>(resource->tileRows);
    for (std::uint32_t e = 0; e < elements; ++e) {
        const S_GRASS_ELEMENT_DESC& desc = resource->GetElement(e)->desc;
        const float uLeft = static_cast<float>(desc.tileColumn) / tileColumns;
        const float uRight = static_cast<float>(desc.tileColumn + 1) / tileColumns;
        const float vBottom = static_cast<float>(desc.tileRow + 1) / tileRows;
        const float vTop = static_cast<float>(desc.tileRow) / tileRows;
        // Both levels restart from the same seed, so the blades of level 1 are the first ones of
        // level 0 and stay in place when the level changes.
        g_random[kA] = seeds[e];
        const std::uint32_t n = counts[e];
        const std::uint32_t m = lowCounts[e];
        std::uint32_t mine = 0;
        // Elements share the limit in order, so a late element gets whatever room is left. A
        // dropped blade uses up k but no room in the stream.
        for (std::uint32_t k = 0; k < n && written < bladeCount; ++k) {
            float fade = d;
            if (lod == 0) {
                // With n = 40 and m = 10, blades 0 to 9 fade at the draw distance, while 10 to 39,
                // which level 1 would not have, fade at nearFade.
                if (k >= m) fade = nearFade;
                // The negation draws from the second generator, because it happens only at level 0
                // and would otherwise shift the placement between levels. The sign is a mark; the
                // magnitude stays the distance.
                if (fadeNegateChance > 0.0f && Draw(kB) < fadeNegateChance) fade = -fade;
            }
            S_VECTOR4 root;
            float w = 1.0f;
            float h = 1.0f;
            if (!PlaceBlade(k, desc, callback, user, &root, &w, &h)) continue;
            const float x = root.x;
            const float y = root.y;
            const float z = root.z;
            // Width is drawn before height. Range 0.02, minimum 0.04 and scale 100 with a draw of
            // 0.5 give a half width of 2.5.
            const float halfWidth = (Draw(kA) * desc.widthRange + desc.widthMin) * bladeScale * 0.5f * w;
            const float height = (Draw(kA) * desc.heightRange + desc.heightMin) * bladeScale * h;
            // Corners go bottom left, bottom right, top left, top right; the scene's index pattern
            // relies on this order.
            const float corner[4][2] = {{-halfWidth, 0}, {halfWidth, 0}, {-halfWidth, height}, {halfWidth, height}};
            const float uv[4][2] = {{uLeft, vBottom}, {uRight, vBottom}, {uLeft, vTop}, {uRight, vTop}};
            for (int c = 0; c < 4; ++c) {
                S_BLADE_VERTEX& vertex = out[written * 4 + static_cast<std::uint32_t>(c)];
                vertex.root[0] = x;
                vertex.root[1] = y;
                vertex.root[2] = z;
                vertex.fade = fade;
                vertex.offset[0] = corner[c][0];
                vertex.offset[1] = corner[c][1];
                vertex.offset[2] = 0.0f;
                // Odd corners are the right-hand ones, so the low bit picks the normal.
                std::memcpy(vertex.normal, kTemplates[which][c & 1], sizeof vertex.normal);
                vertex.tangent[0] = 0.0f;
                vertex.tangent[1] = 1.0f;
                vertex.tangent[2] = 0.0f;
                vertex.uv[0] = uv[c][0];
                vertex.uv[1] = uv[c][1];
                std::memset(vertex.color, 255, sizeof vertex.color);
            }
            ++written;
            ++mine;
        }
        elementBladeCounts[e] = mine;
    }
    (void)slot->stream->Unlock();
    // Drops make this smaller than the count the stream was sized for; the slot's vertexCount
    // keeps the allocated size.
    bladeCount = written;
    built = 1;
}

// Takes no slot and draws no blade sizes, so its random sequence parts from that of Build after an
// element's first placed blade. True also covers the case in which nothing had to be built.
bool CBlock::BuildShared(GrassHeightCallback callback, std::uintptr_t user, const S_GRASS_LOD levels[2],
                         float drawDistance, std::uint32_t bladeLimit, std::uint8_t keep) {
    std::uint32_t seeds[kBlockElementLimit] = {};
    std::uint32_t counts[kBlockElementLimit] = {};
    std::uint32_t lowCounts[kBlockElementLimit] = {};
    float nearFade = 0.0f;
    if (!Prepare(levels, drawDistance, bladeLimit, keep != 0, false, seeds, counts, lowCounts, &nearFade)) {
        return true;
    }
    FreeArrays();
    const auto n = static_cast<std::int32_t>(bladeCount);
    positions = static_cast<S_VECTOR4*>(allocator->AllocAligned(n * 16, 16, kGrassTag));
    widthFactors = static_cast<float*>(allocator->Alloc(n * 4, kGrassTag));
    heightFactors = static_cast<float*>(allocator->Alloc(n * 4, kGrassTag));
    fadeDistances = static_cast<float*>(allocator->Alloc(n * 4, kGrassTag));
    // The four arrays are used side by side, so one failed allocation gives up all of them.
    if (positions == nullptr || widthFactors == nullptr || heightFactors == nullptr || fadeDistances == nullptr) {
        FreeArrays();
        return false;
    }
    const float d = drawDistance;
    std::uint32_t written = 0;
    const std::uint32_t elements = ElementCount(resource);
    for (std::uint32_t e = 0; e < elements; ++e) {
        const S_GRASS_ELEMENT_DESC& desc = resource->GetElement(e)->desc;
        g_random[kA] = seeds[e];
        std::uint32_t mine = 0;
        for (std::uint32_t k = 0; k < counts[e] && written < bladeCount; ++k) {
            float fade = d;
            if (lod == 0 && k >= lowCounts[e]) fade = nearFade;
            S_VECTOR4 root;
            float w = 1.0f;
            float h = 1.0f;
            if (!PlaceBlade(k, desc, callback, user, &root, &w, &h)) continue;
            const float x = root.x;
            const float y = root.y;
            const float z = root.z;
            // The w component is the block's own w plus 1, unlike the roots in the vertex stream,
            // which have no w.
            positions[written] = {x, y, z, position.w + 1.0f};
            widthFactors[written] = w;
            heightFactors[written] = h;
            fadeDistances[written] = fade;
            ++written;
            ++mine;
        }
        elementBladeCounts[e] = mine;
    }
    bladeCount = written;
    built = 1;
    return true;
}

}  // namespace vhgl::grass
