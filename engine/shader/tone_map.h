// Tone mapping in the materials: one tone-map parameter (white point, exposure key, the scene's
// average luminance, exposure bounds and the tone-map textures) made current by the game, one
// shared parameter block (vToneMapParams, vExposureParams, vExposureRange) that every tone-mapping
// shader takes among its extra blocks, and the accessory that binds the tone-map textures and
// refreshes the block before each draw. The tone-map type and the exposure kind are one choice
// for the whole program, fixed by the first material that names them.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/shader/accessory_support.h"
#include "engine/shader/shader_accessory.h"
#include "engine/system/resource.h"

namespace vhgl {

class CToneMapParameter final : public CResource {
public:
    ~CToneMapParameter() override;
    // Destroys the parameter and frees it through its allocator.
    void OnLastRelease() override;

    IMemoryAllocator* allocator = nullptr;
    float white = 1.0f;
    S_HELD_TEXTURE toneMapTextures[2] = {};
    float fixedExposure = 1.0f;
    float key = 0.18f;
    float average = 0.18f;
    float minExposure = 0.0f;
    float maxExposure = std::numeric_limits<float>::max();
    S_HELD_TEXTURE exposureTextures[2] = {};  // for exposure kinds 3 and 4
    std::uint8_t dirty = 1;

private:
    friend CToneMapParameter* CreateToneMapParameter(IMemoryAllocator* allocator);
    CToneMapParameter() = default;
};

// A new parameter with one reference (null allocator: the system's); null on failure.
[[nodiscard]] CToneMapParameter* CreateToneMapParameter(IMemoryAllocator* allocator);
// The shared block, made on first demand; it lives while any tone-map parameter does.
[[nodiscard]] S_SHADER_PARAMETER_BLOCK* GetToneMapBlock(IMemoryAllocator* allocator);
// The shared block without making it, or null.
[[nodiscard]] S_SHADER_PARAMETER_BLOCK* PeekToneMapBlock();
// Parameters alive.
[[nodiscard]] std::int32_t LiveToneMapParameters();
// Refreshes the shared block from a dirty parameter for a tone-map type (negative: none) and an
// exposure kind; clears `dirty`.
void UpdateToneMap(CToneMapParameter* parameter, std::int32_t type, std::int32_t exposure);
// A tone-map material's record: "Type" (0 sets nothing) must agree with the program's type and
// "Exposure" with its exposure kind; the first to name them sets them. False on a disagreement or
// a missing option.
bool CheckToneMapOptions(const void* record);
[[nodiscard]] std::int32_t ToneMapType();
// The two values the post effects' simulated-HDR curve takes for a tone-map type and white value
// W: the first W (type 0 and others), 1 / W (1 and 4), log10 2 / log10 (W + 1) (2) or 1 / W^2 (3);
// the second W + 1 (2), W^2 / 2 (3) or W.
void ToneMapSimHdrParams(std::int32_t type, float white, float out[2]);
[[nodiscard]] std::int32_t ToneMapExposureKind();
// Tests: the program-wide type and exposure kind back to unset.
void ResetToneMapChoices();

// The current parameter (the render manager's choice): a reference is taken on the new one and
// the previous one is marked dirty and released.
void SetCurrentToneMapParameter(CToneMapParameter* parameter);
[[nodiscard]] CToneMapParameter* GetCurrentToneMapParameter();

class CToneMapAccessory final : public CShaderAccessory {
public:
    ~CToneMapAccessory() override;
    S_SHADER_PARAMETER_BLOCK* CreateExtraParameterBlock(IMemoryAllocator* allocator) override;
    // The tone-map textures into their stages and the shared block refreshed.
    void UpdateParameters(CShader& shader) override;
    // Kind 13 with tone-map type 4; kind 15 with exposure kind 3 or 4.
    void SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader& shader) override;

    S_HELD_TEXTURE textures[3] = {};  // for sampler codes 13, 14 and 15
};

}  // namespace vhgl
