// The two tests of the mission letters' request window that enable its command button for one
// target officer: the target stands in the player's officer's city, or the request lies
// elsewhere (an officer in another city, or a place). Both read the game records only.
#pragma once

// Officer a (1300 or more: none) in the player's officer's city.
[[nodiscard]] bool CanActOnRequestInCity(int a);
// Officer a (1300 or more: none) or place b (2500 or more: none) elsewhere.
[[nodiscard]] bool CanActOnRequestElsewhere(int a, int b);
