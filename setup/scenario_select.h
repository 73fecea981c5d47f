// The scenario selection of a new game.
#pragma once

// Runs the scenario selection and returns the chosen scenario number (0-99), or -1 when the
// player backed out.
[[nodiscard]] int RunScenarioSelect();
