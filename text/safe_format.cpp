/*
 * Builds the whole result in a string during one pass from left to right, then cuts it once to fit
 * the caller's buffer.
 */
#include "text/safe_format.h"

#include <string>

#include "text/big5_text.h"

void FormatTextNumbers(char* out, std::size_t size, const char* format, std::span<const int> numbers) {
    if (out == nullptr || size == 0) return;
    // Set first, so a null format leaves an empty text.
    out[0] = '\0';
    if (format == nullptr) return;
    std::string text;
    std::size_t next = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        const auto lead = static_cast<unsigned char>(*p);
        if (lead >= 0xA1 && lead <= 0xFA && p[1] != '\0') {
            // A double-byte character goes whole: its second byte is never read as a "%".
            text += p[0];
            text += p[1];
            ++p;
            continue;
        }
        // With the single number 7, "%d/%d" becomes "7/%d".
        if (p[0] == '%' && p[1] == 'd' && next < numbers.size()) {
            text += std::to_string(numbers[next++]);
            ++p;
            continue;
        }
        text += *p;
    }
    (void)CopyBig5Text(out, size, text.c_str(), size - 1);
}
