// The keyboard's fixed tables: key codes to key usages (the USB HID keyboard page) and usages to
// characters, for the standard and the Japanese 106-key layouts.
#pragma once

#include <cstdint>

namespace vhgl {

// Set in a usage that produces no character.
inline constexpr std::uint16_t kUsageNoCharacter = 0x8000;

// The usages the keyboard reports for its lock keys (CapsLock, NumLock, ScrollLock, Insert).
inline constexpr std::uint16_t kUsageCapsLock = 0x8039;
inline constexpr std::uint16_t kUsageNumLock = 0x8053;
inline constexpr std::uint16_t kUsageScrollLock = 0x8047;
inline constexpr std::uint16_t kUsageInsert = 0x8049;

// The keypad digits and point (1-9, 0, .); they lose their characters while NumLock is toggled.
inline constexpr std::uint16_t kUsageKeypadFirstDigit = 89;
inline constexpr std::uint16_t kUsageKeypadPoint = 99;

// The usage of a key code; 0 for a code the table does not hold (the modifier and lock keys are
// handled before the table and are not in it).
[[nodiscard]] std::uint16_t KeyCodeToUsage(std::uint8_t code, bool japaneseLayout);

// The character of a usage (0 for none). shift: either Shift key is down; capsLock: CapsLock is
// toggled on.
[[nodiscard]] std::uint16_t UsageToCharacter(std::uint16_t usage, bool shift, bool capsLock, bool japaneseLayout);

}  // namespace vhgl
