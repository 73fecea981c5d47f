// Provisional: the relationship screen opened on one officer from the officers' notices. Until
// the screen exists each opening is recorded (officer and mode) for the tests and returns at once.
#pragma once

#include <utility>
#include <vector>

// Centres the screen on the officer in the mode (1 word sent, 2 a standing relation begins).
void OpenSocialWndOnBushou(int officerId, int mode);
// Runs the screen opened last until the player leaves it.
void RunSocialWnd();

[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalSocialWndLog();
