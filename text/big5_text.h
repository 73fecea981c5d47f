// Small helpers over the game's texts: NUL-terminated code page 950 (Big5) byte strings with
// the ESC markup of the text layout. A lead byte takes the next byte with it; a lead byte
// followed by NUL ends the text.
#pragma once

#include <cstddef>

// The lead bytes of the game's double-byte characters: 0xA1-0xFA.
[[nodiscard]] constexpr bool IsBig5LeadByte(unsigned char byte) { return byte >= 0xA1 && byte <= 0xFA; }

// The bytes of text up to its end or the limit that hold whole characters: a lead byte (0xA1-
// 0xFA) takes the next byte with it, and one at the limit or before the terminator ends the
// text. 0 for null.
[[nodiscard]] std::size_t GetWholeCharacterBytes(const char* text, std::size_t limit);

// Copies at most maxBytes bytes of src into dst (capacity dstSize, at least 1) and terminates
// it; a double-byte character that does not fit whole is left out, so the copy never ends in a
// lone lead byte. A null src copies nothing. Returns the bytes copied.
std::size_t CopyBig5Text(char* dst, std::size_t dstSize, const char* src, std::size_t maxBytes);

// Appends src to the text already in dst (capacity dstSize) as far as whole characters fit.
// Returns the new length.
std::size_t AppendBig5Text(char* dst, std::size_t dstSize, const char* src);

// Terminates a text field of `size` bytes read from a file: the field ends at its first NUL, or
// at size - 1 bytes cut back to a character boundary when it holds none. Returns the length.
std::size_t TerminateBig5Field(char* field, std::size_t size);

// The byte length of a text; 0 for null.
[[nodiscard]] int GetTextLength(const char* text);

// The display width in half-width columns: a double-byte character 2, a printable single byte
// 1, markup and other bytes 0. 0 for null.
[[nodiscard]] int MeasureTextColumns(const char* text);

// n written with the full-width digit texts (system texts 1647-1656), one per decimal digit of
// its last eight, after the minus text (system text 648) when n is negative. One static 21-byte
// buffer, valid until the next call; main thread only.
[[nodiscard]] const char* FormatDigitText(int n);

// Copies line `line` (from 0) of src into dst (256 bytes, zeroed first): the characters up to
// the next line feed or the end, at most 255 bytes. A line beyond the last gives the empty text.
void CopyTextLine(const char* src, char* dst, int line);
inline constexpr std::size_t kTextLineSize = 256;
