// The grass atlas (flat green blade shapes on clear alpha, one tile per element kind) and the
// cloud texture (soft puffs that wrap at the edges, so the layers can scroll), written as G1T packs
// from a short text source (demo/shaders/nature_textures.txt).
#pragma once

#include <string>

namespace databuild {

// Reads the source and writes the two packs. False with the line and the reason in *error. With
// srgbAtlas the atlas is marked to be read as sRGB (for a display that writes sRGB).
[[nodiscard]] bool BuildNatureTextures(const std::string& source, std::string* atlas, std::string* clouds,
                                       std::string* error, bool srgbAtlas = false);
// The same from the demo folder's source.
[[nodiscard]] bool BuildDemoNatureTextures(const std::string& demoFolder, std::string* atlas, std::string* clouds,
                                           std::string* error, bool srgbAtlas = false);

}  // namespace databuild
