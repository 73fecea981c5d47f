/*
 * Keeps the tone-mapping constants of all materials in one shared parameter block. Material
 * records fix the program-wide type and exposure kind, the game makes one parameter object
 * current, and each accessory binds that object's textures and calls UpdateToneMap before drawing.
 * The block is rewritten only when the current object is dirty, so code that changes its values
 * has to set that flag. The global resource lock covers the creation and release of the block and
 * the count of live objects.
 */
#include "engine/shader/tone_map.h"

#include <cmath>
#include <new>

#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "platform/sync.h"

namespace vhgl {

namespace {

constexpr S_PARAMETER_DESC kToneMapParameters[3] = {
    {"vToneMapParams", kParameterPixelStage, kParameterFloat2, 0},
    {"vExposureParams", kParameterPixelStage, kParameterFloat4, 0},
    {"vExposureRange", kParameterPixelStage, kParameterFloat4, 0},
};
constexpr S_PARAMETER_RANGE kToneMapDeclarations = {nullptr, 0, 3, kToneMapParameters};

// This pointer owns a reference of its own, besides those the accessories take for their shaders.
S_SHADER_PARAMETER_BLOCK* g_block = nullptr;
std::int32_t g_live = 0;
// Negative means not chosen yet, for the type and for the exposure kind.
std::int32_t g_type = -1;
std::int32_t g_exposure = -1;
// Holds a reference, taken and dropped in SetCurrentToneMapParameter.
CToneMapParameter* g_current = nullptr;

}  // namespace

CToneMapParameter::~CToneMapParameter() {
    for (S_HELD_TEXTURE& t : toneMapTextures) ReleaseHeldTexture(t);
    for (S_HELD_TEXTURE& t : exposureTextures) ReleaseHeldTexture(t);
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    // The last live object drops the module's reference; a shader that still holds the block keeps
    // it alive.
    if (--g_live == 0 && g_block != nullptr) {
        (void)ReleaseParameterBlock(g_block);
        g_block = nullptr;
    }
}

void CToneMapParameter::OnLastRelease() {
    // Read before the destructor runs, because the member may not be used after it.
    IMemoryAllocator* from = allocator;
    this->~CToneMapParameter();
    if (from != nullptr) from->Free(this);
}

CToneMapParameter* CreateToneMapParameter(IMemoryAllocator* allocator) {
    IMemoryAllocator* from = ResolveAllocator(allocator);
    if (from == nullptr) return nullptr;
    void* memory = from->AllocZero(static_cast<std::int32_t>(sizeof(CToneMapParameter)), S_ALLOC_TAG{6, 0});
    if (memory == nullptr) return nullptr;
    auto* parameter = ::new (memory) CToneMapParameter;
    parameter->allocator = from;
    parameter->SetRefCount(1);
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    ++g_live;
    return parameter;
}

S_SHADER_PARAMETER_BLOCK* GetToneMapBlock(IMemoryAllocator* allocator) {
    platform::CriticalSectionGuard guard(GetGlobalResourceLock());
    // The allocator counts only for the call that makes the block; later calls get the existing
    // one.
    if (g_block == nullptr) g_block = CreateParameterBlock(allocator, &kToneMapDeclarations, 0);
    return g_block;
}

S_SHADER_PARAMETER_BLOCK* PeekToneMapBlock() { return g_block; }

std::int32_t LiveToneMapParameters() { return g_live; }

void UpdateToneMap(CToneMapParameter* parameter, std::int32_t type, std::int32_t exposure) {
    // A negative type returns with the object still dirty, so the refresh happens once a type is
    // known.
    if (parameter == nullptr || type < 0 || parameter->dirty == 0) return;
    S_SHADER_PARAMETER_BLOCK* block = g_block;
    if (block != nullptr) {
        const float w = parameter->white;
        float x = w;
        float y = w;
        // Worked values: type 1 with w = 4 gives (0.25, 4); type 2 with w = 3 gives 0.30103 /
        // 0.60206 = 0.5 and 4, 0.30103 being log10 2; type 3 with w = 2 gives (0.25, 2).
        switch (type) {
            case 1:
            case 4: x = 1.0f / w, y = w; break;
            case 2: x = 0.30103f / std::log10(w + 1.0f), y = w + 1.0f; break;
            case 3: x = 1.0f / (w * w), y = w * w / 2.0f; break;
            default: break;
        }
        (void)StoreXY(*block, 0, x, y);
        // Kind 1 takes the fixed exposure; the others scale the average luminance to the key, so
        // 0.18 over 0.18 gives about 1. The small addend keeps a black scene from dividing by zero
        // before the bounds apply.
        float e = exposure == 1 ? parameter->fixedExposure : parameter->key / (parameter->average + 0.00001f);
        if (e > parameter->maxExposure) e = parameter->maxExposure;
        else if (e < parameter->minExposure) e = parameter->minExposure;
        (void)StoreXYZW(*block, 1, parameter->key, e, 1.0f / parameter->key, 1.0f / e);
        (void)StoreXYZW(*block, 2, parameter->minExposure, parameter->maxExposure, 1.0f / parameter->minExposure,
                        1.0f / parameter->maxExposure);
    }
    parameter->dirty = 0;
}

bool CheckToneMapOptions(const void* record) {
    std::int32_t type = 0;
    if (!FindAccessoryOption(record, "Type", &type)) return false;
    if (type != 0) {
        // The first nonzero type becomes the program's; type 0 passes beside any other without
        // choosing one.
        if (g_type < 0) g_type = type;
        else if (g_type != type) return false;
    }
    std::int32_t exposure = 0;
    if (!FindAccessoryOption(record, "Exposure", &exposure)) return false;
    if (g_exposure < 0) {
        g_exposure = exposure;
        return true;
    }
    return g_exposure == exposure;
}

std::int32_t ToneMapType() { return g_type; }

void ToneMapSimHdrParams(std::int32_t type, float white, float out[2]) {
    // Gives the same pairs as the switch in UpdateToneMap, so a change to one curve has to be made
    // in both.
    switch (type) {
        case 1:
        case 4: out[0] = 1.0f / white; break;
        case 2: out[0] = std::log10(2.0f) / std::log10(white + 1.0f); break;
        case 3: out[0] = 1.0f / (white * white); break;
        default: out[0] = white; break;
    }
    switch (type) {
        case 2: out[1] = white + 1.0f; break;
        case 3: out[1] = white * white / 2.0f; break;
        default: out[1] = white; break;
    }
}

std::int32_t ToneMapExposureKind() { return g_exposure; }

void ResetToneMapChoices() {
    g_type = -1;
    g_exposure = -1;
}

void SetCurrentToneMapParameter(CToneMapParameter* parameter) {
    // Referencing the new object before releasing the old one keeps it alive when both are the
    // same.
    if (parameter != nullptr) parameter->AddRef();
    CToneMapParameter* previous = g_current;
    g_current = parameter;
    if (previous != nullptr) {
        // Another object may overwrite the shared block meanwhile, so this one must write its
        // values again when it becomes current.
        previous->dirty = 1;
        (void)previous->Release();
    }
}

CToneMapParameter* GetCurrentToneMapParameter() { return g_current; }

CToneMapAccessory::~CToneMapAccessory() {
    for (S_HELD_TEXTURE& t : textures) ReleaseHeldTexture(t);
}

S_SHADER_PARAMETER_BLOCK* CToneMapAccessory::CreateExtraParameterBlock(IMemoryAllocator* allocator) {
    S_SHADER_PARAMETER_BLOCK* block = GetToneMapBlock(allocator);
    // The shader holds the block among its extra blocks and releases it with itself.
    if (block != nullptr) AddRefParameterBlock(*block);
    return block;
}

void CToneMapAccessory::UpdateParameters(CShader& shader) {
    CToneMapParameter* p = g_current;
    if (p == nullptr) return;
    if (g_type == 4) {
        // A texture set on the material goes before the one of the current parameter.
        PutStageTexture(shader, SamplerStage(shader, 13),
                        textures[0].texture != nullptr ? textures[0].texture : p->toneMapTextures[0].texture);
        const S_DX9_GD_TEX_CTX* second =
            textures[1].texture != nullptr ? textures[1].texture : p->toneMapTextures[1].texture;
        // Without a second texture the stage keeps what it has.
        if (second != nullptr) PutStageTexture(shader, SamplerStage(shader, 14), second);
    }
    // Kinds 3 and 4 select exposure textures 0 and 1 of the parameter.
    if (g_exposure == 3 || g_exposure == 4) {
        const S_DX9_GD_TEX_CTX* exposure = textures[2].texture != nullptr
                                               ? textures[2].texture
                                               : p->exposureTextures[g_exposure - 3].texture;
        PutStageTexture(shader, SamplerStage(shader, 15), exposure);
    }
    // Only the first accessory after a change does the work; the others find the flag cleared.
    UpdateToneMap(p, g_type, g_exposure);
}

void CToneMapAccessory::SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader&) {
    if (g_type == 4) {
        if (kind == 13) HoldTexture(textures[0], value, texture);
    } else if ((g_exposure == 3 || g_exposure == 4) && kind == 15) {
        HoldTexture(textures[2], value, texture);
    }
}

}  // namespace vhgl
