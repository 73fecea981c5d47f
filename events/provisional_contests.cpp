// Provisional debates and duels, answered from the test's script.
#include "events/provisional_contests.h"

#include <deque>

#include "app/field_operate.h"
#include "app/frame_services.h"

bool g_DuelSceneActive = false;
bool g_DebateSceneActive = false;

namespace {

std::deque<int>& Results() {
    static std::deque<int> results;
    return results;
}

int Next(int kind, int officer) { return TakeScriptedContest(kind, officer, 1); }

// No contest starts once quitting was asked or the strategy loop is leaving play.
bool ContestRefused() { return frame_services::IsQuitRequested() || StrategyLoopMode >= 3; }

}  // namespace

int TakeScriptedContest(int kind, int officer, int whenEmpty) {
    GetProvisionalContests().emplace_back(kind, officer);
    if (Results().empty()) return whenEmpty;
    const int r = Results().front();
    Results().pop_front();
    return r;
}

int StartDebate(int officer, int /*opponent*/) { return Next(1, officer); }
int StartDuel(int officer, int /*opponent*/) { return Next(2, officer); }

DuelResult StartDuel(const DuelRequest& request) {
    if (ContestRefused()) return DuelResult{2, false};
    const int r = Next(2, request.first);
    return r < 0 ? DuelResult{1, false} : DuelResult{r, true};
}

DebateResult StartDebate(const DebateRequest& request) {
    if (ContestRefused()) return DebateResult{2, false};
    GetProvisionalDebateRequests().push_back(request);
    const int r = Next(1, request.first);
    return r < 0 ? DebateResult{1, false} : DebateResult{r, true};
}

DebateResult RunDebateAuto(const DebateRequest& request) {
    GetProvisionalDebateRequests().push_back(request);
    GetProvisionalContests().emplace_back(3, request.first);
    if (Results().empty()) return DebateResult{2, true};
    const int r = Results().front();
    Results().pop_front();
    return r < 0 ? DebateResult{2, false} : DebateResult{r, true};
}

std::vector<DebateRequest>& GetProvisionalDebateRequests() {
    static std::vector<DebateRequest> requests;
    return requests;
}

void SetContestResults(std::vector<int> results) {
    Results().assign(results.begin(), results.end());
    GetProvisionalContests().clear();
    GetProvisionalDebateRequests().clear();
}

std::vector<std::pair<int, int>>& GetProvisionalContests() {
    static std::vector<std::pair<int, int>> contests;
    return contests;
}
