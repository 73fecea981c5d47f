/*
 * Answers watched and unseen debates alike from one queue of scripted results, recording each
 * request before it looks at the queue. Setting a new script also empties the record.
 */
#include "events/provisional_council_debate.h"

#include <deque>

namespace {

constexpr int kDraw = 2;

std::deque<int>& DebateResults() {
    static std::deque<int> results;
    return results;
}

// Both kinds take from the same queue: with results {0}, a watched debate gets 0 and an unseen one
// after it gets 2.
int Next(const SDebateRequest& request, bool watched) {
    GetCouncilDebates().push_back({request, watched});
    if (DebateResults().empty()) return kDraw;
    const int r = DebateResults().front();
    DebateResults().pop_front();
    return r;
}

}  // namespace

int StartCouncilDebate(const SDebateRequest& request) { return Next(request, true); }

int ResolveCouncilDebate(const SDebateRequest& request) { return Next(request, false); }

void SetCouncilDebateResults(std::vector<int> results) {
    DebateResults().assign(results.begin(), results.end());
    GetCouncilDebates().clear();
}

std::vector<SHeldDebate>& GetCouncilDebates() {
    static std::vector<SHeldDebate> debates;
    return debates;
}
