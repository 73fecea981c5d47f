// Writes G1T texture packs: the pack header (short before version "0500", with the parameter-area
// size from "0500" on), the texture offset table, the tagged parameter blocks of every texture,
// then each texture's 8-byte header, its optional 12-byte extended header ("0600" and later) and
// its image data, largest level first.
//
// The writer stores image data as it is given; G1tImageSize tells how many bytes the game's reader
// takes for a texture, so callers can make data of the right size (or, on purpose, of the wrong
// one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace databuild {

// The versions the game reads, oldest first.
inline constexpr std::string_view kG1tVersions[] = {"0200", "0300", "0400", "0500", "0600", "1600", "2600", "3600"};

inline constexpr std::uint32_t kG1tShortHeaderSize = 20;  // before "0500"
inline constexpr std::uint32_t kG1tLongHeaderSize = 28;   // "0500" and later
inline constexpr std::uint32_t kG1tTextureHeaderSize = 8;
inline constexpr std::uint32_t kG1tExtendedHeaderSize = 12;

// Texture types of the header.
inline constexpr std::uint8_t kG1tTexture2D = 0;
inline constexpr std::uint8_t kG1tTextureCube = 1;
inline constexpr std::uint8_t kG1tTextureVolume = 2;

struct G1tParameterBlock {
    std::uint16_t key = 0;
    std::vector<std::uint32_t> payload;  // at most 255 words
};

struct G1tExtendedHeader {
    std::uint32_t size = kG1tExtendedHeaderSize;  // written as given
    float lodBias = 0.0f;
    std::uint8_t maxMipLevel = 0;  // low four bits
    std::uint8_t srgb = 0;
};

struct G1tTexture {
    std::uint8_t type = kG1tTexture2D;  // four bits; any value is written
    std::uint8_t levels = 1;            // four bits
    std::uint8_t format = 1;            // format code
    std::uint8_t log2Width = 0;         // four bits each
    std::uint8_t log2Height = 0;
    std::uint8_t log2Depth = 0;
    // Sampler codes, four bits each.
    std::uint8_t addressU = 1;
    std::uint8_t addressV = 1;
    std::uint8_t magFilter = 1;
    std::uint8_t minFilter = 1;
    std::uint8_t mipFilter = 2;
    std::uint8_t anisotropy = 0;
    // Present: the header's flag is set and the 12 bytes follow it ("0600" and later only).
    std::optional<G1tExtendedHeader> extended;
    std::vector<G1tParameterBlock> blocks;  // at most 15; "0500" and later only
    std::string image;                      // stored verbatim
};

struct G1tPack {
    std::string version = "0600";  // four characters, written as given
    std::uint32_t word8 = 0;       // not read by the game
    std::uint32_t word20 = 0;      // not read by the game ("0500" and later)
    // Bytes of zeros between the fixed header and the offset table (the header size grows).
    std::uint32_t headerPadding = 0;
    std::vector<G1tTexture> textures;
};

// Where the parts of a written pack lie (offsets from its start).
struct G1tLayout {
    std::uint32_t headerSize = 0;  // = offset of the offset table
    std::uint32_t parameterArea = 0;
    std::uint32_t parameterAreaSize = 0;
    std::vector<std::uint32_t> textures;  // each texture's 8-byte header
    std::vector<std::uint32_t> images;    // each texture's image data
};

// Whether the game reads that version, and whether it has the long header / extended headers.
[[nodiscard]] bool IsG1tVersion(std::string_view version);
[[nodiscard]] bool G1tHasLongHeader(std::string_view version);
[[nodiscard]] bool G1tHasExtendedHeaders(std::string_view version);

// The two header words of a texture as stored.
[[nodiscard]] std::uint32_t G1tWordA(const G1tTexture& texture);
[[nodiscard]] std::uint32_t G1tWordB(const G1tTexture& texture);

// The bytes of image data the reader takes for the texture, given its format's bits per pixel
// and whether the format is block-compressed: per level width x height x bits / 8 (block formats:
// width x (bits / 2) x height / 4), six faces per level for cubes, depth slices for volumes; each
// size halves per level, never below 1. 0 for an unknown type.
[[nodiscard]] std::uint64_t G1tImageSize(const G1tTexture& texture, std::uint32_t bitsPerPixel, bool blockCompressed);

// Image data of that size that differs from byte to byte and from seed to seed.
[[nodiscard]] std::string G1tPattern(std::size_t size, std::uint32_t seed);

// Builds the pack. False for a version that is not four characters, more than 15 levels or
// parameter blocks, a block of more than 255 words, blocks in a pack before "0500", an extended
// header in a pack before "0600", or a pack beyond 4 GiB.
[[nodiscard]] bool WriteG1t(const G1tPack& pack, std::string* out, G1tLayout* layout = nullptr);

}  // namespace databuild
