// The interface colour table: 44 named colours of the interface and the text renderer, picked
// by slot number. Each slot is given in sRGB and stored linear; slot 35 is never set and stays
// fully transparent black.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Four bytes in this order.
struct UiColor {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const UiColor&, const UiColor&) = default;
};
static_assert(sizeof(UiColor) == 4);

// One colour as given, before it is stored linear.
struct SrgbColor {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
};

// trunc(255 x (c / 255) ^ 2.2): c / 255 and the result in single precision, the power in double.
[[nodiscard]] std::uint8_t LinearFromSrgb(std::uint8_t c);
// Fills a colour: red, green and blue converted, alpha copied unchanged.
void MakeLinearColor(UiColor& colour, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
[[nodiscard]] UiColor MakeLinearColor(const SrgbColor& source);

inline constexpr std::size_t kUiColorSlotCount = 44;
inline constexpr std::size_t kUiColorUnsetSlot = 35;

// One slot's source; `set` is false only for the slot that is never set.
struct UiColorSource {
    SrgbColor srgb;
    bool set;
};

inline constexpr std::array<UiColorSource, kUiColorSlotCount> kUiColorSources = {{
    {{0, 0, 8, 255}, true},        // 0
    {{134, 255, 239, 255}, true},  // 1
    {{255, 24, 96, 255}, true},    // 2
    {{255, 0, 255, 255}, true},    // 3
    {{0, 188, 0, 255}, true},      // 4
    {{0, 255, 255, 255}, true},    // 5
    {{255, 217, 66, 255}, true},   // 6
    {{240, 240, 240, 255}, true},  // 7
    {{80, 80, 80, 255}, true},     // 8
    {{240, 240, 240, 255}, true},  // 9
    {{134, 255, 239, 255}, true},  // 10
    {{255, 56, 56, 255}, true},    // 11
    {{115, 115, 115, 255}, true},  // 12
    {{240, 213, 105, 255}, true},  // 13
    {{255, 248, 189, 255}, true},  // 14
    {{50, 0, 0, 255}, true},       // 15
    {{52, 49, 31, 255}, true},     // 16
    {{52, 49, 31, 255}, true},     // 17
    {{8, 8, 8, 191}, true},        // 18
    {{188, 254, 255, 255}, true},  // 19
    {{45, 86, 137, 191}, true},    // 20
    {{200, 255, 146, 255}, true},  // 21
    {{51, 156, 23, 191}, true},    // 22
    {{126, 103, 11, 191}, true},   // 23
    {{214, 214, 214, 255}, true},  // 24
    {{178, 178, 178, 255}, true},  // 25
    {{255, 251, 206, 255}, true},  // 26
    {{255, 231, 66, 255}, true},   // 27
    {{222, 170, 27, 255}, true},   // 28
    {{155, 155, 155, 255}, true},  // 29
    {{200, 200, 200, 255}, true},  // 30
    {{179, 108, 45, 229}, true},   // 31
    {{0, 0, 8, 255}, true},        // 32
    {{37, 7, 7, 255}, true},       // 33
    {{52, 49, 31, 255}, true},     // 34
    {{0, 0, 0, 0}, false},         // 35: never set
    {{52, 49, 31, 255}, true},     // 36
    {{255, 92, 92, 255}, true},    // 37
    {{113, 11, 11, 191}, true},    // 38
    {{255, 103, 43, 255}, true},   // 39
    {{75, 238, 86, 191}, true},    // 40
    {{142, 142, 142, 128}, true},  // 41
    {{179, 179, 179, 255}, true},  // 42
    {{8, 8, 8, 255}, true},        // 43
}};

using UiColorTable = std::array<UiColor, kUiColorSlotCount>;

// The table itself: all zeros until BuildUiColorTable runs before the entry.
extern UiColorTable g_UiColorTable;

// Stores every set slot linear; the unset slot is left as it is.
void BuildUiColorTable();
// Back to all zeros (tests).
void ResetUiColorTable();
