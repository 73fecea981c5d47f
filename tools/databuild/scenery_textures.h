// The texture packs of the land map's scenery in the demo, plain and legible:
//   scenery_textures road            the road's brown with a grid
//   scenery_textures river|river_aw  the stream's blue (greyer in autumn and winter), its foam, its normal
//   scenery_textures lensflare       a warm white glow
//   scenery_textures farcloud        a white glow
//   scenery_textures sky             blue, lighter towards the bottom (the horizon)
//   scenery_textures pattern         soft grey blotches, the pattern laid over the ground
//   scenery_textures cloud           white cloud blobs of a seeded smooth noise on clear
//   scenery_textures sun             the sun's disc
//   scenery_textures sun_sub         a ring round the sun
// Colour textures are flagged to be read as sRGB, as the display writes it; normals and the
// pattern are not.
#pragma once

#include <string>
#include <vector>

namespace databuild {

[[nodiscard]] bool BuildSceneryTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                             std::string* bytes, std::string* error);

}  // namespace databuild
