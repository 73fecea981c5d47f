/*
 * Builds the sorted code list at compile time from the row and column rules and finds codes in it
 * by binary search. The position found is the glyph index, so a change to the rules can shift the
 * indexes of later codes. A lookup that fails ends at the fallback glyph.
 */
#include "text/font_glyph_table.h"

#include <array>

namespace {

constexpr bool IsTableCode(int lead, int trail) {
    if (lead < 0xA1 || lead > 0xFA || lead == 0xC7 || lead == 0xC8) return false;
    if (!((trail >= 0x40 && trail <= 0x7F) || (trail >= 0xA0 && trail <= 0xFF))) return false;
    if (lead == 0xC6 && trail > 0x7E) return false;
    return !(lead == 0xF9 && trail == 0xFF);
}

// Walks lead bytes, then trail bytes upward, which gives the ascending order Search relies on.
constexpr std::array<std::uint16_t, kGlyphCount> BuildTable() {
    std::array<std::uint16_t, kGlyphCount> table{};
    int n = 0;
    for (int lead = 0xA1; lead <= 0xFA; ++lead) {
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            if (IsTableCode(lead, trail) && n < kGlyphCount) table[static_cast<std::size_t>(n++)] = static_cast<std::uint16_t>(lead << 8 | trail);
        }
    }
    return table;
}

constexpr int CountCodes() {
    int n = 0;
    for (int lead = 0xA1; lead <= 0xFA; ++lead) {
        for (int trail = 0x40; trail <= 0xFF; ++trail) n += IsTableCode(lead, trail) ? 1 : 0;
    }
    return n;
}
// 88 rows of 160 codes make 14080; row 0xC6 loses 97 and 0xF9FF one, which leaves 13982.
static_assert(CountCodes() == kGlyphCount);

constexpr std::array<std::uint16_t, kGlyphCount> kGlyphCodes = BuildTable();

int Search(std::uint16_t code) {
    int low = 0;
    int high = kGlyphCount - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const std::uint16_t at = kGlyphCodes[static_cast<std::size_t>(middle)];
        if (at == code) return middle;
        if (code > at) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}

}  // namespace

std::uint16_t GlyphCodeAt(int index) {
    return index >= 0 && index < kGlyphCount ? kGlyphCodes[static_cast<std::size_t>(index)] : 0;
}

std::uint16_t GlyphIndexOf(std::uint16_t code, bool* found) {
    bool ok = true;
    if (code < kGlyphCodes.front() || code > kGlyphCodes.back()) {
        code = kFallbackGlyphCode;
        ok = false;
    }
    int index = Search(code);
    // Codes in a gap, such as 0xA180, pass the range test and are caught here. The fallback 0xA1AF
    // is itself in the table, at index 79, so the second search succeeds.
    if (index < 0) {
        index = Search(kFallbackGlyphCode);
        ok = false;
    }
    if (found != nullptr) *found = ok;
    return static_cast<std::uint16_t>(index);
}
