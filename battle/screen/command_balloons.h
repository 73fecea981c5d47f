// The two hover balloons of the unit command list: the tactic balloon (a caption, the tactic's
// cost and its description) and the command balloon (the command's name and description). Both
// open hidden when a battle begins; the command list places, fills and shows one of them while the
// mouse rests on one of its rows and hides both otherwise. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBattleButai;

inline constexpr int kCmdBalloonWidth = 316;
inline constexpr int kCmdBalloonHeight = 84;

class CBattleTacticsBalloonInfo : public CCmnWindow {
public:
    // On layer 9 at (0, 0, 316, 84), its children laid out, no tactic, and hidden.
    void Open() override;
    void Draw() override;
    // The texts from the tactic id; empty for none.
    void Refresh();
    // Beside the hovered row at (x, y) on the screen.
    void PlaceAt(int px, int py);

    CWinCommonWin background;
    CCmnString description;
    CCmnString caption;
    CCmnString value;
    std::array<char, 256> valueText{};
    std::int32_t tactic = -1;
};

class CBattleCommandBalloonInfo : public CCmnWindow {
public:
    void Open() override;
    void Draw() override;
    // The texts from the command index (0-20) and the unit; empty outside that.
    void Refresh();
    void PlaceAt(int px, int py);

    CWinCommonWin background;
    CCmnString description;
    CCmnString title;
    std::int32_t command = -1;
    const CBattleButai* unit = nullptr;
};

// The balloon's top-left corner beside a row at (x, y): right of it unless that reaches the event
// log's column, and lifted so that it ends 32 below the row's top when it would leave the screen.
[[nodiscard]] SViewPoint PlaceCmdBalloon(int px, int py);
// The message that describes the command (0-20); 0 for another.
[[nodiscard]] int GetCmdBalloonMessage(int command);
// The value the tactic balloon shows for a cost byte: the cost capped at 200, in tens.
[[nodiscard]] int GetCmdBalloonCostValue(int cost);
