// Where a new particle stands and how fast it moves: the placement, velocity and offset steps of
// the attribute programs, from the emitter's placement matrix, the spawn position and the frame
// the particle is born in. Placement also re-derives a restarted particle's world position from
// its local one and the frame's current pose; the template values that scale with the emitter's
// rate, timer clears, frame scales and bases are the other birth steps here.
#pragma once

#include <cstdint>

namespace vhgl {

struct S_EFFECT_ELEMENT;
struct S_SPAWN_REQUEST;

inline constexpr int kPlacementVariantCount = 16;

void PlaceAtBirth(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void PlaceAtRestart(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle);
void StartVelocity(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void StartOffset(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);

// Kinds 6-9: the rate-scaled template store (0-4), kind 7's displacement, kind 8's acceleration.
void StoreScaledTemplate(int kind, int store, S_EFFECT_ELEMENT* element, std::uint8_t* particle,
                         const S_SPAWN_REQUEST& request);
// Kind 16 (0-2), kind 18 (0-3), kind 19 (0-1).
void ClearTimers(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle);
void ScaleByFrame(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void StoreBasis(int variant, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);

// The fields a placement variant writes, as attribute slots (-1 ends the list).
struct S_PLACEMENT_FIELDS {
    int fields[4];
};
[[nodiscard]] S_PLACEMENT_FIELDS PlacementFields(int variant);

}  // namespace vhgl
