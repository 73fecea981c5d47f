// The render side's parts for the strategy frame (provisional; see play_render.h).
#include "render/play_render.h"

namespace {

ViewHolder g_views;
PlayRenderFaults g_faults;
std::vector<LayerEffectSlot> g_layerEffects;
std::vector<std::string> g_targetLog;
bool g_postEffectsActive = false;

LayerEffectSlot* LayerEffect(std::int32_t handle) {
    if (handle <= 0 || static_cast<std::size_t>(handle) > g_layerEffects.size()) return nullptr;
    return &g_layerEffects[static_cast<std::size_t>(handle - 1)];
}

}  // namespace

ViewHolder& GetViewHolder() { return g_views; }

RenderTargetQuality& GetRenderTargetQuality() {
    static RenderTargetQuality quality;
    return quality;
}

void ResetPlayRender() {
    g_views = ViewHolder{};
    ClearMainCameraView();
    g_faults = PlayRenderFaults{};
    GetRenderTargetQuality() = RenderTargetQuality{};
    g_layerEffects.clear();
    g_targetLog.clear();
    g_postEffectsActive = false;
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

void PushRenderTextureTarget(int texture, bool withDepth) {
    g_targetLog.push_back("push " + std::to_string(texture) + (withDepth ? " depth" : ""));
}
void ClearRenderTextureTarget(int texture) { g_targetLog.push_back("clear " + std::to_string(texture)); }
void PopRenderTextureTarget() { g_targetLog.emplace_back("pop"); }
std::vector<std::string>& RenderTargetLog() { return g_targetLog; }
const vhgl::S_DX9_GD_TEX_CTX* RenderTextureOfSet(int /*texture*/) { return nullptr; }

void CreateViewModule(int kind) {
    if (kind < 0 || kind > 5) return;
    g_views.current = kind;
}

void DestroyViewModule() { g_views.current = kViewModuleNone; }

void StepViewModule() {
    if (g_views.current != kViewModuleNone) ++g_views.steps;
}

void ReenterViewModule() { g_views.reentry = false; }
void EnterBattleView() { ++g_views.battleEntries; }
void ReturnViewToMap() { ++g_views.mapReturns; }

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

bool SetupPostEffects() { return !g_faults.postEffects; }

PlayRenderFaults& GetPlayRenderFaults() { return g_faults; }

namespace {
bool g_hasCamera = false;
MainCameraView g_camera;
}  // namespace

bool GetMainCameraView(MainCameraView& out) {
    if (!g_hasCamera) return false;
    out = g_camera;
    return true;
}

void SetMainCameraView(const MainCameraView& view) {
    g_camera = view;
    g_hasCamera = true;
}

void ClearMainCameraView() { g_hasCamera = false; }
