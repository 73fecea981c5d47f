// The hero-story scenarios: which scenario numbers are hero-story ones, and the hero-story
// scenario being played.
#pragma once

// Scenarios 50-99 are hero-story scenarios.
[[nodiscard]] bool IsHeroScenario(int scenario);
// A hero-story game is being played.
[[nodiscard]] bool IsCurrentHeroScenario();
// The number when it is a hero-story scenario, else -1.
void SetCurrentHeroScenario(int scenario);
[[nodiscard]] int GetCurrentHeroScenario();
