// What the ".zp" benchmarks share: their input data and the reference decode of an image's
// chunks with zlib's own one-call uncompress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vhgl {
struct SZpImageInfo;
}

namespace bench {

// Moderately compressible bytes: short runs of a small alphabet mixed with plain noise.
[[nodiscard]] std::string MakeCompressibleData(std::size_t size, std::uint32_t seed);

// Decodes every piece of an image (raw pieces copied, the others through uncompress) to
// out, which holds the image's total size; false when a piece does not decode whole.
[[nodiscard]] bool UncompressZpPieces(const vhgl::SZpImageInfo& info, const std::uint8_t* image, std::uint8_t* out);

}  // namespace bench
