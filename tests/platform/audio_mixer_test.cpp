// The mixer on the headless clock: matrices and sends, operation sets, the resampler, loops,
// callbacks and the sample formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/audio.h"
#include "tests/platform/audio_test_support.h"

namespace {

using namespace platform::audio;
using audiotest::BufferOf;
using audiotest::Recorder;

// Fills an interleaved buffer with one level. The count is widened to size_t before the
// multiplication, so a large frame count does not wrap in 32 bits.
std::vector<float> Constant(std::uint32_t frames, std::uint32_t channels, float value) {
    return std::vector<float>(std::size_t{frames} * channels, value);
}

TEST(AudioEngine, NoDeviceFailsCreationAndTheDefaultsReportTheDevice) {
    HeadlessEngine* engine = nullptr;
    HeadlessAudioOptions options;
    options.deviceOpens = false;
    EXPECT_EQ(CreateHeadlessEngine(&engine, options), kErrorNotFound);
    // A failed creation leaves the caller's pointer null, so there is no engine to release here.
    EXPECT_EQ(engine, nullptr);

    // Zero mastering channels means the device's own count: six channels open, and the mastering
    // voice below reports six inputs.
    audiotest::Engine six(0, 6);
    DeviceDetails details;
    ASSERT_EQ(six.engine->GetDeviceDetails(0, &details), kOk);
    EXPECT_EQ(details.outputFormat.format.channels, 6);
    EXPECT_EQ(details.outputFormat.format.samplesPerSecond, kMixRate);
    // One bit for each channel: the six lowest bits set make 0x3F.
    EXPECT_EQ(details.outputFormat.channelMask, 0x3Fu);
    VoiceDetails master;
    six.master->GetVoiceDetails(&master);
    EXPECT_EQ(master.inputChannels, 6u);
    // One mastering voice per engine.
    MasteringVoice* second = nullptr;
    EXPECT_EQ(six.engine->CreateMasteringVoice(&second), kErrorInvalidCall);
}

// The source feeds the submix alone, and the submix, made without a send list, feeds the mastering
// voice. The matrix on that last step folds six channels into two, so any second path to the
// output would add to the sums checked below.
TEST(AudioEngine, SixChannelsThroughASubmixArriveWithTheMatrixGains) {
    audiotest::Engine e(2);
    SubmixVoice* submix = nullptr;
    ASSERT_EQ(e.engine->CreateSubmixVoice(&submix, 6, kMixRate), kOk);
    SendDescriptor toSubmix{0, submix};
    SendList sends{1, &toSubmix};
    const WaveFormat format = MakeFloatFormat(6, kMixRate);
    SourceVoice* source = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&source, &format, 0, 2.0f, nullptr, &sends), kOk);

    // Each channel a level of its own, so every cell of the matrix shows in the result.
    std::vector<float> tone(std::size_t{kPassFrames} * 6);
    const float levels[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (std::uint32_t f = 0; f < kPassFrames; ++f) {
        // The sign flips on every frame, so output that came one frame early or late would show up
        // as the wrong sign and not pass as a constant level.
        for (int c = 0; c < 6; ++c) tone[f * 6 + c] = levels[c] * (f % 2 == 0 ? 1.0f : -1.0f);
    }
    const float matrix[12] = {1.0f, 0.0f, 0.7f, 0.5f, 0.8f, 0.0f,   // left row
                              0.0f, 1.0f, 0.7f, 0.5f, 0.0f, 0.8f};  // right row
    // The matrix has one row for each output channel, with the cell for output d and input s at d
    // * 6 + s. Left gets 0.1 + 0.3 * 0.7 + 0.4 * 0.5 + 0.5 * 0.8 = 0.91. Right gets 0.2 + 0.21 +
    // 0.2 + 0.6 * 0.8 = 1.09, which also shows that the mix is not clipped at 1.
    ASSERT_EQ(submix->SetOutputMatrix(e.master, 6, 2, matrix), kOk);
    const AudioBuffer buffer = BufferOf(tone, 6);
    ASSERT_EQ(source->SubmitSourceBuffer(&buffer), kOk);
    ASSERT_EQ(source->Start(), kOk);
    const std::vector<float> out = e.Run(1);
    ASSERT_EQ(out.size(), std::size_t{kPassFrames} * 2);
    // The step is odd, so the frames looked at alternate between even and odd and both signs are
    // checked.
    for (std::uint32_t f = 0; f < kPassFrames; f += 97) {
        const float sign = f % 2 == 0 ? 1.0f : -1.0f;
        for (int d = 0; d < 2; ++d) {
            float expected = 0.0f;
            for (int s = 0; s < 6; ++s) expected += matrix[d * 6 + s] * levels[s];
            EXPECT_NEAR(out[f * 2 + d], sign * expected, 1e-6f) << f << " " << d;
        }
    }
    float got[12] = {};
    submix->GetOutputMatrix(e.master, 6, 2, got);
    EXPECT_EQ(std::memcmp(got, matrix, sizeof matrix), 0);
    // The source goes first, because a submix that still has a sender is not destroyed.
    source->DestroyVoice();
    submix->DestroyVoice();
}

// The last argument of CreateSubmixVoice is the stage. A voice may send only to a higher stage, so
// 1 to 2 is accepted below and 2 to 1 is an invalid call.
TEST(AudioEngine, SendsOnlyGoUpTheStagesAndAVoiceInUseStays) {
    audiotest::Engine e;
    SubmixVoice* low = nullptr;
    SubmixVoice* high = nullptr;
    ASSERT_EQ(e.engine->CreateSubmixVoice(&low, 2, kMixRate, 0, 1), kOk);
    ASSERT_EQ(e.engine->CreateSubmixVoice(&high, 2, kMixRate, 0, 2), kOk);
    SendDescriptor down{0, low};
    SendList toLow{1, &down};
    EXPECT_EQ(high->SetOutputVoices(&toLow), kErrorInvalidCall);
    SendDescriptor up{0, high};
    SendList toHigh{1, &up};
    EXPECT_EQ(low->SetOutputVoices(&toHigh), kOk);
    // A voice still sent to is not destroyed; the one sending can go first.
    high->DestroyVoice();
    SubmixVoice* other = nullptr;
    ASSERT_EQ(e.engine->CreateSubmixVoice(&other, 2, kMixRate, 0, 3), kOk);
    // Accepted only because high outlived the DestroyVoice call above: low was still sending to
    // it.
    EXPECT_EQ(low->SetOutputVoices(&toHigh), kOk);
    // Destroying low removes its send to high, so this time high really goes. In the other order
    // high would stay and the count below would not reach zero.
    low->DestroyVoice();
    high->DestroyVoice();
    other->DestroyVoice();
    PerformanceData data;
    e.engine->GetPerformanceData(&data);
    EXPECT_EQ(data.activeSubmixVoiceCount, 0u);
}

// A call given a set number is held until CommitChanges names that set. The two voices play 1 and
// 10, so the sum tells which of them was heard: 11 for both, 1 or 10 if only one had started.
TEST(AudioEngine, ChangesOfOneOperationSetLandInOnePass) {
    audiotest::Engine e(1);
    const WaveFormat format = MakeFloatFormat(1, kMixRate);
    SourceVoice* a = nullptr;
    SourceVoice* b = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&a, &format), kOk);
    ASSERT_EQ(e.engine->CreateSourceVoice(&b, &format), kOk);
    const std::vector<float> ones = Constant(kPassFrames * 20, 1, 1.0f);
    const std::vector<float> tens = Constant(kPassFrames * 20, 1, 10.0f);
    const AudioBuffer ba = BufferOf(ones, 1);
    const AudioBuffer bb = BufferOf(tens, 1);
    ASSERT_EQ(a->SubmitSourceBuffer(&ba), kOk);
    ASSERT_EQ(b->SubmitSourceBuffer(&bb), kOk);
    ASSERT_EQ(a->Start(0, 7), kOk);
    ASSERT_EQ(b->Start(0, 7), kOk);
    EXPECT_EQ(e.Run(1)[0], 0.0f);  // not committed: nothing plays
    ASSERT_EQ(e.engine->CommitChanges(7), kOk);
    EXPECT_EQ(e.Run(1)[0], 11.0f);  // both in the same pass

    ASSERT_EQ(a->SetVolume(0.5f, 3), kOk);
    ASSERT_EQ(b->SetVolume(0.0f, 3), kOk);
    float volume = 0.0f;
    a->GetVolume(&volume);
    EXPECT_EQ(volume, 0.5f);  // the getter answers with what was set
    EXPECT_EQ(e.Run(1)[0], 11.0f);
    // kCommitAll applies set 3 without naming it. The sum becomes 1 * 0.5 + 10 * 0 = 0.5.
    ASSERT_EQ(e.engine->CommitChanges(kCommitAll), kOk);
    const std::vector<float> after = e.Run(1);
    // The first and last samples agree, so the new volumes hold for the whole pass and are not
    // faded in across it.
    EXPECT_EQ(after.front(), 0.5f);
    EXPECT_EQ(after.back(), 0.5f);
    a->DestroyVoice();
    b->DestroyVoice();
}

// The headless game runs for years without a pass: what it commits takes effect at once and
// leaves no queue behind, while a change of a set not committed yet still waits for its commit.
TEST(AudioEngine, CommittedChangesTakeEffectWithoutAPassAndLeaveNoQueue) {
    audiotest::Engine e(1);
    const WaveFormat format = MakeFloatFormat(1, kMixRate);
    SourceVoice* voice = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &format), kOk);
    const std::vector<float> ones = Constant(kPassFrames * 20, 1, 1.0f);
    const AudioBuffer buffer = BufferOf(ones, 1);
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
    // The start waits in set 5 as well, so the first commit in the loop is what starts the voice.
    ASSERT_EQ(voice->Start(0, 5), kOk);
    // No pass is run in this loop, so the commits alone must empty the queue. The last turn, n =
    // 4999, is odd and leaves the volume at 0.25.
    for (int n = 0; n < 5000; ++n) {
        ASSERT_EQ(voice->SetVolume(n % 2 == 0 ? 0.75f : 0.25f, 5), kOk);
        ASSERT_EQ(e.engine->CommitChanges(5), kOk);
    }
    EXPECT_EQ(e.engine->QueuedChanges(), 0u);
    // A volume above 1 amplifies: once set 6 is committed, the ones in the buffer come out as 2.0.
    ASSERT_EQ(voice->SetVolume(2.0f, 6), kOk);
    EXPECT_EQ(e.engine->QueuedChanges(), 1u);
    EXPECT_EQ(e.Run(1)[0], 0.25f);  // the last committed volume, the uncommitted one not yet
    ASSERT_EQ(e.engine->CommitChanges(6), kOk);
    EXPECT_EQ(e.engine->QueuedChanges(), 0u);
    EXPECT_EQ(e.Run(1)[0], 2.0f);
    voice->DestroyVoice();
}

TEST(AudioEngine, RatioTwoHalvesTheDurationAndPassThroughIsExact) {
    audiotest::Engine e(1);
    const WaveFormat format = MakeFloatFormat(1, kMixRate);
    Recorder recorder;
    SourceVoice* voice = nullptr;
    // The 4.0 is the highest frequency ratio this voice will accept, and the limit that the
    // request for 9.0 is checked against at the end.
    ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &format, 0, 4.0f, &recorder), kOk);
    std::vector<float> ramp(kPassFrames * 4);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(std::sin(0.01 * i) * 0.7);
    AudioBuffer buffer = BufferOf(ramp, 1, "ramp");
    buffer.flags = kEndOfStream;

    // At ratio 1 the samples come out unchanged, bit for bit.
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    const std::vector<float> plain = e.Run(4);
    ASSERT_EQ(plain.size(), ramp.size());
    EXPECT_EQ(std::memcmp(plain.data(), ramp.data(), ramp.size() * sizeof(float)), 0);

    // At 2.0 four passes of source end within two, every second sample as it was.
    ASSERT_EQ(voice->SetFrequencyRatio(2.0f), kOk);
    // The voice was never stopped, so the buffer plays again without another Start.
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
    const std::vector<float> fast = e.Run(2);
    // Each output frame moves two source frames on, so frame 61 holds source sample 122. The loop
    // bound leaves out the very last output frame.
    for (std::uint32_t f = 0; f + 1 < kPassFrames * 2; f += 61) EXPECT_EQ(fast[f], ramp[2 * f]) << f;
    VoiceState state;
    voice->GetState(&state);
    EXPECT_EQ(state.buffersQueued, 0u);
    // Counts source samples and not output frames: two plays of four passes make eight passes of
    // samples, though only six passes were put out. Up to two samples may be missing at the end.
    EXPECT_GE(state.samplesPlayed, ramp.size() * 2 - 2);
    EXPECT_EQ(e.Run(1)[kPassFrames / 2], 0.0f);

    float ratio = 0.0f;
    // A ratio that is too high still returns kOk and is lowered to the maximum, whereas a maximum
    // of 4.5 asked for at creation is refused outright.
    ASSERT_EQ(voice->SetFrequencyRatio(9.0f), kOk);
    voice->GetFrequencyRatio(&ratio);
    EXPECT_EQ(ratio, 4.0f);  // held to the voice's maximum
    SourceVoice* tooFast = nullptr;
    EXPECT_EQ(e.engine->CreateSourceVoice(&tooFast, &format, 0, 4.5f), kErrorInvalidArgument);
    voice->DestroyVoice();
}

// The loop count is the number of repeats after the first play, so 2 gives three turns, frames 0
// to 299. The tail takes 300 to 309 and silence follows from 310, all within a single pass.
TEST(AudioEngine, AHundredFrameLoopOfCountTwoPlaysThreeTimesWithCallbacksInOrder) {
    audiotest::Engine e(1);
    const WaveFormat format = MakeFloatFormat(1, kMixRate);
    Recorder recorder;
    SourceVoice* voice = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &format, 0, 2.0f, &recorder), kOk);
    std::vector<float> samples(100);
    // The samples run from 1 to 100, so each value tells its own position and a turn that began a
    // frame off would not match.
    std::iota(samples.begin(), samples.end(), 1.0f);
    AudioBuffer looped = BufferOf(samples, 1, "loop");
    looped.loopCount = 2;
    const std::vector<float> tail = Constant(10, 1, -1.0f);
    AudioBuffer last = BufferOf(tail, 1, "tail");
    last.flags = kEndOfStream;
    ASSERT_EQ(voice->SubmitSourceBuffer(&looped), kOk);
    ASSERT_EQ(voice->SubmitSourceBuffer(&last), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    const std::vector<float> out = e.Run(1);
    for (int turn = 0; turn < 3; ++turn) {
        for (int i = 0; i < 100; i += 33) EXPECT_EQ(out[turn * 100 + i], samples[i]) << turn;
    }
    EXPECT_EQ(out[300], -1.0f);
    EXPECT_EQ(out[309], -1.0f);
    EXPECT_EQ(out[310], 0.0f);
    // A loop-end is reported after the first and second turns only; the third turn ends the
    // buffer. Passing true to Events adds the pass callbacks to the list.
    const std::vector<std::string> expected = {"pass-start",   "buffer-start loop", "loop-end loop",
                                               "loop-end loop", "buffer-end loop",  "buffer-start tail",
                                               "buffer-end tail", "stream-end",     "pass-end"};
    EXPECT_EQ(recorder.Events(true), expected);
    voice->DestroyVoice();
}

TEST(AudioEngine, ExitLoopAndFlushEndTheQueueInOrder) {
    audiotest::Engine e(1);
    const WaveFormat format = MakeFloatFormat(1, kMixRate);
    Recorder recorder;
    SourceVoice* voice = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &format, 0, 2.0f, &recorder), kOk);
    const std::vector<float> samples = Constant(100, 1, 0.25f);
    AudioBuffer endless = BufferOf(samples, 1, "endless");
    endless.loopCount = kLoopInfinite;
    const AudioBuffer queued = BufferOf(samples, 1, "queued");
    ASSERT_EQ(voice->SubmitSourceBuffer(&endless), kOk);
    ASSERT_EQ(voice->SubmitSourceBuffer(&queued), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    EXPECT_EQ(e.Run(3).back(), 0.25f);
    // The flush drops the waiting buffer but keeps the one playing. ExitLoop then lets the endless
    // buffer finish its current turn, at most 100 frames, and with nothing queued behind it the
    // pass ends in silence.
    ASSERT_EQ(voice->FlushSourceBuffers(), kOk);
    ASSERT_EQ(voice->ExitLoop(), kOk);
    const std::vector<float> out = e.Run(1);
    EXPECT_EQ(out.back(), 0.0f);
    const std::vector<std::string> events = recorder.Events();
    ASSERT_GE(events.size(), 3u);
    // A flushed buffer gets its buffer-end although it never began to play, and gets it before the
    // buffer that was still sounding.
    EXPECT_EQ(events[events.size() - 2], "buffer-end queued");
    EXPECT_EQ(events.back(), "buffer-end endless");
    AudioBuffer bad = BufferOf(samples, 1);
    bad.loopCount = 300;
    EXPECT_EQ(voice->SubmitSourceBuffer(&bad), kErrorInvalidArgument);
    // The count is made valid again so that only the loop start can be at fault: the buffer has
    // frames 0 to 99, and 100 lies past the last one.
    bad.loopCount = 1;
    bad.loopBegin = 100;
    EXPECT_EQ(voice->SubmitSourceBuffer(&bad), kErrorInvalidArgument);
    voice->DestroyVoice();
}

// Integer PCM of every width plays the value the float format would.
TEST(AudioEngine, PcmOfEveryWidthDecodesToTheSameLevels) {
    struct Case {
        std::uint16_t bits;
        std::vector<std::uint8_t> bytes;  // one frame: +0.5
    };
    // Eight-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5. The wider
    // ones are signed with the low byte first: 0x4000 is 16384, and 16384 / 32768 = 0.5.
    const std::vector<Case> cases = {
        {8, {192}},
        {16, {0x00, 0x40}},
        {24, {0x00, 0x00, 0x40}},
        {32, {0x00, 0x00, 0x00, 0x40}},
    };
    audiotest::Engine e(1);
    for (const Case& c : cases) {
        const WaveFormat format = MakePcmFormat(1, kMixRate, c.bits);
        SourceVoice* voice = nullptr;
        ASSERT_EQ(e.engine->CreateSourceVoice(&voice, &format), kOk);
        std::vector<std::uint8_t> data;
        for (std::uint32_t i = 0; i < kPassFrames; ++i) data.insert(data.end(), c.bytes.begin(), c.bytes.end());
        AudioBuffer buffer;
        buffer.audioBytes = static_cast<std::uint32_t>(data.size());
        buffer.audioData = data.data();
        ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
        ASSERT_EQ(voice->Start(), kOk);
        EXPECT_EQ(e.Run(1)[7], 0.5f) << c.bits;
        voice->DestroyVoice();
    }
    // The extensible form plays as the format its sub-type names.
    WaveFormatExtensible extensible;
    extensible.format = MakePcmFormat(1, kMixRate, 16);
    // Set after MakePcmFormat, whose result fills the whole inner format and would overwrite the
    // tag and extra size. From here the sub-format carries the PCM tag.
    extensible.format.tag = kFormatExtensible;
    extensible.format.extraSize = kExtensibleExtraSize;
    extensible.validBitsPerSample = 16;
    extensible.channelMask = 0x4;
    extensible.subFormat = SubFormatForTag(kFormatPcm);
    SourceVoice* wide = nullptr;
    ASSERT_EQ(e.engine->CreateSourceVoice(&wide, &extensible.format), kOk);
    // 8192 / 32768 = 0.25, a level that differs from the 0.5 of the cases above.
    const std::vector<std::int16_t> quarter(kPassFrames, 8192);
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(quarter.size() * 2);
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(quarter.data());
    ASSERT_EQ(wide->SubmitSourceBuffer(&buffer), kOk);
    ASSERT_EQ(wide->Start(), kOk);
    EXPECT_EQ(e.Run(1)[9], 0.25f);
    wide->DestroyVoice();
    // Twelve bits is none of the four widths above, and the format is refused when the voice is
    // created, before any buffer is submitted.
    WaveFormat odd = MakePcmFormat(1, kMixRate, 12);
    SourceVoice* voice = nullptr;
    EXPECT_EQ(e.engine->CreateSourceVoice(&voice, &odd), kErrorInvalidArgument);
}

}  // namespace
