/*
 * Supplies repeatable input and a plain zlib decode for benchmarks to measure against. The
 * generator turns a seeded random stream into runs of bytes; the decoder walks an image's piece
 * table and writes each piece at its index times the piece size, whatever the order of the
 * records.
 */
#include "bench/support/zp_reference.h"

#include <zlib.h>

#include <cstring>
#include <random>

#include "engine/io/zp_image.h"

namespace bench {
namespace {

std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

std::string MakeCompressibleData(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string data(size, '\0');
    std::size_t at = 0;
    while (at < data.size()) {
        const std::uint32_t r = random();
        const std::size_t run = 1 + (r & 7);
        // One draw sets the whole run: bits 0-2 its length (1 to 8), the bits from 8 up whether it
        // is noise, those from 16 up the byte, so r = 0x00010102 gives three times 'b'.
        const char c = (r >> 8) % 3 == 0 ? static_cast<char>(r >> 16) : static_cast<char>('a' + (r >> 16) % 12);
        for (std::size_t i = 0; i < run && at < data.size(); ++i) data[at++] = c;
    }
    return data;
}

bool UncompressZpPieces(const vhgl::SZpImageInfo& info, const std::uint8_t* image, std::uint8_t* out) {
    bool ok = true;
    for (std::uint32_t i = 0; i < info.pieceCount; ++i) {
        const vhgl::SZpPiece& piece = info.pieces[i];
        const std::uint8_t* record = image + piece.offset;
        std::uint8_t* target = out + static_cast<std::size_t>(i) * info.pieceSize;
        if (piece.raw) {
            std::memcpy(target, record, piece.size);
            continue;
        }
        uLongf produced = piece.size;
        // The record opens with its packed length in four little-endian bytes, so the zlib stream
        // starts at record + 4. After one failure the && skips further decoding, though raw pieces
        // are still copied.
        ok = ok && uncompress(target, &produced, record + 4, LoadU32(record)) == Z_OK && produced == piece.size;
    }
    return ok;
}

}  // namespace bench
