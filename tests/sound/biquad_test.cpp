// The filter designs, the kernels and the biquad effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "sound/library/biquad.h"

namespace {

using vhsl::impl::CBiquadCoefficients;
using vhsl::impl::CBiquadState;
using namespace platform::audio;

// The response at 0 Hz: (b0 + b1 + b2) / (1 - f1 - f2).
float GainAtZero(const CBiquadCoefficients& k) { return (k.b0 + k.b1 + k.b2) / (1.0f - k.f1 - k.f2); }

TEST(BiquadDesign, FrequencyRangeAndTheTopFrequency) {
    CBiquadCoefficients at24000;
    CBiquadCoefficients at23990;
    // The frequency is a fraction of the sample rate, so 24000 / 48000 = 0.5 is the top of the
    // range. It is accepted but designed as 23990 / 48000 = 0.49979165, which is why the two
    // records must match byte for byte.
    ASSERT_TRUE(vhsl::impl::DesignLowPass(at24000, 24000.0f / 48000.0f, 0.70710677f));
    ASSERT_TRUE(vhsl::impl::DesignLowPass(at23990, 0.49979165f, 0.70710677f));
    EXPECT_EQ(std::memcmp(&at24000, &at23990, sizeof at24000), 0);
    CBiquadCoefficients untouched;
    // A mark that a design would overwrite: the byte comparison at the end shows that a refused
    // call writes nothing to the record.
    untouched.b1 = 42.0f;
    const CBiquadCoefficients before = untouched;
    // The refused inputs are, in turn, a frequency just above half the rate, a frequency of 0, a Q
    // of 0.04 and a peaking gain of 11.
    EXPECT_FALSE(vhsl::impl::DesignLowPass(untouched, 24001.0f / 48000.0f, 0.70710677f));
    EXPECT_FALSE(vhsl::impl::DesignLowPass(untouched, 0.0f, 0.70710677f));
    EXPECT_FALSE(vhsl::impl::DesignLowPass(untouched, 0.1f, 0.04f));
    EXPECT_FALSE(vhsl::impl::DesignPeaking(untouched, 0.1f, 1.0f, 11.0f));
    EXPECT_EQ(std::memcmp(&untouched, &before, sizeof before), 0);
}

// A gain of 0 would divide by zero in the designs that take one; they refuse it.
TEST(BiquadDesign, DesignsWithAGainRefuseZero) {
    for (std::uint32_t type : {3u, 6u, 7u, 8u, 14u, 15u}) {
        CBiquadCoefficients k;
        EXPECT_FALSE(vhsl::impl::DesignFilter(k, type, 0.1f, 1.0f, 0.0f)) << type;
        // A gain this close to 0 is refused as well, so a comparison with exactly 0 in the designs
        // would not be enough.
        EXPECT_FALSE(vhsl::impl::DesignFilter(k, type, 0.1f, 1.0f, 1.0e-7f)) << type;
        EXPECT_TRUE(vhsl::impl::DesignFilter(k, type, 0.1f, 1.0f, 0.5f)) << type;
        EXPECT_TRUE(std::isfinite(k.b0) && std::isfinite(k.f1) && std::isfinite(k.f2)) << type;
    }
}

TEST(BiquadDesign, UnitGainAtZeroHertzAndTheCompensatedLowPass) {
    // A low-pass has to leave a constant signal at its level whatever the Q, hence the check at 0
    // Hz for both values.
    for (float q : {0.70710677f, 0.5f}) {
        CBiquadCoefficients k;
        ASSERT_TRUE(vhsl::impl::DesignLowPass(k, 1000.0f / 48000.0f, q));
        EXPECT_NEAR(GainAtZero(k), 1.0f, 1e-4f) << q;
        EXPECT_EQ(k.enabled, 1u);
    }
    CBiquadCoefficients plain;
    CBiquadCoefficients compensated;
    ASSERT_TRUE(vhsl::impl::DesignLowPass(plain, 0.05f, 2.0f));
    ASSERT_TRUE(vhsl::impl::DesignLowPassCompensated(compensated, 0.05f, 2.0f));
    // For Q = 2 the factor is 2.857 to the power -0.25, about 0.769. It is applied to the b terms
    // only; f1 must stay exactly equal, so the compensation changes the level and not the shape of
    // the response.
    const float k = std::pow(2.0f * 1.4285715f, -0.25f);
    EXPECT_NEAR(compensated.b0, plain.b0 * k, 1e-7f);
    EXPECT_NEAR(compensated.b1, plain.b1 * k, 1e-7f);
    EXPECT_EQ(compensated.f1, plain.f1);
    // At or below Q 0.70710677 nothing is scaled.
    ASSERT_TRUE(vhsl::impl::DesignLowPassCompensated(compensated, 0.05f, 0.5f));
    ASSERT_TRUE(vhsl::impl::DesignLowPass(plain, 0.05f, 0.5f));
    EXPECT_EQ(std::memcmp(&compensated, &plain, sizeof plain), 0);
}

TEST(BiquadDesign, PeakingAtGainOneIsFlatAndPassThroughIsTheNeutralRecord) {
    CBiquadCoefficients k;
    // At gain 1 the numerator and the denominator are the same polynomial. As the feedback terms
    // are added and not subtracted, that reads f1 = -b1 and f2 = -b2, and the response is 1 at
    // every frequency.
    ASSERT_TRUE(vhsl::impl::DesignPeaking(k, 0.1f, 2.0f, 1.0f));
    EXPECT_EQ(k.b0, 1.0f);
    EXPECT_EQ(k.f1, -k.b1);
    EXPECT_EQ(k.f2, -k.b2);
    vhsl::impl::DesignPassThrough(k);
    EXPECT_EQ(k.enabled, 0u);
    EXPECT_EQ(k.b0, 1.0f);
    EXPECT_EQ(k.b1 + k.b2 + k.f1 + k.f2, 0.0f);
    // High-passes pass nothing at 0 Hz; every type up to 15 designs, 16 does not.
    ASSERT_TRUE(vhsl::impl::DesignHighPass(k, 0.01f, 0.7f));
    EXPECT_NEAR(GainAtZero(k), 0.0f, 1e-5f);
    ASSERT_TRUE(vhsl::impl::DesignFirstOrderHighPass(k, 0.01f));
    EXPECT_NEAR(GainAtZero(k), 0.0f, 1e-5f);
    ASSERT_TRUE(vhsl::impl::DesignFirstOrderLowPass(k, 0.01f));
    EXPECT_NEAR(GainAtZero(k), 1.0f, 1e-4f);
    // The gain of 2 matters here: with 0 the types that take a gain would refuse.
    for (std::uint32_t type = 0; type < 16; ++type) EXPECT_TRUE(vhsl::impl::DesignFilter(k, type, 0.05f, 1.0f, 2.0f)) << type;
    EXPECT_FALSE(vhsl::impl::DesignFilter(k, 16, 0.05f, 1.0f, 2.0f));
}

TEST(BiquadKernel, PlainAndVectorRoutinesAgreeToTheBit) {
    // The fixed seed gives the same noise in each run, so a mismatch can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    CBiquadCoefficients k;
    ASSERT_TRUE(vhsl::impl::DesignPeaking(k, 0.02f, 1.5f, 3.0f));
    // Counts such as 6 and 7 do not divide into groups of four samples, so a vector routine's
    // handling of the rest is compared too.
    for (std::uint32_t channels : {1u, 2u, 4u, 6u, 7u, 8u, 12u}) {
        std::vector<float> samples(480 * channels * 3);
        for (float& s : samples) s = noise(random);
        std::vector<float> plain = samples;
        std::vector<float> vector = samples;
        // Each routine gets its own state, because the history of past samples is kept there and
        // must not mix.
        CBiquadState a;
        CBiquadState b;
        a.coefficients = b.coefficients = k;
        const auto plainRoutine = vhsl::impl::SelectBiquadRoutine(channels, false);
        const auto vectorRoutine = vhsl::impl::SelectBiquadRoutine(channels, true);
        // Three passes, so that the history carried between them is compared too.
        for (int pass = 0; pass < 3; ++pass) {
            // The samples are interleaved, so a pass begins 480 * channels floats after the one
            // before: with 2 channels, pass 1 starts at index 960.
            plainRoutine(a, plain.data() + pass * 480 * channels, 480);
            vectorRoutine(b, vector.data() + pass * 480 * channels, 480);
        }
        EXPECT_EQ(std::memcmp(plain.data(), vector.data(), plain.size() * sizeof(float)), 0) << channels;
        // Without this check, two routines that both did nothing would pass the comparison above.
        EXPECT_NE(std::memcmp(plain.data(), samples.data(), plain.size() * sizeof(float)), 0) << channels;
    }
    // Beyond twelve channels the samples are left alone.
    std::vector<float> wide(480 * 13, 0.5f);
    CBiquadState state;
    state.coefficients = k;
    // The selector must still return something callable for 13 channels, since the result is
    // called without a test. Index 100 is channel 9 of frame 7.
    vhsl::impl::SelectBiquadRoutine(13, true)(state, wide.data(), 480);
    EXPECT_EQ(wide[100], 0.5f);
}

TEST(BiquadEffect, DisabledOrPassThroughLeavesSamplesUnchanged) {
    auto* effect = new vhsl::CVhslFXBiquadFilter(vhsl::kProcessorSse2);
    const WaveFormatExtensible format = MakeExtensibleFloatFormat(2, 48000);
    // One lock description serves input and output, as the effect works in place on a single
    // buffer of 480 stereo frames, 960 floats.
    const LockParameters lock{&format.format, 480};
    ASSERT_EQ(effect->LockForProcess(1, &lock, 1, &lock), kOk);
    std::vector<float> samples(960);
    // The sine is 0 at index 0, so that sample is 1e-39, below the smallest normal float. A path
    // that flushed such values to zero would fail the byte comparison.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.37f * i) * 0.3f + 1e-39f;
    const std::vector<float> original = samples;
    ProcessBuffer buffer{samples.data(), BufferFlags::Valid, 480};

    CBiquadCoefficients pass;
    vhsl::impl::DesignPassThrough(pass);
    effect->SetParameters(&pass, sizeof pass);
    // Here the caller's flag is on and the record is disabled; the low-pass case then has them the
    // other way round. The samples may change only when both are on.
    effect->Process(1, &buffer, 1, &buffer, true);
    EXPECT_EQ(std::memcmp(samples.data(), original.data(), samples.size() * sizeof(float)), 0);

    CBiquadCoefficients lowPass;
    ASSERT_TRUE(vhsl::impl::DesignLowPass(lowPass, 0.01f, 0.7f));
    effect->SetParameters(&lowPass, sizeof lowPass);
    effect->Process(1, &buffer, 1, &buffer, false);
    EXPECT_EQ(std::memcmp(samples.data(), original.data(), samples.size() * sizeof(float)), 0);
    effect->Process(1, &buffer, 1, &buffer, true);
    EXPECT_NE(std::memcmp(samples.data(), original.data(), samples.size() * sizeof(float)), 0);
    CBiquadCoefficients back;
    effect->GetParameters(&back, sizeof back);
    EXPECT_EQ(std::memcmp(&back, &lowPass, sizeof back), 0);
    // The effect is reference counted, so it is released and not deleted.
    effect->Release();
}

}  // namespace
