// Writes the two fonts of the game from glyph pictures given as coverage maps (one byte per
// pixel, 0 empty to 255 covered, rows top to bottom):
//   - the standard font (archive entry 1051): a G1T pack of 51 textures, pages 0-27 of
//     double-byte glyphs (512 per page, 64 columns x 8 rows by glyph index), page 28 of the
//     single-byte characters (16 x 16 cells by byte value) and pages 29-50 of the 22 icons;
//   - the big font (archive entry 1052): a pack whose item k is a ".zp" image of a one-texture
//     G1T pack holding the 128 x 128 picture of glyph key k (glyph index, or 13982 + byte).
// Every picture is stored white with the coverage as alpha, in 4 x 4 blocks of interpolated
// 8-bit alpha (format code 8). Pages without any glyph are stored as one blank block.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace databuild {

inline constexpr int kFontPages = 51;
inline constexpr int kFontIcons = 22;
inline constexpr std::uint32_t kBigGlyphEdge = 128;
inline constexpr std::uint32_t kBigGlyphItemLimit = 18432;  // what the game's loader takes
inline constexpr int kBigGlyphKeyCount = 13982 + 256;

// A coverage map of width x height.
struct Coverage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> alpha;
};

// width and height multiples of 4; the block image of a white picture with that alpha. Empty
// when the sizes do not fit the coverage.
[[nodiscard]] std::string EncodeAlphaBlocks(const Coverage& coverage);

struct FontPagesSource {
    std::uint32_t cell = 32;                    // pixels of a glyph cell, a power of two
    std::map<int, Coverage> glyphs;             // by glyph index 0-13981, cell x cell
    std::map<int, Coverage> singleBytes;        // by byte value, cell x cell
    std::map<int, Coverage> icons;              // by icon 0-21, (cell or 2 x cell) x cell
};

// The G1T image of the standard font. False for a cell that is not a power of two from 4 to
// 256, or a picture of another size or key than its place allows.
[[nodiscard]] bool FontPackImage(const FontPagesSource& source, std::string* image);

// The pack image of the big font: one item per key up to the largest given (keys without a
// picture are empty items). False for a key out of range, a picture that is not 128 x 128, or
// an item beyond what the game's loader takes.
[[nodiscard]] bool BigGlyphPackImage(const std::map<int, Coverage>& pictures, std::string* pack);

// The glyph index of a Big5 code in the game's glyph code table (lead bytes 0xA1-0xC6 and
// 0xC9-0xFA, trail bytes 0x40-0x7F and 0xA0-0xFF, row 0xC6 to 0x7E, without 0xF9FF); -1 for a code
// the table does not have.
[[nodiscard]] int GlyphIndexOfCode(std::uint16_t code);

// One item of the big font: the ".zp" image of the one-texture pack of the picture.
[[nodiscard]] bool BigGlyphItem(const Coverage& picture, std::string* item);

}  // namespace databuild
