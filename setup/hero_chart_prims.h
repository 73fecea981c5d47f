// The prims of the hero-story chart, made once with the window: nothing is allocated while it
// draws, and a prim a frame does not need is hidden rather than removed. Each group below is
// queued as one range, so its prims lie one after the other in the order they are drawn.
#pragma once

#include <array>
#include <cstdint>

#include "setup/hero_chart_data.h"
#include "setup/hero_chart_draw.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/icon_painters.h"

inline constexpr int kHeroLinePieces = 5;

// The lines of one column: five pieces for each of its three cards.
struct SHeroLineSet {
    std::array<CPrimSprt, kHeroChartRows * kHeroLinePieces> pieces{};
};

// One card and its two animations.
struct SHeroCardPrims {
    // The card: three layers (portrait frame or card frame, picture, card frame or mark), the
    // caption bar and its text, and the cleared seal.
    std::array<CPrimSprt, 3> layers{};
    CPrimSprt captionBar;
    CPrimFont caption;
    CPrimSprt seal;
    // The clearing: two copies of the seal falling onto the card and the burst.
    CPrimSprt sealA;
    CPrimSprt sealB;
    CPrimQuad burst;
    // The opening: seven sprites (the caption bar last) and the caption.
    std::array<CPrimSprt, 7> opening{};
    CPrimFont openingCaption;
};

// The edge strips that hide the cards scrolling under them: the screen behind the chart cut to
// the strip, and the strip's shading over it.
struct SHeroChartMask {
    CPrimSprt picture;
    CPrimStretch3 edge;
};

// The frame parts, drawn over the chart under fade 2.
struct SHeroChartFrameParts {
    // Per row: the header, its steady glow and its pulsing glow.
    std::array<CPrimSprt, 9> headers{};
    std::array<CPrimSprt, 2> arrows{};
    // The information panel.
    std::array<CPrimSprt, 3> portrait{};
    CPrimFont date;
    CPrimFont title;
    CPrimFont officer;
    CPrimStretch3 rule;
    CPrimFont description;
    // The minimap of the scenario's start.
    CPrimSprt minimap;
    struct City {
        CPrimSprt dot;
        CPrimSprt outline;
    };
    std::array<City, kHeroMinimapCities> cities{};
    SMinimapPulsePrims marker;
    CPrimVSTrans2D reset;  // fade 2's
};

struct SHeroChartPrims {
    CPrimStretch9 cover;
    CPrimVSTrans2D coverReset;
    std::array<SHeroLineSet, kHeroChartColumns> lines{};
    std::array<SHeroLineSet, kHeroChartColumns * 3> highlights{};
    std::array<SHeroCardPrims, kHeroChartCells> cards{};
    CPrimVSTrans2D bodyReset;
    std::array<SHeroChartMask, 2> masks{};
    SHeroChartFrameParts frame;
    // The counters at which each card last played its sounds (-1: not yet in this run).
    std::array<std::int32_t, kHeroChartCells> clearingSounded{};
    std::array<std::int32_t, kHeroChartCells> openingSounded{};
};
