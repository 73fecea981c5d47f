// The stage's current-shader slot and its switch, the least the stage's draw code asks of the
// scene's. The engine's scene keeps a slot of its own (vhgl::CScene::activeShader, dropped when a
// pass ends or a pass shader changes) that nothing sets yet; this one is cleared only by the
// stage. The two become one when the stage switches shaders through its scene.
#pragma once

namespace vhgl {
class CShader;
}  // namespace vhgl

// The shader the scene draws with now (none at the start and after the passes' clean-up).
[[nodiscard]] vhgl::CShader*& CurrentSceneShader();
// Makes the shader current: the one before drops its state (unless it is the same), the new one
// runs its pre-draw; none only drops the one before.
void SelectShader(vhgl::CShader* shader);
