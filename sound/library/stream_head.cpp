#include "sound/library/stream_head.h"

namespace vhsl {

std::uint8_t StreamHeadKey(std::uint32_t position) {
    // A multiplier that is odd modulo 256 visits every value once over the 256 positions.
    return static_cast<std::uint8_t>((position * 167u + 0x5Bu) ^ (position >> 3));
}

void CodeStreamHead(std::uint8_t* bytes, std::size_t size, std::uint64_t position) {
    if (bytes == nullptr) return;
    for (std::size_t i = 0; i < size && position + i < kStreamHeadCodedBytes; ++i) {
        bytes[i] ^= StreamHeadKey(static_cast<std::uint32_t>(position + i));
    }
}

}  // namespace vhsl
