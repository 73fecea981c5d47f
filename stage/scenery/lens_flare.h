// The sun's lens flare over the map: a ring round the sun's place on the screen and a row of
// sprites along the line through the screen's centre, fading when the sun leaves the screen or
// goes behind the ground. Drawn in 2-D.
//
// The sun stands far outside the map in the horizontal direction the scene's main light comes
// from, three degrees above the horizon. The flare's visibility steps by a quarter a frame, so it
// fades in or out over four frames.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CStageDesc;
class CStageResource;
namespace vhgl {
class CDX92DStreamset;
class CDX9GraphicsDevice;
struct S_CAMERA;
}  // namespace vhgl

// One vertex of the flare's 2-D geometry before it goes into a batch.
struct SFlareVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint32_t color = 0;  // alpha in the top byte, red in the low one
};

inline constexpr std::uint32_t kFlareRingSegments = 72;
inline constexpr std::uint32_t kFlareRingVertices = (kFlareRingSegments + 1) * 2;  // 146
inline constexpr std::uint32_t kFlareSprites = 10;
inline constexpr std::uint32_t kFlareSpriteVertices = kFlareSprites * 6;  // 60
// The additive blend of the flare and the stage's standard blend it leaves behind.
inline constexpr std::uint32_t kFlareBlendWord = 0x114400;
inline constexpr std::uint32_t kStageBlendWord = 0x554400;

// The sun's clip-space point counts as on the screen: |x| <= w, |0.8 y| <= w, z >= 0.
[[nodiscard]] bool FlareSunOnScreen(const vhgl::S_VECTOR4& clip);
// The sprites' colour word for an alpha 0-255: (165, 90, 92) under the alpha.
[[nodiscard]] std::uint32_t FlareSpriteColor(std::uint32_t alpha);
// How far out the camera is for the flare, 0 (2400 or nearer) to 1 (`far` or farther).
[[nodiscard]] float FlareCameraFactor(float eyeTargetDistance, float far);

// The flare's geometry on a screen `width` pixels wide: the sun's pixel, the far end of the line
// from the sun through the screen's centre, the size factor and the intensity 0-1.
struct SFlareFrame {
    float sunX = 0.0f;
    float sunY = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    float size = 1.0f;
    float intensity = 1.0f;
    float width = 1280.0f;
};
// The ring: 73 pairs of an outer and an inner vertex (a triangle strip).
void BuildFlareRing(const SFlareFrame& frame, SFlareVertex out[kFlareRingVertices]);
// The ten sprites, two triangles each (a triangle list).
void BuildFlareSprites(const SFlareFrame& frame, SFlareVertex out[kFlareSpriteVertices]);

class CLensFlare : public CStageBase {
public:
    CLensFlare();
    virtual ~CLensFlare();

    // The pointers kept, the batches made (none without a device). True.
    bool Create(CStageDesc& desc, CStageResource& resources);
    // The stage's frame: the sun placed in the horizontal direction the main light comes from.
    void Update();
    // Places the sun for a light travelling along `direction`.
    void PlaceSun(const vhgl::S_VECTOR4& direction);
    // The visibility's step for a view: down a quarter when the sun is off the screen or the
    // ground stands between it and the eye, up a quarter otherwise; kept within 0-1.
    void StepVisibility(const vhgl::S_CAMERA& view);
    // Inside 2-D drawing: the visibility stepped for the current view, then the ring and the
    // sprites drawn when anything of the flare shows.
    void Draw(vhgl::CDX9GraphicsDevice* device);
    void Release();

    // The geometry of this frame for a view on a screen of the size given; false when the flare
    // shows nothing (no intensity, or the sun in the eye's plane or behind it).
    [[nodiscard]] bool FrameFor(const vhgl::S_CAMERA& view, float width, float height, SFlareFrame* out) const;

    CStageDesc* desc = nullptr;
    CStageResource* resources = nullptr;
    vhgl::S_VECTOR4 sunPosition{0.0f, 0.0f, 0.0f, 1.0f};
    float visibility = 1.0f;
    vhgl::CDX92DStreamset* ringBatch = nullptr;
    std::uint32_t ringSegments = 0;
    vhgl::CDX92DStreamset* spriteBatch = nullptr;
    std::uint32_t spriteCount = 0;

private:
    void DrawBatch(vhgl::CDX9GraphicsDevice* device, vhgl::CDX92DStreamset* batch, const SFlareVertex* vertices,
                   std::uint32_t count, std::uint32_t texture);

    bool setUp_ = false;
};
