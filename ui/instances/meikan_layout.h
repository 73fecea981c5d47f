// The layout of the officer encyclopaedia's detail window: its table of rectangles as the layout
// tool writes them (floats; entry 0 is the 1000 x 542 window) read as whole pixels, and the one
// fixed rectangle of its caption line.
#pragma once

#include "ui/toolkit/view.h"

// Entry index of the table, each value cut toward zero; an empty rectangle outside the table.
[[nodiscard]] SViewRect GetMeikanLayoutRectI(int index);
[[nodiscard]] SViewRect GetMeikanFixedRectI();
