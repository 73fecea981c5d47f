/*
 * Moves a fade value from start to end: StartRamp arms it, the owner clears startPending, and
 * StepRamp turns time into a fraction for RampCurve.
 */
#include "sound/library/curved_ramp.h"

#include <cmath>

namespace vhsl {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;

std::uint32_t KnownCurve(std::uint32_t curve) {
    return curve >= kCurveLinear && curve <= kCurveS ? curve : kCurveLinear;
}

}  // namespace

float RampCurve(std::uint32_t curve, float u) {
    switch (KnownCurve(curve)) {
        case kCurveSine: return std::sin(u * kHalfPi);
        case kCurveSquare: return u * u;
        case kCurveS: return (std::sin((u - 0.5f) * kPi) + 1.0f) / 2.0f;
        default: return u;
    }
}

void SCurvedRamp::StartRamp(std::uint32_t durationMs, float from, float to, std::uint32_t curveKind) {
    startPending = true;
    startValue = from;
    endValue = to;
    // A zero duration jumps to the end value, and StepRamp then stays idle.
    value = durationMs != 0 ? from : to;
    curve = KnownCurve(curveKind);
    elapsed = 0;
    duration = static_cast<float>(durationMs);
}

void SCurvedRamp::SetRampCurve(std::uint32_t curveKind) {
    curve = KnownCurve(curveKind);
}

bool SCurvedRamp::StepRamp(std::uint32_t time) {
    if (!(duration > 0.0f) || startPending) return false;
    elapsed = accumulate ? elapsed + time : time - startTime;
    // With 1000 / 48000, 24000 elapsed samples give 500 ms. The 64-bit product avoids overflow; a
    // zero denominator ends the ramp.
    const float x = timeDenominator != 0
                        ? static_cast<float>(std::uint64_t{timeNumerator} * elapsed / timeDenominator)
                        : duration;
    const float before = value;
    if (x < duration) {
        const float u = x / duration;
        if (startValue <= endValue) {
            value = startValue + RampCurve(curve, u) * (endValue - startValue);
        } else {
            // A falling ramp plays the rising curve backwards: square from 1 to 0 gives 0.5625 at
            // u = 0.25.
            value = endValue + RampCurve(curve, 1.0f - u) * (startValue - endValue);
        }
    } else {
        value = endValue;
        duration = 0.0f;
    }
    return value != before;
}

}  // namespace vhsl
