// Stand-in until the duel and debate scenes are built.
// What is left of the contests the scenes will run: the flags the scenes' frames set while they
// are shown, and the script that answers the negotiation scene of a mission (0 agreed, 1 refused,
// 2 partly agreed; a value below 0 leaves it) until that scene exists.
#pragma once

#include <utility>
#include <vector>

// Set while the duel scene, and while the debate scene, is shown (the scenes' frames set and clear
// them); the shadows reach farther then.
extern bool g_DuelSceneActive;
extern bool g_DebateSceneActive;

// The negotiation scene's answer: result 2 and valid unless the scene was left.
struct DebateResult {
    int result = 1;
    bool valid = true;
};
void SetContestResults(std::vector<int> results);
// Records the contest (kind, officer) and takes the next scripted result, whenEmpty when the
// script has run out.
[[nodiscard]] int TakeScriptedContest(int kind, int officer, int whenEmpty);
// The contests run, as (4 negotiation, officer).
[[nodiscard]] std::vector<std::pair<int, int>>& GetProvisionalContests();
