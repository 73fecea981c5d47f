/*
 * Finds a system font, opens it with FreeType and renders single characters into square coverage
 * pictures. Open must succeed before Render can give anything, since Render works on the face that
 * Open keeps in library_. CodePointOfCp950 turns a code page 950 character into the code point
 * that Render takes.
 */
#include "tools/databuild/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/codepage.h"
#include "platform/file.h"

namespace databuild {

// Owns both FreeType handles. The face goes first because closing the library also destroys its
// faces, which would leave the face handle dangling.
struct GlyphRasteriser::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

std::string FindCjkFont() {
    static const char* const kPlaces[] = {
        "/usr/share/fonts/truetype/arphic/uming.ttc",
        "/usr/share/fonts/truetype/arphic/ukai.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    };
    // The order of the list is the order of preference; the first file that exists wins.
    for (const char* place : kPlaces) {
        if (platform::FileExists(place)) return place;
    }
    return {};
}

GlyphRasteriser::GlyphRasteriser() = default;
// Defined here, where Library is a complete type, because the unique_ptr needs that to delete it.
GlyphRasteriser::~GlyphRasteriser() = default;

// Opening again drops the font opened before. A failure resets library_, so a later Render returns
// false instead of using a half-made state.
bool GlyphRasteriser::Open(const std::string& path, std::string* error) {
    library_ = std::make_unique<Library>();
    if (FT_Init_FreeType(&library_->library) != 0) {
        *error = "the font engine cannot start";
        library_.reset();
        return false;
    }
    if (FT_New_Face(library_->library, path.c_str(), 0, &library_->face) != 0) {
        *error = "cannot open the font " + path;
        library_.reset();
        return false;
    }
    return true;
}

bool GlyphRasteriser::Render(std::uint32_t codePoint, std::uint32_t cell, bool centred, Coverage* out,
                             std::uint32_t box) {
    if (library_ == nullptr || out == nullptr || cell == 0) return false;
    FT_Face face = library_->face;
    // Index 0 is the font's missing-glyph box, which must not be drawn as if it were the
    // character.
    if (FT_Get_Char_Index(face, codePoint) == 0) return false;
    // The characters fill about seven eighths of the cell, the baseline at about five sixths.
    const auto pixels = static_cast<FT_UInt>(std::max<std::uint32_t>(cell * 7 / 8, 1));
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0) return false;
    if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) != 0) return false;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    *out = Coverage{cell, cell, std::vector<std::uint8_t>(std::size_t{cell} * cell, 0)};
    // With a cell of 24 the character size is 21 pixels and the baseline lies at row 20.
    const int baseline = static_cast<int>(cell * 5 / 6);
    // FreeType gives the advance in 1/64 pixel.
    const int advance = static_cast<int>(glyph->advance.x >> 6);
    int left = (centred ? (static_cast<int>(cell) - advance) / 2 : 0) + glyph->bitmap_left;
    // The box replaces the placement above, the font's left bearing included, and centres the
    // bitmap's own width.
    if (box > 0) left = (static_cast<int>(box) - static_cast<int>(bitmap.width)) / 2;
    const int top = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        // Ink that falls outside the cell is cut off, which also keeps the write below within the
        // alpha array.
        if (y < 0 || y >= static_cast<int>(cell)) continue;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const int x = left + static_cast<int>(column);
            if (x < 0 || x >= static_cast<int>(cell)) continue;
            // Rows are pitch bytes apart, which may differ from the width because of padding.
            const std::uint8_t* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            // Small sizes may come from the font's own bitmaps, one bit per pixel.
            out->alpha[std::size_t(y) * cell + std::size_t(x)] =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (((line[column / 8] >> (7 - column % 8)) & 1u) != 0 ? 255 : 0)
                                                        : line[column];
        }
    }
    return true;
}

// Decodes the first character of the converted UTF-8 text.
std::uint32_t CodePointOfCp950(const std::string& character) {
    std::string utf8;
    if (!platform::Cp950ToUtf8(character, utf8) || utf8.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    if (p[0] < 0x80) return p[0];
    int length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : 2;
    if (utf8.size() < static_cast<std::size_t>(length)) return 0;
    // The mask keeps the payload bits of the lead byte: five, four or three for lengths 2, 3 and
    // 4. E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    std::uint32_t cp = p[0] & (0x3Fu >> (length - 1));
    for (int i = 1; i < length; ++i) cp = cp << 6 | (p[i] & 0x3Fu);
    return cp;
}

}  // namespace databuild
