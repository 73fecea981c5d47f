// The army strip of the map screen's army list window: a horizontal scroll list of fifteen army
// buttons of 40 x 40 without edge buttons, with its bar under them shown only when there are more
// armies than buttons.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/hscroll_button.h"
#include "dialogs/hscroll_layouts.h"
#include "dialogs/hscroll_list.h"
#include "ui/toolkit/item_cards.h"
#include "ui/toolkit/scroll_bar.h"

// The keys of the strip's entries: army numbers; -1 is none.
enum GUNZEI_ID : std::int32_t { kGunzeiIdNone = -1 };
enum MAIN_50_10_10_61_LAYER_ID : std::int32_t {};

inline constexpr int kArmyStripId = 252;

// The whole strip, an unused layer, the fifteen buttons and the bar.
template <>
struct SLayoutTable<MAIN_50_10_10_61_LAYER_ID> {
    static constexpr std::array<SLayoutRectF, 18> kRects{{{0, 0, 648, 40},   {0, 0, 0, 0},      {24, 0, 40, 40},
                                                          {64, 0, 40, 40},   {104, 0, 40, 40},  {144, 0, 40, 40},
                                                          {184, 0, 40, 40},  {224, 0, 40, 40},  {264, 0, 40, 40},
                                                          {304, 0, 40, 40},  {344, 0, 40, 40},  {384, 0, 40, 40},
                                                          {424, 0, 40, 40},  {464, 0, 40, 40},  {504, 0, 40, 40},
                                                          {544, 0, 40, 40},  {584, 0, 40, 40},  {2, 12, 644, 16}}};
};

using CArmyStripLayout = CHScrollListLayout<MAIN_50_10_10_61_LAYER_ID, 17, 15, 2, 3, -1, -1>;
using CArmyStrip = CHScrollList<CGunzeiListButton, CListBalloon, GUNZEI_ID, CArmyStripLayout, CGunzeiHScrollBar>;
