// The render side back to its start (see play_render.h).
#include "render/play_render.h"

#include "render/provisional_display_lists.h"
#include "render/view_set.h"

void ResetPlayRender() {
    GetViewSet().Release();
    ResetDisplayLists();
    ClearScenePassLog();
    SetModelColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetSeasonCaptureTexture(nullptr);
    ResetMainView();
}
