// Composing a record's display name into a small fixed buffer, cut only between characters.
#pragma once

#include <cstddef>

#include "text/big5_text.h"

// Appends a text after the `*length` bytes already in the buffer (of `size` bytes), keeping the
// buffer terminated and `reserve` bytes free for what must follow (a closing markup); a
// double-byte character that does not fit whole is left out. A null text appends nothing.
inline void AppendBig5Text(char* buffer, std::size_t size, std::size_t* length, const char* text,
                           std::size_t reserve = 0) {
    if (*length + 1 + reserve >= size) return;
    *length += CopyBig5Text(buffer + *length, size - *length, text, size - *length - 1 - reserve);
}
