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
std::vector<std::string> g_targetLog;

}  // namespace

RenderTargetQuality& GetRenderTargetQuality() {
    static RenderTargetQuality quality;
    return quality;
}

void ResetPlayRender() {
    GetViewSet().Release();
    ResetDisplayLists();
    ClearScenePassLog();
    SetModelColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetSeasonCaptureTexture(nullptr);
    ResetMainView();
    g_faults = PlayRenderFaults{};
    GetRenderTargetQuality() = RenderTargetQuality{};
    g_targetLog.clear();
}

void PushRenderTextureTarget(int texture, bool withDepth) {
    g_targetLog.push_back("push " + std::to_string(texture) + (withDepth ? " depth" : ""));
}
void ClearRenderTextureTarget(int texture) { g_targetLog.push_back("clear " + std::to_string(texture)); }
void PopRenderTextureTarget() { g_targetLog.emplace_back("pop"); }
std::vector<std::string>& RenderTargetLog() { return g_targetLog; }
const vhgl::S_DX9_GD_TEX_CTX* RenderTextureOfSet(int /*texture*/) { return nullptr; }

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
