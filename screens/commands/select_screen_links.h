// What the map-target selection windows hand the map screen while they are open: the selection's
// button set, its second control and its key guide, and the flag that the selection's modal pick
// runs. Main thread only.
#pragma once

class CCmnControl;
class CKeyGuideString;
class CStrategyWinMgr;

// The three the screen keeps for the selection (null forgets them).
void KeepSelectionControls(CStrategyWinMgr& screen, CCmnControl* buttonSet, CCmnControl* second,
                           CKeyGuideString* guide);
[[nodiscard]] CCmnControl* GetSelectionButtonSet(const CStrategyWinMgr& screen);
[[nodiscard]] CCmnControl* GetSelectionSecondControl(const CStrategyWinMgr& screen);
[[nodiscard]] CKeyGuideString* GetSelectionKeyGuide(const CStrategyWinMgr& screen);

void SetSelectionRunning(CStrategyWinMgr& screen, bool on);
[[nodiscard]] bool IsSelectionRunning(const CStrategyWinMgr& screen);
