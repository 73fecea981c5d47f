// The advance widths the text layout gives the single-byte characters, in 1/32 of a glyph. The
// glyph pictures of the fonts are drawn to fit them.
#pragma once

#include <cstdint>

// Advance widths of 0x20-0x7F in 1/32 of a glyph.
inline constexpr std::uint8_t kAsciiWidths[96] = {
    16, 8,  10, 25, 19, 16, 26, 16, 16, 16, 16, 16, 8,  16, 7,  16,  // 0x20
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 24, 24, 24, 17,  // 0x30
    24, 24, 22, 22, 23, 22, 22, 24, 23, 8,  16, 22, 21, 26, 23, 23,  // 0x40
    22, 24, 23, 19, 23, 23, 23, 28, 23, 21, 22, 14, 21, 16, 17, 16,  // 0x50
    13, 18, 19, 17, 19, 17, 15, 17, 17, 7,  12, 18, 7,  25, 18, 18,  // 0x60
    18, 17, 14, 15, 16, 18, 17, 24, 18, 17, 17, 14, 7,  15, 13, 27,  // 0x70
};

// Width units (1/32 of a glyph) of a single-byte code: its table entry for 0x20-0x7F, the width
// of '*' (drawn in their place) for the other codes below 256, 32 for codes above.
[[nodiscard]] constexpr int SingleByteWidthUnits(std::uint32_t code) {
    if (code >= 0x20 && code <= 0x7F) return kAsciiWidths[code - 0x20];
    if (code < 0x100) return kAsciiWidths['*' - 0x20];
    return 32;
}
