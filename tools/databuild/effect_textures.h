// The demo effect texture pack: a soft dot (a radial gradient), a spark streak, a grey smoke puff,
// a 4 x 4 atlas of flat-coloured framed cells numbered 0-15, and the map markers' ring and arrow
// head, the one-on-one scenes' banner plate, their worded banners and the opponent's hint arrow,
// drawn at build time and written as one G1T pack.
#pragma once

#include <string>
#include <vector>

namespace databuild {

inline constexpr int kEffectDotTexture = 0;
inline constexpr int kEffectSparkTexture = 1;
inline constexpr int kEffectSmokeTexture = 2;
inline constexpr int kEffectAtlasTexture = 3;
inline constexpr int kEffectRingTexture = 4;
inline constexpr int kEffectArrowHeadTexture = 5;
inline constexpr int kEffectBannerPlateTexture = 6;
inline constexpr int kEffectBannerWordsTexture = 7;
inline constexpr int kEffectHintArrowTexture = 8;

// The archive entry kind "effect_textures" (no arguments).
[[nodiscard]] bool BuildEffectTexturesEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                            std::string* bytes, std::string* error);

}  // namespace databuild
