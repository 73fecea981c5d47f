/*
 * Fills a pattern in one pass into a growing string, spending one argument per matched conversion,
 * and cuts the result to the caller's buffer only at the end.
 */
#include "text/data_format.h"

#include <cstdio>
#include <string>

#include "text/big5_text.h"

std::size_t FormatDataText(char* out, std::size_t size, const char* format, std::initializer_list<DataFormatArg> args) {
    if (out == nullptr || size == 0) return 0;
    out[0] = '\0';
    if (format == nullptr) return 0;
    std::string text;
    const DataFormatArg* next = args.begin();
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        // For a '%' at the very end this reads the terminator, which matches no conversion, so the
        // '%' is kept and the loop ends normally.
        const char conversion = p[1];
        if (conversion == '%') {
            text += '%';
            ++p;
        } else if (next != args.end() && ((conversion == 'd' && !next->isText) || (conversion == 's' && next->isText))) {
            if (next->isText) {
                text += next->text;
            } else {
                // Eleven characters, as in -2147483648, and the terminator fit.
                char number[16];
                std::snprintf(number, sizeof number, "%d", next->number);
                text += number;
            }
            ++next;
            ++p;
        } else {
            text += '%';  // printed as it stands; the letter follows as ordinary text
        }
    }
    return CopyBig5Text(out, size, text.c_str(), size);
}
