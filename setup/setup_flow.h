// The setup flow's new game until the new-game set-up exists: the start menu's "new game" starts
// scenario 0 (or the one chosen below) with the first playable officer as the player.
//
// Provisional: the scenario and officer choices come with the new-game set-up, which replaces
// RunNewGameSetup and the helpers below.
#pragma once

#include <cstdint>

// The first officer (lowest id) who is in play: free (state 2) or serving a force (state 3);
// -1 when there is none.
[[nodiscard]] int FindFirstPlayableBushou();

// A new game's random key: the low 16 bits of the system's tick counter.
[[nodiscard]] std::uint16_t DrawNewGameKey();
// The key of a new game: the one chosen (SetNewGameKey), else DrawNewGameKey.
[[nodiscard]] std::uint16_t ChooseNewGameKey();

// A new game of scenario n with the first playable officer as the player; false when the
// scenario's tables cannot be read or no officer can be played.
[[nodiscard]] bool StartSetupGame(int scenario);

// The start menu's new game: true when a game was started (or a loaded game is pending).
[[nodiscard]] bool RunNewGameSetup();

// For tests: puts the choice below back to its defaults.
void ResetSetupFlow();

// What the setup flow's new games start with, for tools that run the game without a player: the
// scenario (0 unless set) and the game's random key, 0-65535, or -1 (the default) for a key drawn
// from the ticks as every new game does. StartSetupGame uses the key; the flow uses
// both. Out-of-range values are refused and leave the choice as it was.
bool SetSetupScenario(int scenario);
bool SetNewGameKey(int key);
[[nodiscard]] int GetSetupScenario();
[[nodiscard]] int GetNewGameKey();
