// The duel and the debate fought out without a scene: the computer chooses both sides' commands
// by the match rules and the consequences go to the officers' records at once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/war_duels.h"
#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "events/match/match_entry.h"
#include "events/match/match_rules.h"
#include "rules/bonds.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_skills.h"
#include "rules/record_ids.h"

namespace {

constexpr int kAutoMatchMetLimit = 1000;
constexpr int kAutoMatchInUnit = 4;
constexpr int kAutoMatchDeadState = 5;
constexpr std::size_t kAutoMatchNoDeathOption = 2;

struct SAutoMatchSide {
    int points = kMatchPoints;
    int spirit = 0;
    int support = 0;
    int supporter = -1;
    bool blocked = false;
    int own = -1;
    int opponent = -1;
    int experience = 0;
};

using AutoMatchSides = std::array<SAutoMatchSide, 2>;
using AutoMatchUsed = std::array<int, kMatchSupporterSlots>;

void NoteMet(int a, int b) {
    CBushou* x = FindBushou(a);
    CBushou* y = FindBushou(b);
    if (x == nullptr || y == nullptr) return;
    if (b < kAutoMatchMetLimit) x->SetKnowsBushou(b, true);
    if (a < kAutoMatchMetLimit) y->SetKnowsBushou(a, true);
}

AutoMatchSides StartSides(int first, int second, bool duel) {
    AutoMatchSides s{};
    s[0].own = first;
    s[0].opponent = second;
    s[1].own = second;
    s[1].opponent = first;
    for (SAutoMatchSide& side : s) side.spirit = GetStartingSpirit(side.own, duel);
    NoteMet(first, second);
    return s;
}

void TakeSupport(SAutoMatchSide& side, int result, int supporter, AutoMatchUsed& used) {
    side.support = result;
    side.supporter = supporter;
    if (supporter < 0) return;
    const auto empty = std::find(used.begin(), used.end(), -1);
    if (empty != used.end()) *empty = supporter;
    if (result == 1) side.points = std::min(kMatchPoints, side.points + 20);
    if (result == 2) side.spirit = std::min(kMatchSpiritMax, side.spirit + 1);
}

MatchChoice ChoiceOf(const SAutoMatchSide& me, const SAutoMatchSide& other, int round, int known, bool duel) {
    MatchChoice c;
    c.round = round;
    c.own = me.own;
    c.opponent = me.opponent;
    c.ownSupport = me.support;
    c.opponentSupport = other.support;
    c.ownPoints = me.points;
    c.opponentPoints = other.points;
    c.ownSpirit = me.spirit;
    c.opponentSpirit = other.spirit;
    c.opponentCommand = known;
    c.duel = duel;
    c.blocked = me.blocked;
    c.opponentBlocked = other.blocked;
    return c;
}

void PlayRound(AutoMatchSides& s, int round, bool duel) {
    const int a = ChooseMatchCommand(ChoiceOf(s[0], s[1], round, -1, duel));
    const int b = ChooseMatchCommand(ChoiceOf(s[1], s[0], round, a, duel));
    SExchangeInput in;
    in.round = round;
    in.first = s[0].own;
    in.second = s[1].own;
    in.firstCommand = a;
    in.secondCommand = b;
    in.firstSupport = s[0].support;
    in.secondSupport = s[1].support;
    in.firstPoints = s[0].points;
    in.secondPoints = s[1].points;
    in.firstSpirit = s[0].spirit;
    in.secondSpirit = s[1].spirit;
    in.duel = duel;
    ExchangeOutcome out;
    ResolveMatchExchange(in, &out);
    const std::array<int, 2> commands{a, b};
    const std::array<int, 2> gains{out.firstGain, out.secondGain};
    for (std::size_t n = 0; n < 2; ++n) {
        SAutoMatchSide& side = s[n];
        side.blocked = false;
        const int paid = out.winner < 0 ? side.spirit : std::max(0, side.spirit - g_MatchCommandCost[static_cast<std::size_t>(commands[n])]);
        side.spirit = std::min(paid + gains[n], kMatchSpiritMax);
    }
    if (out.winner >= 0) {
        SAutoMatchSide& loser = s[out.winner == 0 ? 1 : 0];
        loser.points = std::max(0, loser.points - out.damage);
        if (commands[static_cast<std::size_t>(out.winner)] == MATCH_HEAVY) loser.blocked = true;
    }
}

// Rounds while both sides have points; the result by points.
template <class Support>
int FightOut(AutoMatchSides& s, bool duel, Support support) {
    AutoMatchUsed used;
    used.fill(-1);
    for (int round = 1; round <= kMatchRounds && s[0].points > 0 && s[1].points > 0; ++round) {
        if (round >= 2) {
            for (std::size_t n = 0; n < 2; ++n) {
                int supporter = -1;
                const int result = support(s[n], round, used, &supporter);
                TakeSupport(s[n], result, supporter, used);
            }
        }
        PlayRound(s, round, duel);
    }
    return s[0].points > s[1].points ? 0 : s[0].points < s[1].points ? 1 : 2;
}

// What a duel inside a field battle did to the loser.
struct SAutoMatchFate {
    bool killed = false;
    bool captured = false;
};

// The unit the officer stands in, null when none.
CButai* AutoMatchUnitOf(const CBushou* officer) {
    return officer != nullptr && officer->GetLocationKind() == kAutoMatchInUnit ? FindButai(ReadGunzeiId(officer->gunzeiOrButaiId)) : nullptr;
}

// Another officer of the loser's unit stands by him through a bond.
bool AutoMatchUnitHoldsBond(const CButai* unit, int loser) {
    if (unit == nullptr) return false;
    for (unsigned n = 0; n < 3; ++n) {
        const int other = unit->GetBushouId(n);
        if (other >= 0 && other != loser && GetBushouKizunaIdById(static_cast<std::uint32_t>(other), static_cast<std::uint32_t>(loser)) >= 0)
            return true;
    }
    return false;
}

// The beaten officer of a field battle's duel may die, unless the game forbids deaths in battle,
// and else be taken by the winner's unit.
SAutoMatchFate DecideDefeatedFate(int winner, int loser) {
    SAutoMatchFate fate;
    if (GetGameData().state.option[kAutoMatchNoDeathOption] == 0) fate.killed = TryKillDefeatedOfficer(winner, loser, true);
    if (fate.killed) return fate;
    CButai* unit = AutoMatchUnitOf(FindBushou(winner));
    if (unit != nullptr && !AutoMatchUnitHoldsBond(AutoMatchUnitOf(FindBushou(loser)), loser))
        fate.captured = TryCaptureBushou(unit, loser, false, 0);
    return fate;
}

// Each side's experience; the winner's first bonus when he took the loser, his second when the
// loser lies dead.
void ComputeSidesExperience(AutoMatchSides& s, int result, bool duel, const SAutoMatchFate& fate) {
    for (std::size_t n = 0; n < 2; ++n) {
        s[n].experience = 0;
        if (FindBushou(s[n].own) == nullptr) continue;
        const bool winner = static_cast<int>(n) == result;
        const CBushou* opponent = FindBushou(s[n].opponent);
        SExperienceInput in;
        in.own = s[n].own;
        in.opponent = s[n].opponent;
        in.ownPoints = s[n].points;
        in.opponentPoints = s[1 - n].points;
        in.bonusA = duel && winner && fate.captured;
        in.bonusB = duel && winner && opponent != nullptr && opponent->state == kAutoMatchDeadState;
        in.duel = duel;
        s[n].experience = ComputeMatchExperience(in);
    }
}

// The experience goes to the match's ability, the renown to a winner; the result is recorded.
const MatchResult* FinishMatch(const AutoMatchSides& s, int result, bool duel, MatchResult& record) {
    const int ability = MatchAbility(duel);
    for (const SAutoMatchSide& side : s)
        if (CBushou* officer = FindBushou(side.own); officer != nullptr) ApplyAbilityExperience(officer, ability, side.experience, false);
    if (result != 2) ApplyMatchRenown(s[static_cast<std::size_t>(result)].own, s[static_cast<std::size_t>(1 - result)].own, duel ? 1 : 2, duel);
    record = MatchResult{result, 1};
    return &record;
}

}  // namespace

const MatchResult* DuelRequest::RunAutomaticDuel() const {
    // The copy of the last request tells also of a duel that was not shown.
    g_CurrentDuelRequest = *this;
    AutoMatchSides s = StartSides(first, second, true);
    int struck = 0;
    const int strike = GetOpeningStrike(first, second, &struck, oneBlow != 0);
    s[static_cast<std::size_t>(struck)].points = std::max(0, kMatchPoints - strike);
    const bool field = fieldBattle != 0;
    const int result = FightOut(s, true, [field](const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* out) {
        return CheckDuelBondSupport(side.own, side.opponent, round, side.points, side.spirit, field, used, out);
    });
    SAutoMatchFate fate;
    const bool decided = result != 2;
    const std::size_t w = decided ? static_cast<std::size_t>(result) : 0;
    const SAutoMatchSide& winner = s[w];
    const SAutoMatchSide& loser = s[1 - w];
    if (field && decided && loser.points == 0) fate = DecideDefeatedFate(winner.own, loser.own);
    ComputeSidesExperience(s, result, true, fate);
    // A duel inside a running battle leaves its outcome for the battle to apply.
    if (field && IsWarRunning()) {
        SetWarDuelResult(battleRecord, winner.own, loser.own, decided ? winner.points - loser.points : 0,
                         decided && loser.points == 0, fate.killed, fate.captured, winner.experience,
                         loser.experience);
    }
    return FinishMatch(s, result, true, DuelMatchResult());
}

const MatchResult* DebateRequest::RunAutomaticDebate() const {
    g_CurrentDebateRequest = *this;
    AutoMatchSides s = StartSides(first, second, false);
    if (advantage > 0) {
        for (SAutoMatchSide& side : s)
            if (side.own != advantaged) side.points = DisadvantagedStartPoints();
    }
    const bool mission = missionDebate != 0;
    const std::vector<CBushou*>* pool = supporters;
    const int party = parties[1];
    const int result = FightOut(s, false, [mission, pool, party](const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* out) {
        // The pool is drawn anew for each check: the mission's supporters and the second party
        // officer, without those who have no bond with the side.
        std::vector<CBushou*> candidates;
        if (pool != nullptr) candidates = *pool;
        if (CBushou* extra = FindBushou(party); pool != nullptr && extra != nullptr) candidates.push_back(extra);
        std::erase_if(candidates, [&side](const CBushou* c) {
            return c == nullptr || !HasBushouKizuna(c, FindBushou(side.own));
        });
        return CheckBondSupport(side.own, side.opponent, round, side.points, side.spirit, mission && pool != nullptr, candidates, used, out);
    });
    ComputeSidesExperience(s, result, false, SAutoMatchFate{});
    return FinishMatch(s, result, false, DebateMatchResult());
}
