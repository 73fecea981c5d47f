// The declarations of the shader state manager's six built-in parameter blocks: transforms,
// material colours, lighting, eye, the 44 common parameters (bit i of a shader library's common
// mask enables common parameter i) and the light arrays (a source of the light packing only).
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"

namespace vhgl {

inline constexpr std::uint32_t kTransformParameterCount = 5;
inline constexpr std::uint32_t kMaterialParameterCount = 7;
inline constexpr std::uint32_t kLightingParameterCount = 9;
inline constexpr std::uint32_t kEyeParameterCount = 2;
inline constexpr std::uint32_t kCommonParameterCount = 44;
inline constexpr std::uint32_t kLightArrayParameterCount = 5;

extern const S_PARAMETER_DESC kTransformParameters[kTransformParameterCount];
extern const S_PARAMETER_DESC kMaterialParameters[kMaterialParameterCount];
extern const S_PARAMETER_DESC kLightingParameters[kLightingParameterCount];
extern const S_PARAMETER_DESC kEyeParameters[kEyeParameterCount];
extern const S_PARAMETER_DESC kCommonParameters[kCommonParameterCount];
extern const S_PARAMETER_DESC kLightArrayParameters[kLightArrayParameterCount];

// Indices used by name in the code.
enum : std::uint32_t { kmL2W = 0, kmW2P = 1, kmW2S = 2, kmP2S = 3, kmL2WPrev = 4 };
enum : std::uint32_t { kcDiff = 0, kcAmb = 1, kcSpec = 2, kcEmis = 3, kvDiffSrc = 4, kvMatSrc = 5, kbSpec = 6 };
enum : std::uint32_t {
    kambLit = 0, kfog = 1, kcFog = 2, klitDir = 3, klitPos = 4, klitCol = 5, klitAmb = 6, klitAtt = 7, klitCos = 8
};
enum : std::uint32_t { kvEye = 0, kvCamD = 1 };
enum : std::uint32_t { kDirLit = 0, kPointLit = 1, kSpotLit = 2, kHemiLit = 3, kMainLit = 4 };
enum : std::uint32_t {
    kmL2P = 0, kmL2WT = 1, kbSkin = 2, knBLoop = 3, kwmask = 4, knStageNum = 5, ktexIdx = 6, ktexBlend = 7,
    kvSpMap = 8, kvSAMap = 9, kbSM = 10, kbMatIdx = 11, kbNN = 12, kvCtrl = 13, knDirLit = 19, knPtLit = 20,
    knSpotLit = 21, knHemiLit = 22, knSSLoop = 23, kjitter = 24, kScat = 25, ksdplane = 26, kvTimer = 30,
    kmWV = 35, kfogParam1For3PL = 42, kfogParam2For3PL = 43
};

// The common parameter of that name, or -1.
[[nodiscard]] int FindCommonParameter(const char* name);

}  // namespace vhgl
