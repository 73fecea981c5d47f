// The sprites of the hero-story chart's parts pack: 29 whole textures, each used from its top-left
// corner, and 34 rectangles of the pack's last texture, a 1024 x 512 atlas.
#pragma once

#include <array>

inline constexpr int kHeroChartPartsTextures = 30;
inline constexpr int kHeroChartAtlasTexture = 29;
inline constexpr int kHeroChartAtlasWidth = 1024;
inline constexpr int kHeroChartAtlasHeight = 512;
inline constexpr int kHeroChartPartsSpriteCount = 63;

struct SHeroChartSprite {
    int texture;
    int x, y, width, height;
};

// The padded sizes of the single textures 0-28 (the sprites use their top-left corner).
struct SHeroChartTextureSize {
    int width, height;
};

inline constexpr std::array<SHeroChartTextureSize, kHeroChartAtlasTexture> kHeroChartTextureSizes{{
    {32, 16}, {32, 16}, {32, 32}, {32, 32}, {32, 32}, {32, 32}, {16, 32}, {16, 32}, {32, 16}, {16, 32},
    {32, 16}, {32, 16}, {32, 32}, {32, 32}, {32, 32}, {32, 32}, {16, 32}, {16, 32}, {32, 16}, {16, 32},
    {128, 128}, {64, 64}, {256, 256}, {256, 256}, {256, 256}, {128, 64}, {128, 128}, {128, 128}, {128, 128},
}};

inline constexpr std::array<SHeroChartSprite, kHeroChartPartsSpriteCount> kHeroChartPartsSprites{{
    // Line starts, corners, caps and pieces: open 0-9, closed 10-19.
    {0, 0, 0, 24, 16}, {1, 0, 0, 24, 16}, {2, 0, 0, 24, 24}, {3, 0, 0, 24, 24}, {4, 0, 0, 24, 24},
    {5, 0, 0, 24, 24}, {6, 0, 0, 16, 24}, {7, 0, 0, 16, 24}, {8, 0, 0, 24, 12}, {9, 0, 0, 12, 24},
    {10, 0, 0, 24, 16}, {11, 0, 0, 24, 16}, {12, 0, 0, 24, 24}, {13, 0, 0, 24, 24}, {14, 0, 0, 24, 24},
    {15, 0, 0, 24, 24}, {16, 0, 0, 16, 24}, {17, 0, 0, 16, 24}, {18, 0, 0, 24, 12}, {19, 0, 0, 12, 24},
    // Portrait frame, cleared seal, row-header glows of rows 0, 2 and 1, clearing burst, hovered
    // play-entry frame, hovered story and film icons.
    {20, 0, 0, 96, 96}, {21, 0, 0, 48, 48}, {22, 0, 0, 180, 144}, {23, 0, 0, 180, 144}, {24, 0, 0, 180, 144},
    {25, 0, 0, 72, 44}, {26, 0, 0, 120, 120}, {27, 0, 0, 96, 96}, {28, 0, 0, 96, 96},
    // Scroll arrows, minimap, city dot and outline, caption bar.
    {29, 960, 72, 48, 68}, {29, 960, 0, 48, 68}, {29, 0, 0, 220, 152}, {29, 1012, 28, 8, 8},
    {29, 1012, 16, 8, 8}, {29, 524, 296, 64, 24},
    // Placeholders of unopened play entries, story and film marks.
    {29, 124, 156, 96, 96}, {29, 124, 256, 96, 96}, {29, 592, 148, 120, 120}, {29, 716, 148, 120, 120},
    // Row headers 0, 2 and 1, normal and focused.
    {29, 224, 0, 180, 144}, {29, 408, 0, 180, 144}, {29, 592, 0, 180, 144}, {29, 776, 0, 180, 144},
    {29, 224, 148, 180, 144}, {29, 408, 148, 180, 144},
    // Cover, left and right edge masks.
    {29, 1012, 0, 12, 12}, {29, 600, 396, 232, 12}, {29, 836, 396, 76, 12},
    // Play-entry card frames.
    {29, 840, 148, 120, 120}, {29, 0, 156, 120, 120}, {29, 592, 272, 120, 120}, {29, 716, 272, 120, 120},
    {29, 840, 272, 120, 120},
    // Story-entry icons, film-entry icons.
    {29, 0, 280, 96, 96}, {29, 224, 296, 96, 96}, {29, 324, 296, 96, 96}, {29, 424, 296, 96, 96},
    {29, 100, 356, 96, 96},
    {29, 0, 380, 96, 96}, {29, 200, 396, 96, 96}, {29, 300, 396, 96, 96}, {29, 400, 396, 96, 96},
    {29, 500, 396, 96, 96},
}};
