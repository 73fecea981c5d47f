/*
 * Builds a fog record by clearing it and then writing the given parts, so fields not named below
 * end up zero.
 */
#include "engine/shader/fog_description.h"

#include <cstring>

namespace vhgl {

void InitFogDescription(S_FOG_PARAM& fog, float start, float end, const float secondColor[3], const float firstColor[3],
                        float secondAlpha, float firstAlpha, float factor) {
    std::memset(&fog, 0, sizeof fog);
    fog.mode = 4;
    fog.start = start;
    fog.end = end;
    // Three floats are read from each colour array; the fourth comes separately.
    std::memcpy(fog.color, firstColor, 3 * sizeof(float));
    fog.color[3] = firstAlpha;
    std::memcpy(fog.color2, secondColor, 3 * sizeof(float));
    fog.color2[3] = secondAlpha;
    fog.blend = factor;
}

}  // namespace vhgl
