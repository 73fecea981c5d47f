// Provisional: the still backgrounds that scenes push over the map (a still picture behind the
// message window) and pop again. Until the still-background windows exist each push and pop is
// recorded for the tests.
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
