// The Ogg-Vorbis stream reader over the builder's plain Ogg streams and "VOVS" stream files:
// loops from the comment or the header, channel masks and groups, and the restored head.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/library/stream_head.h"
#include "sound/library/vorbis_reader.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/stream_writer.h"

namespace {

using namespace vhsl;
using zorel::test::DiskStream;
using zorel::test::DrainFrames;
using zorel::test::MemoryStream;
using zorel::test::RecordingVoice;

// The tone is made at the same rate it is encoded with. Comments are KEY=value strings, and LOOP
// is the one the reader takes its loop start from.
std::vector<std::uint8_t> Ogg(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                              const std::vector<std::string>& comments = {}) {
    return databuild::EncodeOggVorbis(databuild::SynthTone(frames, channels, rate, 440.0, 0.5), channels, rate,
                                      comments);
}

// Every sample of a memory stream, played once.
std::vector<std::uint8_t> DecodeAll(CVhslStrFile& file, std::int32_t loops = 0) {
    std::vector<std::uint8_t> work(65536);
    CVhslVorbisStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
    // These checks are EXPECT because an ASSERT cannot be used in a function that returns a value.
    // After a failed open the drain still runs, so the first reported failure is the one to look
    // at.
    EXPECT_EQ(reader.Open(&file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    RecordingVoice voice;
    // The buffer size follows the stream's own frame size, so a buffer is 4096 frames whatever the
    // channel count.
    return DrainFrames(reader, voice, 4096 * reader.BytesPerFrame(), loops);
}

TEST(VorbisReader, ALoopCommentLoopsFromItsFrame) {
    // The stream lasts 1.5 seconds and its loop starts at one second, which leaves 66150 - 44100 =
    // 22050 frames to repeat.
    MemoryStream looped(Ogg(66150, 1, 44100, {"TITLE=tone", "LOOP=44100"}));
    CVhslVorbisStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&looped.file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(reader.TotalFrames(), 66150u);
    EXPECT_EQ(reader.LoopStart(), 44100u);
    // This reader gives the loop length in bytes of decoded 16-bit samples: 22050 mono frames make
    // 44100 bytes. The WAVE reader's loop length is in frames.
    EXPECT_EQ(reader.LoopLength(), (66150u - 44100u) * 2u);
    EXPECT_TRUE(reader.StandardLayout());
    EXPECT_FALSE(reader.HasStreamHead());
    // DecodeAll opens the same file with a reader of its own, so this one lets go of it first.
    reader.Close();

    // One loop: the whole stream, then the part from frame 44100 again.
    const std::vector<std::uint8_t> once = DecodeAll(looped.file, 0);
    const std::vector<std::uint8_t> twice = DecodeAll(looped.file, 1);
    ASSERT_EQ(once.size(), 66150u * 2u);
    ASSERT_EQ(twice.size(), (66150u + 22050u) * 2u);
    // The repeated part begins in the longer result at byte 132300, right after the first full
    // pass, and must equal the single pass from byte 88200 to its end.
    EXPECT_TRUE(std::equal(once.begin() + 44100 * 2, once.end(), twice.begin() + 66150 * 2));

    MemoryStream plain(Ogg(66150, 1, 44100, {"TITLE=tone"}));
    ASSERT_EQ(reader.Open(&plain.file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(reader.LoopStart(), 0u);
    EXPECT_EQ(reader.LoopLength(), 0u);
    reader.Close();
    // With a loop length of 0, even an endless loop count ends after one pass.
    EXPECT_EQ(DecodeAll(plain.file, kLoopForever).size(), 66150u * 2u);
}

TEST(VorbisReader, TheHeaderSaysWhetherAndWhereToLoop) {
    const std::vector<std::uint8_t> ogg = Ogg(20000, 2, 48000);
    struct Case {
        std::uint32_t flags;
        std::uint32_t loopStart;
        std::uint32_t loopFrames;
        bool standard;
    };
    // Without the no-loop flag the loop runs from its start to the end of the stream: 20000 - 1000
    // = 19000 frames. With the flag the start is still reported, but the length is 0. The layout
    // flag is independent of both.
    const Case cases[] = {{0, 1000, 19000, false}, {kStreamHeadNoLoop, 1000, 0, false},
                          {kStreamHeadStandardLayout, 0, 20000, true}, {kStreamHeadNoLoop | kStreamHeadStandardLayout, 5, 0, true},
                          {0, 20000, 0, false}};  // a loop start at the end leaves nothing to loop
    for (const Case& c : cases) {
        MemoryStream stream(databuild::WriteVovsStream(ogg, {c.loopStart, 0, c.flags, 0}));
        CVhslVorbisStrReader reader(nullptr, 0);
        ASSERT_EQ(reader.Open(&stream.file, 0, 0), platform::audio::kOk);
        EXPECT_TRUE(reader.HasStreamHead());
        EXPECT_EQ(reader.LoopStart(), c.loopStart);
        // A stereo 16-bit frame is 4 bytes, so 19000 frames are reported as 76000.
        EXPECT_EQ(reader.LoopLength(), c.loopFrames * 4) << c.flags;
        EXPECT_EQ(reader.StandardLayout(), c.standard);
        EXPECT_EQ(reader.ChannelGroups(), 1u);
    }
}

TEST(VorbisReader, ChannelMasksAndGroups) {
    // At 32 kHz: the system encoder keeps a block of its six-channel set-up at 44.1 and 48 kHz.
    const std::vector<std::uint8_t> six = Ogg(3200, 6, 32000);
    MemoryStream plainSix(six);
    CVhslVorbisStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&plainSix.file, 0, 0), platform::audio::kOk);
    // The pointer is taken once and read again after later opens, so the test relies on the reader
    // keeping its format in the same place from one stream to the next.
    const auto* format = reinterpret_cast<const platform::audio::WaveFormatExtensible*>(reader.Format());
    EXPECT_EQ(format->format.tag, platform::audio::kFormatExtensible);
    // The default mask for six channels has bits 0 to 3, 9 and 10 set: front left and right,
    // centre, low frequency and the two side speakers.
    EXPECT_EQ(format->channelMask, 0x60Fu);
    EXPECT_EQ(format->format.blockAlign, 12);
    // A mask in the header takes the place of the default. 0x3F names the back pair instead of the
    // side pair.
    MemoryStream maskedSix(databuild::WriteVovsStream(six, {0, 0x3F, kStreamHeadNoLoop, 0}));
    ASSERT_EQ(reader.Open(&maskedSix.file, 0, 0), platform::audio::kOk);
    EXPECT_EQ(format->channelMask, 0x3Fu);

    const std::vector<std::uint8_t> nine = Ogg(4800, 9, 48000);
    ASSERT_FALSE(nine.empty());
    struct Case {
        bool header;
        std::uint32_t flags;
        std::uint8_t groups;
        bool opens;
        std::uint32_t groupCount;
    };
    // Nine channels need more than one group. A plain Ogg stream cannot state a count, a count
    // without its flag is not honoured, and a single group is refused. With the flag set, three
    // groups are taken as given, and a count of 0 lets the reader settle on two.
    const Case cases[] = {{false, 0, 0, false, 0},
                          {true, kStreamHeadNoLoop, 3, false, 0},
                          {true, kStreamHeadGroupCount, 1, false, 0},
                          {true, kStreamHeadGroupCount, 3, true, 3},
                          {true, kStreamHeadGroupCount, 0, true, 2}};
    for (const Case& c : cases) {
        MemoryStream stream(c.header ? databuild::WriteVovsStream(nine, {0, 0, c.flags, c.groups}) : nine);
        const Result opened = reader.Open(&stream.file, 0, 0);
        EXPECT_EQ(opened == platform::audio::kOk, c.opens) << c.flags << " " << int{c.groups};
        if (c.opens) {
            EXPECT_EQ(reader.ChannelGroups(), c.groupCount);
            EXPECT_EQ(reader.ChannelCount(), 9u);
            // No speaker mask is given for nine channels.
            EXPECT_EQ(format->channelMask, 0u);
        } else {
            EXPECT_EQ(opened, kReaderFail);
        }
        reader.Close();  // a refused open keeps its file until the close
    }
}

TEST(VorbisReader, AReadInsideTheHeadRestoresExactlyItsPart) {
    const std::vector<std::uint8_t> ogg = Ogg(9600, 2, 48000);
    const std::vector<std::uint8_t> file = databuild::WriteVovsStream(ogg, {0, 0, kStreamHeadNoLoop, 0});
    // As stored: the head differs, the rest is the plain stream.
    EXPECT_FALSE(std::equal(ogg.begin() + 200, ogg.begin() + 256, file.begin() + 32 + 200));
    EXPECT_TRUE(std::equal(ogg.begin() + 256, ogg.end(), file.begin() + 32 + 256));
    MemoryStream stream(file);
    CVhslVorbisStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&stream.file, 0, 0), platform::audio::kOk);
    // The origins are those of fseek: 0 is the start and 2 is the end. Offsets count from the
    // first Ogg byte, so the 32 bytes of stream header in front do not show.
    ASSERT_EQ(reader.SeekSource(200, 0), 0);
    std::vector<std::uint8_t> read(100);
    // The 100 bytes cross the end of the 256-byte head: the first 56 must be restored and the
    // other 44 left as they are. Transforming the whole buffer, or none of it, would fail the
    // comparison.
    ASSERT_EQ(reader.ReadSource(read.data(), 1, 100), 100u);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), ogg.begin() + 200));
    EXPECT_EQ(reader.TellSource(), 300);
    // Seeks stay inside the Ogg data.
    EXPECT_EQ(reader.SeekSource(1, 2), -1);
    EXPECT_EQ(reader.SeekSource(-1, 0), -1);
    // The end itself is a valid position. One byte beyond it is not, and a read there returns 0.
    EXPECT_EQ(reader.SeekSource(0, 2), 0);
    EXPECT_EQ(reader.TellSource(), static_cast<long>(ogg.size()));
    EXPECT_EQ(reader.ReadSource(read.data(), 1, 100), 0u);
    // The transform is its own inverse.
    std::vector<std::uint8_t> bytes(ogg.begin(), ogg.begin() + 300);
    CodeStreamHead(bytes.data(), bytes.size(), 0);
    EXPECT_FALSE(std::equal(bytes.begin(), bytes.begin() + 256, ogg.begin()));
    CodeStreamHead(bytes.data(), 100, 0);
    // The last argument is the position of the bytes in the stream. Undoing the head in two pieces
    // works because the second piece says that it starts at 100. That piece runs to 300, past the
    // head, where nothing may change.
    CodeStreamHead(bytes.data() + 100, 200, 100);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), ogg.begin()));
}

TEST(VorbisReader, AHeaderStreamDecodesToTheSamplesOfItsPlainOgg) {
    const std::vector<std::uint8_t> ogg = Ogg(48000, 2, 48000);
    const std::vector<std::uint8_t> vovs = databuild::WriteVovsStream(ogg, {0, 0, kStreamHeadNoLoop, 0});
    MemoryStream plain(ogg);
    MemoryStream headed(vovs);
    // The decoded plain stream is the reference for the header stream in memory and for the one on
    // disk.
    const std::vector<std::uint8_t> expected = DecodeAll(plain.file);
    ASSERT_EQ(expected.size(), 48000u * 4u);
    EXPECT_EQ(DecodeAll(headed.file), expected);

    // From disk through the ring, the same again.
    DiskStream disk("tone.vovs", vovs);
    std::vector<std::uint8_t> work(30000);
    CVhslVorbisStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
    ASSERT_EQ(reader.Open(&disk.file, 0, 0), platform::audio::kOk);
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), platform::audio::kOk);
    EXPECT_EQ(reader.RingMode(), kRingStreaming);
    RecordingVoice voice;
    EXPECT_EQ(DrainFrames(reader, voice, 4096 * 4, 0), expected);

    // A start in the middle begins there.
    ASSERT_EQ(reader.Start(24000, kKeepLoopStart), platform::audio::kOk);
    EXPECT_EQ(reader.StartFrame(), 24000u);
    // A fresh voice keeps the buffers of the first run out of this one.
    RecordingVoice half;
    const std::vector<std::uint8_t> rest = DrainFrames(reader, half, 4096 * 4, 0);
    ASSERT_EQ(rest.size(), 24000u * 4u);
    // The seek must be exact to the sample: 24000 frames of 4 bytes put the comparison at byte
    // 96000. Landing on a nearby packet boundary would fail here.
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), expected.begin() + 24000 * 4));
}

TEST(VorbisReader, StreamsThatAreNotOggAreRefused) {
    CVhslVorbisStrReader reader(nullptr, 0);
    MemoryStream other(std::vector<std::uint8_t>(64, 'x'));
    // Two results are kept apart: data that does not begin like either stream type is not this
    // format, while a recognised stream that cannot be opened is a failure.
    EXPECT_EQ(reader.Open(&other.file, 0, 0), kReaderNotThisFormat);
    std::vector<std::uint8_t> broken = Ogg(4800, 1, 48000);
    // The first 100 bytes still identify an Ogg stream but end before the Vorbis headers are
    // complete.
    broken.resize(100);
    MemoryStream cut(broken);
    EXPECT_EQ(reader.Open(&cut.file, 0, 0), kReaderFail);
    // A refused open leaves nothing to start, and the start reports that as a failure.
    EXPECT_EQ(reader.Start(0, kKeepLoopStart), kReaderFail);
    // This is a stream header with no Ogg data behind it.
    MemoryStream headOnly(databuild::WriteVovsStream({}, {}));
    EXPECT_EQ(reader.Open(&headOnly.file, 0, 0), kReaderFail);
    RecordingVoice voice;
    SStrBufferRecord record;
    EXPECT_EQ(reader.SubmitWhole(&voice, &record), platform::audio::kFalse);
    // The streams were declared after the reader and are destroyed before it, so it must let go of
    // the last one here.
    reader.Close();
}

}  // namespace
