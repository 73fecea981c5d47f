/*
 * Turns the blocks of a compressed level into plain RGBA bytes, one block of 4 x 4 texels at a
 * time. ExpandBlocks walks the blocks, and ColourBlock writes all sixteen texels of each; in the
 * formats with a separate alpha half, ExplicitAlpha or InterpolatedAlpha then replaces the alpha
 * alone, so the colour has to come first. Blocks that reach over the level's right or bottom edge
 * are decoded whole and cut when they are copied out.
 */
#include "platform/sdl/gl_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gfx::sdl {
namespace {

using Texel = std::array<std::uint8_t, 4>;

std::uint32_t Word16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }

// The top bits of each channel are repeated below it, so both ends of the range stay exact: a
// five-bit 31 gives 248 | 7 = 255, and 0 stays 0.
Texel Expand565(std::uint32_t c) {
    const auto r = static_cast<std::uint8_t>((c >> 11) & 0x1F);
    const auto g = static_cast<std::uint8_t>((c >> 5) & 0x3F);
    const auto b = static_cast<std::uint8_t>(c & 0x1F);
    return {static_cast<std::uint8_t>((r << 3) | (r >> 2)), static_cast<std::uint8_t>((g << 2) | (g >> 4)),
            static_cast<std::uint8_t>((b << 3) | (b >> 2)), 255};
}

// A weighted mean, rounded down: 255 and 0 at weights 2 and 1 give 510 / 3 = 170.
Texel Mix(const Texel& a, const Texel& b, int wa, int wb) {
    Texel t{};
    for (int i = 0; i < 3; ++i) t[i] = static_cast<std::uint8_t>((a[i] * wa + b[i] * wb) / (wa + wb));
    t[3] = 255;
    return t;
}

// The 16 texels of a colour block; fourColours: the block always has four (with explicit alpha).
void ColourBlock(const std::uint8_t* block, bool fourColours, std::array<Texel, 16>* out) {
    const std::uint32_t c0 = Word16(block);
    const std::uint32_t c1 = Word16(block + 2);
    std::array<Texel, 4> palette{Expand565(c0), Expand565(c1), Texel{}, Texel{}};
    // The order of the two end colours, compared as raw 16-bit words, picks the palette: a greater
    // first one gives two blends between them, otherwise there is one blend and the fourth entry
    // is transparent black.
    if (fourColours || c0 > c1) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = Texel{0, 0, 0, 0};
    }
    const std::uint32_t bits = block[4] | (static_cast<std::uint32_t>(block[5]) << 8) |
                               (static_cast<std::uint32_t>(block[6]) << 16) |
                               (static_cast<std::uint32_t>(block[7]) << 24);
    for (std::uint32_t i = 0; i < 16; ++i) (*out)[i] = palette[(bits >> (2 * i)) & 3];
}

void ExplicitAlpha(const std::uint8_t* block, std::array<Texel, 16>* texels) {
    for (std::uint32_t i = 0; i < 16; ++i) {
        // Two texels to a byte, the low half first; times 17 spreads 0..15 over 0..255, so 8 gives
        // 136.
        const std::uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 0xF;
        (*texels)[i][3] = static_cast<std::uint8_t>(nibble * 17);
    }
}

void InterpolatedAlpha(const std::uint8_t* block, std::array<Texel, 16>* texels) {
    const int a0 = block[0];
    const int a1 = block[1];
    std::array<int, 8> alpha{a0, a1, 0, 0, 0, 0, 0, 0};
    if (a0 > a1) {
        // Six steps between the ends: for 255 and 0, alpha[2] is 6 * 255 / 7 = 218.
        for (int i = 1; i < 7; ++i) alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i) alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    for (std::uint32_t i = 0; i < 16; ++i) (*texels)[i][3] = static_cast<std::uint8_t>(alpha[(bits >> (3 * i)) & 7]);
}

}  // namespace

bool ExpandBlocks(Format format, const std::uint8_t* blocks, std::uint32_t pitch, std::uint32_t width,
                  std::uint32_t height, std::uint8_t* rgba) {
    if (!IsBlockCompressed(format)) return false;
    const std::uint32_t blockBytes = format == Format::BlockRgb1 ? 8 : 16;
    const std::size_t rowBytes = std::size_t{width} * 4;
    std::array<Texel, 16> texels{};
    // A partial block counts as a whole one: height 6 gives two rows of blocks, of which four and
    // two texel rows are copied.
    for (std::uint32_t by = 0; by < (height + 3) / 4; ++by) {
        const std::uint8_t* block = blocks + static_cast<std::size_t>(by) * pitch;
        const std::uint32_t rows = std::min(4u, height - by * 4);
        for (std::uint32_t bx = 0; bx < (width + 3) / 4; ++bx, block += blockBytes) {
            if (format == Format::BlockRgb1) {
                ColourBlock(block, false, &texels);
            } else {
                ColourBlock(block + 8, true, &texels);
                if (format == Format::BlockRgbaA4) {
                    ExplicitAlpha(block, &texels);
                } else {
                    InterpolatedAlpha(block, &texels);
                }
            }
            // A block's row of four texels goes in whole, cut at the level's right edge.
            const std::size_t across = std::size_t{std::min(4u, width - bx * 4)} * 4;
            std::uint8_t* out = rgba + static_cast<std::size_t>(by) * 4 * rowBytes + std::size_t{bx} * 16;
            for (std::uint32_t y = 0; y < rows; ++y, out += rowBytes) std::memcpy(out, texels.data() + y * 4, across);
        }
    }
    return true;
}

}  // namespace platform::gfx::sdl
