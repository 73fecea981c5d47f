// The fade ramp of a stream engine: a value moving from a start to an end over a duration along
// one of four curves.
#pragma once

#include <cstdint>

namespace vhsl {

inline constexpr std::uint32_t kCurveLinear = 1;
inline constexpr std::uint32_t kCurveSine = 2;
inline constexpr std::uint32_t kCurveSquare = 3;
inline constexpr std::uint32_t kCurveS = 4;

// The curve's value at u in [0, 1]; an unknown curve is linear.
[[nodiscard]] float RampCurve(std::uint32_t curve, float u);

struct SCurvedRamp {
    std::uint32_t timeNumerator = 1;    // set by the owner
    std::uint32_t timeDenominator = 1;  // set by the owner
    std::uint32_t curve = kCurveLinear;
    float duration = 0.0f;  // 0: idle
    std::uint32_t startTime = 0;
    std::uint32_t elapsed = 0;
    float startValue = 0.0f;
    float endValue = 0.0f;
    float value = 0.0f;
    bool startPending = false;  // the owner sets the start time and clears it when the ramp begins
    bool accumulate = false;    // StepRamp's time is a step, not a clock

    void StartRamp(std::uint32_t durationMs, float from, float to, std::uint32_t curveKind);
    void SetRampCurve(std::uint32_t curveKind);
    // True when the value changed.
    bool StepRamp(std::uint32_t time);
};

}  // namespace vhsl
