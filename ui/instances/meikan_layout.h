// The layout of the officer encyclopaedia's detail window: its table of rectangles as the layout
// tool writes them (floats; entry 0 is the 1000 x 542 window) read as whole pixels, and the one
// fixed rectangle of its caption line.
#pragma once

#include "ui/toolkit/view.h"

// The entries: the window, the picture view's plate and its picture (relative to the window's
// anchor).
inline constexpr int kMeikanLayoutWindow = 0;
inline constexpr int kMeikanLayoutPlate = 1;
inline constexpr int kMeikanLayoutPicture = 2;

// Entry index of the table, each value cut toward zero; an empty rectangle outside the table.
[[nodiscard]] SViewRect GetMeikanLayoutRectI(int index);
[[nodiscard]] SViewRect GetMeikanFixedRectI();
