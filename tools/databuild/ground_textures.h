// The land map's ground texture packs of the demo, as flat tiles with a legible grid:
//   ground_textures season <0-3>   the season's ground atlas: 64 x 64 units of 8 pixels, each of
//                                  the 28 texture types a flat colour over its rectangle of units
//                                  (grass green, earth brown, sand, rock grey, sea blue, forest,
//                                  snow, then shades), a darker line round every unit; the season
//                                  tints the greens
//   ground_textures far <0-3>      the season's far ground: one grass tile with its grid
//   ground_textures sea <0-3>      the season's sea: one blue tile
//   ground_textures common         one grey grid tile
//   ground_textures main           three tiles: a flat normal, a plain grey, a grid
#pragma once

#include <string>
#include <vector>

namespace databuild {

[[nodiscard]] bool BuildGroundTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                            std::string* bytes, std::string* error);

}  // namespace databuild
