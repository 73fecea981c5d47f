// The match rules shared by the duel scene, the debate scene and the matches without a scene.
#include "events/match/match_rules.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

// Works out a match in numbers, without any scene: the starting spirit and opening strike, the
// result of each exchange, the command an officer picks, help from bonded officers, and the
// experience and renown afterwards. ChooseMatchCommand first asks GetAvailableMatchCommands what
// is allowed and then goes through a chain of rules in which the first that applies decides;
// ResolveMatchExchange turns the two commands into damage and spirit gains. The functions keep no
// state between calls. Their draws go through MatchDraw with keys such as officer ids, round and
// points, so changing a key changes which results vary together.
constexpr int kMatchRulesIdLimit = 1300;
constexpr int kMatchRulesBondLimit = 100;
constexpr std::size_t kMatchRulesDifficultyOption = 0;

using Available = std::array<bool, kMatchCommandCount>;
using Weights = std::array<int, 2>;

// The callers count on a result from 0 to n - 1, using it as an index or comparing it with a
// percentage, and must pass an n above 0.
int MatchDraw(int n, int k1, int k2, int k3) { return SeededRandom(n, 1, k1, k2, k3, 0, 0); }

bool MatchRulesValidId(int id) { return id >= 0 && id < kMatchRulesIdLimit; }

// An id outside 0-1299 counts as ability 0 and never reaches the cast, where a negative id would
// become a huge one.
int MatchAbilityOf(int id, bool duel) {
    return MatchRulesValidId(id) ? GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(id), MatchAbility(duel)) : 0;
}

int MatchSkillOf(int id, bool duel) {
    const CBushou* o = FindBushou(id);
    return o == nullptr ? 0 : GetBushouSkillValue(o, MatchSkill(duel));
}

// Gives 0-3, or -1 for a missing officer or a higher code. Callers must test for -1 before using
// it as an index.
int Temperament(int id) {
    const CBushou* o = FindBushou(id);
    return o != nullptr && o->profileCodeE <= 3 ? o->profileCodeE : -1;
}

// The inline picks: the same walk as PickWeightedCommand with keys of their own.
int PickWithKeys(const Available& available, std::span<const Weights> list, int fallback, int k1, int k2, int k3) {
    // Only available commands count towards the total, so the weights of the others fall away
    // instead of leaving gaps. With weights 3 and 1 both available, draws 0-2 take the first and 3
    // the second.
    int total = 0;
    for (const Weights& w : list)
        if (available[static_cast<std::size_t>(w[0])]) total += w[1];
    // Covers an empty choice, for which there is nothing to draw from. The fallback is returned
    // without a look at available.
    if (total <= 0) return fallback;
    const int r = MatchDraw(total, k1, k2, k3);
    int sum = 0;
    for (const Weights& w : list) {
        if (!available[static_cast<std::size_t>(w[0])]) continue;
        sum += w[1];
        if (sum > r) return w[0];
    }
    return fallback;
}

bool Has(const Available& a, int command) { return a[static_cast<std::size_t>(command)]; }

// A candidate helps the side when he is neither officer, serves (state 2 or 3), is bonded to the
// side and not to the opponent, has not helped yet and, when asked, shares the side's home city.
bool QualifiesAsSupporter(const CBushou& c, int own, int opponent, std::span<const int> used, const CBushou* sameCity) {
    const int id = c.id;
    if (id == own || id == opponent || (c.state != 2 && c.state != 3)) return false;
    const auto bonded = [id](int other) {
        const int k = GetBushouKizunaIdById(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(other));
        return k >= 0 && k < kMatchRulesBondLimit;
    };
    // A bond with the opponent rules the candidate out even when he is bonded to the side as well.
    if (bonded(opponent) || !bonded(own)) return false;
    if (std::find(used.begin(), used.end(), id) != used.end()) return false;
    // Sharing a home counts only for city ids below 60, so two officers with the same higher id do
    // not match.
    return sameCity == nullptr || (c.cityId < 60 && c.cityId == sameCity->cityId);
}

// Returns the kind of help: 1 for 5 draws in 100 below 50 points, 2 for 10 in 100 with spirit up
// to 9, else 0. At 40 points and spirit 4, draws of 30 and then 7 give 2. The first draw has no
// round among its keys, so it changes only with the supporter or the points.
int SupportFrom(int supporter, int own, int round, int ownPoints, int ownSpirit) {
    if (supporter < 0) return 0;
    if (ownPoints < 50 && MatchDraw(100, supporter, ownPoints, 0) < 5) return 1;
    if (ownSpirit <= 9) return MatchDraw(100, own, round, ownSpirit) < 10 ? 2 : 0;
    return 0;
}

int DrawSupporter(const std::vector<const CBushou*>& qualified, int own, int round, int ownPoints) {
    // Returning here also keeps MatchDraw from being asked for a number out of 0.
    if (qualified.empty()) return -1;
    const int n = MatchDraw(static_cast<int>(qualified.size()), own, round, ownPoints);
    return qualified[static_cast<std::size_t>(n)]->id;
}

}  // namespace

int GetStartingSpirit(int officer, bool duel) {
    const int level = MatchSkillOf(officer, duel);
    if (level <= 0) return 0;
    if (level <= 4) return 1;
    return level <= 8 ? 2 : 3;
}

// Returns the strength of the strike, 0 for none. outSide receives the place of the weaker
// officer, 1 when the first is the stronger, and stays 0 when there is no strike.
int GetOpeningStrike(int first, int second, int* outSide, bool oneBlow) {
    if (outSide != nullptr) *outSide = 0;
    if (!MatchRulesValidId(first) || !MatchRulesValidId(second)) return 0;
    const int a = MatchAbilityOf(first, true);
    const int b = MatchAbilityOf(second, true);
    if (a == b) return 0;
    const bool firstStronger = a > b;
    if (outSide != nullptr) *outSide = firstStronger ? 1 : 0;
    const int strong = firstStronger ? first : second;
    const int weak = firstStronger ? second : first;
    const int weakAbility = std::min(a, b);
    const int d = std::max(a, b) - weakAbility;
    if (oneBlow && d > 20) {
        // The chance in 100 that the stronger officer ends the match with one blow. Abilities 95
        // and 65 with equal skills give d = 30 and 20 + 10 * 80 / 30 = 46; each level of skill
        // ahead adds 3, and a weaker officer of 80 or more takes off 10.
        const int threshold = 3 * (MatchSkillOf(strong, true) - MatchSkillOf(weak, true)) - (weakAbility >= 80 ? 10 : 0) +
                              20 + (d - 20) * 80 / 30;
        if (MatchDraw(100, strong, weak, 0) < threshold) return kMatchPoints;
    }
    // An ordinary strike varies around the ability gap: a gap of 12 gives 2 to 21 before the
    // clamp, so 5 to 21 after it.
    return std::clamp(MatchDraw(20, strong, 0, 0) + d - 10, 5, 50);
}

void ResolveMatchExchange(const SExchangeInput& in, ExchangeOutcome* out) {
    *out = ExchangeOutcome{};
    const auto valid = [](int c) { return c >= 0 && c < kMatchCommandCount; };
    // An invalid command leaves the default outcome, without damage or gains.
    if (!valid(in.firstCommand) || !valid(in.secondCommand)) return;
    int winner = MATCH_EXCHANGE_TABLE[static_cast<std::size_t>(in.firstCommand)][static_cast<std::size_t>(in.secondCommand)];
    if (winner == kMatchTie) {
        const int a = MatchAbilityOf(in.first, in.duel);
        const int b = MatchAbilityOf(in.second, in.duel);
        // On a tie the higher ability wins, and only equal abilities leave it to a draw of 0 or 1.
        winner = a != b ? (a > b ? 0 : 1) : MatchDraw(2, in.first, in.second, in.round);
    }
    out->winner = winner;
    if (winner >= 0) {
        const int winnerId = winner == 0 ? in.first : in.second;
        const int loserId = winner == 0 ? in.second : in.first;
        const int winnerCommand = winner == 0 ? in.firstCommand : in.secondCommand;
        const int loserCommand = winner == 0 ? in.secondCommand : in.firstCommand;
        const int w = GetBushouEffectiveAbility(FindBushou(winnerId), MatchAbility(in.duel), true);
        const int l = GetBushouEffectiveAbility(FindBushou(loserId), MatchAbility(in.duel), true);
        const int base = winnerCommand == MATCH_QUICK ? 8 : winnerCommand == MATCH_HEAVY ? 10 : winnerCommand == MATCH_SPECIAL ? 20 : 0;
        // Integer division throughout. Abilities 90 against 70 give f = 4, so a winning QUICK has
        // strength 4 * 8 * 90 / 100 = 28, and skill 3 makes the damage 34. A winner who used
        // CHARGE or GUARD has base 0 and deals only the skill part.
        const int f = std::clamp((w - l) / 5, 2, 6);
        const int strength = f * base * w / 100;
        int damage = 2 * MatchSkillOf(winnerId, in.duel) + strength;
        // In the same example a loser caught in CHARGE takes 14 more, 48 in all.
        if (loserCommand == MATCH_CHARGE) damage += strength * 50 / 100;
        // GUARD holds the damage to 10 except against HEAVY. ChooseMatchCommand builds on this cap
        // when it protects a lead of more than 10.
        if (loserCommand == MATCH_GUARD && winnerCommand != MATCH_HEAVY) damage = std::min(damage, 10);
        out->damage = std::min(damage, kMatchPoints);
    }
    // Spirit is gained for the command itself, whoever won: 2 for CHARGE, and 1 for GUARD only
    // when it met QUICK or SPECIAL.
    const auto gain = [](int own, int other) {
        if (own == MATCH_CHARGE) return 2;
        return own == MATCH_GUARD && (other == MATCH_QUICK || other == MATCH_SPECIAL) ? 1 : 0;
    };
    out->firstGain = gain(in.firstCommand, in.secondCommand);
    out->secondGain = gain(in.secondCommand, in.firstCommand);
}

Available GetAvailableMatchCommands(const MatchChoice& c) {
    const int own = MatchAbilityOf(c.own, c.duel);
    const int opp = MatchAbilityOf(c.opponent, c.duel);
    const bool equal = own == opp;
    // Stance 1 leaves only CHARGE and GUARD, stance 0 only the three strikes, and -1 allows both
    // groups.
    const bool mayRest = c.stance == 1 || c.stance == -1;
    const bool mayStrike = c.stance == 0 || c.stance == -1;
    Available a{};
    // Charging ends once the spirit covers the highest cost in every round left: with two rounds
    // to come it must be below twice kMatchMaxCost.
    a[MATCH_CHARGE] = c.round < kMatchRounds && !c.opponentBlocked && c.ownSpirit < (kMatchRounds - c.round) * kMatchMaxCost && mayRest;
    // In the last round GUARD is open only to a side more than 10 points ahead.
    a[MATCH_GUARD] = (c.round < kMatchRounds || c.ownPoints - c.opponentPoints > 10) && !c.blocked && mayRest;
    a[MATCH_QUICK] = !(c.opponentCommand == MATCH_QUICK && equal) && mayStrike;
    // HEAVY is for the side that trails by more than 10 points. Like the other strikes, it may not
    // repeat the opponent's known command between officers of equal ability.
    a[MATCH_HEAVY] = c.ownSpirit >= 1 && !(c.opponentCommand == MATCH_HEAVY && equal) && c.round < kMatchRounds &&
                     c.opponentPoints - c.ownPoints > 10 && mayStrike;
    a[MATCH_SPECIAL] = c.ownSpirit >= 2 && !c.blocked && !(c.opponentCommand == MATCH_SPECIAL && equal) && mayStrike;
    // At least one command is thus always available, which the final pick in ChooseMatchCommand
    // relies on.
    if (std::none_of(a.begin(), a.end(), [](bool x) { return x; })) a[c.stance == 1 ? MATCH_CHARGE : MATCH_QUICK] = true;
    return a;
}

int PickWeightedCommand(const MatchChoice& c, const Available& available, std::span<const Weights> weights) {
    // The first entry of the list is also its fallback, so the order of a list matters as well as
    // its weights.
    if (weights.empty()) return MATCH_QUICK;
    return PickWithKeys(available, weights, weights.front()[0], c.round, c.own, c.opponent);
}

int PickCounterCommand(int opponentCommand, bool stronger, int spirit, const Available& available) {
    using L = std::array<int, kMatchCommandCount>;
    // Each list holds command values in order of preference, and the first available one is taken.
    // All five commands are in every list, so -1 comes back only for an unknown opponent command
    // or when nothing is available.
    L list{};
    switch (opponentCommand) {
    case MATCH_CHARGE: list = spirit >= 3 ? L{4, 3, 2, 0, 1} : L{4, 2, 0, 3, 1}; break;
    case MATCH_GUARD: list = spirit >= 3 ? L{3, 0, 2, 1, 4} : L{0, 2, 3, 1, 4}; break;
    case MATCH_QUICK: list = stronger ? L{4, 2, 1, 3, 0} : L{4, 1, 2, 3, 0}; break;
    case MATCH_HEAVY: list = stronger && spirit >= 3 ? L{3, 2, 4, 0, 1} : stronger ? L{2, 4, 3, 0, 1} : L{2, 4, 1, 0, 3}; break;
    case MATCH_SPECIAL: list = stronger ? L{4, 1, 2, 3, 0} : L{1, 2, 3, 4, 0}; break;
    default: return -1;
    }
    for (const int command : list)
        if (available[static_cast<std::size_t>(command)]) return command;
    return -1;
}

int ChooseMatchCommand(const MatchChoice& c) {
    const Available a = GetAvailableMatchCommands(c);
    const int own = MatchAbilityOf(c.own, c.duel);
    const int opp = MatchAbilityOf(c.opponent, c.duel);
    const int p = Temperament(c.own);
    const int lead = c.ownPoints - c.opponentPoints;
    const auto pick = [&](std::initializer_list<Weights> list) {
        return PickWeightedCommand(c, a, std::span<const Weights>(list.begin(), list.size()));
    };
    // Reading the player's command on the harder levels.
    if (c.opponentCommand >= 0 && c.opponent >= 0 && c.opponent == GetPlayerBushouId()) {
        // Level 1 reads the player's command on 10 draws in 100, level 2 on 20, any other level
        // never. The counter is chosen among the available commands, and -1 lets the ordinary
        // rules go on.
        const int level = GetGameData().state.option[kMatchRulesDifficultyOption];
        const int r = MatchDraw(100, c.own, c.opponent, c.round);
        if ((level == 1 && r < 10) || (level == 2 && r < 20)) {
            const int counter = PickCounterCommand(c.opponentCommand, own > opp, c.ownSpirit, a);
            if (counter != -1) return counter;
        }
    }
    if (c.round == kMatchRounds) {
        // SPECIAL needs 2 spirit, so an opponent with less cannot answer with it.
        if (Has(a, MATCH_SPECIAL) && lead > 0 && (c.opponentSpirit < 2 || own > opp)) return MATCH_SPECIAL;
        // An opponent without spirit cannot use HEAVY, and any other strike does at most 10 to a
        // GUARD, so a lead above 10 lasts to the end.
        if (Has(a, MATCH_GUARD) && lead > 10 && c.opponentSpirit < 1) return MATCH_GUARD;
        const bool calm = p == 0 || p == 1;
        if (Has(a, MATCH_GUARD) && Has(a, MATCH_SPECIAL) && lead > 10 && calm) {
            // GUARD is taken four times in five.
            const Weights list[] = {{MATCH_GUARD, 4}, {MATCH_SPECIAL, 1}};
            return PickWithKeys(a, list, MATCH_GUARD, 5, c.own, c.opponent);
        }
        if (Has(a, MATCH_GUARD) && Has(a, MATCH_QUICK) && lead > 10 && calm) {
            const Weights list[] = {{MATCH_GUARD, 4}, {MATCH_QUICK, 1}};
            return PickWithKeys(a, list, MATCH_GUARD, 5, c.own, c.opponent);
        }
        if (Has(a, MATCH_HEAVY) && Has(a, MATCH_SPECIAL)) return pick({{MATCH_SPECIAL, 4}, {MATCH_HEAVY, 1}});
        if (Has(a, MATCH_QUICK) && Has(a, MATCH_HEAVY)) return pick({{MATCH_QUICK, 2}, {MATCH_HEAVY, 3}});
    }
    // A blocked side can use neither GUARD nor SPECIAL, so striking carries less risk here. Where
    // GUARD is in a list but not available to this side, its weight drops out and the strike is
    // certain.
    if (c.opponentBlocked) {
        if (Has(a, MATCH_SPECIAL) && (c.opponentSpirit < 2 || own > opp)) return MATCH_SPECIAL;
        if (Has(a, MATCH_QUICK) && !Has(a, MATCH_SPECIAL) && c.opponentSpirit < 2 && own > opp) return MATCH_QUICK;
        if (Has(a, MATCH_SPECIAL)) {
            const Weights list[] = {{MATCH_SPECIAL, 2}, {MATCH_GUARD, 1}};
            return PickWithKeys(a, list, MATCH_SPECIAL, c.round, c.own, c.opponent);
        }
        if (Has(a, MATCH_QUICK)) return pick({{MATCH_QUICK, 1}, {MATCH_GUARD, 2}});
    }
    // An unknown temperament uses the first column of the thresholds, but it is treated
    // differently further down.
    const std::size_t t = p < 0 ? 0 : static_cast<std::size_t>(p);
    const auto draw = [&c](int k) { return MatchDraw(100, c.round, c.own, k); };
    const int r1 = draw(1);
    // r1 serves this test and the next, so the two are not independent chances. For temperament 2
    // in round 1 with SPECIAL available, 0-39 takes SPECIAL here, 40-49 goes to the weighted pick
    // below, and higher draws go on.
    if (Has(a, MATCH_SPECIAL) && r1 < std::array{10, 20, 40, 75}[t]) return MATCH_SPECIAL;
    if (c.round == 1 && (Has(a, MATCH_SPECIAL) || Has(a, MATCH_QUICK)) && r1 < std::array{10, 20, 50, 70}[t]) {
        const Weights list[] = {{MATCH_SPECIAL, 3}, {MATCH_QUICK, 1}};
        return PickWithKeys(a, list, MATCH_SPECIAL, c.round, c.own, c.opponent);
    }
    // This and the later steps each use a draw key of their own, so failing one test says nothing
    // about the next.
    if (Has(a, MATCH_HEAVY) && draw(2) < std::array{85, 80, 70, 50}[t]) return MATCH_HEAVY;
    const bool mayRest = Has(a, MATCH_CHARGE) || Has(a, MATCH_GUARD);
    // Low spirit favours resting, with CHARGE three times as likely as GUARD when both are open.
    if (mayRest && c.ownSpirit < 3 && draw(3) < std::array{85, 70, 50, 30}[t]) return pick({{MATCH_GUARD, 1}, {MATCH_CHARGE, 3}});
    if ((Has(a, MATCH_QUICK) || Has(a, MATCH_SPECIAL)) && c.opponentSpirit >= 3 && draw(4) < std::array{50, 75, 30, 10}[t])
        return pick({{MATCH_QUICK, 1}, {MATCH_SPECIAL, 1}});
    // With an unknown temperament the threshold is 0, which no draw is below, so this step is
    // skipped.
    if (mayRest && c.ownSpirit < 2 && draw(5) < (p < 0 ? 0 : std::array{70, 60, 40, 40}[t]))
        return pick({{MATCH_GUARD, 1}, {MATCH_CHARGE, 4}});
    using W5 = std::array<int, kMatchCommandCount>;  // QUICK, HEAVY, SPECIAL, GUARD, CHARGE
    constexpr std::array<W5, 4> kWeights{W5{4, 2, 3, 5, 1}, W5{2, 4, 4, 2, 4}, W5{3, 3, 5, 1, 3}, W5{3, 2, 4, 1, 1}};
    // An unknown temperament takes the last row here, not the first. For temperament 0 with only
    // QUICK and GUARD available the weights are 4 and 5, so QUICK comes up 4 times in 9.
    const W5& w = kWeights[p < 0 ? 3 : t];
    return pick({{MATCH_QUICK, w[0]}, {MATCH_HEAVY, w[1]}, {MATCH_SPECIAL, w[2]}, {MATCH_GUARD, w[3]}, {MATCH_CHARGE, w[4]}});
}

int CheckDuelBondSupport(int own, int opponent, int round, int ownPoints, int ownSpirit, bool fieldBattle,
                         std::span<const int> used, int* outSupporter) {
    *outSupporter = -1;
    const CBushou* self = FindBushou(own);
    if (self == nullptr) return 0;
    std::vector<const CBushou*> qualified;
    const CGame& game = GetGameData();
    if (fieldBattle) {
        // In a field battle only officers of his own unit can help, wherever their home is. The
        // search ends at the first unit that holds him, and if none does nobody qualifies.
        for (const CButai& unit : game.butais) {
            bool mine = false;
            for (unsigned n = 0; n < 3; ++n) mine = mine || unit.GetBushouId(n) == own;
            if (!mine) continue;
            for (unsigned n = 0; n < 3; ++n) {
                const CBushou* c = FindBushou(unit.GetBushouId(n));
                if (c != nullptr && QualifiesAsSupporter(*c, own, opponent, used, nullptr)) qualified.push_back(c);
            }
            break;
        }
    } else {
        // Outside a field battle self is passed along, which limits the helpers to officers with
        // the same home city.
        for (const CBushou& c : game.bushous)
            if (QualifiesAsSupporter(c, own, opponent, used, self)) qualified.push_back(&c);
    }
    *outSupporter = DrawSupporter(qualified, own, round, ownPoints);
    // outSupporter may name an officer even when the result is 0, so the return value alone tells
    // whether he helps.
    return SupportFrom(*outSupporter, own, round, ownPoints, ownSpirit);
}

int CheckBondSupport(int own, int opponent, int round, int ownPoints, int ownSpirit, bool useCandidates,
                     std::span<CBushou* const> candidates, std::span<const int> used, int* outSupporter) {
    *outSupporter = -1;
    if (FindBushou(own) == nullptr) return 0;
    std::vector<const CBushou*> qualified;
    // The given candidates replace the search through all officers, and null entries are passed
    // over. Neither way asks for a shared home city.
    if (useCandidates) {
        for (const CBushou* c : candidates)
            if (c != nullptr && QualifiesAsSupporter(*c, own, opponent, used, nullptr)) qualified.push_back(c);
    } else {
        for (const CBushou& c : GetGameData().bushous)
            if (QualifiesAsSupporter(c, own, opponent, used, nullptr)) qualified.push_back(&c);
    }
    *outSupporter = DrawSupporter(qualified, own, round, ownPoints);
    return SupportFrom(*outSupporter, own, round, ownPoints, ownSpirit);
}

int ComputeMatchExperience(const SExperienceInput& in) {
    const int base = in.ownPoints > in.opponentPoints ? 100 : in.ownPoints < in.opponentPoints ? 20 : 50;
    // Twice the ability by which the opponent is stronger, and 1 against an equal or weaker one.
    const int m = std::max(1, 2 * (MatchAbilityOf(in.opponent, in.duel) - MatchAbilityOf(in.own, in.duel)));
    const int o = std::max(0, (in.ownPoints - in.opponentPoints) * 5 / 100);
    const int bonus = (in.bonusA ? 10 : 0) + (in.bonusB ? 10 : 0);
    // A win by 80 to 40 with ability 70 against 85 and one bonus gives (10 + 2 + 30) * 100 / 100 =
    // 42, then 1 or 2 more. The added 1 means that even a lost match gives some experience.
    return std::min(100, (bonus + o + m) * base / 100 + MatchDraw(2, in.own, in.opponent, 0) + 1);
}

void ApplyMatchRenown(int winner, int loser, int index, bool duel) {
    CBushou* w = FindBushou(winner);
    const CBushou* l = FindBushou(loser);
    if (w == nullptr || l == nullptr || (l->kind >= 6 && l->kind <= 8)) return;
    const int gap = MatchAbilityOf(winner, duel) - MatchAbilityOf(loser, duel);
    // Beating someone 20 or more below the winner's ability earns 40 instead of 50; a stronger
    // loser gives a negative gap and so the full 50.
    static_cast<void>(w->AddRepute(index, gap < 20 ? 50 : 40));
}
