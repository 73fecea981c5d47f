// Stand-in for the new-game opening of the player's officer (the adviser's speech, the first help
// pages, the force's first plans), which the government office's entry runs while it is still
// pending. Until it is built the opening shows nothing: it ends as its every exit does, with its
// flag and the music hold cleared, and reports that it did not run to its end. Main thread only.
#pragma once

// The opening has not been played yet: a fresh game's play has started and nothing ended it.
[[nodiscard]] bool IsPlayerOpeningPending();
// False: the opening did not run to its end (so the office's entry checks go on).
bool RunPlayerOpening();
