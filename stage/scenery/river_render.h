// The rivers of the map stage: each river of the river network a strip of water 30 units above the
// ground or the water under it, a patch where three rivers or more meet, drawn in a base pass and a
// running-water pass. Built when the rivers are read and when the device is reset; they do not
// change while the map runs.
//
// A river is one triangle strip of two vertices a point (the left bank, then the right); the
// strips of several rivers share a mesh, joined by two repeated indices, and a mesh is closed once
// it holds more than 30,000 vertices. A river's ends fade out through the vertex alpha where its
// kind leaves them open. A junction is a list of two triangles for each river end that meets there.
//
// Both builders work in scratch A of the stage heap and rewind it when they are done.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"

class CRiverData;
class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class CShader;
struct S_VERTEX_INPUT;
}  // namespace vhgl

// The river vertex: the position, the flow coordinate (world based), the river-kind coordinate,
// the normal, the tangent (halves; w 0 and 1) and the colour (ARGB: the shade and the end fade).
struct SRiverVertex {
    float position[3];
    std::uint16_t flow[2];
    std::uint16_t kind[2];
    std::uint16_t normal[4];
    std::uint16_t tangent[4];
    std::uint32_t color;
};
static_assert(sizeof(SRiverVertex) == 40, "a river vertex is 40 bytes");

// A mesh with exactly sized static streams; a stream that could not be made stays null and the
// draw passes the mesh by.
struct SRiverMesh {
    vhgl::CDX9VertexStream* vertices = nullptr;
    vhgl::CDX9IndexStream* indices = nullptr;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
};

// The builders' scratch: vertices and indices of the strips, then of the junctions.
inline constexpr std::uint32_t kRiverStripVertexBytes = 2048000;
inline constexpr std::uint32_t kRiverStripIndexBytes = 1097728;
inline constexpr std::uint32_t kRiverJunctionVertexBytes = 512000;
inline constexpr std::uint32_t kRiverJunctionIndexBytes = 2633728;
// A mesh is closed after the river (or junction) that takes it past this many vertices.
inline constexpr std::uint32_t kRiverMeshVertices = 30000;
// How far a strip lies above the ground or the water under it.
inline constexpr float kRiverLift = 30.0f;

// The strip colours: plain, shaded (the cell under the point has flag 0x02), and both at an open
// end.
inline constexpr std::uint32_t kRiverColorPlain = 0xFFFFFFFFu;
inline constexpr std::uint32_t kRiverColorShaded = 0xFF404040u;
inline constexpr std::uint32_t kRiverColorOpenEnd = 0x00FFFFFFu;
inline constexpr std::uint32_t kRiverColorShadedOpenEnd = 0x00404040u;

// The stage shader kinds of the two passes.
inline constexpr std::uint32_t kRiverBaseShaderKind = 7;
inline constexpr std::uint32_t kRiverWaterShaderKind = 6;

// A 16-bit index stream of count indices filled from memory; null without a device, for no
// indices, or when it cannot be made.
[[nodiscard]] vhgl::CDX9IndexStream* CreateIndexStreamFrom(const std::uint16_t* indices, std::uint32_t count);

// The vertex-input descriptions the base and water passes give their shaders.
[[nodiscard]] const vhgl::S_VERTEX_INPUT& RiverBaseInput();
[[nodiscard]] const vhgl::S_VERTEX_INPUT& RiverWaterInput();

class CRiverRender : public CStageBase {
public:
    CRiverRender();
    virtual ~CRiverRender();

    // The pointers kept and the declaration made. True.
    bool Setup(CStageDesc& desc, CStageResource& resources, CRiverData& riverData);
    // Each list's meshes released and built again from the river network.
    void BuildStrips();
    void BuildJunctions();
    // The declaration and every mesh of both lists let go.
    void Release();
    // The stage's main pass, base first, on either map.
    void DrawBase(vhgl::CDX9GraphicsDevice* device);
    void DrawWater(vhgl::CDX9GraphicsDevice* device);

    [[nodiscard]] const std::vector<SRiverMesh>& StripMeshes() const { return strips_; }
    [[nodiscard]] const std::vector<SRiverMesh>& JunctionMeshes() const { return junctions_; }

private:
    static void ReleaseMeshes(std::vector<SRiverMesh>& meshes);
    // A mesh of the scratch's vertices and indices appended to the list.
    static void AppendMesh(std::vector<SRiverMesh>& meshes, const SRiverVertex* vertices, std::uint32_t vertexCount,
                           const std::uint16_t* indices, std::uint32_t indexCount);
    // The states both passes share.
    void SetPassStates(vhgl::CDX9GraphicsDevice* device, bool cull) const;
    // Every pass of the shader over the strips, then the junctions.
    void DrawMeshes(vhgl::CDX9GraphicsDevice* device, vhgl::CShader* shader) const;
    // Max of the ground and the water under (x, z).
    [[nodiscard]] float SurfaceAt(float x, float z) const;
    // The colour table's shade: the cell under (x, z) has flag 0x02.
    [[nodiscard]] bool ShadedAt(float x, float z) const;

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
    CRiverData* riverData_ = nullptr;
    vhgl::CDX9VertexDeclaration* declaration_ = nullptr;
    // The one-entry set through which the water pass hands its shader the reflection.
    vhgl::CDX9TexContext* reflection_ = nullptr;
    std::vector<SRiverMesh> strips_;
    std::vector<SRiverMesh> junctions_;
    bool setUp_ = false;
};
