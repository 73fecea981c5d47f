/*
 * Keeps a grid of cells, each with a grass kind, and grows blocks only on the cells the camera
 * sees. SetCamera builds a frustum relative to the grid's origin and marks the scene dirty; the
 * next Update finds the visible cells, drops blocks that left the view, creates new ones, sorts
 * them by distance and builds them nearest first. Resources are found by kind number and owned by
 * the scene, while blocks merely point to them and to the slot records, so blocks have to go
 * before either. Setters that move the ground discard all blocks, since blade positions are fixed
 * when built.
 */
#include "engine/nature/grass_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl::grass {

namespace {

constexpr S_ALLOC_TAG kGrassSceneTag{kAllocCategoryEnvironment, 0};

// An empty array counts as a failure just like a missing allocation, so callers with an optional
// array test the count first. The size is computed in 64 bits because the allocator takes a signed
// 32-bit one.
template <class T>
T* AllocArray(IMemoryAllocator* allocator, std::uint64_t count) {
    const std::uint64_t bytes = count * sizeof(T);
    if (bytes == 0 || bytes > 0x7FFFFFF0u) return nullptr;
    return static_cast<T*>(allocator->AllocZero(static_cast<std::int32_t>(bytes), kGrassSceneTag));
}

// A float's integer part as an int, clamped to the range given.
std::int32_t Trunc(float x, std::int32_t low, std::int32_t high) {
    // NaN fails this test and becomes `low`. Both bounds are checked before the cast, which is
    // undefined for values outside the int range.
    if (!(x > static_cast<float>(low))) return low;
    if (x >= static_cast<float>(high)) return high;
    return static_cast<std::int32_t>(x);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Elements and resources

CGrassElement::~CGrassElement() = default;

// The allocator is copied out before the destructor ends the object that holds it.
void CGrassElement::OnLastRelease() {
    IMemoryAllocator* from = allocator;
    this->~CGrassElement();
    from->Free(this);
}

// The resource holds one reference to each element and gives it back here; an element that someone
// else still holds lives on.
CGrassResource::~CGrassResource() {
    for (std::uint32_t i = 0; i < elementCount; ++i) elements[i]->Release();
    allocator->Free(elements);
}

void CGrassResource::OnLastRelease() {
    IMemoryAllocator* from = allocator;
    this->~CGrassResource();
    from->Free(this);
}

// The new element's single reference belongs to the resource, and the returned pointer is
// borrowed. Null means the resource is full or memory ran out.
CGrassElement* CGrassResource::AddElement(const S_GRASS_ELEMENT_DESC& desc) {
    // A block counts and seeds at most 32 elements.
    if (elementCount >= kBlockElementLimit) return nullptr;
    if (elementCount == elementCapacity) {
        const std::uint32_t capacity = elementCapacity + 64;
        void* grown = allocator->Realloc(elements, static_cast<std::int32_t>(capacity * sizeof(CGrassElement*)),
                                         kGrassSceneTag);
        // The array pointer and capacity change only after the larger array is there.
        if (grown == nullptr) return nullptr;
        elements = static_cast<CGrassElement**>(grown);
        elementCapacity = capacity;
    }
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CGrassElement)), kGrassSceneTag);
    if (memory == nullptr) return nullptr;
    auto* element = ::new (memory) CGrassElement;
    element->allocator = allocator;
    element->scene = scene;
    element->resource = this;
    element->desc = desc;
    element->SetRefCount(1);
    elements[elementCount++] = element;
    // The tallest possible blade is the minimum plus the whole range; CellBox adds this value to
    // the ground height.
    maxHeight = std::max(maxHeight, desc.heightMin + desc.heightRange);
    return element;
}

// Later elements move down one place and so take other seeds in the next build, because seeds are
// handed out by index. The tallest height must be searched anew, as the removed element may have
// set it.
bool CGrassResource::RemoveElement(CGrassElement* element) {
    std::uint32_t at = 0;
    while (at < elementCount && elements[at] != element) ++at;
    if (at == elementCount) return false;
    std::memmove(elements + at, elements + at + 1, (elementCount - at - 1) * sizeof(CGrassElement*));
    --elementCount;
    element->Release();
    maxHeight = 0.0f;
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        maxHeight = std::max(maxHeight, elements[i]->desc.heightMin + elements[i]->desc.heightRange);
    }
    // A resource taken out of its scene has a null scene and no blocks left to rebuild.
    if (scene != nullptr) scene->NoteChanged(this);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The scene

CScene::~CScene() {
    // Blocks go first: releasing one writes to its slot record, which is freed further down. This
    // destructor also runs after a failed Init, so the members it touches may still be null.
    ReleaseAllBlocks();
    if (slots != nullptr) {
        for (std::uint32_t i = 0; i < maxBlocks; ++i) {
            // Streams stay in their records whether in use, waiting or free, so this one loop
            // gives back all of them.
            if (slots[i].stream != nullptr) slots[i].stream->Release();
        }
    }
    allocator->Free(slots);
    if (declaration != nullptr && device != nullptr) device->ReleaseDeviceResource(declaration);
    if (bladeIndices != nullptr) bladeIndices->Release();
    allocator->Free(kindMap);
    allocator->Free(heightMap);
    for (CGrassResource*& r : resources) {
        if (r != nullptr) r->Release();
        r = nullptr;
    }
    allocator->Free(visibleMap);
    allocator->Free(candidates);
    allocator->Free(blocks);
}

void CScene::OnLastRelease() {
    IMemoryAllocator* from = allocator;
    this->~CScene();
    from->Free(this);
}

// The reference is set before Init, so that a failure can go through Release and the normal
// destructor. A grid without rows or columns is refused.
CScene* CScene::Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, const S_GRASS_SCENE_PARAMS& params,
                       std::uint32_t bladeLimit) {
    IMemoryAllocator* from = ResolveAllocator(allocator);
    if (from == nullptr || params.rows == 0 || params.columns == 0) return nullptr;
    void* memory = from->AllocZero(static_cast<std::int32_t>(sizeof(CScene)), kGrassSceneTag);
    if (memory == nullptr) return nullptr;
    auto* scene = ::new (memory) CScene;
    scene->allocator = from;
    scene->device = device;
    scene->SetRefCount(1);
    if (!scene->Init(params, bladeLimit)) {
        scene->Release();
        return nullptr;
    }
    return scene;
}

// Vertex declaration, index stream and slot records are made only outside shared mode, which
// therefore works without a device. On failure, what was already made stays in the members for the
// destructor.
bool CScene::Init(const S_GRASS_SCENE_PARAMS& params, std::uint32_t bladeLimit) {
    rows = params.rows;
    columns = params.columns;
    maxBlocks = params.maxBlocks;
    maxBlades = bladeLimit;
    drawDistance = params.drawDistance;
    memoryBudget = params.memoryBudget;
    sharedMode = params.sharedMode;
    // Extents are scaled by unitScale x 100, as are blade sizes: extent 64 at unitScale 1 gives
    // 6400.
    sizeX = params.extentX * params.unitScale * 100.0f;
    sizeZ = params.extentZ * params.unitScale * 100.0f;
    bladeScale = params.unitScale * 100.0f;
    if (sharedMode == 0) {
        if (device == nullptr) return false;
        declaration = device->GetVertexDeclaration(BladeDeclaration(), kBladeDeclarationElements);
        if (declaration == nullptr) return false;
        const std::uint64_t count = std::uint64_t{bladeLimit} * 6;
        std::uint16_t* indices = AllocArray<std::uint16_t>(allocator, count);
        if (indices == nullptr) return false;
        for (std::uint32_t b = 0; b < bladeLimit; ++b) {
            // 4 * b fits 16 bits for up to 16384 blades; the last of them starts at vertex 65532.
            const auto v = static_cast<std::uint16_t>(4 * b);
            // Two triangles over the corners in the order Build writes them: blade 1 gives 4, 6, 7
            // and 7, 5, 4.
            const std::uint16_t six[6] = {v, static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3),
                                          static_cast<std::uint16_t>(v + 3), static_cast<std::uint16_t>(v + 1), v};
            std::memcpy(indices + 6 * b, six, sizeof six);
        }
        bladeIndices = device->CreateIndexStream(indices, static_cast<std::uint32_t>(count * 2), kIndexFormat16, 0);
        allocator->Free(indices);
        if (bladeIndices == nullptr) return false;
        if (maxBlocks != 0) {
            slots = AllocArray<S_GRASS_SLOT>(allocator, maxBlocks);
            if (slots == nullptr) return false;
            // The zeroed memory would read as kSlotInUse, which is 0, and no record would ever be
            // free.
            for (std::uint32_t i = 0; i < maxBlocks; ++i) slots[i] = S_GRASS_SLOT{};
        }
        memoryInUse = 0;
    }
    const std::uint64_t cells = std::uint64_t{rows} * columns;
    visibleMap = AllocArray<std::uint8_t>(allocator, cells);
    kindMap = AllocArray<std::uint8_t>(allocator, cells);
    candidates = AllocArray<std::uint32_t>(allocator, kGrassCandidateLimit);
    if (visibleMap == nullptr || kindMap == nullptr || candidates == nullptr) return false;
    if (flatMode == 0) {
        heightMap = AllocArray<std::int16_t>(allocator, cells);
        if (heightMap == nullptr) return false;
    }
    // Leaves room for the blocks kept from the last update plus a full candidate list, as
    // unlimitedBlocks may exceed maxBlocks until the surplus is trimmed.
    blockCapacity = maxBlocks + kGrassCandidateLimit;
    blocks = AllocArray<CBlock*>(allocator, blockCapacity);
    return blocks != nullptr;
}

// Entry i serves kind 31 - i, so the first resource gets 31 and the next 30. A freed entry is used
// again with the same kind. Returns 0 when no entry or memory is left.
std::uint8_t CScene::AddResource(std::uint32_t tileRows, std::uint32_t tileColumns) {
    // Entry 31 would be kind 0, which the kind map reads as no grass.
    for (std::uint32_t i = 0; i + 1 < kGrassResourceEntries; ++i) {
        if (resources[i] != nullptr) continue;
        void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CGrassResource)), kGrassSceneTag);
        if (memory == nullptr) return 0;
        auto* resource = ::new (memory) CGrassResource;
        resource->allocator = allocator;
        resource->scene = this;
        resource->tileRows = tileRows;
        resource->tileColumns = tileColumns;
        resource->kind = static_cast<std::uint8_t>(31 - i);
        resource->SetRefCount(1);
        resources[i] = resource;
        return resource->kind;
    }
    return 0;
}

// Null for 0, for numbers above 31 and for kinds that have no resource at present.
CGrassResource* CScene::GetResource(std::uint32_t kind) const {
    if (kind == 0 || kind > 31) return nullptr;
    return resources[31 - kind];
}

// Blocks and change notes hold plain pointers to the resource, so both are cleared before its
// reference is given back.
bool CScene::RemoveResource(std::uint32_t kind) {
    CGrassResource* resource = GetResource(kind);
    if (resource == nullptr) return false;
    // Every cell goes back to 0 whatever its kind, so the remaining kinds have to be set again
    // before they grow new blocks.
    std::memset(kindMap, 0, std::size_t{rows} * columns);
    // Runs from the end because removal shifts the later blocks down.
    for (std::uint32_t i = blockCount; i-- > 0;) {
        if (blocks[i]->resource == resource) RemoveBlockAt(i);
    }
    for (CGrassResource*& r : changedResources) {
        if (r == resource) r = nullptr;
    }
    resources[31 - kind] = nullptr;
    // Someone else may still hold the resource; the null stops RemoveElement from calling into
    // this scene.
    resource->scene = nullptr;
    resource->Release();
    return true;
}

// Takes the first empty entry. A resource noted twice fills two entries, which does not matter to
// Update, as it only asks whether a block's resource is among them.
void CScene::NoteChanged(CGrassResource* resource) {
    for (CGrassResource*& r : changedResources) {
        if (r == nullptr) {
            r = resource;
            return;
        }
    }
}

// Samples the ground once per cell, at the centre: column 2 with width 500 and origin 1000 asks at
// x = 2250. Without a callback the ground is 0; in flat mode there is no map and nothing to do.
void CScene::ComputeHeightMap() {
    if (heightMap == nullptr) return;
    const float w = CellWidth();
    const float d = CellDepth();
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            std::int16_t stored = 0;
            if (heightCallback != nullptr) {
                const float h = heightCallback((static_cast<float>(c) + 0.5f) * w + origin.x,
                                               (static_cast<float>(r) + 0.5f) * d + origin.z, heightUser);
                // Heights are kept in whole hundreds, cut towards zero: 1250 is stored as 12 and
                // read back by CellBox as 1200.
                stored = static_cast<std::int16_t>(Trunc(h / 100.0f, -32768, 32767));
            }
            heightMap[std::size_t{r} * columns + c] = stored;
        }
    }
}

// The origin must change first, since the height map is sampled from it. Blocks hold positions
// made from the old origin and are dropped. `dirty` is not set here, so they return in an Update
// that runs with it set, as after SetCamera.
void CScene::SetOrigin(const S_VECTOR4& at) {
    origin = at;
    ComputeHeightMap();
    ReleaseAllBlocks();
}

void CScene::SetHeightCallback(GrassHeightCallback callback, std::uintptr_t user) {
    // Setting the same pair again costs nothing and keeps the blocks.
    if (callback == heightCallback && user == heightUser) return;
    heightCallback = callback;
    heightUser = user;
    ComputeHeightMap();
    ReleaseAllBlocks();
}

// Replaces the per-cell heights by one range for all cells. With the map gone, readers have to
// test flatMode first, as CellBox does.
void CScene::SetFlatHeight(float minimum, float maximum) {
    flatMinHeight = minimum;
    flatMaxHeight = maximum;
    flatMode = 1;
    allocator->Free(heightMap);
    heightMap = nullptr;
}

// Lays the given kinds over the present ones: a 0 leaves a cell as it is, so several maps can be
// merged. The array must hold rows x columns entries, row by row.
void CScene::SetKindMap(const std::uint8_t* kinds) {
    if (kinds == nullptr) return;
    const std::size_t cells = std::size_t{rows} * columns;
    for (std::size_t i = 0; i < cells; ++i) {
        if (kinds[i] != 0) kindMap[i] = kinds[i];
    }
}

// Kind 0 clears a cell. Its block is not touched here; it goes in the next dirty Update, where a
// cell without grass does not count as visible.
bool CScene::SetCellKind(std::uint32_t row, std::uint32_t column, std::uint8_t kind) {
    if (row >= rows || column >= columns) return false;
    kindMap[std::size_t{row} * columns + column] = kind;
    return true;
}

std::uint8_t CScene::GetCellKind(std::uint32_t row, std::uint32_t column) const {
    if (row >= rows || column >= columns) return 0;
    return kindMap[std::size_t{row} * columns + column];
}

std::uint32_t CScene::CellSeed(std::uint32_t cell) const {
    const float x = static_cast<float>(cell) * 0.36243606f;
    const float fraction = x - std::trunc(x);
    const float value = fraction * 100000000.0f + static_cast<float>(static_cast<std::uint32_t>(seedBase));
    // The step through 64 bits wraps sums of 2^32 or more, where a direct conversion would be
    // undefined.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

// The low four bits tell EdgeFactors which sides have grass, the high four which of them have
// another kind. Own kind 31 with kind 30 in the next column gives 0x08 | 0x80 = 0x88. Blocks get
// these flags at creation and do not follow later changes of the map.
std::uint32_t CScene::NeighbourFlags(std::uint32_t row, std::uint32_t column) const {
    if (edgeBlending == 0) return 0;
    const std::uint8_t own = GetCellKind(row, column);
    struct Side {
        std::int64_t r, c;
        std::uint32_t grass, other;
    };
    // Signed 64-bit coordinates let row 0 have a neighbour at -1 instead of wrapping round.
    const Side sides[4] = {{std::int64_t{row} - 1, column, 0x01, 0x10},
                           {std::int64_t{row} + 1, column, 0x02, 0x20},
                           {row, std::int64_t{column} - 1, 0x04, 0x40},
                           {row, std::int64_t{column} + 1, 0x08, 0x80}};
    std::uint32_t flags = 0;
    for (const Side& s : sides) {
        if (s.r < 0 || s.c < 0 || s.r >= rows || s.c >= columns) {
            // Outside the grid counts as grass, so blades do not thin out along the scene's
            // border.
            flags |= s.grass;
            continue;
        }
        const std::uint8_t kind = kindMap[static_cast<std::size_t>(s.r) * columns + static_cast<std::size_t>(s.c)];
        if (kind != 0) flags |= s.grass;
        if (kind != 0 && kind != own) flags |= s.other;
    }
    return flags;
}

// The box is relative to the origin, like the frustum it is tested against. Row and column must be
// in range, and the height map is read only outside flat mode. False means a cell without grass,
// and the box is left unset.
bool CScene::CellBox(std::uint32_t row, std::uint32_t column, S_BOX* box) const {
    const std::uint8_t kind = kindMap[std::size_t{row} * columns + column];
    if (kind == 0) return false;
    const CGrassResource* resource = GetResource(kind);
    const float top = resource != nullptr ? resource->maxHeight : 0.0f;
    const float w = CellWidth();
    const float d = CellDepth();
    float low = flatMinHeight;
    float high = flatMaxHeight + top;
    if (flatMode == 0) {
        low = static_cast<float>(heightMap[std::size_t{row} * columns + column]) * 100.0f;
        high = low + top;
    }
    box->low = {static_cast<float>(column) * w, low, static_cast<float>(row) * d, 0.0f};
    box->high = {static_cast<float>(column + 1) * w, high, static_cast<float>(row + 1) * d, 0.0f};
    return true;
}

// A cell is out when even the box corner farthest inside a plane lies on or beyond it. For the
// plane -x + 100, which keeps x above 100, a box up to x = 200 gives -100 and stays, while one up
// to 80 gives 20 and is out. A box outside the frustum but beyond no single plane still passes.
bool CScene::IsCellVisible(std::uint32_t row, std::uint32_t column) const {
    S_BOX box;
    if (row >= rows || column >= columns || !CellBox(row, column, &box)) return false;
    // The frustum's near and far planes are tested right after the side planes.
    static constexpr int kOrder[kFrustumPlaneCount] = {0, 1, 4, 5, 2, 3};
    for (int p : kOrder) {
        const S_PLANE& plane = frustum.planes[p];
        const float x = cornerHigh[p][0] != 0 ? box.high.x : box.low.x;
        const float y = cornerHigh[p][1] != 0 ? box.high.y : box.low.y;
        const float z = cornerHigh[p][2] != 0 ? box.high.z : box.low.z;
        if (plane.a * x + plane.b * y + plane.c * z + plane.d >= 0.0f) return false;
    }
    return true;
}

// The matrices are computed twice: relative to the origin for the frustum, then in world space for
// the stored camera.
bool CScene::SetCamera(const S_CAMERA& at) {
    CCamera work(at);
    // A draw distance of 0 or less leaves the camera's own far plane in force.
    if (drawDistance > 0.0f && drawDistance < work.farClip) work.farClip = drawDistance;
    work.eye = {at.eye.x - origin.x, at.eye.y - origin.y, at.eye.z - origin.z, at.eye.w};
    work.target = {at.target.x - origin.x, at.target.y - origin.y, at.target.z - origin.z, at.target.w};
    (void)work.UpdateMatrices(true, true);
    BuildFrustum(frustum, work.viewProjection, (work.flags & kCameraReversedDepth) != 0, GetProjectionConvention());
    // The box corner farthest inside each outward plane: the high side where the normal is negative.
    for (int p = 0; p < kFrustumPlaneCount; ++p) {
        cornerHigh[p][0] = frustum.signs[p].negativeA;
        cornerHigh[p][1] = frustum.signs[p].negativeB;
        cornerHigh[p][2] = frustum.signs[p].negativeC;
    }
    // Update measures distances from camera.eye to blocks placed in world space, so the shifted
    // eye must not be stored. The shortened far plane does stay.
    work.eye = at.eye;
    work.target = at.target;
    (void)work.UpdateMatrices(true, true);
    camera = static_cast<const S_CAMERA&>(work);
    dirty = 1;
    return true;
}

// Closes the gap without changing the order of the rest. The scene's reference is given up last,
// which normally destroys the block and sends its slot into waiting.
void CScene::RemoveBlockAt(std::uint32_t i) {
    CBlock* block = blocks[i];
    std::memmove(blocks + i, blocks + i + 1, (blockCount - i - 1) * sizeof(CBlock*));
    --blockCount;
    block->Release();
}

void CScene::ReleaseAllBlocks() {
    while (blockCount > 0) RemoveBlockAt(blockCount - 1);
}

// On success the list takes over the caller's reference; on false the caller still has it and must
// release it.
bool CScene::AppendBlock(CBlock* block) {
    if (blockCount == blockCapacity) {
        const std::uint32_t capacity = blockCapacity + 64;
        void* grown = allocator->Realloc(blocks, static_cast<std::int32_t>(capacity * sizeof(CBlock*)), kGrassSceneTag);
        if (grown == nullptr) return false;
        blocks = static_cast<CBlock**>(grown);
        blockCapacity = capacity;
    }
    blocks[blockCount++] = block;
    return true;
}

// Shared mode passes keep = 0, so its arrays are made anew each time, while a stream build stands
// as long as its level does. FindFreeSlot reads a negative budget as no limit.
void CScene::BuildBlock(CBlock* block) {
    if (sharedMode != 0) {
        (void)block->BuildShared(heightCallback, heightUser, lodLevels, drawDistance, maxBlades, 0);
        return;
    }
    block->Build(device, heightCallback, heightUser, lodLevels, drawDistance, fadeNegateChance, maxBlades,
                 memoryBudget - memoryReserve, &memoryInUse);
}

// Three stages: rebuild the blocks of changed resources, age the slots, then, only when dirty,
// redo visibility and the block list. The first two run even with a still camera.
void CScene::Update(CDX9GraphicsDevice* at) {
    if (at != nullptr) device = at;
    bool anyChanged = false;
    for (CGrassResource* r : changedResources) anyChanged = anyChanged || r != nullptr;
    if (anyChanged) {
        for (std::uint32_t i = 0; i < blockCount; ++i) {
            CBlock* block = blocks[i];
            // Empty entries match no block, since blocks are created only for a resource that
            // exists.
            if (std::find(std::begin(changedResources), std::end(changedResources), block->resource) ==
                std::end(changedResources)) {
                continue;
            }
            // Without this release a stream build of the same level would stand and the change
            // would not show.
            block->ReleaseBuild();
            block->seed = CellSeed(block->row * columns + block->column);
            BuildBlock(block);
        }
        for (CGrassResource*& r : changedResources) r = nullptr;
    }
    // Runs before the view changes release anything, so those slots keep their full wait; the ones
    // released just above lose one step now.
    if (sharedMode == 0) AgeSlots(slots, maxBlocks);
    if (dirty == 0) return;

    const float w = CellWidth();
    const float d = CellDepth();
    std::uint32_t rowFirst = 0;
    std::uint32_t rowEnd = 0;
    std::uint32_t columnFirst = 0;
    std::uint32_t columnEnd = 0;
    S_BOX bounds;
    // If the frustum has no bounds the ranges stay empty, no cell is visible and all blocks are
    // removed below.
    if (GetFrustumBounds(frustum, bounds)) {
        const auto maxRow = static_cast<std::int32_t>(rows);
        const auto maxColumn = static_cast<std::int32_t>(columns);
        rowFirst = static_cast<std::uint32_t>(Trunc(bounds.low.z / d, 0, maxRow));
        // The end is exclusive and the lower limit is -1, so that bounds wholly before the grid
        // give an empty range: with depth 500, a high z of 1250 gives end 3, and -900 gives -1 + 1
        // = 0.
        rowEnd = static_cast<std::uint32_t>(std::min(Trunc(bounds.high.z / d, -1, maxRow) + 1, maxRow));
        columnFirst = static_cast<std::uint32_t>(Trunc(bounds.low.x / w, 0, maxColumn));
        columnEnd = static_cast<std::uint32_t>(std::min(Trunc(bounds.high.x / w, -1, maxColumn) + 1, maxColumn));
    }
    std::memset(visibleMap, 0, std::size_t{rows} * columns);
    candidateCount = 0;
    visibleCells = 0;
    for (std::uint32_t r = rowFirst; r < rowEnd; ++r) {
        for (std::uint32_t c = columnFirst; c < columnEnd; ++c) {
            if (!IsCellVisible(r, c)) continue;
            const std::uint32_t cell = r * columns + c;
            visibleMap[cell] = 1;
            ++visibleCells;
            // Cells past the limit are still marked visible, so blocks already standing there
            // stay; only new ones have to wait.
            if (candidateCount < kGrassCandidateLimit) candidates[candidateCount++] = cell;
        }
    }
    // Blocks whose cells stay in view keep them; a cleared mark strikes the cell from the list.
    for (std::uint32_t i = 0; i < blockCount;) {
        const std::uint32_t cell = blocks[i]->row * columns + blocks[i]->column;
        if (visibleMap[cell] == 0) {
            // The next block has moved into place i, so i stays.
            RemoveBlockAt(i);
            continue;
        }
        visibleMap[cell] = 0;
        ++i;
    }
    for (std::uint32_t i = 0; i < candidateCount; ++i) {
        const std::uint32_t cell = candidates[i];
        if (visibleMap[cell] == 0) continue;
        // Candidates come in grid order, not by distance. With unlimitedBlocks they may all become
        // blocks, and the farthest are cut after sorting.
        if (unlimitedBlocks == 0 && blockCount >= maxBlocks) break;
        const std::uint8_t kind = kindMap[cell];
        CGrassResource* resource = GetResource(kind);
        // A kind without a resource has nothing to grow.
        if (kind == 0 || resource == nullptr) continue;
        const std::uint32_t r = cell / columns;
        const std::uint32_t c = cell % columns;
        const S_GRASS_BLOCK_CREATE record{resource, origin, bladeScale, w, d, r, c, CellSeed(cell),
                                          NeighbourFlags(r, c), edgeWidth, slots, maxBlocks, orientation,
                                          edgeBlending};
        CBlock* block = CBlock::Create(allocator, record);
        if (block == nullptr) continue;
        // The block never entered the list, so its only reference is dropped here; the cell gets
        // another try in a later dirty update.
        if (!AppendBlock(block)) block->Release();
    }
    for (std::uint32_t i = 0; i < blockCount; ++i) {
        CBlock* block = blocks[i];
        // Distance is horizontal, from the cell's centre to the eye. It must be set before the
        // builds, as it decides each block's level.
        const float dx = block->position.x + w / 2.0f - camera.eye.x;
        const float dz = block->position.z + d / 2.0f - camera.eye.z;
        block->distance = std::sqrt(dx * dx + dz * dz);
    }
    // Nearest first means that near blocks are served first when slots or budget run short. Blocks
    // at equal distance keep their order.
    std::stable_sort(blocks, blocks + blockCount,
                     [](const CBlock* a, const CBlock* b) { return a->distance < b->distance; });
    if (unlimitedBlocks != 0) {
        while (blockCount > maxBlocks) RemoveBlockAt(blockCount - 1);
    }
    for (std::uint32_t i = 0; i < blockCount; ++i) BuildBlock(blocks[i]);
    dirty = 0;
}

}  // namespace vhgl::grass
