// The player at a coalition's confirmation on the map, for the headless driver: the real
// participation selection runs under a frame of his own, and once nothing animates he clicks its
// decline button and answers its question yes (told only: its one button), as a player who keeps
// his force out of every coalition. Main thread only.
#pragma once

// From now on every confirmation is answered so; the count of those answered (a dialog that
// does not end within its frame limit has its run ended and is not counted).
void DeclineCoalitionsThroughTheirDialog();
[[nodiscard]] int CoalitionDialogsAnswered();
