// What the effect parts see of a display list and of its camera while they register their
// visible particles: the list's registration interface (a draw item with its depth) and the two
// matrices of the effect camera they cull with, at the places the camera keeps them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class IEffectEngine {
public:
    IEffectEngine() = default;
    IEffectEngine(const IEffectEngine&) = delete;
    IEffectEngine& operator=(const IEffectEngine&) = delete;
    // Slot 0.
    virtual ~IEffectEngine();
    // Slot 1: a draw item (a primitive record) with its depth; the third argument is not read.
    virtual void Register(const void* item, float depth, std::uintptr_t unused) = 0;
};

// The effect camera as the parts read it: the depth-normalised projection and the cull matrix
// (view x projection, row vectors), after the camera's own fields.
struct S_EFFECT_CAMERA {
    std::uint8_t cameraFields[0x158];
    S_MATRIX projection;
    S_MATRIX cull;
};
static_assert(offsetof(S_EFFECT_CAMERA, projection) == 0x158);
static_assert(offsetof(S_EFFECT_CAMERA, cull) == 0x198);

}  // namespace vhgl
