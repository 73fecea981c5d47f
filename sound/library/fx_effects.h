// The device core's mixing effects: the level meter, the limiter, the parametric equaliser and
// the level detector. Each processes one float buffer in place once a pass.
#pragma once

#include <cstdint>

#include "sound/library/biquad.h"
#include "sound/library/fx_base.h"

namespace vhsl {

inline constexpr std::uint32_t kMeterChannels = 8;
inline constexpr std::uint32_t kMeterHistory = 30;

// What the level meter hands its client (68 bytes).
struct SLevelMeterResult {
    float peak[kMeterChannels] = {};
    float rms[kMeterChannels] = {};
    std::uint32_t channelCount = 0;
};
static_assert(sizeof(SLevelMeterResult) == 68);

// The limiter's parameters (20 bytes). slope is the share of the overshoot that remains (0
// limits hard, 1 or more turns reduction off); the threshold is in dB; attack is used while the
// gain falls and release while it rises (seconds); the output gain is a linear factor applied
// after the reduction.
struct SLimiterParameters {
    float slope = 1.0f;
    float threshold = 0.0f;
    float attackTime = 0.0f;
    float releaseTime = 0.0f;
    float outputGain = 1.0f;
};
static_assert(sizeof(SLimiterParameters) == 20);

inline constexpr std::uint32_t kEqualizerBands = 4;
// The equaliser's parameters (96 bytes): one coefficient record per band; a band whose enabled
// word is 0 is skipped.
struct SParamEqParameters {
    impl::CBiquadCoefficients bands[kEqualizerBands];
};
static_assert(sizeof(SParamEqParameters) == 96);

// The level detector's parameters (8 bytes): the threshold as a linear amplitude, and the hold
// reloaded while the signal is above it and lowered by 0.01 a pass.
struct SLevelDetectorParameters {
    float threshold = 0.0f;
    float holdValue = 0.0f;
};
static_assert(sizeof(SLevelDetectorParameters) == 8);

class CVhslFXLevelMeter final : public CVhslFXBase {
public:
    explicit CVhslFXLevelMeter(std::uint32_t processorWord);
    Result LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                          std::uint32_t outputCount, const platform::audio::LockParameters* outputs) override;
    void Process(std::uint32_t inputCount, const platform::audio::ProcessBuffer* inputs, std::uint32_t outputCount,
                 platform::audio::ProcessBuffer* outputs, bool enabled) override;
    // Also makes the next pass start a new peak hold.
    void GetParameters(void* parameters, std::uint32_t size) override;

    static const platform::audio::EffectRegistration kRegistration;

private:
    ~CVhslFXLevelMeter() override = default;
    float m_peakHold[kMeterChannels] = {};
    float m_history[kMeterHistory][kMeterChannels] = {};
    std::uint32_t m_writeIndex = 0;
    std::atomic<bool> m_reset{false};
};

class CVhslFXSimpleLimiter final : public CVhslFXBase {
public:
    // appliedGain, when given, receives the gain applied in every pass.
    CVhslFXSimpleLimiter(std::uint32_t processorWord, float* appliedGain);
    Result LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                          std::uint32_t outputCount, const platform::audio::LockParameters* outputs) override;
    void Process(std::uint32_t inputCount, const platform::audio::ProcessBuffer* inputs, std::uint32_t outputCount,
                 platform::audio::ProcessBuffer* outputs, bool enabled) override;

    [[nodiscard]] float CurrentGain() const { return m_gain; }
    static const platform::audio::EffectRegistration kRegistration;

private:
    ~CVhslFXSimpleLimiter() override = default;
    float m_gain = 1.0f;
    float* m_appliedGain;
};

class CVhslFXParamEQ final : public CVhslFXBase {
public:
    explicit CVhslFXParamEQ(std::uint32_t processorWord);
    Result LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                          std::uint32_t outputCount, const platform::audio::LockParameters* outputs) override;
    void Process(std::uint32_t inputCount, const platform::audio::ProcessBuffer* inputs, std::uint32_t outputCount,
                 platform::audio::ProcessBuffer* outputs, bool enabled) override;

    static const platform::audio::EffectRegistration kRegistration;

private:
    ~CVhslFXParamEQ() override = default;
    impl::CBiquadState m_bands[kEqualizerBands];
    impl::BiquadRoutine m_routine = nullptr;
};

class CVhslFXLevelDetector final : public CVhslFXBase {
public:
    // result, when given, receives the level while the signal is held and its negation once
    // released.
    CVhslFXLevelDetector(std::uint32_t processorWord, float* result);
    Result LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                          std::uint32_t outputCount, const platform::audio::LockParameters* outputs) override;
    void Process(std::uint32_t inputCount, const platform::audio::ProcessBuffer* inputs, std::uint32_t outputCount,
                 platform::audio::ProcessBuffer* outputs, bool enabled) override;

    static const platform::audio::EffectRegistration kRegistration;

private:
    ~CVhslFXLevelDetector() override = default;
    void Publish(float result);
    float m_hold = 0.0f;
    float* m_result;
};

}  // namespace vhsl
