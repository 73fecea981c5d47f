#include "app/render_targets.h"

#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "engine/system/resource.h"

namespace {

RenderTargetSet* g_renderTargetSet = nullptr;

void ReleaseEntry(RenderTargetEntry& entry) {
    for (int slot = kRenderTargetSlotCount - 1; slot >= 0; --slot) {
        vhgl::CResource*& texture = entry.textures[static_cast<std::size_t>(slot)];
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
}

}  // namespace

bool InitRenderTargetSet() {
    if (g_renderTargetSet != nullptr) return true;
    g_renderTargetSet = GameNew<RenderTargetSet>();
    if (g_renderTargetSet == nullptr) return false;
    (void)RecreateRenderTargets(*g_renderTargetSet);
    return true;
}

RenderTargetSet* GetRenderTargetSet() { return g_renderTargetSet; }

bool RecreateRenderTargets(RenderTargetSet& set) {
    const auto width = static_cast<std::uint32_t>(GetScreenWidth());
    const auto height = static_cast<std::uint32_t>(GetScreenHeight());
    bool all = true;
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        const RenderTargetParams& params = kRenderTargetParams[i];
        all = CreateRenderTarget(set.entries[i], width, height, params.formatKind, params.usage) && all;
    }
    return all;
}

bool CreateRenderTarget(RenderTargetEntry& entry, std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                        std::uint32_t usage) {
    ReleaseEntry(entry);
    LockGraphicsSystem();
    const graphics_services::GraphicsServices& graphics = graphics_services::GetGraphicsServices();
    vhgl::CResource* texture = graphics.createRenderTexture != nullptr
                                   ? graphics.createRenderTexture(width, height, formatKind, usage)
                                   : nullptr;
    entry.textures[0] = texture;
    UnlockGraphicsSystem();
    return texture != nullptr;
}

void ReleaseRenderTargets(RenderTargetSet& set) {
    for (RenderTargetEntry& entry : set.entries) ReleaseEntry(entry);
}

void DestroyRenderTargetSet() {
    if (g_renderTargetSet == nullptr) return;
    ReleaseRenderTargets(*g_renderTargetSet);
    GameDelete(g_renderTargetSet);
    g_renderTargetSet = nullptr;
}
