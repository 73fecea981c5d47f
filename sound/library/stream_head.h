// The header of the library's own Ogg-Vorbis stream files, and the byte transform of the first
// 256 bytes of their Ogg data. The transform is position-keyed and its own inverse: each byte is
// combined by exclusive or with a value made from its position in the Ogg data, so the writer and
// the reader run the same function. It keeps the head of the data from reading as a plain Ogg
// stream; it is no protection and holds no key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhsl {

inline constexpr char kStreamHeadMagic[4] = {'V', 'O', 'V', 'S'};
inline constexpr std::uint32_t kStreamHeadBytes = 32;
// The bytes of the Ogg data that are stored transformed.
inline constexpr std::uint32_t kStreamHeadCodedBytes = 256;

// Header flags.
inline constexpr std::uint32_t kStreamHeadNoLoop = 0x001;
inline constexpr std::uint32_t kStreamHeadStandardLayout = 0x010;
inline constexpr std::uint32_t kStreamHeadGroupCount = 0x100;

// The value a byte at this position of the Ogg data is combined with (positions below 256).
[[nodiscard]] std::uint8_t StreamHeadKey(std::uint32_t position);
// Transforms, in place, the part of `bytes` bytes that begin at `position` of the Ogg data which
// lies in its first 256 bytes. Applying it twice gives the bytes back.
void CodeStreamHead(std::uint8_t* bytes, std::size_t size, std::uint64_t position);

}  // namespace vhsl
