// The layouts of the horizontal scroll lists of the command dialogs: each layout enumeration owns
// a table of layer rectangles (x, y, width and height in pixels, relative to the list; entry 0 is
// the whole list), and CHScrollListLayout reads the bar's and the buttons' rectangles from it.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit/view.h"

// One rectangle of a layout table, in floats as the layout tool writes them.
struct SLayoutRectF {
    float x;
    float y;
    float width;
    float height;
};

// The layouts of the scroll lists. Each enumeration lists its layers in table order.
enum COMMON_00_00_07_LAYER_ID : std::int32_t {};
enum COMMON_00_00_06_LAYER_ID : std::int32_t {};
enum COMMON_00_00_05_LAYER_ID : std::int32_t {};
enum COMMON_00_00_03_LAYER_ID : std::int32_t {};
enum COMMON_00_00_01_LAYER_ID : std::int32_t {};

template <class LayerId>
struct SLayoutTable;

// Two item layouts: whole list, left edge, right edge, four shown buttons, the bar.
template <>
struct SLayoutTable<COMMON_00_00_07_LAYER_ID> {
    static constexpr std::array<SLayoutRectF, 8> kRects{{{0, 0, 648, 196},
                                                         {0, 26, 90, 124},
                                                         {558, 26, 90, 124},
                                                         {30, 0, 128, 176},
                                                         {183, 0, 128, 176},
                                                         {337, 0, 128, 176},
                                                         {490, 0, 128, 176},
                                                         {10, 180, 628, 16}}};
};

template <>
struct SLayoutTable<COMMON_00_00_06_LAYER_ID> {
    static constexpr std::array<SLayoutRectF, 8> kRects{{{0, 0, 648, 172},
                                                         {0, 23, 90, 106},
                                                         {558, 23, 90, 106},
                                                         {30, 0, 128, 152},
                                                         {183, 0, 128, 152},
                                                         {337, 0, 128, 152},
                                                         {490, 0, 128, 152},
                                                         {10, 156, 628, 16}}};
};

// Three officer layouts: whole list, left edge, right edge, six shown buttons, the bar.
template <>
struct SLayoutTable<COMMON_00_00_05_LAYER_ID> {
    static constexpr std::array<SLayoutRectF, 10> kRects{{{0, 0, 648, 164},
                                                          {0, 22, 62, 100},
                                                          {586, 22, 62, 100},
                                                          {30, 0, 88, 144},
                                                          {130, 0, 88, 144},
                                                          {230, 0, 88, 144},
                                                          {330, 0, 88, 144},
                                                          {430, 0, 88, 144},
                                                          {530, 0, 88, 144},
                                                          {10, 146, 628, 18}}};
};

template <>
struct SLayoutTable<COMMON_00_00_03_LAYER_ID> {
    static constexpr std::array<SLayoutRectF, 10> kRects{{{0, 0, 648, 140},
                                                          {0, 18, 62, 84},
                                                          {586, 18, 62, 84},
                                                          {30, 0, 88, 120},
                                                          {130, 0, 88, 120},
                                                          {230, 0, 88, 120},
                                                          {330, 0, 88, 120},
                                                          {430, 0, 88, 120},
                                                          {530, 0, 88, 120},
                                                          {10, 124, 628, 16}}};
};

template <>
struct SLayoutTable<COMMON_00_00_01_LAYER_ID> {
    static constexpr std::array<SLayoutRectF, 10> kRects{{{0, 0, 648, 116},
                                                          {0, 14, 62, 68},
                                                          {586, 14, 62, 68},
                                                          {30, 0, 88, 96},
                                                          {130, 0, 88, 96},
                                                          {230, 0, 88, 96},
                                                          {330, 0, 88, 96},
                                                          {430, 0, 88, 96},
                                                          {530, 0, 88, 96},
                                                          {10, 100, 628, 16}}};
};

[[nodiscard]] constexpr SViewRect TruncateLayoutRect(const SLayoutRectF& r) {
    return SViewRect{static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y),
                     static_cast<std::int32_t>(r.width), static_cast<std::int32_t>(r.height)};
}

// A list's place in its layout: the bar's table entry, the shown count, the first two shown
// buttons' entries (their x difference is the step between all shown buttons) and the edge
// buttons' entries (-1: no such edge).
template <class LayerId, int BAR_LAYER, int VISIBLE_NUM, int FIRST_LAYER, int SECOND_LAYER, int LEFT_LAYER,
          int RIGHT_LAYER>
struct CHScrollListLayout {
    using Table = SLayoutTable<LayerId>;
    static constexpr int kVisible = VISIBLE_NUM;
    static constexpr bool kHasLeft = LEFT_LAYER >= 0;
    static constexpr bool kHasRight = RIGHT_LAYER >= 0;
    static constexpr int kButtons = VISIBLE_NUM + (kHasLeft ? 1 : 0) + (kHasRight ? 1 : 0);

    [[nodiscard]] static SViewRect GetBarRect() { return TruncateLayoutRect(Table::kRects[BAR_LAYER]); }

    [[nodiscard]] static SViewRect GetButtonRect(int i) {
        if constexpr (kHasLeft) {
            if (i == 0) return TruncateLayoutRect(Table::kRects[LEFT_LAYER]);
        }
        if constexpr (kHasRight) {
            if (i == kButtons - 1) return TruncateLayoutRect(Table::kRects[RIGHT_LAYER]);
        }
        const SLayoutRectF& first = Table::kRects[FIRST_LAYER];
        const SLayoutRectF& second = Table::kRects[SECOND_LAYER];
        const int k = kHasLeft ? i - 1 : i;
        const int step = static_cast<int>(second.x - first.x);
        SViewRect r = TruncateLayoutRect(first);
        r.x = static_cast<std::int32_t>(static_cast<float>(k * step) + first.x);
        return r;
    }
};

// The layouts of the fourteen lists.
using CItemSimpleListLayout = CHScrollListLayout<COMMON_00_00_06_LAYER_ID, 7, 4, 3, 4, 1, 2>;
using CItemOwnerListLayout = CHScrollListLayout<COMMON_00_00_07_LAYER_ID, 7, 4, 3, 4, 1, 2>;
using CBushouListLayout = CHScrollListLayout<COMMON_00_00_05_LAYER_ID, 9, 6, 3, 4, 1, 2>;
using CBushouParam1ListLayout = CHScrollListLayout<COMMON_00_00_03_LAYER_ID, 9, 6, 3, 4, 1, 2>;
using CBushouSimpleListLayout = CHScrollListLayout<COMMON_00_00_01_LAYER_ID, 9, 6, 3, 4, 1, 2>;
