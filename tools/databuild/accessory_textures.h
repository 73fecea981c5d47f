// The demo shader libraries' textures: flat colours, gradients and ripple normal maps written as
// one G1T pack, from a text source (demo/shaders/accessory_textures.txt,
// demo/shaders/water_textures.txt); a texture may carry the tagged block 0 of an RGBS texture
// (flag word 1 and its intensity scale).
#pragma once

#include <string>

namespace databuild {

// Reads the source text and writes the pack. False with the line and the reason in *error.
[[nodiscard]] bool BuildAccessoryTextures(const std::string& source, std::string* pack, std::string* error);
// The same from the demo folder's source.
[[nodiscard]] bool BuildDemoAccessoryTextures(const std::string& demoFolder, std::string* pack, std::string* error);
// The stream and calm water's pack: entry 0 the ripples' normal map, entry 1 the depth ramp.
[[nodiscard]] bool BuildDemoWaterTextures(const std::string& demoFolder, std::string* pack, std::string* error);

}  // namespace databuild
