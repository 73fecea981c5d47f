// Stand-in until the duels and debates are built.
// The one-on-one contests of the events, a debate and a duel between two officers.
// Until the contest scenes exist each answers from a script that a test sets (0 the first
// officer wins; an empty script answers 1, he loses) and records the pair.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "events/match/match_entry.h"

// Set while the duel scene, and while the debate scene, is shown (the scenes' frames set and clear
// them); the shadows reach farther then.
extern bool g_DuelSceneActive;
extern bool g_DebateSceneActive;

[[nodiscard]] int StartDebate(int officer, int opponent);
[[nodiscard]] int StartDuel(int officer, int opponent);
// Result 0 the first officer won, 1 lost, 2 undecided; not valid when the duel was left (a scripted
// value below 0).
struct DuelResult {
    int result = 1;
    bool valid = true;
};
// Result 2, not valid, and nothing shown once quitting was asked or the strategy loop leaves play.
[[nodiscard]] DuelResult StartDuel(const DuelRequest& request);
// Result 0 the first officer won, 1 lost, 2 undecided; not valid when the debate was left (a
// scripted value below 0).
struct DebateResult {
    int result = 1;
    bool valid = true;
};
// As StartDuel when quitting or leaving.
[[nodiscard]] DebateResult StartDebate(const DebateRequest& request);
// The debate settled without being shown: from the same script, undecided and valid when it is
// empty.
[[nodiscard]] DebateResult RunDebateAuto(const DebateRequest& request);
// The debate requests made, in order.
[[nodiscard]] std::vector<DebateRequest>& GetProvisionalDebateRequests();
void SetContestResults(std::vector<int> results);
// Records the contest (kind, officer) and takes the next scripted result, whenEmpty when the
// script has run out.
[[nodiscard]] int TakeScriptedContest(int kind, int officer, int whenEmpty);
// The contests run, as (1 debate, 2 duel, 3 unseen debate or 4 negotiation, officer).
[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalContests();
