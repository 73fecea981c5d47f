/*
 * Both lists are answered from one static record that holds a single pending answer for each, not
 * a queue. A run swaps its answer for the default as it reads it, so a script serves one run, and
 * a second script set before that run replaces the first. The last limit stays readable until the
 * next unit run or a reset.
 */
#include "lists/provisional_kind_lists.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "app/call_log.h"

namespace {

struct SKindListScript {
    int heikaAnswer = kHeikaListClosed;
    std::vector<int> butaiRows;
    int lastLimit = 0;
};

SKindListScript& KindListScript() {
    static SKindListScript script;
    return script;
}

}  // namespace

int RunHeikaChoiceList(EHeikaListKind kind, const std::vector<int>& types) {
    RecordCall("HeikaList " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(types.size()));
    SKindListScript& script = KindListScript();
    const int answer = std::exchange(script.heikaAnswer, kHeikaListClosed);
    if (answer == kHeikaListNoneMarked) return answer;
    // With types {3, 5}, an answer of 5 comes back as it is and 4 becomes -1.
    return std::find(types.begin(), types.end(), answer) != types.end() ? answer : kHeikaListClosed;
}

std::vector<int> RunButaiMarkList(int captionId, const std::vector<int>& units, int limit) {
    RecordCall("ButaiList " + std::to_string(captionId) + " " + std::to_string(units.size()) + " " +
               std::to_string(limit));
    SKindListScript& script = KindListScript();
    script.lastLimit = limit;
    std::vector<int> marked;
    for (const int row : std::exchange(script.butaiRows, {})) {
        // Rows out of range and repeated units take up none of the limit: with three different
        // units and limit 2, rows {7, 1, 1, 0} mark units[1] and units[0].
        if (row < 0 || static_cast<std::size_t>(row) >= units.size()) continue;
        if (limit > 0 && static_cast<int>(marked.size()) >= limit) break;
        const int unit = units[static_cast<std::size_t>(row)];
        if (std::find(marked.begin(), marked.end(), unit) == marked.end()) marked.push_back(unit);
    }
    return marked;
}

void ScriptHeikaChoice(int answer) { KindListScript().heikaAnswer = answer; }
void ScriptButaiMarks(std::vector<int> rows) { KindListScript().butaiRows = std::move(rows); }
int LastButaiMarkLimit() { return KindListScript().lastLimit; }
void ResetProvisionalKindLists() { KindListScript() = SKindListScript{}; }
