/*
 * A run logs the titles first, then takes one answer off the front of a static queue. Setting a
 * script replaces the queue but keeps the logged runs; the reset clears both.
 */
#include "lists/provisional_kingdom_list.h"

#include <cstddef>
#include <deque>

namespace {

std::deque<int>& KingdomScript() {
    static std::deque<int> script;
    return script;
}

}  // namespace

int RunKingdomListChoice(const std::vector<int>& titles) {
    KingdomListRuns().push_back(titles);
    if (KingdomScript().empty()) return -1;
    const int pick = KingdomScript().front();
    KingdomScript().pop_front();
    // The answer is spent even when it picks nothing.
    if (pick < 0 || static_cast<std::size_t>(pick) >= titles.size()) return -1;
    return titles[static_cast<std::size_t>(pick)];
}

void ScriptKingdomListChoices(std::vector<int> answers) { KingdomScript() = std::deque<int>(answers.begin(), answers.end()); }

std::vector<std::vector<int>>& KingdomListRuns() {
    static std::vector<std::vector<int>> runs;
    return runs;
}

void ResetProvisionalKingdomList() {
    KingdomScript().clear();
    KingdomListRuns().clear();
}
