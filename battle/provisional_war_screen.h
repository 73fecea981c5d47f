// Stand-in until the battle screen is built.
// The battle screen's windows, balloons, plates and markers as the battle root holds them. Until
// the battle screen lands each keeps the state the battle root sets and reads (open or not, the
// index it shows) and records its calls in the call log ("Class::Operation"), nothing is drawn.
// The battle scene window, which plays the cut-ins, is the one window created per battle.
#pragma once

#include <array>
#include <cstdint>

class CWarUnit;

// A battle window or balloon that opens and closes.
class CWarScreenWindow {
public:
    explicit CWarScreenWindow(const char* name) : name_(name) {}
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return open_ != 0; }
    [[nodiscard]] const char* Name() const { return name_; }
    // The window's screen rectangle (left, top, width, height); empty until the screen lays it out.
    std::array<std::int32_t, 4> rect{0, 0, 0, 0};

protected:
    void Record(const char* operation) const;

private:
    const char* name_;
    std::uint8_t open_ = 0;
};

class CBattleHeaderInfoWin : public CWarScreenWindow {
public:
    CBattleHeaderInfoWin() : CWarScreenWindow("CBattleHeaderInfoWin") {}
    // The battle's time control is paused.
    std::uint8_t pauseByte = 0;
    // The time control's speed (91 slow, 92 normal, 93 fast), whether its two speed buttons and
    // its two further buttons take clicks, and its pause counter.
    std::int32_t speedCode = 92;
    std::uint8_t speedButtonsEnabled = 1;
    std::uint8_t otherButtonsEnabled = 1;
    std::int32_t pauseCounter = 0;
    void SetSpeedMode(int code);
};

class CBattleGunzeiInfoWin : public CWarScreenWindow {
public:
    CBattleGunzeiInfoWin() : CWarScreenWindow("CBattleGunzeiInfoWin") {}
    std::int32_t value = 0;
};

class CBattleNinmuInfoWin : public CWarScreenWindow {
public:
    CBattleNinmuInfoWin() : CWarScreenWindow("CBattlePutSimplifiedNinmuInfoManager") {}
    void Refresh();
};

// The unit command list: the commands of one unit (its shown entries, each enabled or not) or
// the form for several units, the command and parameter the player chose (-1 until a choice),
// and the tactic entry under the mouse (-1 none).
class CBattleUnitCmdWindow : public CWarScreenWindow {
public:
    CBattleUnitCmdWindow() : CWarScreenWindow("CBattleUnitCmdWindow") {}
    void Layout();
    // Filled for the unit and opened; false (and closed) when the unit has no command.
    bool OpenForUnit(const CWarUnit* unit);
    // Opened in the form for several units (the commands of the first of them).
    void OpenForGroup(const CWarUnit* first);
    void CloseList();
    // The per-frame step while open.
    void Step();
    // The player chose command kind (and parameter, a tactic id for the tactics command).
    void Choose(int kind, int param = -1);
    // The point lies on the list (the list takes such clicks itself).
    [[nodiscard]] bool ContainsPoint(int x, int y) const;
    // The form used for several units.
    std::uint8_t multiForm = 0;
    std::array<std::int32_t, 2> counters{};
    std::int32_t value = 0;
    // The shown commands: kind and enabled flag, at most 25.
    std::array<std::int32_t, 25> kinds{};
    std::array<std::uint8_t, 25> enabled{};
    std::int32_t entryCount = 0;
    std::int32_t chosenCommand = -1;
    std::int32_t chosenParam = -1;
    std::int32_t hoverValue = -1;
};

// A balloon that shows one index (a unit, a camp, a gate part or a siege weapon); -1 none.
class CWarIndexBalloon : public CWarScreenWindow {
public:
    explicit CWarIndexBalloon(const char* name) : CWarScreenWindow(name) {}
    void Reset();
    std::int32_t index = -1;
    std::array<float, 4> point{0.0f, 0.0f, 0.0f, 1.0f};
};

// The box-selection rectangle (left, top, width, height on the screen).
class CBattleRectLineWin : public CWarScreenWindow {
public:
    CBattleRectLineWin() : CWarScreenWindow("CBattleRectLineWin") {}
    void Show(int left, int top, int width, int height);
    std::uint8_t dragging = 0;
};

// The unit set-up window of the deployment phase: its end byte (the player confirmed the end),
// its nothing-picked byte and whether its two buttons take clicks.
class CBattleButaiSetWin : public CWarScreenWindow {
public:
    CBattleButaiSetWin() : CWarScreenWindow("CBattleButaiSetWin") {}
    std::uint8_t endByte = 0;
    std::uint8_t nothingPicked = 1;
    std::uint8_t buttonsEnabled = 1;
};

// The 2-D effect animations: damage numbers over units, camps, gate parts and siege weapons.
class CBattleEffectAnimeUIManager : public CWarScreenWindow {
public:
    CBattleEffectAnimeUIManager() : CWarScreenWindow("CBattleEffectAnimeUIManager") {}
    // plate: 0 a unit (by its battle unit index), 1 camp, 2 siege weapon, 3 gate part.
    void ShowNumber(int plate, int index, int value);
    int shown = 0;
};

class CBattleCursorGuide : public CWarScreenWindow {
public:
    CBattleCursorGuide() : CWarScreenWindow("CBattleCursorGuide") {}
    void Refresh();
};

// The order arrows on the field.
class CBattleArrowMarker {
public:
    void Bind(int stageIndex);
    void ResetData();
    void Draw();
    int stageIndex = -1;
};

// The area lines: a quad batch and its line buffer.
class CBattleAreaLineManager {
public:
    CBattleAreaLineManager();
    void Init(int quads, int lines);
    // Registration with the effect context; false when it failed.
    bool Register();
    void Draw();
    std::array<std::uint8_t, 65536> lineBuffer;
    std::uint8_t registered = 0;
    std::uint8_t open = 0;
};

// The info plates of units, siege weapons, camps and gate parts, and the hover.
struct SWarInfoPlates {
    static constexpr int kUnitPlates = 48;
    static constexpr int kHeikiPlates = 25;
    static constexpr int kCampPlates = 8;
    static constexpr int kGatePlates = 4;
    std::array<std::int32_t, kCampPlates> campShown{};
    std::int32_t guideKind = 0;
    std::array<std::uint8_t, 8> guideBytes{1, 1, 1, 1, 1, 1, 1, 1};
    std::uint8_t flag = 0;
    // -1 none, 0 a unit plate, 1 a camp plate, 2 a siege-weapon plate, 3 a gate-part plate.
    std::int32_t hoveredKind = -1;
    std::int32_t hoveredIndex = -1;
    CWarUnit* hoveredUnit = nullptr;
    std::int32_t frameCounter = 0;
    // The hovered unit plate's entry is dropped.
    void DropHovered();
};

// The battle scene window: the cut-ins of the battle. One per battle, created by the root's
// preparation and destroyed by its clearing.
class CBattleSceneWin {
public:
    void RequestCutIn(int officer, int kind, int flag, int extra);
    // The cut-in shown; -1 none.
    std::int32_t cutIn = -1;
    std::array<std::int32_t, 2> request{-1, -1};
    std::uint8_t idle = 1;
    std::int32_t last = -1;
    // The last request (officer, kind).
    std::int32_t requestedOfficer = -1;
    std::int32_t requestedKind = -1;
};
[[nodiscard]] CBattleSceneWin* GetBattleSceneWin();
CBattleSceneWin* CreateBattleSceneWin();
void DestroyBattleSceneWin();

// The one-line narration.
class CBattleOneNarration : public CWarScreenWindow {
public:
    CBattleOneNarration() : CWarScreenWindow("CBattleOneNarration") {}
};


// The unit billboard set: cleared, and rebuilt with a scale.
void ClearUnitBillboards();
void RebuildUnitBillboards(float scale);
// The unit-figure drawing manager draws the battle (true) or the map (false).
void SetUnitFigureBattleDrawing(bool battle);
[[nodiscard]] bool IsUnitFigureBattleDrawing();

