// More forces for the month steps of the forces: each a ruler who leads its one corps and
// governs its one city, and readers of what the player was told and what the history kept.
#pragma once

#include <string>

#include "data/game.h"
#include "rules/history.h"
#include "tests/rules/test_world.h"

namespace zorel::test {

// Force f with corps c, city x and the ruler r (who leads the corps and governs the city).
inline CForce& AddRuledForce(TestWorld& world, int f, int c, int x, int r) {
    CForce& force = world.AddForce(f);
    world.AddCorps(c, f);
    world.AddCity(x, c);
    world.AddServing(r, c, x);
    world.MakeRuler(f, r);
    world.MakeGundanLeader(c, r);
    world.MakeTaishu(x, r);
    return force;
}

// The text of the n-th newest history entry; empty when there is none.
inline std::string HistoryText(const CGame& game, int n = 0) {
    const int i = GetJishouIndex(n);
    if (i < 0) return {};
    return std::string(game.jishous[static_cast<std::size_t>(i)].text.data());
}

}  // namespace zorel::test
