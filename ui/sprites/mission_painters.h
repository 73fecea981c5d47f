// The notice plate of the mission-letter bar: sprite 7 as a 3-slice plate across a width. The
// letter buttons' plates, icons, gauges and faces and the header's plates are the map painters'.
// Without the station table the painter hides its prim.
#pragma once

#include "ui/sprites/painter_common.h"

inline constexpr RSC_SPRITE_ID kNoticePlateSprite = 7;

void SetNoticePlateSprite(CPrimStretch3* prim, const SPrimPoint& position, float width);
