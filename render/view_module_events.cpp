// The passive camera modules (see view_module_events.h).
#include "render/view_module_events.h"

#include <cstdint>

#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "render/view_set.h"

namespace {

constexpr vhgl::S_VECTOR4 kEventEye{1000.0f, 1000.0f, 1000.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kEventTarget{0.0f, 0.0f, 0.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kEventUp{0.0f, 1.0f, 0.0f, 0.0f};
constexpr float kEventFovDegrees = 35.0f;
constexpr float kEventFovRadians = 0.61086524f;
constexpr float kEventNear = 100.0f;
constexpr float kEventFar = 10000000.0f;
constexpr float kEventEffectScale = 0.475f;

// The back buffer's width over its height; the screen in effect while there is no device.
float BackBufferAspect() {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (const vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        width = device->DisplayParams().width;
        height = device->DisplayParams().height;
    }
    if (width == 0 || height == 0) {
        width = static_cast<std::uint32_t>(GetScreenWidth());
        height = static_cast<std::uint32_t>(GetScreenHeight());
    }
    return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

}  // namespace

void SetEventSceneCamera(CView& view) {
    view.SetLookAt(kEventEye, kEventTarget, kEventUp, 0.0f, kEventFovRadians, kEventNear, kEventFar, BackBufferAspect(),
                   kEventEffectScale);
    // The matrix update takes the field of view from the degrees: they must say 35 as well, or
    // the update would give the view back the field of view it had before.
    view.fovDegrees = kEventFovDegrees;
    view.UpdateMatrices();
}

void CViewModuleIkkiuchi::Attach(bool /*fresh*/) {
    if (view != nullptr) SetEventSceneCamera(*view);
}

void CViewModuleZessen::Attach(bool /*fresh*/) {
    SetEventSceneCamera(GetViewSet().views[1]);
    if (view != nullptr) SetEventSceneCamera(*view);
}
