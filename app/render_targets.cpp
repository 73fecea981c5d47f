/*
 * Keeps one shared set of render textures and lets drawing be redirected into them. Creation fills
 * slot 0 of the entries through the graphics services, and the lookups turn an entry number into
 * its texture. Pushes bind that texture on the device's target stack and leave a mark in a
 * parallel array here, which clears and pops consult, so both must run in last-in, first-out
 * order. The set and the marks are plain file-level state with no locking of their own.
 */
#include "app/render_targets.h"

#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/resource.h"

namespace {

RenderTargetSet* g_renderTargetSet = nullptr;
// One mark per push still in force: whether it really pushed (and so what its pop undoes), and
// the texture it bound.
struct RenderTexturePush {
    int texture = -1;
    bool pushed = false;
};
constexpr std::size_t kRenderTexturePushLimit = 16;
RenderTexturePush g_renderTexturePushes[kRenderTexturePushLimit];
std::size_t g_renderTexturePushCount = 0;

// Nulling the slot after its release makes a second call on the same entry harmless.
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
        // The creation stands left of && so that it runs even after an earlier failure; with the
        // operands swapped, the first failure would leave the remaining entries with their old
        // textures.
        all = CreateRenderTarget(set.entries[i], width, height, params.formatKind, params.usage) && all;
    }
    return all;
}

bool CreateRenderTarget(RenderTargetEntry& entry, std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                        std::uint32_t usage) {
    // The old references go first, even if the new texture then fails. Slots 1 to 4 are emptied
    // too, so whoever filled them must do so again.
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
    // The entries hold raw pointers, so their references must be given back before the set's
    // memory goes.
    ReleaseRenderTargets(*g_renderTargetSet);
    GameDelete(g_renderTargetSet);
    g_renderTargetSet = nullptr;
}

vhgl::CDX9Texture* RenderTextureOfSetTexture(int texture) {
    if (g_renderTargetSet == nullptr || texture < 0 || texture >= kRenderTargetEntryCount) return nullptr;
    vhgl::CResource* resource = g_renderTargetSet->entries[static_cast<std::size_t>(texture)].textures[0];
    // The cast also gives null for an empty slot or a resource of another kind.
    return dynamic_cast<vhgl::CDX9Texture*>(resource);
}

const vhgl::S_DX9_GD_TEX_CTX* RenderTextureOfSet(int texture) {
    vhgl::CDX9Texture* found = RenderTextureOfSetTexture(texture);
    // Points into the texture object, so it must not be kept past the texture's release.
    return found != nullptr ? &found->entry : nullptr;
}

bool PushRenderTextureTarget(int texture, bool withDepth) {
    if (g_renderTexturePushCount >= kRenderTexturePushLimit) return false;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::CDX9Texture* found = RenderTextureOfSetTexture(texture);
    vhgl::CDX9Surface* surface = found != nullptr ? found->GetSurface(0) : nullptr;
    bool pushed = false;
    if (device != nullptr && surface != nullptr) {
        pushed = withDepth ? device->PushRenderTargetsWithDepth(&surface, device->GetBackBufferDepth(), 1, true, 0, 0,
                                                                1.0f, 0)
                           : device->PushRenderTargets(&surface, 1, true, 0, 0);
    }
    // A failed push is marked as well. Push entry 3 with success, then entry 12, which is out of
    // range: the marks are {3, true} and {12, false}. The first pop drops the second mark and
    // leaves the device alone; the next one restores the targets from before entry 3.
    g_renderTexturePushes[g_renderTexturePushCount++] = RenderTexturePush{texture, pushed};
    return pushed;
}

void ClearRenderTextureTarget(int texture) {
    if (g_renderTexturePushCount == 0) return;
    const RenderTexturePush& last = g_renderTexturePushes[g_renderTexturePushCount - 1];
    if (!last.pushed || last.texture != texture) return;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) {
        device->Clear(vhgl::kClearColor | vhgl::kClearDepth | vhgl::kClearStencil, 0, 1.0f, 0);
    }
}

void ClearRenderTargetTextures() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || g_renderTargetSet == nullptr) return;
    for (int texture = 0; texture < kRenderTargetEntryCount; ++texture) {
        if (RenderTextureOfSetTexture(texture) == nullptr) continue;
        if (!device->BeginScene(0, 0, 1.0f, 0)) return;
        if (PushRenderTextureTarget(texture, true)) ClearRenderTextureTarget(texture);
        // Runs after a failed push too, to take its mark off.
        PopRenderTextureTarget();
        device->EndScene();
    }
}

void PopRenderTextureTarget() {
    if (g_renderTexturePushCount == 0) return;
    const RenderTexturePush last = g_renderTexturePushes[--g_renderTexturePushCount];
    if (!last.pushed) return;
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice()) device->PopRenderTargets();
}

int RenderTexturePushDepth() { return static_cast<int>(g_renderTexturePushCount); }

RenderTargetQuality& GetRenderTargetQuality() {
    static RenderTargetQuality quality;
    return quality;
}
