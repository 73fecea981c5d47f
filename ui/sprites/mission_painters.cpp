/*
 * Stretches one station sprite sideways to the caller's width, between equal 24-unit caps, at its
 * own height.
 */
#include "ui/sprites/mission_painters.h"

void SetNoticePlateSprite(CPrimStretch3* prim, const SPrimPoint& position, float width) {
    if (g_RscStationTable == nullptr) return HidePrims(prim);
    (void)PaintStretch3(prim, kNoticePlateSprite, position, {width, GetSpriteSize(kNoticePlateSprite).y}, 24.0f, 8.0f,
                        24.0f, true);
}
