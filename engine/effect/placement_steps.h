// Where a new particle stands and how fast it moves: the placement, velocity and offset steps of
// the attribute programs, from the emitter's placement matrix, the spawn position and the frame
// the particle is born in. Placement also re-derives a restarted particle's world position from
// its local one and the frame's current pose. The position variants (0, 1, 5, 6, 7) exist; the
// matrix variants come with the element kinds that carry world matrices.
#pragma once

#include <cstdint>

namespace vhgl {

struct S_EFFECT_ELEMENT;
struct S_SPAWN_REQUEST;

void PlaceAtBirth(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void PlaceAtRestart(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle);
void StartVelocity(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void StartOffset(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);

// The fields a placement variant writes, as attribute slots (-1 ends the list).
struct S_PLACEMENT_FIELDS {
    int fields[3];
};
[[nodiscard]] S_PLACEMENT_FIELDS PlacementFields(int variant);

}  // namespace vhgl
