// The hero-story scenarios: which scenario numbers are hero-story ones, and the hero-story
// scenario being played.
#pragma once

// Scenarios 50-95 are hero-story scenarios.
[[nodiscard]] bool IsHeroScenario(int scenario);
// A hero-story game is being played.
[[nodiscard]] bool IsCurrentHeroScenario();
// Clears the pending hero-story scenario, then makes the number the pending one when it is a
// hero-story scenario (so -1 leaves none). Returns whether it was one.
bool SetCurrentHeroScenario(int scenario);
[[nodiscard]] int GetCurrentHeroScenario();
