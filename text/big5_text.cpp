#include "text/big5_text.h"

#include "platform/codepage.h"

namespace {

// Bytes of text[0, limit) that hold whole characters only.
std::size_t WholeCharacters(const char* text, std::size_t limit) {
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

}  // namespace

std::size_t CopyBig5Text(char* dst, std::size_t dstSize, const char* src, std::size_t maxBytes) {
    if (dst == nullptr || dstSize == 0) return 0;
    if (src == nullptr) {
        dst[0] = '\0';
        return 0;
    }
    const std::size_t limit = maxBytes < dstSize - 1 ? maxBytes : dstSize - 1;
    const std::size_t n = WholeCharacters(src, limit);
    for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
    dst[n] = '\0';
    return n;
}

std::size_t TerminateBig5Field(char* field, std::size_t size) {
    if (field == nullptr || size == 0) return 0;
    const std::size_t n = WholeCharacters(field, size - 1);
    for (std::size_t i = n; i < size; ++i) {
        if (field[i] == '\0') break;
        field[i] = '\0';
    }
    field[n] = '\0';
    return n;
}
