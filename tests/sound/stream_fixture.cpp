/*
 * Makes stream files out of byte vectors, in memory or on disk, and reads a started reader to its
 * end. The drain loop submits to the recording voice, waits for the reader thread whenever nothing
 * is ready, and joins the copies the voice took. Its result is therefore what the voice received,
 * not what the reader claims.
 */
#include "tests/sound/stream_fixture.h"

#include <gtest/gtest.h>

#include "platform/kernel.h"
#include "tests/support/test_env.h"

namespace zorel::test {

MemoryStream::MemoryStream(std::vector<std::uint8_t> data) : bytes(std::move(data)) {
    EXPECT_EQ(file.OpenMemory(bytes.data(), bytes.size(), nullptr), 0);
}

DiskStream::DiskStream(const std::string& name, const std::vector<std::uint8_t>& data) {
    const std::string path = WriteTestFile(name, std::string(data.begin(), data.end()));
    EXPECT_EQ(file.OpenFile(path.c_str(), nullptr), 0);
}

void PutLe(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int width) {
    // Lowest byte first. Nothing checks the range, so offset + width must lie within the vector.
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool WaitForReaders() {
    return platform::WaitUntilThreadsBlocked(0, platform::kInfinite);
}

std::vector<std::uint8_t> DrainFrames(vhsl::CVhslStrReaderBase& reader, RecordingVoice& voice, std::uint32_t capacity,
                                      std::int32_t loopCounter, std::size_t most) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(capacity);
    vhsl::SStrBufferRecord record;
    int idle = 0;
    for (std::size_t done = 0; done < most;) {
        const vhsl::Result r = reader.Submit(&voice, buffer.data(), capacity, &record, &loopCounter);
        if (r == platform::audio::kFalse) {
            // Only waits in a row count, so a reader that never delivers ends the loop instead of
            // hanging the test.
            if (++idle > 1000) break;
            (void)WaitForReaders();
            continue;
        }
        EXPECT_EQ(r, platform::audio::kOk);
        if (r != platform::audio::kOk) break;
        idle = 0;
        ++done;
        const Submitted& s = voice.submitted.back();
        out.insert(out.end(), s.bytes.begin(), s.bytes.end());
        if ((record.end & vhsl::kBufferIsLast) != 0) break;
    }
    return out;
}

}  // namespace zorel::test
