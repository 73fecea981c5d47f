// Provisional: the one-on-one contests of the events, a debate and a duel between two officers.
// Until the contest scenes exist each answers from a script that a test sets (0 the first
// officer wins; an empty script answers 1, he loses) and records the pair.
#pragma once

#include <utility>
#include <vector>

[[nodiscard]] int StartDebate(int officer, int opponent);
[[nodiscard]] int StartDuel(int officer, int opponent);
void SetContestResults(std::vector<int> results);
// The contests run, as (1 debate or 2 duel, officer).
[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalContests();
