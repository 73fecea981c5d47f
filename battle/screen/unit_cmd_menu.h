// The unit command menu of the battle: a vertical list of rows that opens beside the mouse on the
// player's command click. For one selected unit it holds the unit's commands, its tactics and the
// command kept at the bottom; for several selected units the two-row group menu. Hovering a row
// shows the tactic or command balloon and, when another unit of the player's side offers a bond
// assist, a one-line notice of it; clicking a row records the choice, which the battle input reads.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/war_command_entry.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

class CWarUnit;

inline constexpr int kUnitCmdRows = 324;
inline constexpr int kUnitCmdRowIdFirst = 1095;
inline constexpr int kUnitCmdTacticIdFirst = 1119;
inline constexpr int kUnitCmdBottomKind = 17;
inline constexpr int kUnitCmdTacticsKind = 21;
inline constexpr std::size_t kUnitCmdAssistBytes = 128;

// The command's name (kinds 0-24), a row of the system texts; empty for another kind.
[[nodiscard]] const char* GetWarCommandName(int kind);

// The assist part of the notice: the format text given the bond number, the assist kind's text and
// the value, when the format asks for exactly those (a number, a text, a number, in that order,
// each as %d or %s with at most a '-' and two width digits, and %% for a percent sign); any other
// format is copied as it stands. Written into out (at most outSize - 1 bytes, on a whole character).
void FormatAssistText(char* out, std::size_t outSize, const char* format, int number, const char* kindText, int value);

// Where the menu of the height stands for the anchor (a, b) on a screen of w x h (clamped to
// 1024-1920 x 720-1200): away from the right and bottom edges and the right-hand panel.
[[nodiscard]] SViewPoint PlaceUnitCmdMenu(int a, int b, int height, int screenWidth, int screenHeight);
// The height of a unit's menu with the listed kinds and tactics.
[[nodiscard]] int GetUnitCmdMenuHeight(const std::vector<SWarCommandEntry>& kinds, int tactics);

class CBattleCommandBackGroundCtrl : public CCmnControl {
public:
    void Draw() override;
    SGlassBackdrop9 back;
};

class CBattleCommandButton : public CStringButtonBase {
public:
    CBattleCommandButton();
    void Draw() override;
    CPrimStretch3 bar;
    CPrimStretch3 raisedBar;
};

class CBattleKizunaAssistInfo : public CCmnWindow {
public:
    // The assisting unit's leader, the bond number, the assist kind (1-3) and the value.
    void SetAssist(int officer, int number, int kind, int value);
    void ClearText() { text[0] = '\0'; }
    void Draw() override;

    std::array<char, kUnitCmdAssistBytes + 1> text{};
    SWinBack9 back;
    CPrimFont prim;
};

class CBattleUnitCmdListWindow : public CCmnWindow {
public:
    CBattleUnitCmdListWindow();
    void BuildUnitMenu(CWarUnit* unit, int a, int b);
    void BuildGroupMenu(int a, int b);
    void Update() override;
    void Close() override;
    // The row clicks: the clicked row's command, or its tactic with kind 21.
    void OnCommandClicked();
    void OnTacticClicked();
    // The choice of a row (also what a click on it records).
    void Choose(int kind, int tactic);

    CBattleCommandBackGroundCtrl background;
    std::array<CBattleCommandButton, kUnitCmdRows> rows;
    CBattleKizunaAssistInfo assist;
    std::int32_t rowCount = 0;
    std::int32_t cursor = -1;
    std::int32_t chosenKind = -1;
    std::int32_t chosenTactic = -1;
    std::int32_t hoveredTactic = -1;
    std::int32_t hoveredKind = -1;
    CWarUnit* unit = nullptr;
    // The unit's commands as its menu was built (the group menu's pair for the group).
    std::vector<SWarCommandEntry> commands;

private:
    void Place(int a, int b, int menuHeight);
    int AddRow(int id, const char* label, bool enabled, int top, bool tactic);
    void DetachRowsFrom(int first);
    void HideBalloons();
};

class CBattleUnitCmdWindow : public CCmnWindow {
public:
    CBattleUnitCmdWindow();
    // The menu of the unit beside the mouse; nothing while disabled or without a unit.
    void OpenForUnit(CWarUnit* unit);
    // The group menu beside the mouse; nothing while disabled.
    void Open() override;
    void Close() override;
    void Reset();

    // The battle input's use: open (either form), the per-frame update, the choice and the hover.
    [[nodiscard]] bool IsOpen() const { return open != 0; }
    [[nodiscard]] bool IsGroupMenu() const { return groupMenu != 0; }
    void Step() { list.Update(); }
    [[nodiscard]] int ChosenKind() const { return list.chosenKind; }
    [[nodiscard]] int ChosenTactic() const { return list.chosenTactic; }
    [[nodiscard]] int HoveredTactic() const { return list.hoveredTactic; }
    // The point lies on the open menu (the menu takes such clicks itself).
    [[nodiscard]] bool ContainsPoint(int px, int py) const;

    CBattleUnitCmdListWindow list;
    CWarUnit* unit = nullptr;
    std::uint8_t enabled = 1;
    std::uint8_t open = 0;
    std::uint8_t groupMenu = 0;
    std::int32_t anchorX = 0;
    std::int32_t anchorY = 0;
    // What the army window mirrors each frame: the tactic under the mouse, -1 none.
    std::int32_t value = -1;
};
