// The small controls the battle screen's windows, balloons and plates (and the army plate of the
// strategic map) are built from: the fighting-spirit gauge, the morale gauge, the five- and
// six-digit troop numbers, the camp, troop-kind and bond icons, the officer face plate, the menu
// and unit-information backs and the number plate. Each keeps the values its owner sets, steps
// its own counter in Update and, in Draw, fills its prims through the battle painters and queues
// them while it is visible. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/view.h"

// Ten segments of ten points; the first segments a tactic's cost would spend blink while the
// value covers it.
class CBattleToushiGaugeWin : public CCmnControl {
public:
    static constexpr int kHidden = 255;
    static constexpr int kBlinkPeriod = 40;
    void Update() override;
    void Draw() override;

    std::int32_t value = 0;     // 0-100; 255 hides the gauge
    std::int32_t tactic = -1;   // the tactic whose cost is marked, -1 none
    float step = 20.0f;         // x from one segment to the next
    float segmentWidth = 17.0f;
    float segmentHeight = 8.0f;
    std::uint8_t enabled = 1;
    std::int32_t blink = 0;     // 0-40 while a cost is marked
    std::int32_t counter = -1;  // the owner's spare counter, -1 off
    SToushiGaugePrims prims;
};

// The morale gauge: a frame stretched to the length fraction and a fill in three bands; the
// overflow byte shows a burst that grows and fades over 30 draws.
class CBattleShikiGaugeWin : public CCmnControl {
public:
    static constexpr int kBurstDraws = 30;
    // Each clamped to 0-1.
    void SetValues(float fill, float second, float length);
    void Draw() override;

    float fill = 0.0f;
    float second = 0.0f;  // kept, not drawn
    float length = 1.0f;
    std::uint8_t overflow = 0;
    SPrimPoint burstOffset{};
    SPrimPoint burstSize{};
    float burst = 0.0f;
    SShikiGaugePrims prims;
    CPrimStretch3 burstPrim;
};

// Troop numbers in 12 x 16 digit sprites: colour ids 0 white, 1 yellow, 2 green (and 3 grey for
// the six-digit number). Places above the highest digit, and all of them for 0 or less, are hidden.
class CBattleHeiryokuNumWin : public CCmnControl {
public:
    static constexpr int kColours = 3;
    void Draw() override;
    std::int32_t number = 0;
    std::int32_t colour = 0;
    CPrimSprt digits[5];
};
class CGunzeiHeiryokuNumWin : public CCmnControl {
public:
    static constexpr int kColours = 4;
    static constexpr int kGrey = 3;
    void SetNumber(int value) { number = value; }
    void Draw() override;
    std::int32_t number = 0;
    std::int32_t colour = 0;
    CPrimSprt digits[6];
};
// The digit colour of colour id n of the five- or six-digit table; white for an id outside.
[[nodiscard]] std::uint32_t GetTroopDigitColour(int colour, bool sixDigits);

// Camp kind 0-2 (3 or more hidden); with the flag, kind 2 is hidden and 0-1 take the other marks.
class CBattleJinIconWin : public CCmnControl {
public:
    void Draw() override;
    std::int32_t kind = 0;
    std::uint8_t flag = 0;
    CPrimSprt prim;
};

// The troop-kind icon in white; -1 draws nothing.
class CBattleHeikaIconWin : public CCmnControl {
public:
    void Draw() override;
    std::int32_t troopKind = -1;
    CPrimSprt prim;
};

// An officer's face on its plate with the progress overlay over its lower part. Style 0: the
// portrait in white, the progress clamped, and while blinking the overlay covers the whole plate
// with a pulsing alpha. Style 1: the portrait in the tint colour (or white under a box of the
// tint with the overlay byte), the progress as given.
class CBattleDouinButaiPlateKaoWin : public CCmnControl {
public:
    static constexpr int kMaxFace = 1399;
    static constexpr int kBlinkPeriod = 60;
    void SetFace(int id) { faceId = id; }
    // Kept within 0-1 for the army plate's ratio.
    void SetRatio(float value);
    [[nodiscard]] bool IsWarning() const { return blink != 0; }
    // The blink on (its phase from 0) or off.
    void SetWarning(bool on);
    void Update() override;
    void Draw() override;

    std::int32_t faceId = -1;
    float progress = 0.0f;
    std::uint32_t tint = 0xFFFFFFFFu;
    std::uint8_t style = 0;
    std::uint8_t tintOverlay = 0;
    std::uint8_t blink = 0;
    std::int32_t phase = -1;
    SFacePlatePrims plainPrims;     // style 0
    SBattleDouinFacePrims prims;    // style 1
};

// The unit command menu's back (sprite 329 over the rectangle).
class CBattleMenuBackGroundCtrl : public CCmnControl {
public:
    void Draw() override;
    CPrimSprt prim;
};

// The back of a unit's information plate, kinds 0-3, with a highlight copy while its phase runs.
class CBattleButaiInfoBackGroundCtrl : public CCmnControl {
public:
    void SetHighlight(bool on);
    void Update() override;
    void Draw() override;
    std::int32_t kind = 0;
    std::int32_t phase = -1;
    SBattleUnitBackPrims prims;
};

// The bond mark: kinds 0-4 show it, 6 draws nothing, others are hidden.
class CBattleKizunaIcon : public CCmnControl {
public:
    void Draw() override;
    std::int32_t kind = 6;
    CPrimSprt prim;
};

// The plate a unit's number stands on: sprite 1695 stretched over the rectangle, hidden without
// the sprite.
void PaintTroopNumberBase(CPrimSprt* prim, const SPrimPoint& at, const SPrimPoint& size);

// The plate a unit's number stands on (sprite 1695 over the rectangle).
class CBattlePrtButaiNumBase : public CCmnControl {
public:
    void Draw() override;
    CPrimSprt prim;
};
