// Block-compressed levels expanded for upload: each texel where its block puts it, the colours and
// alphas of each kind of block, levels whose edges cut their last blocks, and rows of blocks with
// room after them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/gl_blocks.h"

namespace platform::blocktest {
namespace {

using gfx::Format;
using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// A colour block: two 5-6-5 colours and the 2-bit index of each texel, row by row.
std::vector<std::uint8_t> ColourBlock(std::uint16_t c0, std::uint16_t c1, const std::array<int, 16>& index) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(index[i]) << (2 * i);
    return {static_cast<std::uint8_t>(c0), static_cast<std::uint8_t>(c0 >> 8), static_cast<std::uint8_t>(c1),
            static_cast<std::uint8_t>(c1 >> 8), static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

// Each row of four texels takes the indexes 0, 1, 2 and 3.
constexpr std::array<int, 16> kColumns{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
constexpr std::array<int, 16> kFirst{};

std::vector<Rgba> Expand(Format format, const std::vector<std::uint8_t>& blocks, std::uint32_t pitch,
                         std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4, 0xCD);
    EXPECT_TRUE(gfx::sdl::ExpandBlocks(format, blocks.data(), pitch, width, height, bytes.data()));
    std::vector<Rgba> texels(std::size_t{width} * height);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
    }
    return texels;
}

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const std::vector<std::uint8_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(GlBlocks, EachKindOfBlockGivesItsColoursAndAlphas) {
    // 3-bit alpha indexes 0, 1, 2, 7 along each row.
    const std::uint64_t alphaBits = [] {
        std::uint64_t bits = 0;
        const int row[4] = {0, 1, 2, 7};
        for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint64_t>(row[i % 4]) << (3 * i);
        return bits;
    }();
    const auto alphaBlock = [&](std::uint8_t a0, std::uint8_t a1) {
        std::vector<std::uint8_t> block{a0, a1};
        for (int i = 0; i < 6; ++i) block.push_back(static_cast<std::uint8_t>(alphaBits >> (8 * i)));
        return block;
    };
    struct Case {
        const char* name;
        Format format;
        std::vector<std::uint8_t> block;
        std::array<Rgba, 4> row;  // every row of the block the same
    };
    const Case cases[] = {
        // The first colour above the second: four colours, two of them a third of the way across.
        {"four colours", Format::BlockRgb1, ColourBlock(0xF800, 0x001F, kColumns),
         {kRed, kBlue, Rgba{170, 0, 85, 255}, Rgba{85, 0, 170, 255}}},
        // Otherwise three colours, the third halfway, and a clear texel.
        {"three colours and clear", Format::BlockRgb1, ColourBlock(0x001F, 0xF800, kColumns),
         {kBlue, kRed, Rgba{127, 0, 127, 255}, Rgba{0, 0, 0, 0}}},
        // Four explicit bits of alpha a texel, low half first; the colour block always has four colours.
        {"explicit alpha", Format::BlockRgbaA4,
         Joined({{0x10, 0x3F, 0x10, 0x3F, 0x10, 0x3F, 0x10, 0x3F}, ColourBlock(0x001F, 0xF800, kColumns)}),
         {Rgba{0, 0, 255, 0}, Rgba{255, 0, 0, 17}, Rgba{85, 0, 170, 255}, Rgba{170, 0, 85, 51}}},
        // Interpolated alpha: the first above the second, six steps between them.
        {"eight alphas", Format::BlockRgbaA8, Joined({alphaBlock(255, 0), ColourBlock(0xFFFF, 0xFFFF, kFirst)}),
         {Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 0}, Rgba{255, 255, 255, 218}, Rgba{255, 255, 255, 36}}},
        // Otherwise four steps between them, then clear and opaque.
        {"six alphas", Format::BlockRgbaA8, Joined({alphaBlock(0, 255), ColourBlock(0xFFFF, 0xFFFF, kFirst)}),
         {Rgba{255, 255, 255, 0}, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 51}, Rgba{255, 255, 255, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rgba> texels = Expand(c.format, c.block, static_cast<std::uint32_t>(c.block.size()), 4, 4);
        for (std::size_t i = 0; i < texels.size(); ++i) EXPECT_EQ(texels[i], c.row[i % 4]) << "texel " << i;
    }
}

// A level of 6 x 5 texels: two rows of two blocks, the right ones cut to two columns and the lower
// ones to one row, each row of blocks followed by 8 bytes of nothing.
TEST(GlBlocks, TheLevelsEdgesCutItsLastBlocksAndTheRowsPitchIsKept) {
    const std::vector<std::uint8_t> padding(8, 0xEE);
    const std::vector<std::uint8_t> blocks =
        Joined({ColourBlock(0xF800, 0xF800, kFirst), ColourBlock(0x07E0, 0x07E0, kFirst), padding,
                ColourBlock(0x001F, 0x001F, kFirst), ColourBlock(0xFFFF, 0x0000, kColumns), padding});
    const std::vector<Rgba> texels = Expand(Format::BlockRgb1, blocks, 24, 6, 5);
    for (std::uint32_t y = 0; y < 5; ++y) {
        for (std::uint32_t x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
            const Rgba want = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : x == 4 ? kWhite : Rgba{0, 0, 0, 255});
            EXPECT_EQ(texels[y * 6 + x], want);
        }
    }
}

TEST(GlBlocks, AFormatOfWholeTexelsIsNotExpanded) {
    const std::vector<std::uint8_t> blocks = ColourBlock(0xF800, 0x001F, kColumns);
    std::vector<std::uint8_t> bytes(64, 0xCD);
    EXPECT_FALSE(gfx::sdl::ExpandBlocks(Format::A8R8G8B8, blocks.data(), 8, 4, 4, bytes.data()));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(64, 0xCD));
}

}  // namespace
}  // namespace platform::blocktest
