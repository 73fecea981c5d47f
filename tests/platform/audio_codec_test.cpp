// The compressed formats through a source voice: the builder's ADPCM and xWMA fixtures decode
// to the tones they were made from, and a damaged xWMA packet ends its voice's stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio.h"
#include "tests/platform/audio_test_support.h"
#include "tools/databuild/sound_writer.h"

namespace {

using namespace platform::audio;
using audiotest::Recorder;

// The largest difference between the two after shifting `got` by the lag that fits best.
double BestMatchError(const std::vector<float>& want, const std::vector<float>& got, int maxLag, int* lagOut) {
    double best = 1e9;
    for (int lag = 0; lag <= maxLag; ++lag) {
        double worst = 0.0;
        const std::size_t n = std::min(want.size(), got.size() - lag);
        for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(double(got[i + lag]) - want[i]));
        if (worst < best) {
            best = worst;
            *lagOut = lag;
        }
    }
    return best;
}

std::vector<float> ToFloat(const std::vector<std::int16_t>& samples) {
    std::vector<float> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = samples[i] / 32768.0f;
    return out;
}

TEST(AudioCodec, AdpcmFixtureDecodesWithinTheCodecsErrorOnBlockBoundaries) {
    constexpr std::uint16_t kBlockAlign = 256;  // 500 frames a block, mono
    const std::uint32_t perBlock = AdpcmSamplesPerBlock(kBlockAlign, 1);
    ASSERT_EQ(perBlock, 500u);
    const std::vector<std::int16_t> tone = databuild::MakeTone(perBlock * 4, 1, kMixRate, 440.0, 0.5);
    const std::vector<std::uint8_t> blocks = databuild::EncodeAdpcm(tone, 1, kBlockAlign);
    ASSERT_EQ(blocks.size(), 4u * kBlockAlign);

    audiotest::Engine e(1);
    const AdpcmFormat format = MakeAdpcmFormat(1, kMixRate, kBlockAlign);
    SourceVoice* voice = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &format.format), kOk);
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(blocks.size());
    buffer.audioData = blocks.data();
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    const std::vector<float> out = e.Run(5);
    const std::vector<float> want = ToFloat(tone);
    double worst = 0.0;
    for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(double(out[i]) - want[i]));
    EXPECT_LT(worst, 0.02);
    // Each block starts with its two samples as they were.
    for (std::uint32_t b = 0; b < 4; ++b) EXPECT_EQ(out[b * perBlock], want[b * perBlock]) << b;
    EXPECT_EQ(out[perBlock * 4], 0.0f);

    // A buffer that is not whole blocks is refused.
    buffer.audioBytes -= 1;
    EXPECT_EQ(voice->SubmitSourceBuffer(&buffer), kErrorInvalidArgument);
    voice->DestroyVoice();
}

TEST(AudioCodec, WmaFixtureDecodesToItsToneAndADamagedPacketEndsTheStream) {
    const std::uint32_t frames = kMixRate / 2;
    const std::vector<std::int16_t> tone = databuild::MakeTone(frames, 2, kMixRate, 440.0, 0.5);
    const WmaStream stream = databuild::EncodeWmaStream(tone, 2, kMixRate, 128000);
    ASSERT_FALSE(stream.cumulativeBytes.empty());
    ASSERT_EQ(stream.packets.size(), stream.cumulativeBytes.size() * stream.format.blockAlign);

    audiotest::Engine e(2);
    Recorder recorder;
    SourceVoice* voice = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &stream.format, 0, 2.0f, &recorder), kOk);
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(stream.packets.size());
    buffer.audioData = stream.packets.data();
    buffer.flags = kEndOfStream;
    buffer.context = const_cast<char*>("wma");
    WmaBuffer table{stream.cumulativeBytes.data(), static_cast<std::uint32_t>(stream.cumulativeBytes.size())};
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer, &table), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    const std::vector<float> out = e.Run(frames / kPassFrames + 10);
    // Compare a stretch from the middle, after the codec's start-up delay.
    const std::vector<float> source = ToFloat(tone);
    ASSERT_GE(out.size(), std::size_t{9600 + 4800 + 2 * 4096});
    const std::vector<float> want(source.begin() + 9600, source.begin() + 9600 + 4800);
    const std::vector<float> got(out.begin() + 9600, out.begin() + 9600 + 4800 + 2 * 4096);
    int lag = 0;
    EXPECT_LT(BestMatchError(want, got, 2 * 4096, &lag), 0.05);
    EXPECT_EQ(lag % 2, 0);
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"buffer-start wma", "buffer-end wma", "stream-end"}));
    EXPECT_EQ(recorder.lastError, kOk);

    // The same stream with garbage in a packet: the voice reports the error and ends.
    std::vector<std::uint8_t> damaged = stream.packets;
    for (std::size_t i = 0; i < stream.format.blockAlign; ++i) damaged[stream.format.blockAlign * 2 + i] = 0xFF;
    Recorder broken;
    SourceVoice* other = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&other, &stream.format, 0, 2.0f, &broken), kOk);
    buffer.audioData = damaged.data();
    buffer.context = const_cast<char*>("bad");
    ASSERT_EQ(other->SubmitSourceBuffer(&buffer, &table), kOk);
    ASSERT_EQ(other->SubmitSourceBuffer(&buffer, &table), kOk);
    ASSERT_EQ(other->Start(), kOk);
    const std::vector<float> silent = e.Run(3);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));
    EXPECT_EQ(broken.lastError, kErrorDecoder);
    EXPECT_EQ(broken.Events(), (std::vector<std::string>{"buffer-start bad", "error bad", "buffer-end bad",
                                                          "buffer-end bad", "stream-end"}));
    VoiceState state;
    other->GetState(&state);
    EXPECT_EQ(state.buffersQueued, 0u);

    // A table that does not fit the packets is refused at once.
    WmaBuffer shortTable{stream.cumulativeBytes.data(), 1};
    EXPECT_EQ(other->SubmitSourceBuffer(&buffer, &shortTable), kErrorInvalidArgument);
    voice->DestroyVoice();
    other->DestroyVoice();
}

}  // namespace
