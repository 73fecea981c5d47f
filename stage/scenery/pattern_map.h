// The pattern map: one texture projected onto the stage's and the unit figures' shaders along the
// main light, scrolling slowly with a pulsing strength that fades out when the camera is far from
// what it looks at.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CStageResource;
namespace vhgl {
class CDX9TexContext;
class CShader;
}  // namespace vhgl

// The pattern's texture pack (its first texture is the pattern).
inline constexpr int kPatternMapEntry = 487;
// The texture kind the shaders' pattern accessory keeps.
inline constexpr std::uint32_t kPatternTextureKind = 7;
// The stage shader kinds that receive the pattern, in the order they receive it.
inline constexpr std::array<std::uint32_t, 12> kPatternStageShaderKinds = {0, 1, 2, 3, 4, 5, 7, 8, 14, 15, 16, 17};
// The pattern covers this many world units a side at footprint scale 1.
inline constexpr float kPatternFootprint = 10000.0f;
// Beyond this distance from what it looks at, the camera lets the pattern fade out.
inline constexpr float kPatternFadeDistance = 30000.0f;

class CPatternMap : public CStageBase {
public:
    CPatternMap();
    virtual ~CPatternMap();

    // The pattern pack loaded (an empty pack when it cannot be), the scroll, pulse and fade back
    // to their start. True.
    bool Setup(CStageResource& resources);
    // The stage's frame: the projection rebuilt along the view's main light and the scroll
    // advanced.
    void Update();
    // The same with the light direction given (four floats; null: the view has no light, and the
    // pattern falls straight down).
    void UpdateAlong(const float* light);
    // Before any stage shader draws: the pulse and the fade advanced for the camera's distance
    // to what it looks at, and texture, projection and strength handed to the receivers.
    void Apply();
    void ApplyAt(float cameraDistance);
    // The pack let go.
    void Release();

    [[nodiscard]] vhgl::CDX9TexContext* Pack() const { return pack_; }
    [[nodiscard]] const vhgl::S_MATRIX& WorldToPattern() const { return worldToPattern_; }
    // The light view the projection was built from, this frame.
    [[nodiscard]] const vhgl::S_MATRIX& LightView() const { return lightView_; }
    // The strength handed to the receivers by the last Apply.
    [[nodiscard]] float Strength() const { return strength_; }

    float scrollU = 0.0f;
    float scrollV = 0.0f;
    float pulseTime = 0.0f;
    float fade = 1.0f;
    // The land map's and a battle map's values are the stage's.
    float strengthMin = 0.0f;
    float strengthMax = 0.1f;
    float scrollSpeed = 0.8f;
    float footprintScale = 1.0f;

private:
    void Give(vhgl::CShader& shader);

    CStageResource* resources_ = nullptr;
    vhgl::CDX9TexContext* pack_ = nullptr;  // owned
    vhgl::S_MATRIX worldToPattern_{};
    vhgl::S_MATRIX lightView_{};
    float strength_ = 0.0f;
    bool setUp_ = false;
};

// The stage's values for the land map or a battle map: strength 0.2 to 0.8, scroll speed 0.8 and
// footprint 1.575 on the land map, 1.1 and 1.5 on a battle map.
void SetPatternMapValues(CPatternMap& pattern, bool battleMap);
