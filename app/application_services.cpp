#include "app/application_services.h"

#include <algorithm>

#include "app/app_main.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/graphics_system.h"
#include "app/render_targets.h"
#include "app/shared_services.h"
#include "battle/figures/flag_textures.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "render/post_effect_manager.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "ui/system/game_end_confirm.h"

namespace application_services {

namespace {

int ActiveFrameCursorKind() { return GetActiveFrame().layers.cursorKind; }

// The game's cursor picture for every kind: a 32 x 32 arrow, white with a black edge, its tip at
// the hot spot (0, 0).
bool ArrowCursorImage(int kind, CursorImage* image) {
    if (image == nullptr || kind < 0 || kind > 5) return false;
    constexpr std::uint32_t kSize = 32;
    image->width = kSize;
    image->height = kSize;
    image->hotX = 0;
    image->hotY = 0;
    image->colour.assign(kSize * kSize, 0);
    image->mask.assign(kSize * kSize, 1);
    for (std::uint32_t y = 0; y < 20; ++y) {
        const std::uint32_t span = std::min<std::uint32_t>(y + 1, 12);
        for (std::uint32_t x = 0; x < span; ++x) {
            const bool edge = x == 0 || x + 1 == span || y == 19;
            image->colour[y * kSize + x] = edge ? 0x000000u : 0xFFFFFFu;
            image->mask[y * kSize + x] = 0;
        }
    }
    return true;
}

bool ResetGraphicsDevice(int width, int height, bool windowed) {
    // The graphics-system object resets through the device's own reset, with the resolver told
    // before and after, and keeps the new parameters as its creation parameters; a device made
    // without one is reset with its own presentation.
    if (CGraphicsSystem* graphics = GetGraphicsSystem(); graphics != nullptr && graphics->GetDevice() != nullptr) {
        return graphics->ResetDevice(width, height, windowed);
    }
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return false;
    device->PresentValues().windowed = windowed ? 1u : 0u;
    vhgl::S_DX9_GD_DISPLAY_PARAM display = device->DisplayParams();
    display.width = static_cast<std::uint32_t>(width);
    display.height = static_cast<std::uint32_t>(height);
    display.depthWidth = std::max(display.depthWidth, display.width);
    display.depthHeight = std::max(display.depthHeight, display.height);
    return device->ApplyDisplayParams(display, false);
}

// The stage rebuilds its device resources on a device that indexes enough vertices.
void ResetStageDeviceResources() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    platform::gfx::Device* platformDevice = device != nullptr ? device->GetPlatformDevice() : nullptr;
    platform::gfx::Caps caps;
    if (platformDevice == nullptr || !platform::gfx::Succeeded(platformDevice->GetDeviceCaps(&caps))) return;
    (void)GetStage().OnDeviceReset(caps.maxVertexIndex);
}

ApplicationServices g_services = DefaultApplicationServices();

}  // namespace

ApplicationServices DefaultApplicationServices() {
    ApplicationServices s;
    s.isQuitRequested = &IsQuitRequested;
    s.isCloseAllowed = &IsCloseAllowed;
    s.quitConfirm = [] { (void)QuitConfirm(); };
    s.currentCursorKind = &ActiveFrameCursorKind;
    s.cursorImage = &ArrowCursorImage;
    s.resetGraphicsDevice = &ResetGraphicsDevice;
    s.stageDeviceLost = [] { (void)GetStage().OnDeviceLost(); };
    s.stageDeviceReset = &ResetStageDeviceResources;
    s.clearRenderTextures = &ClearRenderTargetTextures;
    s.refreshViews = [] { GetViewSet().OnScreenSizeChanged(); };
    // Only the post effects' device part is rebuilt; the tables and the fog stay.
    s.isPostEffectActive = [] {
        const CPostEffectManager* manager = GetPostEffectManager();
        return manager != nullptr && manager->IsInitialised();
    };
    s.postEffectDeviceLost = [] {
        if (CPostEffectManager* manager = GetPostEffectManager()) manager->pfx.Release();
    };
    s.postEffectDeviceReset = [] {
        if (CPostEffectManager* manager = GetPostEffectManager()) (void)manager->pfx.Init();
    };
    // The flags' and pieces' render textures lost what was painted into them: all are painted
    // again.
    s.unitModelDeviceReset = [] {
        if (CFlagTextureManager* flags = GetFlagTextureManager()) flags->MarkFlagsDirty();
    };
    return s;
}

const ApplicationServices& GetApplicationServices() { return g_services; }

void InstallApplicationServices(const ApplicationServices& services) { g_services = services; }

void ResetApplicationServices() { g_services = DefaultApplicationServices(); }

}  // namespace application_services
