#include "tools/databuild/scenery_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/texture_tiles.h"

namespace databuild {

namespace {

// A smooth value noise over a size x size tile that wraps at its edges: a lattice of `cells`
// seeded values, blended with a smooth step, two octaves. 0..1.
double SmoothNoise(int x, int y, int size, int cells, std::uint32_t seed) {
    const auto lattice = [&](int i, int j, int n) {
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>((i % n + n) % n) * 73856093u) ^
                          (static_cast<std::uint32_t>((j % n + n) % n) * 19349663u);
        h = h * 1103515245u + 12345u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<double>(h & 0xFFFF) / 65535.0;
    };
    const auto octave = [&](int n) {
        const double fx = static_cast<double>(x) * n / size;
        const double fy = static_cast<double>(y) * n / size;
        const int ix = static_cast<int>(std::floor(fx));
        const int iy = static_cast<int>(std::floor(fy));
        const double tx = fx - ix;
        const double ty = fy - iy;
        const double sx = tx * tx * (3 - 2 * tx);
        const double sy = ty * ty * (3 - 2 * ty);
        const double a = lattice(ix, iy, n) + (lattice(ix + 1, iy, n) - lattice(ix, iy, n)) * sx;
        const double b = lattice(ix, iy + 1, n) + (lattice(ix + 1, iy + 1, n) - lattice(ix, iy + 1, n)) * sx;
        return a + (b - a) * sy;
    };
    return octave(cells) * 0.7 + octave(cells * 2) * 0.3;
}

G1tTexture Road() { return Srgb(GridTile(64, 16, {170, 130, 80})); }

std::vector<G1tTexture> River(bool autumn) {
    // The stream's colour, its foam and its ripple normal; autumn and winter run greyer.
    const Rgb colour = autumn ? Rgb{80, 110, 150} : Rgb{50, 110, 190};
    return {Srgb(GridTile(64, 16, colour)), Srgb(GridTile(64, 32, {230, 235, 240})), NormalTile(64, 16)};
}

G1tTexture Sky() {
    // Light at the horizon (the bottom row), deeper blue towards the zenith.
    return Srgb(Tile(64, [](int, int y) { return Rgb{90 + y * 2, 140 + y, 230}; }));
}

G1tTexture Pattern() {
    return Tile(128, [](int x, int y) {
        const int v = static_cast<int>(96.0 + 128.0 * SmoothNoise(x, y, 128, 4, 0x50A77u));
        return Rgb{v, v, v};
    });
}

// The lens flare: the sun's glow; the ring's band, brightest midway between its outer and inner
// edges (v runs from the outer edge at the top to the inner one at the bottom) and faintly
// tinted along its length (u repeats round the ring); and a flare sprite, a soft disc with a
// brighter rim.
std::vector<G1tTexture> LensFlare() {
    const G1tTexture band = TileRgba(64, 32, [](int x, int y) {
        const double v = (y + 0.5) / 32.0;
        const double bump = std::sin(3.14159265358979 * v);
        const double hue = 0.5 + 0.5 * std::sin(6.28318530717959 * (x + 0.5) / 64.0);
        return Rgba{255, static_cast<int>(220 + 35 * hue), static_cast<int>(200 + 55 * (1 - hue)),
                    static_cast<int>(std::lround(255.0 * bump * bump))};
    });
    const G1tTexture sprite = TileRgba(64, 64, [](int x, int y) {
        const double dx = (x + 0.5) / 32.0 - 1.0;
        const double dy = (y + 0.5) / 32.0 - 1.0;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double a = r >= 1.0 ? 0.0 : 0.55 + 0.45 * r * r * r * r;
        const double edge = std::clamp((1.0 - r) / 0.08, 0.0, 1.0);
        return Rgba{255, 255, 255, static_cast<int>(std::lround(255.0 * a * edge))};
    });
    return {Srgb(Glow(64, {255, 250, 230}, 255)), Srgb(band), Srgb(sprite)};
}

G1tTexture Cloud() {
    // Blobs where the noise rises above its middle, thicker towards their centres.
    return Srgb(TileRgba(256, 256, [](int x, int y) {
        const double n = SmoothNoise(x, y, 256, 6, 0xC10D5u);
        const double t = std::clamp((n - 0.45) / 0.3, 0.0, 1.0);
        return Rgba{255, 255, 255, static_cast<int>(std::lround(255.0 * t * t * (3 - 2 * t)))};
    }));
}

G1tTexture FarCloud() {
    // Scattered soft clouds seen from high above, thinner than the near ones and fading out
    // towards the tile's border, so that the quad over the map shows no edge.
    return Srgb(TileRgba(256, 256, [](int x, int y) {
        const double n = SmoothNoise(x, y, 256, 8, 0xFA7C1u);
        const double t = std::clamp((n - 0.5) / 0.25, 0.0, 1.0);
        const double border = std::min({x + 0.5, 255.5 - x, y + 0.5, 255.5 - y}) / 32.0;
        const double fade = std::clamp(border, 0.0, 1.0);
        return Rgba{250, 250, 255, static_cast<int>(std::lround(170.0 * t * t * (3 - 2 * t) * fade * fade))};
    }));
}

}  // namespace

bool BuildSceneryTexturesEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                               std::string* error) {
    const std::string what = args.size() == 1 ? args[0] : std::string();
    G1tPack pack;
    if (what == "road") {
        pack.textures = {Road()};
    } else if (what == "river" || what == "river_aw") {
        pack.textures = River(what == "river_aw");
    } else if (what == "lensflare") {
        pack.textures = LensFlare();
    } else if (what == "farcloud") {
        pack.textures = {FarCloud()};
    } else if (what == "sky") {
        pack.textures = {Sky()};
    } else if (what == "pattern") {
        pack.textures = {Pattern()};
    } else if (what == "cloud") {
        pack.textures = {Cloud()};
    } else if (what == "sun") {
        pack.textures = {Srgb(Glow(64, {255, 250, 220}, 255))};
    } else if (what == "sun_sub") {
        pack.textures = {Srgb(Ring(64, {255, 240, 200}))};
    } else {
        *error = "scenery_textures road|river|river_aw|lensflare|farcloud|sky|pattern|cloud|sun|sun_sub";
        return false;
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
