// The RIFF WAVE stream reader over the builder's WAVE files, in memory and on disk: the samples
// arrive as stored, the sampler loop is taken as the file states it, and formats the mixer
// cannot play are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/library/wav_reader.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/stream_writer.h"

namespace {

using namespace vhsl;
using zorel::test::DiskStream;
using zorel::test::DrainFrames;
using zorel::test::MemoryStream;
using zorel::test::RecordingVoice;

// Mono 16-bit frames whose values are their own frame numbers.
std::vector<std::uint8_t> CountingFrames(std::uint32_t frames) {
    std::vector<std::uint8_t> bytes(std::size_t{frames} * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The low byte comes first, as WAVE data is stored: frame 300 becomes 0x2C, 0x01. Numbers
        // stay distinct up to 65536 frames, which is what lets the tests see exactly which frames
        // were played.
        bytes[2 * i] = static_cast<std::uint8_t>(i & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(i >> 8);
    }
    return bytes;
}

// The copy takes the bytes in the machine's own order, so it matches CountingFrames on a
// little-endian machine. An odd last byte is dropped.
std::vector<std::uint16_t> FrameNumbers(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// The end is exclusive, unlike the loop end in a WAVE file: frames 500 to 599 are Range(500, 600).
std::vector<std::uint16_t> Range(std::uint16_t from, std::uint16_t to) {
    std::vector<std::uint16_t> out;
    for (std::uint32_t i = from; i < to; ++i) out.push_back(static_cast<std::uint16_t>(i));
    return out;
}

// The end is the last frame of the loop, as the sampler chunk states it, so 500 and 599 make a
// loop of 100 frames. The flag puts that chunk behind the sample data.
std::vector<std::uint8_t> LoopedWave(std::uint32_t frames, std::uint32_t start, std::uint32_t end, bool afterData) {
    databuild::WaveSpec waveFormat;
    waveFormat.rate = 8000;
    waveFormat.loop = databuild::WaveLoop{start, end, afterData};
    return databuild::WriteWaveStream(waveFormat, CountingFrames(frames));
}

std::vector<std::uint8_t> PlainWave(std::uint32_t frames) {
    databuild::WaveSpec waveFormat;
    waveFormat.rate = 8000;
    return databuild::WriteWaveStream(waveFormat, CountingFrames(frames));
}

TEST(WavReader, SixteenBitAndFloatDataArriveBitExact) {
    struct Case {
        const char* name;
        bool isFloat;
        bool extensible;
        std::uint16_t bits;
    };
    // The 24-bit and 8-bit cases show that these also arrive as stored, with no conversion to 16
    // bits.
    const Case cases[] = {{"pcm16", false, false, 16}, {"float", true, false, 32}, {"pcm16-extensible", false, true, 16},
                          {"float-extensible", true, true, 32}, {"pcm24", false, false, 24}, {"pcm8", false, false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        databuild::WaveSpec waveFormat;
        waveFormat.channels = 2;
        waveFormat.rate = 44100;
        waveFormat.bits = c.bits;
        waveFormat.isFloat = c.isFloat;
        waveFormat.extensible = c.extensible;
        const std::vector<std::uint8_t> data =
            databuild::EncodeWaveSamples(databuild::SynthSweep(30000, 2, 44100, 200.0, 4000.0, 0.7), c.bits, c.isFloat);
        const std::vector<std::uint8_t> wave = databuild::WriteWaveStream(waveFormat, data);
        for (bool onDisk : {false, true}) {
            SCOPED_TRACE(onDisk ? "disk" : "memory");
            MemoryStream memory(wave);
            DiskStream disk(std::string(c.name) + ".wav", wave);
            // The work memory must hold half a second for the disk case. The largest format here
            // is stereo float, at 44100 * 8 / 2 = 176400 bytes, which fits.
            std::vector<std::uint8_t> work(200000);
            CVhslWavStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
            ASSERT_EQ(reader.Open(onDisk ? &disk.file : &memory.file, 0, 0), platform::audio::kOk);
            EXPECT_EQ(reader.TotalFrames(), 30000u);
            EXPECT_EQ(reader.LoopLength(), 0u);
            ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
            // A stream on disk is read by a thread of its own, while one in memory needs none.
            EXPECT_EQ(reader.HasThread(), onDisk);
            RecordingVoice voice;
            // Half of 8820 frames is 4410, a tenth of a second at this rate. For 16-bit stereo
            // that is 17640 bytes, a whole number of frames.
            EXPECT_EQ(DrainFrames(reader, voice, 8820 * reader.BytesPerFrame() / 2, 0), data);
            EXPECT_EQ(voice.submitted.back().buffer.flags, platform::audio::kEndOfStream);
        }
    }
}

TEST(WavReader, AWaveInsideALargerFileIsReadFromItsOffset) {
    const std::vector<std::uint8_t> wave = PlainWave(1000);
    // The 300 filler bytes are no RIFF header, so an open at offset 0 must fail and one at 300
    // must succeed.
    std::vector<std::uint8_t> file(300 + wave.size(), 0xAB);
    for (std::size_t i = 0; i < wave.size(); ++i) file[300 + i] = wave[i];
    MemoryStream memory(file);
    CVhslWavStrReader reader(nullptr, 0);
    EXPECT_EQ(reader.Open(&memory.file, 0, 0), kReaderNotThisFormat);
    ASSERT_EQ(reader.Open(&memory.file, 300, 0), platform::audio::kOk);
    ASSERT_EQ(reader.Start(10, kKeepLoopStart), platform::audio::kOk);
    RecordingVoice voice;
    // A buffer of 160 bytes is 80 mono frames, 10 ms at 8000 Hz, which is the smallest size the
    // reader takes. Frame numbers count from the start of the wave, not of the file.
    EXPECT_EQ(FrameNumbers(DrainFrames(reader, voice, 160, 0)), Range(10, 1000));
}

TEST(WavReader, TheSamplerLoopAsTheFileStatesIt) {
    // The last frame is number 999, yet an end of 1000 is accepted and treated as the end of the
    // data. The loop is then 500 frames long, not 501.
    MemoryStream lastFrame(LoopedWave(1000, 500, 1000, false));
    CVhslWavStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&lastFrame.file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(reader.LoopStart(), 500u);
    EXPECT_EQ(reader.LoopLength(), 500u);
    EXPECT_EQ(reader.TotalFrames(), 1000u);

    // The stream ends after the loop end.
    MemoryStream cut(LoopedWave(1000, 100, 199, false));
    ASSERT_EQ(reader.Open(&cut.file, 0, 0), platform::audio::kOk);
    // The end is inclusive, so 199 - 100 + 1 = 100 frames. The 800 frames after the loop do not
    // count towards the total.
    EXPECT_EQ(reader.LoopLength(), 100u);
    EXPECT_EQ(reader.TotalFrames(), 200u);

    // A sampler chunk that follows the data has no effect: there is no loop and the full length
    // stays.
    MemoryStream after(LoopedWave(1000, 500, 599, true));
    ASSERT_EQ(reader.Open(&after.file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(reader.LoopLength(), 0u);
    EXPECT_EQ(reader.TotalFrames(), 1000u);

    // The three bad loops start at the end of the data, end before they start, and end more than
    // one frame past the last.
    for (auto [start, end] : {std::pair{1000u, 1000u}, std::pair{600u, 599u}, std::pair{10u, 1001u}}) {
        MemoryStream bad(LoopedWave(1000, start, end, false));
        EXPECT_EQ(reader.Open(&bad.file, 0, 0), kReaderUnsupported) << start << "-" << end;
        reader.Close();  // a refused open keeps its file until the close
    }
}

TEST(WavReader, AHundredFrameLoopWithCountTwoPlaysThreeTimes) {
    const std::vector<std::uint8_t> wave = LoopedWave(1000, 500, 599, false);
    // A count of two means two repeats after the first pass: 600 + 2 * 100 = 800 frames.
    std::vector<std::uint16_t> expected = Range(0, 600);
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::uint16_t> loop = Range(500, 600);
        expected.insert(expected.end(), loop.begin(), loop.end());
    }
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "disk" : "memory");
        MemoryStream memory(wave);
        DiskStream disk("loop.wav", wave);
        // Mono 16-bit at 8000 Hz is 16000 bytes a second, so 8000 bytes is exactly the half second
        // that streaming from disk needs.
        std::vector<std::uint8_t> work(8000);
        CVhslWavStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
        ASSERT_EQ(reader.Open(onDisk ? &disk.file : &memory.file, 0, 0), platform::audio::kOk);
        ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
        RecordingVoice voice;
        // Buffers of 80 frames do not line up with a loop of 100, so the jump back also falls
        // inside a buffer.
        EXPECT_EQ(FrameNumbers(DrainFrames(reader, voice, 160, 2)), expected);
        // The position is a place in the stream, not a count of frames played, so it is 600 and
        // not 800.
        EXPECT_EQ(reader.CurrentPosition(), 600u);

        // Endless: it is still looping after many buffers.
        ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
        RecordingVoice endless;
        // An endless loop would never drain, so the last argument stops it after 60 buffers.
        const std::vector<std::uint16_t> frames = FrameNumbers(DrainFrames(reader, endless, 160, kLoopForever, 60));
        ASSERT_EQ(endless.submitted.size(), 60u);
        EXPECT_GT(frames.size(), 1200u);
        // After frame 599 the numbers must run from 500 to 599 over and over: index 600 gives 500,
        // 699 gives 599 and 700 gives 500 again.
        for (std::size_t i = 600; i < frames.size(); ++i) ASSERT_EQ(frames[i], 500 + (i - 600) % 100) << i;
        // The end-of-stream flag must not appear on a stream that goes on looping.
        for (const zorel::test::Submitted& s : endless.submitted) EXPECT_EQ(s.buffer.flags, 0u);
    }
}

TEST(WavReader, StreamingFromDiskNeedsHalfASecondOfBuffer) {
    databuild::WaveSpec waveFormat;
    waveFormat.channels = 2;
    waveFormat.rate = 48000;
    const std::vector<std::uint8_t> wave = databuild::WriteWaveStream(waveFormat,
        std::vector<std::uint8_t>(48000 * 4 * 2));
    DiskStream disk("long.wav", wave);
    // Half a second of 48 kHz stereo 16-bit sound is 96000 bytes. One byte less must be refused.
    for (std::uint32_t size : {95999u, 96000u}) {
        std::vector<std::uint8_t> work(size);
        CVhslWavStrReader reader(work.data(), size);
        ASSERT_EQ(reader.Open(&disk.file, 0, 0), platform::audio::kOk);
        // The size is checked at the start, not at the open, which succeeds with either size. A
        // refused start leaves no thread behind.
        EXPECT_EQ(reader.Start(0, kKeepLoopStart) == platform::audio::kOk, size == 96000u) << size;
        EXPECT_EQ(reader.HasThread(), size == 96000u);
    }
    CVhslWavStrReader noBuffer(nullptr, 0);
    ASSERT_EQ(noBuffer.Open(&disk.file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(noBuffer.Start(0, kKeepLoopStart), kReaderFail);
}

TEST(WavReader, FormatsThatCannotPlayAreRefused) {
    struct Case {
        const char* name;
        std::size_t offset;  // in the file: the format chunk's body starts at 20
        std::uint32_t value;
        int width;
    };
    // A single field of a good mono 16-bit file is changed in each case, so the refusal can be
    // traced to it. For example, a block align of 3 contradicts one channel of two bytes.
    const Case cases[] = {{"bits 0", 34, 0, 2},          {"block align 0", 32, 0, 2}, {"9 channels", 22, 9, 2},
                          {"999 Hz", 24, 999, 4},        {"200001 Hz", 24, 200001, 4}, {"bits 12", 34, 12, 2},
                          {"tag 2", 20, 2, 2},           {"block align 3", 32, 3, 2}};
    const std::vector<std::uint8_t> wave = PlainWave(1000);
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = wave;
        // The value is written over the format chunk in place, low byte first, with the width of
        // the field.
        zorel::test::PutLe(bad, c.offset, c.value, c.width);
        MemoryStream memory(bad);
        CVhslWavStrReader reader(nullptr, 0);
        EXPECT_EQ(reader.Open(&memory.file, 0, 0), kReaderUnsupported) << c.name;
    }
    // Neither RIFF nor WAVE, and a file without data.
    std::vector<std::uint8_t> other = wave;
    // Byte 8 is the first letter of the WAVE tag that follows the RIFF tag and the size.
    other[8] = 'X';
    MemoryStream notWave(other);
    CVhslWavStrReader reader(nullptr, 0);
    EXPECT_EQ(reader.Open(&notWave.file, 0, 0), kReaderNotThisFormat);
    // The RIFF header takes 12 bytes, and the format chunk 8 + 16, so 36 bytes end just before the
    // data chunk.
    MemoryStream cut(std::vector<std::uint8_t>(wave.begin(), wave.begin() + 36));
    EXPECT_EQ(reader.Open(&cut.file, 0, 0), kReaderFail);
    EXPECT_EQ(reader.Open(nullptr, 0, 0), kReaderFail);
    // Opening with no file fails, but it still lets go of the file from the open before.
    EXPECT_FALSE(cut.file.IsReferenced());
}

TEST(WavReader, ADataChunkLongerThanTheFilePlaysWhatIsThere) {
    std::vector<std::uint8_t> wave = PlainWave(1000);
    wave.resize(wave.size() - 501);  // 749 whole frames and half of one left
    MemoryStream memory(wave);
    CVhslWavStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&memory.file, 0, 0), platform::audio::kOk);
    // The chunk still claims 2000 bytes, but 1499 remain. Dividing by the 2-byte frame gives 749,
    // and the odd byte is left out.
    EXPECT_EQ(reader.TotalFrames(), 749u);
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    RecordingVoice voice;
    SStrBufferRecord record;
    ASSERT_EQ(reader.SubmitWhole(&voice, &record), platform::audio::kOk);
    EXPECT_EQ(voice.submitted[0].bytes.size(), 749u * 2u);
    // The start is repeated so that the second way of submitting also begins at frame 0.
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    EXPECT_EQ(FrameNumbers(DrainFrames(reader, voice, 160, 0)), Range(0, 749));
}

TEST(WavReader, AMemoryStreamGoesAsOneBuffer) {
    MemoryStream memory(PlainWave(1000));
    CVhslWavStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&memory.file, 0, 0), platform::audio::kOk);
    ASSERT_EQ(reader.Start(250, kKeepLoopStart), platform::audio::kOk);
    RecordingVoice voice;
    SStrBufferRecord record;
    ASSERT_EQ(reader.SubmitWhole(&voice, &record), platform::audio::kOk);
    ASSERT_EQ(voice.submitted.size(), 1u);
    // The start frame goes into the buffer's play range. The data handed over is still the whole
    // 2000 bytes, not a part beginning at frame 250.
    EXPECT_EQ(voice.submitted[0].buffer.playBegin, 250u);
    EXPECT_EQ(voice.submitted[0].buffer.playLength, 750u);
    EXPECT_EQ(voice.submitted[0].bytes.size(), 2000u);
    EXPECT_EQ(record.end, kBufferIsLast);
    EXPECT_EQ(record.frames, 750u);
    // Without a voice both ways of submitting answer kFalse, which is distinct from the failure
    // code below.
    EXPECT_EQ(reader.SubmitWhole(nullptr, &record), platform::audio::kFalse);
    std::uint8_t buffer[160];
    EXPECT_EQ(reader.Submit(nullptr, buffer, sizeof buffer, &record, nullptr), platform::audio::kFalse);
    // With a voice present the size counts: 158 bytes are 79 frames, one short of the 80 that make
    // 10 ms.
    EXPECT_EQ(reader.Submit(&voice, buffer, 158, &record, nullptr), kReaderFail);  // under 10 ms
}

}  // namespace
