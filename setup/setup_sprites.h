// The set-up screens' sprite table: 113 rectangles on the one 4096 x 2048 texture of the set-up
// atlas (archive entry 1064). The sizes are fixed by the screens that draw them; the places on the
// atlas follow from the sizes (the land map of the big map in the bottom-right corner, the others
// in rows filled left to right in sprite order around it, each row as high as its tallest sprite,
// every edge on a multiple of 4), so the demo-data builder paints its atlas from the same table
// the game reads.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSetupSpriteCount = 113;
inline constexpr int kSetupLandMapSprite = 60;
inline constexpr std::uint16_t kSetupAtlasWidth = 4096;
inline constexpr std::uint16_t kSetupAtlasHeight = 2048;
// The button kinds of the set-up screens' OK and back buttons.
inline constexpr int kSetupOkKind = 15;
inline constexpr int kSetupBackKind = 17;

struct SSetupSpriteSize {
    std::uint16_t width;
    std::uint16_t height;
};

// The size of sprite n (0 x 0 outside 0-112).
[[nodiscard]] constexpr SSetupSpriteSize SetupSpriteSize(int n) {
    if (n < 0 || n >= kSetupSpriteCount) return {0, 0};
    if (n <= 5) return {128, 48};        // command button frames by visual state
    if (n == 6) return {480, 48};        // title prompt
    if (n <= 33) return {512, 64};       // start-menu buttons
    if (n <= 37) return {72, 32};        // music button by state
    if (n <= 41) return {32, 32};        // scenario-side pieces
    if (n == 42) return {36, 36};        // force flag
    if (n <= 46) return {56, 24};        // small buttons, set 1
    if (n == 47) return {48, 48};        // cleared mark
    if (n <= 51) return {56, 24};        // small buttons, set 0
    if (n == 52) return {24, 24};
    if (n == 53) return {60, 20};        // colour chip
    if (n == 54) return {40, 40};        // colour chip, selected
    if (n == 55) return {840, 48};       // title credit line
    if (n == 56) return {640, 4};        // start-menu panel
    if (n == 57) return {488, 340};      // land map of the minimap
    if (n <= 59) return {12, 12};        // colour swatch and its frame
    if (n == 60) return {1920, 1080};    // land map of the big map
    if (n == 61) return {208, 32};       // scenario title banner
    if (n == 62) return {64, 32};
    if (n == 63) return {128, 128};      // picture frame
    if (n <= 65) return {128, 64};
    if (n == 66) return {860, 300};      // title logo
    if (n == 67) return {328, 112};      // start-menu logo
    if (n == 68) return {1024, 512};     // title picture
    if (n <= 75) return {64, 64};
    if (n <= 79) return {120, 120};      // pictures
    return {140, 78};                    // film thumbnails
}

struct SSetupSpritePlace {
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t width;
    std::uint16_t height;
};

[[nodiscard]] constexpr std::array<SSetupSpritePlace, kSetupSpriteCount> SetupSpritePlaces() {
    std::array<SSetupSpritePlace, kSetupSpriteCount> places{};
    int x = 0;
    int y = 0;
    int row = 0;
    const SSetupSpriteSize land = SetupSpriteSize(kSetupLandMapSprite);
    const int landX = kSetupAtlasWidth - land.width;
    const int landY = kSetupAtlasHeight - land.height;
    for (int n = 0; n < kSetupSpriteCount; ++n) {
        const SSetupSpriteSize size = SetupSpriteSize(n);
        if (n == kSetupLandMapSprite) {
            places[static_cast<std::size_t>(n)] = {static_cast<std::uint16_t>(landX), static_cast<std::uint16_t>(landY),
                                                   size.width, size.height};
            continue;
        }
        const int w = (size.width + 3) / 4 * 4;
        const int h = (size.height + 3) / 4 * 4;
        // Rows that reach down beside the land map end where it begins.
        const int limit = y + h > landY ? landX : kSetupAtlasWidth;
        if (x + w > limit) {
            x = 0;
            y += row;
            row = 0;
        }
        places[static_cast<std::size_t>(n)] = {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), size.width,
                                               size.height};
        x += w;
        if (h > row) row = h;
    }
    return places;
}

inline constexpr std::array<SSetupSpritePlace, kSetupSpriteCount> kSetupSpritePlaces = SetupSpritePlaces();
static_assert(kSetupSpritePlaces[kSetupSpriteCount - 1].y + 80 <= kSetupAtlasHeight, "the set-up sprites fit the atlas");
