// The grass material: the shader that sways the blades of the grass blocks by the wind, thins
// them near the camera, fades them towards the far distance and scales them, driven by the
// eighteen parameters of its own block. The grass renderer feeds it the wind and the camera every
// frame between Activate and Commit.
#pragma once

#include <cstdint>

#include "engine/shader/shader.h"

namespace vhgl {

namespace grass {
class CWind;
}

// The own block's parameters, in declaration order.
enum EGrassParameter : std::uint32_t {
    kGrassWindCurrentDir,
    kGrassWindCurrentPower,
    kGrassEyePosition,
    kGrassFarClipBegin,
    kGrassFarClipEnd,
    kGrassNearClip,
    kGrassNearThinOut,
    kGrassFarScaleBegin,
    kGrassFarScaleEnd,
    kGrassWidthScale,
    kGrassHeightScale,
    kGrassPhase,
    kGrassOscPhase,
    kGrassAttribute,
    kGrassAttCache0,
    kGrassAttCache1,
    kGrassFieldRange,
    kGrassPigmentMapScale,
    kGrassParameterCount
};

// The declarations of the own block (the oldest node of its chain) and of the dummy block.
[[nodiscard]] const S_PARAMETER_RANGE* GrassShaderDeclarations();
[[nodiscard]] const S_PARAMETER_RANGE* GrassDummyDeclarations();

class CGrassShader : public CShader {
public:
    CGrassShader() = default;
    // Drops the dummy block.
    ~CGrassShader() override;

    bool Commit() override;
    // The base, then the eighteen defaults and the dummy block (found or made).
    bool Validate() override;
    bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override;

    void SetWind(const grass::CWind& wind);
    void SetEyePosition(float x, float y, float z, float w);
    void SetFarClipBegin(float x);
    void SetFarClipEnd(float x);
    void SetNearClip(float x);
    // Width and height factors go in less one, held to -1 .. the largest float.
    void SetFarScale(float begin, float end, float width, float height);
    // g_vAttCache0 and g_fAttCache1 from the direction, power and attribute the block holds.
    void UpdateAttributeCache();

    S_SHADER_PARAMETER_BLOCK* dummyBlock = nullptr;
};

// The far-scale factor of a camera s from its target: the grass renderer's table of four rows.
[[nodiscard]] float GrassFarScaleFactor(float s);

}  // namespace vhgl
