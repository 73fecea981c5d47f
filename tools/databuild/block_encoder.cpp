/*
 * Compresses 32-bit ARGB pixels into 4x4 blocks of 16 bytes in the BC3 (DXT5) layout, an alpha
 * half followed by a colour half. EncodeAlphaBlocks cuts the picture into blocks from left to
 * right and top to bottom and passes them to EncodeAlphaBlock. Both halves work alike: choose two
 * end points, build the steps between them, and store for each texel the code of the nearest step.
 */
#include "tools/databuild/block_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace databuild {

namespace {

struct Rgb {
    int r, g, b;
};

Rgb RgbOf(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

// Squared distance, enough for comparing and free of a root; its largest value, 3 * 255 * 255 =
// 195075, fits an int easily.
int Distance(const Rgb& a, const Rgb& b) {
    return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// Adding 127 before dividing by 255 rounds to the nearest step: 128 becomes 16 of 31, and 255
// becomes 31.
std::uint32_t To565(const Rgb& c) {
    return static_cast<std::uint32_t>(((c.r * 31 + 127) / 255) << 11 | ((c.g * 63 + 127) / 255) << 5 |
                                      ((c.b * 31 + 127) / 255));
}

// The colour a 5:6:5 value stands for, as the devices widen it.
Rgb From565(std::uint32_t c) {
    const int r = static_cast<int>((c >> 11) & 0x1F);
    const int g = static_cast<int>((c >> 5) & 0x3F);
    const int b = static_cast<int>(c & 0x1F);
    // Repeating the top bits in the low ones makes the range reach both ends: 31 widens to 255, 16
    // to 132 and 0 to 0.
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

Rgb Mix(const Rgb& a, const Rgb& b, int wa, int wb) {
    const int w = wa + wb;
    return {(a.r * wa + b.r * wb) / w, (a.g * wa + b.g * wb) / w, (a.b * wa + b.b * wb) / w};
}

void EncodeAlpha(const std::uint32_t* texels, std::uint8_t* block) {
    int low = 255;
    int high = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = static_cast<int>(texels[i] >> 24);
        low = std::min(low, a);
        high = std::max(high, a);
    }
    // The first end point above the second selects eight steps between them.
    block[0] = static_cast<std::uint8_t>(high);
    block[1] = static_cast<std::uint8_t>(low);
    std::uint64_t bits = 0;
    // With a single alpha value the codes all stay 0, which selects the first end point, exactly
    // that value.
    if (high > low) {
        std::array<int, 8> steps{high, low, 0, 0, 0, 0, 0, 0};
        // Codes 0 and 1 are the end points and 2 to 7 run from high down to low. For 255 and 0,
        // code 2 is 218 and code 7 is 36.
        for (int i = 1; i < 7; ++i) steps[static_cast<std::size_t>(i + 1)] = ((7 - i) * high + i * low) / 7;
        for (int i = 0; i < 16; ++i) {
            const int a = static_cast<int>(texels[i] >> 24);
            std::uint64_t best = 0;
            for (std::size_t s = 1; s < steps.size(); ++s) {
                if (std::abs(steps[s] - a) < std::abs(steps[best] - a)) best = s;
            }
            // Three bits a texel with texel 0 lowest, 48 bits in all, stored below as six bytes
            // from the low end.
            bits |= best << (3 * i);
        }
    }
    for (int i = 0; i < 6; ++i) block[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void EncodeColour(const std::uint32_t* texels, std::uint8_t* block) {
    // The two texels farthest apart.
    std::size_t first = 0;
    std::size_t second = 0;
    int widest = -1;
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t j = i + 1; j < 16; ++j) {
            // Alpha is ignored here, so the colour of a fully transparent texel still affects the
            // choice of end points.
            const int d = Distance(RgbOf(texels[i]), RgbOf(texels[j]));
            if (d > widest) {
                widest = d;
                first = i;
                second = j;
            }
        }
    }
    std::uint32_t c0 = To565(RgbOf(texels[first]));
    std::uint32_t c1 = To565(RgbOf(texels[second]));
    // The first end point above the second: four colours whichever way a device reads the block.
    if (c0 < c1) std::swap(c0, c1);
    std::uint32_t bits = 0;
    // Different colours can round to the same 5:6:5 value; the codes then stay 0 and the texels
    // take the first end point.
    if (c0 != c1) {
        const Rgb p0 = From565(c0);
        const Rgb p1 = From565(c1);
        // Built from the widened end points, so texels are matched against the colours a decoder
        // will show. It must follow the swap, as the codes depend on the final order: code 2 is
        // two thirds p0, code 3 one third.
        const std::array<Rgb, 4> palette{p0, p1, Mix(p0, p1, 2, 1), Mix(p0, p1, 1, 2)};
        for (std::uint32_t i = 0; i < 16; ++i) {
            const Rgb c = RgbOf(texels[i]);
            std::uint32_t best = 0;
            for (std::uint32_t s = 1; s < palette.size(); ++s) {
                if (Distance(palette[s], c) < Distance(palette[best], c)) best = s;
            }
            bits |= best << (2 * i);
        }
    }
    block[0] = static_cast<std::uint8_t>(c0);
    block[1] = static_cast<std::uint8_t>(c0 >> 8);
    block[2] = static_cast<std::uint8_t>(c1);
    block[3] = static_cast<std::uint8_t>(c1 >> 8);
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace

void EncodeAlphaBlock(const std::uint32_t* texels, std::uint8_t* block) {
    EncodeAlpha(texels, block);
    EncodeColour(texels, block + 8);
}

std::string EncodeAlphaBlocks(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height) {
    // Sixteen bytes for sixteen texels make one byte a pixel: 8 by 8 pixels give four blocks, 64
    // bytes. Width and height should be multiples of four, as the loops take whole blocks.
    std::string out(static_cast<std::size_t>(width) * height, '\0');
    std::array<std::uint32_t, 16> texels{};
    auto* at = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::uint32_t by = 0; by < height / 4; ++by) {
        for (std::uint32_t bx = 0; bx < width / 4; ++bx) {
            for (std::uint32_t i = 0; i < 16; ++i) {
                // i / 4 is the row and i % 4 the column inside the block. At width 8, texel 5 of
                // the second block is pixel 1 * 8 + 4 + 1 = 13.
                texels[i] = pixels[static_cast<std::size_t>(by * 4 + i / 4) * width + bx * 4 + i % 4];
            }
            EncodeAlphaBlock(texels.data(), at);
            at += kBlockBytes;
        }
    }
    return out;
}

}  // namespace databuild
