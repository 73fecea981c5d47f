// Stand-in until the duel scene is built.
// The still backgrounds that scenes push over the map (a still picture behind the message window)
// and pop again: each push and pop goes to the still-background manager (ui/system/
// still_bg_win_mgr.h) when it exists, and is recorded for the tests of the scenes.
//
// Provisional: the cross-fade of the bond cut-ins and the player's status-change scene, until
// those scenes are built.
#pragma once

#include <string>
#include <vector>

void PushStillBackground(int still);
void PopStillBackground();
// A still background is on the stack.
[[nodiscard]] bool IsStillBackgroundShown();
// The background's cross-fade: running while a transition of some steps is under way; a started
// one ends at once (recorded "StillTransition <steps>"), and its restoring is recorded
// "StillTransitionRestore".
[[nodiscard]] bool IsStillInTransition();
void StartStillTransition(int steps);
void RestoreStillTransition();
// The status-change scene of the player's officer in the city (-1 none): it pushes a still
// background that the caller pops (recorded "StatusScene <city>").
void PlayPlayerStatusScene(int cityId);
// Empties the stack and the log.
void ResetProvisionalStills();

// The calls in order, as "Still 15", "StatusScene 3" and "PopStill".
[[nodiscard]] std::vector<std::string>& GetProvisionalStillLog();
