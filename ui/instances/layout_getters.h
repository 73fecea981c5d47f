// Layout rectangles that windows of other screens read by index: the on-map city plate's, the
// diplomacy city balloon's and the hero-story chart's two panels. Each fills x, y, width and
// height; the plate and balloon tables keep floats, written out truncated toward zero.
#pragma once

#include "ui/toolkit/interface_helpers.h"

// Entry index of the city plate's layout (0 the plate itself, 4 its name label); false (out
// untouched) for an index outside the table or a null out.
bool GetCityPlateRect(int index, SIntRect* out);
// Entry index of the diplomacy city balloon's layout (0 and 1 the balloon itself, 21 its
// linked-officer marker); false (out untouched) for an entry the table does not hold.
bool GetGaikouCityBalloonRect(int index, SIntRect* out);
// The same table's entry index + 24.
bool GetGaikouCityBalloonRectFrom24(int index, SIntRect* out);
// The hero-story chart's information panel and its second panel; false only for a null out.
bool GetHeroChartRect1(SIntRect* out);
bool GetHeroChartRect2(SIntRect* out);
