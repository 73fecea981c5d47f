// Stand-in until the battle screen's windows are built.
// The three small controls of the battle screen that the army plates of the strategic map reuse:
// the leader's face plate with its gauge and its warning, the troop number, and the framed box the
// number stands in. Each keeps what its owner sets on it and draws plainly: the face plate as a
// framed portrait with the gauge, the number as its digits in text, the box as a small frame.
// Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

// The leader's face with a ratio gauge (0-1) and a warning (on with a value of 0 or more).
class CBattleDouinButaiPlateKaoWin : public CCmnControl {
public:
    void SetFace(int id) { faceId = id; }
    // The gauge's fill, kept within 0-1.
    void SetRatio(float value);
    [[nodiscard]] bool IsWarning() const { return warning != 0; }
    // On: the value becomes 0; off: -1.
    void SetWarning(bool on);
    // The warning's counter runs while it is on.
    void Update() override;
    void Draw() override;

    std::int32_t faceId = -1;
    std::uint32_t colour = 0xFFFFFFFFu;
    float ratio = 0.0f;
    std::uint8_t warning = 0;
    std::int32_t warningValue = -1;
    SFacePlatePrims prims;
    CPrimStretch9 frame;
};

// A number of at most six digits with its style (0 plain, 3 greyed).
class CGunzeiHeiryokuNumWin : public CCmnControl {
public:
    static constexpr int kMaxNumber = 999999;
    // The number, kept within 0 and 999999.
    void SetNumber(int value);
    void Draw() override;
    // The digits as they are drawn.
    [[nodiscard]] const char* GetDigits() const { return digits_; }

    std::int32_t number = 0;
    std::int32_t style = 0;
    CTextLabel label;

private:
    char digits_[8] = {'0', '\0'};
};

// The framed box under a unit's number.
class CBattlePrtButaiNumBase : public CCmnControl {
public:
    void Draw() override;

    CPrimStretch9 box;
};
