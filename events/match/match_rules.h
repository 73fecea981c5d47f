// The rules shared by the duel and the debate: two sides with 100 points and a little spirit meet
// in up to five rounds, each picking one of five commands; the pair decides who lands a blow, the
// points the other side loses and the spirit each gains. A duel reads war ability (1) and skill 17,
// a debate intelligence (2) and skill 7. Every draw is the seeded one of a day, so a reloaded game
// repeats the same match on the same day.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CBushou;

enum MATCH_COMMAND : int {
    MATCH_CHARGE = 0,   // no blow; +2 spirit; hit while charging takes half again
    MATCH_GUARD = 1,    // no blow; +1 spirit against QUICK or SPECIAL; a blow on it does at most 10 but from HEAVY
    MATCH_QUICK = 2,    // blow of strength 8
    MATCH_HEAVY = 3,    // blow of strength 10, blocks the side it hits for the next round
    MATCH_SPECIAL = 4,  // blow of strength 20, not while blocked
};
inline constexpr int kMatchCommandCount = 5;
inline constexpr std::array<int, kMatchCommandCount> g_MatchCommandCost{0, 0, 0, 1, 2};
inline constexpr int kMatchMaxCost = 2;
inline constexpr int kMatchRounds = 5;
inline constexpr int kMatchPoints = 100;
inline constexpr int kMatchSpiritMax = 10;
inline constexpr int kMatchSupporterSlots = 10;

// Who lands the blow of a round (row the first side's command, column the second's): -1 nobody,
// 0 the first side, 1 the second, 2 the tie rule.
inline constexpr int kMatchTie = 2;
inline constexpr std::array<std::array<int, kMatchCommandCount>, kMatchCommandCount> MATCH_EXCHANGE_TABLE{{
    {-1, -1, 1, 1, 1},
    {-1, -1, 1, 1, 1},
    {0, 0, kMatchTie, 0, 1},
    {0, 0, 1, kMatchTie, 1},
    {0, 0, 0, 0, kMatchTie},
}};

struct SExchangeInput {
    int round = 1;
    int first = -1;
    int second = -1;
    int firstCommand = 0;
    int secondCommand = 0;
    int firstSupport = 0;
    int secondSupport = 0;
    int firstPoints = kMatchPoints;
    int secondPoints = kMatchPoints;
    int firstSpirit = 0;
    int secondSpirit = 0;
    bool duel = true;
};

struct ExchangeOutcome {
    int winner = -1;  // -1 none, 0 the first side, 1 the second
    int damage = 0;   // to the side that was hit
    int firstGain = 0;
    int secondGain = 0;
    int last = -1;
};

struct MatchChoice {
    int round = 1;
    int own = -1;
    int opponent = -1;
    int ownSupport = 0;
    int opponentSupport = 0;
    int ownPoints = kMatchPoints;
    int opponentPoints = kMatchPoints;
    int ownSpirit = 0;
    int opponentSpirit = 0;
    int opponentCommand = -1;  // when already known
    bool duel = true;
    bool blocked = false;
    bool opponentBlocked = false;
    int stance = -1;  // -1 any command, 0 blows only, 1 no blows
};

struct SExperienceInput {
    int own = -1;
    int opponent = -1;
    int ownPoints = 0;
    int opponentPoints = 0;
    bool bonusA = false;
    bool bonusB = false;
    bool duel = true;
};

// The ability and the skill a match of the kind reads.
[[nodiscard]] inline constexpr int MatchAbility(bool duel) { return duel ? 1 : 2; }
[[nodiscard]] inline constexpr int MatchSkill(bool duel) { return duel ? 17 : 7; }

// Spirit at the start from the skill's level: 0 gives 0, 1-4 give 1, 5-8 give 2, more 3.
[[nodiscard]] int GetStartingSpirit(int officer, bool duel);
// Duel only: the points one side loses before the first round (100 ends it), that side's index
// to outSide.
[[nodiscard]] int GetOpeningStrike(int first, int second, int* outSide, bool oneBlow);
void ResolveMatchExchange(const SExchangeInput& in, ExchangeOutcome* out);
// The command of a side the computer plays.
[[nodiscard]] int ChooseMatchCommand(const MatchChoice& choice);
// The availability of each command for the side (step 1 of the choice, with its fallback).
[[nodiscard]] std::array<bool, kMatchCommandCount> GetAvailableMatchCommands(const MatchChoice& choice);
// A draw over the available commands of the list with their weights; the list's first command
// when nothing is available.
[[nodiscard]] int PickWeightedCommand(const MatchChoice& choice, const std::array<bool, kMatchCommandCount>& available,
                                      std::span<const std::array<int, 2>> weights);
// The first available answer to the opponent's known command, or -1.
[[nodiscard]] int PickCounterCommand(int opponentCommand, bool stronger, int spirit,
                                     const std::array<bool, kMatchCommandCount>& available);
// Help between rounds from an officer bonded to the side: 0 none, 1 restore 20 points, 2 one more
// spirit; the helper to outSupporter (-1 none). used holds the helpers of the match so far.
[[nodiscard]] int CheckDuelBondSupport(int own, int opponent, int round, int ownPoints, int ownSpirit, bool fieldBattle,
                                       std::span<const int> used, int* outSupporter);
// As the duel's check without the home city; candidates is the list to draw from when the flag
// asks for it (a mission debate), every officer otherwise.
[[nodiscard]] int CheckBondSupport(int own, int opponent, int round, int ownPoints, int ownSpirit, bool useCandidates,
                                   std::span<CBushou* const> candidates, std::span<const int> used, int* outSupporter);
// The experience a side gains, 1..100.
[[nodiscard]] int ComputeMatchExperience(const SExperienceInput& in);
// The winner's renown at the index (1 after duels, 2 after debates) rises by 50, or 40 when he is
// 20 or more abler than the loser.
void ApplyMatchRenown(int winner, int loser, int index, bool duel);
