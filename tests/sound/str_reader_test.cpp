// The reader thread and its ring: no thread without a ring, a ring that holds the whole rest of
// the stream is filled once, the consumer asks for more only below half, and a wait for ready
// refills the ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sound/library/vorbis_reader.h"
#include "sound/library/wav_reader.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/stream_writer.h"

namespace str_reader_test {

using namespace vhsl;
using zorel::test::DiskStream;
using zorel::test::DrainFrames;
using zorel::test::RecordingVoice;
using zorel::test::WaitForReaders;

// Mono 16-bit at 8000 Hz.
std::vector<std::uint8_t> Wave(std::uint32_t frames) {
    // Only the rate is set here, so the rest of the spec keeps its defaults and has to agree with
    // the one channel and 16 bits encoded below.
    databuild::WaveSpec waveFormat;
    waveFormat.rate = 8000;
    // A frame takes two bytes, so the byte counts in these tests are twice the frames: Wave(8000)
    // lasts one second and fills 16000 bytes.
    return databuild::WriteWaveStream(
        waveFormat, databuild::EncodeWaveSamples(databuild::SynthNoise(frames, 1, 7, 0.5), 16, false));
}

TEST(StreamReaderRing, ARingOfNoBytesStartsNoThread) {
    const std::vector<std::uint8_t> ogg =
        databuild::EncodeOggVorbis(databuild::SynthTone(4800, 2, 48000, 440.0, 0.5), 2, 48000, {});
    DiskStream disk("tone.ogg", ogg);
    std::vector<std::uint8_t> work(3);  // less than one frame
    // The reader works on the file and the buffer by pointer. Both are declared before it and so
    // outlive it, which matters as soon as a thread may still be reading.
    CVhslVorbisStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
    ASSERT_EQ(reader.Open(&disk.file, 0, 0), platform::audio::kOk);
    // Open passes because it needs no ring. Start finds that three bytes give a ring of size 0 and
    // has to fail before it creates the thread.
    EXPECT_EQ(reader.Start(0, kKeepLoopStart), kReaderFail);
    EXPECT_FALSE(reader.HasThread());
    EXPECT_EQ(reader.RingMode(), kRingNone);
    EXPECT_EQ(reader.RingSize(), 0u);
}

TEST(StreamReaderRing, AnExactFitIsFilledOnce) {
    DiskStream disk("short.wav", Wave(8000));
    std::vector<std::uint8_t> work(16000);
    CVhslWavStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
    ASSERT_EQ(reader.Open(&disk.file, 0, 0), platform::audio::kOk);
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    ASSERT_TRUE(WaitForReaders());
    EXPECT_EQ(reader.RingMode(), kRingComplete);
    EXPECT_EQ(reader.RingSize(), 16000u);
    EXPECT_EQ(reader.AvailableBytes(), 16000u);
    EXPECT_EQ(reader.BufferFill(), 1.0f);
    EXPECT_TRUE(reader.IsReadyToPlay());
    const std::uint32_t wakes = reader.ThreadWakeCount();
    // One wake filled the whole ring. The count is kept so that the drain can be shown to cause no
    // second one.
    EXPECT_EQ(wakes, 1u);
    RecordingVoice voice;
    // Ten submissions of 1600 bytes empty the ring. They take it far below half, yet nothing more
    // is asked for because the rest of the stream was already in it.
    EXPECT_EQ(DrainFrames(reader, voice, 1600, 0).size(), 16000u);
    ASSERT_TRUE(WaitForReaders());
    EXPECT_EQ(reader.ThreadWakeCount(), wakes);
    EXPECT_EQ(reader.MoreWantedCount(), 0u);
    EXPECT_EQ(reader.RingMode(), kRingComplete);

    // A ring one frame short streams instead.
    std::vector<std::uint8_t> shorter(15998);
    // 15998 bytes hold 7999 of the 8000 frames. The mode is read without waiting for the thread,
    // so Start itself must have chosen it.
    CVhslWavStrReader streaming(shorter.data(), static_cast<std::uint32_t>(shorter.size()));
    ASSERT_EQ(streaming.Open(&disk.file, 0, 0), platform::audio::kOk);
    ASSERT_EQ(streaming.Start(0, kKeepLoopStart), platform::audio::kOk);
    EXPECT_EQ(streaming.RingMode(), kRingStreaming);
}

TEST(StreamReaderRing, MoreIsWantedOnlyBelowHalf) {
    // 80000 frames are 160000 bytes, ten rings' worth, so the reader has to stream.
    DiskStream disk("long.wav", Wave(80000));
    std::vector<std::uint8_t> work(16000);
    CVhslWavStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
    ASSERT_EQ(reader.Open(&disk.file, 0, 0), platform::audio::kOk);
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    ASSERT_TRUE(WaitForReaders());
    ASSERT_EQ(reader.AvailableBytes(), 16000u);
    EXPECT_TRUE(reader.IsReadyToPlay());

    RecordingVoice voice;
    std::vector<std::uint8_t> buffer(8000);
    SStrBufferRecord record;
    // 160 bytes are 80 frames, which leaves 16000 - 160 = 15840 in the ring.
    ASSERT_EQ(reader.Submit(&voice, buffer.data(), 160, &record, nullptr), platform::audio::kOk);
    EXPECT_EQ(reader.AvailableBytes(), 15840u);
    EXPECT_EQ(reader.MoreWantedCount(), 0u);
    ASSERT_EQ(reader.Submit(&voice, buffer.data(), 7680, &record, nullptr), platform::audio::kOk);
    EXPECT_EQ(reader.AvailableBytes(), 8160u);  // still half or more
    EXPECT_EQ(reader.MoreWantedCount(), 0u);
    // Half the ring is 8000 bytes. 8160 - 162 = 7998 is the first level below it, so exactly one
    // request is counted. The level itself is not checked before the wait, since the thread may
    // already be refilling.
    ASSERT_EQ(reader.Submit(&voice, buffer.data(), 162, &record, nullptr), platform::audio::kOk);
    EXPECT_EQ(reader.MoreWantedCount(), 1u);
    ASSERT_TRUE(WaitForReaders());
    EXPECT_EQ(reader.AvailableBytes(), 16000u);
    // The record describes the last submission: 162 bytes are 81 frames. Its position counts the
    // frames of all three submissions, that one included, 4001 in total.
    EXPECT_EQ(record.frames, 81u);
    EXPECT_EQ(record.position, 80u + 3840u + 81u);
    EXPECT_EQ(record.inUse, 1);
    reader.Stop();
    EXPECT_FALSE(reader.HasThread());
}

// Less than a second in a ring that is more than half full: the consumer asks for nothing, so the
// wait for ready (the stream start's) has to wake the thread itself.
TEST(StreamReaderRing, WaitingForReadyRefillsTheRing) {
    DiskStream disk("long.wav", Wave(80000));
    std::vector<std::uint8_t> work(16000);
    CVhslWavStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
    ASSERT_EQ(reader.Open(&disk.file, 0, 0), platform::audio::kOk);
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    ASSERT_TRUE(WaitForReaders());
    RecordingVoice voice;
    std::vector<std::uint8_t> buffer(3000);
    SStrBufferRecord record;
    ASSERT_EQ(reader.Submit(&voice, buffer.data(), 3000, &record, nullptr), platform::audio::kOk);
    ASSERT_EQ(reader.AvailableBytes(), 13000u);
    EXPECT_EQ(reader.MoreWantedCount(), 0u);
    // 13000 bytes are 6500 frames, about 0.81 seconds. That is above half the ring, so no request
    // was counted, but under the second needed. The call answers false and also wakes the thread,
    // so it is more than a query.
    EXPECT_FALSE(reader.IsReadyToPlay());
    ASSERT_TRUE(WaitForReaders());
    EXPECT_EQ(reader.AvailableBytes(), 16000u);
    EXPECT_TRUE(reader.IsReadyToPlay());
    reader.Stop();
}

}  // namespace str_reader_test
