// What the strategy frame asks of the render side: the shadow-map set's parts and the post-effect
// set-up.
//
// Provisional: until the render side is built nothing is drawn, so each call records only what
// its callers read back. Main thread only, except where the strategy frame's set-up job builds
// (the shadow-map set, the post effects, the first camera module) before the frame reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/view_set.h"

namespace vhgl {
class CShader;
struct S_DX9_GD_TEX_CTX;
}

// Every part of the render side back to its start (the tests' fresh start).
void ResetPlayRender();

// The render-target stack's pushes of render textures of the set and their pops, as
// "push 31 depth", "clear 31" and "pop".
void PushRenderTextureTarget(int texture, bool withDepth);
void ClearRenderTextureTarget(int texture);
void PopRenderTextureTarget();
[[nodiscard]] std::vector<std::string>& RenderTargetLog();
// The sprite texture of a render texture of the set (none until the render side makes them).
[[nodiscard]] const vhgl::S_DX9_GD_TEX_CTX* RenderTextureOfSet(int texture);

// ---------------------------------------------------------------------------------------------
// The shadow-map set's parts: a shadow camera and four shadow-scene coordinators

struct ShadowMapParts {
    float distance = 10000.0f;
    bool sceneReady = false;
    bool texturesReady = false;
};

// Sets up the scenes and, when there are none yet, the textures; false when it cannot.
[[nodiscard]] bool PrepareShadowMapParts(ShadowMapParts& parts);
void ReleaseShadowMapParts(ShadowMapParts& parts);

// ---------------------------------------------------------------------------------------------
// The post-effect manager's set-up

[[nodiscard]] bool SetupPostEffects();

// Test hook: the set-up steps above fail while set.
struct PlayRenderFaults {
    bool shadowMaps = false;
    bool postEffects = false;
};
[[nodiscard]] PlayRenderFaults& GetPlayRenderFaults();

// The render targets' graphics quality, which the settings switch while the render manager
// exists (the strategy frame marks it).
struct RenderTargetQuality {
    bool managerExists = false;
    int quality = -1;
    int switches = 0;
};
[[nodiscard]] RenderTargetQuality& GetRenderTargetQuality();
