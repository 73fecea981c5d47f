// Encoders for the compressed formats the mixer plays, for the demo-data builder's sounds and
// the tests' fixtures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_format.h"

namespace platform::audio {

// An xWMA stream: its format (tag kFormatWma2, blockAlign the packet size), the packets one
// after the other, and for each packet the decoded bytes (16-bit samples) up to its end.
struct WmaStream {
    WaveFormat format;
    std::vector<std::uint8_t> packets;
    std::vector<std::uint32_t> cumulativeBytes;
};

// Encodes interleaved 16-bit samples at the bit rate (bits per second). kErrorFail when the
// encoder refuses the channels, rate or bit rate.
[[nodiscard]] Result EncodeWma(const std::int16_t* samples, std::uint32_t frames, std::uint16_t channels,
                               std::uint32_t rate, std::uint32_t bitRate, WmaStream& out);

}  // namespace platform::audio
