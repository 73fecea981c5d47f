/*
 * Gathers the characters the demo texts need, renders them and hands the pictures to one of two
 * font writers. Both builders run the same course: CollectDemoCharacters fills the two sets,
 * OpenFont opens the rasteriser, and each rendered picture goes into a map under its glyph index
 * or byte. A character that cannot be rendered is left out without an error, while a missing font,
 * an unreadable text or a refusal by the writer fails the build.
 */
#include "tools/databuild/font_entries.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/text_input.h"
#include "tools/databuild/font_writer.h"
#include "text/single_byte_widths.h"
#include "tools/databuild/glyph_raster.h"

namespace databuild {

namespace {

constexpr std::uint32_t kStandardCell = 32;
constexpr int kSingleByteKeyBase = 13982;

bool OpenFont(GlyphRasteriser* raster, std::string* error) {
    const std::string font = FindCjkFont();
    if (font.empty()) {
        *error = "no CJK font found for the glyph pictures: install the fonts-arphic-uming package "
                 "(scripts/deps.sh)";
        return false;
    }
    return raster->Open(font, error);
}

// The high byte goes first, as in code page 950 text, so 0xA140 becomes the bytes A1 40.
std::string CodeBytes(unsigned code) {
    std::string s;
    s.push_back(static_cast<char>(code >> 8));
    s.push_back(static_cast<char>(code & 0xFF));
    return s;
}

// An icon: a frame with its number inside.
Coverage IconPicture(GlyphRasteriser& raster, int icon, std::uint32_t width, std::uint32_t height) {
    Coverage c{width, height, std::vector<std::uint8_t>(std::size_t{width} * height, 0)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Adding 2 to x instead of taking 2 from width keeps the unsigned arithmetic from
            // wrapping on a width under 2.
            if (x < 2 || y < 2 || x + 2 >= width || y + 2 >= height) c.alpha[y * width + x] = 255;
        }
    }
    const std::string digits = std::to_string(icon);
    const std::uint32_t digitWidth = height / 2;
    // Digits are half the height wide, so two fill a square icon: at 32 x 32, icon 7 starts at x 8
    // and icon 12 at 0, while the 64 wide icon 17 starts at 16. A third digit would make this
    // unsigned difference wrap in a square icon.
    std::uint32_t x0 = (width - digitWidth * static_cast<std::uint32_t>(digits.size())) / 2;
    for (char d : digits) {
        Coverage glyph;
        if (raster.Render(static_cast<unsigned char>(d), height, false, &glyph)) {
            for (std::uint32_t y = 0; y < height; ++y) {
                for (std::uint32_t x = 0; x < digitWidth && x0 + x < width; ++x) {
                    std::uint8_t& a = c.alpha[y * width + x0 + x];
                    a = std::max(a, glyph.alpha[y * height + x]);
                }
            }
        }
        x0 += digitWidth;
    }
    return c;
}

}  // namespace

bool CollectDemoCharacters(const std::string& demoFolder, DemoCharacters* out, std::string* error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(demoFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".txt") files.push_back(it->path());
    }
    if (ec) {
        *error = "cannot list " + demoFolder;
        return false;
    }
    // The order in which a directory is listed is unspecified. The sets come out the same either
    // way, but sorting fixes which file a read error names when several cannot be read.
    std::sort(files.begin(), files.end());
    *out = {};
    for (unsigned b = 0x20; b <= 0x7E; ++b) out->bytes.insert(b);
    out->codes.insert(0xA140);
    out->codes.insert(0xA1AF);
    // The Latin letters a player types into a text box go in full-shape (the text input's
    // native full-shape mode): the box and what keeps the text (a save's comment) draw them.
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters += c;
    for (char c = 'a'; c <= 'z'; ++c) letters += c;
    const std::string typed = platform::Utf8ToCp950(platform::FullShapeLetters(letters));
    for (std::size_t i = 0; i + 1 < typed.size(); i += 2) {
        const unsigned code = static_cast<unsigned char>(typed[i]) << 8 | static_cast<unsigned char>(typed[i + 1]);
        if (GlyphIndexOfCode(static_cast<std::uint16_t>(code)) >= 0) out->codes.insert(code);
    }
    for (const std::filesystem::path& file : files) {
        std::string utf8;
        if (!platform::ReadWholeFile(file.string(), utf8)) {
            *error = "cannot read " + file.string();
            return false;
        }
        const std::string big5 = platform::Utf8ToCp950(utf8);
        // A lead byte takes the next byte as its trail and skips it, because a trail may lie in
        // the ASCII range and must not be read on its own. Single bytes are passed over, since
        // printable ASCII is already in the set, and a lead byte at the very end is ignored.
        for (std::size_t i = 0; i < big5.size(); ++i) {
            const auto b = static_cast<unsigned char>(big5[i]);
            if (platform::IsCp950LeadByte(b) && i + 1 < big5.size()) {
                const unsigned code = b << 8 | static_cast<unsigned char>(big5[i + 1]);
                if (GlyphIndexOfCode(static_cast<std::uint16_t>(code)) >= 0) out->codes.insert(code);
                ++i;
            }
        }
    }
    return true;
}

bool RenderSingleByte(GlyphRasteriser& raster, unsigned b, std::uint32_t cell, Coverage* out) {
    // The width units are 32nds of a cell: 16 units give a box of 16 pixels in a 32 pixel cell and
    // 64 in a 128 pixel one. Multiplying before dividing keeps the fraction.
    const auto box = static_cast<std::uint32_t>(SingleByteWidthUnits(b)) * cell / 32;
    return raster.Render(b, cell, false, out, box);
}

bool BuildFontPages(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                    std::string* error) {
    if (!args.empty()) {
        *error = "font_pages takes no arguments";
        return false;
    }
    DemoCharacters chars;
    if (!CollectDemoCharacters(demoFolder, &chars, error)) return false;
    GlyphRasteriser raster;
    if (!OpenFont(&raster, error)) return false;
    FontPagesSource source;
    source.cell = kStandardCell;
    for (unsigned code : chars.codes) {
        Coverage picture;
        const std::uint32_t cp = CodePointOfCp950(CodeBytes(code));
        if (cp != 0 && raster.Render(cp, kStandardCell, true, &picture)) {
            // The index is never -1 here, because CollectDemoCharacters admits just codes of the
            // glyph table; FontPackImage would refuse the whole font over one negative key.
            source.glyphs[GlyphIndexOfCode(static_cast<std::uint16_t>(code))] = std::move(picture);
        }
    }
    for (unsigned b : chars.bytes) {
        Coverage picture;
        if (RenderSingleByte(raster, b, kStandardCell, &picture)) source.singleBytes[static_cast<int>(b)] = std::move(picture);
    }
    for (int icon = 0; icon < kFontIcons; ++icon) {
        // Icons 17 and 18 are two glyphs wide.
        const std::uint32_t width = icon == 17 || icon == 18 ? 2 * kStandardCell : kStandardCell;
        source.icons[icon] = IconPicture(raster, icon, width, kStandardCell);
    }
    if (FontPackImage(source, bytes)) return true;
    *error = "cannot build the font pages";
    return false;
}

bool BuildBigGlyphs(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                    std::string* error) {
    if (!args.empty()) {
        *error = "big_glyphs takes no arguments";
        return false;
    }
    DemoCharacters chars;
    if (!CollectDemoCharacters(demoFolder, &chars, error)) return false;
    GlyphRasteriser raster;
    if (!OpenFont(&raster, error)) return false;
    std::map<int, Coverage> pictures;
    for (unsigned code : chars.codes) {
        Coverage picture;
        const std::uint32_t cp = CodePointOfCp950(CodeBytes(code));
        if (cp != 0 && raster.Render(cp, kBigGlyphEdge, true, &picture)) {
            pictures[GlyphIndexOfCode(static_cast<std::uint16_t>(code))] = std::move(picture);
        }
    }
    for (unsigned b : chars.bytes) {
        Coverage picture;
        if (RenderSingleByte(raster, b, kBigGlyphEdge, &picture)) {
            // Glyph indices end at 13981, so the two kinds of key cannot meet in the one map: the
            // letter A, byte 65, gets key 14047.
            pictures[kSingleByteKeyBase + static_cast<int>(b)] = std::move(picture);
        }
    }
    if (BigGlyphPackImage(pictures, bytes)) return true;
    *error = "cannot build the big glyph pack";
    return false;
}

}  // namespace databuild
