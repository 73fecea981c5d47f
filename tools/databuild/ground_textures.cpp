#include "tools/databuild/ground_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/nature_textures.h"
#include "tools/databuild/stage_entries.h"
#include "tools/databuild/texture_tiles.h"

namespace databuild {

namespace {

constexpr int kUnits = 64;
constexpr int kUnitPixels = 8;
constexpr double kNodeUnitsPerCell = 512.0;
// Road-graph ids from here on are no places (junctions): they own no ground.
constexpr int kFirstJunctionId = 460;

// The land map's rectangles of the 28 texture types in atlas units (left, top, right, bottom).
std::array<int, 4> TypeRect(int type) {
    if (type < 12) return {(type % 4) * 16, (type / 4) * 16, (type % 4) * 16 + 16, (type / 4) * 16 + 16};
    const int k = type - 12;
    return {(k % 8) * 8, 48 + (k / 8) * 8, (k % 8) * 8 + 8, 56 + (k / 8) * 8};
}

Rgb TypeColour(int type, int season) {
    // Spring, summer, autumn, winter tints of the greens.
    static constexpr Rgb kGreens[4] = {{104, 168, 72}, {84, 150, 60}, {160, 150, 70}, {200, 205, 200}};
    switch (type) {
        case 0: return kGreens[season];
        case 1: return {150, 112, 72};
        case 2: return {222, 204, 150};
        case 3: return {132, 118, 104};
        case 4: return {44, 92, 168};
        case 5: return {kGreens[season].r * 3 / 5, kGreens[season].g * 3 / 4, kGreens[season].b * 3 / 5};
        case 6: return {238, 240, 248};
        default: {
            // The other types: shades between the earth and the rock.
            const int t = (type - 7) * 255 / 20;
            return {150 + (132 - 150) * t / 255, 112 + (118 - 112) * t / 255, 72 + (104 - 72) * t / 255};
        }
    }
}

// The season's ground atlas: every texture type's rectangle of units in its plain colour.
G1tTexture Atlas(int season) {
    const int size = kUnits * kUnitPixels;
    return Tile(size, [&](int x, int y) {
        const int ux = x / kUnitPixels;
        const int uy = y / kUnitPixels;
        for (int type = 0; type < 28; ++type) {
            const std::array<int, 4> r = TypeRect(type);
            if (ux >= r[0] && ux < r[2] && uy >= r[1] && uy < r[3]) return TypeColour(type, season);
        }
        return Rgb{255, 0, 255};
    });
}

// The detail laid over the near ground: mid-grey (no change) with a gentle swell of a few steps,
// read as it is.
G1tTexture Detail() {
    constexpr double kTurn = 6.283185307179586;
    return Tile(256, [&](int x, int y) {
        const double swell = 4.0 * std::sin(kTurn * x / 64.0) * std::sin(kTurn * y / 64.0) + 2.0 * std::sin(kTurn * (x + y) / 32.0);
        const int v = 128 + static_cast<int>(std::lround(swell));
        return Rgb{v, v, v};
    });
}

// The sheet of the sixteen blend patterns, 4 x 4 pieces of 32 pixels in the top-left quarter of
// the texture (as the ground's pattern rectangles take it): each piece is opaque towards the
// corners of the cell that its layer's type holds, with a soft edge between; clear elsewhere.
G1tTexture PatternSheet() {
    // The corners (bit 0 (x, z), 1 (x + 1, z), 2 (x, z + 1), 3 (x + 1, z + 1)) of each pattern.
    static constexpr int kMasks[16] = {8, 12, 12, 4, 10, 7, 11, 5, 10, 13, 14, 5, 2, 3, 3, 1};
    constexpr int kPiece = 32;
    return TileRgba(512, 512, [&](int x, int y) {
        if (x >= 4 * kPiece || y >= 4 * kPiece) return Rgba{255, 255, 255, 0};
        const int mask = kMasks[(y / kPiece) * 4 + x / kPiece];
        const double u = ((x % kPiece) + 0.5) / kPiece;
        const double v = ((y % kPiece) + 0.5) / kPiece;
        const auto bit = [&](int k) { return (mask >> k & 1) != 0 ? 1.0 : 0.0; };
        const double held = bit(0) * (1 - u) * (1 - v) + bit(1) * u * (1 - v) + bit(2) * (1 - u) * v + bit(3) * u * v;
        const double t = std::clamp((held - 0.3) / 0.4, 0.0, 1.0);
        return Rgba{255, 255, 255, static_cast<int>(std::lround(255.0 * t * t * (3 - 2 * t)))};
    });
}

// A battle field's ground atlas: the ten texture types of a battle stage in their rectangles of
// units (grass and earth in the top halves, the other eight in 16-unit squares below), the grass
// tinted by the field's terrain.
std::array<int, 4> BattleTypeRect(int type) {
    if (type < 2) return {type * 32, 0, type * 32 + 32, 32};
    const int k = type - 2;
    static constexpr int kLeft[8] = {0, 16, 0, 16, 32, 48, 32, 48};
    static constexpr int kTop[8] = {32, 32, 48, 48, 32, 32, 48, 48};
    return {kLeft[k], kTop[k], kLeft[k] + 16, kTop[k] + 16};
}

G1tTexture BattleAtlas(int terrain) {
    // The grass of each terrain: lush, meadow, dry, steppe, hill, marsh, highland.
    static constexpr Rgb kGrass[7] = {{84, 150, 60}, {104, 160, 70}, {150, 150, 80}, {140, 130, 70},
                                      {96, 136, 64}, {70, 120, 80},  {110, 130, 96}};
    constexpr int kPixels = 4;
    return Tile(kUnits * kPixels, [&](int x, int y) {
        const int ux = x / kPixels;
        const int uy = y / kPixels;
        for (int type = 0; type < 10; ++type) {
            const std::array<int, 4> r = BattleTypeRect(type);
            if (ux >= r[0] && ux < r[2] && uy >= r[1] && uy < r[3]) {
                return type == 0 ? kGrass[terrain] : TypeColour(type, 1);
            }
        }
        return kGrass[terrain];
    });
}

// A battle field's light: its kind's light, the open field's full and white over the whole
// field, the others a little darker towards the field's edges: the castle's golden with its
// stone, the river's cool, the gate's dusty.
bool BattleLightTint(const std::string& kind, Rgb* tint) {
    if (kind.empty() || kind == "field") *tint = {255, 255, 255};
    else if (kind == "castle") *tint = {255, 190, 115};
    else if (kind == "river") *tint = {185, 220, 255};
    else if (kind == "gate") *tint = {240, 210, 180};
    else return false;
    return true;
}

G1tTexture BattleLight(Rgb tint) {
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    return Tile(64, [tint, white](int x, int y) {
        const double dx = (x - 31.5) / 32.0;
        const double dy = (y - 31.5) / 32.0;
        const double dim = white ? 1.0 : 1.0 - 40.0 / 255.0 * std::min(1.0, dx * dx + dy * dy);
        const auto part = [dim](int c) { return static_cast<int>(std::lround(c * dim)); };
        return Rgb{part(tint.r), part(tint.g), part(tint.b)};
    });
}

// sRGB bytes and linear light.
double ToLinear(int c) { return std::pow(c / 255.0, 2.2); }
int ToSrgb(double v) { return static_cast<int>(std::lround(255.0 * std::pow(std::clamp(v, 0.0, 1.0), 1.0 / 2.2))); }

constexpr int kMapSide = 512;

// The cell under a texel of a whole-map texture (u across the map's x, v down its z).
std::pair<std::uint32_t, std::uint32_t> MapCell(const GroundSection& g, int tx, int ty) {
    const auto x = static_cast<std::uint32_t>((tx + 0.5) * g.width / kMapSide);
    const auto z = static_cast<std::uint32_t>((ty + 0.5) * g.height / kMapSide);
    return {std::min(x, g.width - 1), std::min(z, g.height - 1)};
}

// The whole map's picture for the far ground: each cell's ground colour, lit by the sun of the
// terrain programs (demo/shaders/terrain.vert) from its point's normal, so the far map keeps its
// relief.
G1tTexture FarPicture(const DemoLand& land, int season) {
    const GroundSection& g = land.ground.section;
    const double sun[3] = {0.45, 0.8, 0.4};
    return Tile(kMapSide, [&](int tx, int ty) {
        const auto [x, z] = MapCell(g, tx, ty);
        const GroundCell& cell = g.cells[static_cast<std::size_t>(x) * g.height + z];
        const Rgb c = TypeColour(cell.textureType, season);
        const GroundPoint& p = g.points[static_cast<std::size_t>(x) * (g.height + 1) + z];
        double n[3];
        for (int k = 0; k < 3; ++k) n[k] = p.normal[static_cast<std::size_t>(k)] * 2.0 / 255.0 - 1.0;
        const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double lit = nl > 1e-3 ? (n[0] * sun[0] + n[1] * sun[1] + n[2] * sun[2]) / nl / sun[1] : 1.0;
        const double shade = land.ground.seaCells[static_cast<std::size_t>(x) * g.height + z]
                                 ? 1.0
                                 : std::clamp(0.45 + 0.55 * lit, 0.45, 1.15);
        return Rgb{ToSrgb(ToLinear(c.r) * shade), ToSrgb(ToLinear(c.g) * shade), ToSrgb(ToLinear(c.b) * shade)};
    });
}

// The region map: for every texel of the map the place whose ground it is, the nearest city,
// town or gate of the road graph, as the column (red) and row (green) of the place's 5 x 5 cell
// in the territory map; alpha 0 on the sea, which no place owns. Read as it is, point sampled.
G1tTexture RegionMap(const DemoLand& land) {
    const GroundSection& g = land.ground.section;
    struct Seed {
        double x, z;  // cells
        int id;
    };
    std::vector<Seed> seeds;
    for (const NodeFileNode& n : land.graph.targets) {
        if (n.id < kFirstJunctionId) seeds.push_back({n.x / kNodeUnitsPerCell, n.z / kNodeUnitsPerCell, n.id});
    }
    return TileRgba(kMapSide, kMapSide, [&](int tx, int ty) {
        const auto [x, z] = MapCell(g, tx, ty);
        if (seeds.empty() || land.ground.seaCells[static_cast<std::size_t>(x) * g.height + z]) return Rgba{0, 0, 0, 0};
        const double cx = (tx + 0.5) * g.width / kMapSide;
        const double cz = (ty + 0.5) * g.height / kMapSide;
        const Seed* best = &seeds.front();
        double nearest = 1e300;
        for (const Seed& s : seeds) {
            const double d = (s.x - cx) * (s.x - cx) + (s.z - cz) * (s.z - cz);
            if (d < nearest) {
                nearest = d;
                best = &s;
            }
        }
        return Rgba{best->id % 50, best->id / 50, 0, 255};
    });
}

// The land's arguments after the pack's own: <ground> <nodes> [<tables>].
const DemoLand* LandOf(const std::string& demoFolder, const std::vector<std::string>& args, std::size_t first,
                       std::string* error) {
    if (args.size() < first + 2) {
        *error = "the pack needs the land: <ground> <nodes> [<tables>]";
        return nullptr;
    }
    return LoadDemoLand(demoFolder, {args.begin() + static_cast<std::ptrdiff_t>(first), args.end()}, error);
}

// A road-node plate: a round face in a rim of another colour, clear outside the disc.
G1tTexture NodePlate(Rgb face, Rgb rim) {
    constexpr int kSide = 64;
    return TileRgba(kSide, kSide, [&](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - kSide / 2.0f;
        const float dy = static_cast<float>(y) + 0.5f - kSide / 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / (kSide / 2.0f);
        if (r >= 1.0f) return Rgba{0, 0, 0, 0};
        if (r >= 0.72f) return Rgba{rim.r, rim.g, rim.b, 255};
        return Rgba{face.r, face.g, face.b, 230};
    });
}

}  // namespace

bool BuildGroundTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    const std::string what = args.empty() ? std::string() : args[0];
    const bool seasonal = what == "season" || what == "far" || what == "sea";
    int season = 0;
    if (what == "battle_ground") {
        if (args.size() != 2 || args[1].size() != 1 || args[1][0] < '0' || args[1][0] > '6') {
            *error = "ground_textures battle_ground <terrain 0-6>";
            return false;
        }
    } else if (what == "battle_normal") {
    } else if (what == "battle_light") {
        Rgb tint;
        if (args.size() > 2 || !BattleLightTint(args.size() == 2 ? args[1] : std::string(), &tint)) {
            *error = "ground_textures battle_light [castle|field|river|gate]";
            return false;
        }
    } else if (seasonal) {
        if (args.size() < 2 || args[1].size() != 1 || args[1][0] < '0' || args[1][0] > '3') {
            *error = "ground_textures " + what + " <season 0-3>";
            return false;
        }
        season = args[1][0] - '0';
    } else if (what != "common" && what != "main") {
        *error = "ground_textures season|far|sea <season> | common | main | battle_ground <terrain> | battle_normal | "
                 "battle_light [<kind>]";
        return false;
    }
    G1tPack pack;
    if (what == "battle_ground") {
        pack.textures = {Srgb(BattleAtlas(args[1][0] - '0')), Srgb(Tile(64, [](int, int) { return Rgb{128, 128, 128}; }))};
    } else if (what == "battle_normal") {
        pack.textures = {Tile(64, [](int, int) { return Rgb{128, 128, 255}; })};
    } else if (what == "battle_light") {
        Rgb tint;
        (void)BattleLightTint(args.size() == 2 ? args[1] : std::string(), &tint);
        pack.textures = {BattleLight(tint)};
    } else if (what == "season") {
        pack.textures = {Srgb(Atlas(season))};
    } else if (what == "far") {
        const DemoLand* land = LandOf(demoFolder, args, 2, error);
        if (land == nullptr) return false;
        pack.textures = {Srgb(FarPicture(*land, season))};
    } else if (what == "sea") {
        pack.textures = {Srgb(Tile(64, [&](int, int) { return TypeColour(4, season); }))};
    } else if (what == "common") {
        pack.textures = {Detail()};
    } else {
        const DemoLand* land = LandOf(demoFolder, args, 1, error);
        if (land == nullptr) return false;
        const auto flatNormal = [](int, int) { return Rgb{128, 128, 255}; };
        const auto grey = [](int, int) { return Rgb{128, 128, 128}; };
        pack.textures = {Tile(64, flatNormal), Srgb(Tile(64, grey)), RegionMap(*land)};
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

bool BuildStageTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                             std::string* error) {
    const std::string what = args.size() == 1 ? args[0] : std::string();
    if (what == "grass") {
        // The blade atlas of the grass (its tiles as the grass resources lay them out).
        std::string clouds;
        return BuildDemoNatureTextures(demoFolder, bytes, &clouds, error, true);
    }
    G1tPack pack;
    if (what == "water") {
        // Two ripple normals and the water's colour.
        pack.textures = {NormalTile(64, 16), NormalTile(64, 8), Srgb(GridTile(64, 16, {40, 90, 170}))};
    } else if (what == "colorblend") {
        // The blend patterns of the ground's overlay layers, read as they are.
        pack.textures = {PatternSheet()};
    } else if (what == "node_marker") {
        // The normal, highlighted and current plates: stone in a dark rim, gold, and red in white.
        pack.textures = {Srgb(NodePlate({196, 186, 160}, {70, 52, 34})), Srgb(NodePlate({236, 196, 64}, {118, 72, 12})),
                         Srgb(NodePlate({214, 58, 40}, {250, 248, 240}))};
    } else {
        *error = "stage_textures water|grass|colorblend|node_marker";
        return false;
    }
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
