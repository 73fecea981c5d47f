// The automatic handing out of a force's free court ranks: the player's officer chooses first by
// his own preference (and hears the change announced), then the ranks go in list order to the
// first candidate of a sufficient merit class who meets the rank's kind.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CBushou;
class CRank;

// One entry per rank id 0-81: the officer it goes to, -1 none.
using KanshakuAssignment = std::array<std::int32_t, 82>;

// max(0, min(8, 9 - grade)).
[[nodiscard]] int GetRankClassBound(const CRank* rank);

// fresh: every rank anew, the player's officer first; otherwise only the ranks still free, from
// the candidates not yet in the table and without the ability conditions.
void AssignKanshakuRanksAuto(KanshakuAssignment& table, int granter, const std::vector<CRank*>& ranks,
                             const std::vector<CBushou*>& candidates, bool fresh);
