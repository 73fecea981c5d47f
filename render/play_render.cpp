// The render side's parts for the strategy frame (provisional; see play_render.h).
#include "render/play_render.h"

namespace {

ViewHolder g_views;
PlayRenderFaults g_faults;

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
}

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
