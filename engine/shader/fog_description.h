// Filling a scene pass's fog description from its parts.
#pragma once

#include "engine/shader/shader_state_manager.h"

namespace vhgl {

// The fog description of kind 4 with the given distances, colours and blend factor: the first
// colour (with its fourth component) goes to `color`, the second to `color2`; the scattering terms
// and the middle distance are cleared.
void InitFogDescription(S_FOG_PARAM& fog, float start, float end, const float secondColor[3], const float firstColor[3],
                        float secondAlpha, float firstAlpha, float factor);

}  // namespace vhgl
