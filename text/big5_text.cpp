/*
 * Cuts, joins, measures and splits Big5 byte strings without ever separating a lead byte from its
 * trail byte. All the functions walk from the start of the text, because a trail byte cannot be
 * recognised by looking at it alone. Copying, appending and terminating fields share one walk that
 * asks the platform's code page test for lead bytes, while the column, line and whole-character
 * functions use IsBig5LeadByte. FormatDigitText builds its result through the append function in a
 * static buffer.
 */
#include "text/big5_text.h"

#include <cstdint>
#include <cstring>

#include "platform/codepage.h"
#include "text/text_tables.h"

namespace {

// Bytes of text[0, limit) that hold whole characters only.
std::size_t WholeCharacters(const char* text, std::size_t limit) {
    // For the bytes A4 40 A4 47 and a limit of 3 the result is 2: the second character would need
    // byte 3.
    std::size_t at = 0;
    while (at < limit && text[at] != '\0') {
        const bool lead = platform::IsCp950LeadByte(static_cast<unsigned char>(text[at]));
        if (!lead) {
            ++at;
            continue;
        }
        // A lead byte at the limit, or before the terminator, is not a whole character.
        if (at + 1 >= limit || text[at + 1] == '\0') break;
        at += 2;
    }
    return at;
}

constexpr unsigned char kEsc = 0x1B;

// The codes whose letter is followed by one argument byte, which must not be counted as text.
bool TakesArgument(char letter) {
    return letter == 'A' || letter == 'C' || letter == 'E' || letter == 'M' || letter == 'P';
}

}  // namespace

std::size_t CopyBig5Text(char* dst, std::size_t dstSize, const char* src, std::size_t maxBytes) {
    if (dst == nullptr || dstSize == 0) return 0;
    if (src == nullptr) {
        dst[0] = '\0';
        return 0;
    }
    // One byte of dst is kept for the terminator, whatever maxBytes says.
    const std::size_t limit = maxBytes < dstSize - 1 ? maxBytes : dstSize - 1;
    const std::size_t n = WholeCharacters(src, limit);
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
    dst[n] = '\0';
    return n;
}

std::size_t AppendBig5Text(char* dst, std::size_t dstSize, const char* src) {
    if (dst == nullptr || dstSize == 0) return 0;
    // The search is bounded, so a dst without a terminator counts as full: one byte remains,
    // nothing is copied, and that byte becomes the NUL.
    const std::size_t length = strnlen(dst, dstSize - 1);
    return length + CopyBig5Text(dst + length, dstSize - length, src, dstSize);
}

std::size_t TerminateBig5Field(char* field, std::size_t size) {
    if (field == nullptr || size == 0) return 0;
    const std::size_t n = WholeCharacters(field, size - 1);
    // Clears the rest of a character that was cut. With size 4 and A4 40 A4 47, n is 2 and bytes 2
    // and 3 become 0. Where the text already ends in a NUL the loop stops at once, and the bytes
    // behind it stay as they were.
    for (std::size_t i = n; i < size; ++i) {
        if (field[i] == '\0') break;
        field[i] = '\0';
    }
    field[n] = '\0';
    return n;
}

std::size_t GetWholeCharacterBytes(const char* text, std::size_t limit) {
    if (text == nullptr) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t at = 0;
    while (at < limit && p[at] != 0) {
        if (!IsBig5LeadByte(p[at])) {
            ++at;
            continue;
        }
        if (at + 1 >= limit || p[at + 1] == 0) break;
        at += 2;
    }
    return at;
}

int GetTextLength(const char* text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

int MeasureTextColumns(const char* text) {
    if (text == nullptr) return 0;
    int columns = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        if (*p == kEsc) {
            // The code letter, and its argument for the codes that take one; never the terminator.
            if (p[1] == 0) break;
            // ESC, C, 5, A, B measures 2 columns: the argument 5 is stepped over. An argument
            // missing at the end of the text is not skipped, or p would pass the terminator.
            const bool argument = TakesArgument(static_cast<char>(p[1]));
            p += 2;
            if (argument && *p != 0) ++p;
        } else if (IsBig5LeadByte(*p)) {
            if (p[1] == 0) break;  // a lone lead byte ends the text
            columns += 2;
            p += 2;
        } else {
            if (*p >= 0x20 && *p <= 0x7E) ++columns;
            ++p;
        }
    }
    return columns;
}

const char* FormatDigitText(int n) {
    static char buffer[21];
    std::memset(buffer, 0, sizeof buffer);
    // Widened to 64 bits, since the negative of the smallest int does not fit an int.
    std::int64_t value = n;
    if (value < 0) {
        AppendBig5Text(buffer, sizeof buffer, GetSystemText(648));
        value = -value;
    }
    bool started = false;
    for (std::int64_t place = 10000000; place >= 1; place /= 10) {
        const int digit = static_cast<int>((value / place) % 10);
        // Leading zeros are skipped except in the last place, so 0 still gives one digit and 105
        // keeps its middle zero. Digits above the eighth are dropped: 100000005 gives just 5.
        if (digit == 0 && !started && place != 1) continue;
        started = true;
        AppendBig5Text(buffer, sizeof buffer, GetSystemText(1647 + digit));
    }
    return buffer;
}

void CopyTextLine(const char* src, char* dst, int line) {
    if (dst == nullptr) return;
    // The zeroing comes before the null check and also provides the terminator, as the loop below
    // copies only characters. dst must hold kTextLineSize bytes.
    std::memset(dst, 0, kTextLineSize);
    if (src == nullptr) return;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
    // Step over whole characters, so that a trail byte of 0x0A ends no line.
    auto step = [](const unsigned char* at) { return IsBig5LeadByte(*at) && at[1] != 0 ? at + 2 : at + 1; };
    // A line of 0 or below skips nothing and copies the first line.
    for (int passed = 0; passed < line; ++passed) {
        while (*p != 0 && *p != '\n') p = step(p);
        if (*p == 0) return;
        ++p;
    }
    std::size_t length = 0;
    while (*p != 0 && *p != '\n') {
        const unsigned char* next = step(p);
        const std::size_t size = static_cast<std::size_t>(next - p);
        // At length 254 a double-byte character would fill byte 255, which belongs to the
        // terminator, so the line ends at 254 bytes.
        if (size == 2 && length + 2 > kTextLineSize - 1) break;
        if (size == 1 && IsBig5LeadByte(*p)) break;  // a lone lead byte before the end
        if (length + size > kTextLineSize - 1) break;
        std::memcpy(dst + length, p, size);
        length += size;
        p = next;
    }
}
