// The stage's current-shader slot.
#include "render/provisional_scene_shader.h"

#include "engine/shader/shader.h"

vhgl::CShader*& CurrentSceneShader() {
    static vhgl::CShader* current = nullptr;
    return current;
}

void SelectShader(vhgl::CShader* shader) {
    vhgl::CShader*& current = CurrentSceneShader();
    if (current != nullptr && current != shader) current->Deactivate();
    current = shader;
    // Selecting the shader already in the slot runs its Activate again with no Deactivate between,
    // and the result of Activate is dropped.
    if (shader != nullptr) (void)shader->Activate();
}
