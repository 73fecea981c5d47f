/*
 * Draws a flat cloud plane as one indexed triangle strip and feeds its shader. Create builds a
 * fixed grid with coordinates from 0 to 1; extent, origin, colour and scrolling reach the shader
 * as parameters instead. Update fades alpha and scrolls the layers by a time step. Draw passes the
 * plane to SetCloudPlane, which writes the parameters and material and commits them, and then
 * issues the draw call. BeginCloudShader and EndCloudShader open and close the shader's pass.
 */
#include "engine/nature/cloud_plane.h"

#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kCloudTag{kAllocCategoryEnvironment, 0};
constexpr std::uint32_t kStripKind = 4;  // triangle strip

// One pair of floats, 8 bytes per vertex; the buffer size in Create and the stride in Draw depend
// on it.
const S_DX9_VERTEX_ELEMENT kCloudElements[1] = {{0, 0, kElementFloat2, 0, kUsagePosition, 0}};

constexpr std::uint8_t kV = kParameterVertexStage;
constexpr std::uint8_t kP = kParameterPixelStage;
// Parameters are addressed by position, so the order must agree with the kCloud indices used
// below. The 2 of vTexOf matches the two float4 rows of texOffsets.
const S_PARAMETER_DESC kCloudDescs[kCloudParameterCount] = {
    {"vPosOf", kV, kParameterFloat4, 0},       {"vTexOf", kV | kP, kParameterFloat4, 2},
    {"vRange", kV, kParameterFloat4, 0},       {"cDif", kV, kParameterFloat4, 0},
    {"fNoiseScale", kP, kParameterFloat, 0},   {"fAttScale", kP, kParameterFloat, 0},
    {"vTraceParams", kP, kParameterFloat4, 0}, {"vTraceDeltaScale", kP, kParameterFloat4, 0},
};
const S_PARAMETER_RANGE kCloudDeclarations{nullptr, 0, kCloudParameterCount, kCloudDescs};

void WriteVector(S_SHADER_PARAMETER_BLOCK* block, std::uint32_t i, float x, float y, float z, float w) {
    if (block == nullptr) return;
    const float v[4] = {x, y, z, w};
    (void)UpdateShaderVectorParameter(*block, i, v);
}

void WriteFloat(S_SHADER_PARAMETER_BLOCK* block, std::uint32_t i, float x) {
    if (block == nullptr || i >= block->count) return;
    // The old number is compared only under inline storage, which is why the storage kind is set
    // after each write.
    if (block->parameters[i].storage == kParameterInline && block->parameters[i].value[0] == x) return;
    (void)SetFloatParameter(*block, i, x);
    block->parameters[i].storage = kParameterInline;
}

}  // namespace

// Each row takes 2 x (columns + 1) indices and each gap between rows 2 more: a 2 x 2 grid gives 6
// + 2 + 6 = 14. rows must be at least 1, or the subtraction wraps.
std::uint32_t CloudIndexCount(std::uint32_t columns, std::uint32_t rows) { return rows * (columns + 2) * 2 - 2; }

// out must have room for CloudIndexCount entries. A 2 x 2 grid yields 2 5 1 4 0 3, then 3 5, then
// 5 8 4 7 3 6.
bool BuildCloudIndices(std::uint32_t columns, std::uint32_t rows, std::uint16_t* out) {
    if (columns == 0 || rows == 0) return false;
    // Every vertex must be reachable by a 16-bit index.
    if (std::uint64_t{rows + 1} * (columns + 1) > 65536) return false;
    const std::uint32_t w = columns + 1;
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; k < rows; ++k) {
        // Repeats the last index of the previous row and the first of this one. The triangles made
        // here have a repeated corner and so no area, and adding an even number of indices keeps
        // the winding of the next row.
        if (k > 0) {
            out[n++] = static_cast<std::uint16_t>(k * w);
            out[n++] = static_cast<std::uint16_t>(k * w + columns);
        }
        for (std::uint32_t j = columns + 1; j-- > 0;) {
            out[n++] = static_cast<std::uint16_t>(k * w + j);
            out[n++] = static_cast<std::uint16_t>(k * w + w + j);
        }
    }
    return true;
}

// The pointers may be null, since Create also releases a half-built plane. Create stores the
// device without AddRef, so the device must outlive the plane.
CCloudPlane::~CCloudPlane() {
    if (vertexStream != nullptr) vertexStream->Release();
    if (indexStream != nullptr) indexStream->Release();
    if (cloudTexture != nullptr) cloudTexture->Release();
    if (declaration != nullptr && device != nullptr) (void)device->ReleaseDeviceResource(declaration);
}

void CCloudPlane::OnLastRelease() {
    // Copied out first, because the member is gone once the destructor has run.
    IMemoryAllocator* from = allocator;
    this->~CCloudPlane();
    from->Free(this);
}

CCloudPlane* CCloudPlane::Create(const S_CLOUD_PLANE_PARAMS& p, CDX9TexContext* cloudTexture,
                                 CDX9GraphicsDevice* device, IMemoryAllocator* allocator) {
    if (p.layerCount < 1 || p.layerCount > 2 || p.columns == 0 || p.rows == 0 || device == nullptr) return nullptr;
    const std::uint64_t vertices = std::uint64_t{p.rows + 1} * (p.columns + 1);
    if (vertices > 65536) return nullptr;
    IMemoryAllocator* from = ResolveAllocator(allocator);
    if (from == nullptr) return nullptr;
    void* memory = from->AllocZero(static_cast<std::int32_t>(sizeof(CCloudPlane)), kCloudTag);
    if (memory == nullptr) return nullptr;
    auto* plane = ::new (memory) CCloudPlane;
    plane->allocator = from;
    plane->device = device;
    // SetLayer ignores an index not below params.layerCount, so the count must be in place before
    // the loop; the full parameters follow once the streams exist.
    plane->params.layerCount = p.layerCount;
    for (std::uint32_t i = 0; i < p.layerCount; ++i) {
        plane->SetLayer(i, 1.0f, 1.0f, static_cast<std::int32_t>(i), 128 + static_cast<std::int32_t>(i));
    }
    // Must precede the failure path below, whose Release drops this one reference to destroy the
    // plane.
    plane->SetRefCount(1);

    plane->declaration = device->GetVertexDeclaration(kCloudElements, 1);
    const std::uint32_t indexCount = CloudIndexCount(p.columns, p.rows);
    auto* indices = static_cast<std::uint16_t*>(from->Alloc(static_cast<std::int32_t>(indexCount * 2), kCloudTag));
    auto* grid = static_cast<float*>(from->Alloc(static_cast<std::int32_t>(vertices * 8), kCloudTag));
    if (indices != nullptr && grid != nullptr && plane->declaration != nullptr) {
        (void)BuildCloudIndices(p.columns, p.rows, indices);
        plane->indexStream = device->CreateIndexStream(indices, indexCount * 2, kIndexFormat16, 0);
        for (std::uint32_t i = 0; i <= p.rows; ++i) {
            for (std::uint32_t j = 0; j <= p.columns; ++j) {
                float* v = grid + 2 * (i * (p.columns + 1) + j);
                v[0] = static_cast<float>(j) / static_cast<float>(p.columns);
                v[1] = static_cast<float>(i) / static_cast<float>(p.rows);
            }
        }
        plane->vertexStream = device->CreateVertexStream(grid, static_cast<std::uint32_t>(vertices * 8), 0);
    }
    from->Free(indices);
    from->Free(grid);
    if (plane->declaration == nullptr || plane->indexStream == nullptr || plane->vertexStream == nullptr) {
        plane->Release();
        return nullptr;
    }
    // Taken after the last failure exit and given back by the destructor.
    if (cloudTexture != nullptr) cloudTexture->AddRef();
    plane->cloudTexture = cloudTexture;
    plane->params = p;
    plane->targetAlpha = 1.0f;
    plane->alpha = 1.0f;
    plane->height = 0.0f;
    plane->fadeRate = 0.2f;
    plane->heightTerm = 0.12f * p.size;
    plane->slopeTerm = -0.1f / p.size;
    return plane;
}

void CCloudPlane::SetLayer(std::uint32_t index, float scaleU, float scaleV, std::int32_t textureIndex,
                           std::int32_t sampler) {
    if (index >= params.layerCount) return;
    S_CLOUD_LAYER& l = layers[index];
    l.scaleU = scaleU;
    l.scaleV = scaleV;
    l.offsetU = 0.0f;
    l.offsetV = 0.0f;
    l.speedU = 0.0f;
    l.speedV = 0.0f;
    l.textureIndex = textureIndex;
    l.sampler = sampler;
}

// Scales both terms by the same factor, 1 + h / (0.12 x size). Size 1000 and h 60 give 1.5:
// heightTerm goes from 120 to 180, slopeTerm from -0.0001 to -0.00015. The size must not be 0.
void CCloudPlane::SetHeight(float h) {
    height = h;
    heightTerm = 0.12f * params.size + h;
    slopeTerm = -((h / (0.12f * params.size)) + 1.0f) * (0.1f / params.size);
}

void CCloudPlane::Update(float dt) {
    // At the initial rate of 0.2 a full fade takes 5 units of dt; the clamps below stop alpha from
    // swinging around its target.
    const float step = fadeRate * dt;
    if (alpha < targetAlpha) {
        alpha += step;
        if (alpha > targetAlpha) alpha = targetAlpha;
    } else if (alpha > targetAlpha) {
        alpha -= step;
        if (alpha < targetAlpha) alpha = targetAlpha;
    }
    // Layers stand still while the plane is invisible and resume from the same offsets.
    if (!(alpha > 0.0f)) return;
    for (std::uint32_t i = 0; i < params.layerCount; ++i) {
        S_CLOUD_LAYER& l = layers[i];
        l.offsetU -= l.speedU * dt;
        l.offsetV -= l.speedV * dt;
        for (float* o : {&l.offsetU, &l.offsetV}) {
            // Removing a whole unit keeps the fraction: -1.05 becomes -0.05. One correction per
            // call is enough while a step moves less than 1.
            if (*o < -1.0f) *o += 1.0f;
            if (*o > 1.0f) *o -= 1.0f;
        }
    }
}

void CCloudPlane::Draw(CCloudPlaneShader& shader) {
    if (alpha == 0.0f || cloudTexture == nullptr) return;
    (void)shader.SetCloudPlane(*this);
    device->SetVertexDeclaration(declaration);
    device->SetVertexStream(0, vertexStream, 8, 0);
    device->SetIndexStream(indexStream);
    device->DrawIndexed(kStripKind, 0, (params.rows + 1) * (params.columns + 1), 0,
                        CloudIndexCount(params.columns, params.rows));
}

bool BeginCloudShader(CShader& shader) {
    if (!shader.Activate()) return false;
    (void)shader.GetPassCount();
    return shader.BeginPass(0);
}

// Undoes BeginCloudShader in reverse order; EndPass runs only when pass 0 is the current one.
void EndCloudShader(CShader& shader) {
    if (shader.currentPass == 0) shader.EndPass();
    shader.EndPasses();
    shader.Deactivate();
}

// ---------------------------------------------------------------------------------------------
// The cloud shader

const S_PARAMETER_RANGE* CloudShaderDeclarations() { return &kCloudDeclarations; }

CCloudPlaneShader::~CCloudPlaneShader() = default;

bool CCloudPlaneShader::AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
    return std::memcmp(candidate, request, 16) == 0;
}

bool CCloudPlaneShader::Validate() {
    if (!CShader::Validate()) return false;
    WriteVector(ownBlock, kCloudDif, 1, 1, 1, 1);
    const float initial[2][4] = {{1, 1, 1, 1}, {0, 0, 0, 0}};
    std::memcpy(texOffsets, initial, sizeof texOffsets);
    // The member array itself is bound, so SetCloudPlane can write texOffsets in place and then
    // mark the parameter dirty.
    if (ownBlock != nullptr) (void)BindParameterData(*ownBlock, kCloudTexOf, texOffsets, sizeof texOffsets);
    if (appliedBlock != nullptr) {
        std::uint32_t word = 0;
        std::memcpy(&word, appliedBlock, 4);
        // A new technique lookup is requested only when the first word changes.
        if (word != 1) {
            word = 1;
            std::memcpy(appliedBlock, &word, 4);
            state |= kShaderResolveTechnique;
        }
    }
    return true;
}

bool CCloudPlaneShader::SetCloudPlane(CCloudPlane& plane) {
    const S_CLOUD_PLANE_PARAMS& p = plane.params;
    const float width = static_cast<float>(p.columns) * p.cellWidth;
    const float depth = static_cast<float>(p.rows) * p.cellDepth;
    const S_CLOUD_LAYER& l0 = plane.layers[0];
    // With one layer the second half repeats the first.
    const S_CLOUD_LAYER& l1 = p.layerCount > 1 ? plane.layers[1] : plane.layers[0];
    WriteVector(ownBlock, kCloudPosOf, width, depth, p.originX, p.originZ);
    WriteVector(ownBlock, kCloudRange, 1.0f / (p.size * p.size), plane.alpha, plane.slopeTerm, plane.heightTerm);
    WriteVector(ownBlock, kCloudDif, plane.color[0], plane.color[1], plane.color[2], plane.color[3]);
    WriteFloat(ownBlock, kCloudNoiseScale, plane.noiseScale);
    WriteFloat(ownBlock, kCloudAttScale, plane.attScale);
    WriteVector(ownBlock, kCloudTraceParams, plane.trace[0], plane.trace[1], 1.0f / plane.trace[2], plane.trace[3]);
    // Turns scales over the whole plane into scales per unit of distance: 4 over 16 columns of
    // width 50 gives 4 / 800 = 0.005. Neither extent may be 0.
    WriteVector(ownBlock, kCloudTraceDeltaScale, l0.scaleU / width, l0.scaleV / depth, l1.scaleU / width,
                l1.scaleV / depth);
    for (std::uint32_t i = 0; i < p.layerCount && i < 2; ++i) {
        // Row 0 holds the scales and row 1 the offsets, each as u0 v0 u1 v1. With one layer the
        // second pair keeps its earlier values.
        texOffsets[0][2 * i] = plane.layers[i].scaleU;
        texOffsets[0][2 * i + 1] = plane.layers[i].scaleV;
        texOffsets[1][2 * i] = plane.layers[i].offsetU;
        texOffsets[1][2 * i + 1] = plane.layers[i].offsetV;
    }
    if (ownBlock != nullptr && ownBlock->parameters[kCloudTexOf].storage == kParameterBoundData) {
        // Rounding up to even gives 2 for one layer as well as two, so the scale row and the
        // offset row are both marked.
        MarkShaderConstantsDirty(*ownBlock, kCloudTexOf, 0, (p.layerCount + 1) & ~1u);
    }
    S_MATERIAL_RECORD record{};
    record.textureCount = static_cast<std::uint16_t>(p.layerCount);
    record.stageCount = 0;
    record.environmentMap = -1;
    for (std::uint32_t i = 0; i < p.layerCount && i < 2; ++i) {
        record.textures[i].textureIndex = static_cast<std::uint16_t>(plane.layers[i].textureIndex);
        record.textures[i].samplerCodeA = static_cast<std::uint16_t>(plane.layers[i].sampler);
    }
    (void)SetMaterial(record, plane.cloudTexture, 0);
    // Comes last so that it covers the parameters and the material; its result alone is returned.
    return Commit();
}

}  // namespace vhgl
