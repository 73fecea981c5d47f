// How a duel's end is settled, the same whether the player watched it or it was fought out at
// once: in a field battle the beaten officer may die, unless the game forbids it, or else be
// taken by the winner's unit; each side's experience follows from the points and those two
// fates; the battle hears the outcome; the experience goes to war ability and the renown to the
// winner.
#pragma once

#include <array>

struct DuelRequest;

struct SDuelSettlement {
    int result = 2;  // 0 the first side won, 1 the second, 2 even
    std::array<int, 2> points{};
    bool killed = false;
    bool captured = false;
    std::array<int, 2> experience{};  // the first side's, the second's
};

// The winner's and the loser's fate (a field battle's duel that a side ended with no points) and
// each side's experience, from the final points.
[[nodiscard]] SDuelSettlement SettleDuel(const DuelRequest& request, int firstPoints, int secondPoints);
// A field battle's duel, while the battle runs, leaves its outcome for the battle to apply: the
// winner and the loser (the first and the second officer when even), the lead, whether the loser
// had no points left, the two fates and the experience, the winner's first.
void ReportDuelSettlement(const DuelRequest& request, const SDuelSettlement& settlement);
// Each side's experience to its war ability (the notice for the player's officer when asked),
// the winner's renown.
void ApplyDuelSettlement(const DuelRequest& request, const SDuelSettlement& settlement, bool notice);
