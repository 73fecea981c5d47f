/*
 * Carries out the screen's own steps in the draw list: clearing buffers, and switching the device
 * between 2-D and 3-D. Both primitives act on the device when the list reaches them and return the
 * next primitive, so their place in the list decides what they affect.
 */
#include "library/social/social_prims.h"

#include <cmath>

#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "render/render_manager.h"
#include "render/view_set.h"

namespace {

// The next constant is the tangent of half this angle; the two must be changed together, or the
// plane no longer matches the screen's pixels.
constexpr float kSocialPrimsFieldOfView = 0.6108652f;  // 35 degrees
constexpr float kSocialPrimsHalfFieldTan = 0.31529878f;  // tan 17.5 degrees
constexpr std::uint32_t kSocialPrimsEffectMask = 0x3f73u;
constexpr float kSocialPrimsEffectStep = 0.032f;

}  // namespace

CPrimUtil::CPrimUtil() { header = MakePrimHeader(kPrimKindUtil); }

CPrim* CPrimUtil::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* /*context*/) {
    if (clearMask == 0 || device == nullptr) return Next();
    // Primitives already batched belong before the clear, so they are drawn first.
    device->FlushPrimitiveBatch();
    // Packed as alpha, red, green, blue from the top byte: 255, 16, 32, 48 gives 0xff102030.
    const std::uint32_t colour = static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
                                 static_cast<std::uint32_t>(green) << 8 | blue;
    // The device takes the mask as it stands and turns it into its own clear flags.
    device->Clear(clearMask, colour, depth, stencil);
    return Next();
}

CPrimSocial2D::CPrimSocial2D() { header = MakePrimHeader(kPrimKindTransform); }

CPrim* CPrimSocial2D::Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* /*context*/) {
    if (IsHidden() || device == nullptr) return Next();
    if (mode == 1) {
        camera.UpdateMatrices(true, true);
        device->Begin3DPrimitives(camera.rolledView, camera.projection);
    } else {
        device->End3DPrimitives();
    }
    return Next();
}

void CPrimSocial2D::SetScreenCamera() {
    if (vhgl::GetGraphicsDevice() == nullptr) return;
    SetScreenCamera(GetScreenWidth(), GetScreenHeight());
}

void CPrimSocial2D::SetScreenCamera(int w, int h) {
    if (w <= 0 || h <= 0) return;
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // At this distance the view is exactly h units high at z = 0: for a height of 720 the eye
    // stands at about z = -1141.8.
    const vhgl::S_VECTOR4 eye{fw / 2.0f, fh / 2.0f, -fh / (2.0f * kSocialPrimsHalfFieldTan), 1.0f};
    const vhgl::S_VECTOR4 target{fw / 2.0f, fh / 2.0f, 0.0f, 1.0f};
    // Up is negative y because screen y grows downwards.
    const vhgl::S_VECTOR4 up{0.0f, -1.0f, 0.0f, 0.0f};
    camera.SetLookAt(eye, target, up, 0.0f, kSocialPrimsFieldOfView, 0.1f, 100000.0f, fw / fh, 1.0f);
}

void StepSocialEffectLayers() {
    CRenderManager* manager = GetRenderManager();
    if (manager == nullptr) return;
    manager->UpdateEffectLayers(&GetViewSet().views[0], kSocialPrimsEffectMask, kSocialPrimsEffectStep);
}
