// Particle value animators: the course of one float attribute of a particle (size, alpha, a colour
// channel, a speed factor) over the particle's time. Ramps (linear or smoothstep) between values,
// exponential approach toward a target, and sums and sequences of these; twelve kinds, each with
// a row of five operations. The attribute operators own the records and call them every step.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

// The record as it lies in the effect data; a kind reads only the parameters it names.
struct S_VALUE_ANIMATOR {
    std::uint32_t word0;
    std::uint8_t kind;  // 0-11
    std::uint8_t byte5[7];
    std::uint8_t prepared;  // kept by the owning operator
    std::uint8_t byte13[3];
    float p[7];
};
static_assert(offsetof(S_VALUE_ANIMATOR, kind) == 4);
static_assert(offsetof(S_VALUE_ANIMATOR, prepared) == 12);
static_assert(offsetof(S_VALUE_ANIMATOR, p) == 16);
static_assert(sizeof(S_VALUE_ANIMATOR) == 44);

inline constexpr int kValueAnimatorKinds = 12;

struct S_VALUE_ANIMATOR_OPS {
    // The new value from the current one at the particle's time t after a step of dt.
    float (*value)(const S_VALUE_ANIMATOR* animator, float current, float t, float dt);
    // The same with start values, targets and ramp values scaled by the particle's k.
    float (*scaledValue)(const S_VALUE_ANIMATOR* animator, float current, float t, float k, float dt);
    // Whether the value can still change visibly at time t.
    bool (*isActive)(const S_VALUE_ANIMATOR* animator, float t);
    void (*prepare)(S_VALUE_ANIMATOR* animator);
    void (*unprepare)(S_VALUE_ANIMATOR* animator);
};

// The row of a kind (0-11; not checked).
[[nodiscard]] const S_VALUE_ANIMATOR_OPS& ValueAnimatorOps(std::uint32_t kind);

}  // namespace vhgl
