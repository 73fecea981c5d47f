/*
 * Decides whether a text may be stored, by walking it character by character. The three public
 * tests are one walk with different limits, and CheckNameText combines them by kind.
 */
#include "editor/name_text.h"

#include <array>
#include <cstddef>

#include "text/big5_text.h"

namespace {

constexpr std::size_t kNameTextLimit = 1000;

bool IsNameTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE); }

// Walks the text one character at a time: a double-byte character needs its trail byte, a
// single-byte one must lie in lowest..0x7F; doubleOnly refuses every single-byte character.
bool WalkNameText(const char* text, unsigned char lowest, bool doubleOnly) {
    if (text == nullptr) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        if (IsBig5LeadByte(*p)) {
            // A terminator is no valid trail byte, so a text ending in a lone lead byte is refused
            // and the two-byte step cannot jump past the end.
            if (!IsNameTrailByte(p[1])) return false;
            p += 2;
            continue;
        }
        if (doubleOnly || *p < lowest || *p > 0x7F) return false;
        ++p;
    }
    return true;
}

}  // namespace

bool IsPrintableNameText(const char* text) { return WalkNameText(text, 0x21, false); }

bool IsNameTextCharset(const char* text) { return WalkNameText(text, 0x20, false); }

bool IsDoubleByteNameText(const char* text) { return WalkNameText(text, 0x21, true); }

bool CheckNameText(int kind, const char* text) {
    if (text == nullptr) return false;
    // The spare zero byte ends the copy. If the cut at 1000 bytes splits a double-byte character,
    // the lead byte left at the end makes the text fail.
    std::array<char, kNameTextLimit + 1> work{};
    for (std::size_t i = 0; i < kNameTextLimit && text[i] != '\0'; ++i) work[i] = text[i];
    switch (kind) {
        case kNameTextFamily:
        case kNameTextGiven:
        case kNameTextStyle:
            if (!IsDoubleByteNameText(work.data())) return false;
            [[fallthrough]];
        case kNameTextFree: return IsPrintableNameText(work.data()) && IsNameTextCharset(work.data());
        default: return false;
    }
}
