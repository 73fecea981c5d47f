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
// and the other texture packs of the land map, flat tiles as well:
//   stage_textures water           two ripple normals and the water's blue
//   stage_textures road            the road's brown with a grid
//   stage_textures river|river_aw  the stream's blue (greyer in autumn and winter), its foam, its normal
//   stage_textures grass           one green tile
//   stage_textures lensflare       a warm white glow
//   stage_textures farcloud        a white glow
//   stage_textures sky             blue, lighter towards the bottom (the horizon)
//   stage_textures colorblend      the blend weights: red across, green down
//   stage_textures node_marker     a white ring on clear
// Colour textures are flagged to be read as sRGB, as the display writes it; normals and weights
// are not.
#pragma once

#include <string>
#include <vector>

namespace databuild {

[[nodiscard]] bool BuildGroundTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                            std::string* bytes, std::string* error);
[[nodiscard]] bool BuildStageTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* bytes, std::string* error);

}  // namespace databuild
