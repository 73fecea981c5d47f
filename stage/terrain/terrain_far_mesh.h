// The distant ground of the map: one vertex per block corner for the blocks drawn from afar, and
// the land around the map, an outer ring that mirrors the map's heights across its edges, 22 blocks
// wide to the west and east and 17 deep to the north and south (there is no south-east corner).
//
// One static vertex buffer holds every vertex the mesh may need, in thirteen regions made once at
// set-up. What changes from frame to frame is only the index list, rebuilt when marked dirty: row
// strips over the far blocks with walls hanging under each, then the patches of the outer ring
// that face the camera. The indices before the far-surface count are drawn with the far shader,
// the rest with the ring's.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class CShader;
struct S_VERTEX_INPUT;
}  // namespace vhgl

class CCameraCtrl;
class CStageDesc;
class CStageResource;

// One vertex: position, normal, tangent (four halves each), the grid coordinate and the map
// coordinate (two halves each).
struct SFarVertex {
    float position[3];
    std::uint16_t normal[4];
    std::uint16_t tangent[4];
    std::uint16_t grid[2];
    std::uint16_t map[2];
};
static_assert(sizeof(SFarVertex) == 36, "the far mesh's vertex is 36 bytes");

// The outer ring's width in blocks to the west and east, and its depth to the north and south.
inline constexpr std::uint32_t kFarRingWide = 22;
inline constexpr std::uint32_t kFarRingDeep = 17;
inline constexpr std::uint32_t kFarTextureSlots = 6;

// The thirteen regions of the vertex buffer, in their order.
enum EFarRegion : std::uint32_t {
    kFarMapGrid,
    kFarLoweredGrid,
    kFarNorthWest,
    kFarNorthEast,
    kFarSouthWest,
    kFarNorthStrip,
    kFarSouthStrip,
    kFarEastStrip,
    kFarWestStrip,
    kFarNorthSkirt,
    kFarSouthSkirt,
    kFarEastSkirt,
    kFarWestSkirt,
    kFarRegionCount,
};

// The rows and columns of a region of a grid of blocksX x blocksZ blocks.
struct SFarRegionSize {
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
};
[[nodiscard]] SFarRegionSize FarRegionSize(EFarRegion region, std::uint32_t blocksX, std::uint32_t blocksZ);
// The first vertex of a region.
[[nodiscard]] std::uint32_t FarRegionBase(EFarRegion region, std::uint32_t blocksX, std::uint32_t blocksZ);
// Every region's vertices: ((blocksX + 26) x (blocksZ + 1) + 20 x blocksX + 20) x 2 + 1,242.
[[nodiscard]] std::uint32_t FarMeshVertexCount(std::uint32_t blocksX, std::uint32_t blocksZ);
// The bytes of the index buffer: room for the longest list the mesh can write.
[[nodiscard]] std::uint32_t FarMeshIndexBytes(std::uint32_t blocksX, std::uint32_t blocksZ);

// The vertex-input description the far shaders are given.
[[nodiscard]] const vhgl::S_VERTEX_INPUT& FarMeshInput();

// Which sides of the outer ring face the camera.
struct SFarSides {
    bool north = false;
    bool south = false;
    bool east = false;
    bool west = false;
    friend bool operator==(const SFarSides&, const SFarSides&) = default;
};
// From the point the camera looks at, its heading in degrees and its zoom level. From level 4 on
// the map is seen from above: the west and east sides only. Nearer, the south side always, the
// sides the look-at point is near, and those the camera looks towards.
[[nodiscard]] SFarSides FarSidesFacing(float x, float z, float headingDegrees, int zoomLevel);

class CTerrainFarMesh : public CStageBase {
public:
    CTerrainFarMesh() = default;
    virtual ~CTerrainFarMesh();

    // Keeps both, the far bitmap made and zeroed, then the declaration, the vertex buffer, the
    // index buffer and the texture list. True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // After a battle stage: the same with the bitmap kept (zeroed).
    bool Recreate();
    // Before a battle stage: every device object released, the bitmap zeroed, dirty.
    void Drop();
    // The stage's release: as Drop, and the bitmap freed.
    void Release();

    // The far ground's first texture and the terrain set's slots 1, 3, 5 and 6 into slots 0, 1,
    // 3, 4 and 5; slot 2 untouched. Nothing without the list or either set.
    void AssignTextures();
    // The vertex buffer of every region (none without a device).
    bool BuildTerrainGridMesh();
    // The empty dynamic index buffer; both counts 0.
    bool CreateIndexBuffer();
    bool CreateDeclaration();
    // The index list for the camera, in scratch A of the stage heap and copied into the index
    // buffer; scratch A is emptied afterwards.
    void RebuildIndices(const CCameraCtrl& camera);
    // The list for an outer ring's sides as they are given.
    void RebuildIndices(const SFarSides& sides);
    // The far surface with the far shader, then the outer ring with the ring's.
    void Draw(vhgl::CDX9GraphicsDevice* device);
    // On device loss: the vertex buffer (count 0) and the index buffer.
    void ReleaseBuffers();

    // A block's bit: set while the block is at a far level. Out of the grid: ignored, false.
    void SetFar(std::uint32_t col, std::uint32_t row, bool far);
    [[nodiscard]] bool IsFar(std::uint32_t col, std::uint32_t row) const;

    [[nodiscard]] vhgl::CDX9VertexStream* VertexBuffer() const { return vertexBuffer_; }
    [[nodiscard]] vhgl::CDX9IndexStream* IndexBuffer() const { return indexBuffer_; }
    [[nodiscard]] vhgl::CDX9VertexDeclaration* Declaration() const { return declaration_; }
    [[nodiscard]] vhgl::CDX9TexContext* Textures() const { return textures_; }
    [[nodiscard]] std::uint32_t VertexCount() const { return vertexCount_; }
    [[nodiscard]] std::uint32_t IndexCount() const { return indexCount_; }
    [[nodiscard]] std::uint32_t FarSurfaceCount() const { return farSurfaceCount_; }
    [[nodiscard]] const std::uint8_t* FarBits() const { return farBits_; }

    bool dirty = false;
    bool highlight = false;

private:
    void ZeroBits();
    void DrawRange(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, std::uint32_t first, std::uint32_t count);
    void ReleaseDeviceObjects();
    [[nodiscard]] std::uint32_t BitBytes() const;

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    vhgl::CDX9VertexDeclaration* declaration_ = nullptr;
    vhgl::CDX9VertexStream* vertexBuffer_ = nullptr;
    std::uint32_t vertexCount_ = 0;
    vhgl::CDX9IndexStream* indexBuffer_ = nullptr;
    std::uint32_t indexCount_ = 0;
    std::uint32_t farSurfaceCount_ = 0;
    std::uint8_t* farBits_ = nullptr;
    vhgl::CDX9TexContext* textures_ = nullptr;
};
