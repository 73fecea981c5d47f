// The city plate's small one-sprite controls: the soldier icon before the soldier count and the
// two target markers above the plate (a reinforcement-request target and an objective target;
// the mission target is the toolkit's own marker). The plate shows and hides them each frame.
#pragma once

#include <cstdint>

#include "ui/toolkit/one_parts_win.h"

inline constexpr int kCityPlateSoldierSprite = 1650;
inline constexpr int kCityPlateRequestSprite = 697;
inline constexpr int kCityPlateObjectiveSprite = 699;

class CIconCityHeishiWin : public COnePartsBaseWin {
public:
    void Draw() override;

    // Copied from the plate's dimmed byte: the sprite is drawn greyed.
    std::uint8_t dimmed = 0;
};

class CMrkTargetYouseiWin : public COnePartsBaseWin {
public:
    void Draw() override;
};

class CMrkTargetShimeiWin : public COnePartsBaseWin {
public:
    void Draw() override;
};
