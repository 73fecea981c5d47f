// The outcome of a decided battle applied to both sides of its battle record and to the armies
// that fought it. Main thread only.
#pragma once

class CBattlefield;

// Once per battle with the winning side (0 or 1); battleMode: the player fought it in the
// battle mode. A side of 2 or more does nothing.
void ResolveBattleSide(CBattlefield& battlefield, int winner, bool battleMode);

// What was resolved last, and how often (for the driver and the tests).
struct SBattleResolution {
    const CBattlefield* battlefield = nullptr;
    int winner = -1;
    bool battleMode = false;
    int count = 0;
    // Resolutions that ran the follow-up of the player's victory.
    int playerFollowUps = 0;
};
[[nodiscard]] const SBattleResolution& GetLastBattleResolution();
void ResetBattleResolutions();
