// The reader holder picks, opens, seeks and closes a stream's reader; the curved ramp fades
// along its four curves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/library/curved_ramp.h"
#include "sound/library/reader_holder.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/sound_writer.h"
#include "tools/databuild/stream_writer.h"

namespace {

using namespace vhsl;
using namespace platform::audio;
using zorel::test::DiskStream;
using zorel::test::MemoryStream;

// Silent wave data at 8000 Hz with two bytes a frame. The low rate keeps the sums simple: 8000
// frames last one second, and one millisecond is 8 frames.
std::vector<std::uint8_t> Wave(std::uint32_t frames) {
    databuild::WaveSpec waveFormat;
    waveFormat.rate = 8000;
    return databuild::WriteWaveStream(waveFormat, std::vector<std::uint8_t>(frames * 2, 0));
}

// Each sample goes through RecogniseStream directly and then through a holder, and both have to
// agree on the kind. Unrecognised bytes make the open fail and leave the holder with kind None.
TEST(ReaderHolder, TheFirstBytesChooseTheReader) {
    const std::vector<std::uint8_t> ogg =
        databuild::EncodeOggVorbis(databuild::SynthTone(4800, 1, 48000, 440.0, 0.5), 1, 48000, {});
    const std::vector<std::uint8_t> xwma = databuild::WriteXwmaStream(
        databuild::EncodeWmaStream(databuild::MakeTone(4096, 2, 48000, 440.0, 0.5), 2, 48000, 128000));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        StreamKind kind;
    };
    const Case cases[] = {
        {"plain ogg", ogg, StreamKind::Vorbis},
        {"header", databuild::WriteVovsStream(ogg, {}), StreamKind::Vorbis},
        {"wave", Wave(800), StreamKind::Wave},
        {"xwma", xwma, StreamKind::Wma},
        {"riff of neither", std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, StreamKind::None},
        {"unknown bytes", std::vector<std::uint8_t>(300, 0x55), StreamKind::None},
        {"too short", std::vector<std::uint8_t>{'O', 'g', 'g'}, StreamKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecogniseStream(c.bytes.data(), c.bytes.size()), c.kind);
        // Declared before the holder, so it is destroyed after it and the file outlasts any reader
        // opened on it.
        MemoryStream memory(c.bytes);
        CVhslReaderHolder holder;
        const Result opened = holder.OpenSource(&memory.file, 0, 0);
        EXPECT_EQ(opened == kOk, c.kind != StreamKind::None);
        EXPECT_EQ(holder.CurrentKind(), c.kind);
        EXPECT_EQ(opened, c.kind == StreamKind::None ? kErrorFail : kOk);
        // Closing a holder with nothing open isn't an error; it answers kFalse, which tells it
        // apart from a real close.
        EXPECT_EQ(holder.CloseSource(), c.kind != StreamKind::None ? kOk : kFalse);
    }
}

TEST(ReaderHolder, SeeksByUnitAndAnswersForItsReader) {
    CVhslReaderHolder holder;
    // With no reader the seek fails with kErrorFail. kErrorInvalidArgument is kept for a bad
    // position or unit on an open source.
    EXPECT_EQ(holder.Seek(kSeekSamples, 0), kErrorFail);
    SStreamInfo info;
    EXPECT_FALSE(holder.GetSourceInfo(&info));
    EXPECT_EQ(holder.Format(), nullptr);

    MemoryStream memory(Wave(8000));
    ASSERT_EQ(holder.OpenSource(&memory.file, 0, 0), kOk);
    EXPECT_EQ(holder.LengthInSamples(), 8000u);
    // Positions are valid from 0 to 7999. Fraction 1.0 would be frame 8000, one past the end, and
    // is refused; 0.5 gives 0.5 * 8000 = 4000.
    EXPECT_EQ(holder.Seek(kSeekFraction, 1.0), kErrorInvalidArgument);
    ASSERT_EQ(holder.Seek(kSeekFraction, 0.5), kOk);
    EXPECT_EQ(holder.StartPosition(), 4000u);
    // 250 ms * 8000 Hz / 1000 = frame 2000. By the same sum 1000 ms is frame 8000, which the next
    // seek shows to be out of range.
    ASSERT_EQ(holder.Seek(kSeekMilliseconds, 250), kOk);
    EXPECT_EQ(holder.StartPosition(), 2000u);
    EXPECT_EQ(holder.Seek(kSeekMilliseconds, 1000), kErrorInvalidArgument);
    ASSERT_EQ(holder.Seek(kSeekSamples, 7999), kOk);
    EXPECT_EQ(holder.Seek(kSeekSamples, 8000), kErrorInvalidArgument);
    // 3 is no known seek unit, so even position 0 is refused.
    EXPECT_EQ(holder.Seek(3, 0), kErrorInvalidArgument);
    EXPECT_TRUE(holder.IsInMemory());
    EXPECT_TRUE(holder.IsReady());
    EXPECT_EQ(holder.ChannelCount(), 1u);
    EXPECT_EQ(holder.ChannelGroups(), 1u);
    ASSERT_TRUE(holder.GetSourceInfo(&info));
    EXPECT_EQ(info.zero, 0);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.marker, 255);
    EXPECT_EQ(info.sampleRate, 8000u);
    EXPECT_EQ(info.totalFrames, 8000u);
    EXPECT_EQ(info.lastFrame, 7999u);

    // The work memory cannot change under an open reader.
    std::vector<std::uint8_t> work(16000);
    EXPECT_EQ(holder.SetWorkMemory(work.data(), 16000), kErrorFail);
    EXPECT_EQ(holder.CloseSource(), kOk);
    // A real pointer with size 0 is refused even with no reader open, while a null pointer,
    // further down, is accepted whatever its size.
    EXPECT_EQ(holder.SetWorkMemory(work.data(), 0), kErrorInvalidArgument);

    // A disk file needs work memory.
    DiskStream disk("tone.wav", Wave(8000));
    EXPECT_EQ(holder.OpenSource(&disk.file, 0, 0), kErrorFail);
    // 16000 bytes hold all 8000 two-byte frames, so the buffer can take the whole sound.
    ASSERT_EQ(holder.SetWorkMemory(work.data(), 16000), kOk);
    ASSERT_EQ(holder.OpenSource(&disk.file, 0, 0), kOk);
    EXPECT_FALSE(holder.IsInMemory());
    ASSERT_EQ(holder.Seek(kSeekSamples, 0), kOk);
    // Disk data arrives asynchronously, unlike the memory source above, so readiness and fill are
    // checked only after the readers have finished.
    ASSERT_TRUE(zorel::test::WaitForReaders());
    EXPECT_TRUE(holder.IsReady());
    EXPECT_EQ(holder.BufferFill(), 1.0f);
    EXPECT_EQ(holder.CloseSource(), kOk);
    // A null pointer takes the work memory away again, so the disk open that follows fails as it
    // did at first.
    EXPECT_EQ(holder.SetWorkMemory(nullptr, 5), kOk);
    EXPECT_EQ(holder.OpenSource(&disk.file, 0, 0), kErrorFail);
    // Neither the closed reader nor the failed open may keep a reference to the file.
    EXPECT_FALSE(disk.file.IsReferenced());
}

// Checks each curve at 0, 1/4, 1/2 and 1. At 1/4 the sine gives sin(22.5°) = 0.3827, the square
// 0.25 * 0.25 = 0.0625 and the S curve (1 - cos 45°) / 2 = 0.1464. The unknown curve 9 behaves as
// linear.
TEST(CurvedRamp, TheFourCurves) {
    struct Case {
        std::uint32_t curve;
        float quarter;
        float half;
    };
    const Case cases[] = {{kCurveLinear, 0.25f, 0.5f},
                          {kCurveSine, 0.38268343f, 0.70710678f},
                          {kCurveSquare, 0.0625f, 0.25f},
                          {kCurveS, 0.14644661f, 0.5f},
                          {9, 0.25f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        EXPECT_FLOAT_EQ(RampCurve(c.curve, 0.0f), 0.0f);
        EXPECT_NEAR(RampCurve(c.curve, 0.25f), c.quarter, 1e-6);
        EXPECT_NEAR(RampCurve(c.curve, 0.5f), c.half, 1e-6);
        EXPECT_NEAR(RampCurve(c.curve, 1.0f), 1.0f, 1e-6);
    }
}

TEST(CurvedRamp, AFallingSCurveIsHalfWayAtHalfTime) {
    SCurvedRamp ramp;
    ramp.StartRamp(1000, 1.0f, 0.0f, kCurveS);
    EXPECT_EQ(ramp.value, 1.0f);
    EXPECT_FALSE(ramp.StepRamp(500));  // still pending
    // The test plays the part of whoever starts the ramp: until the pending flag is cleared and a
    // start time set, StepRamp returns false and changes nothing.
    ramp.startPending = false;
    ramp.startTime = 100;
    // Without `accumulate` the argument is a point in time: (600 - 100) / 1000 = 0.5 of the way.
    EXPECT_TRUE(ramp.StepRamp(600));
    EXPECT_NEAR(ramp.value, 0.5f, 1e-6);
    // Going back to 350 gives progress 0.25 and about 0.854, so the value follows from the given
    // time and not from the step before.
    EXPECT_TRUE(ramp.StepRamp(350));
    EXPECT_NEAR(ramp.value, 1.0f - RampCurve(kCurveS, 0.25f), 1e-6);
    // At start plus duration the ramp lands exactly on its target and sets its duration to 0; from
    // then on StepRamp returns false.
    EXPECT_TRUE(ramp.StepRamp(1100));
    EXPECT_EQ(ramp.value, 0.0f);
    EXPECT_EQ(ramp.duration, 0.0f);
    EXPECT_FALSE(ramp.StepRamp(2000));

    // Rising, in steps, at half speed.
    SCurvedRamp rising;
    // With `accumulate` the argument is the time passed since the last step, scaled by 1/2 here.
    // The first 50 counts as 25 of 100, so 2 * 0.25² = 0.125; the second brings progress to 0.5
    // and the value to 0.5.
    rising.accumulate = true;
    rising.timeNumerator = 1;
    rising.timeDenominator = 2;
    rising.StartRamp(100, 0.0f, 2.0f, kCurveSquare);
    rising.startPending = false;
    EXPECT_TRUE(rising.StepRamp(50));
    EXPECT_NEAR(rising.value, 2.0f * 0.0625f, 1e-6);
    EXPECT_TRUE(rising.StepRamp(50));
    EXPECT_NEAR(rising.value, 2.0f * 0.25f, 1e-6);

    SCurvedRamp instant;
    // A duration of 0 takes the end value inside StartRamp, with no step needed.
    instant.StartRamp(0, 0.3f, 0.7f, kCurveLinear);
    EXPECT_EQ(instant.value, 0.7f);
    EXPECT_EQ(instant.curve, kCurveLinear);
}

}  // namespace
