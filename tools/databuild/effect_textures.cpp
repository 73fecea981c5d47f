#include "tools/databuild/effect_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/glyph_raster.h"

namespace databuild {

namespace {

constexpr std::uint8_t kFormatA8R8G8B8 = 1;

struct Picture {
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

Picture Blank(std::uint32_t w, std::uint32_t h) { return {w, h, std::vector<std::uint32_t>(w * h, 0)}; }

std::uint32_t Argb(float a, std::uint32_t rgb) {
    const auto alpha = static_cast<std::uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    return alpha << 24 | (rgb & 0xFFFFFFu);
}

// White, opaque at the centre and fading to nothing at the rim.
Picture SoftDot() {
    Picture p = Blank(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 32.0f) / 32.0f;
            const float dy = (static_cast<float>(y) + 0.5f - 32.0f) / 32.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
            p.pixels[y * 64 + x] = Argb(a, 0xFFFFFF);
        }
    }
    return p;
}

// A streak along u: a hot white core thinning to yellow at the ends.
Picture SparkStreak() {
    Picture p = Blank(64, 16);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 32.0f) / 32.0f;
            const float dy = (static_cast<float>(y) + 0.5f - 8.0f) / 8.0f;
            const float along = 1.0f - dx * dx;
            const float across = std::exp(-4.0f * dy * dy / std::max(along, 0.05f));
            const float a = std::max(0.0f, along) * across;
            // Colour already weighted by alpha, so that the streak also adds up without blending.
            const std::uint32_t hot = a > 0.6f ? 0xFFFFFF : 0xFFE070;
            std::uint32_t rgb = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                rgb |= static_cast<std::uint32_t>(static_cast<float>(hot >> shift & 0xFF) * a) << shift;
            }
            p.pixels[y * 64 + x] = Argb(a, rgb);
        }
    }
    return p;
}

// A grey puff: three overlapping soft lobes.
Picture SmokePuff() {
    Picture p = Blank(64, 64);
    const float lobes[3][3] = {{26, 36, 18}, {40, 30, 16}, {30, 24, 14}};
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            float a = 0.0f;
            for (const auto& lobe : lobes) {
                const float dx = (static_cast<float>(x) - lobe[0]) / lobe[2];
                const float dy = (static_cast<float>(y) - lobe[1]) / lobe[2];
                a = std::max(a, 1.0f - std::sqrt(dx * dx + dy * dy));
            }
            p.pixels[y * 64 + x] = Argb(a * 0.8f, 0x909090);
        }
    }
    return p;
}

// The map markers' ring: white, opaque in a band round the middle and soft at its edges.
Picture MarkerRing() {
    Picture p = Blank(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 32.0f) / 32.0f;
            const float dy = (static_cast<float>(y) + 0.5f - 32.0f) / 32.0f;
            const float band = std::fabs(std::sqrt(dx * dx + dy * dy) - 0.8f) / 0.14f;
            p.pixels[y * 64 + x] = Argb(band >= 1.0f ? 0.0f : 1.0f - band * band, 0xFFFFFF);
        }
    }
    return p;
}

// The one-on-one scenes' banner plate: a white plate (tinted by each banner's colour) inside a
// dark frame, with a white rule above and below its middle where a round's banner reads.
Picture BannerPlate() {
    Picture p = Blank(128, 32);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 128; ++x) {
            const bool frame = x < 3 || x >= 125 || y < 3 || y >= 29;
            const bool rule = (y == 8 || y == 23) && x >= 10 && x < 118;
            p.pixels[y * 128 + x] = frame ? Argb(1.0f, 0x202020) : (rule ? Argb(1.0f, 0xFFFFFF) : Argb(1.0f, 0xD8D8D8));
        }
    }
    return p;
}

// The one-on-one scenes' worded banners: sixteen rows of 256 x 64, each the banner plate (white,
// tinted by its banner's colour, in a dark frame) with its words in dark ink across its middle;
// the banner effects pick their row. Rows past the words are plain plates.
constexpr const char32_t* kBannerWords[] = {U"第一回合", U"第二回合", U"第三回合", U"第四回合", U"第五回合",
                                            U"最終回合", U"單挑",     U"舌戰",     U"對決",     U"勝利",
                                            U"敗北"};

bool BannerWords(GlyphRasteriser& raster, Picture* out, std::string* error) {
    constexpr std::uint32_t kW = 256;
    constexpr std::uint32_t kRow = 64;
    constexpr std::uint32_t kGlyph = 44;
    Picture p = Blank(kW, 16 * kRow);
    for (std::uint32_t row = 0; row < 16; ++row) {
        const std::uint32_t oy = row * kRow;
        for (std::uint32_t y = 0; y < kRow; ++y) {
            for (std::uint32_t x = 0; x < kW; ++x) {
                const bool frame = x < 5 || x >= kW - 5 || y < 5 || y >= kRow - 5;
                p.pixels[(oy + y) * kW + x] = frame ? Argb(1.0f, 0x202020) : Argb(1.0f, 0xE8E8E8);
            }
        }
        if (row >= std::size(kBannerWords)) continue;
        const std::u32string_view words = kBannerWords[row];
        const std::uint32_t step = kGlyph + 6;
        const std::uint32_t startX = (kW - step * static_cast<std::uint32_t>(words.size()) + 6) / 2;
        for (std::size_t k = 0; k < words.size(); ++k) {
            Coverage glyph;
            if (!raster.Render(static_cast<std::uint32_t>(words[k]), kGlyph, true, &glyph)) {
                *error = "the font has no glyph for a banner's words";
                return false;
            }
            const std::uint32_t gx = startX + static_cast<std::uint32_t>(k) * step;
            const std::uint32_t gy = oy + (kRow - kGlyph) / 2;
            for (std::uint32_t y = 0; y < glyph.height && y < kGlyph; ++y) {
                for (std::uint32_t x = 0; x < glyph.width && x < kGlyph && gx + x < kW - 5; ++x) {
                    const std::uint32_t a = glyph.alpha[y * glyph.width + x];
                    if (a < 96) continue;
                    p.pixels[(gy + y) * kW + gx + x] = Argb(1.0f, 0x201810);
                }
            }
        }
    }
    *out = std::move(p);
    return true;
}

// The map markers' arrow head: a white triangle pointing down, with a dark outline.
Picture MarkerArrowHead() {
    Picture p = Blank(64, 64);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            // Rows 8 to 56: the half width shrinks from 26 at the top to 0 at the tip.
            const float fy = static_cast<float>(y) + 0.5f;
            const float half = (56.0f - fy) / 48.0f * 26.0f;
            const float off = std::fabs(static_cast<float>(x) + 0.5f - 32.0f);
            if (fy < 8.0f || fy > 56.0f || off > half) continue;
            const bool edge = fy < 11.0f || off > half - 3.0f;
            p.pixels[y * 64 + x] = edge ? 0xFF202020u : 0xFFFFFFFFu;
        }
    }
    return p;
}

// The opponent's hint beside a command: a strip of nothing with, at its right end, a white arrow
// head pointing left (a dark outline round it), so that the billboard centred on the command's
// label shows only the arrow past the button's right end.
Picture HintArrow() {
    Picture p = Blank(128, 32);
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 108; x < 128; ++x) {
            // The tip at column 109, the back at 126: the half height grows from 0 to 14.
            const float fx = static_cast<float>(x) + 0.5f;
            const float half = (fx - 109.0f) / 17.0f * 14.0f;
            const float off = std::fabs(static_cast<float>(y) + 0.5f - 16.0f);
            if (fx < 109.0f || fx > 126.0f || off > half) continue;
            const bool edge = fx > 124.0f || off > half - 2.0f;
            p.pixels[y * 128 + x] = edge ? 0xFF202020u : 0xFFFFFFFFu;
        }
    }
    return p;
}

// Sixteen 64 x 64 cells, each a flat colour in a dark frame with its number in white.
bool Atlas(Picture* out, std::string* error) {
    constexpr std::uint32_t kCell = 64;
    constexpr std::uint32_t kColours[16] = {0xC03030, 0xD07020, 0xC0B030, 0x70B030, 0x30A050, 0x30A0A0,
                                            0x3070C0, 0x4040B0, 0x7040B0, 0xA040A0, 0xB04070, 0x806040,
                                            0x608060, 0x607080, 0x808080, 0xA0A0A0};
    GlyphRasteriser raster;
    const std::string font = FindCjkFont();
    if (font.empty()) {
        *error = "no CJK font found for the atlas numbers: install the fonts-arphic-uming package (scripts/deps.sh)";
        return false;
    }
    if (!raster.Open(font, error)) return false;
    Picture p = Blank(4 * kCell, 4 * kCell);
    for (std::uint32_t cell = 0; cell < 16; ++cell) {
        const std::uint32_t ox = (cell % 4) * kCell;
        const std::uint32_t oy = (cell / 4) * kCell;
        for (std::uint32_t y = 0; y < kCell; ++y) {
            for (std::uint32_t x = 0; x < kCell; ++x) {
                const bool frame = x < 3 || y < 3 || x >= kCell - 3 || y >= kCell - 3;
                p.pixels[(oy + y) * p.width + ox + x] = 0xFF000000u | (frame ? 0x202020u : kColours[cell]);
            }
        }
        const std::string digits = std::to_string(cell);
        constexpr std::uint32_t kGlyph = 32;
        const std::uint32_t startX = ox + (kCell - kGlyph / 2 * static_cast<std::uint32_t>(digits.size())) / 2;
        for (std::size_t d = 0; d < digits.size(); ++d) {
            Coverage glyph;
            if (!raster.Render(static_cast<std::uint32_t>(digits[d]), kGlyph, false, &glyph)) {
                *error = "the font has no digit " + digits.substr(d, 1);
                return false;
            }
            const std::uint32_t gx = startX + static_cast<std::uint32_t>(d) * (kGlyph / 2);
            const std::uint32_t gy = oy + (kCell - kGlyph) / 2;
            for (std::uint32_t y = 0; y < glyph.height && y < kGlyph; ++y) {
                for (std::uint32_t x = 0; x < glyph.width && x < kGlyph / 2 + 4; ++x) {
                    const std::uint32_t a = glyph.alpha[y * glyph.width + x];
                    if (a < 128 || gx + x >= ox + kCell - 3) continue;
                    p.pixels[(gy + y) * p.width + gx + x] = 0xFFFFFFFFu;
                }
            }
        }
    }
    *out = std::move(p);
    return true;
}

std::uint8_t Log2(std::uint32_t n) {
    std::uint8_t k = 0;
    while ((1u << k) < n) ++k;
    return k;
}

G1tTexture Texture(const Picture& p) {
    G1tTexture t;
    t.format = kFormatA8R8G8B8;
    t.mipFilter = 0;
    t.log2Width = Log2(p.width);
    t.log2Height = Log2(p.height);
    t.image.resize(p.pixels.size() * 4);
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        const std::uint32_t v = p.pixels[i];
        const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                               static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
        std::memcpy(&t.image[i * 4], bytes, 4);
    }
    return t;
}

}  // namespace

bool BuildEffectTexturesEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    if (!args.empty()) {
        *error = "effect_textures takes no arguments";
        return false;
    }
    Picture atlas{};
    if (!Atlas(&atlas, error)) return false;
    GlyphRasteriser raster;
    const std::string font = FindCjkFont();
    if (font.empty()) {
        *error = "no CJK font found for the banners' words: install the fonts-arphic-uming package (scripts/deps.sh)";
        return false;
    }
    if (!raster.Open(font, error)) return false;
    Picture words{};
    if (!BannerWords(raster, &words, error)) return false;
    G1tPack pack;
    pack.textures = {Texture(SoftDot()),  Texture(SparkStreak()), Texture(SmokePuff()),
                     Texture(atlas),      Texture(MarkerRing()),  Texture(MarkerArrowHead()),
                     Texture(BannerPlate()), Texture(words), Texture(HintArrow())};
    if (!WriteG1t(pack, bytes)) {
        *error = "the pack cannot be written";
        return false;
    }
    return true;
}

}  // namespace databuild
