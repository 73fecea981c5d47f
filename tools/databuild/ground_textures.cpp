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

G1tTexture Tile(int size, const auto& colourAt) {
    G1tTexture t;
    t.format = kFormatA8R8G8B8;
    t.mipFilter = 0;
    t.log2Width = Log2(size);
    t.log2Height = Log2(size);
    t.image.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgb c = colourAt(x, y);
            char* p = &t.image[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<char>(std::clamp(c.b, 0, 255));
            p[1] = static_cast<char>(std::clamp(c.g, 0, 255));
            p[2] = static_cast<char>(std::clamp(c.r, 0, 255));
            p[3] = static_cast<char>(255);
        }
    }
    return t;
}

Rgb Darker(Rgb c) { return {c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4}; }

// A flat colour with a darker line every `every` pixels.
G1tTexture GridTile(int size, int every, Rgb colour) {
    return Tile(size, [&](int x, int y) { return x % every == 0 || y % every == 0 ? Darker(colour) : colour; });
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
        pack.textures = {Atlas(season)};
    } else if (what == "far") {
        pack.textures = {GridTile(64, 8, TypeColour(0, season))};
    } else if (what == "sea") {
        pack.textures = {GridTile(64, 16, TypeColour(4, season))};
    } else if (what == "common") {
        pack.textures = {GridTile(256, 32, {128, 128, 128})};
    } else {
        pack.textures = {Tile(64, [](int, int) { return Rgb{128, 128, 255}; }), GridTile(64, 64, {128, 128, 128}),
                         GridTile(64, 8, {160, 160, 160})};
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
