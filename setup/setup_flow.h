// The start menu's new game and the choices that tools running the game without a player start
// their new games with.
#pragma once

#include <cstdint>

// A new game's random key: the low 16 bits of the system's tick counter.
[[nodiscard]] std::uint16_t DrawNewGameKey();
// The key of a new game: the one chosen (SetNewGameKey), else DrawNewGameKey.
[[nodiscard]] std::uint16_t ChooseNewGameKey();

// The start menu's new game (setup/new_game_setup.h): true when a game was started (or a loaded
// game is pending).
[[nodiscard]] bool RunNewGameSetup();

// What the plain new game of tools and tests (PlainNewGameScript) chooses: the scenario (0
// unless set) and the game's random key, 0-65535, or -1 (the default) for a key drawn from the
// ticks as every new game does. Out-of-range values are refused and leave the choice as it was.
bool SetSetupScenario(int scenario);
bool SetNewGameKey(int key);
[[nodiscard]] int GetSetupScenario();
[[nodiscard]] int GetNewGameKey();
