// Writes ".zp" images: the data cut into pieces of one size, each deflated into a zlib chunk or
// stored raw when that does not make it smaller, after a 2048-byte header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace databuild {

inline constexpr std::uint32_t kZpMaxPieces = 508;
inline constexpr std::uint32_t kZpMaxPieceSize = 0x100000;

struct ZpOptions {
    // Uncompressed bytes of every piece but the last; 0 picks the smallest power of two from
    // 64 KiB that holds the data in 508 pieces.
    std::uint32_t pieceSize = 0;
    int level = 6;  // deflate level, 0-9
    // Stores the last piece raw even when it would compress.
    bool rawLastPiece = false;
    // For tests: the record of this piece (from 0) becomes a zlib chunk that inflates to nothing.
    int emptyChunkPiece = -1;
};

// Appends one zlib chunk record: the 4-byte little-endian length, then a complete zlib stream
// of the data. False when deflate fails or the level is outside 0-9.
[[nodiscard]] bool AppendZlibChunk(std::string_view data, int level, std::string* out);

// Builds the image of the data. False when the data needs more than 508 pieces of the piece
// size, the piece size is beyond 1 MiB, or deflate fails.
[[nodiscard]] bool WriteZpImage(std::string_view data, const ZpOptions& options, std::string* image);

// Builds the image and writes it to a file in one step.
[[nodiscard]] bool WriteZpFile(const std::string& path, std::string_view data, const ZpOptions& options);

}  // namespace databuild
