// The xWMA stream reader over the builder's xWMA files: a stream plays to its end on the
// headless mixer, starts inside a packet skip to the frame, and the seek table and the ring
// need their room.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "sound/library/wma_reader.h"
#include "tests/sound/stream_fixture.h"
#include "tools/databuild/sound_writer.h"
#include "tools/databuild/stream_writer.h"

namespace {

using namespace vhsl;
using namespace platform::audio;
using zorel::test::DiskStream;
using zorel::test::MemoryStream;
using zorel::test::RecordingVoice;

// 48000 / 2048 leaves a rest: 23 packets hold 47104 frames, which leaves 896 for the one after
// them.
constexpr std::uint32_t kPacketFrames = 2048;
// One second: the last packet is not whole.
constexpr std::uint32_t kSourceFrames = 48000;

// Encoded at the first call and shared by the tests from then on. The reference is const, so a
// test that needs a different stream changes a copy.
const WmaStream& Stream() {
    static const WmaStream stream =
        databuild::EncodeWmaStream(databuild::MakeTone(kSourceFrames, 2, 48000, 440.0, 0.5), 2, 48000, 128000);
    return stream;
}

// Each call builds a new vector, which a test may patch or cut. The frame count is passed along
// with the packets because 48000 is no multiple of 2048, so whole packets alone could not give the
// length that TotalFrames() has to return.
std::vector<std::uint8_t> File() {
    return databuild::WriteXwmaStream(Stream(), kSourceFrames);
}

class EndCounter final : public VoiceCallback {
public:
    int ends = 0;
    int errors = 0;
    void OnVoiceProcessingPassStart(std::uint32_t) override {}
    void OnVoiceProcessingPassEnd() override {}
    void OnStreamEnd() override { ++ends; }
    void OnBufferStart(void*) override {}
    void OnBufferEnd(void*) override {}
    void OnLoopEnd(void*) override {}
    void OnVoiceError(void*, Result) override { ++errors; }
};

TEST(WmaReader, AStreamPlaysToItsEndOnTheMixer) {
    ASSERT_FALSE(Stream().packets.empty());
    MemoryStream memory(File());
    // A file in memory needs no work buffer, and Submit below gets no destination either.
    CVhslWmaStrReader reader(nullptr, 0);
    ASSERT_EQ(reader.Open(&memory.file, 0, 0), kOk);
    const std::uint32_t packets = reader.PacketCount();
    EXPECT_EQ(packets, Stream().cumulativeBytes.size());
    EXPECT_EQ(reader.TotalFrames(), kSourceFrames);
    ASSERT_EQ(reader.Start(0, kKeepLoopStart), kOk);

    HeadlessEngine* engine = nullptr;
    ASSERT_EQ(CreateHeadlessEngine(&engine), kOk);
    MasteringVoice* master = nullptr;
    ASSERT_EQ(engine->CreateMasteringVoice(&master, 2), kOk);
    EndCounter callback;
    SourceVoice* voice = nullptr;
    ASSERT_EQ(engine->CreateSourceVoice(&voice, reader.Format(), 0, 2.0f, &callback), kOk);
    std::vector<SStrBufferRecord> records(packets);
    for (std::uint32_t i = 0; i < packets; ++i) {
        ASSERT_EQ(reader.Submit(voice, nullptr, 4096, &records[i], nullptr), kOk) << i;
    }
    // The end mark belongs on the last packet's buffer; the position there counts the source's
    // frames, not whole packets.
    EXPECT_EQ(records.back().end, kBufferIsLast);
    EXPECT_EQ(records.back().position, reader.TotalFrames());
    SStrBufferRecord after;
    // One Submit too many answers kFalse, which is not a failure, and the frames played below show
    // that it adds nothing.
    EXPECT_EQ(reader.Submit(voice, nullptr, 4096, &after, nullptr), kFalse);
    ASSERT_EQ(voice->Start(), kOk);
    ASSERT_EQ(engine->StartEngine(), kOk);
    // The bound keeps a stream that never ends from hanging the test; 200 passes are enough if
    // each plays at least 48000 / 200 = 240 frames.
    for (int pass = 0; pass < 200 && callback.ends == 0; ++pass) ASSERT_TRUE(engine->RunPasses(1));
    EXPECT_EQ(callback.ends, 1);
    EXPECT_EQ(callback.errors, 0);
    VoiceState state;
    voice->GetState(&state);
    EXPECT_EQ(state.samplesPlayed, reader.TotalFrames());
    EXPECT_EQ(state.buffersQueued, 0u);
    // The voice was given a pointer to the local callback, so it goes before the callback leaves
    // scope, and before its engine.
    voice->DestroyVoice();
    engine->Release();
}

TEST(WmaReader, AStartInsideAPacketSkipsToItsFrame) {
    const std::vector<std::uint8_t> file = File();
    const std::uint32_t packetBytes = Stream().format.blockAlign;
    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "disk" : "memory");
        MemoryStream memory(file);
        DiskStream disk("tone.xwma", file);
        std::vector<std::uint8_t> work(4096 + 20 * packetBytes);
        CVhslWmaStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
        ASSERT_EQ(reader.Open(onDisk ? &disk.file : &memory.file, 0, 0), kOk);
        // Frame 5 * 2048 + 300 = 10540 lies in packet 5, 300 frames in.
        ASSERT_EQ(reader.Start(5 * kPacketFrames + 300, kKeepLoopStart), kOk);
        EXPECT_EQ(reader.CurrentPacket(), 5u);
        EXPECT_EQ(reader.HasThread(), onDisk);
        if (onDisk) {
            // Packets from disk arrive through the reader's thread; without the wait, the result
            // of the first Submit would depend on timing.
            ASSERT_TRUE(zorel::test::WaitForReaders());
        }
        RecordingVoice voice;
        std::vector<std::uint8_t> buffer(packetBytes);
        SStrBufferRecord record;
        // A buffer one byte short of a packet is refused without using the packet up: the next
        // Submit still delivers packet 5.
        EXPECT_EQ(reader.Submit(&voice, buffer.data(), packetBytes - 1, &record, nullptr), kReaderFail);
        ASSERT_EQ(reader.Submit(&voice, buffer.data(), packetBytes, &record, nullptr), kOk);
        ASSERT_EQ(reader.Submit(&voice, buffer.data(), packetBytes, &record, nullptr), kOk);
        ASSERT_EQ(voice.submitted.size(), 2u);
        const zorel::test::Submitted& first = voice.submitted[0];
        // The packet is submitted whole, as the byte comparison below shows, and the skip is left
        // to the play region: begin at 300, play 2048 - 300 = 1748 frames.
        EXPECT_EQ(first.buffer.playBegin, 300u);
        EXPECT_EQ(first.buffer.playLength, kPacketFrames - 300);
        // One packet makes one table entry, in decoded bytes: 2048 frames * 4 bytes for two
        // channels = 8192.
        EXPECT_EQ(first.wmaTable, std::vector<std::uint32_t>{kPacketFrames * 4});
        EXPECT_TRUE(std::equal(first.bytes.begin(), first.bytes.end(), Stream().packets.begin() + 5 * packetBytes));
        EXPECT_EQ(voice.submitted[1].buffer.playBegin, 0u);
        EXPECT_TRUE(std::equal(voice.submitted[1].bytes.begin(), voice.submitted[1].bytes.end(),
                               Stream().packets.begin() + 6 * packetBytes));
        // The second Submit has overwritten the record, so these values describe packet 6, whose
        // end is frame 7 * 2048 = 14336.
        EXPECT_EQ(record.frames, kPacketFrames);
        EXPECT_EQ(record.position, 7 * kPacketFrames);
        EXPECT_EQ(record.wmaDecodedBytes, kPacketFrames * 4);
    }
}

TEST(WmaReader, TheSeekTableAndTheRingNeedTheirRoom) {
    const std::vector<std::uint8_t> file = File();
    DiskStream disk("tone.xwma", file);
    CVhslWmaStrReader noBuffer(nullptr, 0);
    ASSERT_EQ(noBuffer.Open(&disk.file, 0, 0), kOk);
    EXPECT_FALSE(noBuffer.HasSeekTable());
    EXPECT_EQ(noBuffer.TotalFrames(), kSourceFrames);
    // Opening works without a buffer but starting does not, whether at the first frame, inside
    // packet 0 or in packet 9 (20000 / 2048).
    for (std::uint32_t at : {0u, 1000u, 20000u}) EXPECT_EQ(noBuffer.Start(at, kKeepLoopStart), kReaderFail);

    const std::uint32_t packetBytes = Stream().format.blockAlign;
    const auto tableBytes = static_cast<std::uint32_t>(Stream().cumulativeBytes.size() * 4);
    for (std::uint32_t room : {15u, 16u}) {
        // The spare packetBytes - 1 bytes must not count as another packet: room 15 stays one
        // short of the 16 the ring needs, and room 16 gives a ring of exactly 16 packets.
        std::vector<std::uint8_t> work(tableBytes + room * packetBytes + packetBytes - 1);
        CVhslWmaStrReader reader(work.data(), static_cast<std::uint32_t>(work.size()));
        ASSERT_EQ(reader.Open(&disk.file, 0, 0), kOk);
        EXPECT_TRUE(reader.HasSeekTable());
        // Open and the seek table succeed with either room; the ring's size is first refused at
        // Start.
        EXPECT_EQ(reader.Start(0, kKeepLoopStart) == kOk, room == 16u) << room;
        if (room == 16u) {
            EXPECT_EQ(reader.RingSize(), 16u * packetBytes);
        }
    }
    std::vector<std::uint8_t> tiny(tableBytes);
    CVhslWmaStrReader tableOnly(tiny.data(), tableBytes);
    // A buffer that the table fills completely already fails at Open, unlike no buffer at all.
    EXPECT_EQ(tableOnly.Open(&disk.file, 0, 0), kReaderFail);
}

TEST(WmaReader, UnplayableFormatsAndSizesAreRefused) {
    struct Case {
        const char* name;
        std::size_t offset;  // in the file: the format chunk's body starts at 20
        std::uint32_t value;
        // Bytes overwritten at the offset, low byte first: 2 for the 16-bit fields, 4 for the
        // sample rate.
        int width;
    };
    const Case cases[] = {{"tag 1", 20, 1, 2}, {"7 channels", 22, 7, 2}, {"999 Hz", 24, 999, 4}, {"block align 1", 32, 1, 2},
                          {"bits 0", 34, 0, 2}};
    const std::vector<std::uint8_t> file = File();
    for (const Case& c : cases) {
        // A new copy for each case, so that just one field is wrong at a time.
        std::vector<std::uint8_t> bad = file;
        zorel::test::PutLe(bad, c.offset, c.value, c.width);
        MemoryStream memory(bad);
        CVhslWmaStrReader reader(nullptr, 0);
        EXPECT_EQ(reader.Open(&memory.file, 0, 0), kReaderUnsupported) << c.name;
    }
    // Packets of no bytes and no data: nothing to count packets by.
    WmaStream empty = Stream();
    empty.packets.clear();
    empty.format.blockAlign = 0;
    MemoryStream memory(databuild::WriteXwmaStream(empty));
    CVhslWmaStrReader reader(nullptr, 0);
    EXPECT_EQ(reader.Open(&memory.file, 0, 0), kReaderUnsupported);
    // A table that runs past the end of the file.
    std::vector<std::uint8_t> cut = file;
    // Only the tail is lost and the format stays valid, hence kReaderFail below and not
    // kReaderUnsupported.
    cut.resize(cut.size() - 10);
    MemoryStream shortFile(cut);
    // The same reader is opened again with no Close after the refusal. This failed Open, however,
    // keeps its reference to the file.
    EXPECT_EQ(reader.Open(&shortFile.file, 0, 0), kReaderFail);
    EXPECT_TRUE(shortFile.file.IsReferenced());  // until the close
    // shortFile is declared after the reader and so destroyed before it; closing here drops the
    // reference while the file still exists.
    reader.Close();
    EXPECT_FALSE(shortFile.file.IsReferenced());
}

}  // namespace
