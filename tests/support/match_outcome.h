// For tests of the callers of duels and debates: the last match requests cleared and read, and
// two officers set so far apart in war and intelligence that the abler wins every match.
#pragma once

#include "data/bushou.h"
#include "events/match/match_entry.h"

namespace zorel::test {

inline void ClearMatchRequests() {
    g_CurrentDuelRequest = DuelRequest{};
    g_CurrentDebateRequest = DebateRequest{};
}

[[nodiscard]] inline bool NoMatchHeld() { return g_CurrentDuelRequest.first < 0 && g_CurrentDebateRequest.first < 0; }

inline void FavourInMatches(CBushou& winner, CBushou& loser) {
    for (const std::size_t a : {std::size_t{1}, std::size_t{2}}) {
        winner.ability[a] = 100;
        winner.baseAbility[a] = 100;
        loser.ability[a] = 1;
        loser.baseAbility[a] = 1;
    }
    // Skill in both kinds: the abler starts with spirit and hurts when he lands a blow.
    for (const std::size_t skill : {std::size_t{7}, std::size_t{17}}) {
        winner.skillLevel[skill] = 9;
        loser.skillLevel[skill] = 0;
    }
}

// One side alone: the abler at 100 in war and intelligence with skill 9 in both, the weaker at
// 1 without skill.
inline void MakeMatchAble(CBushou& o, bool able) {
    for (const std::size_t a : {std::size_t{1}, std::size_t{2}}) {
        o.ability[a] = able ? 100 : 1;
        o.baseAbility[a] = o.ability[a];
    }
    for (const std::size_t skill : {std::size_t{7}, std::size_t{17}}) o.skillLevel[skill] = able ? 9 : 0;
}

}  // namespace zorel::test
