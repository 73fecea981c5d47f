// The battle's other-information dialog: a plain window in the middle of the screen, run
// modally over the dimming filter by its runner and closed with a click or a right click. Main
// thread only.
#pragma once

#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window.h"

inline constexpr int kBattleOtherInfoWidth = 420;
inline constexpr int kBattleOtherInfoHeight = 240;

class CBattleOtherInfoWinBase : public CCmnWindow {
public:
    void Open() override;
    void Draw() override;
    // A right click anywhere, or a left click on the window: sound 2 and the window is the
    // decided control.
    void Input() override;
    // Passes frames until the window is decided (true) or the frame loop ends (false).
    bool RunLoop();

    SWinBack9 back;
};

using CBattleOtherInfoWin = CCmnAnimeWindowWithFilter<CBattleOtherInfoWinBase>;

// Builds the dialog on the stack, opens it, runs it over the filter and closes it; its loop's
// result.
bool RunBattleOtherInfoWin();
