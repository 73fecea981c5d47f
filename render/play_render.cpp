// The render side's parts for the strategy frame (provisional; see play_render.h).
#include "render/play_render.h"

#include "render/provisional_display_lists.h"
#include "render/view_set.h"

namespace {

PlayRenderFaults g_faults;

}  // namespace

void ResetPlayRender() {
    GetViewSet().Release();
    ResetDisplayLists();
    ClearScenePassLog();
    SetModelColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetSeasonCaptureTexture(nullptr);
    ResetMainView();
    g_faults = PlayRenderFaults{};
}

bool SetupPostEffects() { return !g_faults.postEffects; }

PlayRenderFaults& GetPlayRenderFaults() { return g_faults; }
