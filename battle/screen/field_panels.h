// The four information panels on the right of the battle screen, below the system buttons: the
// unit panel (leader and officers with bond marks, morale, wounded, fighting values against their
// base values, the first tactic, troop kinds), the camp panel (title, icon, durability, capture
// bonus), the gate panel and the siege-weapon panel (title, durability). The battle root opens and
// closes them each frame from the plate manager's hover target and the selection. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "battle/screen/battle_gauges.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBattleButai;

inline constexpr int kPanelWidth = 186;
inline constexpr int kPanelTextBytes = 32;

// Text styles of the panels' values: plain, above the base value, below it.
inline constexpr int kPanelStyleLabel = 6;
inline constexpr int kPanelStyleValue = 7;
inline constexpr int kPanelStyleAbove = 10;
inline constexpr int kPanelStyleBelow = 11;
[[nodiscard]] constexpr int GetPanelValueStyle(int battleValue, int baseValue) {
    return battleValue > baseValue ? kPanelStyleAbove : battleValue < baseValue ? kPanelStyleBelow : kPanelStyleValue;
}

// The three-tier durability bar of a fraction: above 2/3 ((f - 2/3) x 3, 1, 1), above 1/3 (0,
// (f - 1/3) x 3, 1), else (0, 0, f x 3). A computed value outside 0-1 leaves that value as it was.
void SetThreeTierBar(float fraction, float values[3]);

// The level a siege-weapon panel names: 1 for level 0, else at most 3.
[[nodiscard]] constexpr int GetHeikiPanelLevel(int level) { return level == 0 ? 1 : level > 3 ? 3 : level; }

// The text with its first "%s" replaced by the value (the value after it when it has none), cut
// to the buffer on a whole character. The text is never read as a format: whatever else it holds
// is copied as it stands.
void InsertPanelValue(char* out, std::size_t size, const char* text, const char* value);

// The anchor of the panels: (screen width - 202, 72).
[[nodiscard]] SViewPoint GetFieldPanelAnchor();

// One text of a panel: the control and its 32-byte buffer.
struct SPanelText {
    CCmnString control;
    std::array<char, kPanelTextBytes> buffer{};
    // Copies the text, cut to the buffer on a whole character.
    void Set(const char* text, int style);
};

class CBattlePanelWin : public CCmnWindow {
public:
    void Open() override;
    void Relayout() override;
    // Hidden with no target.
    void Reset() {
        Close();
        target = -1;
    }
    [[nodiscard]] bool IsOpen() const { return visible != 0; }
    std::int32_t target = -1;

protected:
    void AttachAs(int panelLayer, int h);
    void PlaceText(SPanelText& text, int textId, const SViewRect& rect, bool right);
    std::int32_t height_ = 0;
};

class CBattleButaiBalloonInfoWin : public CBattlePanelWin {
public:
    static constexpr int kTexts = 27;
    void Attach();
    void Detach();
    void Close() override;
    void Update() override;
    // The unit record or none.
    void SetTarget(const CBattleButai* record);

    CBattleMenuBackGroundCtrl background;
    // The bond marks of the two present officers (kind 0 shown, 6 hidden), the troop kind's icon,
    // the morale gauge and the line above the troop kinds.
    std::array<CBattleKizunaIcon, 2> bonds{};
    CBattleHeikaIconWin troopIcon;
    CBattleShikiGaugeWin moraleGauge;
    CBattlePrtLineW separator;
    std::array<SPanelText, kTexts> texts{};
    std::array<std::uint8_t, 2> bondShown{};
    std::int32_t troopKind = -1;
    std::uint8_t ownSide = 0;
    float gaugeBase = 0.0f;
    float gaugeEffective = 0.0f;
    float gaugeFull = 1.0f;
    std::uint8_t gaugeOver = 0;
    std::int32_t tactic = -1;
};

class CBattleJinBalloonInfoWin : public CBattlePanelWin {
public:
    void Attach();
    void Detach();
    void Close() override;
    void Update() override;
    void SetTarget(int camp, const std::array<float, 4>& position);

    CBattleMenuBackGroundCtrl background;
    CBattleJinIconWin icon;
    std::array<SPanelText, 5> texts{};
    CCmnBarWin bar;
    // 0 held by the player's side, 1 by the other side, 2 neither.
    std::int32_t iconKind = 2;
    std::uint8_t mainCamp = 0;
    std::array<float, 4> position{};
};

// The gate panel and the siege-weapon panel: title, label and durability over the bar, on a
// balloon frame with the object's icon.
class CBattleObjectPanelWin : public CBattlePanelWin {
public:
    void Detach();
    void Close() override;
    // The frame over the panel and the icon, then the texts and the bar draw themselves.
    void Draw() override;
    std::array<SPanelText, 3> texts{};
    CCmnBarWin bar;
    CPrimStretch9 frame;
    CPrimSprt icon;

protected:
    void AttachObject(int titleWidth);
    // The icon's sprite (-1 none) and where it stands on the panel.
    [[nodiscard]] virtual int IconSprite() const = 0;
    [[nodiscard]] virtual SPrimPoint IconPlace() const = 0;
};

class CBattleGateBalloonInfoWin : public CBattleObjectPanelWin {
public:
    void Attach() { AttachObject(40); }
    void Update() override;

protected:
    // 1729 while the player's unit is on side 0 (the gates are the enemy's), else 1730.
    [[nodiscard]] int IconSprite() const override;
    [[nodiscard]] SPrimPoint IconPlace() const override { return {6.0f, 6.0f}; }
};

class CBattleHeikiBalloonInfoWin : public CBattleObjectPanelWin {
public:
    void Attach() { AttachObject(80); }
    void Update() override;

protected:
    // The weapon's kind and level icon, as on its plate.
    [[nodiscard]] int IconSprite() const override;
    [[nodiscard]] SPrimPoint IconPlace() const override { return {10.0f, 10.0f}; }
};
