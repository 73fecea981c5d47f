// The month step of the rulers' court ranks: each ruler may climb one rank of the table as his
// influence grows, by the fixed rules of ranks 69, 56, 2 and 1 or to the next level. The supreme
// rank makes the ruler sovereign in his own right: his force takes a state title and the reigning
// sovereign is set aside. Promotions go into the history and are announced; the player sees the
// scenes of his own force's promotions and of every supreme rank.
#pragma once

#include <vector>

void ProcessRulerRanks();

// The scenes around a promotion, run in one presentation: the sound effects stop, the main-screen
// layers are hidden, the still backgrounds saved; afterwards they come back.
void RunRankScenes(const std::vector<int>& scenes);
