// G1T texture packs: the demo data's fonts (the standard font's pack cut down to its small
// pages, and one picture of the big font), and small packs of every version and texture shape
// the writer makes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/io/zp_image.h"
#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/g1t_writer.h"

namespace {

using databuild::G1tPack;
using databuild::G1tTexture;

constexpr int kStandardFontEntry = 1051;
constexpr int kBigFontEntry = 1052;
// The standard font's pages that are kept: the blank ones and the icons.
constexpr std::uint32_t kSmallPageLimit = 2048;

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

void PutLe32(std::string* bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A ".zp" image decoded; empty when it does not decode.
std::string Inflate(const std::string& image) {
    vhgl::SZpImageInfo info;
    if (!vhgl::ReadZpHeader(image.data(), image.size(), image.size(), &info)) return {};
    std::string out(info.totalSize, '\0');
    std::vector<std::uint8_t> scratch(vhgl::ZpScratchSize(info.pieceSize));
    if (!vhgl::DecodeZpImage(image.data(), image.size(), out.data(), out.size(), scratch.data(), scratch.size())) {
        return {};
    }
    return out;
}

// An entry of the demo data's packed archive as the game uses it (decoded when compressed).
std::string ArchiveEntry(const std::string& folder, int entry) {
    const std::vector<std::uint8_t> index = zorel::fuzz::ReadWholeFile(folder + "/DATA0.ZRL");
    const std::string records(index.begin(), index.end());
    const std::size_t at = static_cast<std::size_t>(entry) * 32;
    if (at + 32 > records.size() || Le32(records, at + 16) == 0) return {};
    const std::uint64_t offset = Le32(records, at) | std::uint64_t{Le32(records, at + 4)} << 32;
    const bool compressed = Le32(records, at + 24) != 0 || Le32(records, at + 28) != 0;
    std::ifstream data(folder + "/DATA1.ZRL", std::ios::binary);
    data.seekg(static_cast<std::streamoff>(offset));
    if (compressed) {
        // The image's header tells where it ends; what follows it is not read.
        return Inflate(std::string(std::istreambuf_iterator<char>(data), std::istreambuf_iterator<char>()));
    }
    std::string bytes(Le32(records, at + 8), '\0');
    data.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return data ? bytes : std::string();
}

// The pack with only the textures whose header and image take at most `limit` bytes, in their
// order; empty when the pack does not read as one.
std::string SmallTexturesOf(const std::string& pack, std::uint32_t limit) {
    if (pack.size() < 28) return {};
    const std::uint32_t headerSize = Le32(pack, 12);
    const std::uint32_t count = Le32(pack, 16);
    const bool longHeader = pack.compare(4, 4, "0500") >= 0;
    const std::uint32_t areaSize = longHeader ? Le32(pack, 24) : 0;
    const std::size_t table = headerSize;
    if (table + std::size_t{count} * 4 + areaSize > pack.size()) return {};
    std::vector<std::string> kept;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t begin = table + Le32(pack, table + 4 * i);
        const std::size_t end = i + 1 < count ? table + Le32(pack, table + 4 * (i + 1)) : pack.size();
        if (begin > end || end > pack.size()) return {};
        if (end - begin <= limit) kept.push_back(pack.substr(begin, end - begin));
    }
    std::string out = pack.substr(0, headerSize);
    PutLe32(&out, 16, static_cast<std::uint32_t>(kept.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(kept.size() * 4 + areaSize);
    for (const std::string& texture : kept) {
        out += std::string(4, '\0');
        PutLe32(&out, out.size() - 4, offset);
        offset += static_cast<std::uint32_t>(texture.size());
    }
    out += pack.substr(table + std::size_t{count} * 4, areaSize);
    for (const std::string& texture : kept) out += texture;
    return out;
}

// The first picture of the big font: item k of its pack is the ".zp" image of a one-texture pack.
std::string FirstBigGlyph(const std::string& items) {
    const std::uint32_t count = Le32(items, 0);
    for (std::uint32_t k = 0; k < count && 8 + std::size_t{k} * 8 <= items.size(); ++k) {
        const std::uint32_t offset = Le32(items, 4 + std::size_t{k} * 8);
        const std::uint32_t size = Le32(items, 8 + std::size_t{k} * 8);
        if (size == 0 || std::uint64_t{offset} + size > items.size()) continue;
        return Inflate(items.substr(offset, size));
    }
    return {};
}

G1tTexture Shape(std::uint8_t type, std::uint32_t code, std::uint8_t log2Width, std::uint8_t log2Height,
                 std::uint8_t log2Depth, std::uint8_t levels, std::uint32_t seed) {
    G1tTexture t;
    t.type = type;
    t.format = static_cast<std::uint8_t>(code);
    t.log2Width = log2Width;
    t.log2Height = log2Height;
    t.log2Depth = log2Depth;
    t.levels = levels;
    t.image = databuild::G1tPattern(static_cast<std::size_t>(databuild::G1tImageSize(
                                        t, vhgl::BitsPerPixelOfCode(code), vhgl::IsBlockCompressedFormatCode(code))),
                                    seed);
    return t;
}

bool AddPack(zorel::fuzz::SeedSink& sink, const std::string& label, const G1tPack& pack) {
    std::string bytes;
    if (!databuild::WriteG1t(pack, &bytes)) return false;
    sink.Add(label, bytes.data(), bytes.size());
    return true;
}

G1tPack PackOf(std::vector<G1tTexture> textures, std::string_view version = "0600") {
    G1tPack pack;
    pack.version = std::string(version);
    pack.textures = std::move(textures);
    return pack;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string font = ArchiveEntry(sink.DataFolder(), kStandardFontEntry);
    const std::string small = SmallTexturesOf(font, kSmallPageLimit);
    const std::string glyph = FirstBigGlyph(ArchiveEntry(sink.DataFolder(), kBigFontEntry));
    if (small.empty() || glyph.empty()) return false;
    sink.Add("demo-font-small-pages", small.data(), small.size());
    sink.Add("demo-big-glyph", glyph.data(), glyph.size());

    // Every version: a 2-D texture with its sampler settings (parameter blocks from "0500" on,
    // an extended header from "0600" on) and a block-compressed chain.
    for (const std::string_view version : databuild::kG1tVersions) {
        G1tTexture first = Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeA8R8G8B8, 3, 2, 0, 3, 1);
        first.addressV = 3;
        first.minFilter = 2;
        first.anisotropy = 4;
        if (databuild::G1tHasLongHeader(version)) first.blocks = {{3, {10, 20}}, {4, {}}};
        if (databuild::G1tHasExtendedHeaders(version)) first.extended = databuild::G1tExtendedHeader{12, -0.5f, 2, 1};
        G1tPack pack = PackOf({first, Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeDxt5, 3, 3, 0, 4, 2)}, version);
        pack.headerPadding = version == "0300" ? 4 : 0;
        if (!AddPack(sink, "v" + std::string(version), pack)) return false;
    }

    // One pack per shape, and the set-up textures' shapes in their order (every refill fits).
    const G1tTexture plain = Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeA8R8G8B8, 3, 2, 0, 4, 3);
    const G1tTexture dxt1 = Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeDxt1, 3, 3, 0, 4, 4);
    const G1tTexture cube = Shape(databuild::kG1tTextureCube, vhgl::kFormatCodeA8R8G8B8, 2, 0, 0, 3, 5);
    const G1tTexture volume = Shape(databuild::kG1tTextureVolume, vhgl::kFormatCodeA8, 2, 2, 2, 3, 6);
    G1tTexture odd;
    odd.type = 3;
    odd.levels = 2;
    odd.log2Width = odd.log2Height = 2;
    odd.blocks = {{9, {99}}};
    const struct {
        const char* label;
        G1tPack pack;
    } shapes[] = {
        {"refill-shapes", PackOf({plain, dxt1, cube, volume})},
        {"cube", PackOf({cube})},
        {"volume-float", PackOf({Shape(databuild::kG1tTextureVolume, vhgl::kFormatCodeA16B16G16R16F, 1, 2, 1, 3, 7)})},
        {"chains-to-one-texel",
         PackOf({Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeDxt1, 2, 3, 0, 4, 8),
                 Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeDxt3, 1, 1, 0, 2, 9)})},
        {"unknown-type-between", PackOf({plain, odd, volume})},
        {"r5g6b5-wide", PackOf({Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeR5G6B5, 5, 1, 0, 6, 10)}, "0500")},
    };
    for (const auto& shape : shapes) {
        if (!AddPack(sink, shape.label, shape.pack)) return false;
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(g1t_pack, Write)
