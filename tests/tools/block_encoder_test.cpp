// The atlas block encoder: end points from a block's extremes, every texel on its nearest palette
// entry, and blocks laid row by row.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/block_encoder.h"

namespace {

using Block = std::array<std::uint8_t, databuild::kBlockBytes>;
using Texels = std::array<std::uint32_t, 16>;

std::uint32_t Word16(const std::uint8_t* p) { return p[0] | static_cast<std::uint32_t>(p[1]) << 8; }

std::uint32_t AlphaIndex(const Block& b, std::uint32_t i) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 6; ++k) bits |= static_cast<std::uint64_t>(b[2 + k]) << (8 * k);
    return static_cast<std::uint32_t>((bits >> (3 * i)) & 7);
}

std::uint32_t ColourIndex(const Block& b, std::uint32_t i) {
    const std::uint32_t bits = b[12] | static_cast<std::uint32_t>(b[13]) << 8 |
                               static_cast<std::uint32_t>(b[14]) << 16 | static_cast<std::uint32_t>(b[15]) << 24;
    return (bits >> (2 * i)) & 3;
}

// The nearest 5:6:5 value.
constexpr std::uint32_t Rounded565(std::uint32_t argb) {
    const std::uint32_t r = ((argb >> 16) & 0xFF) * 31 + 127;
    const std::uint32_t g = ((argb >> 8) & 0xFF) * 63 + 127;
    const std::uint32_t b = (argb & 0xFF) * 31 + 127;
    return (r / 255) << 11 | (g / 255) << 5 | b / 255;
}

Block Encode(const Texels& texels) {
    Block b{};
    databuild::EncodeAlphaBlock(texels.data(), b.data());
    return b;
}

constexpr std::uint32_t kFill = 0xFF3C6E9Eu;
constexpr std::uint32_t kFrame = 0xFF1E374Fu;
constexpr std::uint32_t kGround = 0x60202020u;

TEST(BlockEncoder, AFlatBlockHasOneEndPointTwiceAndNoIndices) {
    Texels t;
    t.fill(kFill);
    const Block b = Encode(t);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xFF);
    EXPECT_EQ(Word16(&b[8]), Rounded565(kFill));
    EXPECT_EQ(Word16(&b[10]), Rounded565(kFill));
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(AlphaIndex(b, i), 0u) << i;
        EXPECT_EQ(ColourIndex(b, i), 0u) << i;
    }
}

TEST(BlockEncoder, TwoColoursAreTheEndPointsAndEachTexelTakesItsOwn) {
    // A cell's corner: the frame on the top row and the left column, the fill inside.
    Texels t;
    for (std::uint32_t i = 0; i < 16; ++i) t[i] = (i < 4 || i % 4 == 0) ? kFrame : kFill;
    const Block b = Encode(t);
    const std::uint32_t c0 = Word16(&b[8]);
    const std::uint32_t c1 = Word16(&b[10]);
    ASSERT_GT(c0, c1) << "four colours whichever way the block is read";
    EXPECT_EQ(c0, Rounded565(kFill));
    EXPECT_EQ(c1, Rounded565(kFrame));
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(ColourIndex(b, i), t[i] == kFill ? 0u : 1u) << i;
}

TEST(BlockEncoder, AlphaTakesEightStepsBetweenItsExtremes) {
    // The ground beside a cell, and one texel halfway, which lands on the nearest step.
    Texels t;
    for (std::uint32_t i = 0; i < 16; ++i) t[i] = i % 4 < 2 ? kGround : kFill;
    t[5] = 0xB0202020u;
    const Block b = Encode(t);
    ASSERT_EQ(b[0], 0xFF);
    ASSERT_EQ(b[1], 0x60);
    for (std::uint32_t i = 0; i < 16; ++i) {
        if (i == 5) continue;
        EXPECT_EQ(AlphaIndex(b, i), i % 4 < 2 ? 1u : 0u) << i;
    }
    // Indices 2 to 7 stand for ((7 - k) * 255 + k * 96) / 7, k = 1 to 6: 232, 209, 186, 163, 141, 118.
    EXPECT_EQ(AlphaIndex(b, 5), 4u) << "176 lies nearest 186";
}

TEST(BlockEncoder, APictureIsLaidBlockByBlockRowByRow) {
    // 8 x 8: four flat blocks of their own colour.
    const std::array<std::uint32_t, 4> colours = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    std::vector<std::uint32_t> pixels(64);
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) pixels[y * 8 + x] = colours[(y / 4) * 2 + x / 4];
    }
    const std::string out = databuild::EncodeAlphaBlocks(pixels, 8, 8);
    ASSERT_EQ(out.size(), 64u);
    const std::array<std::uint32_t, 4> expected = {0xF800u, 0x07E0u, 0x001Fu, 0xFFFFu};
    for (std::size_t n = 0; n < 4; ++n) {
        const auto* block = reinterpret_cast<const std::uint8_t*>(out.data()) + n * databuild::kBlockBytes;
        EXPECT_EQ(Word16(block + 8), expected[n]) << n;
    }
}

}  // namespace
