// Dimming an icon's colour: its lightness lowered in the hue, saturation and lightness model while
// its hue and saturation stay.
#pragma once

#include "app/ui_colors.h"

// Scales the lightness of red, green and blue to percentage / 100 of its value; black and the
// alpha byte are left as they are. The hue is taken in whole degrees.
void ScaleColorLightness(UiColor& colour, float percentage);
