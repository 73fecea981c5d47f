// The render side's parts for the strategy frame (provisional; see play_render.h).
#include "render/play_render.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_shader.h"
#include "engine/io/input_stream.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "render/provisional_display_lists.h"
#include "render/render_manager.h"
#include "render/view_set.h"

namespace {

PlayRenderFaults g_faults;
std::vector<LayerEffectSlot> g_layerEffects;
bool g_postEffectsActive = false;
constexpr std::size_t kEffectSlots = 16;
std::array<CEffectSlot, kEffectSlots> g_effectSlots;
CEffectSlot* g_lastEffectSlot = nullptr;
bool g_effectSlotsExhausted = false;

LayerEffectSlot* LayerEffect(std::int32_t handle) {
    if (handle <= 0 || static_cast<std::size_t>(handle) > g_layerEffects.size()) return nullptr;
    return &g_layerEffects[static_cast<std::size_t>(handle - 1)];
}

}  // namespace

void ResetPlayRender() {
    GetViewSet().Release();
    ResetDisplayLists();
    ClearScenePassLog();
    SetModelColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetSeasonCaptureTexture(nullptr);
    ResetMainView();
    g_faults = PlayRenderFaults{};
    g_layerEffects.clear();
    g_postEffectsActive = false;
    g_effectSlots = {};
    g_lastEffectSlot = nullptr;
    g_effectSlotsExhausted = false;
}

std::int32_t PlayEffectInLayer(int kind, int layer) {
    g_layerEffects.push_back({kind, layer, true, false});
    return static_cast<std::int32_t>(g_layerEffects.size());
}

std::int32_t PlayEffectScaled(int kind, float scaleX, float scaleY, float scaleZ) {
    LayerEffectSlot slot{kind, -1, true, false};
    slot.scale[0] = scaleX;
    slot.scale[1] = scaleY;
    slot.scale[2] = scaleZ;
    g_layerEffects.push_back(slot);
    return static_cast<std::int32_t>(g_layerEffects.size());
}

void SetEffectOffset(std::int32_t handle, float x, float y) {
    if (LayerEffectSlot* slot = LayerEffect(handle)) {
        slot->offsetX = x;
        slot->offsetY = y;
    }
}

const LayerEffectSlot* FindLayerEffect(std::int32_t handle) { return LayerEffect(handle); }

void StopLayerEffect(std::int32_t handle) {
    // Nothing plays yet, so a stop ends the effect at once.
    if (LayerEffectSlot* slot = LayerEffect(handle)) {
        slot->stopping = true;
        slot->active = false;
    }
}

bool IsLayerEffectActive(std::int32_t handle) {
    const LayerEffectSlot* slot = LayerEffect(handle);
    return slot != nullptr && slot->active;
}

void ReleaseLayerEffect(std::int32_t handle) {
    if (LayerEffectSlot* slot = LayerEffect(handle)) slot->active = false;
}

const std::vector<LayerEffectSlot>& LayerEffectSlots() { return g_layerEffects; }
bool& PostEffectManagerActive() { return g_postEffectsActive; }

void UpdateEffectLayers(std::uint32_t /*mask*/, float /*timeStep*/) {}
void BuildEffectLayers(std::uint32_t /*mask*/) {}
void DrawEffectLayers(std::uint32_t /*mask*/) {}
void ReleaseRenderEffectData() {}

bool PrepareShadowMapParts(ShadowMapParts& parts) {
    if (g_faults.shadowMaps) return false;
    parts.sceneReady = true;
    parts.texturesReady = true;
    return true;
}

void ReleaseShadowMapParts(ShadowMapParts& parts) {
    parts.sceneReady = false;
    parts.texturesReady = false;
}

PlayRenderFaults& GetPlayRenderFaults() { return g_faults; }

CEffectSlot* CRenderManager::PlayEffectAt(int kind, const float* position, const float* direction, float scaleX,
                                          float scaleY, int owner) {
    (void)direction;  // nothing is drawn yet, so a direction changes nothing
    if (g_effectSlotsExhausted) return nullptr;
    // A slot whose effect has been stopped is free again once nobody else holds it.
    const auto free = std::find_if(g_effectSlots.begin(), g_effectSlots.end(),
                                   [](const CEffectSlot& s) { return !s.taken || (!s.active && !s.sharedOwner); });
    if (free == g_effectSlots.end()) return nullptr;
    CEffectSlot& slot = *free;
    slot = CEffectSlot{};
    slot.kind = kind;
    slot.owner = owner;
    slot.taken = true;
    slot.active = true;
    if (position != nullptr) std::copy(position, position + 3, slot.position);
    slot.scale[0] = scaleX;
    slot.scale[1] = scaleY;
    for (SEffectContainer& container : slot.containers) container.active = true;
    g_lastEffectSlot = &slot;
    return &slot;
}

CEffectSlot* CRenderManager::PlayEffect(int kind, const vhgl::S_MATRIX& at, CEffectSlot** keep, int owner) {
    const float position[3] = {at.m[3][0], at.m[3][1], at.m[3][2]};
    CEffectSlot* slot = PlayEffectAt(kind, position, nullptr, 1.0f, 1.0f, owner);
    if (keep != nullptr) *keep = slot;
    // A one-off effect: it would have ended by itself, so it holds no slot.
    if (keep == nullptr && slot != nullptr) slot->taken = false;
    return slot;
}

CEffectSlot* CRenderManager::PlayEffectColoured(int kind, const vhgl::S_MATRIX& block, const float colour[4]) {
    const float position[3] = {block.m[3][0], block.m[3][1], block.m[3][2]};
    CEffectSlot* slot = PlayEffectAt(kind, position, nullptr, 1.0f, 1.0f, 0);
    if (slot == nullptr) return nullptr;
    for (SEffectContainer& container : slot->containers) std::copy(colour, colour + 4, container.colour);
    return slot;
}

void CRenderManager::StopAllEffects() {
    for (CEffectSlot& slot : g_effectSlots) {
        if (slot.active) slot.Stop();
    }
}

void ReleaseEffectSlot(CEffectSlot*& slot) {
    if (slot == nullptr) return;
    if (slot->active) {
        if (!slot->stopMarked) slot->Stop();
        slot->stopMarked = true;
    }
    if (!slot->active) {
        slot->kind = kFreeEffectKind;
        slot->taken = false;
    }
    slot = nullptr;
}

void CEffectSlot::Stop() {
    active = false;
    for (SEffectContainer& container : containers) {
        container.active = false;
        container.updates = 0;
        container.lastFactor = 0.0f;
    }
}

void CEffectSlot::FadeOut() {
    fading = true;
    Stop();
}

void SetEffectSlotOpacity(CEffectSlot* slot, float opacity) {
    if (slot == nullptr) return;
    for (SEffectContainer& container : slot->containers) container.opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void UpdateEffectContainer(SEffectContainer& container, float factor) {
    container.lastFactor = factor;
    ++container.updates;
}

CEffectSlot* LastEffectSlot() { return g_lastEffectSlot; }
void SetEffectSlotsExhausted(bool exhausted) { g_effectSlotsExhausted = exhausted; }

vhgl::CShader* CreateEffectShader(const void* bytes, std::uint32_t size) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    if (device == nullptr || allocator == nullptr || bytes == nullptr) return nullptr;
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(bytes, 0, size)) return nullptr;
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, allocator, allocator);
    stream.Reset();
    if (file == nullptr) return nullptr;
    vhgl::CShader* shader = vhgl::CreateEffectShader(device, file, allocator);
    // The shader holds the library itself.
    (void)file->Release();
    return shader;
}
