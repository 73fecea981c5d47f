#include "engine/effect/value_animator.h"

#include <array>

namespace vhgl {

namespace {

constexpr float kVisible = 0.0011920929f;

using Animator = S_VALUE_ANIMATOR;

float Clamp(float x) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    return x;
}
float Smooth(float s) { return (3.0f - 2.0f * s) * s * s; }
float Linear(float s) { return s; }
// One implicit step of exponential approach over the time h.
float Approach(float a, float target, float rate, float h) { return (a - target) / (rate * h + 1.0f) + target; }
float Ramp(const Animator* a, int i, float t) { return Clamp(a->p[i + 1] * t + a->p[i]); }

// A phase starting at time s begins in the step in which s falls: then the start value replaces
// the current one, and the phase's approach runs over the part of the step after s. True when the
// phase has not started yet (the start value is the result).
bool EnterPhase(float s, float start, float t, float& current, float& dt) {
    const float h = t - s;
    if (dt >= h) {
        current = start;
        if (h <= 0.0f) return true;
        dt = h;
    }
    return false;
}

// --- ramps: the current value and the step do not matter ------------------------------------

template <float (*kShape)(float)>
float OneRamp(const Animator* a, float, float t, float k, float) {
    return (a->p[2] + a->p[3] * kShape(Ramp(a, 0, t))) * k;
}
template <float (*kFirst)(float), float (*kSecond)(float)>
float TwoRamps(const Animator* a, float, float t, float k, float) {
    return (a->p[4] + a->p[5] * kFirst(Ramp(a, 0, t)) + a->p[6] * kSecond(Ramp(a, 2, t))) * k;
}
bool OneRampActive(const Animator* a, float t) { return a->p[1] * t + a->p[0] < 1.0f || a->p[2] + a->p[3] > kVisible; }
bool TwoRampsActive(const Animator* a, float t) {
    return a->p[3] * t + a->p[2] < 1.0f || a->p[4] + a->p[5] + a->p[6] > kVisible;
}

// --- approaches ---------------------------------------------------------------------------------

// From p0: start at p2, toward p3 at rate p1.
float ApproachFrom(const Animator* a, float current, float t, float k, float dt) {
    if (EnterPhase(a->p[0], a->p[2] * k, t, current, dt)) return current;
    return Approach(current, a->p[3] * k, a->p[1], dt);
}
bool ApproachFromActive(const Animator* a, float t) { return t < 8.0f / a->p[1] + a->p[0] || a->p[3] > kVisible; }

// Until p2 the ramp p4 + p5 r(p0, p1); from p2 toward p6 at rate p3.
template <float (*kShape)(float)>
float RampThenApproach(const Animator* a, float current, float t, float k, float dt) {
    const float ramp = (a->p[4] + a->p[5] * kShape(Ramp(a, 0, t))) * k;
    if (EnterPhase(a->p[2], ramp, t, current, dt)) return current;
    return Approach(current, a->p[6] * k, a->p[3], dt);
}
bool SecondPhaseActive(const Animator* a, float t) { return t < 8.0f / a->p[3] + a->p[2] || a->p[6] > kVisible; }

// Until p0 the start value p4; then p5 + p6 min(p3 t + p2, 1) while that is above 0, otherwise
// toward p5 at rate p1.
template <float (*kShape)(float)>
float HoldThenRamp(const Animator* a, float current, float t, float k, float dt) {
    if (EnterPhase(a->p[0], a->p[4] * k, t, current, dt)) return current;
    const float s = a->p[3] * t + a->p[2];
    if (s > 0.0f) return (a->p[5] + a->p[6] * kShape(s < 1.0f ? s : 1.0f)) * k;
    return Approach(current, a->p[5] * k, a->p[1], dt);
}

// From p0: start at p4, toward p5 at rate p1; from p2 toward p6 at rate p3.
float TwoApproaches(const Animator* a, float current, float t, float k, float dt) {
    if (EnterPhase(a->p[0], a->p[4] * k, t, current, dt)) return current;
    const float h = t - a->p[2];
    if (dt >= h) {
        current = Approach(current, a->p[5] * k, a->p[1], dt);
        if (h <= 0.0f) return current;
        dt = h;
    }
    return Approach(current, a->p[6] * k, a->p[3], dt);
}

template <float (*kScaled)(const Animator*, float, float, float, float)>
float Unscaled(const Animator* a, float current, float t, float dt) {
    return kScaled(a, current, t, 1.0f, dt);
}

void Nothing(Animator*) {}

template <float (*kScaled)(const Animator*, float, float, float, float), bool (*kActive)(const Animator*, float)>
constexpr S_VALUE_ANIMATOR_OPS Row() {
    return {Unscaled<kScaled>, kScaled, kActive, Nothing, Nothing};
}

constexpr std::array<S_VALUE_ANIMATOR_OPS, kValueAnimatorKinds> kRows = {
    Row<OneRamp<Linear>, OneRampActive>(),
    Row<ApproachFrom, ApproachFromActive>(),
    Row<OneRamp<Smooth>, OneRampActive>(),
    Row<TwoRamps<Linear, Linear>, TwoRampsActive>(),
    Row<RampThenApproach<Linear>, SecondPhaseActive>(),
    Row<TwoRamps<Linear, Smooth>, TwoRampsActive>(),
    Row<HoldThenRamp<Linear>, TwoRampsActive>(),
    Row<TwoApproaches, SecondPhaseActive>(),
    Row<HoldThenRamp<Smooth>, TwoRampsActive>(),
    Row<TwoRamps<Smooth, Linear>, TwoRampsActive>(),
    Row<RampThenApproach<Smooth>, SecondPhaseActive>(),
    Row<TwoRamps<Smooth, Smooth>, TwoRampsActive>(),
};

}  // namespace

const S_VALUE_ANIMATOR_OPS& ValueAnimatorOps(std::uint32_t kind) { return kRows[kind]; }

}  // namespace vhgl
