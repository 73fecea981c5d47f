// Filter checks and conversions, equaliser bands, and the reverb from record to sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/library/sound_params.h"

namespace {

using namespace platform::audio;

// Each row lists type, frequency, Q and gain in that order, then whether the check must accept
// them. A type is judged only on the values it uses, so Q 99 passes with type 9. The limits
// themselves are valid: 20 and 20000 Hz pass, 20001 fails.
TEST(FilterParameters, WhatEachTypeNeedsMustBeInRange) {
    struct Case {
        vhsl::SFilterParameters parameters;
        bool valid;
    };
    const Case cases[] = {
        {{1, 10.0f, 0.5f, 1.0f}, false},       // below 20 Hz
        {{1, 20.0f, 0.5f, 0.0f}, true},        // the low-pass takes no gain
        {{1, 20000.0f, 10.0f, 0.0f}, true},
        {{1, 20001.0f, 1.0f, 1.0f}, false},
        {{2, 1000.0f, 0.4f, 1.0f}, false},     // Q below 0.5
        {{9, 1000.0f, 99.0f, -5.0f}, true},    // first order: Q and gain ignored
        {{10, 1000.0f, 0.0f, 0.0f}, true},
        {{3, 1000.0f, 0.0f, 0.1f}, true},      // frequency and gain only
        {{6, 1000.0f, 0.0f, 0.05f}, false},
        {{8, 1000.0f, 1.0f, 10.5f}, false},    // peaking needs all three
        {{8, 1000.0f, 1.0f, 2.0f}, true},
        {{0, 0.0f, 0.0f, 0.0f}, true},         // none needs nothing
        {{16, 1000.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vhsl::IsValidFilterParameters(c.parameters), c.valid)
            << c.parameters.type << " " << c.parameters.frequency << " " << c.parameters.q << " " << c.parameters.gain;
    }
}

TEST(FilterParameters, ConversionDesignsAndEnables) {
    vhsl::impl::CBiquadCoefficients k;
    ASSERT_TRUE(vhsl::ConvertFilterToCoefficients({0, 0.0f, 0.0f, 0.0f}, k));
    EXPECT_EQ(k.enabled, 1u);  // also for none
    EXPECT_EQ(k.b0, 1.0f);
    ASSERT_TRUE(vhsl::ConvertFilterToCoefficients({1, 4800.0f, 0.7f, 0.0f}, k));
    vhsl::impl::CBiquadCoefficients direct;
    // 2.0833333e-5 is 1 / 48000, so 4800 Hz becomes 0.1 of the sample rate. This multiplies by the
    // same constant instead of dividing, because the results are compared byte for byte and a
    // difference in the last bit would fail.
    ASSERT_TRUE(vhsl::impl::DesignLowPass(direct, 4800.0f * 2.0833333e-5f, 0.7f));
    EXPECT_EQ(std::memcmp(&k, &direct, sizeof k), 0);
    // Shelves of types 6 and 7 take Q 0.70710677 whatever is given.
    ASSERT_TRUE(vhsl::ConvertFilterToCoefficients({6, 4800.0f, 3.0f, 2.0f}, k));
    ASSERT_TRUE(vhsl::impl::DesignLowShelf(direct, 4800.0f * 2.0833333e-5f, 0.70710677f, 2.0f));
    EXPECT_EQ(std::memcmp(&k, &direct, sizeof k), 0);
    // A refused filter must leave the output untouched: 10 Hz is below the limit, so k has to keep
    // the shelf designed just before.
    const vhsl::impl::CBiquadCoefficients before = k;
    EXPECT_FALSE(vhsl::ConvertFilterToCoefficients({1, 10.0f, 0.7f, 0.0f}, k));
    EXPECT_EQ(std::memcmp(&k, &before, sizeof k), 0);
}

TEST(EqualizerParameters, BandsAreClampedBeforeTheyAreDesigned) {
    vhsl::SEqualizerParameters eq;
    // 30000 Hz comes down to 20000 and the gain of 20 to 7.94. The expected Q follows from the
    // clamped gain, 1 / (2 * 2.818) = 0.177, so a design from the raw gain would give other
    // coefficients.
    eq.bands[2] = {30000.0f, 20.0f, 1.0f};
    vhsl::SParamEqParameters out{};
    ASSERT_TRUE(vhsl::ComputeEqualizerCoefficients(eq, out));
    vhsl::impl::CBiquadCoefficients expected;
    ASSERT_TRUE(vhsl::impl::DesignPeaking(expected, 20000.0f / 48000.0f, 1.0f / (2.0f * std::sqrt(7.94f)), 7.94f));
    EXPECT_EQ(std::memcmp(&out.bands[2], &expected, sizeof expected), 0);
    // The default bands are flat.
    for (int b : {0, 1, 3}) {
        EXPECT_EQ(out.bands[b].b0, 1.0f) << b;
        EXPECT_EQ(out.bands[b].enabled, 1u);
    }
}

// Fractions are cut toward zero, not rounded down: -1000.7 gives -1000. The reflections fit a
// shift of 600 with a ceiling of 1000: 800 would reach 1400 and stops at 1000, while -2000 gives
// -1400.
TEST(ReverbParameters, TheRecordBecomesTheRoomDescription) {
    vhsl::SReverbParameters record;
    record.room = -1000.7f;
    record.roomHf = -99.9f;
    record.decayTime = 2.5f;
    record.decayHfRatio = 0.5f;
    record.reflections = 800.0f;
    record.reverb = 150.6f;
    const I3dl2ReverbDescription d = vhsl::ReverbToI3dl2(record);
    EXPECT_EQ(d.wetDryMix, 100.0f);
    EXPECT_EQ(d.room, -1000);
    EXPECT_EQ(d.roomHf, -99);
    EXPECT_EQ(d.roomRolloffFactor, 0.0f);
    EXPECT_EQ(d.decayTime, 2.5f);
    EXPECT_FLOAT_EQ(d.decayHfRatio, 0.3f);
    EXPECT_EQ(d.reflections, 1000);
    EXPECT_EQ(d.reverb, 150);
    record.reflections = -2000.0f;
    EXPECT_EQ(vhsl::ReverbToI3dl2(record).reflections, -1400);
    // A NaN ends up like a 0 that was shifted, hence 600.
    record.reflections = NAN;
    EXPECT_EQ(vhsl::ReverbToI3dl2(record).reflections, 600);

    ReverbParameters native;
    vhsl::ConvertReverbParameters(record, native);
    EXPECT_EQ(native.wetDryMix, 100.0f);
    // Room is in hundredths of a decibel and the native gain is linear: -1000 is -10 dB, so
    // 10^(-1000 / 2000) = 0.316.
    EXPECT_NEAR(native.roomGain, std::pow(10.0f, -0.5f), 1e-6f);
    EXPECT_EQ(native.decayTime, 2.5f);
    EXPECT_EQ(sizeof native, 52u);
}

// An impulse through the platform reverb at a decay time of 1 s falls 60 dB in about 1 s.
TEST(Reverb, AnImpulseFallsSixtyDecibelsInTheDecayTime) {
    Effect* reverb = nullptr;
    ASSERT_EQ(CreateReverb(&reverb), kOk);
    const WaveFormatExtensible format = MakeExtensibleFloatFormat(2, 48000);
    const LockParameters lock{&format.format, 480};
    ASSERT_EQ(reverb->LockForProcess(1, &lock, 1, &lock), kOk);
    ReverbParameters p;
    p.decayTime = 1.0f;
    // A ratio of 1 lets high frequencies fade as fast as the rest, and the early reflections are
    // silenced, so the level should fall along one straight line in dB.
    p.decayHfRatio = 1.0f;
    p.reflectionsGain = 0.0f;
    void* raw = nullptr;
    ASSERT_EQ(reverb->QueryInterface(kEffectParametersInterfaceId, &raw), kOk);
    auto* parameters = static_cast<EffectParameters*>(raw);
    parameters->SetParameters(&p, sizeof p);

    // 50 ms windows of energy over 1.5 s.
    std::vector<double> energy;
    std::vector<float> samples(960);
    for (int pass = 0; pass < 150; ++pass) {
        // The reverb works in place, so the buffer still holds the last output and must be
        // cleared, or that output would go in again as input.
        std::fill(samples.begin(), samples.end(), 0.0f);
        if (pass == 0) samples[0] = samples[1] = 1.0f;
        ProcessBuffer buffer{samples.data(), BufferFlags::Valid, 480};
        reverb->Process(1, &buffer, 1, &buffer, true);
        // Five passes of 480 frames at 48000 Hz make one 50 ms window, so 150 passes give 30
        // windows.
        if (pass % 5 == 0) energy.push_back(0.0);
        for (float v : samples) energy.back() += double(v) * v;
    }
    // The slope of the level between 0.1 s and 1.0 s, by least squares.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    // Windows 2 to 19 have their midpoints at 0.125 s to 0.975 s, which leaves out the onset.
    for (std::size_t w = 2; w < 20; ++w) {
        const double t = (w + 0.5) * 0.05;
        const double level = 10.0 * std::log10(energy[w]);
        sx += t;
        sy += level;
        sxx += t * t;
        sxy += t * level;
        ++n;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);  // dB per second
    // A slope of -60 dB per second gives 1 s; the tolerance admits slopes from about -66.7 to
    // -54.5.
    const double decay = -60.0 / slope;
    EXPECT_NEAR(decay, 1.0, 0.1);
    parameters->Release();
    reverb->Release();
}

TEST(VolumeMeter, ReportsThePassesPeakAndRms) {
    Effect* meter = nullptr;
    ASSERT_EQ(CreateVolumeMeter(&meter), kOk);
    const WaveFormatExtensible format = MakeExtensibleFloatFormat(2, 48000);
    const LockParameters lock{&format.format, 480};
    ASSERT_EQ(meter->LockForProcess(1, &lock, 1, &lock), kOk);
    std::vector<float> samples(960, 0.5f);
    // Samples are interleaved, so this is the first channel's first sample. Its peak must come out
    // as the magnitude 0.75, while the second channel stays at a constant 0.5, whose peak and RMS
    // are equal.
    samples[0] = -0.75f;
    ProcessBuffer buffer{samples.data(), BufferFlags::Valid, 480};
    meter->Process(1, &buffer, 1, &buffer, true);
    float peaks[2] = {};
    float rms[2] = {};
    VolumeMeterLevels levels{peaks, rms, 2};
    void* raw = nullptr;
    ASSERT_EQ(meter->QueryInterface(kEffectParametersInterfaceId, &raw), kOk);
    static_cast<EffectParameters*>(raw)->GetParameters(&levels, sizeof levels);
    EXPECT_EQ(peaks[0], 0.75f);
    EXPECT_EQ(peaks[1], 0.5f);
    EXPECT_NEAR(rms[1], 0.5f, 1e-6f);
    static_cast<EffectParameters*>(raw)->Release();
    meter->Release();
}

}  // namespace
