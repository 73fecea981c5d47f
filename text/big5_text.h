// Small helpers over the game's texts: NUL-terminated code page 950 (Big5) byte strings with
// the ESC markup of the text layout. A lead byte takes the next byte with it; a lead byte
// followed by NUL ends the text.
#pragma once

#include <cstddef>

// Copies at most maxBytes bytes of src into dst (capacity dstSize, at least 1) and terminates
// it; a double-byte character that does not fit whole is left out, so the copy never ends in a
// lone lead byte. A null src copies nothing. Returns the bytes copied.
std::size_t CopyBig5Text(char* dst, std::size_t dstSize, const char* src, std::size_t maxBytes);

// Terminates a text field of `size` bytes read from a file: the field ends at its first NUL, or
// at size - 1 bytes cut back to a character boundary when it holds none. Returns the length.
std::size_t TerminateBig5Field(char* field, std::size_t size);
