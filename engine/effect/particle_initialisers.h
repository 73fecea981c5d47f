// The first values that depend on the layout of an element's particle record: pattern number,
// frame-animation start and start colour, chosen by the argument of attribute-program kind 0, and
// the matching timer resets at restart. The sprite layouts (0 and 1) exist; the others belong to
// element kinds still to come.
#pragma once

#include <cstdint>

namespace vhgl {

struct S_EFFECT_ELEMENT;
struct S_SPAWN_REQUEST;

void RunBirthInitialiser(int layout, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void RunRestartTimerReset(int layout, S_EFFECT_ELEMENT* element, std::uint8_t* particle);

// d[2], d[1], d[0], d[3] = s[...] times the emitter's red, green, blue and alpha multipliers,
// each clamped to 0-255.
void StartColour(std::uint8_t* destination, const std::uint8_t* source, const S_SPAWN_REQUEST& request);

// The mesh layout's choices from a table of n floats: the weighted index of x (-1 for none), and
// the value of the bucket x falls in (0 for the first).
[[nodiscard]] int PickWeightedIndex(const float* weights, int n, float x);
[[nodiscard]] float PickBucketValue(const float* weights, int n, float x);

// The bytes a layout writes (from the particle's fields at 0x20): 0 for a layout that is refused
// at load, -1 for one that writes nothing.
[[nodiscard]] std::int32_t InitialiserExtent(int layout);

}  // namespace vhgl
