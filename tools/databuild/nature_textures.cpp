/*
 * Paints two textures in memory from numbers in a text source and writes each as a pack of its
 * own. BuildDemoNatureTextures loads the text, and BuildNatureTextures checks each statement,
 * sizes the pixel buffer and lets DrawAtlas or DrawClouds fill it through Put. The buffer must
 * have its full size before drawing starts, because Put writes straight into it. The drawing
 * depends on the source alone, with the cloud puffs drawn from a seed given there, so the same
 * text gives the same picture.
 */
#include "tools/databuild/nature_textures.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/texture_tiles.h"

namespace databuild {

namespace {

// Four bytes a pixel; Put and the buffer sizes below count on that.
constexpr std::uint8_t kFormatA8R8G8B8 = 1;

// Accepts exact powers of two from 1 to 4096 and gives the exponent: 256 gives 8. For 300, 0 or a
// negative size it returns false and leaves *out alone.
bool Log2(long long size, std::uint8_t* out) {
    for (std::uint8_t k = 0; k <= 12; ++k) {
        if ((1LL << k) == size) {
            *out = k;
            return true;
        }
    }
    return false;
}

// Stores the pixel lowest byte first, so memory holds blue, green, red, alpha: 0xFF204010 becomes
// 10 40 20 FF.
void Put(G1tTexture& t, std::uint32_t width, std::uint32_t x, std::uint32_t y, std::uint32_t argb) {
    const char bytes[4] = {static_cast<char>(argb & 0xFF), static_cast<char>((argb >> 8) & 0xFF),
                           static_cast<char>((argb >> 16) & 0xFF), static_cast<char>(argb >> 24)};
    std::memcpy(&t.image[(static_cast<std::size_t>(y) * width + x) * 4], bytes, 4);
}

// Three blades a tile, tapering from the root (bottom) to the tip, leaning by the column.
void DrawAtlas(G1tTexture& t, std::uint32_t width, std::uint32_t height, std::uint32_t rows, std::uint32_t columns,
               const std::vector<std::uint32_t>& colours) {
    // The caller has checked that the grid divides the sizes without remainder; otherwise r and c
    // below could run past the last tile.
    const std::uint32_t tw = width / columns;
    const std::uint32_t th = height / rows;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t r = y / th;
            const std::uint32_t c = x / tw;
            // Colours go to tiles row by row and repeat when there are fewer than tiles: with 4
            // columns and 3 colours, row 1 column 0 is tile 4 and takes colour 1. The list must
            // not be empty.
            const std::uint32_t colour = colours[(r * columns + c) % colours.size()];
            // 0 at the tip (top of the tile), 1 at the root.
            const float down = (static_cast<float>(y % th) + 0.5f) / static_cast<float>(th);
            // Half a pixel is added to measure at the pixel's centre.
            const float across = (static_cast<float>(x % tw) + 0.5f) / static_cast<float>(tw);
            // The lean is nothing at the root and grows towards the tip: about -0.12 of the tile
            // width there in column 0, +0.12 in column 3.
            const float lean = (static_cast<float>(c) - 1.5f) * 0.08f * (1.0f - down);
            bool inside = false;
            for (int b = 0; b < 3; ++b) {
                // The blades stand at 0.25, 0.5 and 0.75 of the tile; the outer two lean half as
                // far as the middle one and the other way.
                const float centre = 0.25f + 0.25f * static_cast<float>(b) + lean * (b == 1 ? 1.0f : -0.5f);
                // Half the blade's width: about 0.095 of the tile at the root, down to little more
                // than 0.005 at the tip.
                const float half = 0.09f * down + 0.005f;
                // The middle blade nearly reaches the top of the tile, the outer two stop a fifth
                // below it.
                const float top = b == 1 ? 0.02f : 0.2f;
                if (down >= top && std::fabs(across - centre) <= half) inside = true;
            }
            // Darker at the root.
            const float shade = 1.0f - 0.35f * down;
            std::uint32_t rgb = 0;
            // Shades blue, green and red in turn; the top byte of a source colour is not used.
            for (int s = 0; s < 24; s += 8) {
                const auto v = static_cast<std::uint32_t>(static_cast<float>(colour >> s & 0xFF) * shade);
                rgb |= (v > 255 ? 255 : v) << s;
            }
            // Pixels outside a blade keep the blade colour with alpha 0, so that texture filtering
            // at the edge does not mix in black.
            Put(t, width, x, y, inside ? 0xFF000000u | rgb : rgb);
        }
    }
}

// Soft puffs: each a smooth bump of its own radius, summed and wrapped around both edges.
void DrawClouds(G1tTexture& t, std::uint32_t size, std::uint32_t puffs, std::uint32_t seed) {
    std::uint32_t state = seed;
    const auto next = [&state] {
        // A linear congruential generator: the unsigned product wraps at 32 bits by design, and
        // the upper 16 bits give a number from 0 to 1, both included.
        state = state * 69069u + 1u;
        return static_cast<float>(state >> 16) / 65535.0f;
    };
    std::vector<float> cover(static_cast<std::size_t>(size) * size, 0.0f);
    const float n = static_cast<float>(size);
    for (std::uint32_t p = 0; p < puffs; ++p) {
        // The four draws must keep their order and count for each puff, or the same seed gives
        // other clouds.
        const float cx = next() * n;
        const float cy = next() * n;
        // From 6 to 18 hundredths of the size: for 256 pixels a radius of about 15 to 46.
        const float radius = (0.06f + 0.12f * next()) * n;
        const float weight = 0.5f + 0.5f * next();
        for (std::uint32_t y = 0; y < size; ++y) {
            for (std::uint32_t x = 0; x < size; ++x) {
                float dx = std::fabs(static_cast<float>(x) - cx);
                float dy = std::fabs(static_cast<float>(y) - cy);
                // Takes the shorter way round the edge: at size 256, x 250 and a centre at 4 are
                // 246 apart directly but 10 across the edge. This lets the texture repeat without
                // a seam.
                dx = std::fmin(dx, n - dx);
                dy = std::fmin(dy, n - dy);
                // Squared distance over squared radius needs no root; the bump falls from the full
                // weight at the centre to 0 at the radius.
                const float q = (dx * dx + dy * dy) / (radius * radius);
                if (q < 1.0f) cover[y * size + x] += weight * (1.0f - q) * (1.0f - q);
            }
        }
    }
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Overlapping puffs can add up to more than 1, which would overflow the alpha byte.
            const float c = std::fmin(cover[y * size + x], 1.0f);
            const auto a = static_cast<std::uint32_t>(c * 255.0f + 0.5f);
            // Clear sky is grey 204 and full cover 255, so thin edges are a little darker than the
            // core.
            const auto grey = static_cast<std::uint32_t>((0.8f + 0.2f * c) * 255.0f + 0.5f);
            Put(t, size, x, y, a << 24 | grey << 16 | grey << 8 | grey);
        }
    }
}

}  // namespace

bool BuildNatureTextures(const std::string& source, std::string* atlas, std::string* clouds, std::string* error,
                         bool srgbAtlas) {
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    bool haveAtlas = false;
    bool haveClouds = false;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const char* why) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        // Texture and pack are new for each statement, so nothing carries over from the line
        // before.
        G1tTexture t;
        t.format = kFormatA8R8G8B8;
        t.mipFilter = 0;
        G1tPack pack;
        if (w[0] == "atlas") {
            // Six words mean at least one colour, which DrawAtlas needs for its remainder by the
            // colour count.
            if (w.size() < 6) return fail("expected: atlas WIDTH HEIGHT ROWS COLUMNS COLOUR...");
            const long long width = std::atoll(w[1].c_str());
            const long long height = std::atoll(w[2].c_str());
            const long long rows = std::atoll(w[3].c_str());
            const long long columns = std::atoll(w[4].c_str());
            // Log2 also refuses zero, negative sizes and those above 4096, which bounds the buffer
            // at 64 MiB.
            if (!Log2(width, &t.log2Width) || !Log2(height, &t.log2Height)) return fail("sizes are powers of two");
            // The tests against 1 come first and keep the remainders from dividing by zero.
            if (rows < 1 || columns < 1 || width % columns != 0 || height % rows != 0) return fail("bad tile grid");
            std::vector<std::uint32_t> colours;
            // Base 0 reads both 0x... and decimal colours.
            for (std::size_t i = 5; i < w.size(); ++i) colours.push_back(static_cast<std::uint32_t>(std::strtoul(w[i].c_str(), nullptr, 0)));
            // The default address codes clamp: tiles do not bleed.
            t.image.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            DrawAtlas(t, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                      static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(columns), colours);
            if (srgbAtlas) t = Srgb(std::move(t));
            pack.textures.push_back(std::move(t));
            if (!WriteG1t(pack, atlas)) return fail("the pack cannot be written");
            haveAtlas = true;
        } else if (w[0] == "clouds") {
            if (w.size() < 4) return fail("expected: clouds SIZE PUFFS SEED");
            const long long size = std::atoll(w[1].c_str());
            if (!Log2(size, &t.log2Width)) return fail("the size is a power of two");
            t.log2Height = t.log2Width;
            t.addressU = 0;  // wrap: the layers scroll
            t.addressV = 0;
            t.image.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
            DrawClouds(t, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(std::atoll(w[2].c_str())),
                       static_cast<std::uint32_t>(std::strtoul(w[3].c_str(), nullptr, 0)));
            pack.textures.push_back(std::move(t));
            if (!WriteG1t(pack, clouds)) return fail("the pack cannot be written");
            haveClouds = true;
        } else {
            return fail("expected atlas or clouds");
        }
    }
    // Checked at the end, as the statements may come in either order. One output may already be
    // filled when this fails, so both count only after true.
    if (!haveAtlas || !haveClouds) {
        *error = "the source needs an atlas and clouds";
        return false;
    }
    return true;
}

bool BuildDemoNatureTextures(const std::string& demoFolder, std::string* atlas, std::string* clouds,
                             std::string* error, bool srgbAtlas) {
    const std::string path = demoFolder + "/shaders/nature_textures.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return BuildNatureTextures(text.str(), atlas, clouds, error, srgbAtlas);
}

}  // namespace databuild
