/*
 * Draws the set-up screens' sprite atlas and the title film's pictures from formulas and small
 * tables, and turns both into packed textures. For the atlas, each sprite number is painted at its
 * place in one shared buffer of 0xAARRGGBB pixels, which then becomes a single block-compressed
 * texture. The film makes its pictures in batches, one texture a picture, and packs each batch as
 * one item. The two entry functions check their arguments before any drawing starts.
 */
#include "tools/databuild/setup_entries.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "setup/bigmap_positions.h"
#include "setup/setup_sprites.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/atlas_looks.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/zp_writer.h"

namespace databuild {
namespace {

constexpr std::uint8_t kFormatBlockColour = 6;
constexpr int kBatchPictures = 108;
constexpr int kMinimapLandSprite = 57;
constexpr int kMinimapMarkSide = 12;

// Gives the smallest l with 2^l >= n: 256 gives 8, 100 gives 7, and 0 and 1 both give 0. Only for
// a power of two does the result stand for n itself.
std::uint8_t SetupLog2(std::uint32_t n) {
    std::uint8_t l = 0;
    while ((1u << l) < n) ++l;
    return l;
}

std::string G1tOfTextures(std::vector<G1tTexture> textures) {
    G1tPack pack;
    pack.textures = std::move(textures);
    std::string out;
    (void)WriteG1t(pack, &out);
    return out;
}

// px holds width * height pixels, row after row. The texture records its sides only as logarithms,
// so both must be powers of two.
G1tTexture BlockTexture(const std::vector<std::uint32_t>& px, std::uint32_t width, std::uint32_t height) {
    G1tTexture t;
    t.format = kFormatBlockColour;
    t.log2Width = SetupLog2(width);
    t.log2Height = SetupLog2(height);
    t.image = EncodeColourBlocks(px, width, height);
    return t;
}

// Clamps each channel and sets alpha to 255, so callers may let their sums run over: Rgb(300, -5,
// 16) gives 0xFFFF0010.
std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<std::uint32_t>(std::clamp(b, 0, 255));
}

// A negative by darkens, and each channel is clamped on its own: (70, 50, 30) with -30 becomes
// (40, 20, 0). The result is opaque whatever the alpha of c.
std::uint32_t Lighter(std::uint32_t c, int by) {
    return Rgb(static_cast<int>((c >> 16) & 0xFF) + by, static_cast<int>((c >> 8) & 0xFF) + by, static_cast<int>(c & 0xFF) + by);
}

// The plate colour of a sprite by its use, and a lighter one for its hovered and pressed looks.
std::uint32_t PlateColour(int n) {
    // The chain tests 1 and 4 before n >= 3, so 4 is lightened by 50 while 3 and 5 are darkened by
    // 30; 0 keeps the base colour.
    if (n <= 5) return Lighter(Rgb(70, 50, 30), n == 1 || n == 4 ? 50 : n == 2 ? 90 : n >= 3 ? -30 : 0);
    if (n == 6) return Rgb(200, 180, 120);
    if (n <= 33) return Lighter(Rgb(90, 40, 30), (n - 7) % 3 * 40);
    if (n <= 37) return Lighter(Rgb(40, 70, 90), (n - 34) * 30);
    if (n == 55) return Rgb(40, 36, 30);
    if (n == 56) return Rgb(20, 16, 12);
    if (n == 58) return Rgb(255, 255, 255);
    if (n == 61) return Rgb(110, 80, 40);
    if (n == 66 || n == 67) return Rgb(180, 140, 50);
    if (n == 68) return Rgb(120, 30, 20);
    if (n >= 80) return Rgb(60, 60, 80);
    return Rgb(90, 90, 90);
}

AtlasRow RowOf(const SSetupSpritePlace& p) {
    AtlasRow r;
    r.x = p.x;
    r.y = p.y;
    r.width = p.width;
    r.height = p.height;
    return r;
}

AtlasLook Look(AtlasLookKind kind, std::uint32_t colour, std::uint32_t second, int states = 1,
               std::vector<std::string> marks = {}, const char* shape = "circle") {
    AtlasLook look;
    look.kind = kind;
    look.colour = colour;
    look.second = second;
    look.states = states;
    look.marks = std::move(marks);
    look.shape = shape;
    return look;
}

struct SetupLook {
    AtlasLook look;
    int index = 0;                  // the sprite's place in the look's range
    const char* caption = nullptr;  // a start-menu button's words
};

// The start menu's buttons, three sprites each in the order the menu takes them: the officer
// editor, the extras, the hero story, quitting, loading, back, a new game, the options and going on.
constexpr const char* kStartMenuCaptions[9] = {"登錄武將", "特典",   "英傑傳",   "結束遊戲", "讀取進度",
                                               "返回",     "新遊戲", "環境設定", "繼續"};

constexpr std::uint32_t kGoldRim = 0xFFB89A52u;
constexpr std::uint32_t kDarkPlate = 0xFF2A2218u;
constexpr std::uint32_t kInk = 0xFFF0D890u;
constexpr std::uint32_t kNavy = 0xFF2A3A52u;

// What each set-up sprite shows, by what the screens use it for.
SetupLook LookOfSetupSprite(int n) {
    using K = AtlasLookKind;
    if (n <= 5) return {Look(K::Button, 0xFF7A6240u, 0xFF3E2E1Au, 6), n};  // command frames by state
    if (n == 6) return {Look(K::Gradient, 0xFF2A2218u, 0xFF141008u, 1, {"請按滑鼠左鍵"}), 0};
    // Reached only by 7 to 33, since the lines above have returned for the rest: 27 sprites for
    // nine captions. Sprite 20 has index 13, so it takes caption 13 / 3 = 4 and is the second
    // sprite (13 % 3 = 1) of that button.
    if (n <= 33) return {Look(K::Button, 0xFF8A5A3Au, 0xFF4E2E1Cu, 3), n - 7, kStartMenuCaptions[(n - 7) / 3]};
    if (n <= 37) return {Look(K::Button, 0xFF5A6470u, 0xFF30363Eu, 4, {"音樂"}), n - 34};
    if (n <= 41) return {Look(K::Icon, kNavy, kInk, 1, {"@up", "@down", "@left", "@right"}, "square"), n - 38};
    if (n == 42) return {Look(K::Flag, 0xFFF4F0E4u, 0xFF201810u), 0};  // tinted by the force's colour
    if (n <= 46) return {Look(K::Button, 0xFF5A6470u, 0xFF30363Eu, 4), n - 43};
    if (n == 47) return {Look(K::Icon, 0xFF8E3A30u, 0xFFF6F0DCu, 1, {"@check"}), 0};  // cleared
    if (n <= 51) return {Look(K::Button, 0xFF7A6240u, 0xFF3E2E1Au, 4), n - 48};
    if (n == 52) return {Look(K::Icon, kNavy, kInk, 1, {"@dot"}), 0};
    if (n <= 54) return {Look(K::Frame, 0xFFFFFFFFu, 0xFFE0E0E0u), 0};  // colour chips, tinted
    if (n == 55) return {Look(K::Gradient, 0xFF3A3228u, 0xFF1E1A14u, 1, {"VarnHolt"}), 0};
    if (n == 56) return {Look(K::Frame, kGoldRim, 0xFF14100Cu), 0};  // the panel, its edges gold
    if (n == 58) return {Look(K::Flat, 0xFFFFFFFFu, 0xFFFFFFFFu), 0};  // colour swatch, tinted
    if (n == 59) return {Look(K::Frame, 0xFF282018u, 0x00000000u), 0};
    if (n == 61) return {Look(K::Frame, kGoldRim, 0xFF6E5030u), 0};  // scenario title banner
    if (n == 63) return {Look(K::Frame, kGoldRim, kDarkPlate), 0};   // picture frame
    if (n == 66 || n == 67) return {Look(K::Frame, 0xFF8A6A2Eu, 0xFFC8A050u, 1, {"ZOREL"}), 0};  // the logos
    if (n == 68) return {Look(K::Gradient, 0xFF6A4E3Au, 0xFF2A2030u), 0};                        // title picture
    // Takes 60, 62, 64 and 65, which no line above names, as well as 69 to 75. The two map sprites
    // never come here, as PaintSprite paints them itself.
    if (n <= 75) return {Look(K::Frame, kGoldRim, kDarkPlate), 0};
    if (n <= 79) return {Look(K::Icon, 0xFF6A5434u, kInk, 1, {"@person"}, "square"), 0};  // pictures
    return {Look(K::Icon, 0xFF3A2E4Au, kInk, 1, {"@play"}, "square"), 0};                   // film thumbnails
}

// The land, in the big map's 1920 x 1080 frame: sea around one flat-coloured land whose coast
// runs in gentle waves, with a darker band of hills across it.
std::uint32_t LandColourAt(int x, int y) {
    // The offset steps by 12 every 24 rows and starts over after 120. On row 540 it is 540 / 24 %
    // 5 * 12 = 24, so the land runs from x = 324 to 1760 - 12 - 28 = 1720.
    const int wave = (std::abs(y) / 24 % 5) * 12;
    const int west = 300 + wave + std::abs(y - 540) / 6;
    const int east = 1760 - wave / 2 - std::abs(y - 400) / 5;
    // The sea is tested first, so the hills stop at the coast. A point outside the frame on any
    // side also counts as sea.
    if (y < 0 || y >= kBigmapHeight || x < west || x > east) return Rgb(40, 70, 120);
    // The band's middle climbs one row every four columns: at x = 800 it is row 500, and rows 461
    // to 539 are hills.
    if (std::abs(y - (700 - x / 4)) < 40) return Rgb(120, 110, 70);
    return Rgb(110, 140, 80);
}

// A city: a light square in a dark frame.
void PaintCityMark(std::vector<std::uint32_t>& px, const SSetupSpritePlace& p, int left, int top, int side, int rim) {
    for (int y = top; y < top + side && y < p.height; ++y)
        for (int x = left; x < left + side && x < p.width; ++x) {
            // left and top count from the sprite's own corner. The loop bounds cut the mark at the
            // right and bottom, and this test at the left and top, so it cannot spill into a
            // neighbouring sprite.
            if (x < 0 || y < 0) continue;
            const bool frame = x < left + rim || y < top + rim || x >= left + side - rim || y >= top + side - rim;
            px[static_cast<std::size_t>(p.y + y) * kSetupAtlasWidth + p.x + x] = frame ? Rgb(40, 30, 20) : Rgb(230, 220, 190);
        }
}

// The land map of the big map, every city framed in its box.
void PaintLandMap(std::vector<std::uint32_t>& px) {
    const SSetupSpritePlace& p = kSetupSpritePlaces[kSetupLandMapSprite];
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) px[static_cast<std::size_t>(p.y + y) * kSetupAtlasWidth + p.x + x] = LandColourAt(x, y);
    // The marks go on after the land, which would otherwise cover them. A box's width serves as
    // the side of its square mark.
    for (const SBigmapCityBox& box : kBigmapCityBoxes) PaintCityMark(px, p, box.x, box.y, box.width, 4);
}

// The minimap's land: the same land smaller, each city a dot where its marker goes.
void PaintMinimapLand(std::vector<std::uint32_t>& px) {
    const SSetupSpritePlace& p = kSetupSpritePlaces[kMinimapLandSprite];
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Going back to big map coordinates lets both maps share LandColourAt, so that their
            // coasts and hills agree.
            const SMinimapPoint big = MinimapToBigmap(x, y);
            px[static_cast<std::size_t>(p.y + y) * kSetupAtlasWidth + p.x + x] = LandColourAt(big.x, big.y);
        }
    for (int city = 0; city < static_cast<int>(kBigmapCityBoxes.size()); ++city) {
        const SMinimapPoint at = MinimapCityPoint(city);
        PaintCityMark(px, p, at.x, at.y, kMinimapMarkSide, 2);
    }
}

void PaintSprite(std::vector<std::uint32_t>& px, AtlasInk& ink, int n) {
    if (n == kSetupLandMapSprite) {
        PaintLandMap(px);
        return;
    }
    if (n == kMinimapLandSprite) {
        PaintMinimapLand(px);
        return;
    }
    const SSetupSpritePlace& p = kSetupSpritePlaces[static_cast<std::size_t>(n)];
    const AtlasRow row = RowOf(p);
    const AtlasCanvas canvas{px, kSetupAtlasWidth, row};
    const std::uint32_t fill = PlateColour(n);
    const SetupLook look = LookOfSetupSprite(n);
    DrawAtlasLook(canvas, look.look, look.index, ink);
    // Of the looks, only those of 7 to 33 have a caption. The third sprite of each button gets a
    // darker ink than the first two.
    if (look.caption != nullptr) {
        // Left of the middle, where the start menu's buttons keep their face plain.
        const float w = static_cast<float>(p.width);
        const float h = static_cast<float>(p.height);
        (void)DrawAtlasCaption(canvas, ink, look.caption, h * 0.4f, h * 0.12f, w * 0.42f, h * 0.88f,
                               look.index % 3 == 2 ? 0xFFE8D8B0u : 0xFFF6F0DCu, 40.0f);
    }
    FlattenAtlasSprite(canvas, fill);
}

// The whole text must be one decimal number from low to high: empty text, a leading space or plus
// sign, trailing characters as in 12x, and values too big for an int all fail. *out is written
// only on success.
bool Number(const std::string& text, int low, int high, int* out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

std::string SetupAtlasImage() {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kSetupAtlasWidth) * kSetupAtlasHeight, Rgb(8, 8, 8));
    AtlasInk ink(true);
    for (int n = 0; n < kSetupSpriteCount; ++n) PaintSprite(px, ink, n);
    return G1tOfTextures({BlockTexture(px, kSetupAtlasWidth, kSetupAtlasHeight)});
}

std::string TitleFilmBatch(int batch, std::uint32_t width, std::uint32_t height) {
    std::vector<G1tTexture> textures;
    const int pictures = kBatchPictures * 2;
    for (int k = 0; k < kBatchPictures; ++k) {
        // Numbering runs on through the batches, so the light moves on from one to the next. At
        // width 256, picture 108 (the first of batch 1) has its band at x = 128, and picture 216
        // starts again at 0.
        const int number = batch * kBatchPictures + k;
        std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
        // The lit band crosses the sky once over two batches.
        const int band = static_cast<int>(width) * (number % pictures) / pictures;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                // Grows down the picture and stays below 120. At height 256 it is 90 on row 192,
                // the last above the ground, which without glow is Rgb(150, 85, 25) against (60,
                // 40, 70) at the top.
                const int sky = static_cast<int>(y * 120 / height);
                // 60 on the band, falling to 0 a quarter of the width away: at width 256, 32
                // columns off leaves 60 - 30 = 30. x is cast to int because the difference may be
                // negative.
                const int glow = std::max(0, 60 - std::abs(static_cast<int>(x) - band) * 240 / static_cast<int>(width));
                const bool ground = y > height * 3 / 4;
                px[static_cast<std::size_t>(y) * width + x] =
                    ground ? Rgb(30 + glow / 3, 24, 18) : Rgb(60 + sky + glow, 40 + sky / 2 + glow, 70 - sky / 2);
            }
        }
        textures.push_back(BlockTexture(px, width, height));
    }
    std::string image;
    (void)WriteZpImage(G1tOfTextures(std::move(textures)), {}, &image);
    return image;
}

std::string TitleFilmPackImage(int batches, std::uint32_t width, std::uint32_t height) {
    std::vector<std::string> items;
    for (int b = 0; b < batches; ++b) items.push_back(TitleFilmBatch(b, width, height));
    return PackImage(items);
}

bool BuildSetupAtlasEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error) {
    if (!args.empty()) {
        *error = "setup_atlas takes no arguments";
        return false;
    }
    *bytes = SetupAtlasImage();
    return true;
}

bool BuildTitleFilmEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    int batches = 0;
    int width = 0;
    int height = 0;
    // The count is tested first, so that args[0] to args[2] exist when read. With both sides at
    // least 4, the masks are 0 only for powers of two: 96 & 95 leaves 64 and is refused.
    if (args.size() != 3 || !Number(args[0], 1, 16, &batches) || !Number(args[1], 4, 1024, &width) ||
        !Number(args[2], 4, 512, &height) || (width & (width - 1)) != 0 || (height & (height - 1)) != 0) {
        *error = "title_film <batches 1-16> <width 4-1024> <height 4-512> (powers of two)";
        return false;
    }
    *bytes = TitleFilmPackImage(batches, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    return true;
}

}  // namespace databuild
