#include "tools/databuild/ground_textures.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "tools/databuild/g1t_writer.h"

namespace databuild {

namespace {

constexpr std::uint8_t kFormatA8R8G8B8 = 1;
constexpr int kUnits = 64;
constexpr int kUnitPixels = 8;

struct Rgb {
    int r, g, b;
};

// The land map's rectangles of the 28 texture types in atlas units (left, top, right, bottom).
std::array<int, 4> TypeRect(int type) {
    if (type < 12) return {(type % 4) * 16, (type / 4) * 16, (type % 4) * 16 + 16, (type / 4) * 16 + 16};
    const int k = type - 12;
    return {(k % 8) * 8, 48 + (k / 8) * 8, (k % 8) * 8 + 8, 56 + (k / 8) * 8};
}

Rgb TypeColour(int type, int season) {
    // Spring, summer, autumn, winter tints of the greens.
    static constexpr Rgb kGreens[4] = {{96, 170, 70}, {70, 140, 50}, {150, 140, 60}, {190, 200, 190}};
    switch (type) {
        case 0: return kGreens[season];
        case 1: return {140, 100, 60};
        case 2: return {220, 200, 140};
        case 3: return {128, 128, 128};
        case 4: return {40, 80, 200};
        case 5: return {kGreens[season].r / 2, kGreens[season].g * 2 / 3, kGreens[season].b / 2};
        case 6: return {240, 240, 250};
        default: {
            // The other types: shades between the earth and the rock.
            const int t = (type - 7) * 255 / 20;
            return {140 + (128 - 140) * t / 255 + 20, 100 + (128 - 100) * t / 255, 60 + (128 - 60) * t / 255};
        }
    }
}

std::uint8_t Log2(int n) {
    std::uint8_t k = 0;
    while ((1 << k) < n) ++k;
    return k;
}

struct Rgba {
    int r, g, b, a;
};

G1tTexture TileRgba(int width, int height, const auto& colourAt) {
    G1tTexture t;
    t.format = kFormatA8R8G8B8;
    t.mipFilter = 0;
    t.log2Width = Log2(width);
    t.log2Height = Log2(height);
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

G1tTexture Tile(int size, const auto& colourAt) {
    return TileRgba(size, size, [&](int x, int y) {
        const Rgb c = colourAt(x, y);
        return Rgba{c.r, c.g, c.b, 255};
    });
}

// The display writes sRGB: a colour texture is read as sRGB so that its colours come out as
// given. Normal maps and weights are read as they are.
G1tTexture Srgb(G1tTexture t) {
    G1tExtendedHeader extended;
    extended.srgb = 1;
    t.extended = extended;
    return t;
}

Rgb Darker(Rgb c) { return {c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4}; }

// A flat colour with a darker line every `every` pixels.
G1tTexture GridTile(int size, int every, Rgb colour) {
    return Tile(size, [&](int x, int y) { return x % every == 0 || y % every == 0 ? Darker(colour) : colour; });
}

// A flat normal (straight up) with a lighter line every `every` pixels, where the normal leans.
G1tTexture NormalTile(int size, int every) {
    return Tile(size, [&](int x, int y) { return x % every == 0 || y % every == 0 ? Rgb{160, 128, 240} : Rgb{128, 128, 255}; });
}

// A disc of the colour over the whole tile, alpha at its centre fading to nothing at its rim.
G1tTexture Glow(int size, Rgb colour, int alpha) {
    return TileRgba(size, size, [&](int x, int y) {
        const int h = size / 2;
        const int dx = x - h;
        const int dy = y - h;
        const int d2 = dx * dx + dy * dy;
        const int a = d2 >= h * h ? 0 : alpha * (h * h - d2) / (h * h);
        return Rgba{colour.r, colour.g, colour.b, a};
    });
}

// A ring: opaque between 3/8 and 1/2 of the side from the centre, clear elsewhere.
G1tTexture Ring(int size, Rgb colour) {
    return TileRgba(size, size, [&](int x, int y) {
        const int h = size / 2;
        const int d2 = (x - h) * (x - h) + (y - h) * (y - h);
        const bool on = d2 < h * h && d2 >= (h * 3 / 4) * (h * 3 / 4);
        return Rgba{colour.r, colour.g, colour.b, on ? 255 : 0};
    });
}

G1tTexture Atlas(int season) {
    const int size = kUnits * kUnitPixels;
    return Tile(size, [&](int x, int y) {
        const int ux = x / kUnitPixels;
        const int uy = y / kUnitPixels;
        Rgb c{255, 0, 255};
        for (int type = 0; type < 28; ++type) {
            const std::array<int, 4> r = TypeRect(type);
            if (ux >= r[0] && ux < r[2] && uy >= r[1] && uy < r[3]) {
                c = TypeColour(type, season);
                break;
            }
        }
        return x % kUnitPixels == 0 || y % kUnitPixels == 0 ? Darker(c) : c;
    });
}

}  // namespace

bool BuildGroundTexturesEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    const std::string what = args.empty() ? std::string() : args[0];
    const bool seasonal = what == "season" || what == "far" || what == "sea";
    int season = 0;
    if (seasonal) {
        if (args.size() != 2 || args[1].size() != 1 || args[1][0] < '0' || args[1][0] > '3') {
            *error = "ground_textures " + what + " <season 0-3>";
            return false;
        }
        season = args[1][0] - '0';
    } else if (args.size() != 1 || (what != "common" && what != "main")) {
        *error = "ground_textures season|far|sea <season> | common | main";
        return false;
    }
    G1tPack pack;
    if (what == "season") {
        pack.textures = {Srgb(Atlas(season))};
    } else if (what == "far") {
        pack.textures = {Srgb(GridTile(64, 8, TypeColour(0, season)))};
    } else if (what == "sea") {
        pack.textures = {Srgb(GridTile(64, 16, TypeColour(4, season)))};
    } else if (what == "common") {
        pack.textures = {Srgb(GridTile(256, 32, {128, 128, 128}))};
    } else {
        pack.textures = {Tile(64, [](int, int) { return Rgb{128, 128, 255}; }), Srgb(GridTile(64, 64, {128, 128, 128})),
                         Srgb(GridTile(64, 8, {160, 160, 160}))};
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

bool BuildStageTexturesEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    const std::string what = args.size() == 1 ? args[0] : std::string();
    G1tPack pack;
    if (what == "water") {
        // Two ripple normals and the water's colour.
        pack.textures = {NormalTile(64, 16), NormalTile(64, 8), Srgb(GridTile(64, 16, {40, 90, 170}))};
    } else if (what == "road") {
        pack.textures = {Srgb(GridTile(64, 16, {170, 130, 80}))};
    } else if (what == "river" || what == "river_aw") {
        // The stream's colour, its foam and its ripple normal; autumn and winter run greyer.
        const Rgb colour = what == "river" ? Rgb{50, 110, 190} : Rgb{80, 110, 150};
        pack.textures = {Srgb(GridTile(64, 16, colour)), Srgb(GridTile(64, 32, {230, 235, 240})), NormalTile(64, 16)};
    } else if (what == "grass") {
        pack.textures = {Srgb(GridTile(64, 8, {80, 150, 60}))};
    } else if (what == "lensflare") {
        pack.textures = {Srgb(Glow(64, {255, 250, 230}, 255))};
    } else if (what == "farcloud") {
        pack.textures = {Srgb(Glow(128, {250, 250, 255}, 200))};
    } else if (what == "sky") {
        // Light at the horizon (the bottom row), deeper blue towards the zenith.
        pack.textures = {Srgb(Tile(64, [](int, int y) { return Rgb{90 + y * 2, 140 + y, 230}; }))};
    } else if (what == "colorblend") {
        // Blend weights: red across, green down, blue the rest.
        pack.textures = {Tile(64, [](int x, int y) { return Rgb{x * 4, y * 4, 255 - (x + y) * 2}; })};
    } else if (what == "node_marker") {
        pack.textures = {Srgb(Ring(32, {255, 255, 255}))};
    } else {
        *error = "stage_textures water|road|river|river_aw|grass|lensflare|farcloud|sky|colorblend|node_marker";
        return false;
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
