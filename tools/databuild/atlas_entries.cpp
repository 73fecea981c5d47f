/*
 * Turns one station of the atlas manifest into the bytes of a G1T image. BuildAtlasStation checks
 * its arguments, prepares a minimap painter if one is asked for, reads the manifest and hands the
 * matching station to AtlasStationImage. That has AtlasStationPixels paint ARGB pixels, lets the
 * painter draw over them, and then encodes and packs the result. Texture t of the manifest keeps
 * the index t from the pixels through the painter to the pack, so the order must not change on the
 * way. One AtlasInk serves a whole station, so glyphs are shared between its textures.
 */
#include "tools/databuild/atlas_entries.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "tools/databuild/block_encoder.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/minimap_picture.h"
#include "tools/databuild/stage_entries.h"
#include "tools/databuild/atlas_looks.h"

namespace databuild {

namespace {

constexpr std::uint8_t kAtlasFormatA8R8G8B8 = 1;
// Stays visible between the sprites: textures start filled with it, and the cells and looks then
// overwrite their own rectangles.
constexpr std::uint32_t kGround = 0x60202020u;  // ARGB

// Cell colours, ARGB: plain, legible and apart from each other.
constexpr std::array<std::uint32_t, 8> kCellColours = {0xFF3C6E9Eu, 0xFF4E8F4Au, 0xFF9E5A3Cu, 0xFF7A4E9Au,
                                                        0xFF8E8A3Au, 0xFF3A8A86u, 0xFF9A3E5Eu, 0xFF6A6A6Au};

// Rounds up to the next power of two: 256 gives 8, 300 gives 9, and 0 or 1 gives 0. The exponent
// matches the pixel data exactly only when the side is a power of two.
std::uint8_t AtlasLog2(std::uint32_t v) {
    std::uint8_t n = 0;
    while ((1u << n) < v) ++n;
    return n;
}

// Halves red, green and blue and forces full alpha: 0xFF3C6E9E becomes 0xFF1E374F.
std::uint32_t Darker(std::uint32_t argb) {
    const std::uint32_t r = ((argb >> 16) & 0xFF) / 2;
    const std::uint32_t g = ((argb >> 8) & 0xFF) / 2;
    const std::uint32_t b = (argb & 0xFF) / 2;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// The sprite's number in digits of the game's font, 16 pixels high (smaller ones are not legible),
// at (x, y) when it fits in width x height.
void DrawNumber(std::vector<std::uint32_t>& pixels, std::uint32_t stride, AtlasInk& ink, int number, std::uint32_t x,
                std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kCell = 16;
    if (!ink.Ready()) return;
    const std::string text = std::to_string(number);
    const auto n = static_cast<std::uint32_t>(text.size());
    // A digit advances 9 pixels and 4 are kept spare, so a three-digit number needs a cell 31
    // wide; a smaller cell stays without its number.
    if (height < 20 || width < n * 9 + 4) return;
    const std::uint32_t advance = kCell / 2 + 1;
    std::uint32_t px = x + (width - n * advance) / 2;
    const std::uint32_t py = y + (height - kCell) / 2;
    for (char ch : text) {
        const Coverage* g = ink.Glyph(static_cast<std::uint32_t>(ch), kCell);
        if (g == nullptr) return;
        // Left-aligned in its cell: the font's half-width digits.
        const std::uint32_t shift = (kCell - advance) / 2;
        for (std::uint32_t gy = 0; gy < g->height && gy < kCell; ++gy) {
            for (std::uint32_t gx = 0; gx < advance; ++gx) {
                const std::uint8_t a = g->alpha[gy * g->width + gx + shift];
                // Coverage below 96 of 255 is dropped and the rest is written at full strength, so
                // the digits have hard edges and need no blending.
                if (a < 96) continue;
                pixels[(py + gy) * stride + px + gx] = 0xFFF4F0E0u;
            }
        }
        px += advance;
    }
}

// The id is the sprite number, not the row's local one, and both ends of a look's range belong to
// it. Null means the sprite gets a numbered cell. The pointer leads into the station's own list.
const AtlasLook* LookOf(const AtlasStation& station, int id) {
    const AtlasLook* found = nullptr;
    for (const AtlasLook& look : station.looks) {
        if (id >= look.first && id <= look.last) found = &look;  // the last one given holds
    }
    return found;
}

}  // namespace

// Rows are painted in manifest order, so where two rectangles overlap the later one covers the
// earlier. The rectangles must lie inside their texture, since the cell loop does not clip.
std::vector<std::vector<std::uint32_t>> AtlasStationPixels(const AtlasStation& station, bool withText) {
    AtlasInk ink(withText);
    std::vector<std::vector<std::uint32_t>> textures;
    for (std::size_t t = 0; t < station.textures.size(); ++t) {
        const AtlasTexture& texture = station.textures[t];
        std::vector<std::uint32_t>& pixels =
            textures.emplace_back(static_cast<std::size_t>(texture.width) * texture.height, kGround);
        for (const AtlasRow& r : station.rows) {
            if (r.texture != t) continue;
            if (const AtlasLook* look = LookOf(station, station.firstId + r.local)) {
                // The look receives the sprite's place in its range: sprite 103 of a look for
                // 100-109 is index 3, from which DrawAtlasLook works out state and mark.
                DrawAtlasLook({pixels, texture.width, r}, *look, station.firstId + r.local - look->first, ink);
                continue;
            }
            // Steps of 5 through 8 colours visit all of them before repeating: locals 0, 1, 2, 3
            // on texture 0 take colours 0, 5, 2, 7, so neighbours in the list differ.
            const std::uint32_t fill = kCellColours[(static_cast<std::size_t>(r.local) * 5 + t) % kCellColours.size()];
            const std::uint32_t frame = Darker(fill);
            for (std::uint32_t y = 0; y < r.height; ++y) {
                for (std::uint32_t x = 0; x < r.width; ++x) {
                    const bool edge = x == 0 || y == 0 || x + 1 == r.width || y + 1 == r.height;
                    pixels[(r.y + y) * texture.width + r.x + x] = edge ? frame : fill;
                }
            }
            // The number goes inside the frame. Without this test a side of one pixel would wrap
            // round to a huge unsigned size in the subtraction.
            if (r.width > 2 && r.height > 2) {
                DrawNumber(pixels, texture.width, ink, station.firstId + r.local, r.x + 1u, r.y + 1u, r.width - 2u,
                           r.height - 2u);
            }
        }
    }
    return textures;
}

bool AtlasStationImage(const AtlasStation& station, bool withText, std::string* image, const AtlasPainter& painter) {
    std::vector<std::vector<std::uint32_t>> textures = AtlasStationPixels(station, withText);
    // The painter must run here, after the looks so that it covers them and before the encoding so
    // that its pixels are packed. It has to leave the number and size of the textures as they are.
    if (painter) painter(station, textures);
    G1tPack pack;
    for (std::size_t t = 0; t < station.textures.size(); ++t) {
        const AtlasTexture& texture = station.textures[t];
        const std::vector<std::uint32_t>& pixels = textures[t];
        G1tTexture g;
        g.levels = 1;
        g.log2Width = AtlasLog2(texture.width);
        g.log2Height = AtlasLog2(texture.height);
        g.mipFilter = 0;
        if (texture.width >= 4 && texture.height >= 4) {
            // Stored in blocks, a quarter of the texels' bytes: the game loads every atlas at start.
            g.format = kFormatBlockAlpha8;
            g.image = EncodeAlphaBlocks(pixels, texture.width, texture.height);
        } else {
            // Narrower than a block.
            g.format = kAtlasFormatA8R8G8B8;
            g.image.resize(pixels.size() * 4);
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const std::uint32_t p = pixels[i];
                // Lowest byte first, so a texel lies in the image as blue, green, red, alpha:
                // 0xFF3C6E9E is stored as 9E 6E 3C FF.
                const char bytes[4] = {static_cast<char>(p & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                       static_cast<char>((p >> 16) & 0xFF), static_cast<char>(p >> 24)};
                std::memcpy(&g.image[i * 4], bytes, 4);
            }
        }
        pack.textures.push_back(std::move(g));
    }
    return WriteG1t(pack, image);
}

// Only the first station with the given code is tried, and both bytes and error must point to
// strings.
bool BuildAtlasStation(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                       std::string* error) {
    // The search is pinned to position 0, so it tests for a prefix. With it the list must have 5
    // or 6 arguments, the last being the optional tables; otherwise exactly 2.
    const bool minimap = args.size() >= 3 && args[2].rfind("minimap=", 0) == 0;
    if (args.size() != 2 && !(minimap && args.size() >= 5 && args.size() <= 6)) {
        *error = "atlas_station <manifest> <station code> [minimap=<sprite> <ground> <nodes> [<tables>]]";
        return false;
    }
    AtlasPainter painter = nullptr;
    if (minimap) {
        const int sprite = std::atoi(args[2].c_str() + 8);
        const DemoLand* land = LoadDemoLand(demoFolder, {args.begin() + 3, args.end()}, error);
        if (land == nullptr) return false;
        // The land is captured by pointer and must stay loaded until AtlasStationImage has run the
        // painter below. The sprite is matched by its full number, and the texture index is
        // checked before it is used.
        painter = [land, sprite](const AtlasStation& station, std::vector<std::vector<std::uint32_t>>& textures) {
            for (const AtlasRow& r : station.rows) {
                if (station.firstId + r.local != sprite || r.texture >= textures.size()) continue;
                PaintMinimapPicture(*land, r, textures[r.texture], station.textures[r.texture].width);
            }
        };
    }
    std::string text;
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    if (!platform::ReadWholeFile(path, text)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<AtlasStation> stations;
    std::string why;
    if (!ReadAtlasManifest(text, &stations, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    for (const AtlasStation& station : stations) {
        if (station.code != args[1]) continue;
        if (AtlasStationImage(station, true, bytes, painter)) return true;
        *error = "cannot build the atlas of station " + args[1];
        return false;
    }
    *error = args[0] + ": no station " + args[1];
    return false;
}

}  // namespace databuild
