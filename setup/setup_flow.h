// The setup flow until the title and set-up screens exist: it goes on with a saved game that is
// waiting to be restored, and otherwise starts a new game of scenario 0 with the first playable
// officer as the player.
//
// Provisional: the title screen, the scenario and officer choices and the options come with the
// set-up screens, which replace this.
#pragma once

// The first officer (lowest id) who is in play: free (state 2) or serving a force (state 3);
// -1 when there is none.
[[nodiscard]] int FindFirstPlayableBushou();

// A new game of scenario n with the first playable officer as the player; false when the
// scenario's tables cannot be read or no officer can be played.
[[nodiscard]] bool StartSetupGame(int scenario);

// For tests: forgets the failures in a row.
void ResetSetupFlow();
