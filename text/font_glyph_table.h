// The glyph code table: every Big5 code that the standard font can draw, ascending. A code's
// glyph index is its position in the table, and the glyph pictures of both fonts are found by
// it. Lead bytes 0xA1-0xC6 and 0xC9-0xFA, trail bytes 0x40-0x7F and 0xA0-0xFF; row 0xC6 stops
// at 0x7E and 0xF9FF is left out.
#pragma once

#include <cstdint>

inline constexpr int kGlyphCount = 13982;
// The full-width space and the glyph drawn for codes that have none.
inline constexpr std::uint16_t kSpaceGlyphCode = 0xA140;
inline constexpr std::uint16_t kFallbackGlyphCode = 0xA1AF;

// The code at a position of the table; 0 outside it.
[[nodiscard]] std::uint16_t GlyphCodeAt(int index);

// The glyph index of a code. A code outside the table gives the index of the fallback glyph and
// *found false (found may be null).
[[nodiscard]] std::uint16_t GlyphIndexOf(std::uint16_t code, bool* found);
