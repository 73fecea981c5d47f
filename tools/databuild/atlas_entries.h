// The atlases of the sprite stations, drawn from the atlas manifest (atlas_manifest.h) on a dark
// transparent ground: every rectangle with a look in it (atlas_looks.h), the others flat colour
// cells with a darker frame and their sprite number in the game's font.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/databuild/atlas_manifest.h"

namespace databuild {

// The pixels (ARGB, row by row) of each of the station's textures. Captions and numbers are left
// out when no font for them can be had (withText false, or none installed).
[[nodiscard]] std::vector<std::vector<std::uint32_t>> AtlasStationPixels(const AtlasStation& station, bool withText);

// The G1T image of one station: one texture per manifest texture, block-compressed with
// interpolated alpha (A8R8G8B8 when a side is below a block's 4 texels). A painter given may draw
// over the textures' pixels before they are packed.
using AtlasPainter = std::function<void(const AtlasStation& station, std::vector<std::vector<std::uint32_t>>& textures)>;
[[nodiscard]] bool AtlasStationImage(const AtlasStation& station, bool withText, std::string* image,
                                     const AtlasPainter& painter = nullptr);

// atlas_station <manifest> <station code> [minimap=<sprite> <ground> <nodes> [<tables>]]: the
// builder kind of demo/archive.txt; with the minimap argument the sprite is the map screen's
// minimap picture of the demo land (minimap_picture.h).
[[nodiscard]] bool BuildAtlasStation(const std::string& demoFolder, const std::vector<std::string>& args,
                                     std::string* bytes, std::string* error);

}  // namespace databuild
