// Stand-in until the 3-D frame is built: the scene's current-shader slot and its switch, the
// least the stage's draw code asks of them.
#pragma once

namespace vhgl {
class CShader;
}  // namespace vhgl

// The shader the scene draws with now (none at the start and after the passes' clean-up).
[[nodiscard]] vhgl::CShader*& CurrentSceneShader();
// Makes the shader current: the one before drops its state (unless it is the same), the new one
// runs its pre-draw; none only drops the one before.
void SelectShader(vhgl::CShader* shader);
