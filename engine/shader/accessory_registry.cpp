/*
 * Keeps one table of names and registration functions, which serves both the name lookup and the
 * registration. Registering walks the table from top to bottom, and each function enters a creator
 * held in a function-local static, so a repeated registration enters the same objects again.
 */
#include "engine/shader/accessory_registry.h"

#include "engine/shader/billboard_accessory.h"
#include "engine/shader/gbuffer_accessory.h"
#include "engine/shader/material_accessories.h"
#include "engine/shader/tex_animation_accessory.h"

namespace vhgl {

namespace {

// Each creator is made once, on first use, and entered in the list on every registration.
template <class T>
void EnterCreator() {
    static T creator;
    creator.Enter();
}

// Each Kind is its own instantiation with its own static, so the twelve kinds in the table give
// twelve separate creators of one class.
template <std::uint32_t Kind>
void EnterTexAnimation() {
    static CTextureAnimationAccessoryCreator creator(Kind);
    creator.Enter();
}

struct S_REGISTRATION {
    const char* name;
    void (*enter)();
};

// The row order is the registration order and also the index for the name lookup. The count must
// match the rows: too many do not compile, while too few leave null function pointers that
// registration would call.
constexpr S_REGISTRATION kOrder[kLibraryAccessoryCount] = {
    {"EnvMap", EnterCreator<CEnvMapAccessoryCreator>},
    {"PatternMap", EnterCreator<CPatternMapAccessoryCreator>},
    {"DetailMap", EnterCreator<CDetailMapAccessoryCreator>},
    {"Billboard", EnterCreator<CBillboardAccessoryCreator>},
    {"BillboardShadow", EnterCreator<CBillboardShadowAccessoryCreator>},
    {"TexAnimationColor0", EnterTexAnimation<0>},
    {"TexAnimationColor1", EnterTexAnimation<1>},
    {"TexAnimationColor2", EnterTexAnimation<2>},
    {"TexAnimationColor3", EnterTexAnimation<3>},
    {"TexAnimationNormalMap", EnterTexAnimation<4>},
    {"TexAnimationShader0", EnterTexAnimation<5>},
    {"TexAnimationShader1", EnterTexAnimation<6>},
    {"TexAnimationShader2", EnterTexAnimation<7>},
    {"TexAnimationShader3", EnterTexAnimation<8>},
    {"TexAnimationEmissiveMap", EnterTexAnimation<9>},
    {"TexAnimationGlossinessMap", EnterTexAnimation<10>},
    {"TexAnimationOcclusionMap", EnterTexAnimation<11>},
    {"EmiMap", EnterCreator<CEmissiveMapAccessoryCreator>},
    {"GBuffer", EnterCreator<CGBufferAccessoryCreator>},
    {"NormalMapBlend", EnterCreator<CNormalMapBlendAccessoryCreator>},
    {"Rim", EnterCreator<CRimLightingAccessoryCreator>},
};

}  // namespace

// Indices 0 to 20 have names; 21 and above give null.
const char* LibraryAccessoryName(std::uint32_t index) {
    return index < kLibraryAccessoryCount ? kOrder[index].name : nullptr;
}

void RegisterLibraryShaderAccessories() {
    // The G-buffer options table exists before the first shader that fills it.
    (void)GetGBufferAccOptions();
    for (const S_REGISTRATION& r : kOrder) r.enter();
}

}  // namespace vhgl
