// The two windows at the top of the battle screen: the clock window in the top-left corner with
// the battle's time control, and the army window centred at the top, which shows the player's side
// on its left half and the other side on its right half (commander, units with troops, troop total
// and gauge, fighting spirit) and the wind in a box between them. Both sit on window layer 7 for
// the whole battle. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/battle_gauges.h"
#include "battle/war_effect_slots.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/gauge_painters.h"
#include "ui/sprites/plate_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/time_control.h"
#include "ui/toolkit/window.h"

// ---- the clock window ----

class CBattleHeaderInfoWin : public CCmnWindow {
public:
    static constexpr int kLayer = 7;
    static constexpr int kWindowId = 1078;
    static constexpr int kClockId = 1079;
    static constexpr int kSize = 80;
    static constexpr int kClockHeight = 103;

    CBattleHeaderInfoWin() { layer = kLayer; }
    // Shows the window and puts the battle's clock state on the time control.
    void Draw() override;
    void Relayout() override;
    void Open() override;
    void Close() override;
    // The time control's speed (91 slow, 92 normal, 93 fast).
    void SetSpeedMode(int code);
    // The time control told its owner: its speed and its hold become the battle's, then the
    // battle root hears of it.
    void OnClockNotify();

    CTimeControl timeControl;
    // The battle's clock as the battle root keeps it: held, the speed code, whether the two speed
    // buttons and the clock button take clicks, and the hold's counter.
    std::uint8_t pauseByte = 0;
    std::int32_t speedCode = 92;
    std::uint8_t speedButtonsEnabled = 1;
    std::uint8_t otherButtonsEnabled = 1;
    std::int32_t pauseCounter = 0;
    // Told after every change the player makes on the clock.
    CControlHandler speedChanged;
};

// ---- the army window's small parts ----

// An icon and a number beside it: the unit count (sprite 766) or the troop total (767).
class CBattleGunzeiInfoButai : public CCmnControl {
public:
    static constexpr int kTextBytes = 16;
    void Draw() override;

    std::int32_t number = 0;
    SPrimPoint iconOffset{};
    SPrimPoint iconSize{20.0f, 20.0f};
    SPrimPoint textOffset{22.0f, 0.0f};
    float textAdjust = 0.0f;
    SPrimPoint glyph{20.0f, 20.0f};
    char text[kTextBytes] = {};
    struct Prims {
        CPrimSprt icon;
        CPrimFont number;
    } prims;

protected:
    [[nodiscard]] virtual RSC_SPRITE_ID IconSprite() const { return 766; }
};
class CBattleGunzeiInfoHeiryoku : public CBattleGunzeiInfoButai {
protected:
    [[nodiscard]] RSC_SPRITE_ID IconSprite() const override { return 767; }
};

// A side's troop total against its full scale.
class CBattleGunzeiInfoHeiryokuGauge : public CCmnControl {
public:
    void Draw() override;
    // The share shown: the current total over the maximum, 0 for a maximum of 0 or less, at
    // most the whole gauge.
    [[nodiscard]] float Ratio() const;

    std::int32_t troops = 0;
    float maximum = 0.0f;
    std::int32_t side = 0;
    SHeiryokuGaugePrims prims;
};

// ---- the army window ----

class CBattleGunzeiInfoWin : public CCmnWindow {
public:
    static constexpr int kLayer = 7;
    static constexpr int kWidth = 740;
    static constexpr int kHeight = 96;
    static constexpr int kNameBytes = 15;
    static constexpr int kNoCommander = 1300;
    enum : int { kWindId = 1085, kUnitsId = 1086, kTroopsId = 1087, kTroopGaugeId = 1088, kAllyId = 1089, kOtherId = 1090, kPlayerId = 1091 };

    // The wind box: the hover area of its help text.
    class CWindRect : public CCmnControl {};

    static constexpr std::uint32_t kWindEffectMask = 1u << kWarCursorEffectLayer;

    CBattleGunzeiInfoWin() {
        layer = kLayer;
        prims.after.SetMask(kWindEffectMask);
    }
    void Update() override;
    void Draw() override;
    void Relayout() override;
    void Open() override;
    void Close() override;
    // The wind effect started at the centre of the wind box, unless it is held back.
    void StartWind();
    // The side shown on the left: the player's unit's, side 1 without one.
    [[nodiscard]] int OwnSide() const { return playerSide == 0 ? 0 : 1; }
    // The help text of the control id hovered (-1 for none of this window's).
    [[nodiscard]] int HelpTextFor(int controlId) const;
    // The ally row shows while the player's side has both a computer-led fighting spirit and a
    // computer-led unit with troops.
    [[nodiscard]] bool IsAllyRowShown() const { return allySpirit != 0 && allyUnit != 0; }

    struct Prims {
        SHeaderPlatePrims plate;
        CPrimSprt portraits[2];
        CPrimFont names[2];
        SBattleGunzeiPlatePrims allyPlate;
        CPrimSprt allyIcon;
        CPrimSprt otherIcon;
        CPrimSprt playerIcon;
        // The wind's effect layer, drawn right after the window so that windows above cover it.
        CPrimEffectAfterUI after;
    } prims;
    CWindRect windRect;
    // The commanders' names as drawn, cut on a whole character: own, other, and spares.
    std::array<std::array<char, kNameBytes + 1>, 6> names{};
    CBattleToushiGaugeWin allyGauge;
    CBattleToushiGaugeWin otherGauge;
    CBattleToushiGaugeWin playerGauge;
    std::array<CBattleGunzeiInfoButai, 2> unitCounters;
    std::array<CBattleGunzeiInfoHeiryoku, 2> troopCounters;
    std::array<CBattleGunzeiInfoHeiryokuGauge, 2> troopGauges;
    std::array<float, 4> windAnchor{};
    std::int32_t windDirection = -1;
    std::int32_t windStrength = -1;
    std::uint8_t windSuppressed = 0;
    std::int32_t playerSide = -1;
    // The tactic under the mouse in the unit command list (-1 none), copied by the battle root.
    std::int32_t value = -1;
    std::uint8_t allySpirit = 0;
    std::uint8_t allyUnit = 0;

private:
    void UpdateAllyFlags();
    void UpdateHelpText() const;
    void UpdateWind();
    void UpdateValues();
    void RestartWind(int direction, int strength);
    void SetVisibleParts(bool on);
    void DrawSide(int side, bool own);
};

// The commander's full name cut to the name buffer on a whole character.
void CopyGunzeiCommanderName(std::array<char, CBattleGunzeiInfoWin::kNameBytes + 1>& out, const char* name);
// The battle counts as covered: its interface layers hidden, the dimming filter, a screen fade or
// the relationship screen showing.
[[nodiscard]] bool IsBattleCovered();
