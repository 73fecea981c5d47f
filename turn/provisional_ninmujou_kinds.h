// Provisional: the mission-letter kind table as the command rules read it. Until the letters'
// handlers are built it holds only the first reward rate of each kind.
#pragma once

// The first reward rate of the letter kind: 60 for the city-work kinds 0, 1, 2, 11 and 12;
// -1 (none) for the others.
[[nodiscard]] int GetNinmujouKindRewardRate(int letterKind);
