// The level meter, limiter, equaliser and level detector, pass by pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/library/fx_effects.h"
#include "sound/library/sound_params.h"

namespace {

using namespace platform::audio;

// Locks an effect for float at 48 kHz and feeds it passes.
template <class Effect>
struct Fixture {
    Fixture(Effect* e, std::uint32_t channels) : effect(e), channels(channels) {
        format = MakeExtensibleFloatFormat(static_cast<std::uint16_t>(channels), 48000);
        const LockParameters lock{&format.format, 480};
        EXPECT_EQ(effect->LockForProcess(1, &lock, 1, &lock), kOk);
    }
    ~Fixture() { effect->Release(); }
    std::vector<float> Pass(float value, bool enabled = true, bool valid = true) {
        std::vector<float> samples(480 * channels, value);
        ProcessBuffer buffer{samples.data(), valid ? BufferFlags::Valid : BufferFlags::Silent, 480};
        effect->Process(1, &buffer, 1, &buffer, enabled);
        return samples;
    }
    Effect* effect;
    std::uint32_t channels;
    WaveFormatExtensible format;
};

TEST(LevelMeter, RmsOverThirtyPassesAndAReadStartsANewPeakHold) {
    Fixture f(new vhsl::CVhslFXLevelMeter(vhsl::kProcessorSse2), 2);
    vhsl::SLevelMeterResult result;
    f.Pass(0.0f);
    // A full-scale square wave: every sample at magnitude 1.
    std::vector<float> square(960);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 2) % 2 == 0 ? 1.0f : -1.0f;
    ProcessBuffer buffer{square.data(), BufferFlags::Valid, 480};
    f.effect->Process(1, &buffer, 1, &buffer, true);
    f.effect->GetParameters(&result, sizeof result);
    EXPECT_EQ(result.peak[0], 1.0f);
    EXPECT_NEAR(result.rms[0], 0.1826f, 1e-4f);
    EXPECT_EQ(result.channelCount, 2u);
    for (int pass = 1; pass < 30; ++pass) f.effect->Process(1, &buffer, 1, &buffer, true);
    f.effect->GetParameters(&result, sizeof result);
    EXPECT_NEAR(result.rms[1], 1.0f, 1e-5f);
    // That read reset the hold: a quiet pass now shows its own peak.
    f.Pass(0.25f);
    f.effect->GetParameters(&result, sizeof result);
    EXPECT_EQ(result.peak[0], 0.25f);
    // Without a read between them, the louder pass's peak is held.
    f.Pass(0.5f);
    f.Pass(0.125f);
    f.effect->GetParameters(&result, sizeof result);
    EXPECT_EQ(result.peak[0], 0.5f);
    // Disabled, nothing is measured.
    f.Pass(0.9f, false);
    f.effect->GetParameters(&result, sizeof result);
    EXPECT_EQ(result.peak[0], 0.5f);
}

TEST(LevelMeter, MeasuresAtMostEightChannels) {
    Fixture f(new vhsl::CVhslFXLevelMeter(0), 10);
    f.Pass(0.5f);
    vhsl::SLevelMeterResult result;
    f.effect->GetParameters(&result, sizeof result);
    EXPECT_EQ(result.peak[7], 0.5f);
    EXPECT_EQ(result.channelCount, 10u);
}

TEST(Limiter, TargetsTheThresholdAFifthOfTheWayEachPass) {
    float applied = 0.0f;
    Fixture f(new vhsl::CVhslFXSimpleLimiter(vhsl::kProcessorSse2, &applied), 2);
    auto* limiter = f.effect;
    vhsl::SLimiterParameters p{0.0f, -6.0f, 0.1f, 0.1f, 1.0f};
    limiter->SetParameters(&p, sizeof p);
    const float target = std::pow(10.0f, -0.3f);
    EXPECT_NEAR(target, 0.5012f, 1e-4f);
    float gain = 1.0f;
    for (int pass = 0; pass < 5; ++pass) {
        const std::vector<float> out = f.Pass(1.0f);
        gain += (target - gain) / 5.0f;
        EXPECT_NEAR(limiter->CurrentGain(), gain, 1e-5f) << pass;
        EXPECT_NEAR(out[3], gain, 1e-5f);
        EXPECT_EQ(applied, limiter->CurrentGain());
    }
    // Slope 1: only the output gain.
    p.slope = 1.0f;
    p.outputGain = 0.75f;
    limiter->SetParameters(&p, sizeof p);
    for (int pass = 0; pass < 40; ++pass) f.Pass(1.0f);
    EXPECT_NEAR(f.Pass(1.0f)[0], 0.75f, 1e-4f);
    // Disabled: the gain goes back to 1.
    f.Pass(1.0f, false);
    EXPECT_EQ(applied, 1.0f);
    EXPECT_EQ(limiter->CurrentGain(), 1.0f);
}

TEST(Limiter, PassesThroughUntilSetAndSilenceUsesTheFloor) {
    Fixture f(new vhsl::CVhslFXSimpleLimiter(0, nullptr), 1);
    EXPECT_EQ(f.Pass(0.9f)[0], 0.9f);
    vhsl::SLimiterParameters p{0.0f, -120.0f, 0.0f, 0.0f, 1.0f};
    f.effect->SetParameters(&p, sizeof p);
    // Silence reads as -100 dB, above a -120 dB threshold: the gain falls by the 20 dB between.
    f.Pass(0.0f);
    EXPECT_NEAR(f.effect->CurrentGain(), 0.1f, 1e-5f);
}

TEST(LevelDetector, HoldOfHalfCountsFiftyPasses) {
    float result = 0.0f;
    Fixture f(new vhsl::CVhslFXLevelDetector(vhsl::kProcessorSse2, &result), 2);
    vhsl::SLevelDetectorParameters p{0.5f, 0.5f};
    f.effect->SetParameters(&p, sizeof p);
    f.Pass(0.8f);
    EXPECT_EQ(result, 0.8f);
    for (int pass = 1; pass <= 50; ++pass) {
        f.Pass(0.1f);
        EXPECT_GT(result, 0.0f) << pass;
    }
    f.Pass(0.1f);
    EXPECT_EQ(result, -0.1f);
    f.Pass(0.1f);
    EXPECT_EQ(result, -0.1f);
    f.Pass(0.1f, false);
    EXPECT_TRUE(std::signbit(result) && result == 0.0f);
}

TEST(ParamEq, RunsTheEnabledBandsAndSkipsTheOthers) {
    Fixture f(new vhsl::CVhslFXParamEQ(vhsl::kProcessorSse2), 2);
    vhsl::SParamEqParameters bands{};
    f.effect->SetParameters(&bands, sizeof bands);
    EXPECT_EQ(f.Pass(0.3f)[5], 0.3f);  // no band enabled
    vhsl::SEqualizerParameters eq;
    eq.bands[0].gain = 4.0f;  // +12 dB at 100 Hz
    ASSERT_TRUE(vhsl::ComputeEqualizerCoefficients(eq, bands));
    f.effect->SetParameters(&bands, sizeof bands);
    // A constant level settles to the bands' gain at 0 Hz, near 1 for a peak at 100 Hz.
    std::vector<float> out;
    for (int pass = 0; pass < 100; ++pass) out = f.Pass(0.3f);
    EXPECT_NEAR(out[959], 0.3f, 0.02f);
    // A 100 Hz tone comes out four times as strong.
    std::vector<float> tone(960);
    float peak = 0.0f;
    for (int pass = 0; pass < 20; ++pass) {
        for (std::size_t i = 0; i < 480; ++i) {
            const float v = 0.1f * std::sin(2.0f * 3.1415927f * 100.0f * (pass * 480 + i) / 48000.0f);
            tone[2 * i] = tone[2 * i + 1] = v;
        }
        ProcessBuffer buffer{tone.data(), BufferFlags::Valid, 480};
        f.effect->Process(1, &buffer, 1, &buffer, true);
        if (pass >= 10) {
            for (float v : tone) peak = std::max(peak, std::fabs(v));
        }
    }
    EXPECT_NEAR(peak, 0.4f, 0.02f);
}

}  // namespace
