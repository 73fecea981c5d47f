// The settlement of a duel's end (see duel_settle.h).
#include "events/match/duel_settle.h"

#include <cstddef>
#include <cstdint>

#include "battle/war_duels.h"
#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "events/match/match_entry.h"
#include "events/match/match_rules.h"
#include "rules/bonds.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/record_ids.h"

namespace {

constexpr int kDuelSettleInUnit = 4;
constexpr int kDuelSettleDeadState = 5;
constexpr std::size_t kDuelSettleNoDeathOption = 2;

// The unit the officer stands in, null when none.
CButai* DuelSettleUnitOf(const CBushou* officer) {
    // The officer's id field is read as a unit id only under location kind 4; under any other
    // kind, as for a null officer, the answer is null.
    return officer != nullptr && officer->GetLocationKind() == kDuelSettleInUnit ? FindButai(ReadGunzeiId(officer->gunzeiOrButaiId)) : nullptr;
}

// Another officer of the loser's unit stands by him through a bond.
bool DuelSettleUnitHoldsBond(const CButai* unit, int loser) {
    if (unit == nullptr) return false;
    // The loser sits in one of these three slots himself, so his own id is passed over along with
    // negative ones; a bond id of 0 already counts as a bond.
    for (unsigned n = 0; n < 3; ++n) {
        const int other = unit->GetBushouId(n);
        if (other >= 0 && other != loser && GetBushouKizunaIdById(static_cast<std::uint32_t>(other), static_cast<std::uint32_t>(loser)) >= 0)
            return true;
    }
    return false;
}

// The beaten officer of a field battle's duel may die, unless the game forbids deaths in battle,
// and else be taken by the winner's unit.
void DuelSettleFate(SDuelSettlement& s, int winner, int loser) {
    // Death is tried before capture, and a death ends the function, so killed and captured are
    // never both set. With the option on, killed stays false and only capture is left.
    if (GetGameData().state.option[kDuelSettleNoDeathOption] == 0) s.killed = TryKillDefeatedOfficer(winner, loser, true);
    if (s.killed) return;
    CButai* unit = DuelSettleUnitOf(FindBushou(winner));
    // A winner without a unit takes nobody. A loser without a unit has no companions to shield
    // him, since the bond check answers false for a null unit.
    if (unit != nullptr && !DuelSettleUnitHoldsBond(DuelSettleUnitOf(FindBushou(loser)), loser))
        s.captured = TryCaptureBushou(unit, loser, false, 0);
}

}  // namespace

SDuelSettlement SettleDuel(const DuelRequest& request, int firstPoints, int secondPoints) {
    SDuelSettlement s;
    s.points = {firstPoints, secondPoints};
    // With 40 points to 15 the result is 0, with 15 to 40 it is 1, and equal points give 2.
    s.result = firstPoints > secondPoints ? 0 : firstPoints < secondPoints ? 1 : 2;
    const std::array<int, 2> officers{request.first, request.second};
    const bool decided = s.result != 2;
    // The decided test must come before the points are indexed: an even result of 2 would make 1 -
    // result equal to -1. The fates are settled ahead of the loop below because the experience
    // reads them.
    if (request.fieldBattle != 0 && decided && s.points[static_cast<std::size_t>(1 - s.result)] == 0)
        DuelSettleFate(s, officers[static_cast<std::size_t>(s.result)], officers[static_cast<std::size_t>(1 - s.result)]);
    // The winner's first bonus when he took the loser, his second when the loser lies dead.
    for (std::size_t n = 0; n < 2; ++n) {
        // An officer who cannot be found keeps an experience of 0, while the other side is still
        // worked out.
        if (FindBushou(officers[n]) == nullptr) continue;
        const bool winner = static_cast<int>(n) == s.result;
        const CBushou* opponent = FindBushou(officers[1 - n]);
        SExperienceInput in;
        in.own = officers[n];
        in.opponent = officers[1 - n];
        in.ownPoints = s.points[n];
        in.opponentPoints = s.points[1 - n];
        in.bonusA = winner && s.captured;
        // This reads the opponent's state rather than the killed flag, so it depends on the
        // officer data as it stands after the fate was settled. In an even duel winner is false
        // for both sides and neither bonus is given.
        in.bonusB = winner && opponent != nullptr && opponent->state == kDuelSettleDeadState;
        in.duel = true;
        s.experience[n] = ComputeMatchExperience(in);
    }
    return s;
}

void ReportDuelSettlement(const DuelRequest& request, const SDuelSettlement& s) {
    if (request.fieldBattle == 0 || !IsWarRunning()) return;
    const bool decided = s.result != 2;
    // The index w puts the winner first in every pair below. With 10 points to 30 the result is 1,
    // so w is 1, the lead is 20 and experience[1] is passed first. An even duel uses w = 0 with a
    // lead of 0.
    const std::size_t w = decided ? static_cast<std::size_t>(s.result) : 0;
    const std::array<int, 2> officers{request.first, request.second};
    SetWarDuelResult(request.battleRecord, officers[w], officers[1 - w], decided ? s.points[w] - s.points[1 - w] : 0,
                     decided && s.points[1 - w] == 0, s.killed, s.captured, s.experience[w], s.experience[1 - w]);
}

void ApplyDuelSettlement(const DuelRequest& request, const SDuelSettlement& s, bool notice) {
    const std::array<int, 2> officers{request.first, request.second};
    const int ability = MatchAbility(true);
    for (std::size_t n = 0; n < 2; ++n) {
        CBushou* officer = FindBushou(officers[n]);
        if (officer == nullptr) continue;
        // The notice is decided for each officer separately, so the opponent's gain stays silent
        // unless he is a player's officer too.
        const bool tell = notice && IsPlayerBushou(static_cast<std::uint32_t>(officers[n]));
        ApplyAbilityExperience(officer, ability, s.experience[n], tell);
    }
    // An even duel brings no renown, and the test also keeps the index 1 - result from going
    // negative.
    if (s.result != 2)
        ApplyMatchRenown(officers[static_cast<std::size_t>(s.result)], officers[static_cast<std::size_t>(1 - s.result)], 1, true);
}
