// Post-effect vertex programs: the base, the sampling kinds and the shared cache.
#include "engine/shader/post_effect_vertex_shader.h"

#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/vertex_decl.h"
#include "engine/system/allocator.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {

namespace {

// N offsets in M = N / 2 (rounded up) vectors.
template <std::uint32_t N, std::uint32_t M>
class CPostEffectVertexShaderSampling final : public CPostEffectVertexShader {
public:
    explicit CPostEffectVertexShaderSampling(std::int32_t kind) : CPostEffectVertexShader(kind) {}

    // A null array leaves the offsets as they are. A shorter array replaces only the leading
    // vectors: with M = 3 and a count of 2, vector 2 keeps its earlier value.
    void SetSampleOffsets(const S_VECTOR4* vectors, std::uint32_t count) override {
        if (vectors == nullptr) return;
        // Never more than the kind holds.
        for (std::uint32_t i = 0; i < count && i < M; ++i) offsets_[i] = vectors[i];
    }
    // The base constants go first, then all M vectors, whatever count SetSampleOffsets last
    // received.
    void SetConstants(CDX9GraphicsDevice* device) override {
        CPostEffectVertexShader::SetConstants(device);
        (void)device->SetVertexShaderVectorArray(offsetHandle_, offsets_, M);
    }
    // Init calls this once shader_ is set, so the constant table can be read here. A program
    // without a table leaves the handle at 0 and still counts as resolved.
    bool ResolveHandles(CDX9GraphicsDevice*) override {
        offsetHandle_ = shader_->GetConstantTable() != nullptr
                            ? shader_->GetConstantTable()->GetConstantByName(0, "g_vUVOffsetSampling")
                            : 0;
        return true;
    }
    [[nodiscard]] const S_VECTOR4* Offsets() const override { return offsets_; }

private:
    std::uint32_t offsetHandle_ = 0;
    // Zeroed at construction, so vectors that were never set upload as zero offsets.
    S_VECTOR4 offsets_[M] = {};
};

// Kind 0 and the user kind keep the base behaviour.
class CPostEffectVertexShaderPlain final : public CPostEffectVertexShader {
public:
    explicit CPostEffectVertexShaderPlain(std::int32_t kind) : CPostEffectVertexShader(kind) {}
};

// Constructs T in zeroed allocator memory. Such an object must end through Release and never
// through delete, because OnLastRelease returns the memory to the same allocator.
template <class T>
CPostEffectVertexShader* Make(IMemoryAllocator* allocator, std::int32_t kind) {
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(T)), kPostEffectTag);
    return memory != nullptr ? new (memory) T(kind) : nullptr;
}

}  // namespace

std::uint32_t PostEffectKindVectors(std::int32_t kind) {
    // These counts must agree with the M arguments in CreatePostEffectVertexShader. Two offsets
    // share a vector, so kind 6 with 9 offsets needs (9 + 1) / 2 = 5.
    static constexpr std::uint32_t kVectors[kPostEffectSamplingKinds] = {0, 2, 4, 8, 3, 4, 5, 6, 7};
    return kind >= 0 && kind < static_cast<std::int32_t>(kPostEffectSamplingKinds) ? kVectors[kind] : 0;
}

// The references are dropped here because the destructor is defaulted. The allocator is copied to
// a local first, since the member must not be read once the destructor has run.
void CPostEffectVertexShader::OnLastRelease() {
    if (shader_ != nullptr) shader_->Release();
    if (stream_ != nullptr) stream_->Release();
    if (declaration_ != nullptr) declaration_->Release();
    IMemoryAllocator* allocator = allocator_;
    this->~CPostEffectVertexShader();
    allocator->Free(this);
}

// Binds only the objects; the constants need a separate SetConstants call. The stride of 24 bytes
// fits four vertices into the 96-byte quad.
void CPostEffectVertexShader::Apply(CDX9GraphicsDevice* device) {
    device->SetDeviceVertexShader(shader_);
    device->SetVertexDeclaration(declaration_);
    device->SetVertexStream(0, stream_, kPostEffectQuadStride, 0);
}

void CPostEffectVertexShader::SetSampleOffsets(const S_VECTOR4*, std::uint32_t) {}

// Reads the size of colour target 0, so the pass's target has to be bound before this call. A
// handle of 0 means the program lacks the constant, and its upload is skipped.
void CPostEffectVertexShader::SetConstants(CDX9GraphicsDevice* device) {
    if (posOffsetHandle_ != 0) {
        const CDX9Surface* target = device->CurrentColor(0);
        // A missing target or a zero dimension counts as 1, which keeps the divisions below
        // defined.
        const float w = target != nullptr && target->width != 0 ? static_cast<float>(target->width) : 1.0f;
        const float h = target != nullptr && target->height != 0 ? static_cast<float>(target->height) : 1.0f;
        // Turns pixels into fractions of the target and subtracts half a pixel. At width 1280 an
        // offset of 0 gives -0.5 / 1280 = -0.000390625, and an offset of 1 gives +0.000390625.
        const S_VECTOR4 value{pixelOffset_[0] / w - 0.5f / w, pixelOffset_[1] / h - 0.5f / h, 0.0f, 0.0f};
        (void)device->SetVertexShaderVectorArray(posOffsetHandle_, &value, 1);
    }
    if (texParamHandle_ != 0) {
        const S_VECTOR4 value{texParam_[0], texParam_[1], texParam_[2], texParam_[3]};
        (void)device->SetVertexShaderVectorArray(texParamHandle_, &value, 1);
    }
}

bool CPostEffectVertexShader::ResolveHandles(CDX9GraphicsDevice*) { return true; }

// The program must exist before ResolveHandles runs, as the sampling kinds look up their constant
// through shader_. After a failure the object may be half filled; releasing it copes with null
// members.
bool CPostEffectVertexShader::Init(CDX9GraphicsDevice* device, const void* code, std::uint32_t size) {
    shader_ = device->CreateVertexShader(code, size);
    if (shader_ == nullptr) return false;
    if (!ResolveHandles(device)) return false;
    const platform::gfx::ConstantTable* table = shader_->GetConstantTable();
    posOffsetHandle_ = table != nullptr ? table->GetConstantByName(0, "g_vPosOffset") : 0;
    texParamHandle_ = table != nullptr ? table->GetConstantByName(0, "g_vTexParam") : 0;
    return true;
}

// The new objects gain their references before the old ones lose theirs, so passing the current
// pair again cannot destroy it. Null is accepted and clears the member.
void CPostEffectVertexShader::SetQuad(CDX9VertexStream* stream, CDX9VertexDeclaration* declaration) {
    if (stream != nullptr) stream->AddRef();
    if (declaration != nullptr) declaration->AddRef();
    if (stream_ != nullptr) stream_->Release();
    if (declaration_ != nullptr) declaration_->Release();
    stream_ = stream;
    declaration_ = declaration;
}

// Only stores the values; they reach the device with the next SetConstants.
void CPostEffectVertexShader::SetTexParam(float scaleU, float scaleV, float offsetU, float offsetV) {
    texParam_[0] = scaleU;
    texParam_[1] = scaleV;
    texParam_[2] = offsetU;
    texParam_[3] = offsetV;
}

CPostEffectVertexShader* CreatePostEffectVertexShader(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                                      const void* code, std::uint32_t size, std::int32_t kind) {
    if (allocator == nullptr || device == nullptr) return nullptr;
    CPostEffectVertexShader* shader = nullptr;
    switch (kind) {
        case 0: shader = Make<CPostEffectVertexShaderPlain>(allocator, kind); break;
        case 1: shader = Make<CPostEffectVertexShaderSampling<4, 2>>(allocator, kind); break;
        case 2: shader = Make<CPostEffectVertexShaderSampling<8, 4>>(allocator, kind); break;
        case 3: shader = Make<CPostEffectVertexShaderSampling<16, 8>>(allocator, kind); break;
        case 4: shader = Make<CPostEffectVertexShaderSampling<5, 3>>(allocator, kind); break;
        case 5: shader = Make<CPostEffectVertexShaderSampling<7, 4>>(allocator, kind); break;
        case 6: shader = Make<CPostEffectVertexShaderSampling<9, 5>>(allocator, kind); break;
        case 7: shader = Make<CPostEffectVertexShaderSampling<11, 6>>(allocator, kind); break;
        case 8: shader = Make<CPostEffectVertexShaderSampling<13, 7>>(allocator, kind); break;
        case kPostEffectUserKind: shader = Make<CPostEffectVertexShaderPlain>(allocator, kind); break;
        // An unknown kind leaves before anything has been allocated.
        default: return nullptr;
    }
    if (shader == nullptr) return nullptr;
    // The count and the allocator must be set before Init, because a failed Init ends in Release,
    // which frees the object through allocator_.
    shader->SetRefCount(1);
    shader->allocator_ = allocator;
    if (!shader->Init(device, code, size)) {
        shader->Release();
        return nullptr;
    }
    return shader;
}

bool PassVertexShaderCached(const S_PE_VERTEX_SHADER_CACHE& cache, std::int32_t profile, std::int32_t kind) {
    if (kind < 0 || kind >= static_cast<std::int32_t>(kPostEffectSamplingKinds)) return false;
    // The row and kind index must be chosen exactly as in CreatePassVertexShader; otherwise a
    // caller could skip code that is still needed.
    return cache.shaders[profile == 4 ? 0 : 1][kind] != nullptr;
}

CPostEffectVertexShader* CreatePassVertexShader(S_PE_VERTEX_SHADER_CACHE* cache, std::int32_t profile,
                                                std::int32_t kind, const void* code, std::uint32_t size,
                                                CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                                CDX9VertexStream* quad, CDX9VertexDeclaration* declaration) {
    // A user program bypasses the cache, so the creation reference belongs to the caller alone.
    if (kind == kPostEffectUserKind) {
        CPostEffectVertexShader* shader = CreatePostEffectVertexShader(allocator, device, code, size, kind);
        if (shader != nullptr) shader->SetQuad(quad, declaration);
        return shader;
    }
    if (kind < 0 || kind >= static_cast<std::int32_t>(kPostEffectSamplingKinds) || cache == nullptr) return nullptr;
    // A reference to the cache entry, so the assignment below fills the cache itself. On a hit the
    // code, size, quad and declaration arguments go unused.
    CPostEffectVertexShader*& slot = cache->shaders[profile == 4 ? 0 : 1][kind];
    if (slot == nullptr) {
        slot = CreatePostEffectVertexShader(allocator, device, code, size, kind);
        // The slot stays null after a failure, so the next request tries again.
        if (slot == nullptr) return nullptr;
        slot->SetQuad(quad, declaration);
    }
    // The cache keeps the creation reference and the caller gets this one: a new shader leaves
    // with a count of 2, and each later hit adds 1.
    slot->AddRef();
    return slot;
}

}  // namespace vhgl
