/*
 * Computes small textures for the post effect from formulas and packs them as a G1T. The single
 * argument picks the set: each texture comes from a function giving the colour of one texel, and
 * the result goes to the pack writer. The noise is built from a repeating lattice of hashed
 * values, so the same input gives the same picture.
 */
#include "tools/databuild/post_effect_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/texture_tiles.h"

namespace databuild {

namespace {

constexpr std::uint8_t kPeTexAddressWrap = 0;

// The lattice value of cell (i, j) on an n x n lattice that wraps: a hash of the two indexes, 0..1.
double PeNoiseLattice(int i, int j, int n) {
    // The double remainder brings negative indexes into range as well: with n = 8, both -1 and 15
    // give 7.
    auto h = static_cast<std::uint32_t>((i % n + n) % n) * 374761393u + static_cast<std::uint32_t>((j % n + n) % n) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFu) / 65535.0;
}

// Value noise: the four lattice values round the point, blended with a smooth step.
double PeValueNoise(double x, double y, int n) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const double tx = x - ix;
    const double ty = y - iy;
    // This curve is flat at 0 and 1, so the slope does not jump at cell borders.
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    const double a = PeNoiseLattice(ix, iy, n) + (PeNoiseLattice(ix + 1, iy, n) - PeNoiseLattice(ix, iy, n)) * sx;
    const double b =
        PeNoiseLattice(ix, iy + 1, n) + (PeNoiseLattice(ix + 1, iy + 1, n) - PeNoiseLattice(ix, iy + 1, n)) * sx;
    return a + (b - a) * sy;
}

G1tTexture PeAnimation() {
    return TileRgba(64, 64, [](int x, int y) {
        // x + y reaches 126 in the far corner, so t runs from 0 to 1 and v from 96 to 224.
        const double t = (x + y) / 126.0;
        const int v = static_cast<int>(std::lround(96.0 + 128.0 * t));
        return Rgba{v, v * 9 / 10, v * 3 / 4, 255};
    });
}

G1tTexture PeDark() {
    return TileRgba(64, 64, [](int x, int y) {
        const double dx = (x + 0.5) / 32.0 - 1.0;
        const double dy = (y + 0.5) / 32.0 - 1.0;
        // Dividing by the square root of 2 puts the corners near 1: the centre texels come out at
        // 255 and the corner ones at 8.
        const double r = std::min(std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0), 1.0);
        const int v = static_cast<int>(std::lround(255.0 * (1.0 - r * r)));
        return Rgba{v, v, v, 255};
    });
}

G1tTexture PeNoise() {
    G1tTexture t = TileRgba(64, 64, [](int x, int y) {
        // 64 / 8 = 8 and 64 / 4 = 16 match the lattice sizes, so the picture repeats without a
        // seam. Changing one number means changing its partner.
        const double n = 0.7 * PeValueNoise(x / 8.0, y / 8.0, 8) + 0.3 * PeValueNoise(x / 4.0, y / 4.0, 16);
        const int v = static_cast<int>(std::lround(255.0 * n));
        return Rgba{v, v, v, 255};
    });
    t.addressU = kPeTexAddressWrap;
    t.addressV = kPeTexAddressWrap;
    return t;
}

G1tTexture PeBlurWeights() {
    G1tTexture t = TileRgba(16, 1, [](int x, int) {
        // Falls from 255 at x = 0 to 3 at x = 15.
        const int v = static_cast<int>(std::lround(255.0 * std::exp(-0.02 * x * x)));
        return Rgba{v, v, v, 255};
    });
    t.magFilter = 0;
    t.minFilter = 0;
    return t;
}

}  // namespace

bool BuildPostEffectTexturesEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                                  std::string* error) {
    // Any count other than one ends in the usage message below.
    const std::string what = args.size() == 1 ? args[0] : std::string();
    G1tPack pack;
    if (what == "effect") {
        pack.textures = {PeAnimation(), PeDark()};
    } else if (what == "noise") {
        pack.textures = {PeNoise()};
    } else if (what == "blur_weights") {
        pack.textures = {PeBlurWeights()};
    } else {
        *error = "post_effect_textures effect|noise|blur_weights";
        return false;
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
