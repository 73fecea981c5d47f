// Provisional: the still backgrounds that scenes push over the map (a still picture behind the
// message window) and pop again. Until the still-background windows exist each push and pop is
// recorded for the tests.
#pragma once

#include <string>
#include <vector>

void PushStillBackground(int still);
void PopStillBackground();

// The calls in order, as "Still 15" and "PopStill".
[[nodiscard]] std::vector<std::string>& GetProvisionalStillLog();
