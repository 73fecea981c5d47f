// Voice outputs: the pan law, the speaker codes, the channel maps of multichannel streams and
// the cut-off filter, on voices of a device core over the headless mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core_fixture.h"
#include "sound/library/voice_output.h"

namespace {

namespace pa = platform::audio;
using soundtest::CoreFixture;
using vhsl::kRootHalf;
using vhsl::SMonoPlacement;

constexpr float kTolerance = 1e-5f;

// A case lists its rows up to the last one that matters, and the rest are filled with zeros. Rows
// left out are therefore checked to be silent, not skipped.
void ExpectRows(const SMonoPlacement& got, std::vector<float> rows, const char* what) {
    rows.resize(8, 0.0f);
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_NEAR(got.rows[i], rows[i], kTolerance) << what << " row " << i;
}

TEST(VoiceOutput, PanLawTable) {
    // About 0.7071. Two rows at this gain carry the same power as one at 1, since the squares add
    // up to 1.
    const float c = kRootHalf;
    struct Case {
        const char* what;
        float pan, depth;
        bool centre;
        std::vector<float> rows;  // rows 0-7; row 3 is the low-frequency level 0.25
    };
    // Pan runs from -1 (left) to 1 (right) and depth from -1 (front) to 1 (behind). With a centre
    // speaker the middle goes to row 2 alone, and half left is shared by rows 0 and 2. At depth 0
    // each gain is split again between front and back: 0.7071 * 0.7071 = 0.5 in four rows, whose
    // squares still add up to 1.
    const Case cases[] = {
        {"front, no centre, left", -1.0f, -1.0f, false, {1, 0, 0, 0.25f}},
        {"front, no centre, middle", 0.0f, -1.0f, false, {c, c, 0, 0.25f}},
        {"front, no centre, right", 1.0f, -1.0f, false, {0, 1, 0, 0.25f}},
        {"front, centre, middle", 0.0f, -1.0f, true, {0, 0, 1, 0.25f}},
        {"front, centre, half left", -0.5f, -1.0f, true, {c, 0, c, 0.25f}},
        {"front, centre, half right", 0.5f, -1.0f, true, {0, c, c, 0.25f}},
        {"behind, middle", 0.0f, 1.0f, false, {0, 0, 0, 0.25f, c, c}},
        {"split, left", -1.0f, 0.0f, false, {c, 0, 0, 0.25f, c, 0}},
        {"split, middle", 0.0f, 0.0f, false, {0.5f, 0.5f, 0, 0.25f, 0.5f, 0.5f}},
    };
    for (const Case& k : cases) {
        SMonoPlacement placement;
        vhsl::DepthPan(k.pan, k.depth, k.centre, 0.25f, placement);
        ExpectRows(placement, k.rows, k.what);
        // The left send follows a quarter cosine, 0.78539816 being pi / 4: 1 at pan -1, 0.7071 in
        // the middle and 0 at pan 1. Depth has no influence on it.
        EXPECT_NEAR(placement.left, std::cos((k.pan + 1.0f) * 0.78539816f), kTolerance) << k.what;
    }
    SMonoPlacement plain;
    vhsl::TwoSpeakerPan(0.0f, plain);
    // Row 3 is expected to be zero here, as the two-speaker law takes no low-frequency level.
    ExpectRows(plain, {c, c}, "two-speaker middle");
}

TEST(VoiceOutput, SpeakerCodes) {
    const float c = kRootHalf;
    struct Case {
        std::uint32_t code;
        std::uint32_t row;
        float left, right;
    };
    // The rows don't follow the order of the bits: 16 and 32 go to rows 6 and 7, while 512 and
    // 1024 go to rows 4 and 5.
    const Case cases[] = {{1, 0, 1, 0},  {2, 1, 0, 1},  {4, 2, c, c},   {8, 3, 0, 0},
                          {16, 6, 1, 0}, {32, 7, 0, 1}, {512, 4, 1, 0}, {1024, 5, 0, 1}};
    for (const Case& k : cases) {
        SMonoPlacement placement;
        ASSERT_TRUE(vhsl::SpeakerPlacement(k.code, 0.5f, placement));
        std::vector<float> rows(8, 0.0f);
        // Code 8 is the low-frequency speaker. It takes the level passed in, 0.5, and feeds
        // neither left nor right; the others play at full gain.
        rows[k.row] = k.code == 8 ? 0.5f : 1.0f;
        ExpectRows(placement, rows, "speaker");
        EXPECT_EQ(placement.left, k.left) << k.code;
        EXPECT_EQ(placement.right, k.right) << k.code;
    }
    SMonoPlacement untouched;
    // A code without a row of its own is refused by the return value.
    EXPECT_FALSE(vhsl::SpeakerPlacement(64, 1.0f, untouched));
}

TEST(VoiceOutput, ACentreSoundEffectOnTheMasteringVoice) {
    CoreFixture fixture({0, 0, 2, 0, 1});
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslDeviceCore* core = fixture.Core();
    vhsl::CVhslSeOutput output;
    const pa::WaveFormat mono = pa::MakeFloatFormat(1, pa::kMixRate);
    // The 4 is the centre's speaker code, so the main matrix must have its only gain in row 2,
    // while the reverb send gets the sound equally on both sides.
    ASSERT_EQ(output.SetupSeOutput(core, &mono, 4, 1.0f, 2, 4.0f, nullptr, 0), pa::kOk);
    ASSERT_EQ(output.SetSeSendLevel(1.0f, 0), pa::kOk);
    float rows[8];
    output.Voice()->GetOutputMatrix(core->MasterSubmix(), 1, 8, rows);
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(rows[i], i == 2 ? 1.0f : 0.0f) << i;
    float gains[2];
    output.Voice()->GetOutputMatrix(core->ReverbA(), 1, 2, gains);
    EXPECT_FLOAT_EQ(gains[0], kRootHalf);
    EXPECT_FLOAT_EQ(gains[1], kRootHalf);
    // The fixed speaker wins over panning. The answer 1 is not a failure but says that nothing was
    // applied.
    EXPECT_EQ(output.SetSePan(-1.0f, -1.0f, 0.0f, 0), 1);  // a speaker is set

    // A constant 0.5 comes out of both front speakers at 0.707 of it.
    ASSERT_EQ(output.SetSeSendLevel(0.0f, 0), pa::kOk);
    // The voice reads these samples in place, so DestroyOutput has to come before the vector goes
    // out of scope. The send is set to 0 above to keep the reverb out of the peaks.
    std::vector<float> samples(pa::kMixRate / 10, 0.5f);
    pa::AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(samples.data());
    buffer.loopCount = pa::kLoopInfinite;
    ASSERT_EQ(output.Voice()->SubmitSourceBuffer(&buffer), pa::kOk);
    ASSERT_EQ(output.Voice()->Start(), pa::kOk);
    fixture.Run(2);
    const std::vector<float> peaks = fixture.Peaks();
    // The centre row is folded onto two speakers: 0.5 * 0.7071 = 0.35355 against 0.3535 here. The
    // rounded factor is why the tolerance is wider than elsewhere.
    EXPECT_NEAR(peaks[0], 0.5f * 0.707f, 1e-4f);
    EXPECT_NEAR(peaks[1], 0.5f * 0.707f, 1e-4f);
    output.DestroyOutput();
}

TEST(VoiceOutput, CutoffDesignsAndPassThrough) {
    CoreFixture fixture({0, 0, 2, 0, 0});
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslSeOutput output;
    const pa::WaveFormat mono = pa::MakeFloatFormat(1, pa::kMixRate);
    ASSERT_EQ(output.SetupSeOutput(fixture.Core(), &mono, 0, 1.0f, 1, 4.0f, nullptr, 0), pa::kOk);
    vhsl::impl::CBiquadCoefficients got;
    // Each read-back comes after a pass, so that the parameters set before it have reached the
    // effect.
    fixture.Run(1);
    ASSERT_EQ(output.Voice()->GetEffectParameters(0, &got, sizeof got), pa::kOk);
    EXPECT_EQ(got.enabled, 0u);

    ASSERT_EQ(output.SetSeCutoff(23995, 0), pa::kOk);
    vhsl::impl::CBiquadCoefficients expected;
    // A cut-off of 23995 is designed as 23990. As a fraction of the mix rate that is about 0.4998,
    // just below the half at which the filter switches off.
    ASSERT_TRUE(vhsl::impl::DesignLowPass(expected, 23990.0f / 48000.0f, kRootHalf));
    fixture.Run(1);
    ASSERT_EQ(output.Voice()->GetEffectParameters(0, &got, sizeof got), pa::kOk);
    EXPECT_EQ(got.enabled, 1u);
    EXPECT_FLOAT_EQ(got.b0, expected.b0);
    EXPECT_FLOAT_EQ(got.f1, expected.f1);

    ASSERT_EQ(output.SetSeCutoff(24000, 0), pa::kOk);
    // 24000 is half the mix rate, so there is nothing to cut. The cut-off is stored as 0 and the
    // filter turned off, with b0 = 1 to pass the sound through.
    EXPECT_EQ(output.Cutoff(), 0u);
    fixture.Run(1);
    ASSERT_EQ(output.Voice()->GetEffectParameters(0, &got, sizeof got), pa::kOk);
    EXPECT_EQ(got.enabled, 0u);
    EXPECT_EQ(got.b0, 1.0f);
    ASSERT_EQ(output.SetSeCutoff(30000, 0), pa::kOk);  // refused by the design: nothing changes
    EXPECT_EQ(output.Cutoff(), 0u);
    output.DestroyOutput();
}

TEST(VoiceOutput, ChannelMapsOfMultichannelStreams) {
    float map[8][8];
    // Standard layout of six: L, C, R, surround L, surround R, LFE.
    ASSERT_TRUE(vhsl::DefaultChannelMap(6, 1, 0, true, map));
    // The row for each channel. Centre and right change places, and the low-frequency channel,
    // last in the stream, goes to row 3.
    const std::uint32_t rows[] = {0, 2, 1, 4, 5, 3};
    for (std::uint32_t channel = 0; channel < 6; ++channel) {
        for (std::uint32_t row = 0; row < 8; ++row) {
            EXPECT_EQ(map[row][channel], row == rows[channel] ? 1.0f : 0.0f) << channel << " " << row;
        }
    }
    // Back pair without sides is taken as the side pair; a mask of centres splits.
    ASSERT_TRUE(vhsl::DefaultChannelMap(4, 1, 0x33, false, map));
    // 0x33 has bits 16 and 32 for its back pair, which would be rows 6 and 7 by speaker code.
    // Without sides they move to rows 4 and 5.
    EXPECT_EQ(map[4][2], 1.0f);
    EXPECT_EQ(map[5][3], 1.0f);
    ASSERT_TRUE(vhsl::DefaultChannelMap(2, 1, 0xC0, false, map));
    // 0xC0 holds two off-centre fronts. Each is shared between its own side and the centre, so row
    // 2 receives both channels.
    EXPECT_EQ(map[0][0], kRootHalf);
    EXPECT_EQ(map[2][0], kRootHalf);
    EXPECT_EQ(map[2][1], kRootHalf);
    // Two groups of two, and counts without a layout.
    ASSERT_TRUE(vhsl::DefaultChannelMap(4, 2, 0, false, map));
    EXPECT_EQ(map[1][1], 1.0f);
    // Nine channels don't fit the eight columns of the map.
    EXPECT_FALSE(vhsl::DefaultChannelMap(9, 1, 0, false, map));

    // The same on a stream voice: the main matrix and the left and right sends.
    CoreFixture fixture({0, 0, 6, 0, 1});
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslDeviceCore* core = fixture.Core();
    const pa::WaveFormat six = pa::MakeFloatFormat(6, pa::kMixRate);
    vhsl::CVhslStreamOutput stream;
    vhsl::SStreamVoiceSetup setup;
    setup.format = &six;
    setup.standardLayout = true;
    setup.filters = 2;
    setup.kind = 2;
    setup.levelMeter = true;
    ASSERT_EQ(stream.CreateStreamVoice(core, setup), pa::kOk);
    // The six channels' speaker codes together: 1 + 2 + 4 + 8 + 512 + 1024 = 0x60F.
    EXPECT_EQ(stream.ChannelMask(), 0x60Fu);
    EXPECT_EQ(stream.MeterIndex(), 0);
    // The level meter sits first in the effect chain, at 0, so the two filters follow at 1 and 2.
    EXPECT_EQ(stream.FilterIndex(1), 2);
    float main[8 * 6];
    stream.Voice()->GetOutputMatrix(core->MasterSubmix(), 6, 8, main);
    // Matrices are flat, with one run of six source channels for each output row. Centre, channel
    // 1 in row 2, is at 2 * 6 + 1 = 13.
    for (std::uint32_t channel = 0; channel < 6; ++channel) EXPECT_EQ(main[rows[channel] * 6 + channel], 1.0f);
    ASSERT_EQ(stream.SetStreamSendLevel(1.0f), pa::kOk);
    float sends[2 * 6];
    stream.Voice()->GetOutputMatrix(core->ReverbA(), 6, 2, sends);
    EXPECT_FLOAT_EQ(sends[0], 1.0f);            // left on the left
    EXPECT_FLOAT_EQ(sends[1], kRootHalf);       // centre on both
    EXPECT_FLOAT_EQ(sends[6 + 1], kRootHalf);
    EXPECT_FLOAT_EQ(sends[6 + 2], 1.0f);        // right on the right
    EXPECT_EQ(sends[5], 0.0f);                  // no low frequency in the reverb
    float mono[6];
    stream.Voice()->GetOutputMatrix(core->DetectorSubmix(), 6, 1, mono);
    // The centre is in both the left and the right send at 0.7071, and each side enters the mono
    // sum at 0.7071 again, which makes 1.
    EXPECT_FLOAT_EQ(mono[1], 2.0f * kRootHalf * kRootHalf);
    // A remap that swaps the fronts; the same matrix again changes nothing.
    float swap[8][8] = {};
    // An identity matrix with its first two rows exchanged, so that only the front pair moves.
    for (std::uint32_t i = 0; i < 8; ++i) swap[i][i] = 1.0f;
    swap[0][0] = swap[1][1] = 0.0f;
    swap[0][1] = swap[1][0] = 1.0f;
    ASSERT_EQ(stream.SetStreamRemap(swap), pa::kOk);
    stream.Voice()->GetOutputMatrix(core->MasterSubmix(), 6, 8, main);
    // Row 1, channel 0: the left channel now plays on the right speaker.
    EXPECT_EQ(main[1 * 6 + 0], 1.0f);
    // As with the sound effect's pan, 1 means the request doesn't apply to this voice, and kOk
    // that it was carried out.
    EXPECT_EQ(stream.SetStreamPan(0.5f), 1);      // not mono
    EXPECT_EQ(stream.SetStreamGroupVolume(1, 0.5f), 1);  // one group only
    EXPECT_EQ(stream.SetStreamGroupVolume(0, 0.5f), pa::kOk);
    // Nothing has been submitted to the voice, so the meter reads silence.
    EXPECT_EQ(stream.GetStreamLevel(), 0.0f);
    stream.DestroyOutput();
}

}  // namespace
