// The G1T texture-pack reader: the pack header, the fitting of a texture's mip chain to the
// levels to skip and the largest size wanted, and the sizes of the stored image data.
//
// Pack, little-endian, offsets from its start: "GT1G", four ASCII version digits, an unused
// word, the header size (= offset of the texture offset table), the texture count, and from
// version "0500" on an unused word and the size of the parameter-block area. Then the offset
// table (one word per texture), the parameter-block area and the textures: each an 8-byte header
// (words A and B), from "0600" on optionally a 12-byte extended header, and its image data,
// largest level first.
//
// The device reads packs with CDX9GraphicsDevice::LoadTexture and ReadTextures
// (graphics_device.h). A pack whose texture names more image data than its stream still holds
// (when the stream can tell, IInputStream::Remaining) is refused before that texture is made.
#pragma once

#include <cstdint>

namespace vhgl {

class IInputStream;
struct S_DX9_GD_TEX_CTX;

inline constexpr std::uint32_t kG1tMagic = 0x47315447;  // "GT1G"
// Versions as the little-endian words of their four digits.
inline constexpr std::uint32_t G1tVersionWord(const char (&digits)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(digits[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(digits[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(digits[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(digits[3])) << 24;
}
inline constexpr std::uint32_t kG1tVersionLongHeader = G1tVersionWord("0500");
inline constexpr std::uint32_t kG1tVersionExtendedHeaders = G1tVersionWord("0600");

inline constexpr std::uint32_t kG1tShortHeaderSize = 20;
inline constexpr std::uint32_t kG1tLongHeaderSize = 28;
inline constexpr std::uint32_t kG1tTextureHeaderSize = 8;
inline constexpr std::uint32_t kG1tExtendedHeaderSize = 12;

// Mode bits of ReadTextures.
inline constexpr std::uint32_t kG1tCreateTextures = 1;
inline constexpr std::uint32_t kG1tReadData = 2;

// The pack header as read.
struct S_DX9_G1T_HEADER {
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    std::uint32_t unused8 = 0;
    std::uint32_t headerSize = 0;
    std::uint32_t textureCount = 0;
    std::uint32_t unused20 = 0;
    std::uint32_t areaSize = 0;  // 0 before "0500"
};

// Whether the game reads packs of that version: "0200", "0300", "0400", "0500", "0600", "1600",
// "2600" and "3600".
[[nodiscard]] bool IsG1tVersion(std::uint32_t version);

// Reads the header; true when it is valid, the stream then standing at the header size. False for
// a short read, another magic, a version not read, or a header size below the header itself.
[[nodiscard]] bool ReadTextureFile(IInputStream* stream, S_DX9_G1T_HEADER* header);

// Fits a texture header's word A: first levelsToSkip top levels are dropped (while more than one
// is left), then as many as bring the larger of log2 width and height down to maxLog2Size (or all
// but one). Each dropped level takes one off every log2 size above 0. Returns the levels dropped;
// A's level count and sizes change in place.
[[nodiscard]] std::uint32_t FitMipLevels(std::uint32_t* wordA, std::uint32_t levelsToSkip, std::uint32_t maxLog2Size);

// Bytes of stored image data of one level: width x height x bits / 8 (block-compressed formats:
// width x (bits / 2) x height / 4) x depth. Every face of a cube level is one such 2-D level.
[[nodiscard]] std::uint64_t G1tLevelBytes(std::uint32_t formatCode, std::uint32_t width, std::uint32_t height,
                                          std::uint32_t depth);
// Bytes of a texture's whole image data as word A (unfitted) gives it; 0 for an unknown type.
[[nodiscard]] std::uint64_t G1tImageBytes(std::uint32_t wordA);

// The top level's size and the format code of 2-D texture n of a pack held in memory; false for
// a pack or texture that does not read, or one of another type.
[[nodiscard]] bool ReadG1tPackTextureSize(const void* pack, std::uint64_t size, std::uint32_t n, std::uint32_t* width,
                                          std::uint32_t* height, std::uint32_t* formatCode);

// Fills an entry whose texture already exists with texture n of a pack of `size` bytes held in
// memory: texture n's size, depth and format word (the format word last) go into the entry, then
// every level is copied into the texture. The texture must have the pack texture's type, sizes
// and at least its levels. False for a pack that does not read, n beyond its count, an offset or
// image outside the pack, a texture that does not fit, or a lock that fails.
[[nodiscard]] bool FillTextureFromG1tPack(const void* pack, std::uint64_t size, std::uint32_t n,
                                          S_DX9_GD_TEX_CTX* entry);

}  // namespace vhgl
