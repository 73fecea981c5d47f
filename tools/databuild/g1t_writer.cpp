/*
 * Builds a texture pack in memory, laid out as header, offset table, parameter blocks of all
 * textures, then each texture's header followed by its image. WriteG1t first refuses whatever the
 * packed fields cannot hold, then computes the total size, and only then writes, filling in each
 * table entry as it reaches that texture. Versions decide which header forms are allowed. The
 * image size and pattern functions are not called by the writer: image bytes are taken as given
 * and not checked against the texture's dimensions.
 */
#include "tools/databuild/g1t_writer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace databuild {
namespace {

void AppendLe(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Overwrites four bytes that must already exist; WriteG1t uses it to fill the zeroed offset table.
void PutLe32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Versions compare as the little-endian word of their four characters.
std::uint32_t VersionWord(std::string_view version) {
    // Any other length ranks as 0, below every four-digit version. In the word the last character
    // weighs most: "0500" is 0x30303530 and "0600" is 0x30303630.
    if (version.size() != 4) return 0;
    std::uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<std::uint8_t>(version[i]);
    return word;
}

// The word packers mask these fields to four bits without notice, so this check must come first or
// a value of 16 would be stored as 0.
bool FitsNibbles(const G1tTexture& t) {
    const std::uint8_t fields[] = {t.type,     t.levels,    t.log2Width, t.log2Height, t.log2Depth, t.addressU,
                                   t.addressV, t.magFilter, t.minFilter, t.mipFilter,  t.anisotropy};
    return std::all_of(std::begin(fields), std::end(fields), [](std::uint8_t v) { return v <= 15; });
}

}  // namespace

bool IsG1tVersion(std::string_view version) {
    return std::find(std::begin(kG1tVersions), std::end(kG1tVersions), version) != std::end(kG1tVersions);
}

bool G1tHasLongHeader(std::string_view version) { return VersionWord(version) >= VersionWord("0500"); }

bool G1tHasExtendedHeaders(std::string_view version) { return VersionWord(version) >= VersionWord("0600"); }

// Type 1, 9 levels, format 0x12, log2 sizes 8, 7 and 0 and 2 blocks pack to 0x20781291. The top
// four bits hold the block count, which is why WriteG1t allows at most 15.
std::uint32_t G1tWordA(const G1tTexture& t) {
    return (t.type & 0xFu) | (t.levels & 0xFu) << 4 | std::uint32_t{t.format} << 8 | (t.log2Width & 0xFu) << 16 |
           (t.log2Height & 0xFu) << 20 | (t.log2Depth & 0xFu) << 24 |
           (static_cast<std::uint32_t>(t.blocks.size()) & 0xFu) << 28;
}

std::uint32_t G1tWordB(const G1tTexture& t) {
    return (t.addressU & 0xFu) | (t.addressV & 0xFu) << 4 | (t.magFilter & 0xFu) << 12 | (t.minFilter & 0xFu) << 16 |
           (t.mipFilter & 0xFu) << 20 | (t.anisotropy & 0xFu) << 24 | (t.extended ? 1u : 0u) << 28;
}

std::uint64_t G1tImageSize(const G1tTexture& t, std::uint32_t bitsPerPixel, bool blockCompressed) {
    if (t.type > kG1tTextureVolume) return 0;
    // For compressed formats this is the size of a column four pixels high, and the slice is
    // divided by 4 later. At 4 bits per pixel that gives 2, where dividing by 8 would give 0.
    const std::uint64_t column = blockCompressed ? bitsPerPixel / 2 : bitsPerPixel / 8;
    std::uint64_t width = std::uint64_t{1} << t.log2Width;
    std::uint64_t height = std::uint64_t{1} << (t.type == kG1tTextureCube ? t.log2Width : t.log2Height);
    std::uint64_t depth = t.type == kG1tTextureVolume ? std::uint64_t{1} << t.log2Depth : 1;
    const std::uint64_t faces = t.type == kG1tTextureCube ? 6 : 1;
    std::uint64_t total = 0;
    // Each side halves per level and stops at 1: a flat 4x2 texture at 32 bits with 3 levels takes
    // 32 + 8 + 4 = 44 bytes. A cube uses its width for both sides and counts six faces.
    for (int level = 0; level < t.levels; ++level) {
        std::uint64_t slice = width * column * height;
        if (blockCompressed) slice /= 4;
        total += slice * depth * faces;
        width = std::max<std::uint64_t>(width / 2, 1);
        height = std::max<std::uint64_t>(height / 2, 1);
        depth = std::max<std::uint64_t>(depth / 2, 1);
    }
    return total;
}

std::string G1tPattern(std::size_t size, std::uint32_t seed) {
    std::string out(size, '\0');
    // The addend gives seed 0 a nonzero start, since the shifts and xors below would never leave a
    // state of 0. The same seed always yields the same bytes.
    std::uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    for (std::size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = static_cast<char>(state >> 24);
    }
    return out;
}

bool WriteG1t(const G1tPack& pack, std::string* out, G1tLayout* layout) {
    if (out == nullptr || pack.version.size() != 4) return false;
    const bool longHeader = G1tHasLongHeader(pack.version);
    const bool extendedHeaders = G1tHasExtendedHeaders(pack.version);
    for (const G1tTexture& t : pack.textures) {
        if (!FitsNibbles(t) || t.blocks.size() > 15) return false;
        // Only the long header has a word for the size of the parameter area, so blocks are
        // refused without it.
        if (!longHeader && !t.blocks.empty()) return false;
        if (!extendedHeaders && t.extended) return false;
        for (const G1tParameterBlock& block : t.blocks) {
            // The payload's length is stored in one byte, counted in words and not in bytes.
            if (block.payload.size() > 255) return false;
        }
    }

    const std::uint32_t fixedHeader = longHeader ? kG1tLongHeaderSize : kG1tShortHeaderSize;
    const std::uint64_t headerSize = std::uint64_t{fixedHeader} + pack.headerPadding;
    const std::uint32_t count = static_cast<std::uint32_t>(pack.textures.size());

    // Parameter blocks of every texture, in texture order. The last flags are left 0: the
    // reader writes them.
    std::string area;
    // The blocks run on with nothing marking where a texture's share ends; only the block count in
    // its first word tells. A block with 3 payload words takes 4 + 12 = 16 bytes.
    for (const G1tTexture& t : pack.textures) {
        for (const G1tParameterBlock& block : t.blocks) {
            AppendLe(area, block.key, 2);
            AppendLe(area, block.payload.size(), 1);
            AppendLe(area, 0, 1);
            for (std::uint32_t word : block.payload) AppendLe(area, word, 4);
        }
    }

    std::uint64_t total = headerSize + std::uint64_t{count} * 4 + area.size();
    for (const G1tTexture& t : pack.textures) {
        total += kG1tTextureHeaderSize + (t.extended ? kG1tExtendedHeaderSize : 0) + t.image.size();
    }
    // Offsets and sizes in the file are 32-bit. The sum is kept in 64 bits so that it cannot wrap
    // before this test, which also comes before the large allocation.
    if (total > std::numeric_limits<std::uint32_t>::max()) return false;

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(total));
    bytes.append("GT1G");
    bytes.append(pack.version);
    AppendLe(bytes, pack.word8, 4);
    AppendLe(bytes, headerSize, 4);
    AppendLe(bytes, count, 4);
    if (longHeader) {
        AppendLe(bytes, pack.word20, 4);
        AppendLe(bytes, area.size(), 4);
    }
    bytes.append(pack.headerPadding, '\0');

    G1tLayout where;
    where.headerSize = static_cast<std::uint32_t>(headerSize);
    const std::size_t table = bytes.size();
    bytes.append(std::size_t{count} * 4, '\0');
    where.parameterArea = static_cast<std::uint32_t>(bytes.size());
    where.parameterAreaSize = static_cast<std::uint32_t>(area.size());
    bytes += area;

    for (std::uint32_t i = 0; i < count; ++i) {
        const G1tTexture& t = pack.textures[i];
        // Offsets count from the start of the table, not of the file. With 2 textures and 12 bytes
        // of blocks the first entry is 8 + 12 = 20.
        PutLe32(bytes, table + 4 * i, static_cast<std::uint32_t>(bytes.size() - table));
        where.textures.push_back(static_cast<std::uint32_t>(bytes.size()));
        AppendLe(bytes, G1tWordA(t), 4);
        AppendLe(bytes, G1tWordB(t), 4);
        // The extended part is 12 bytes, with the bias stored as its raw bit pattern. The mip
        // limit is masked to four bits here, not refused when larger.
        if (t.extended) {
            std::uint32_t bias;
            std::memcpy(&bias, &t.extended->lodBias, 4);
            AppendLe(bytes, t.extended->size, 4);
            AppendLe(bytes, bias, 4);
            AppendLe(bytes, t.extended->maxMipLevel & 0xFu, 1);
            AppendLe(bytes, 0, 2);
            AppendLe(bytes, t.extended->srgb, 1);
        }
        where.images.push_back(static_cast<std::uint32_t>(bytes.size()));
        bytes += t.image;
    }

    *out = std::move(bytes);
    // Both results are assigned only once everything has succeeded, so a refused pack leaves the
    // caller's objects untouched.
    if (layout != nullptr) *layout = std::move(where);
    return true;
}

}  // namespace databuild
