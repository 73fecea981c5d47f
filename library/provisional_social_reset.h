// Stand-in until the relationship screen is built.
// The relationship screen turned back to the player's officer at a new game, until
// the screen is built. It only counts its runs.
#pragma once

void ResetSocialWndToPlayer();
[[nodiscard]] int& ResetSocialWndRuns();
