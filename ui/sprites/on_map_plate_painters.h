// The plain information plate over a place or an army on the strategic map: a flat box in the
// force's colour (grey without a force) inside a frame, with the name centred on it. The frame
// is light, and thicker while the plate is hovered. A dimmed plate (one a map-target selection
// has locked) shows its colour darkened under a grey frame and a grey name. The prims stand in drawing order, so the whole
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
                     const char* name, bool hovered, bool dimmed = false);
// A plate colour darkened to a third of its light, its alpha kept.
[[nodiscard]] std::uint32_t DimOnMapPlateColour(std::uint32_t colour);
// Queues the plate's prims on the frame's 2-D list.
void QueueOnMapPlate(SOnMapPlatePrims* prims);
