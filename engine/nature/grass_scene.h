// A grass scene covers a rectangular field with grass: a grid of cells, a kind map saying which
// grass kind (if any) grows in each cell, and the kinds themselves, each a texture atlas layout
// and a list of elements (sorts of blade with their own tile, size range and density). Whenever
// the camera changes the scene finds the cells the camera can see, keeps one block of blades per
// visible cell up to a limit, sorts the blocks by distance and builds them.
//
// Use: Create; AddResource and AddElement; SetKindMap or SetCellKind and the ground heights; then
// every frame SetCamera and Update, and draw the blocks (GetBlock, BlockCount) from their slots.
#pragma once

#include <cstdint>

#include "engine/nature/grass_block.h"
#include "engine/scene/camera.h"
#include "engine/system/frustum.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;

namespace grass {

class CScene;
class CGrassResource;

struct S_GRASS_SCENE_PARAMS {
    float extentX = 0.0f;
    float extentZ = 0.0f;
    float unitScale = 0.0f;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint32_t maxBlocks = 0;
    float drawDistance = 0.0f;
    std::int32_t memoryBudget = -1;  // bytes of block vertex memory; negative: no limit
    std::uint8_t sharedMode = 0;
};

// An element: its atlas tile, width and height ranges (before the blade scale), blades per 10000
// square units at full detail, and the size factors at a border with another kind.
struct S_GRASS_ELEMENT_DESC {
    std::uint32_t tileRow;
    std::uint32_t tileColumn;
    float widthMin;
    float widthRange;
    float heightMin;
    float heightRange;
    float density;
    float edgeWidthScale;
    float edgeHeightScale;
};
static_assert(sizeof(S_GRASS_ELEMENT_DESC) == 36);

class CGrassElement final : public CResource {
public:
    void OnLastRelease() override;

    IMemoryAllocator* allocator = nullptr;
    CScene* scene = nullptr;
    CGrassResource* resource = nullptr;
    S_GRASS_ELEMENT_DESC desc = {};

private:
    friend class CGrassResource;
    CGrassElement() = default;
    ~CGrassElement() override;
};

class CGrassResource final : public CResource {
public:
    void OnLastRelease() override;

    // A new element held by the resource; null when there is no room or the resource already has
    // the 32 elements a block can count.
    CGrassElement* AddElement(const S_GRASS_ELEMENT_DESC& desc);
    // Removes and releases the element and has the scene rebuild this kind's blocks at its next
    // Update; false when the element is not the resource's.
    bool RemoveElement(CGrassElement* element);
    [[nodiscard]] std::uint32_t ElementCount() const { return elementCount; }
    [[nodiscard]] CGrassElement* GetElement(std::uint32_t i) const { return i < elementCount ? elements[i] : nullptr; }

    IMemoryAllocator* allocator = nullptr;
    std::uint32_t elementCount = 0;
    std::uint32_t elementCapacity = 0;
    CGrassElement** elements = nullptr;
    CScene* scene = nullptr;
    std::uint32_t tileRows = 1;
    std::uint32_t tileColumns = 1;
    float maxHeight = 0.0f;
    std::uint8_t kind = 0;

private:
    friend class CScene;
    CGrassResource() = default;
    ~CGrassResource() override;
};

// Kinds 1 to 31: the resource of kind k sits in entry 31 - k; entry 31 would be kind 0, the
// kind map's "no grass", and is never given out.
inline constexpr std::uint32_t kGrassResourceEntries = 32;
inline constexpr std::uint32_t kGrassCandidateLimit = 4096;

class CScene final : public CResource {
public:
    // A scene with one reference, or null (nothing kept) when an allocation or a device object
    // cannot be had.
    [[nodiscard]] static CScene* Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                        const S_GRASS_SCENE_PARAMS& params, std::uint32_t bladeLimit);
    void OnLastRelease() override;

    // A new kind with the atlas grid of its texture; 0 when the 31 kinds are taken or the
    // resource cannot be made.
    std::uint8_t AddResource(std::uint32_t tileRows, std::uint32_t tileColumns);
    [[nodiscard]] CGrassResource* GetResource(std::uint32_t kind) const;
    // Releases the kind, clears the whole kind map and drops the kind's blocks; false when no
    // entry has that kind.
    bool RemoveResource(std::uint32_t kind);
    void SetOrigin(const S_VECTOR4& at);
    void SetHeightCallback(GrassHeightCallback callback, std::uintptr_t user);
    void SetFlatHeight(float minimum, float maximum);
    // Every non-zero byte of the rows x columns map into the kind map; null does nothing.
    void SetKindMap(const std::uint8_t* kinds);
    bool SetCellKind(std::uint32_t row, std::uint32_t column, std::uint8_t kind);
    [[nodiscard]] std::uint8_t GetCellKind(std::uint32_t row, std::uint32_t column) const;
    bool SetCamera(const S_CAMERA& at);
    void Update(CDX9GraphicsDevice* device);
    [[nodiscard]] CBlock* GetBlock(std::uint32_t index) const { return index < blockCount ? blocks[index] : nullptr; }
    [[nodiscard]] std::uint32_t BlockCount() const { return blockCount; }

    // The seed of a cell's blades.
    [[nodiscard]] std::uint32_t CellSeed(std::uint32_t cell) const;
    // The neighbour flags of a cell (0 without edge blending).
    [[nodiscard]] std::uint32_t NeighbourFlags(std::uint32_t row, std::uint32_t column) const;
    // Whether a cell has a box and the box is not outside the frustum.
    [[nodiscard]] bool IsCellVisible(std::uint32_t row, std::uint32_t column) const;
    // The cells that the last dirty Update found visible, in row order, at most 4096 (the
    // candidates before the blocks claimed theirs).
    [[nodiscard]] std::uint32_t CandidateCount() const { return candidateCount; }
    [[nodiscard]] std::uint32_t Candidate(std::uint32_t i) const { return i < candidateCount ? candidates[i] : 0; }
    [[nodiscard]] std::uint32_t VisibleCellCount() const { return visibleCells; }

    IMemoryAllocator* allocator = nullptr;
    std::uint32_t blockCount = 0;
    std::uint32_t blockCapacity = 0;
    CBlock** blocks = nullptr;
    CGrassResource* resources[kGrassResourceEntries] = {};
    CGrassResource* changedResources[kGrassResourceEntries] = {};
    std::uint8_t* kindMap = nullptr;
    std::int16_t* heightMap = nullptr;
    S_GRASS_SLOT* slots = nullptr;
    CDX9VertexDeclaration* declaration = nullptr;
    CDX9IndexStream* bladeIndices = nullptr;
    CDX9GraphicsDevice* device = nullptr;
    GrassHeightCallback heightCallback = nullptr;
    std::uintptr_t heightUser = 0;
    std::uint8_t* visibleMap = nullptr;
    std::uint32_t* candidates = nullptr;
    std::uint32_t candidateCount = 0;
    std::uint32_t visibleCells = 0;
    S_FRUSTUM frustum = {};
    std::uint8_t cornerHigh[kFrustumPlaneCount][3] = {};  // per plane and axis: take the box's high corner
    S_CAMERA camera = {};
    S_VECTOR4 origin = {};
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
    float bladeScale = 0.0f;
    float drawDistance = 0.0f;
    float flatMinHeight = 0.0f;
    float flatMaxHeight = 0.0f;
    float edgeWidth = 0.0f;
    float fadeNegateChance = 0.0f;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint32_t maxBlocks = 0;
    std::uint32_t maxBlades = 0;
    std::int32_t seedBase = 0;
    std::int32_t memoryBudget = -1;
    std::int32_t memoryReserve = 0;
    std::int32_t memoryInUse = 0;
    std::int32_t orientation = 1;
    std::uint8_t sharedMode = 0;
    std::uint8_t dirty = 1;
    std::uint8_t unlimitedBlocks = 0;
    std::uint8_t edgeBlending = 0;
    std::uint8_t flatMode = 0;
    S_GRASS_LOD lodLevels[2] = {{1.0f, -1.0f}, {1.0f, -1.0f}};

    [[nodiscard]] float CellWidth() const { return sizeX / static_cast<float>(columns); }
    [[nodiscard]] float CellDepth() const { return sizeZ / static_cast<float>(rows); }

private:
    friend class CGrassResource;
    CScene() = default;
    ~CScene() override;
    bool Init(const S_GRASS_SCENE_PARAMS& params, std::uint32_t bladeLimit);
    void ComputeHeightMap();
    void ReleaseAllBlocks();
    void RemoveBlockAt(std::uint32_t i);
    bool AppendBlock(CBlock* block);
    [[nodiscard]] bool CellBox(std::uint32_t row, std::uint32_t column, S_BOX* box) const;
    void BuildBlock(CBlock* block);
    void NoteChanged(CGrassResource* resource);
};

}  // namespace grass
}  // namespace vhgl
