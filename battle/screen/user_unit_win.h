// The row of unit faces in the bottom-left corner of the battle screen: the face of the unit the
// player's officer leads, then up to nine faces of the other units of his side that he commands.
// A face follows its unit's hover and selection; pointing at it makes the unit the battle's
// pointed unit, clicking it selects the unit and centres the camera on it, and Ctrl-clicking adds
// it to or takes it out of the selection. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/sprites/battle_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

class CBattleButai;
class CWarUnit;

// The large face of the player's own unit; the further-unit face below is the small one.
class CBattleUserButaiFaceLeaderButton : public CCmnButton {
public:
    static constexpr int kMaxLeader = 1300;
    void Update() override;
    void Draw() override;

    CBattleButai* record = nullptr;
    std::int32_t unitId = -1;
    std::uint8_t hover = 0;
    std::uint8_t selected = 0;
    std::uint8_t tintOverlay = 0;
    std::uint32_t tint = 0xFFFFFFFFu;
    struct Prims {
        SMaskedTintFacePrims face;
        CPrimSprt frame;
        CPrimSprt mark;
    } prims;

protected:
    void DrawFace(bool small);
};

class CBattleUserButaiFaceButaiButton : public CBattleUserButaiFaceLeaderButton {
public:
    void Update() override;
    void Draw() override;
    std::uint8_t noHover = 0;
};

// The battle unit of a face (null when it is empty or its index is out of range).
[[nodiscard]] CWarUnit* GetFaceButtonUnit(const CBattleUserButaiFaceLeaderButton& button);

class CBattleUserButaiInfoWin : public CCmnWindow {
public:
    static constexpr int kLayer = 7;
    static constexpr int kFaces = 9;
    static constexpr int kLeaderId = 1490;
    static constexpr int kWidth = 430;
    static constexpr int kHeight = 56;

    CBattleUserButaiInfoWin() { layer = kLayer; }
    void Update() override;
    void Draw() override;
    void Relayout() override;
    void Open() override;
    void Close() override;
    void OnFaceClick();
    // The click on the face with the control id and the Ctrl key (what OnFaceClick does for the
    // captured control).
    void ClickFace(int controlId, bool ctrlDown);
    // Position 0 the player's unit, 1-9 the faces in order.
    [[nodiscard]] CWarUnit* GetListUnit(int position) const;
    // The face's absolute rectangle (x, y, width, height); false for a unit not in the row.
    bool GetUnitFaceRect(const CWarUnit* unit, SViewRect* out) const;
    // The player's unit when its face is pointed at, else the first pointed face's unit.
    [[nodiscard]] CBattleButai* GetHoveredUnit() const;

    CBattleUserButaiFaceLeaderButton leader;
    std::array<CBattleUserButaiFaceButaiButton, kFaces> faces;
    CBattleButai* playerUnit = nullptr;
    // The battle root's answer to the player-unit button.
    CControlHandler playerUnitButton;
};
