// The first values that depend on the layout of an element's particle record: pattern number,
// frame-animation start and start colour, chosen by the argument of attribute-program kind 0, and
// the matching timer resets at restart. The sprite, history-ring, trail-without-animation and
// chain-link layouts (0, 1, 2, 4, 8) exist; trails, ribbons, meshes and attached particles (3, 5,
// 6, 7) read records of element kinds still to come and are refused at load.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_EFFECT_ELEMENT;
struct S_SPAWN_REQUEST;

// Arguments 0-10 of kind 0: the nine layouts, then two that do nothing.
inline constexpr int kInitialiserCount = 11;

void RunBirthInitialiser(int layout, S_EFFECT_ELEMENT* element, std::uint8_t* particle, const S_SPAWN_REQUEST& request);
void RunRestartTimerReset(int layout, S_EFFECT_ELEMENT* element, std::uint8_t* particle);

// d[2], d[1], d[0], d[3] = s[...] times the emitter's red, green, blue and alpha multipliers,
// each clamped to 0-255.
void StartColour(std::uint8_t* destination, const std::uint8_t* source, const S_SPAWN_REQUEST& request);

// The mesh layout's choices from a table of n floats: the weighted index of x (-1 for none), and
// the value of the bucket x falls in (0 for the first).
[[nodiscard]] int PickWeightedIndex(const float* weights, int n, float x);
[[nodiscard]] float PickBucketValue(const float* weights, int n, float x);

// Layout 2: the value at 0x140, the template's count of history entries (as many as the particle
// has room for) and each entry's first float twice, the attachment frame at 0x60 at rest. 1.
int InitParticleHistory(S_EFFECT_ELEMENT* element, std::uint8_t* particle, const std::uint8_t* particleTemplate,
                        float value);
// An attachment frame embedded in a particle: its initial state (a matrix copy at the identity,
// written field by field up to its first host), and set to a fixed world matrix.
void InitEmbeddedFrame(std::uint8_t* frame);
void InitFrameRecord(std::uint8_t* frame, const S_MATRIX& matrix);
// The mesh layout's scale s = f x 2^e: the byte (f x 2 - 1) x 255 and the word e + 128.
void MeshScale(float scale, std::uint8_t* mantissa, std::uint32_t* exponent);

// The bytes a layout writes (from the particle's fields at 0x20): 0 for a layout that is refused
// at load, -1 for one that writes nothing.
[[nodiscard]] std::int32_t InitialiserExtent(int layout);

}  // namespace vhgl
