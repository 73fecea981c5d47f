/*
 * Turns a .zp image into its plain bytes in two steps. ReadZpHeader checks the header against the
 * image size and fills a table with the offset, sizes and raw flag of each piece; DecodeZpPieces
 * then walks that table and writes piece i at i x piece size. The decoders do not check offsets
 * again, so the table must come from a successful ReadZpHeader over the same bytes. DecodeZpImage
 * runs both steps for an image in memory.
 */
#include "engine/io/zp_image.h"

#include <cstring>
#include <limits>

#include "engine/io/input_stream.h"
#include "engine/io/zlib_decompressor.h"

namespace vhgl {
namespace {

constexpr std::size_t kFlagsOffset = 3;
constexpr std::size_t kTotalOffset = 4;
constexpr std::size_t kPieceSizeOffset = 8;
constexpr std::size_t kCountOffset = 12;
// The size table ends at 16 + 4 x 508 = 2048, exactly the header size, so a larger kZpMaxPieces
// would read beyond the header.
constexpr std::size_t kStoredSizesOffset = 16;

std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// 1 gives 128, 128 stays 128, and 129 gives 256.
std::uint64_t RoundUpToRecord(std::uint64_t n) {
    return (n + kZpRecordAlignment - 1) / kZpRecordAlignment * kZpRecordAlignment;
}

}  // namespace

bool ReadZpHeader(const void* header, std::size_t headerSize, std::uint64_t imageSize, SZpImageInfo* info) {
    if (header == nullptr || info == nullptr) return false;
    if (headerSize < kZpHeaderSize || imageSize < kZpHeaderSize) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(header);
    info->flags = bytes[kFlagsOffset];
    info->totalSize = LoadU32(bytes + kTotalOffset);
    info->pieceSize = LoadU32(bytes + kPieceSizeOffset);
    info->pieceCount = LoadU32(bytes + kCountOffset);

    const std::uint32_t count = info->pieceCount;
    const std::uint32_t pieceSize = info->pieceSize;
    if (count > kZpMaxPieces) return false;
    if (count == 0) return info->totalSize == 0;
    if (pieceSize == 0 || pieceSize > kZpMaxPieceSize) return false;
    // The count must be exactly what the total needs: every piece but the last is full and the
    // last holds between 1 byte and a full piece.
    const std::uint64_t total = info->totalSize;
    // With 3 pieces of 65536 the total must lie in 131073 to 196608; 150000 leaves 18928 for the
    // last piece. The products are 64-bit so that they cannot wrap.
    if (total <= static_cast<std::uint64_t>(count - 1) * pieceSize ||
        total > static_cast<std::uint64_t>(count) * pieceSize) {
        return false;
    }

    std::uint64_t offset = kZpHeaderSize;
    for (std::uint32_t i = 0; i < count; ++i) {
        SZpPiece& piece = info->pieces[i];
        const bool last = i + 1 == count;
        piece.offset = offset;
        piece.storedSize = LoadU32(bytes + kStoredSizesOffset + 4 * static_cast<std::size_t>(i));
        piece.size = last ? static_cast<std::uint32_t>(total - static_cast<std::uint64_t>(count - 1) * pieceSize)
                          : pieceSize;
        piece.raw = last ? (info->flags & kZpFlagRawLastPiece) != 0 : piece.storedSize >= piece.size;
        // The offset is tested first so that the subtraction cannot wrap. A 300-byte record at
        // 2048 ends at 2348 and puts the next one at 2432; the last record needs no padding after
        // it.
        if (offset > imageSize || piece.storedSize > imageSize - offset) return false;
        // A raw last piece must still hold all of its data.
        if (piece.raw && piece.storedSize < piece.size) return false;
        // The next record starts after the padding, which the next turn checks against the end.
        if (!last) offset = RoundUpToRecord(offset + piece.storedSize);
    }
    return true;
}

// The two formulas meet at a piece size of 12800. Below it the fixed 10240 decides, so 8192 gives
// 20070; above it doubling does, so 65536 gives 131072.
std::size_t ZpScratchSize(std::uint32_t pieceSize) {
    const std::uint64_t scaled = static_cast<std::uint64_t>(pieceSize) * 12 / 10 + 10240;
    const std::uint64_t doubled = static_cast<std::uint64_t>(pieceSize) * 2;
    return static_cast<std::size_t>(scaled > doubled ? scaled : doubled);
}

bool ZpRecordFits(const SZpPiece& piece, std::uint32_t pieceSize) {
    if (!piece.raw && piece.storedSize == 0) return false;
    if (piece.raw && piece.storedSize < piece.size) return false;
    return RoundUpToRecord(piece.storedSize) <= ZpScratchSize(pieceSize);
}

bool DecodeZpPiece(const void* record, const SZpPiece& piece, std::uint32_t pieceSize, void* out,
                   CZlibDecompressor& decompressor, void* scratch, std::size_t scratchSize) {
    if (record == nullptr || out == nullptr || !ZpRecordFits(piece, pieceSize)) return false;
    if (piece.raw) {
        // Copies the piece's own size, as a raw record may be longer than its piece.
        std::memcpy(out, record, piece.size);
        return true;
    }
    CByteArrayInputStream stream;
    if (!stream.Open(record, 0, piece.storedSize)) return false;
    // The decompressor takes a 32-bit size, so a larger scratch is capped rather than cut down to
    // its low bits.
    const std::uint32_t scratchLimit = scratchSize > std::numeric_limits<std::uint32_t>::max()
                                           ? std::numeric_limits<std::uint32_t>::max()
                                           : static_cast<std::uint32_t>(scratchSize);
    std::uint32_t produced = piece.size;
    std::uint32_t consumed = 0;
    // consumed includes the 4 length bytes. When it is 300, stored sizes from 300 to 384 pass the
    // final test and 385 fails.
    if (!decompressor.DecompressChunk(out, &produced, &stream, &consumed, scratch, scratchLimit)) return false;
    // A chunk that ends early (or an end marker in place of a chunk) would leave part of the
    // piece unwritten; a record longer than its chunk and padding holds bytes that belong to no
    // piece.
    return produced == piece.size && consumed <= piece.storedSize && piece.storedSize <= RoundUpToRecord(consumed);
}

bool DecodeZpPieces(const SZpImageInfo& info, const void* image, void* out, std::size_t outCapacity,
                    void* scratch, std::size_t scratchSize) {
    if (info.totalSize > outCapacity) return false;
    // An empty image succeeds before the pointer checks, so image and out may be null for it.
    if (info.pieceCount == 0) return true;
    if (image == nullptr || out == nullptr) return false;
    const auto* imageBytes = static_cast<const std::uint8_t*>(image);
    auto* outBytes = static_cast<std::uint8_t*>(out);
    CZlibDecompressor decompressor(info.pieceSize);
    for (std::uint32_t i = 0; i < info.pieceCount; ++i) {
        const SZpPiece& piece = info.pieces[i];
        // Pieces before the last are full, so the outputs join without gaps and end at totalSize,
        // which was checked against the capacity.
        if (!DecodeZpPiece(imageBytes + piece.offset, piece, info.pieceSize,
                           outBytes + static_cast<std::size_t>(i) * info.pieceSize, decompressor, scratch,
                           scratchSize)) {
            return false;
        }
    }
    return true;
}

bool DecodeZpImage(const void* image, std::size_t size, void* out, std::size_t outCapacity, void* scratch,
                   std::size_t scratchSize) {
    SZpImageInfo info;
    if (!ReadZpHeader(image, size, size, &info)) return false;
    return DecodeZpPieces(info, image, out, outCapacity, scratch, scratchSize);
}

}  // namespace vhgl
