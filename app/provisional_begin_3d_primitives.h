// Stand-in until the graphics device's 3-D primitive path is built.
// The switch of the 2-D batch between screen pixels and a 3-D view: it flushes what is pending
// and nothing more for now, so primitives keep drawing in screen pixels.
#pragma once

#include "engine/system/math_types.h"

namespace vhgl {
class CDX9GraphicsDevice;
}

void Begin3DPrimitives(vhgl::CDX9GraphicsDevice* device, const vhgl::S_MATRIX& view, const vhgl::S_MATRIX& projection);
// Back to the 2-D batch's own state.
void End3DPrimitives(vhgl::CDX9GraphicsDevice* device);
