// The duel and the debate fought out without a scene: the computer chooses both sides' commands
// by the match rules and the consequences go to the officers' records at once.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "events/match/auto_match.h"
#include "events/match/duel_settle.h"
#include "events/match/match_entry.h"
#include "events/match/match_rules.h"
#include "rules/bonds.h"
#include "rules/bushou_skills.h"
#include "rules/record_ids.h"

namespace {

// Plays a duel or a debate as a loop of rounds over a two-entry state array in which side 0 is the
// request's first officer. The request's method fills the array with StartAutomaticMatch, lowers
// one side's points where an opening strike or a handicap applies, and passes it to
// FightAutomaticMatch with a lambda that looks for supporters. Each round writes points, spirit,
// support and the blocked flag back into the array, where the next round reads them. The
// reductions must come before the loop, which tests the points before round 1. The points left at
// the end decide the result and feed the settlement or the experience.
constexpr int kAutoMatchMetLimit = 1000;

// Both records must exist, or neither is changed. The limit applies to the officer being noted,
// not to the one who notes: with a = 5 and b = 1200, officer 5 does not note 1200, but 1200 notes
// 5.
void NoteMet(int a, int b) {
    CBushou* x = FindBushou(a);
    CBushou* y = FindBushou(b);
    if (x == nullptr || y == nullptr) return;
    if (b < kAutoMatchMetLimit) x->SetKnowsBushou(b, true);
    if (a < kAutoMatchMetLimit) y->SetKnowsBushou(a, true);
}

}  // namespace

AutoMatchSides StartAutomaticMatch(int first, int second, bool duel) {
    AutoMatchSides s{};
    s[0].own = first;
    s[0].opponent = second;
    s[1].own = second;
    s[1].opponent = first;
    for (SAutoMatchSide& side : s) side.spirit = GetStartingSpirit(side.own, duel);
    NoteMet(first, second);
    return s;
}

namespace {

void TakeSupport(SAutoMatchSide& side, int result, int supporter, AutoMatchUsed& used) {
    // Stored even when nobody helped, so that the last round's support does not carry over into
    // this round's choice and exchange.
    side.support = result;
    side.supporter = supporter;
    if (supporter < 0) return;
    // The helper takes the first free (-1) slot. With no slot free he still gives his help but is
    // not recorded.
    const auto empty = std::find(used.begin(), used.end(), -1);
    if (empty != used.end()) *empty = supporter;
    if (result == 1) side.points = std::min(kMatchPoints, side.points + 20);
    if (result == 2) side.spirit = std::min(kMatchSpiritMax, side.spirit + 1);
}

// known is the other side's command if it has already been chosen, else -1.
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

void PlayRound(AutoMatchSides& s, int round, bool duel, std::vector<SAutoMatchRound>* log) {
    SAutoMatchRound entry;
    entry.round = round;
    entry.before = s;
    // Side 0 chooses first and is given -1; side 1 is then given side 0's command. The order of
    // these two calls therefore matters.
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
        // A block lasts for one choice: ChoiceOf has read it above, it is cleared here, and only
        // the heavy blow below can set it for the next round. Clearing it after that step would
        // lose the new block.
        side.blocked = false;
        // Without a winner neither side pays for its command; with one, both pay. The floor at 0
        // comes before the gain: spirit 1, a cost of 2 and a gain of 1 leave 1, not 0.
        const int paid = out.winner < 0 ? side.spirit : std::max(0, side.spirit - g_MatchCommandCost[static_cast<std::size_t>(commands[n])]);
        side.spirit = std::min(paid + gains[n], kMatchSpiritMax);
    }
    if (out.winner >= 0) {
        SAutoMatchSide& loser = s[out.winner == 0 ? 1 : 0];
        loser.points = std::max(0, loser.points - out.damage);
        if (commands[static_cast<std::size_t>(out.winner)] == MATCH_HEAVY) loser.blocked = true;
    }
    if (log == nullptr) return;
    entry.command = commands;
    entry.outcome = out;
    entry.after = s;
    log->push_back(entry);
}

}  // namespace

void ApplyDebateAdvantage(AutoMatchSides& sides, const DebateRequest& request) {
    if (request.advantage <= 0) return;
    // An advantaged id that is not the first officer's, even one that matches neither officer,
    // puts the handicap on side 0.
    SAutoMatchSide& handicapped = sides[request.advantaged == request.first ? 1 : 0];
    handicapped.points = request.DisadvantagedStartPoints();
}

int FightAutomaticMatch(AutoMatchSides& s, bool duel, const AutoMatchSupport& support, std::vector<SAutoMatchRound>* log) {
    // One list serves both sides. Side 0 is checked first, so its helper is already listed when
    // side 1's check runs in the same round.
    AutoMatchUsed used;
    used.fill(-1);
    // A side that enters with 0 points ends the match before any round is played, and the result
    // then comes from the starting points.
    for (int round = 1; round <= kMatchRounds && s[0].points > 0 && s[1].points > 0; ++round) {
        if (round >= 2) {
            for (std::size_t n = 0; n < 2; ++n) {
                int supporter = -1;
                const int result = support(s[n], round, used, &supporter);
                TakeSupport(s[n], result, supporter, used);
            }
        }
        PlayRound(s, round, duel, log);
    }
    return s[0].points > s[1].points ? 0 : s[0].points < s[1].points ? 1 : 2;
}

namespace {

// Each side's experience after a debate.
void ComputeDebateExperience(AutoMatchSides& s) {
    for (std::size_t n = 0; n < 2; ++n) {
        s[n].experience = 0;
        // A side without a record keeps 0 experience.
        if (FindBushou(s[n].own) == nullptr) continue;
        SExperienceInput in;
        in.own = s[n].own;
        in.opponent = s[n].opponent;
        in.ownPoints = s[n].points;
        in.opponentPoints = s[1 - n].points;
        in.duel = false;
        s[n].experience = ComputeMatchExperience(in);
    }
}

// The experience goes to the match's ability, the renown to a winner; the result is recorded.
const MatchResult* FinishDebate(const AutoMatchSides& s, int result, MatchResult& record) {
    const int ability = MatchAbility(false);
    for (const SAutoMatchSide& side : s)
        if (CBushou* officer = FindBushou(side.own); officer != nullptr) ApplyAbilityExperience(officer, ability, side.experience, false);
    // An even result (2) must not reach this call, since it would index past the two sides.
    if (result != 2) ApplyMatchRenown(s[static_cast<std::size_t>(result)].own, s[static_cast<std::size_t>(1 - result)].own, 2, false);
    record = MatchResult{result, 1};
    // The record belongs to the caller, so the pointer stays good after this function returns.
    return &record;
}

}  // namespace

const MatchResult* DuelRequest::RunAutomaticDuel() const {
    // The copy of the last request tells also of a duel that was not shown.
    g_CurrentDuelRequest = *this;
    AutoMatchSides s = StartAutomaticMatch(first, second, true);
    int struck = 0;
    const int strike = GetOpeningStrike(first, second, &struck, oneBlow != 0);
    // struck is the index of the side that was hit. The strike is taken from full points, which
    // StartAutomaticMatch has just given; one of kMatchPoints or more leaves 0 and decides the
    // duel without a round.
    s[static_cast<std::size_t>(struck)].points = std::max(0, kMatchPoints - strike);
    const bool field = fieldBattle != 0;
    const int result = FightAutomaticMatch(s, true, [field](const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* out) {
        return CheckDuelBondSupport(side.own, side.opponent, round, side.points, side.spirit, field, used, out);
    });
    // The same settlement as a watched duel's.
    const SDuelSettlement settlement = SettleDuel(*this, s[0].points, s[1].points);
    ReportDuelSettlement(*this, settlement);
    ApplyDuelSettlement(*this, settlement, false);
    MatchResult& record = DuelMatchResult();
    record = MatchResult{result, 1};
    return &record;
}

const MatchResult* DebateRequest::RunAutomaticDebate() const {
    g_CurrentDebateRequest = *this;
    AutoMatchSides s = StartAutomaticMatch(first, second, false);
    // This overwrites the points, so it has to stand between the start and the first round.
    ApplyDebateAdvantage(s, *this);
    const bool mission = missionDebate != 0;
    const std::vector<CBushou*>* pool = supporters;
    const int party = parties[1];
    const int result = FightAutomaticMatch(s, false, [mission, pool, party](const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* out) {
        // The pool is drawn anew for each check: the mission's supporters and the second party
        // officer, without those who have no bond with the side.
        std::vector<CBushou*> candidates;
        // A copy, because the filter below erases entries and the request's own list must stay
        // whole for the next check.
        if (pool != nullptr) candidates = *pool;
        // Without a pool the party officer is not added either, and the candidates stay empty.
        if (CBushou* extra = FindBushou(party); pool != nullptr && extra != nullptr) candidates.push_back(extra);
        std::erase_if(candidates, [&side](const CBushou* c) {
            return c == nullptr || !HasBushouKizuna(c, FindBushou(side.own));
        });
        return CheckBondSupport(side.own, side.opponent, round, side.points, side.spirit, mission && pool != nullptr, candidates, used, out);
    });
    // Must come before FinishDebate, which hands out the experience stored here.
    ComputeDebateExperience(s);
    return FinishDebate(s, result, DebateMatchResult());
}
