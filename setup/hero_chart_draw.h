// What the hero-story chart draws, as numbers: the pieces of a line between two cards and the
// sprites of a card by its kind and look.
#pragma once

#include <array>
#include <cstdint>

struct SRscSpriteRect;

struct SHeroLinePiece {
    int sprite;  // the open sprite; a closed line uses the same number + 10
    int x, y, width, height;  // from the column's origin (its card's left edge, the band's top + 8)
};

struct SHeroLineShape {
    std::array<SHeroLinePiece, 5> pieces{};
    int count = 0;
};

// The line from a card in row r to the card that its link names in row s of a later column.
[[nodiscard]] SHeroLineShape HeroChartLineShape(int r, int s, bool open);

// Card sprites by the button's look (0 normal, 1 hovered, 2 pressed, 3 disabled, 4 pressed while
// hovered, 5 disabled and hovered).
[[nodiscard]] int HeroPlayEntryFrame(int look);
// The icon of a story (film false) or film entry; the additional content's entries keep their
// normal and hovered icons while disabled.
[[nodiscard]] int HeroStoryEntryIcon(int look, bool film, bool additional);
// The mark over a disabled story or film entry: 37, 38 while hovered, -1 otherwise.
[[nodiscard]] int HeroStoryEntryMark(int look);

// The texture and rectangle of chart sprite n (0-62) as a sprite row; sprite 0 for any other n.
[[nodiscard]] SRscSpriteRect HeroChartSpriteRect(int n);

// One layer of an animation step: shown or not, its scale (across and down), turn and alpha.
struct SHeroAnimLayer {
    bool shown = false;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float angle = 0.0f;  // radians
    int alpha = 255;
};
// The clearing at counter t: copy 0 or 1 of the seal falling onto the card, and the burst.
[[nodiscard]] SHeroAnimLayer HeroClearingSeal(int t, int copy);
[[nodiscard]] SHeroAnimLayer HeroClearingBurst(int t);
inline constexpr int kHeroClearingSoundCounter = 10;
inline constexpr int kHeroOpeningSoundCounter = 2;
inline constexpr int kHeroOpeningDoneCounter = 20;

// The opening at counter t: the card grows in (grow, up to 8), then its copies swell (expand) and
// fade (fadeAlpha); riseAlpha is the alpha of what fades in over the first 8.
struct SHeroOpeningStep {
    float grow = 1.0f;
    float expand = 1.0f;
    int fadeAlpha = 255;
    int riseAlpha = 255;
    bool late = false;  // past 8: the copies swell and fade
};
[[nodiscard]] SHeroOpeningStep HeroOpeningStep(int t);
// The alpha of highlight copy k (0-2) of a line towards a card at opening counter t.
[[nodiscard]] int HeroHighlightAlpha(int t, int copy);

// The glow of a focused row header at frame counter f: the steady glow's alpha, the pulsing
// glow's alpha and its scale.
struct SHeroHeaderGlow {
    int steadyAlpha = 255;
    int pulseAlpha = 255;
    float pulseScale = 1.0f;
};
[[nodiscard]] SHeroHeaderGlow HeroHeaderGlow(std::uint32_t frameCounter);
// The row header sprites of row r: normal, focused and glow.
struct SHeroHeaderSprites {
    int normal, focused, glow;
};
[[nodiscard]] SHeroHeaderSprites HeroHeaderSprites(int row);

// Where the information panel's parts stand on a screen of width x height.
struct SHeroPanelLayout {
    float portraitX, portraitY, portraitWidth, portraitHeight;
    int textX, textY;        // the panel's origin
    int textWidth;           // and its width
    int minimapX, minimapY;  // the minimap's origin
};
[[nodiscard]] SHeroPanelLayout HeroPanelLayout(int width, int height);

// The top-left corner of city i's 8 x 8 dot in the 220 x 152 minimap of a scenario's start.
struct SHeroMinimapPoint {
    int x, y;
};
inline constexpr int kHeroMinimapCities = 60;
inline constexpr std::array<SHeroMinimapPoint, kHeroMinimapCities> kHeroMinimapCityPoints{{
    {185, 12}, {161, 17}, {147, 18}, {148, 27}, {138, 24}, {135, 31}, {142, 37}, {133, 41}, {118, 31}, {124, 43},
    {147, 34}, {163, 39}, {162, 46}, {156, 54}, {172, 63}, {147, 43}, {137, 45}, {133, 49}, {149, 50}, {139, 54},
    {129, 53}, {133, 63}, {126, 47}, {120, 51}, {106, 52}, {91, 52},  {79, 45},  {66, 49},  {42, 26},  {49, 41},
    {70, 56},  {80, 59},  {97, 70},  {66, 69},  {55, 76},  {75, 79},  {82, 96},  {45, 89},  {56, 107}, {23, 108},
    {118, 60}, {118, 64}, {114, 68}, {136, 71}, {101, 65}, {116, 74}, {124, 92}, {111, 84}, {123, 104}, {112, 100},
    {148, 65}, {151, 71}, {166, 66}, {183, 71}, {179, 80}, {146, 86}, {168, 97}, {126, 118}, {96, 127}, {71, 132},
}};
