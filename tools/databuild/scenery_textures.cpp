#include "tools/databuild/scenery_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/texture_tiles.h"

namespace databuild {

namespace {

// Sampler address codes of a pack's texture.
constexpr std::uint8_t kAddressWrap = 0;
constexpr std::uint8_t kAddressClamp = 1;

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

// A dirt road across u 0..0.5 (the right half mirrors it, so that the ribbon's edges filter into
// their like), v along it: packed earth with two darker wheel ruts and a few pebbles, its edges
// fading out through alpha so that the ribbon's sides lie softly on the ground.
G1tTexture Road() {
    return Srgb(TileRgba(64, 64, [](int x, int y) {
        const double across = std::fmod((x + 0.5) / 32.0, 1.0);
        const double edge = std::min(across, 1.0 - across);
        const double alpha = std::clamp((edge - 0.02) / 0.16, 0.0, 1.0);
        const double rut = std::exp(-std::pow((std::abs(across - 0.5) - 0.2) / 0.05, 2.0));
        const double grain = SmoothNoise(x % 32, y, 32, 4, 0xD1E7u) - 0.5;
        const double shade = 1.0 - 0.22 * rut + 0.12 * grain - 0.18 * (1.0 - alpha);
        const auto channel = [shade](int c) { return static_cast<int>(std::lround(c * shade)); };
        return Rgba{channel(198), channel(166), channel(114), static_cast<int>(std::lround(255.0 * alpha * alpha * (3 - 2 * alpha)))};
    }));
}

// The river strip: four bands across (u), a quarter of the texture each. The first is open water
// (the middle of a junction); the others are the three looks of the rivers, a quarter each, from
// the left bank to the right: a lighter bank on either side of the water, a few faint streaks
// along the flow. Along the river (v) the texture repeats whole, so a river's looks run on
// without a seam. Autumn and winter run greyer.
G1tTexture RiverStrip(bool autumn) {
    constexpr int kSize = 64;
    constexpr int kBand = kSize / 4;
    // The water of each band and the bank beside it.
    const Rgb water[4] = {autumn ? Rgb{70, 96, 130} : Rgb{40, 96, 180}, autumn ? Rgb{60, 88, 124} : Rgb{30, 84, 170},
                          autumn ? Rgb{66, 102, 118} : Rgb{36, 120, 150}, autumn ? Rgb{92, 118, 144} : Rgb{70, 140, 200}};
    const Rgb bank = autumn ? Rgb{170, 172, 168} : Rgb{200, 196, 160};
    return Srgb(Tile(kSize, [&](int x, int y) {
        const int band = x / kBand;
        const int across = x % kBand;
        if (band != 0 && (across < 3 || across >= kBand - 3)) return bank;
        const Rgb w = water[band];
        // A streak every 16 rows, shifted by the column so that it runs along the flow.
        const bool streak = band != 0 && (y + across * 5) % 16 == 0;
        return streak ? Rgb{w.r + 24, w.g + 24, w.b + 24} : w;
    }));
}

std::vector<G1tTexture> River(bool autumn) {
    // The river strip, its foam and its ripple normal.
    return {RiverStrip(autumn), Srgb(GridTile(64, 32, {230, 235, 240})), NormalTile(64, 16)};
}

// The dome samples row v: 1 (the bottom row) at and below the horizon, 0 (the top row) from ten
// degrees up. A pale horizon deepening to the zenith's colour, the same all the way round (the
// dome wraps it five times in u; v is clamped so the horizon's row does not bleed into the top).
G1tTexture SkyGradient(Rgb zenith, Rgb horizon) {
    G1tTexture t = Srgb(Tile(64, [&](int, int y) {
        const double s = static_cast<double>(y) / 63.0;
        const double k = s * s;
        const auto mix = [k](int top, int bottom) { return static_cast<int>(std::lround(top + (bottom - top) * k)); };
        return Rgb{mix(zenith.r, horizon.r), mix(zenith.g, horizon.g), mix(zenith.b, horizon.b)};
    }));
    t.addressU = kAddressWrap;
    t.addressV = kAddressClamp;
    return t;
}

// The sky states' five domes: the clear day's blue, a grey overcast, a dusk of orange under
// violet, a deep evening red and the night's dark blue.
std::vector<G1tTexture> Sky() {
    return {SkyGradient({46, 96, 190}, {196, 218, 240}), SkyGradient({110, 116, 128}, {186, 188, 192}),
            SkyGradient({84, 60, 130}, {240, 160, 80}), SkyGradient({120, 40, 40}, {230, 120, 70}),
            SkyGradient({8, 12, 40}, {40, 52, 90})};
}

// The sun's disc: white-hot and opaque to 3/8 of the side from the centre, its rim fading out by
// 1/2.
G1tTexture Sun() {
    return Srgb(TileRgba(64, 64, [](int x, int y) {
        const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
        const double a = std::clamp((1.0 - d) / 0.25, 0.0, 1.0);
        return Rgba{255, 250, 228, static_cast<int>(std::lround(255.0 * a))};
    }));
}

// The sun's companions: a glare bright at the centre and fading outwards, and a faint ring at 3/8
// to 1/2 of the side from the centre.
G1tTexture SunSub() {
    return Srgb(TileRgba(64, 64, [](int x, int y) {
        const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
        const double glare = std::pow(std::clamp(1.0 - d / 0.7, 0.0, 1.0), 3.0);
        const double ring = d >= 0.75 && d < 1.0 ? 0.25 * std::sin((d - 0.75) / 0.25 * 3.14159265) : 0.0;
        const double a = std::min(1.0, glare + ring);
        return Rgba{255, 244, 214, static_cast<int>(std::lround(255.0 * a))};
    }));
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
        pack.textures = Sky();
    } else if (what == "pattern") {
        pack.textures = {Pattern()};
    } else if (what == "cloud") {
        pack.textures = {Cloud()};
    } else if (what == "sun") {
        pack.textures = {Sun()};
    } else if (what == "sun_sub") {
        pack.textures = {SunSub()};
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
