/*
 * Converts sRGB bytes to linear ones through a 256-entry table filled on first use, and fills the
 * global colour table from kUiColorSources with it. Readers of g_UiColorTable see zeros until
 * BuildUiColorTable has run.
 */
#include "app/ui_colors.h"

#include <array>
#include <cmath>
#include <cstddef>

UiColorTable g_UiColorTable{};

namespace {

// The fraction is cut off, not rounded: 128 gives 55.98 and becomes 55. Inputs up to 20 become 0,
// while 255 stays 255.
std::uint8_t ComputeLinearFromSrgb(std::uint8_t c) {
    const float unit = static_cast<float>(c) / 255.0f;
    const auto power = static_cast<float>(std::pow(static_cast<double>(unit), 2.2));
    const float linear = 255.0f * power;
    return static_cast<std::uint8_t>(std::trunc(linear));
}

// Every byte's linear value, worked out once: the windows ask for the same few colours every frame.
const std::array<std::uint8_t, 256>& LinearTable() {
    // A local static is filled by the first caller only, even when several threads arrive
    // together.
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (std::size_t c = 0; c < t.size(); ++c) t[c] = ComputeLinearFromSrgb(static_cast<std::uint8_t>(c));
        return t;
    }();
    return table;
}

}  // namespace

std::uint8_t LinearFromSrgb(std::uint8_t c) { return LinearTable()[c]; }

void MakeLinearColor(UiColor& colour, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    colour.r = LinearFromSrgb(red);
    colour.g = LinearFromSrgb(green);
    colour.b = LinearFromSrgb(blue);
    colour.a = alpha;
}

UiColor MakeLinearColor(const SrgbColor& source) {
    UiColor colour;
    MakeLinearColor(colour, source.r, source.g, source.b, source.a);
    return colour;
}

void BuildUiColorTable() {
    for (std::size_t slot = 0; slot < kUiColorSlotCount; ++slot) {
        const UiColorSource& source = kUiColorSources[slot];
        if (source.set) g_UiColorTable[slot] = MakeLinearColor(source.srgb);
    }
}

void ResetUiColorTable() { g_UiColorTable = UiColorTable{}; }
