#include "events/provisional_council_debate.h"

#include <deque>

namespace {

constexpr int kDraw = 2;

std::deque<int>& Results() {
    static std::deque<int> results;
    return results;
}

int Next(const SDebateRequest& request, bool watched) {
    GetCouncilDebates().push_back({request, watched});
    if (Results().empty()) return kDraw;
    const int r = Results().front();
    Results().pop_front();
    return r;
}

}  // namespace

int StartCouncilDebate(const SDebateRequest& request) { return Next(request, true); }

int ResolveCouncilDebate(const SDebateRequest& request) { return Next(request, false); }

void SetCouncilDebateResults(std::vector<int> results) {
    Results().assign(results.begin(), results.end());
    GetCouncilDebates().clear();
}

std::vector<SHeldDebate>& GetCouncilDebates() {
    static std::vector<SHeldDebate> debates;
    return debates;
}
