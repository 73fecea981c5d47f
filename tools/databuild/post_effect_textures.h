// The texture packs the post effects read, plain and legible:
//   post_effect_textures effect        "texAnimation": a slow diagonal ramp of warm light for the
//                                      shimmer; "texDark": a vignette, black at the corners
//   post_effect_textures noise         a smooth value-noise tile that wraps, for the light shafts
//   post_effect_textures blur_weights  16 x 1: the light-shaft blur's weights exp(-0.02 i^2),
//                                      scaled so that the first is white
#pragma once

#include <string>
#include <vector>

namespace databuild {

[[nodiscard]] bool BuildPostEffectTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                                std::string* bytes, std::string* error);

}  // namespace databuild
