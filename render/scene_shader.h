// The scene's current shader. A scene keeps the shader it draws with now (vhgl::CScene::
// activeShader) and drops its state when a pass ends, when a pass shader changes and when a pass
// target is detached; the game's draw code switches shaders through that slot, so that a draw of
// the next pass starts with no shader of the one before still active.
#pragma once

namespace vhgl {
class CScene;
class CShader;
}  // namespace vhgl

// Makes the shader the scene's current one: the one before drops its state (unless it is the
// same), the new one runs its pre-draw; none only drops the one before.
void SelectShader(vhgl::CScene& scene, vhgl::CShader* shader);
// The same on the view set's scene, the one every 3-D drawing of the game shares; nothing without
// a scene (there is none before the graphics start).
void SelectViewShader(vhgl::CShader* shader);
// The view set's scene forgets its current shader without dropping its state (the tests' fresh
// start: the shader of a test before may be gone).
void ForgetViewShader();
