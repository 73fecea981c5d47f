// The player at a coalition's confirmation on the map, for the headless driver: the real
// participation selection runs under a frame of his own, and once nothing animates he clicks its
// decline button and answers its question yes (told only: its one button), as a player who keeps
// his force out of every coalition. Main thread only.
#pragma once

// From now on every confirmation is answered so; the count of those answered (a dialog that
// does not end within its frame limit has its run ended and is not counted).
void DeclineCoalitionsThroughTheirDialog();
[[nodiscard]] int CoalitionDialogsAnswered();

// For --coalition, each day from its first until the player has been asked: the game is played
// at the easy level, where any force may be feared; on a day when the player's force and at
// least two others could march on a force, the one with the most such forces carries the mark
// of a broken agreement for the day and the coalition rule of the quarter month is run then, so
// that it may band them against it and invite the player. Says what it set and what came of it.
void StageCoalitionInvitation();
