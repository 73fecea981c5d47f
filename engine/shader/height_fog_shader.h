// The height fog shader: a full-screen shader that fogs the finished scene by distance and by
// world height. The program reconstructs each pixel's position from the depth image; this class
// supplies the camera constants for that, the distance fog ramp from its start, and up to four
// height layers, each with its own height ramp and colour.
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"
#include "engine/shader/shader.h"
#include "engine/system/math_types.h"

namespace vhgl {

class CDX9Texture;

// hfogStart, vP2V, mV2W, hfogFadeIn, hfogParams, hfogColors, uvOffset.
extern const S_PARAMETER_RANGE kHeightFogDeclaration;
// The sampler codes of the two fog textures.
inline constexpr std::int32_t kHeightFogTexture1Code = 128;
inline constexpr std::int32_t kHeightFogTexture0Code = 129;

class CHeightFogShader : public CShader {
public:
    enum : std::uint32_t {
        kFogStart = 0, kP2V = 1, kV2W = 2, kFadeIn = 3, kParams = 4, kColors = 5, kUvOffset = 6
    };
    // Technique words: 0-3 height layers, 5 distance fog, 6 a first texture.
    enum : std::uint32_t { kWordDistance = 5, kWordTexture0 = 6 };

    // Releases both textures, then the base.
    void OnLastRelease() override;
    // The base; then every texture element is marked to be bound again.
    bool Activate() override;
    bool Commit() override;
    // The defaults and the three bound parameters.
    bool Validate() override;
    // All eight technique words equal.
    bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override;

    void SetTextures(CDX9Texture* texture0, CDX9Texture* texture1);
    // Whether the distance fog was on before.
    bool SetDistanceFog(bool enable, float start, float end);
    // Layers 0-3; a layer switched off loses its colour and keeps its ramp. Not guarded against
    // equal bounds (the game never passes them).
    void SetHeightLayer(std::uint32_t index, bool enable, float bottom, float top, const float colour[4]);

    [[nodiscard]] std::int32_t Word(std::uint32_t i) const;

    CDX9Texture* fogTexture1 = nullptr;
    CDX9Texture* fogTexture0 = nullptr;
    float fogStart = 0.0f;
    S_MATRIX inverseView{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    float distanceScale = 1.0f;
    float distanceOffset = 0.0f;
    float layerRamp[4][2] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};
    float layerColor[4][4] = {};

private:
    void SetWord(std::uint32_t i, std::int32_t value);
};

}  // namespace vhgl
