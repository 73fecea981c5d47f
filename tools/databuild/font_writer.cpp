/*
 * Lays glyph pictures out as textures and encodes them as alpha blocks for the two fonts.
 * FontPackImage copies cells into shared pages and writes one pack, while BigGlyphPackImage makes
 * a compressed item of each picture through BigGlyphItem. Both check sizes with Fits and check key
 * ranges before use, because Blit and the page arithmetic do no checks of their own.
 */
#include "tools/databuild/font_writer.h"

#include <algorithm>

#include "tools/databuild/archive_writer.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/zp_writer.h"

namespace databuild {

namespace {

constexpr std::uint8_t kAlphaBlockFormat = 8;

// Rounds up, so 2048 gives 11 but 100 would give 7 and declare a texture of 128. Callers therefore
// pass edges that are powers of two.
std::uint8_t FontLog2(std::uint32_t v) {
    std::uint8_t n = 0;
    while ((1u << n) < v) ++n;
    return n;
}

bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// One texture of the pack: a single level of the block format.
G1tTexture AlphaTexture(const Coverage& picture) {
    G1tTexture t;
    t.format = kAlphaBlockFormat;
    t.levels = 1;
    t.log2Width = FontLog2(picture.width);
    t.log2Height = FontLog2(picture.height);
    t.mipFilter = 0;
    t.image = EncodeAlphaBlocks(picture);
    return t;
}

Coverage BlankCoverage(std::uint32_t width, std::uint32_t height) {
    return Coverage{width, height, std::vector<std::uint8_t>(std::size_t{width} * height, 0)};
}

// Copies a cell picture into a page at (x, y).
void Blit(const Coverage& cell, Coverage* page, std::uint32_t x, std::uint32_t y) {
    for (std::uint32_t row = 0; row < cell.height; ++row) {
        std::copy_n(cell.alpha.begin() + std::ptrdiff_t(row * cell.width), cell.width,
                    page->alpha.begin() + std::ptrdiff_t((y + row) * page->width + x));
    }
}

bool Fits(const Coverage& c, std::uint32_t width, std::uint32_t height) {
    return c.width == width && c.height == height && c.alpha.size() == std::size_t{width} * height;
}

}  // namespace

// Numbers the codes without gaps. 0xC67E, the last code of its row, gives 37 * 160 + 62 = 5982,
// and 0xC940 gives 40 * 160 - 417 = 5983. The last code, 0xFAFF, gives 13981. Trail bytes 0x80 to
// 0x9F leave the column at -1 and are refused.
int GlyphIndexOfCode(std::uint16_t code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (lead < 0xA1 || lead > 0xFA || lead == 0xC7 || lead == 0xC8) return -1;
    int column = -1;
    if (trail >= 0x40 && trail <= 0x7F) column = trail - 0x40;
    if (trail >= 0xA0) column = 64 + trail - 0xA0;
    if (column < 0 || (lead == 0xC6 && trail > 0x7E) || code == 0xF9FF) return -1;
    // 160 codes a row; rows 0xC7 and 0xC8 are missing and row 0xC6 lacks its last 97.
    int index = (lead - 0xA1) * 160 + column;
    if (lead >= 0xC9) index -= 2 * 160 + 97;
    // Closes the hole left by 0xF9FF: 0xF9FE is 13821 and 0xFA40 is 13822.
    if (code > 0xF9FF) index -= 1;
    return index;
}

std::string EncodeAlphaBlocks(const Coverage& c) {
    if (c.width == 0 || c.height == 0 || c.width % 4 != 0 || c.height % 4 != 0 ||
        c.alpha.size() != std::size_t{c.width} * c.height) {
        return {};
    }
    std::string out;
    out.reserve(std::size_t{c.width} * c.height);
    for (std::uint32_t by = 0; by < c.height; by += 4) {
        for (std::uint32_t bx = 0; bx < c.width; bx += 4) {
            // Alpha 255 and 0 as the two ends: index 0 is 255, 1 is 0, 2-7 the steps between.
            std::uint64_t bits = 0;
            for (std::uint32_t t = 0; t < 16; ++t) {
                const std::uint8_t a = c.alpha[std::size_t{by + t / 4} * c.width + bx + t % 4];
                // Rounds to the nearest seventh: alpha 18 gives level 0, 19 gives 1 and 128 gives
                // 4. Sixteen indices of 3 bits make the 48 bits that go out as six bytes, lowest
                // first.
                const int level = (a * 7 + 127) / 255;  // 0-7 sevenths
                const std::uint64_t index = level == 7 ? 0 : level == 0 ? 1 : static_cast<std::uint64_t>(8 - level);
                bits |= index << (3 * t);
            }
            out.push_back(static_cast<char>(0xFF));
            out.push_back(static_cast<char>(0x00));
            for (int i = 0; i < 6; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
            // A white colour block.
            out.append("\xFF\xFF\xFF\xFF", 4);
            out.append(4, '\0');
        }
    }
    return out;
}

bool FontPackImage(const FontPagesSource& s, std::string* image) {
    if (image == nullptr || !IsPowerOfTwo(s.cell) || s.cell < 4 || s.cell > 256) return false;
    std::vector<Coverage> pages(kFontPages);
    std::vector<bool> used(kFontPages, false);
    for (const auto& [index, picture] : s.glyphs) {
        if (index < 0 || index >= 13982 || !Fits(picture, s.cell, s.cell)) return false;
        // Index 700 lies on page 1, in column 700 % 64 = 60 and row (700 / 64) % 8 = 2. The
        // highest index, 13981, lands on page 27, so glyphs never touch page 28. A page is blanked
        // just on first use, or it would lose the cells already copied.
        const int page = index / 512;
        if (!used[page]) pages[page] = BlankCoverage(64 * s.cell, 8 * s.cell);
        used[page] = true;
        Blit(picture, &pages[page], (index % 64) * s.cell, ((index / 64) % 8) * s.cell);
    }
    for (const auto& [byte, picture] : s.singleBytes) {
        if (byte < 0 || byte > 255 || !Fits(picture, s.cell, s.cell)) return false;
        if (!used[28]) pages[28] = BlankCoverage(16 * s.cell, 16 * s.cell);
        used[28] = true;
        Blit(picture, &pages[28], (byte % 16) * s.cell, (byte / 16) * s.cell);
    }
    for (const auto& [icon, picture] : s.icons) {
        if (icon < 0 || icon >= kFontIcons || picture.height != s.cell ||
            (picture.width != s.cell && picture.width != 2 * s.cell) || !Fits(picture, picture.width, s.cell)) {
            return false;
        }
        pages[29 + icon] = picture;
        used[29 + icon] = true;
    }
    G1tPack pack;
    // Unused pages still need a texture, since a page is found by its position in the pack; 4 x 4
    // is the smallest size the encoder accepts.
    for (int i = 0; i < kFontPages; ++i) pack.textures.push_back(AlphaTexture(used[i] ? pages[i] : BlankCoverage(4, 4)));
    return WriteG1t(pack, image);
}

bool BigGlyphItem(const Coverage& picture, std::string* item) {
    if (!Fits(picture, kBigGlyphEdge, kBigGlyphEdge)) return false;
    G1tPack pack;
    pack.textures.push_back(AlphaTexture(picture));
    std::string g1t;
    if (!WriteG1t(pack, &g1t)) return false;
    ZpOptions options;
    options.level = 9;
    return WriteZpImage(g1t, options, item) && item->size() <= kBigGlyphItemLimit;
}

bool BigGlyphPackImage(const std::map<int, Coverage>& pictures, std::string* pack) {
    if (pack == nullptr || pictures.empty()) return false;
    const int last = pictures.rbegin()->first;
    // The map is sorted, so checking the first and last key covers the rest. Keys without a
    // picture keep empty items, which makes the item number equal the key.
    if (pictures.begin()->first < 0 || last >= kBigGlyphKeyCount) return false;
    std::vector<std::string> items(static_cast<std::size_t>(last) + 1);
    for (const auto& [key, picture] : pictures) {
        if (!BigGlyphItem(picture, &items[static_cast<std::size_t>(key)])) return false;
    }
    *pack = PackImage(items);
    return true;
}

}  // namespace databuild
