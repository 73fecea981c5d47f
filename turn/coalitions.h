// The coalitions against the strongest force: in each quarter month the forces around a force
// that has grown far beyond the others (or one that broke faith) may band together for 25 months,
// the player's force asked when it is invited; every month the coalition's time runs down, and
// at its end the members that never fought the target pay for it.
#pragma once

void ProcessCoalitions();
void ProcessCoalitionTerm();

// For tests: whether a force can march on the target, in place of the road search of its cities
// (null restores the search).
using CoalitionReachFn = bool (*)(int forceId, int targetId);
void SetCoalitionReachForTests(CoalitionReachFn reach);
