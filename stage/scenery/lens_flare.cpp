/*
 * Turns the scene's main light into a far sun position and draws a flare for it in screen pixels.
 * Update sets that position and Draw reads it, so Update has to come first in a frame. Draw steps
 * the visibility, asks FrameFor for the pixel geometry, has the two build functions fill local
 * vertex arrays and sends each through DrawBatch into a batch that Create made. The visibility is
 * the state carried from frame to frame, and it scales the alpha of everything drawn.
 */
#include "stage/scenery/lens_flare.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/screen_settings.h"
#include "engine/device/draw2d.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr float kFlareTwoPi = 6.2831855f;
// The sun's distance from the map's centre and its height above the horizon (3 degrees).
constexpr float kFlareSunDistance = 500000.0f;
constexpr float kFlareSunElevation = 0.05235988f;
// The ground hides the sun as if it stood this much higher than it does.
constexpr float kFlareSunRayLift = 0.6f;
constexpr float kFlareVisibilityStep = 0.25f;
// The camera's nearest distance for the flare, and its farthest on a battle stage and on the map.
constexpr float kFlareNearDistance = 2400.0f;
constexpr float kFlareBattleFarDistance = 7000.0f;
constexpr float kFlareLandFarDistance = 36200.0f;
// The 2-D batches' primitive codes and their kind (filled again every frame).
constexpr std::uint32_t kFlareTriangleListCode = 3;
constexpr std::uint32_t kFlareTriangleStripCode = 4;
constexpr std::uint32_t kFlareDynamicBatch = 1;
// Texture-stage modes of the 2-D drawing: the vertex colour alone, or times the texture.
constexpr std::uint32_t kFlareStageDiffuse = 0;
constexpr std::uint32_t kFlareStageModulate = 3;
// Places in the lens flare texture set. A set of two entries textures the ring but not the
// sprites, which need a third.
constexpr std::uint32_t kFlareRingTexture = 1;
constexpr std::uint32_t kFlareSpriteTexture = 2;

float FlareFrac(float v) { return v - std::floor(v); }

}  // namespace

// Compares against w before any division, so a point behind the eye (negative w) fails the x test
// by itself. The 0.8 lets the sun go a quarter past the top or bottom edge: with w 100, y 120
// gives 96 and passes, y 130 gives 104 and fails. There is no far plane test, so a sun beyond it
// still counts.
bool FlareSunOnScreen(const vhgl::S_VECTOR4& c) {
    return !(c.x < -c.w || c.x > c.w || -c.w > 0.8f * c.y || 0.8f * c.y > c.w || c.z < 0.0f);
}

// An alpha above 255 wraps through the mask instead of saturating. Alpha 60 gives 0x3C5C5AA5.
std::uint32_t FlareSpriteColor(std::uint32_t alpha) {
    // (0.64705884, 0.3529412, 0.36078432) x 255, truncated.
    return (alpha & 0xFFu) << 24 | 92u << 16 | 90u << 8 | 165u;
}

// `far` must be greater than the near distance, or the clamp has no valid range and the division
// no valid divisor. With a far distance of 7000, 4700 gives 2300 / 4600 = 0.5.
float FlareCameraFactor(float d, float far) {
    const float clamped = std::clamp(d, kFlareNearDistance, far);
    return (clamped - kFlareNearDistance) / (far - kFlareNearDistance);
}

// The outer circle is centred 15% and the inner one 5% along the line from the sun, so the band is
// wider on one side. On a 1280 pixel screen at size 1 the radii are 600 and 300 pixels, and they
// scale with the screen's width.
void BuildFlareRing(const SFlareFrame& f, SFlareVertex out[kFlareRingVertices]) {
    const float outerX = 0.85f * f.sunX + 0.15f * f.endX;
    const float outerY = 0.85f * f.sunY + 0.15f * f.endY;
    const float innerX = 0.95f * f.sunX + 0.05f * f.endX;
    const float innerY = 0.95f * f.sunY + 0.05f * f.endY;
    const float outerRadius = f.size * 600.0f * f.width / 1280.0f;
    const float innerRadius = f.size * 300.0f * f.width / 1280.0f;
    // The ring stays faint: at full intensity its alpha is about 42 of 255.
    const auto alpha = static_cast<std::uint32_t>(f.intensity * 42.0f / 255.0f * 255.0f);
    const std::uint32_t color = alpha << 24 | 0x00FFFFFFu;
    // The bound is inclusive: the 73rd pair repeats the first angle and closes the strip.
    for (std::uint32_t k = 0; k <= kFlareRingSegments; ++k) {
        const float a = static_cast<float>(k) * kFlareTwoPi / static_cast<float>(kFlareRingSegments);
        float s = 0.0f;
        float c = 0.0f;
        vhgl::SinCos(a, &s, &c);
        // The texture coordinate runs from 0 to 9 over the 72 segments, one unit for every eight.
        const float u = static_cast<float>(k) * 0.125f;
        out[2 * k] = SFlareVertex{outerX + s * outerRadius, outerY + c * outerRadius, u, 0.0f, color};
        out[2 * k + 1] = SFlareVertex{innerX + s * innerRadius, innerY + c * innerRadius, u, 1.0f, color};
    }
}

void BuildFlareSprites(const SFlareFrame& f, SFlareVertex out[kFlareSpriteVertices]) {
    // Every sprite is turned alike, along the line.
    const float angle = std::atan2(f.endX - f.sunX, -2.0f * (f.endY - f.sunY));
    float s = 0.0f;
    float c = 0.0f;
    vhgl::SinCos(angle, &s, &c);
    // Half of a 48 pixel sprite on a 1280 pixel screen, so 24 there at size 1. The per-sprite
    // factor below multiplies it.
    const float base = f.size * (f.width / 1280.0f * 48.0f * 0.5f);
    for (std::uint32_t k = 0; k < kFlareSprites; ++k) {
        const float u = static_cast<float>(k) / 9.0f;
        const float px = f.sunX * (1.0f - u) + f.endX * u;
        const float py = f.sunY * (1.0f - u) + f.endY * u;
        // Two sawtooth factors make the sizes uneven along the line. For k = 3, u is 1/3, the
        // factors are 0.2 and 2.33, and a base of 24 gives a half-size of about 11.2 pixels. At
        // the last sprite u is 1, whose fraction is 0, so the second factor drops back to 0.5.
        const float v = (FlareFrac(u / 0.3f) * 0.9f + 0.1f) * (FlareFrac(u) * 5.5f + 0.5f) * base;
        // Brightest in the middle of the line: about 24 at either end and about 56 for the two
        // middle sprites at full intensity.
        const auto alpha = static_cast<std::uint32_t>(
            (std::min(u, 1.0f - u) * 0.14117646f * 2.0f + 0.09411765f) * f.intensity * 255.0f);
        const std::uint32_t color = FlareSpriteColor(alpha);
        // The corner of texture (tu, tv) lies at (2 tu - 1, 2 tv - 1) x v before the turn.
        const auto corner = [&](float tu, float tv) {
            const float lx = (2.0f * tu - 1.0f) * v;
            const float ly = (2.0f * tv - 1.0f) * v;
            return SFlareVertex{px + lx * c - ly * s, py + lx * s + ly * c, tu, tv, color};
        };
        SFlareVertex* q = out + 6 * k;
        q[0] = corner(0.0f, 0.0f);
        q[1] = corner(0.0f, 1.0f);
        q[2] = corner(1.0f, 0.0f);
        // A triangle list shares no vertices, so the second triangle repeats the two corners on
        // the common diagonal.
        q[3] = corner(1.0f, 0.0f);
        q[4] = corner(0.0f, 1.0f);
        q[5] = corner(1.0f, 1.0f);
    }
}

CLensFlare::CLensFlare() = default;
CLensFlare::~CLensFlare() = default;

bool CLensFlare::Create(CStageDesc& d, CStageResource& r) {
    NoteStageStep("CLensFlare::Create");
    setUp_ = true;
    desc = &d;
    resources = &r;
    ringSegments = kFlareRingSegments;
    spriteCount = kFlareSprites;
    visibility = 1.0f;
    // Only missing batches are made, so a repeated call keeps those it has. One that stays null
    // makes DrawBatch return early.
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) {
        if (ringBatch == nullptr) ringBatch = device->Create2DStreamset(kFlareTriangleStripCode, kFlareRingVertices, kFlareDynamicBatch);
        if (spriteBatch == nullptr) {
            spriteBatch = device->Create2DStreamset(kFlareTriangleListCode, kFlareSpriteVertices, kFlareDynamicBatch);
        }
    }
    return true;
}

// Only x and z of the direction matter. The sun goes on the side the light comes from: light
// travelling along +x puts it about 499,300 units to the -x side of the centre and about 26,200
// up. A purely vertical light gives heading 0, which places the sun toward -z.
void CLensFlare::PlaceSun(const vhgl::S_VECTOR4& direction) {
    const float h = std::atan2(direction.x, direction.z);
    float sh = 0.0f;
    float ch = 0.0f;
    vhgl::SinCos(h, &sh, &ch);
    float se = 0.0f;
    float ce = 0.0f;
    vhgl::SinCos(kFlareSunElevation, &se, &ce);
    float cx = 0.0f;
    float cz = 0.0f;
    if (desc != nullptr) {
        cx = static_cast<float>(desc->cellsX) * desc->cellWidth * 0.5f;
        cz = static_cast<float>(desc->cellsZ) * desc->cellDepth * 0.5f;
    }
    sunPosition = vhgl::S_VECTOR4{cx - kFlareSunDistance * ce * sh, kFlareSunDistance * se, cz - kFlareSunDistance * ch, 1.0f};
}

void CLensFlare::Update() {
    // The scene's first light, as the sky turns toward it.
    const std::array<float, 4> light = GetViewSetMainLightDirection();
    PlaceSun(vhgl::S_VECTOR4{light[0], light[1], light[2], 0.0f});
}

// Each call moves the visibility, so calling it twice in a frame doubles the fade's speed. The
// terrain is searched only when the sun is on the screen.
void CLensFlare::StepVisibility(const vhgl::S_CAMERA& view) {
    const vhgl::S_VECTOR4 clip = vhgl::Vec4Transform(sunPosition, view.viewProjection);
    bool seen = FlareSunOnScreen(clip);
    if (seen) {
        // The line of sight from the eye up to the sun (raised a little): the ground only hides
        // the sun where it stands between the two, so the walk starts at the eye.
        const vhgl::S_VECTOR4 to{sunPosition.x - view.eye.x, sunPosition.y / kFlareSunRayLift - view.eye.y,
                                 sunPosition.z - view.eye.z, 0.0f};
        vhgl::S_VECTOR4 direction{};
        vhgl::Vec3Normalize(direction, to);
        direction.w = 0.0f;
        vhgl::S_VECTOR4 hit{};
        seen = !PickTerrainAlongRay(&hit, view.eye, direction);
    }
    // Quarters are exact in floating point, so the value reaches exactly 0, where FrameFor stops
    // the drawing.
    visibility = std::clamp(visibility + (seen ? kFlareVisibilityStep : -kFlareVisibilityStep), 0.0f, 1.0f);
}

bool CLensFlare::FrameFor(const vhgl::S_CAMERA& view, float width, float height, SFlareFrame* out) const {
    const vhgl::S_VECTOR4 clip = vhgl::Vec4Transform(sunPosition, view.viewProjection);
    // Written as negated comparisons so that a NaN is refused as well. `out` is not touched on
    // this path, and w is positive for the divisions below.
    if (!(visibility > 0.0f) || !(clip.w > 0.0f)) return false;
    SFlareFrame& f = *out;
    f.width = width;
    f.sunX = width * 0.5f * (clip.x / clip.w + 1.0f);
    // Clip space y points up and pixel y down, hence the subtraction.
    f.sunY = height * 0.5f * (1.0f - clip.y / clip.w);
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    const bool battle = desc != nullptr && desc->isBattleStage != 0;
    const float t = FlareCameraFactor(std::sqrt(dx * dx + dy * dy + dz * dz), battle ? kFlareBattleFarDistance : kFlareLandFarDistance);
    // A reach of 2 mirrors the sun through the screen's centre, and the farthest camera shortens
    // it to 1.2. With the sun at x 960 on a 1280 pixel screen the line ends at 320 up close and at
    // 576 far out.
    const float reach = 2.0f - 0.79999995f * t;
    f.endX = f.sunX + (width * 0.5f - f.sunX) * reach;
    f.endY = f.sunY + (height * 0.5f - f.sunY) * reach;
    f.size = 1.0f - 0.57f * t;
    f.intensity = visibility;
    return true;
}

void CLensFlare::DrawBatch(vhgl::CDX9GraphicsDevice* device, vhgl::CDX92DStreamset* batch,
                           const SFlareVertex* vertices, std::uint32_t count, std::uint32_t texture) {
    // Leaves its texture and stage mode set on the device, and Draw puts them back after the last
    // batch.
    if (batch == nullptr || !batch->Lock(0)) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        const SFlareVertex& v = vertices[i];
        batch->PushVertex(v.x, v.y, v.u, v.v, v.color, 0.0f);
    }
    batch->Unlock();
    // A set of too few textures draws the flare in its colours alone.
    const vhgl::CDX9TexContext* set = resources != nullptr ? resources->lensFlare : nullptr;
    const vhgl::S_DX9_GD_TEX_CTX* entry = set != nullptr && set->GetCount() > texture ? set->GetEntry(texture) : nullptr;
    device->SetTexture(0, entry);
    device->SetTextureStageMode(entry != nullptr ? kFlareStageModulate : kFlareStageDiffuse, nullptr);
    device->Draw2DStreamset(batch, 0, count);
}

void CLensFlare::Draw(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr) return;
    const CView& view = GetMainView();
    // Stepped before the early return below: at visibility 0 nothing is drawn, and a step made
    // only when drawing could never bring the flare back.
    StepVisibility(view);
    SFlareFrame frame;
    if (!FrameFor(view, static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight()), &frame)) return;
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTestEnable(0);
    device->SetBlendMode(kFlareBlendWord);
    // Saved because DrawBatch changes the stage mode for each batch.
    const std::uint32_t mode = device->States().textureStageMode;
    SFlareVertex ring[kFlareRingVertices];
    BuildFlareRing(frame, ring);
    DrawBatch(device, ringBatch, ring, kFlareRingVertices, kFlareRingTexture);
    SFlareVertex sprites[kFlareSpriteVertices];
    BuildFlareSprites(frame, sprites);
    DrawBatch(device, spriteBatch, sprites, kFlareSpriteVertices, kFlareSpriteTexture);
    device->SetTexture(0, nullptr);
    device->SetTextureStageMode(mode, nullptr);
    device->SetBlendMode(kStageBlendWord);
}

void CLensFlare::Release() {
    if (setUp_) NoteStageStep("CLensFlare::Release");
    setUp_ = false;
    // The pointers are cleared after this, so a second call does nothing and a later Create makes
    // new batches.
    if (ringBatch != nullptr) ringBatch->Release();
    if (spriteBatch != nullptr) spriteBatch->Release();
    ringBatch = nullptr;
    spriteBatch = nullptr;
}
