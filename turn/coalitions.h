// The coalitions against the strongest force: in each quarter month the forces around a force
// that has grown far beyond the others (or one that broke faith) may band together for 25 months,
// the player's force asked when it is invited; every month the coalition's time runs down, and
// at its end the members that never fought the target pay for it.
#pragma once

#include <vector>

void ProcessCoalitions();
// The forces that would band against the force t at a quarter month, unsorted: each ruled one
// not allied, not bound to t's ruler nor (but for the player) on close terms with him, at odds
// with t and able to march on it; the player's force only when he rules it or is its first key
// retainer. Empty for a force without ruler.
[[nodiscard]] std::vector<int> ListCoalitionMembersAgainst(int t);
void ProcessCoalitionTerm();

// For tests: whether a force can march on the target, in place of the road search of its cities
// (null restores the search).
using CoalitionReachFn = bool (*)(int forceId, int targetId);
void SetCoalitionReachForTests(CoalitionReachFn reach);
