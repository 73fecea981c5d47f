// The news of a match the player's officer won against a notable loser: the level of the news by
// the loser's standing, renown and ability, the officers who saw it, the message that tells it
// and the fame it spreads among those witnesses. Main thread only.
#pragma once

#include <vector>

// The level of the news (0-2), or -1 when the loser is not notable enough: prominent or renowned
// at 1000, 2000 or 3000 with the match's ability at 85, 90 or 95.
[[nodiscard]] int MatchNewsLevel(bool prominent, int renown, int ability);
// The witnesses: with a battle record the officers of both sides' units; else the officers of the
// winner's army when he marches in one, or every officer standing in his city when he is in one.
// Never the winner or the loser.
[[nodiscard]] std::vector<int> MatchNewsWitnesses(int winner, int loser, int battleRecord);
// Only when the winner is the player's officer and the loser's kind is not 6-9: message 13242
// (duel) or 13243 (debate) with the loser, the winner and the level, shown and waited for; then
// the fame goes to the witnesses.
void SpreadMatchNews(int winner, int loser, bool duel, int renownIndex, int battleRecord);
