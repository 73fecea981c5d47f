// The plain information plate over a place or an army on the strategic map: a flat box in the
// force's colour (grey without a force) inside a frame, with the name centred on it. The frame
// is light, and thicker while the plate is hovered. The prims stand in drawing order, so the whole
// plate is queued as one range.
#pragma once

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"

struct SOnMapPlatePrims {
    CPrimBoxFill fill;
    CPrimBoxLine frame;
    CPrimFont name;
};

// The flat colour of a plate: the force colour of colour id 0-69, grey for any other.
[[nodiscard]] std::uint32_t GetOnMapPlateColour(int colorId, std::uint8_t alpha);

// The plate's prims at the box; a null or empty name leaves the name out.
void PaintOnMapPlate(SOnMapPlatePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int colorId,
                     const char* name, bool hovered);
// Queues the plate's prims on the frame's 2-D list.
void QueueOnMapPlate(SOnMapPlatePrims* prims);
