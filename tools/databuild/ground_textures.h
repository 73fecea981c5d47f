// The land map's ground texture packs of the demo, plain and legible:
//   ground_textures season <0-3>   the season's ground atlas: 64 x 64 units of 8 pixels, each of
//                                  the 28 texture types a plain colour over its rectangle of
//                                  units (grass green, earth brown, sand, rock grey-brown, sea
//                                  blue, forest, snow, then shades); the season tints the greens
//   ground_textures far <0-3> <land>   the season's far ground: the whole map's picture, each
//                                  cell's colour lit by its slope
//   ground_textures sea <0-3>      the season's sea: one blue tile
//   ground_textures common         the detail: mid-grey with a gentle swell
//   ground_textures main <land>    a flat normal, a plain grey and the region map (the place
//                                  owning each texel of the map, as its cell in the territory map)
// and the battle fields' packs:
//   ground_textures battle_ground <0-6>   a terrain's battle atlas: the ten battle texture types
//                                  in their rectangles of units (the grass tinted by the
//                                  terrain), and a plain grey
//   ground_textures battle_normal  a field's flat normal
//   ground_textures battle_light   a field's light: full, a little darker towards the edges
// where <land> is <ground> <nodes> [<tables>] as the stage entries take them (stage_entries.h),
// and the other texture packs of the land map, flat tiles as well:
//   stage_textures water           two ripple normals and the water's blue
//   stage_textures grass           the grass blade atlas of demo/shaders/nature_textures.txt
//   stage_textures colorblend      the sheet of the sixteen blend patterns of the overlay layers
//   stage_textures node_marker     the road-node plates: a round face in a rim, normal (stone),
//                                  highlighted (gold) and current (red in white)
// (the scenery's packs are scenery_textures.h's)
// Colour textures are flagged to be read as sRGB, as the display writes it; normals, the detail,
// the region map and the patterns are not.
#pragma once

#include <string>
#include <vector>

namespace databuild {

[[nodiscard]] bool BuildGroundTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                            std::string* bytes, std::string* error);
[[nodiscard]] bool BuildStageTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* bytes, std::string* error);

}  // namespace databuild
