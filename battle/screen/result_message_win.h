// The officers' remarks after a field battle: opened in one of seven modes, the window plays one
// short exchange in the frame's message window (praise, the reward, the player's place, the merit
// gained) and marks itself shown. It draws nothing itself. Main thread only.
#pragma once

#include <cstdint>

#include "ui/toolkit/window.h"

inline constexpr int kResultMessageWinLayer = 7;
// The gold the leading officer hands the player in mode 0.
inline constexpr int kResultMessageGold = 300;

class CBattleResultMessageWin : public CCmnWindow {
public:
    CBattleResultMessageWin() { layer = kResultMessageWinLayer; }
    void Input() override;
    void Close() override;
    // Mode 0-6 with its officers A and B and the number N (the place or the merit).
    void OpenMode(int mode, int a, int b, int n);
    // The mode's steps, each waiting for the player; the shown flag set after.
    void ShowMessage();

    std::int32_t mode = -1;
    std::int32_t officerA = -1;
    std::int32_t officerB = -1;
    std::int32_t number = 0;
    std::uint8_t shown = 0;
};
