// The near ground of the map: every block drawn up close is a mesh of its own, one quad of four
// vertices per cell, with up to five texture layers: the base layer over every cell and overlay
// layers 0-3 over the cells that carry them, each blended in by its pattern.
//
// A block's mesh is two streams. Stream 0 holds the positions, normals, tangents and map
// coordinates; stream 1 the texture coordinates of one layer (the two atlas rectangles, the
// blend pattern, the detail coordinate). The positions are shared by all the block's layers; each
// layer has its own texture coordinates, and the overlays their own indices over the cells they
// cover. A block whose cells all run their diagonal the same way draws its base with the one
// index strip every such block shares.
//
// Every buffer comes from the mesh's banks and the work memory of a build from scratch A of the
// stage heap, so that building and dropping blocks, many a frame, costs no heap traffic.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"
#include "stage/terrain/stream_banks.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class CShader;
struct S_CAMERA;
struct S_VECTOR4;
struct S_VERTEX_INPUT;
}  // namespace vhgl

struct CTerrainCell;
class CStageDesc;
class CStageResource;

// Stream 0: the position, the normal and the tangent (four halves each, w 0 and 1), the map
// coordinate (two halves).
struct STerrainPositionVertex {
    float position[3];
    std::uint16_t normal[4];
    std::uint16_t tangent[4];
    std::uint16_t map[2];
};
static_assert(sizeof(STerrainPositionVertex) == 32, "a terrain position vertex is 32 bytes");

// Stream 1: atlas rectangle A, the blend pattern, atlas rectangle B and the detail coordinate,
// two halves each.
struct STerrainLayerVertex {
    std::uint16_t atlasA[2];
    std::uint16_t pattern[2];
    std::uint16_t atlasB[2];
    std::uint16_t detail[2];
};
static_assert(sizeof(STerrainLayerVertex) == 16, "a terrain layer vertex is 16 bytes");

// One layer of a block: its texture coordinates, its indices (none in the base layer: the shared
// strip) and their count.
struct STerrainLayerMesh {
    vhgl::CDX9VertexStream* vertices = nullptr;
    vhgl::CDX9IndexStream* indices = nullptr;
    std::uint32_t indexCount = 0;
};

inline constexpr std::uint32_t kTerrainLayerEntries = 5;  // the base layer, then overlays 0-3
inline constexpr std::uint32_t kTerrainOverlayLayers = 4;

// A block: its layers and its positions. All zero while the block is not built.
struct STerrainBlockMesh {
    STerrainLayerMesh layers[kTerrainLayerEntries];
    vhgl::CDX9VertexStream* positions = nullptr;
};

// The blocks the mesh keeps a record for: the land map's 45 x 35 (a battle stage uses the first
// rows and columns); record row x 45 + col.
inline constexpr std::uint32_t kBlendBlocksX = 45;
inline constexpr std::uint32_t kBlendBlocksZ = 35;
inline constexpr std::uint32_t kBlendBlockCount = kBlendBlocksX * kBlendBlocksZ;
// The shared base strip of a 32 x 32-cell block: four indices a cell and two to join each to the
// next.
inline constexpr std::uint32_t kBlendSharedIndexCount = 6142;
// The base strip's bands: eight rows of cells each, a band's cells the strip's indices from
// band x 1536 (the two that join it to the band before left out), the last band to the strip's end.
inline constexpr std::uint32_t kBlendBands = 4;
inline constexpr std::uint32_t kBlendBandRows = 8;
inline constexpr std::uint32_t kBlendBandIndices = kBlendBandRows * 32 * 6;
inline constexpr std::uint32_t kAllBlendBands = (1u << kBlendBands) - 1;
// The banks' size classes: base-layer texture coordinates, overlay texture coordinates,
// positions; and the index buffers.
inline constexpr std::uint32_t kBlendBaseClass = 0;
inline constexpr std::uint32_t kBlendOverlayClass = 1;
inline constexpr std::uint32_t kBlendPositionClass = 2;
inline constexpr SStreamBankClassSize kBlendVertexClasses[] = {{65536, 80}, {65536, 320}, {131072, 100}};
inline constexpr SStreamBankClassSize kBlendIndexClasses[] = {{12288, 400}};

// The vertex-input descriptions the terrain shaders are given for the base and overlay passes.
[[nodiscard]] const vhgl::S_VERTEX_INPUT& BlendBaseInput();
[[nodiscard]] const vhgl::S_VERTEX_INPUT& BlendLayerInput();

// What the facing test needs of a block's ground that does not hang on the eye, in height steps:
// for the whole block and each 8 x 8 and 4 x 4-cell tile its lowest and highest point and the
// least and greatest rise from a point to the next along x and along z; and whether the block is
// flat. Measured when a built block is first judged, so that each frame's judging reads a few
// tiles, not every point.
struct STerrainFacingTile {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    std::int16_t riseXLow = 0;
    std::int16_t riseXHigh = 0;
    std::int16_t riseZLow = 0;
    std::int16_t riseZHigh = 0;
};
struct STerrainFacingGround {
    bool measured = false;
    bool flat = false;
    STerrainFacingTile whole{};
    std::array<STerrainFacingTile, 16> eighths{};   // tile row x 4 + tile column
    std::array<STerrainFacingTile, 64> quarters{};  // tile row x 8 + tile column
};

class CTerrainBlendMesh : public CStageBase {
public:
    CTerrainBlendMesh() = default;
    virtual ~CTerrainBlendMesh();

    // Keeps the terrain, the resources and their terrain texture set; highlight off.
    void Attach(CStageDesc& desc, CStageResource& resources);
    // The base and the overlay declaration (the same eight elements); false without a device.
    bool CreateDeclarations();
    bool InitVertexBank();
    bool InitIndexBank();
    // The shared base strip, built in scratch A (emptied afterwards) into a static index stream;
    // the vertices of a block.
    bool BuildSharedIndices();
    // A zeroed record for every block, from the stage heap.
    bool AllocBlockRecords();
    // The block's positions, its base layer and the overlay layers its cells carry. A block built
    // before is released first. Nothing without records, or for a block outside the grid.
    void BuildBlock(std::uint32_t col, std::uint32_t row);
    // Every buffer back to the banks, the record zeroed.
    void ReleaseBlock(std::uint32_t col, std::uint32_t row);
    // The base layer of every built block, then overlay layers 0-3 in turn, each with the terrain
    // shader (its highlight kind while highlighted). Within a pass's camera a block wholly outside
    // its view is left out, and the base goes nearest block first, so that the depth test spares
    // the ground behind it the shading.
    void DrawBase(vhgl::CDX9GraphicsDevice* device);
    void DrawLayers(vhgl::CDX9GraphicsDevice* device);
    // The stage's release: the records, the shared strip, the banks and the declarations.
    void Release();
    // The eye the draws judge the blocks from until it is cleared (null): a built block every
    // triangle of which turns its back to that eye is left out, as the clockwise culling of the
    // draws would drop all of it. The water's reflection looks up from below the water, where
    // most of the ground shows its back.
    void SetFacingEye(const vhgl::S_VECTOR4* eye);
    // Set while the blocks are drawn through a view mirrored in the water's plane, which turns the
    // winding of every triangle over: the draws cull the other winding.
    bool mirrored = false;
    // Whether every triangle of the block's cells turns its back to the eye, by a margin that
    // rounding cannot cross; false for a block outside the grid.
    [[nodiscard]] bool FacesAwayFrom(std::uint32_t col, std::uint32_t row, const vhgl::S_VECTOR4& eye) const;

    [[nodiscard]] const STerrainBlockMesh* Block(std::uint32_t col, std::uint32_t row) const;
    [[nodiscard]] vhgl::CDX9IndexStream* SharedIndices() const { return sharedIndices_; }
    [[nodiscard]] std::uint32_t SharedIndexCount() const { return sharedIndexCount_; }
    [[nodiscard]] std::uint32_t VerticesPerBlock() const { return verticesPerBlock_; }
    [[nodiscard]] std::uint32_t BlockCount() const { return blockCount_; }
    [[nodiscard]] vhgl::CDX9VertexDeclaration* BaseDeclaration() const { return baseDeclaration_; }
    [[nodiscard]] vhgl::CDX9VertexDeclaration* LayerDeclaration() const { return layerDeclaration_; }
    [[nodiscard]] const CVSBank& VertexBank() const { return vertexBank_; }
    [[nodiscard]] const CISBank& IndexBank() const { return indexBank_; }
    [[nodiscard]] vhgl::CDX9TexContext* GroundTextures() const { return groundTextures_; }

    bool highlight = false;

private:
    [[nodiscard]] STerrainBlockMesh* Record(std::uint32_t col, std::uint32_t row) const;
    // The terrain shader of this frame, its variant chosen and made current, the device set for
    // the base (no blending) or the overlays (blended where alpha is above 0).
    [[nodiscard]] vhgl::CShader* Prepare(vhgl::CDX9GraphicsDevice* device, bool layers);
    // Every pass of the shader over the blocks' layer `entry`.
    void DrawEntry(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader, std::uint32_t entry);
    // The built blocks a draw takes into drawOrder_, their count: with a camera, those not wholly
    // outside its view, nearest first when asked; without one, all in record order.
    std::uint32_t CollectDrawBlocks(const vhgl::S_CAMERA* camera, bool nearestFirst);
    // Whether the block's box lies wholly beyond one side of the view (clip depth 0 to w); of its
    // rows of cells firstRow up to endRow alone, with the block's heights.
    [[nodiscard]] bool OutsideView(std::uint32_t index, const vhgl::S_CAMERA& camera) const;
    [[nodiscard]] bool OutsideView(std::uint32_t index, std::uint32_t firstRow, std::uint32_t endRow,
                                   const vhgl::S_CAMERA& camera) const;
    // Bit b set: band b of the block's base strip is not wholly outside the view.
    [[nodiscard]] std::uint32_t BandsInView(std::uint32_t index, const vhgl::S_CAMERA& camera) const;
    // The texture coordinates and indices of the base layer (entry 0) or an overlay layer.
    // cells: the block's cells in row order.
    void BuildLayer(STerrainBlockMesh& record, std::uint32_t entry, std::uint32_t col, std::uint32_t row,
                    const CTerrainCell* const* cells);

    vhgl::CDX9VertexDeclaration* baseDeclaration_ = nullptr;
    vhgl::CDX9VertexDeclaration* layerDeclaration_ = nullptr;
    vhgl::CDX9IndexStream* sharedIndices_ = nullptr;
    std::uint32_t sharedIndexCount_ = 0;
    std::uint32_t verticesPerBlock_ = 0;
    std::uint32_t blockCount_ = 0;
    STerrainBlockMesh* blocks_ = nullptr;
    CVSBank vertexBank_;
    CISBank indexBank_;
    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    vhgl::CDX9TexContext* groundTextures_ = nullptr;
    // While facingEye_ is set, the eye SetFacingEye was given and what each block was found to
    // be: judged as a draw first reaches the block (a block wholly outside the pass's view is
    // never judged), and again after the block is built anew.
    static constexpr std::uint8_t kFacingUnjudged = 2;
    [[nodiscard]] bool TurnedAway(std::uint32_t index);
    [[nodiscard]] bool FacingGroundReady(std::uint32_t col, std::uint32_t row) const;
    void MeasureFacingGround(std::uint32_t col, std::uint32_t row, STerrainFacingGround& out) const;
    [[nodiscard]] bool FacesAwayFrom(std::uint32_t col, std::uint32_t row, const vhgl::S_VECTOR4& eye,
                                     const STerrainFacingGround& ground) const;
    std::vector<STerrainFacingGround> facingGround_;
    bool facingEye_ = false;
    std::array<float, 3> facingPoint_{};
    std::array<std::uint8_t, kBlendBlockCount> turnedAway_{};
    // The lowest and highest point of each built block.
    std::array<std::array<float, 2>, kBlendBlockCount> heightRange_{};
    std::array<std::uint16_t, kBlendBlockCount> drawOrder_{};
};
