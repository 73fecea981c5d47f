// The last step of starting a game, once the scenario is read and the player has chosen his
// officer: the random key, the two-sided family and sworn ties, who knows whom, the removals and
// random placements of the new-game options, the player record, the opening merit, the scripted
// opening ties of the story and the runtime lists.
#pragma once

#include <array>
#include <cstdint>

class CBushou;

void PrepareNewGame(int playerBushouId);

// The merit an officer starts with in the force: 0 for its ruler; a serving officer with
// keepClass keeps the threshold of his rank class; otherwise the largest of the class that
// five times his achievement counter reaches, 3000 for a bond with the force's ruler and 10000
// when that bond is of kind 3-6, 20 or 26. 0-60000.
[[nodiscard]] int GetBushouStartKouseki(const CBushou* officer, int forceId, bool keepClass);

// The scripted opening ties: a group's officers are story-locked, and each owner is offered the
// listed ids in his story-tie slots.
struct OpeningTie {
    std::int16_t owner;
    std::array<std::int16_t, 4> ids;  // -1 ends the list
};
struct OpeningTieGroup {
    std::array<std::int16_t, 9> locked;  // -1 ends the list
    std::array<OpeningTie, 5> ties;      // owner -1 ends the list
};
// Group A (story flag 5 clear) and group B (story flag 45 set, 46 clear).
[[nodiscard]] const OpeningTieGroup& GetOpeningTieGroup(int group);
