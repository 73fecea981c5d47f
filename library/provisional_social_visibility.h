// Stand-in until the relationship screen is built.
// Whether the relationship screen stands open over the set-up, and the byte that
// tells it (and the information lists) that the player is choosing his officer, until the screen
// is built. A test opens and closes the screen by hand.
#pragma once

#include <cstdint>

[[nodiscard]] bool IsSocialWndVisible();
void SetSocialWndVisible(bool on);

// Set while the player-selection dialog is open.
extern std::uint8_t g_PlayerSelectionOpen;
