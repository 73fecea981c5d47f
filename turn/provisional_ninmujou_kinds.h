// Provisional: the mission-letter kind table as the command rules read it. Until the letters'
// handlers are built it holds the reward values of each kind that the rules read.
#pragma once

// The first reward rate of the letter kind: 60 for the city-work kinds 0, 1, 2, 11 and 12;
// -1 (none) for the others.
[[nodiscard]] int GetNinmujouKindRewardRate(int letterKind);

// The first (entry 0) and second (entry 1) reward values of the letter kind as the previews of
// the commands read them; 0 for a kind without the entry.
[[nodiscard]] int GetNinmujouKindReward(int letterKind, int entry);
