// Start-up's render side as the strategy frame's benchmarks set it up: the headless device, the
// display-list manager, the render-texture service, the render targets, the render manager, the view set with its
// techniques, the stage render set and the camera modules, released in the reverse order.
#pragma once

#include <cstdint>

#include "app/graphics_services.h"
#include "app/render_targets.h"
#include "bench/stage/headless_stage.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "render/render_manager.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_set.h"

namespace bench {

class FrameRenderSide {
public:
    FrameRenderSide() {
        if (!device_.Ready() || !lists_.Ready()) return;
        graphics_services::GraphicsServices services;
        services.createRenderTexture = [](std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                          std::uint32_t usage) -> vhgl::CResource* {
            vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
            return device != nullptr ? device->CreateTextureWithSurfaces(width, height, 1, formatKind, 0, usage) : nullptr;
        };
        graphics_services::InstallGraphicsServices(services);
        if (!InitRenderTargetSet()) return;
        CRenderManager* effects = CreateRenderManager();
        if (effects == nullptr || effects->Init() != 0) return;
        CreateViewSet();
        if (!InitViewSet()) return;
        RegisterViewTechniques(*GetViewSet().scene);
        if (!CreateStageRenderSet()) return;
        GetStageRenderSet()->Init();
        if (!CreateViewModuleSlot() || !GetViewModuleSlot()->AllocStorage()) return;
        ready_ = true;
    }
    ~FrameRenderSide() {
        ReleaseViewModuleSlot();
        DestroyStageRenderSet();
        GetViewSet().Release();
        ReleaseRenderManager();
        DestroyRenderManager();
        DestroyRenderTargetSet();
        graphics_services::ResetGraphicsServices();
    }
    FrameRenderSide(const FrameRenderSide&) = delete;
    FrameRenderSide& operator=(const FrameRenderSide&) = delete;
    [[nodiscard]] bool Ready() const { return ready_; }
    [[nodiscard]] vhgl::CDX9GraphicsDevice* Device() const { return device_.Get(); }

private:
    HeadlessDevice device_;
    DisplayLists lists_;
    bool ready_ = false;
};

}  // namespace bench
