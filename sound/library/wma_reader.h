// The xWMA stream reader: WMA packets in a RIFF container, handed to the source voice packet by
// packet with what each packet decodes to (the voice decodes them). It does not loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/library/str_reader.h"

namespace vhsl {

// At least 12 bytes, "RIFF" at 0 and "XWMA" at 8.
[[nodiscard]] bool IsWmaStream(const std::uint8_t* bytes, std::size_t size);

// A decoding buffer must leave room for at least this many packets after the seek table.
inline constexpr std::uint32_t kMinRingPackets = 16;

class CVhslWmaStrReader final : public CVhslStrReaderBase {
public:
    using CVhslStrReaderBase::CVhslStrReaderBase;
    ~CVhslWmaStrReader() override;

    [[nodiscard]] Result Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) override;
    void Close() override;
    // The loop start is not used.
    [[nodiscard]] Result Start(std::uint32_t position, std::uint32_t loopStart) override;
    // One packet per call; the loop counter is not used.
    [[nodiscard]] Result Submit(platform::audio::SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                SStrBufferRecord* record, std::int32_t* loopCounter) override;
    [[nodiscard]] Result SubmitWhole(platform::audio::SourceVoice* voice, SStrBufferRecord* record) override;
    [[nodiscard]] std::uint32_t LoopLength() const override { return 0; }
    [[nodiscard]] std::uint32_t LoopStart() const override { return 0; }

    [[nodiscard]] std::uint32_t PacketCount() const { return m_packetCount; }
    [[nodiscard]] std::uint32_t CurrentPacket() const { return m_packet; }
    [[nodiscard]] bool HasSeekTable() const { return m_seekTable != nullptr; }

protected:
    std::int64_t FillRing(std::uint8_t* to, std::uint32_t bytes) override;

private:
    [[nodiscard]] bool SeekToFrame(std::uint32_t frame);

    std::uint32_t m_packet = 0;
    std::uint32_t m_packetCount = 0;
    const std::uint32_t* m_seekTable = nullptr;
    // A memory file's table, copied so that its words are aligned.
    std::vector<std::uint32_t> m_ownTable;
};

}  // namespace vhsl
