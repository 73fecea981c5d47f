// The ids of the content that the hero-story mode and the finale are written against: scenarios,
// films and officers whose numbers the story data fixes.
#pragma once

#include <array>

struct SHeroFilmEntry {
    int scenario;
    int film;
};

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
};

inline constexpr SHeroContentIds kHeroContent{
    58,
    {68, 80, 84, 94},
    {{{60, 20}, {80, 24}, {82, 26}}},
    979,
    63,
};
