// ".zp" images: data cut into pieces of a fixed size, each stored raw or as one zlib chunk, after
// a 2048-byte header (all integers little-endian):
//   0    3        not read
//   3    1        flags: kZpFlagRawLastPiece = the last piece is stored raw
//   4    4        total uncompressed size
//   8    4        piece size: uncompressed bytes of every piece but the last
//   12   4        piece count (at most 508)
//   16   4 x 508  stored size of each piece's record
//   2048 ...      the records; each starts at a multiple of 128 bytes from the start of the image
// A piece other than the last is raw when its stored size is at least its uncompressed size; the
// last piece is raw exactly when the flag is set. Every other record is one zlib chunk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

class CZlibDecompressor;

inline constexpr std::uint32_t kZpHeaderSize = 2048;
inline constexpr std::uint32_t kZpMaxPieces = 508;
inline constexpr std::uint32_t kZpRecordAlignment = 128;
inline constexpr std::uint32_t kZpMaxPieceSize = 0x100000;
inline constexpr std::uint8_t kZpFlagRawLastPiece = 2;

// Where one piece lies in the image and what it becomes.
struct SZpPiece {
    std::uint64_t offset = 0;      // of its record, from the start of the image
    std::uint32_t storedSize = 0;  // bytes of its record
    std::uint32_t size = 0;        // uncompressed bytes
    bool raw = false;              // the record is the plain data
};

// A checked header: every record lies inside the image, and the pieces add up to the total.
struct SZpImageInfo {
    std::uint8_t flags = 0;
    std::uint32_t totalSize = 0;
    std::uint32_t pieceSize = 0;
    std::uint32_t pieceCount = 0;
    SZpPiece pieces[kZpMaxPieces];
};

// Reads and checks the header of an image of imageSize bytes; header holds its first headerSize
// bytes (at least kZpHeaderSize are needed). False for any header that does not describe an
// image of that size: more than 508 pieces, a piece size of 0 or beyond kZpMaxPieceSize, a total
// that does not match the count, or a record (with the padding before the next) that does not
// fit. *info is unspecified after a failure.
[[nodiscard]] bool ReadZpHeader(const void* header, std::size_t headerSize, std::uint64_t imageSize,
                                SZpImageInfo* info);

// The scratch size the loaders provide for images of that piece size: the larger of
// pieceSize x 12 / 10 + 10240 and twice the piece size.
[[nodiscard]] std::size_t ZpScratchSize(std::uint32_t pieceSize);

// Whether a piece's record can be decoded with the loaders' scratch of that piece size: the record,
// padded to its 128-byte boundary, fits the scratch (so loaders that read records into buffers of
// that size never read more), a raw record holds its whole piece, and a zlib record is not empty.
[[nodiscard]] bool ZpRecordFits(const SZpPiece& piece, std::uint32_t pieceSize);

// Decodes one piece of a checked header from its record (piece.storedSize bytes) into out
// (piece.size bytes): a raw record is copied; a zlib record is one chunk that must inflate to
// exactly the piece and fill its stored size up to the record padding. The decompressor's chunk
// size is the image's piece size; scratch holds the chunk and the inflate state. False for a
// record that ZpRecordFits refuses or that does not decode so; out may then hold partial data.
[[nodiscard]] bool DecodeZpPiece(const void* record, const SZpPiece& piece, std::uint32_t pieceSize, void* out,
                                 CZlibDecompressor& decompressor, void* scratch, std::size_t scratchSize);

// Decodes every piece of an image whose header info was read for exactly these image bytes into
// out (which needs the total size). False as DecodeZpImage.
[[nodiscard]] bool DecodeZpPieces(const SZpImageInfo& info, const void* image, void* out, std::size_t outCapacity,
                                  void* scratch, std::size_t scratchSize);

// Decodes a whole image held in memory into out (which needs the total size), using scratch
// for the compressed chunks and the inflate state. False for a bad header, a too small output or
// scratch, or a piece that DecodeZpPiece refuses; out may then hold partial data.
[[nodiscard]] bool DecodeZpImage(const void* image, std::size_t size, void* out, std::size_t outCapacity,
                                 void* scratch, std::size_t scratchSize);

}  // namespace vhgl
