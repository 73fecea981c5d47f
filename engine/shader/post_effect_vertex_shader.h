// The vertex programs of post-effect passes. Every pass draws the shared screen quad through one
// of these: it sets "g_vPosOffset" (the half-pixel offset) and "g_vTexParam" (texture scale and
// offset), and the sampling kinds also upload "g_vUVOffsetSampling", M vectors holding N
// two-dimensional sample offsets. Kinds 0-8 are shared by every pass and post effect (cached per
// profile row and kind by the post-effect system); kind 256 is a pass's own program.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9HLVertexShader;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class IMemoryAllocator;

inline constexpr std::int32_t kPostEffectUserKind = 256;
inline constexpr std::uint32_t kPostEffectSamplingKinds = 9;
inline constexpr std::uint32_t kPostEffectQuadStride = 24;
inline constexpr std::uint32_t kPostEffectQuadBytes = 96;

// The vectors M of a kind (0 for kind 0, the user kind and every unknown kind).
[[nodiscard]] std::uint32_t PostEffectKindVectors(std::int32_t kind);

class CPostEffectVertexShader : public CResource {
public:
    // Releases the compiled program, the stream and the declaration, and gives the memory back.
    void OnLastRelease() override;
    // Binds the program, the quad declaration and the quad stream.
    virtual void Apply(CDX9GraphicsDevice* device);
    // Copies at most the kind's vectors; the base holds none.
    virtual void SetSampleOffsets(const S_VECTOR4* vectors, std::uint32_t count);
    virtual void SetConstants(CDX9GraphicsDevice* device);
    [[nodiscard]] virtual bool ResolveHandles(CDX9GraphicsDevice* device);

    [[nodiscard]] bool Init(CDX9GraphicsDevice* device, const void* code, std::uint32_t size);
    // Takes a reference to each.
    void SetQuad(CDX9VertexStream* stream, CDX9VertexDeclaration* declaration);

    [[nodiscard]] CDX9HLVertexShader* Compiled() const { return shader_; }
    [[nodiscard]] std::int32_t Kind() const { return kind_; }
    [[nodiscard]] std::int32_t VertexCount() const { return vertexCount_; }
    [[nodiscard]] std::uint32_t PosOffsetHandle() const { return posOffsetHandle_; }
    [[nodiscard]] std::uint32_t TexParamHandle() const { return texParamHandle_; }
    void SetTexParam(float scaleU, float scaleV, float offsetU, float offsetV);
    [[nodiscard]] const float* TexParam() const { return texParam_; }
    void SetPixelOffset(float x, float y) {
        pixelOffset_[0] = x;
        pixelOffset_[1] = y;
    }
    // The sampling kinds' offsets (null and 0 for the others).
    [[nodiscard]] virtual const S_VECTOR4* Offsets() const { return nullptr; }

protected:
    explicit CPostEffectVertexShader(std::int32_t kind) : kind_(kind) {}
    ~CPostEffectVertexShader() override = default;

    IMemoryAllocator* allocator_ = nullptr;
    CDX9HLVertexShader* shader_ = nullptr;
    CDX9VertexStream* stream_ = nullptr;
    CDX9VertexDeclaration* declaration_ = nullptr;
    float texParam_[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    float pixelOffset_[2] = {0.0f, 0.0f};
    std::int32_t kind_ = 0;
    std::int32_t vertexCount_ = 4;
    std::uint32_t posOffsetHandle_ = 0;
    std::uint32_t texParamHandle_ = 0;

    friend CPostEffectVertexShader* CreatePostEffectVertexShader(IMemoryAllocator* allocator,
                                                                 CDX9GraphicsDevice* device, const void* code,
                                                                 std::uint32_t size, std::int32_t kind);
};

// The system's cache: row 0 for profile 4, row 1 for profiles below 4.
struct S_PE_VERTEX_SHADER_CACHE {
    CPostEffectVertexShader* shaders[2][kPostEffectSamplingKinds] = {};
};

// A new shader of the kind's class with one reference; null for an unknown kind, a failed
// allocation, a program the device refuses or failed handles.
[[nodiscard]] CPostEffectVertexShader* CreatePostEffectVertexShader(IMemoryAllocator* allocator,
                                                                    CDX9GraphicsDevice* device, const void* code,
                                                                    std::uint32_t size, std::int32_t kind);

// The cached shader of (row of the profile, kind) with one more reference, else a new one kept by
// the cache; kind 256 always makes a new one. Every shader is given the quad.
[[nodiscard]] CPostEffectVertexShader* CreatePassVertexShader(S_PE_VERTEX_SHADER_CACHE* cache,
                                                              std::int32_t profile, std::int32_t kind,
                                                              const void* code, std::uint32_t size,
                                                              CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                                              CDX9VertexStream* quad,
                                                              CDX9VertexDeclaration* declaration);

// Whether the code of a record with this head comes from the cache (and is skipped unread).
[[nodiscard]] bool PassVertexShaderCached(const S_PE_VERTEX_SHADER_CACHE& cache, std::int32_t profile,
                                          std::int32_t kind);

}  // namespace vhgl
