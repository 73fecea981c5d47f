// The plates over the battle field: one small window on layer 2 per unit on the screen, per camp,
// per gate part and per siege weapon, standing at the screen point of what it describes. A plate
// shows its thing's state at a glance; its invisible hover area is how the mouse points at that
// thing, and a click on it names the thing to the battle root. The plate manager owns them all
// (field_plate_manager.h); the unit-plate layout gives each unit plate its unit and point every
// frame (war_view_settings.h). Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/damage_numbers.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/battle_painters.h"
#include "ui/toolkit/window.h"

class CWarUnit;

inline constexpr int kFieldPlateLayer = 2;
inline constexpr int kFieldPlateNumbers = 40;
// A tactic id at or above this means no tactic target is being chosen.
inline constexpr int kFieldPlateNoTactic = 300;

// The unit plate's styles as the camera's distance chooses them.
enum FieldPlateStyle : std::int32_t { kPlateCompact = 0, kPlateMedium = 1, kPlateFull = 2 };

// The style of a unit plate: full while the unit is marked, pointed at or selected or the setting
// asks for full plates; else far zoom compact, middle zoom medium, neither near nor nearest medium,
// otherwise full.
[[nodiscard]] constexpr FieldPlateStyle SelectFieldPlateStyle(bool forcedFull, bool far, bool middle, bool nearOrNearest) {
    if (forcedFull) return kPlateFull;
    if (far) return kPlateCompact;
    if (middle || !nearOrNearest) return kPlateMedium;
    return kPlateFull;
}

// The action progress a unit plate shows over its face, by the unit's AI state and its three
// action timers: state 28 the first / 480, 29 the second / 480, 15 the third / 960 (/ 480 when the
// second troop kind is 19); 0 otherwise.
[[nodiscard]] float GetFieldPlateProgress(int aiState, const std::array<int, 3>& timers, int secondTroopKind);

// The mark over a unit plate (sprite 1757 + mark), -1 none: 0 a target of a shown mission, 2
// waiting with the first timer at 0, 3 in AI state 28, 1 in AI state 15, 4 the special flag.
[[nodiscard]] int GetFieldPlateMark(bool missionTarget, bool waiting, int firstTimer, int aiState, bool special);

// The speech plate's width for a text of so many bytes (two a character).
[[nodiscard]] constexpr float GetSpeechPlateWidth(int textBytes) { return static_cast<float>((textBytes / 2 - 2) * 20 + 60); }

// The morale gauge's three fractions.
struct SFieldPlateGauge {
    float base = 0.0f;
    float effective = 0.0f;
    float full = 1.0f;
    std::uint8_t over = 0;
};
// base morale (0-20000; above 10000 the over mark and 10000), effective morale and full scale
// (each capped 10000) to the gauge: base / full scale (at most 1), effective / 10000, scale / 10000.
[[nodiscard]] SFieldPlateGauge MakeFieldPlateGauge(int baseMorale, int effectiveMorale, int fullScale);

// The invisible hover area of a plate: hit when visible and the point lies inside its absolute
// rectangle, edges included; its click handler names the plate's thing.
class CBattleOverlapCtrl : public CCmnControl {};

// The speech line of a unit plate.
struct SBattleSerifuPlate {
    std::array<char, 128> text{};
    std::int32_t style = 7;
    std::int32_t colour = 7;
    std::uint8_t visible = 0;
    CPrimStretch3 plate;
    CPrimFont font;
    // Copies the text, cut on a whole character.
    void SetText(const char* from, int textStyle, int plateColour);
    [[nodiscard]] float Width() const;
};

class CBattleButaiInfoPlateWin : public CCmnWindow {
public:
    static constexpr int kSize = 58;

    // At battle start: everything placed and the plate hidden without a unit.
    void Attach(bool fullStyleSetting);
    void Detach();
    // Opens unless a tactic target is being chosen.
    void Open() override;
    void Close() override;
    void Relayout() override;
    void Update() override;
    void Draw() override;
    // From the layout each frame.
    void SetUnit(CWarUnit* shown);
    void SetPoint(const std::array<float, 4>& point);
    void OnClick();
    void RefreshFace();
    // The style the plate draws in this frame.
    [[nodiscard]] FieldPlateStyle CurrentStyle() const;
    // Fills the values of the plate from its unit (the draw's steps before the prims).
    void RefreshValues();

    CBattleOverlapCtrl hoverArea;
    CWarUnit* unit = nullptr;
    std::array<float, 4> point{};
    SBattleSerifuPlate speech;
    // 0 the player commands the unit, 1 other side or no player unit, 2 own side computer-led, 3
    // selected.
    std::int32_t backState = 0;
    std::uint8_t highlighted = 0;
    std::uint8_t cursorShown = 0;
    std::uint8_t cursorSelected = 0;
    std::int32_t faceId = -1;
    std::uint32_t tint = 0xFFFFFFFFu;
    std::uint8_t tacticReady = 0;
    float progress = 0.0f;
    std::int32_t troops = 0;
    SFieldPlateGauge gauge;
    std::int32_t troopKind = -1;
    std::uint8_t ownSide = 1;
    std::int32_t mark = -1;
    FieldPlateStyle style = kPlateFull;
    std::uint8_t isOpen = 0;
    std::uint8_t lineFlag = 0;
    std::uint8_t fullStyle = 1;
    std::uint8_t faceTintTactic = 0;
    [[nodiscard]] const CPrimSprt& NumberBase() const { return numberBase_; }
    [[nodiscard]] const CPrimSprt& TroopKindIcon() const { return icon_; }

private:
    SBattleUnitBackPrims back_;
    SBattleDouinFacePrims face_;
    CPrimSprt cursor_;
    CPrimSprt numberBase_;
    std::array<CPrimSprt, 5> digits_{};
    SShikiGaugePrims gaugePrims_;
    CPrimSprt icon_;
    CPrimSprt markPrim_;
};

// What the camp, gate and siege-weapon plates share: the durability gauge fraction, the 40 rising
// numbers, the hover area and the highlight.
class CBattleObjectPlateWin : public CCmnWindow {
public:
    void Update() override;
    void DrawPass() override {}
    void Relayout() override {
        x = 0;
        y = 0;
    }
    // Hides the plate.
    void Close() override;
    // Takes the hover area off its layer and closes the window.
    void Detach();
    [[nodiscard]] bool IsHit(int mx, int my) const { return IsVisible() && hoverArea.HitTest(mx, my); }

    std::int32_t index = -1;
    std::uint8_t sideFlag = 1;
    std::uint8_t highlight = 0;
    float durability = 0.0f;
    std::array<float, 4> point{};
    CBattleOverlapCtrl hoverArea;

protected:
    void AttachAs(int w, int h, int hoverId);
    // The durability gauge and the rising numbers, oldest first.
    void DrawGaugeAndNumbers(const SPrimPoint& at);
    virtual void StepNumbers() = 0;
    virtual void DrawNumbers() = 0;
    SShikiGaugePrims gaugePrims_;
};

// An object plate with its 40 number controls of one kind, each centred on the plate.
template <class Number>
class TNumberPlateWin : public CBattleObjectPlateWin {
public:
    std::array<Number, kFieldPlateNumbers> numbers{};

protected:
    void AttachNumbered(int w, int h, int hoverId) {
        AttachAs(w, h, hoverId);
        for (Number& n : numbers) {
            n.parent = this;
            n.x = w / 2;
            n.y = 0;
            n.width = w;
            n.height = h;
            n.value = 0;
            n.counter = 0;
        }
    }
    void StepNumbers() override {
        for (Number& n : numbers) n.Update();
    }
    void DrawNumbers() override { DrawRisingNumbers(numbers); }
};

class CBattleJinInfoPlateWin : public TNumberPlateWin<CBattleJinDamage> {
public:
    void Attach();
    void Draw() override;
    void OnClick();
    std::uint8_t mainCamp = 0;
    std::int32_t captureLevel = 0;
    std::int32_t capturePercent = 0;

private:
    // The plate's group of prims, queued as one range in this order.
    struct SGroupPrims {
        SBattleJinPlatePrims plate;
        CPrimSprt icon;
        CPrimSprt bar;
        CPrimSprt level;
        CPrimSprt glow;
        CPrimSprt mark;
    };
    SGroupPrims group_;
};

// The gate and siege-weapon plates: the side's plate sprite, an icon and the highlight.
class CBattleSmallPlateWin : public TNumberPlateWin<CBattleDamage> {
protected:
    // The plate, the icon (none for a negative sprite) and the highlight, queued.
    void DrawSmallPlate(const SPrimPoint& at, int iconSprite);
    // The plate's group of prims, queued as one range in this order; only a gate shows the mark.
    struct SGroupPrims {
        CPrimStretch3 plate;
        CPrimSprt icon;
        CPrimSprt glow;
        CPrimSprt mark;
    };
    SGroupPrims group_;
};

class CBattleGateInfoPlateWin : public CBattleSmallPlateWin {
public:
    void Attach();
    void Draw() override;
    void OnClick();
};

class CBattleHeikiInfoPlateWin : public CBattleSmallPlateWin {
public:
    void Attach();
    void Draw() override;
    void OnClick();
    std::int32_t troopKind = -1;
    std::int32_t level = 0;
};

// The plate sprite of a gate or siege-weapon plate: 1735 for side flag 0, 1734 otherwise.
[[nodiscard]] constexpr int GetObjectPlateSprite(int sideFlag) { return sideFlag == 0 ? 1735 : 1734; }
