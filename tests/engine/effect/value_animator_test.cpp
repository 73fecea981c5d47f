// Particle value animators: each kind stepped over a particle's time, the value carried from step
// to step as the attribute operators carry it, and the active tests.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/value_animator.h"

namespace {

using vhgl::S_VALUE_ANIMATOR;

S_VALUE_ANIMATOR Animator(std::uint8_t kind, std::vector<float> p) {
    S_VALUE_ANIMATOR a{};
    a.kind = kind;
    for (std::size_t i = 0; i < p.size(); ++i) a.p[i] = p[i];
    return a;
}

TEST(ValueAnimators, EveryKindHasItsRow) {
    for (std::uint32_t kind = 0; kind < vhgl::kValueAnimatorKinds; ++kind) {
        const vhgl::S_VALUE_ANIMATOR_OPS& ops = vhgl::ValueAnimatorOps(kind);
        EXPECT_NE(ops.value, nullptr);
        EXPECT_NE(ops.scaledValue, nullptr);
        EXPECT_NE(ops.isActive, nullptr);
        EXPECT_NE(ops.prepare, nullptr);
        EXPECT_NE(ops.unprepare, nullptr);
    }
}

struct Step {
    float t;
    float dt;
    float expected;
};

TEST(ValueAnimators, CoursesStepByStep) {
    const struct {
        const char* name;
        S_VALUE_ANIMATOR animator;
        float k;  // 1 steps the plain value, others the scaled one
        float start;
        std::vector<Step> steps;
    } cases[] = {
        {"linear ramp from 1 to 0 over two seconds", Animator(0, {0, 0.5f, 1, -1}), 1, 0,
         {{0, 0.1f, 1}, {1, 0.1f, 0.5f}, {2, 0.1f, 0}, {3, 0.1f, 0}}},
        {"the same scaled by 3", Animator(0, {0, 0.5f, 1, -1}), 3, 0, {{1, 0.1f, 1.5f}}},
        {"smoothstep ramp", Animator(2, {0, 1, 0, 1}), 1, 0, {{0.25f, 0.1f, 0.15625f}, {0.5f, 0.1f, 0.5f}}},
        {"two ramps at full", Animator(3, {1, 0, 1, 0, 0, 1, 1}), 1, 0, {{0.5f, 0.1f, 2}}},
        {"ramp and smoothstep", Animator(5, {0, 1, 0, 1, 1, 1, 1}), 1, 0, {{0.25f, 0.1f, 1.40625f}}},
        {"smoothstep and ramp", Animator(9, {0, 1, 0, 1, 1, 1, 1}), 1, 0, {{0.25f, 0.1f, 1.40625f}}},
        {"two smoothsteps", Animator(11, {0, 1, 0, 1, 0, 1, 1}), 1, 0, {{0.25f, 0.1f, 0.3125f}}},
        // 10 until t = 1, then halving toward 0 at rate 1 over the part of the step after 1.
        {"approach from time 1", Animator(1, {1, 1, 10, 0}), 1, 0,
         {{0.25f, 0.25f, 10}, {0.75f, 0.5f, 10}, {1.25f, 0.5f, 8}, {1.75f, 0.5f, 8.0f / 1.5f}}},
        {"the same scaled by 2", Animator(1, {1, 1, 10, 0}), 2, 0, {{0.75f, 0.5f, 20}, {1.25f, 0.5f, 16}}},
        // The ramp t until t = 1, then toward 0 at rate 1.
        {"ramp then approach", Animator(4, {0, 1, 1, 1, 0, 1, 0}), 1, 0,
         {{0.5f, 0.5f, 0.5f}, {1.5f, 1.0f, 1.0f / 1.5f}, {2.5f, 1.0f, 1.0f / 3.0f}}},
        {"smoothstep then approach", Animator(10, {0, 1, 1, 1, 0, 1, 0}), 1, 0, {{0.25f, 0.25f, 0.15625f}}},
        // Held at 3 until t = 1, then 1 + 2 min(2 - t, 1) while 2 - t > 0, then toward 1.
        {"hold then ramp", Animator(6, {1, 1, 2, -1, 3, 1, 2}), 1, 0,
         {{0.5f, 0.5f, 3}, {1.5f, 1.0f, 2}, {3.0f, 1.0f, 1.0f + (2.0f - 1.0f) / 2.0f}}},
        {"hold then smoothstep", Animator(8, {1, 1, 2, -1, 3, 1, 2}), 1, 0, {{1.75f, 1.0f, 1.3125f}}},
        // 10 from t = 1 toward 0; from t = 2 toward 5.
        {"two approaches", Animator(7, {1, 1, 2, 1, 10, 0, 5}), 1, 0,
         {{0.5f, 0.5f, 10}, {1.5f, 0.5f, 10.0f / 1.5f}, {2.5f, 1.0f, (10.0f / 3.0f - 5.0f) / 1.5f + 5.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const vhgl::S_VALUE_ANIMATOR_OPS& ops = vhgl::ValueAnimatorOps(c.animator.kind);
        float current = c.start;
        for (const Step& s : c.steps) {
            current = c.k == 1.0f ? ops.value(&c.animator, current, s.t, s.dt)
                                  : ops.scaledValue(&c.animator, current, s.t, c.k, s.dt);
            EXPECT_NEAR(current, s.expected, 2e-6f) << "t " << s.t;
        }
    }
}

TEST(ValueAnimators, ActiveWhileTheValueCanStillChange) {
    const struct {
        S_VALUE_ANIMATOR animator;
        float t;
        bool active;
    } cases[] = {
        {Animator(0, {0, 0.5f, 1, -1}), 1.9f, true},
        {Animator(0, {0, 0.5f, 1, -1}), 2.0f, false},  // the end value 0 is not above the threshold
        {Animator(0, {0, 0.5f, 0, 1}), 5.0f, true},    // ends visible
        {Animator(3, {0, 1, 0, 0.5f, 0, 0, 0}), 1.9f, true},
        {Animator(3, {0, 1, 0, 0.5f, 0, 0, 0}), 2.0f, false},
        {Animator(1, {1, 1, 10, 0}), 8.9f, true},
        {Animator(1, {1, 1, 10, 0}), 9.0f, false},
        {Animator(1, {1, 0, 10, 0}), 1e30f, true},  // a zero rate: 8 / 0 is an infinite bound
        {Animator(4, {0, 1, 1, 2, 0, 1, 0}), 4.9f, true},
        {Animator(7, {0, 1, 1, 2, 0, 1, 0}), 5.0f, false},
        {Animator(6, {1, 1, 2, -1, 0, 0, 0}), 1.5f, true},
        {Animator(8, {1, 1, 2, -1, 0, 0, 0}), 1.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vhgl::ValueAnimatorOps(c.animator.kind).isActive(&c.animator, c.t), c.active)
            << "kind " << int{c.animator.kind} << " t " << c.t;
    }
}

}  // namespace
