// Plain texture tiles for the demo's texture packs: a texture painted pixel by pixel, the sRGB flag,
// and a few shapes the packs share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tools/databuild/g1t_writer.h"

namespace databuild {

struct Rgb {
    int r, g, b;
};

struct Rgba {
    int r, g, b, a;
};

inline constexpr std::uint8_t kTileFormatA8R8G8B8 = 1;

// The smallest k with 2^k >= n.
[[nodiscard]] inline std::uint8_t TileLog2(int n) {
    std::uint8_t k = 0;
    while ((1 << k) < n) ++k;
    return k;
}

// A width x height texture (powers of two) of A8R8G8B8 pixels, colourAt(x, y) giving each (row 0
// at the top).
template <typename ColourAt>
G1tTexture TileRgba(int width, int height, const ColourAt& colourAt) {
    G1tTexture t;
    t.format = kTileFormatA8R8G8B8;
    t.mipFilter = 0;
    t.log2Width = TileLog2(width);
    t.log2Height = TileLog2(height);
    t.image.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            char* p = &t.image[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<char>(std::clamp(c.b, 0, 255));
            p[1] = static_cast<char>(std::clamp(c.g, 0, 255));
            p[2] = static_cast<char>(std::clamp(c.r, 0, 255));
            p[3] = static_cast<char>(std::clamp(c.a, 0, 255));
        }
    }
    return t;
}

// An opaque square tile.
template <typename ColourAt>
G1tTexture Tile(int size, const ColourAt& colourAt) {
    return TileRgba(size, size, [&](int x, int y) {
        const Rgb c = colourAt(x, y);
        return Rgba{c.r, c.g, c.b, 255};
    });
}

// The display writes sRGB: a colour texture is read as sRGB so that its colours come out as
// given. Normal maps and weights are read as they are.
[[nodiscard]] G1tTexture Srgb(G1tTexture t);
[[nodiscard]] Rgb Darker(Rgb c);
// A flat colour with a darker line every `every` pixels.
[[nodiscard]] G1tTexture GridTile(int size, int every, Rgb colour);
// A flat normal (straight up) with a lighter line every `every` pixels, where the normal leans.
[[nodiscard]] G1tTexture NormalTile(int size, int every);
// A disc of the colour over the whole tile, alpha at its centre fading to nothing at its rim.
[[nodiscard]] G1tTexture Glow(int size, Rgb colour, int alpha);
// A ring: opaque between 3/8 and 1/2 of the side from the centre, clear elsewhere.
[[nodiscard]] G1tTexture Ring(int size, Rgb colour);

}  // namespace databuild
