// A grass block: the blades of one cell of a grass scene. Building scatters blades over the cell
// with a generator seeded from the cell, so a cell always looks the same; each blade is a quad of
// four 64-byte vertices that the grass shader bends, fades and sizes. Vertex memory comes from
// the scene's slot records, which recycle vertex streams under a byte budget and keep a released
// stream for two updates (the device may still draw from it) before it can be given out again.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9VertexStream;
class IMemoryAllocator;
struct S_DX9_VERTEX_ELEMENT;

namespace grass {

class CGrassResource;
struct S_GRASS_ELEMENT_DESC;

inline constexpr std::uint32_t kBladeVertexBytes = 64;
inline constexpr std::uint32_t kBladeBytes = 4 * kBladeVertexBytes;  // 256 a blade
inline constexpr std::uint32_t kBlockElementLimit = 32;
inline constexpr std::uint32_t kBladeDeclarationElements = 7;

// The blade vertex's declaration: root, fade distance, corner offset, normal, tangent, atlas
// coordinates, colour.
[[nodiscard]] const S_DX9_VERTEX_ELEMENT* BladeDeclaration();

struct S_BLADE_VERTEX {
    float root[3];
    float fade;
    float offset[3];  // side, height, 0
    float normal[3];
    float tangent[3];
    float uv[2];
    std::uint8_t color[4];
};
static_assert(sizeof(S_BLADE_VERTEX) == kBladeVertexBytes);

// Slot states.
inline constexpr std::uint32_t kSlotInUse = 0;
inline constexpr std::uint32_t kSlotWaiting = 1;
inline constexpr std::uint32_t kSlotFree = 2;

struct S_GRASS_SLOT {
    CDX9VertexStream* stream = nullptr;
    std::uint32_t vertexCount = 0;
    std::uint32_t byteSize = 0;
    std::uint32_t state = kSlotFree;
    std::uint32_t age = 0;
};

// Level of detail: a density factor and a distance factor of the draw distance (negative: any).
struct S_GRASS_LOD {
    float density;
    float distance;
};

using GrassHeightCallback = float (*)(float x, float z, std::uintptr_t user);

struct S_GRASS_BLOCK_CREATE {
    CGrassResource* resource;
    S_VECTOR4 gridPosition;
    float bladeScale;
    float cellWidth;
    float cellDepth;
    std::uint32_t row;
    std::uint32_t column;
    std::uint32_t seed;
    std::uint32_t neighbourFlags;
    float edgeWidth;
    S_GRASS_SLOT* slotRecords;
    std::uint32_t slotCount;
    std::int32_t orientation;
    std::uint8_t edgeBlending;
};

class CBlock final : public CResource {
public:
    // A new unbuilt block with one reference; null when there is no room.
    [[nodiscard]] static CBlock* Create(IMemoryAllocator* allocator, const S_GRASS_BLOCK_CREATE& record);
    // Releases the build, destroys the block and gives its memory back.
    void OnLastRelease() override;

    // The vertex-stream build. `inUse` is the scene's count of slot bytes, kept up to date.
    void Build(CDX9GraphicsDevice* device, GrassHeightCallback callback, std::uintptr_t user,
               const S_GRASS_LOD levels[2], float drawDistance, float fadeNegateChance, std::uint32_t bladeLimit,
               std::int32_t budget, std::int32_t* inUse);
    // The array build of shared mode; false when an array cannot be had.
    bool BuildShared(GrassHeightCallback callback, std::uintptr_t user, const S_GRASS_LOD levels[2],
                     float drawDistance, std::uint32_t bladeLimit, std::uint8_t keep);
    // Unbuilt; the slot waits two updates; the arrays are freed.
    void ReleaseBuild();

    IMemoryAllocator* allocator = nullptr;
    CGrassResource* resource = nullptr;
    S_VECTOR4* positions = nullptr;  // shared mode: root and w + 1
    float* widthFactors = nullptr;
    float* heightFactors = nullptr;
    float* fadeDistances = nullptr;
    float bladeScale = 0.0f;
    S_VECTOR4 position = {};
    float cellWidth = 0.0f;
    float cellDepth = 0.0f;
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    std::uint32_t bladeCount = 0;
    std::uint32_t elementBladeCounts[kBlockElementLimit] = {};
    std::uint8_t built = 0;
    float distance = 0.0f;
    std::uint32_t seed = 0;
    std::uint32_t neighbourFlags = 0;
    float edgeWidth = 0.0f;
    S_GRASS_SLOT* slot = nullptr;
    S_GRASS_SLOT* slotRecords = nullptr;
    std::uint32_t slotCount = 0;
    std::int32_t orientation = 1;
    std::int32_t lod = 0;
    std::uint8_t edgeBlending = 0;

private:
    CBlock() = default;
    ~CBlock() override;
    // Steps 1 to 5 of both builds: the level, the element seeds and counts; false when the build
    // stands or there is nothing to build.
    bool Prepare(const S_GRASS_LOD levels[2], float drawDistance, std::uint32_t bladeLimit, bool mayStand,
                 bool release, std::uint32_t seeds[kBlockElementLimit], std::uint32_t counts[kBlockElementLimit],
                 std::uint32_t lowCounts[kBlockElementLimit], float* nearFade);
    // Draws a blade's place in the cell and applies the edge rules: false drops it; otherwise its
    // root and its width and height factors.
    bool PlaceBlade(std::uint32_t k, const S_GRASS_ELEMENT_DESC& desc, GrassHeightCallback callback,
                    std::uintptr_t user, S_VECTOR4* root, float* w, float* h);
    // The edge rules of a blade at (u, v): false drops it; otherwise *w and *h are its factors.
    bool EdgeFactors(std::uint32_t k, float u, float v, float widthScale, float heightScale, float* w, float* h);
    void FreeArrays();
};

// The first free record that fits the budget (negative: no limit) after the streams of the free
// records passed on the way are released and taken off `inUse`; null when none.
[[nodiscard]] S_GRASS_SLOT* FindFreeSlot(S_GRASS_SLOT* records, std::uint32_t count, std::uint32_t bytes,
                                         std::int32_t budget, std::int32_t* inUse);
// One update's wait off every waiting record; a record whose wait is over becomes free.
void AgeSlots(S_GRASS_SLOT* records, std::uint32_t count);

// The blocks' two generators (placement and sizes; fade negation): state x 69069 + 1, value
// (state >> 16) / 65535. Builds seed them; tests may put them back to 0.
void ResetGrassRandom();
[[nodiscard]] std::uint32_t GrassRandomState(int generator);

}  // namespace grass
}  // namespace vhgl
