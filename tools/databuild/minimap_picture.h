// The map screen's minimap picture, drawn from the demo land: the part of the ground that the
// minimap shows (columns 128-1311 and rows 130-989 of the 1440 x 1120 cells), the sea, lakes and
// rivers in one flat blue, plain land green, forest a darker green, mountains brown, the roads of
// the road graph as light lines over it and a dark rim.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/atlas_manifest.h"
#include "tools/databuild/stage_entries.h"

namespace databuild {

// Paints the picture into the sprite's rectangle of its texture (ARGB, `stride` wide).
void PaintMinimapPicture(const DemoLand& land, const AtlasRow& row, std::vector<std::uint32_t>& pixels,
                         std::uint32_t stride);

}  // namespace databuild
