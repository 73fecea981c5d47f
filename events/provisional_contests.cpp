// Provisional contest flags and the negotiation scene's script.
#include "events/provisional_contests.h"

#include <deque>

bool g_DuelSceneActive = false;
bool g_DebateSceneActive = false;

namespace {

// Built on first use, so a caller running during static initialisation still finds the queue
// ready.
std::deque<int>& Results() {
    static std::deque<int> results;
    return results;
}

}  // namespace

// The contest is recorded even when the script is empty. With results {0, 1}, three calls answer
// 0, 1 and then whenEmpty.
int TakeScriptedContest(int kind, int officer, int whenEmpty) {
    GetProvisionalContests().emplace_back(kind, officer);
    if (Results().empty()) return whenEmpty;
    const int r = Results().front();
    Results().pop_front();
    return r;
}

void SetContestResults(std::vector<int> results) {
    Results().assign(results.begin(), results.end());
    GetProvisionalContests().clear();
}

std::vector<std::pair<int, int>>& GetProvisionalContests() {
    static std::vector<std::pair<int, int>> contests;
    return contests;
}
