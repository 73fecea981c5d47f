// Particle volume tests: an emitter shape placed in an attachment frame against which every
// particle of an element is tested in its step. Five kinds: kill those outside, keep the answer
// in one of two flag bits, restart those that leave, or fold those that left back in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/attach_frame.h"
#include "engine/effect/emitter_shape.h"

namespace vhgl {

struct S_EFFECT_ELEMENT;

inline constexpr int kVolumeTestKindCount = 5;

struct S_VOLUME_TEST {
    std::uint32_t size;
    std::uint32_t kind;      // 0-4
    std::uint32_t stepMask;  // 0: every step; else steps where (counter AND mask) = 0
    std::uint32_t word12;
    S_ATTACH_FRAME frame;
    S_MATRIX frameToTest;
    S_MATRIX worldToTest;  // run time: frame inverse x frameToTest
    S_EMITTER_SHAPE shape;
};
static_assert(offsetof(S_VOLUME_TEST, frame) == 16);
static_assert(offsetof(S_VOLUME_TEST, frameToTest) == 256);
static_assert(offsetof(S_VOLUME_TEST, worldToTest) == 320);
static_assert(offsetof(S_VOLUME_TEST, shape) == 384);

using VolumeTestAction = void (*)(S_VOLUME_TEST* test, S_EFFECT_ELEMENT* element, std::uint8_t* particle,
                                  const S_VECTOR4& local);
extern const VolumeTestAction g_VolumeTestActions[kVolumeTestKindCount];

void InitVolumeTest(S_VOLUME_TEST* test, const CEffectContainer* container);
void StepVolumeTestFrame(S_VOLUME_TEST* test, const CEffectContainer* container, float dt);
void ApplyVolumeTest(S_VOLUME_TEST* test, S_EFFECT_ELEMENT* element, std::uint8_t* particle);

// The inverse of a matrix whose rows 0-2 are mutually orthogonal.
[[nodiscard]] S_MATRIX InvertOrthogonalRows(const S_MATRIX& m);

// A record of `available` bytes: a kind of 0-4, its frame a two-node frame with no hosts yet, its
// shape sound and inside the record.
[[nodiscard]] bool CheckVolumeTest(const std::uint8_t* record, std::size_t available);

}  // namespace vhgl
