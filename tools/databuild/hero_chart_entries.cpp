#include "tools/databuild/hero_chart_entries.h"

#include <algorithm>
#include <sstream>

#include "platform/file.h"
#include "setup/hero_chart_data.h"
#include "setup/hero_chart_sprites.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/plate_digits.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {
namespace {

constexpr std::uint8_t kFormatBlockColour = 6;

std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<std::uint32_t>(std::clamp(b, 0, 255));
}

// The flat colour of a sprite by its use: open lines gold, closed lines grey, portrait frames and
// card frames brown, seals red, row headers blue, the story and film icons green and purple.
std::uint32_t SpriteColour(int n) {
    if (n <= 9) return Rgb(210, 170, 60);
    if (n <= 19) return Rgb(110, 110, 110);
    if (n == 21 || n == 25) return Rgb(180, 40, 30);
    if (n >= 22 && n <= 24) return Rgb(120, 160, 220);
    if (n >= 39 && n <= 44) return n % 2 == 0 ? Rgb(60, 90, 150) : Rgb(40, 60, 110);
    if (n >= 53 && n <= 57) return Rgb(60, 120, 70);
    if (n >= 58 && n <= 62) return Rgb(100, 60, 130);
    if (n == 31) return Rgb(50, 90, 60);
    if (n == 45) return Rgb(0, 0, 0);
    return Rgb(120, 80, 40);
}

// A plate in the sprite's colour with a lighter frame and its number, or a plain fill for the
// line pieces, the city dots and the cover, which are drawn small or stretched.
void PaintPlate(std::vector<std::uint32_t>& px, int stride, const PlateBox& box, int n) {
    const std::uint32_t fill = SpriteColour(n);
    const std::uint32_t edge = (fill & 0xFF000000u) | ((fill & 0x00FEFEFEu) >> 1) | 0x00808080u;
    const bool plain = n <= 19 || n == 32 || n == 33 || n == 45 || n == 46 || n == 47 || n == 34;
    const int border = plain ? 0 : std::max(2, std::min(box.width, box.height) / 24);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const bool rim = x < border || y < border || x >= box.width - border || y >= box.height - border;
            px[static_cast<std::size_t>(box.y + y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(box.x + x)] =
                rim ? edge : fill;
        }
    if (plain || box.height < 16) return;
    const int scale = std::clamp(box.height / 12, 1, 6);
    PaintPlateNumber(px, stride, box, border, border + scale * 2, border + scale * 2, scale, n, Rgb(240, 232, 208));
}

G1tTexture Texture(const std::vector<std::uint32_t>& px, int width, int height) {
    auto log2 = [](int v) {
        std::uint8_t l = 0;
        while ((1 << l) < v) ++l;
        return l;
    };
    G1tTexture t;
    t.format = kFormatBlockColour;
    t.log2Width = log2(width);
    t.log2Height = log2(height);
    t.image = EncodeColourBlocks(px, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    return t;
}

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

}  // namespace

bool HeroChartImage(const std::vector<HeroChartCard>& cards, std::string* image, std::string* error) {
    if (cards.size() > 127) return Fail(error, "more than 127 cards");
    XlsWriter grid(std::vector<std::uint8_t>(kHeroChartColumns, kXlsColumnSigned8));
    for (int r = 0; r < kHeroChartRows; ++r) {
        const std::size_t row = grid.AddRow();
        for (int c = 0; c < kHeroChartColumns; ++c) (void)grid.SetInt(row, static_cast<std::size_t>(c), -1);
    }
    XlsWriter entries({kXlsColumnSigned8, kXlsColumnSigned8, kXlsColumnSigned8});
    std::vector<bool> taken(kHeroChartCells, false);
    for (const HeroChartCard& card : cards) {
        if (card.row < 0 || card.row >= kHeroChartRows || card.column < 0 || card.column >= kHeroChartColumns)
            return Fail(error, "a card outside the grid");
        const auto cell = static_cast<std::size_t>(card.column * kHeroChartRows + card.row);
        if (taken[cell]) return Fail(error, "two cards in one cell");
        taken[cell] = true;
        for (int v : {card.scenario, card.firstLink, card.secondLink})
            if (v < -128 || v > 127) return Fail(error, "a number outside -128..127");
        const std::size_t e = entries.AddRow();
        if (!entries.SetInt(e, 0, card.scenario) || !entries.SetInt(e, 1, card.firstLink) ||
            !entries.SetInt(e, 2, card.secondLink))
            return Fail(error, "a number outside -128..127");
        (void)grid.SetInt(static_cast<std::size_t>(card.row), static_cast<std::size_t>(card.column),
                          static_cast<std::int64_t>(e));
    }
    std::string gridImage;
    std::string entryImage;
    if (!grid.Build(&gridImage) || !entries.Build(&entryImage)) return Fail(error, "the tables do not build");
    *image = PackImage({gridImage, entryImage});
    return true;
}

bool ParseHeroChartSource(const std::string& text, std::vector<HeroChartCard>* cards, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        HeroChartCard card;
        std::string rest;
        if (word != "card" || !(words >> card.row >> card.column >> card.scenario >> card.firstLink >> card.secondLink) ||
            (words >> rest))
            return Fail(error, "line " + std::to_string(number) + ": card <row> <column> <scenario> <link> <link>");
        cards->push_back(card);
    }
    return true;
}

std::string HeroChartPartsImage() {
    G1tPack pack;
    for (int t = 0; t < kHeroChartAtlasTexture; ++t) {
        const SHeroChartTextureSize size = kHeroChartTextureSizes[static_cast<std::size_t>(t)];
        const SHeroChartSprite& s = kHeroChartPartsSprites[static_cast<std::size_t>(t)];
        std::vector<std::uint32_t> px(static_cast<std::size_t>(size.width * size.height), 0u);
        PaintPlate(px, size.width, {0, 0, s.width, s.height}, t);
        pack.textures.push_back(Texture(px, size.width, size.height));
    }
    std::vector<std::uint32_t> atlas(static_cast<std::size_t>(kHeroChartAtlasWidth * kHeroChartAtlasHeight), Rgb(16, 16, 16));
    for (int n = kHeroChartAtlasTexture; n < kHeroChartPartsSpriteCount; ++n) {
        const SHeroChartSprite& s = kHeroChartPartsSprites[static_cast<std::size_t>(n)];
        PaintPlate(atlas, kHeroChartAtlasWidth, {s.x, s.y, s.width, s.height}, n);
    }
    pack.textures.push_back(Texture(atlas, kHeroChartAtlasWidth, kHeroChartAtlasHeight));
    std::string out;
    (void)WriteG1t(pack, &out);
    return out;
}

bool BuildHeroChartEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    if (args.size() != 1) return Fail(error, "hero_chart <source>");
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), text)) return Fail(error, "cannot read " + args[0]);
    std::vector<HeroChartCard> cards;
    return ParseHeroChartSource(text, &cards, error) && HeroChartImage(cards, bytes, error);
}

bool BuildHeroChartPartsEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    if (!args.empty()) return Fail(error, "hero_chart_parts takes no arguments");
    *bytes = HeroChartPartsImage();
    return true;
}

}  // namespace databuild
