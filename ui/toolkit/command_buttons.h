// The buttons with which the player gives commands on the strategic map: the main command bar's
// image buttons, the command buttons of a city's panel, the text buttons of the command menus
// over the map and the base or army choice with the force flag of its owner. Each takes its look
// from the button's visual state. Main thread only.
#pragma once

#include <cstdint>

#include "ui/sprites/flag_painters.h"
#include "ui/sprites/map_painters.h"
#include "ui/sprites/painter_sprites.h"
#include "ui/toolkit/buttons.h"

// Badge indexes 0 and 1 show badge sprites 888 and 889; anything else none.
inline constexpr int kCommandBadgeFirstSprite = kCommandBadgeSprite;

class CMainCmdButton : public CImageButton {
public:
    void Draw() override;

    std::int32_t badge = -1;
    CPrimSprt badgeSprite;
    SGlassPrims glass;
};

class CCityCmdButton : public CCmnButton {
public:
    void Draw() override;

    std::int32_t family = -1;  // the command family of the face sprites
    std::int32_t badge = -1;
    struct SPrims {
        SCityCmdFacePrims face;  // face, overlay and hover ring
        CPrimSprt badge;
    } prims;
    SGlassPrims glass;
    // Grows by 2 on every draw while hovered, back to 0 otherwise.
    std::int32_t hoverTime = 0;
    // Draws the hovered look whatever the state bits say.
    std::uint8_t forcedHover = 0;
};

// The look of the two text command buttons: compact in states 0 and 3, expanded otherwise.
[[nodiscard]] bool IsCompactCommandLook(int visualState);

class COnMapCommandButton : public CStringButtonBase {
public:
    COnMapCommandButton();
    void Draw() override;

    SFace3Prims face;
};

class CKyotenButaiSelectButton : public CStringButtonBase {
public:
    CKyotenButaiSelectButton();
    void Draw() override;
    // The flag of the army's, city's or town's force: its colour and the start of its name.
    void SetGunzeiForce(int armyId);
    void SetCityForce(int cityId);
    void SetTownForce(int townId);

    struct SPrims {
        SForceFlagPrims flag;
        SFace3Prims face;
    } prims;
    std::int32_t flagColour = -1;
    char flagLabel[4] = {};
    // The army index, city id or town id the row stands for; -1 none.
    std::int32_t target = -1;
};
