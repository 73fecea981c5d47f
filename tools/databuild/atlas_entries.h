// The atlases of the sprite stations, drawn from the atlas manifest (atlas_manifest.h): every
// rectangle a flat colour cell with a darker frame and its sprite number in the game's font, on a
// dark transparent ground.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/atlas_manifest.h"

namespace databuild {

// The G1T image of one station: one texture per manifest texture, block-compressed with
// interpolated alpha (A8R8G8B8 when a side is below a block's 4 texels). The numbers are left
// out when no font for them can be had (withNumbers false, or none installed).
[[nodiscard]] bool AtlasStationImage(const AtlasStation& station, bool withNumbers, std::string* image);

// atlas_station <manifest> <station code>: the builder kind of demo/archive.txt.
[[nodiscard]] bool BuildAtlasStation(const std::string& demoFolder, const std::vector<std::string>& args,
                                     std::string* bytes, std::string* error);

}  // namespace databuild
