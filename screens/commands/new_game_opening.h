// The opening of a new game on the map: an adviser tells the player's officer who he is in a
// short series of messages chosen by his post, the first help pages show, the computer handlers
// prepare his force once, a due council of his convocation letter runs, and the unlock for met
// officers is looked at. The strategy loop runs it once when a new game reaches the map; the
// government office's entry runs it while it is still pending. Main thread only.
#pragma once

class CBushou;

// The officer records the opening acts on, on its caller's stack.
struct SPlayerOpening {
    int playerId = -1;
    CBushou* player = nullptr;
    int adviserId = -1;
    CBushou* adviser = nullptr;
};

// The opening has not been played yet: a fresh game's play has started and nothing ended it.
[[nodiscard]] bool IsPlayerOpeningPending();
// The strategy loop's start of a new game: the layers shown; a hero-story game's start counter
// starts again. The opening is not left pending for play yet:
// the scripted players of the driver and the picture tour do not close its help pages.
void MarkPlayerOpeningPending(bool heroStoryGame);
// The music held, the opening flag set, the opening run. A serving officer not yet in his office leaves it pending for the office's entry.
void StartPlayerOpening();
// True when the opening ran to its end.
bool RunPlayerOpening();

// Its steps.
[[nodiscard]] bool CheckPlayerOpeningStart(SPlayerOpening& opening);
void PreparePlayerForcePlans(SPlayerOpening& opening);
void ChoosePlayerOpeningAdviser(SPlayerOpening& opening);
void ShowPlayerOpeningSpeech(SPlayerOpening& opening);
void ShowPlayerOpeningHelp(const SPlayerOpening& opening);
void FinishPlayerOpening(SPlayerOpening& opening);
