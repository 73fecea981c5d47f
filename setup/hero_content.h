// The ids of the content that the hero-story mode and the finale are written against: scenarios,
// films and officers whose numbers the story data fixes.
#pragma once

#include <array>

struct SHeroFilmEntry {
    int scenario;
    int film;
};

// A story entry: told as three pages over its still, to the music of its slot.
struct SHeroStoryRow {
    int scenario;
    int still;
    int musicSlot;
};
inline constexpr int kHeroStoryRows = 15;
// Page k of story row i is message kHeroStoryFirstMessage + 3i + k, spoken as voice cue
// kHeroStoryFirstVoice + 3i + k.
inline constexpr int kHeroStoryPages = 3;
inline constexpr int kHeroStoryFirstMessage = 31987;
inline constexpr int kHeroStoryFirstVoice = 672;

struct SHeroContentIds {
    // The last play entry of the first chain; clearing it at the chart's far end closes the chain.
    int chainEndScenario;
    // Opened by the chart as soon as their headers read.
    std::array<int, 4> alwaysOpened;
    // The film entries and the films they play.
    std::array<SHeroFilmEntry, 3> films;
    // The finale's companion when no rule finds one.
    int lastCompanion;
    // Its opening on the chart comes with words of their own.
    int wordsOnOpening;
    // The story entries in row order.
    std::array<SHeroStoryRow, kHeroStoryRows> stories;
};

inline constexpr SHeroContentIds kHeroContent{
    58,
    {68, 80, 84, 94},
    {{{60, 20}, {80, 24}, {82, 26}}},
    979,
    63,
    {{{63, 136, 3},
      {64, 137, 20},
      {65, 138, 9},
      {66, 139, 36},
      {67, 140, 39},
      {68, 141, 34},
      {69, 142, 35},
      {70, 143, 5},
      {89, 144, 2},
      {90, 145, 37},
      {91, 146, 19},
      {92, 147, 38},
      {93, 148, 40},
      {94, 149, 32},
      {95, 150, 41}}},
};
