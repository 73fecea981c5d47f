// Code page 950 (Big5), the code page the game keeps its texts in.
//
// Texts stay Big5 bytes inside the game; they are converted to and from UTF-8 only at the
// operating system's edge: the window title, file names that carry text, typed text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// What stands in for a byte or a character that cannot be converted.
inline constexpr char kCodePageReplacement = '?';

// A byte that starts a double-byte character of code page 950: 0x81-0xFE.
[[nodiscard]] constexpr bool IsCp950LeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Steps over one character of code page 950 text starting at p, never past end:
//   p at or past end                  -> end
//   a lead byte with a byte after it  -> p + 2 (whatever that trail byte is: it may be 0x5C '\\',
//                                        which is why path code must step with this rule)
//   a lead byte followed by NUL       -> p + 1 (the terminator is never stepped over)
//   a lead byte that is the last byte -> end (an incomplete character)
//   any other byte                    -> p + 1
[[nodiscard]] const char* NextCharCp950(const char* p, const char* end);

// Big5 (code page 950) to UTF-8. A byte or a double-byte character that cannot be converted
// becomes one '?' and the conversion goes on; a lone lead byte at the end becomes '?'.
// NUL bytes are kept. The bool forms return false when anything became '?'.
[[nodiscard]] std::string Cp950ToUtf8(std::string_view big5);
[[nodiscard]] bool Cp950ToUtf8(std::string_view big5, std::string& utf8);

// UTF-8 to Big5 (code page 950). A well-formed character that code page 950 lacks becomes one
// '?'; every byte of malformed UTF-8 (a stray, overlong, surrogate or cut-off sequence) becomes
// one '?'; the conversion goes on. The bool form returns false when anything became '?'.
[[nodiscard]] std::string Utf8ToCp950(std::string_view utf8);
[[nodiscard]] bool Utf8ToCp950(std::string_view utf8, std::string& big5);

// The iconv name of code page 950 in use on this system: "CP950", else "BIG5"; empty when
// neither can be opened (then only the ASCII bytes convert and everything else becomes '?').
[[nodiscard]] const char* Cp950CharsetName();

}  // namespace platform
