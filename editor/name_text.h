// The checks a typed name or biography passes before the editor stores it. Texts are Big5: a
// byte 0xA1-0xFA starts a double-byte character whose trail byte is 0x40-0x7E or 0xA1-0xFE;
// every other byte is a single-byte character.
#pragma once

// Every single-byte character is 0x21-0x7F and every double-byte character has a trail byte.
// The empty text passes; null does not.
[[nodiscard]] bool IsPrintableNameText(const char* text);
// The same walk, with single-byte characters 0x20-0x7F allowed (a space passes).
[[nodiscard]] bool IsNameTextCharset(const char* text);

// The family name, given name and style name kinds (0, 1, 2) take double-byte characters only;
// kind 5 is any text both walks accept. The text is tested as its first 1000 bytes. Any other
// kind is refused.
inline constexpr int kNameTextFamily = 0;
inline constexpr int kNameTextGiven = 1;
inline constexpr int kNameTextStyle = 2;
inline constexpr int kNameTextFree = 5;
[[nodiscard]] bool CheckNameText(int kind, const char* text);

// True when the text is double-byte characters only (the empty text included).
[[nodiscard]] bool IsDoubleByteNameText(const char* text);
