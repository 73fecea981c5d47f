/*
 * Looks up record texts and builds composed ones in buffers of fixed size.
 */
#include "data/record_text.h"

#include <cstring>

#include "text/big5_text.h"
#include "text/text_tables.h"

const char* RecordGameText(int base, unsigned id, unsigned count) {
    if (id >= count) return EmptyText();
    return GetGameText(base + static_cast<int>(id));
}

const char* JoinRecordText(char* dst, std::size_t size, std::initializer_list<const char*> parts) {
    std::size_t used = 0;
    dst[0] = '\0';
    for (const char* part : parts) {
        if (part == nullptr) continue;
        const std::size_t length = std::strlen(part);
        // The limit leaves one byte for the terminator.
        const std::size_t copied = CopyBig5Text(dst + used, size - used, part, size - 1 - used);
        used += copied;
        // A short copy means that the part was cut, so later parts must not follow it.
        if (copied < length) break;
    }
    return dst;
}

void AppendBig5Text(char* buffer, std::size_t size, std::size_t* length, const char* text, std::size_t reserve) {
    // Keeps the unsigned subtraction below from wrapping: with size 10 and reserve 3, length 6
    // returns and length 5 leaves 1 byte.
    if (*length + 1 + reserve >= size) return;
    *length += CopyBig5Text(buffer + *length, size - *length, text, size - *length - 1 - reserve);
}
