// The duel's figures: what each rider looks like in the arena (his body, his horse and his
// weapon, by the officer's appearance), the lists of models, textures and motion sets the scene
// loads before it starts, and the loading itself into the figure resource set. Main thread only
// but for LoadDuelSceneFigures, which the scene may run on its loader.
#pragma once

#include <vector>

#include "battle/figures/figure_resources.h"

namespace ikkiuchi {

inline constexpr int kDuelRiderModelBase = 278;
inline constexpr int kDuelHorseModel = 378;
inline constexpr int kDuelWeaponModelBase = 379;
inline constexpr int kDuelRiderTextureBase = 366;
inline constexpr int kDuelHorseTextureBase = 439;
inline constexpr int kDuelWeaponTextureBase = 447;
// The nodes the rider sits on and holds his weapon by.
inline constexpr int kDuelSaddleNode = 13;
inline constexpr int kDuelHandNode = 22;

// One rider's figures: model and texture numbers of the rider, his horse and his weapon, and the
// rider's motion set and weapon class.
struct SDuelFigureLook {
    int riderModel = kDuelRiderModelBase;
    int riderTexture = kDuelRiderTextureBase;
    int horseTexture = kDuelHorseTextureBase;
    int weaponModel = kDuelWeaponModelBase;
    int weaponTexture = kDuelWeaponTextureBase;
    int motionSet = 2;
    int weaponClass = 0;
};

// The look of the officer riding for the side (0 or 1): the generic bodies 21-37 have a texture
// of their own for each side.
[[nodiscard]] SDuelFigureLook DuelFigureLook(int officer, int side);

// What the scene loads for its two riders: each number once, side A's first.
struct SDuelSceneLists {
    std::vector<int> models;
    std::vector<int> textures;
    std::vector<SOneOnOneParticipant> participants;
};
[[nodiscard]] SDuelSceneLists CollectDuelSceneLists(int officerA, int officerB);

// The two riders' figures into the figure resource set (nothing without one); false when a pack
// could not be read.
bool LoadDuelSceneFigures(int officerA, int officerB);
// The duel's own figures let go; the common ones stay.
void ReleaseDuelSceneFigures();

}  // namespace ikkiuchi
