// The scene's current shader.
#include "render/scene_shader.h"

#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "render/view_set.h"

void SelectShader(vhgl::CScene& scene, vhgl::CShader* shader) {
    // The old shader is dropped before the slot is overwritten, since afterwards nothing here
    // could reach it. Selecting the current shader again skips this step but still runs Activate.
    if (scene.activeShader != nullptr && scene.activeShader != shader) scene.activeShader->Deactivate();
    scene.activeShader = shader;
    if (shader != nullptr) (void)shader->Activate();
}

void SelectViewShader(vhgl::CShader* shader) {
    if (vhgl::CScene* scene = GetViewSet().scene; scene != nullptr) SelectShader(*scene, shader);
}

void ForgetViewShader() {
    if (vhgl::CScene* scene = GetViewSet().scene; scene != nullptr) scene->activeShader = nullptr;
}
