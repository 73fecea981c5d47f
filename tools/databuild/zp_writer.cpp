#include "tools/databuild/zp_writer.h"

#include <zlib.h>

#include <vector>

#include "platform/file.h"

namespace databuild {
namespace {

constexpr std::size_t kZpHeaderSize = 2048;
constexpr std::size_t kRecordAlignment = 128;
constexpr std::uint8_t kFlagRawLastPiece = 2;
constexpr std::uint32_t kSmallestAutoPieceSize = 0x10000;

void ZpPutLe32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void ZpAppendLe32(std::string& out, std::uint32_t value) {
    out.append(4, '\0');
    ZpPutLe32(out, out.size() - 4, value);
}

// The piece size to use, 0 when the data cannot be cut into at most 508 pieces of it.
std::uint32_t ChoosePieceSize(std::size_t dataSize, std::uint32_t requested) {
    const auto fits = [dataSize](std::uint32_t pieceSize) {
        return (dataSize + pieceSize - 1) / pieceSize <= kZpMaxPieces;
    };
    if (requested != 0) return requested <= kZpMaxPieceSize && fits(requested) ? requested : 0;
    for (std::uint32_t pieceSize = kSmallestAutoPieceSize; pieceSize <= kZpMaxPieceSize; pieceSize *= 2) {
        if (fits(pieceSize)) return pieceSize;
    }
    return 0;
}

}  // namespace

bool AppendZlibChunk(std::string_view data, int level, std::string* out) {
    if (out == nullptr || level < 0 || level > 9) return false;
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<Bytef> stream(length);
    if (compress2(stream.data(), &length, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), level) != Z_OK) {
        return false;
    }
    ZpAppendLe32(*out, static_cast<std::uint32_t>(length));
    out->append(reinterpret_cast<const char*>(stream.data()), length);
    return true;
}

bool WriteZpImage(std::string_view data, const ZpOptions& options, std::string* image) {
    if (image == nullptr) return false;
    const std::uint32_t pieceSize = ChoosePieceSize(data.size(), options.pieceSize);
    if (pieceSize == 0) return false;
    const std::size_t count = (data.size() + pieceSize - 1) / pieceSize;

    std::string out(kZpHeaderSize, '\0');
    // The first three bytes are not read by the game; ours carry a "ZP" tag for people
    // looking at a file.
    out[0] = 'Z';
    out[1] = 'P';
    ZpPutLe32(out, 4, static_cast<std::uint32_t>(data.size()));
    ZpPutLe32(out, 8, pieceSize);
    ZpPutLe32(out, 12, static_cast<std::uint32_t>(count));

    std::uint8_t flags = 0;
    std::string record;
    for (std::size_t i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        const std::string_view piece = data.substr(i * pieceSize, pieceSize);
        record.clear();
        const bool emptyChunk = options.emptyChunkPiece >= 0 && static_cast<std::size_t>(options.emptyChunkPiece) == i;
        if (!AppendZlibChunk(emptyChunk ? std::string_view() : piece, options.level, &record)) return false;
        // The reader takes a piece other than the last as raw when its record is at least as
        // large as the piece, so a chunk that does not make it smaller must be stored raw; the
        // last piece says so in the flags.
        const bool raw = !emptyChunk && ((last && options.rawLastPiece) || record.size() >= piece.size());
        if (raw) {
            record.assign(piece);
            if (last) flags |= kFlagRawLastPiece;
        }
        ZpPutLe32(out, 16 + 4 * i, static_cast<std::uint32_t>(record.size()));
        out += record;
        // Records start on 128-byte boundaries; nothing follows the last one.
        if (!last) out.append((kRecordAlignment - out.size() % kRecordAlignment) % kRecordAlignment, '\0');
    }
    out[3] = static_cast<char>(flags);
    *image = std::move(out);
    return true;
}

bool WriteZpFile(const std::string& path, std::string_view data, const ZpOptions& options) {
    std::string image;
    return WriteZpImage(data, options, &image) && platform::WriteFileAtomically(path, image.data(), image.size());
}

}  // namespace databuild
