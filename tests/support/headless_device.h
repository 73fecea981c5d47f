// A headless graphics device for the tests that draw: the headless platform system (its
// configuration back to the start first) and the engine's device over it, with a display of the
// given size (the display's defaults when no size is given). What the tests' fixtures start
// their drawing on; each keeps the two pointers it was given and hands them back to
// StopHeadlessDevice at its end.
#pragma once

#include <cstdint>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace zorel::test {

// The system and the device in *system and *device; false, with both null and nothing held, when
// either cannot be made or the display is refused.
[[nodiscard]] inline bool StartHeadlessDevice(platform::gfx::System** system, vhgl::CDX9GraphicsDevice** device,
                                              std::uint32_t width = 0, std::uint32_t height = 0) {
    *device = nullptr;
    platform::gfx::headless::ResetConfig();
    *system = platform::gfx::CreateHeadlessSystem();
    if (*system == nullptr) return false;
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = *system;
    *device = vhgl::CreateGraphicsDevice(&create, nullptr);
    vhgl::S_DX9_GD_DISPLAY_PARAM display;
    if (width != 0 && height != 0) {
        display.width = display.depthWidth = width;
        display.height = display.depthHeight = height;
    }
    if (*device == nullptr || !(*device)->ApplyDisplayParams(display, true)) {
        if (*device != nullptr) (*device)->Release();
        (*system)->Release();
        *device = nullptr;
        *system = nullptr;
        return false;
    }
    return true;
}

// The device, then the system, given back; both pointers null after. Either may be null already.
inline void StopHeadlessDevice(platform::gfx::System** system, vhgl::CDX9GraphicsDevice** device) {
    if (*device != nullptr) (*device)->Release();
    if (*system != nullptr) (*system)->Release();
    *device = nullptr;
    *system = nullptr;
}

// The render-texture service over the current device, for the render-target set: a texture with
// its surfaces; null without a device.
inline vhgl::CResource* MakeHeadlessRenderTexture(std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                                  std::uint32_t usage) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    return device != nullptr ? device->CreateTextureWithSurfaces(width, height, 1, formatKind, 0, usage) : nullptr;
}

}  // namespace zorel::test
