/*
 * Turns a key code into a usage and a usage into a character through constant tables, one set for
 * each layout. A key passes through KeyCodeToUsage first; its result, which may carry the
 * no-character flag, then goes to UsageToCharacter together with the Shift and CapsLock states.
 * Nothing here changes at run time.
 */
#include "engine/input/key_tables.h"

#include <array>

namespace vhgl {
namespace {

using UsageTable = std::array<std::uint16_t, 256>;

// Codes that are not assigned stay 0, which callers take as no usage. Values from 0x8000 up are a
// usage in the low byte plus the no-character flag: 0x8029 is usage 41 without a character.
constexpr UsageTable MakeUsageTable(bool japanese) {
    UsageTable t{};
    t[1] = 0x8029;  // Escape
    for (int code = 2; code <= 10; ++code) t[code] = static_cast<std::uint16_t>(30 + (code - 2));  // 1-9
    t[11] = japanese ? 0x8027 : 39;                                                                // 0
    t[12] = 45;
    t[13] = 46;
    // Codes 13 and 144 share usage 46, so they give the same character.
    t[144] = 46;
    t[14] = 42;  // Backspace
    t[15] = 43;  // Tab
    // Letter usages run alphabetically from 4 while codes follow the key rows, hence the lists.
    // Code 16 gives 20, which UsageToCharacter turns into 'a' + 16 = 'q'.
    constexpr std::uint16_t kTopRow[] = {20, 26, 8, 21, 23, 28, 24, 12, 18, 19};  // Q W E R T Y U I O P
    for (int i = 0; i < 10; ++i) t[16 + i] = kTopRow[i];
    // Both layouts type '[' with code 26, but through different usages: 47 in the standard
    // punctuation table, 48 in the Japanese one, where 47 is '@'. These values and the punctuation
    // tables must change together.
    t[26] = japanese ? 48 : 47;
    t[27] = japanese ? 50 : 48;
    t[28] = 40;  // Enter
    constexpr std::uint16_t kHomeRow[] = {4, 22, 7, 9, 10, 11, 13, 14, 15};  // A S D F G H J K L
    for (int i = 0; i < 9; ++i) t[30 + i] = kHomeRow[i];
    t[39] = 51;
    t[40] = 52;
    t[146] = 52;
    t[41] = 53;
    t[43] = japanese ? 135 : 49;
    constexpr std::uint16_t kBottomRow[] = {29, 27, 6, 25, 5, 17, 16};  // Z X C V B N M
    for (int i = 0; i < 7; ++i) t[44 + i] = kBottomRow[i];
    t[51] = 54;
    t[52] = 55;
    t[53] = 56;
    t[55] = 85;  // keypad *
    t[74] = 86;  // keypad -
    t[78] = 87;  // keypad +
    t[57] = 44;  // Space
    for (int code = 59; code <= 68; ++code) t[code] = static_cast<std::uint16_t>(0x803A + (code - 59));  // F1-F10
    t[87] = 0x8044;  // F11
    t[88] = 0x8045;  // F12
    t[71] = 95;      // keypad 7 8 9
    t[72] = 96;
    t[73] = 97;
    t[75] = 92;  // keypad 4 5 6
    t[76] = 93;
    t[77] = 94;
    t[79] = 89;  // keypad 1 2 3
    t[80] = 90;
    t[81] = 91;
    t[82] = 98;  // keypad 0 .
    t[83] = 99;
    t[112] = 0x8088;
    t[121] = 0x808A;
    t[123] = 0x808B;
    t[125] = 137;
    t[145] = 47;
    t[148] = 0x8035;
    t[156] = 88;  // keypad Enter
    t[181] = 84;  // keypad /
    t[183] = 0x8046;  // SysRq
    t[197] = 0x8048;  // Pause
    t[199] = 0x804A;  // Home
    t[200] = 0x8052;  // Up
    t[201] = 0x804B;  // Page Up
    t[203] = 0x8050;  // Left
    t[205] = 0x804F;  // Right
    t[207] = 0x804D;  // End
    t[208] = 0x8051;  // Down
    t[209] = 0x804E;  // Page Down
    t[211] = 0x804C;  // Delete
    t[221] = 0x8065;  // Apps
    return t;
}

constexpr UsageTable kStandardUsages = MakeUsageTable(false);
constexpr UsageTable kJapaneseUsages = MakeUsageTable(true);

// A punctuation key: its usage and its characters without and with Shift.
struct Punctuation {
    std::uint16_t usage;
    char plain;
    char shifted;
};

constexpr Punctuation kStandardPunctuation[] = {
    {45, '-', '_'}, {46, '=', '+'}, {47, '[', '{'}, {48, ']', '}'},  {49, '\\', '|'}, {51, ';', ':'},
    {52, '\'', '"'}, {53, '`', '~'}, {54, ',', '<'}, {55, '.', '>'}, {56, '/', '?'},
};

constexpr Punctuation kJapanesePunctuation[] = {
    {45, '-', '='}, {46, '^', '~'}, {47, '@', '`'}, {48, '[', '{'}, {50, ']', '}'},    {51, ';', '+'},
    {52, ':', '*'}, {54, ',', '<'}, {55, '.', '>'}, {56, '/', '?'}, {135, '\\', '|'}, {137, '\\', '_'},
};

constexpr char kStandardShiftedDigits[] = "!@#$%^&*()";  // usages 30-39
// One character shorter than the standard list, so usage 39 must not index it; UsageToCharacter
// answers 0 for that key with Shift.
constexpr char kJapaneseShiftedDigits[] = "!\"#$%&'()";  // usages 30-38
constexpr char kKeypad[] = "/*-+\n1234567890.";          // usages 84-99

}  // namespace

std::uint16_t KeyCodeToUsage(std::uint8_t code, bool japaneseLayout) {
    return japaneseLayout ? kJapaneseUsages[code] : kStandardUsages[code];
}

std::uint16_t UsageToCharacter(std::uint16_t usage, bool shift, bool capsLock, bool japaneseLayout) {
    // Testing the flag first keeps flagged usages away from the ranges below, which expect plain
    // values.
    if ((usage & kUsageNoCharacter) != 0) return 0;
    if (usage >= 4 && usage <= 29) {
        // Shift and CapsLock cancel each other: either alone gives capitals, both together give
        // small letters.
        const char base = (shift != capsLock) ? 'A' : 'a';
        return static_cast<std::uint16_t>(base + (usage - 4));
    }
    if (usage >= 30 && usage <= 39) {
        // Usage 39 is 0 and comes after 9, so it needs its own case; usage 32 gives '1' + 2 = '3'.
        // CapsLock has no effect on digits or punctuation.
        if (!shift) return static_cast<std::uint16_t>(usage == 39 ? '0' : '1' + (usage - 30));
        if (!japaneseLayout) return static_cast<std::uint16_t>(kStandardShiftedDigits[usage - 30]);
        return usage <= 38 ? static_cast<std::uint16_t>(kJapaneseShiftedDigits[usage - 30]) : 0;
    }
    switch (usage) {
        case 40: return 10;
        case 42: return 8;
        case 43: return 9;
        case 44: return 32;
        default: break;
    }
    if (usage >= 84 && usage <= 99) return static_cast<std::uint16_t>(kKeypad[usage - 84]);
    // The tables have gaps in their usages, so they are searched rather than indexed; a usage that
    // is not found has no character.
    const auto find = [&](const auto& table) -> std::uint16_t {
        for (const Punctuation& p : table) {
            if (p.usage == usage) return static_cast<std::uint16_t>(shift ? p.shifted : p.plain);
        }
        return 0;
    };
    return japaneseLayout ? find(kJapanesePunctuation) : find(kStandardPunctuation);
}

}  // namespace vhgl
