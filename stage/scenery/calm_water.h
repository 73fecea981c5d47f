// The still water of the map stage, seas and lakes, as flat surfaces at the levels of the coarse
// water map. The terrain renderer owns it and hands it each block with water as the block is shown
// or hidden near the camera.
//
// A block that is open water at one level all over draws one shared 8000 x 8000 quad moved to its
// level. A block with shores gets its own mesh: one quad per 4 x 4-cell square under full water,
// one quad per cell of a square the shore line crosses; every corner carries the water's opacity
// at its grid point, so the water fades out at the shore. The meshes are triangle strips taken
// from two banks of streams sized once at set-up from the map's blocks: nothing is created while
// playing.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"
#include "stage/terrain/stream_banks.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9VertexStream;
}  // namespace vhgl

// A water vertex: its world position and white with the water's opacity there.
struct SCalmWaterVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t color = 0;
};
static_assert(sizeof(SCalmWaterVertex) == 16, "a calm water vertex is 16 bytes");

// The colour word of a grid point's water opacity.
[[nodiscard]] constexpr std::uint32_t CalmWaterColor(std::uint8_t alpha) {
    return static_cast<std::uint32_t>(alpha) << 24 | 0xFFFFFFu;
}

// A block's mesh: its streams (none when it has none), its vertex and index counts.
struct SCalmBlockMesh {
    vhgl::CDX9VertexStream* vertexStream = nullptr;
    vhgl::CDX9IndexStream* indexStream = nullptr;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
};

// The shared quad's side: a block of 32 cells of 250 units.
inline constexpr float kCalmWaterQuadSide = 8000.0f;
// The water fades from full at this camera distance to nothing at the far one.
inline constexpr float kCalmWaterFadeNear = 48000.0f;
inline constexpr float kCalmWaterFadeFar = 156600.0f;

// The share of the water's opacity left at a camera distance (eye to target): 1 up to 48,000,
// falling evenly to 0 at 156,600 and beyond.
[[nodiscard]] float CalmWaterFade(float distance);

// The banks' size classes for a grid: the blocks with shores, by how many vertices and indices
// their meshes may need, rounded up in steps of 256 (bytes: 16 a vertex, 2 an index), in
// ascending order of size, so that a request is served by the smallest class that holds it.
struct SCalmWaterClasses {
    std::vector<SStreamBankClassSize> vertex;
    std::vector<SStreamBankClassSize> index;
};
[[nodiscard]] SCalmWaterClasses ComputeCalmWaterClasses(const CStageDesc& desc);
// The classes of a list of counts (of units of unitBytes): walking them from the largest, a count
// at or below the class's bound less 256 closes the class with the counts before it, and the next
// class's bound is 256 lower; the first bound is the largest count rounded up to 256.
[[nodiscard]] std::vector<SStreamBankClassSize> CalmWaterSizeClasses(std::vector<std::uint32_t> counts,
                                                                    std::uint32_t unitBytes);

class CCalmWater : public CStageBase {
public:
    CCalmWater();
    // Ends the object only: Release gives back what it holds.
    virtual ~CCalmWater();

    // Keeps both; the declaration, the block table (from the game heap), the shared quad (which
    // every open-water block then takes), and both banks sized for the grid. A second set-up
    // first lets go of what the first one made. False only when the block table finds no room.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // A block shown near water: nothing when it has its mesh already or shows no water; the
    // shared quad for open water or when asked; else its own mesh. A work area without room, or
    // a bank without a stream left, leaves the block without a mesh, tried again when it is next
    // shown.
    void BuildBlockMesh(std::uint32_t bx, std::uint32_t bz, bool useSharedQuad);
    // A block hidden or far: its own streams back to the banks and its entry cleared; a block on
    // the shared quad only lets go of it. Blocks outside the grid are ignored.
    void ReleaseBlockMesh(std::uint32_t bx, std::uint32_t bz);
    // The device is lost: every block's streams become none and the shared quad is let go.
    void ReleaseAllBlockMeshes();
    // The shared quad's streams (again, after a device reset); false without a device.
    bool CreateSharedQuad();
    // Both banks, the shared quad, the block table and the declaration let go.
    void Release();
    // Every block with both streams, with the calm water shader (stage shader kind 10).
    void Draw(vhgl::CDX9GraphicsDevice* device);

    // Null outside the grid or before the set-up.
    [[nodiscard]] const SCalmBlockMesh* BlockMesh(std::uint32_t bx, std::uint32_t bz) const;
    [[nodiscard]] bool UsesSharedQuad(const SCalmBlockMesh& mesh) const;
    [[nodiscard]] vhgl::CDX9VertexStream* SharedQuadVertices() const { return sharedQuadVertices_; }
    [[nodiscard]] vhgl::CDX9IndexStream* SharedQuadIndices() const { return sharedQuadIndices_; }
    [[nodiscard]] vhgl::CDX9VertexDeclaration* Declaration() const { return vertexDeclaration_; }
    [[nodiscard]] const CVSBank& VertexBank() const { return vertexBank_; }
    [[nodiscard]] const CISBank& IndexBank() const { return indexBank_; }

private:
    [[nodiscard]] SCalmBlockMesh* Entry(std::uint32_t bx, std::uint32_t bz) const;
    // The block's own mesh built in the work area and copied into streams of the banks.
    void BuildOwnMesh(SCalmBlockMesh& entry, std::uint32_t bx, std::uint32_t bz);
    void ReleaseSharedQuad();
    void FreeBlockTable();

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    SCalmBlockMesh* blockMeshes_ = nullptr;
    std::uint32_t blockCount_ = 0;
    std::uint32_t blocksX_ = 0;
    vhgl::CDX9VertexDeclaration* vertexDeclaration_ = nullptr;
    vhgl::CDX9VertexStream* sharedQuadVertices_ = nullptr;
    vhgl::CDX9IndexStream* sharedQuadIndices_ = nullptr;
    CVSBank vertexBank_;
    CISBank indexBank_;
};
