// The course of a match fought out without a scene: both sides' state, the rounds and what each
// round did, so that the duel's and the debate's automatic runs share one loop.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "events/match/match_rules.h"

// One side of an automatic match (side 0 the request's first officer).
struct SAutoMatchSide {
    int points = kMatchPoints;
    int spirit = 0;
    int support = 0;     // the supporter check's result of the current round
    int supporter = -1;  // who helped in the current round
    bool blocked = false;
    int own = -1;
    int opponent = -1;
    int experience = 0;
};

using AutoMatchSides = std::array<SAutoMatchSide, 2>;
using AutoMatchUsed = std::array<int, kMatchSupporterSlots>;

// The supporter check of one side before a round: the result (0 none, 1 twenty points, 2 one
// spirit) with the helper to the last argument (-1 none).
using AutoMatchSupport = std::function<int(const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* supporter)>;

// What one round did: both sides as they chose (after the supporters' help), their commands, the
// exchange's outcome, and both sides after it.
struct SAutoMatchRound {
    int round = 0;
    AutoMatchSides before{};
    std::array<int, 2> command{-1, -1};
    ExchangeOutcome outcome{};
    AutoMatchSides after{};
};

// Both sides at the start: full points, the skill's starting spirit, each officer noting the
// other as met.
[[nodiscard]] AutoMatchSides StartAutomaticMatch(int first, int second, bool duel);

struct DebateRequest;

// A debate's handicap: with a positive advantage the side that is not the advantaged officer
// (side B when side A is, else side A, as in the hall) starts with the request's reduced points.
void ApplyDebateAdvantage(AutoMatchSides& sides, const DebateRequest& request);

// The rounds from round 1 while both sides have points left, at most five; the result by points
// (0 or 1 the side with more, 2 even). Each round is appended to log when one is given.
[[nodiscard]] int FightAutomaticMatch(AutoMatchSides& sides, bool duel, const AutoMatchSupport& support,
                                      std::vector<SAutoMatchRound>* log = nullptr);
