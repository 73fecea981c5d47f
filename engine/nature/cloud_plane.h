// The cloud plane: a flat grid high above the field onto which one or two scrolling cloud layers
// are drawn. The plane owns the grid's streams and the animation (fade in and out, layer drift);
// its shader turns that state into eight shader parameters and binds the cloud texture once per
// layer. The stage's cloud element creates one plane, tints and centres it over the map, advances
// it every frame and draws it between BeginCloudShader and EndCloudShader.
#pragma once

#include <cstdint>

#include "engine/shader/shader.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class IMemoryAllocator;
class CCloudPlaneShader;

struct S_CLOUD_PLANE_PARAMS {
    std::uint32_t columns;
    std::uint32_t rows;
    std::uint32_t layerCount;  // 1 or 2
    float size;                // the extent of the shader's fall-off
    float originX;             // the grid's corner
    float originZ;
    float cellWidth;
    float cellDepth;
};
static_assert(sizeof(S_CLOUD_PLANE_PARAMS) == 32);

struct S_CLOUD_LAYER {
    float scaleU = 1.0f;
    float scaleV = 1.0f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float speedU = 0.0f;
    float speedV = 0.0f;
    std::int32_t textureIndex = 0;
    std::int32_t sampler = 128;
};

// Indices of a grid of columns x rows cells as one strip (16-bit); false when (rows + 1) x
// (columns + 1) vertices do not fit 16-bit indices or a count is 0. `out` takes
// CloudIndexCount(columns, rows) entries.
[[nodiscard]] std::uint32_t CloudIndexCount(std::uint32_t columns, std::uint32_t rows);
bool BuildCloudIndices(std::uint32_t columns, std::uint32_t rows, std::uint16_t* out);

class CCloudPlane final : public CResource {
public:
    // The plane with one reference, or null: a layer count other than 1 or 2, zero columns or
    // rows, a grid of more than 65536 vertices, or a missing allocation, declaration or stream.
    [[nodiscard]] static CCloudPlane* Create(const S_CLOUD_PLANE_PARAMS& params, CDX9TexContext* cloudTexture,
                                             CDX9GraphicsDevice* device, IMemoryAllocator* allocator);
    void OnLastRelease() override;

    void SetLayer(std::uint32_t index, float scaleU, float scaleV, std::int32_t textureIndex, std::int32_t sampler);
    void SetHeight(float h);
    // Fade towards the target, then (while visible) drift.
    void Update(float dt);
    // Draws with a cloud shader whose pass is open; nothing when transparent or without texture.
    void Draw(CCloudPlaneShader& shader);
    [[nodiscard]] S_CLOUD_LAYER* Layer(std::uint32_t i) { return i < params.layerCount ? &layers[i] : nullptr; }

    IMemoryAllocator* allocator = nullptr;
    CDX9GraphicsDevice* device = nullptr;
    CDX9VertexDeclaration* declaration = nullptr;
    CDX9VertexStream* vertexStream = nullptr;
    CDX9IndexStream* indexStream = nullptr;
    CDX9TexContext* cloudTexture = nullptr;
    S_CLOUD_PLANE_PARAMS params = {};
    float color[4] = {1, 1, 1, 1};
    float height = 0.0f;
    float alpha = 1.0f;
    float targetAlpha = 1.0f;
    float fadeRate = 0.2f;
    float heightTerm = 1.0f;
    float slopeTerm = 0.1f;
    float noiseScale = 1.0f;
    float attScale = 0.0f;
    float trace[4] = {10000.0f, 0.02f, 5000.0f, 1.0f};
    S_CLOUD_LAYER layers[2];

private:
    CCloudPlane() = default;
    ~CCloudPlane() override;
};

// Activate, GetPassCount, BeginPass(0); true when the pass began.
bool BeginCloudShader(CShader& shader);
// EndPass when pass 0 is open, EndPasses, Deactivate.
void EndCloudShader(CShader& shader);

enum ECloudParameter : std::uint32_t {
    kCloudPosOf,
    kCloudTexOf,
    kCloudRange,
    kCloudDif,
    kCloudNoiseScale,
    kCloudAttScale,
    kCloudTraceParams,
    kCloudTraceDeltaScale,
    kCloudParameterCount
};

[[nodiscard]] const S_PARAMETER_RANGE* CloudShaderDeclarations();

class CCloudPlaneShader : public CShader {
public:
    CCloudPlaneShader() = default;
    ~CCloudPlaneShader() override;

    // The base, then cDif white, the layer scales and offsets bound as vTexOf, and technique
    // word 0 = 1.
    bool Validate() override;
    bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override;
    // The plane's parameters (only changed ones marked), its layers' texture entries, Commit.
    virtual bool SetCloudPlane(CCloudPlane& plane);

    alignas(16) float texOffsets[2][4] = {{1, 1, 1, 1}, {0, 0, 0, 0}};
};

}  // namespace vhgl
