/*
 * Three kinds of list run are answered from three separate queues held in function-local statics,
 * so a script set for one never feeds another. An answered run takes one entry off the front of
 * its queue, and setting a script replaces whatever was left in it. The two choice runs share one
 * log, while the tick runs have their own.
 */
#include "lists/provisional_item_list.h"

#include <algorithm>
#include <cstddef>
#include <deque>

namespace {

std::deque<int>& Script() {
    static std::deque<int> script;
    return script;
}

std::deque<std::vector<int>>& MultiScript() {
    static std::deque<std::vector<int>> script;
    return script;
}

}  // namespace

int RunItemListChoice(const std::vector<int>& items, int receiverId) {
    ItemListWindowRuns().push_back({items, receiverId});
    if (Script().empty()) return -1;
    const int pick = Script().front();
    Script().pop_front();
    // The answer is already spent here, so an index outside the rows uses up its turn: with items
    // {40, 41, 42}, 1 gives 41 and 3 gives -1.
    if (pick < 0 || static_cast<std::size_t>(pick) >= items.size()) return -1;
    return items[static_cast<std::size_t>(pick)];
}

void ScriptItemListChoices(std::vector<int> answers) { Script() = std::deque<int>(answers.begin(), answers.end()); }

std::vector<SItemListRun>& ItemListWindowRuns() {
    static std::vector<SItemListRun> runs;
    return runs;
}

bool RunItemListMultiChoice(const std::vector<int>& items, std::vector<int>* chosen) {
    ItemListWindowRuns().push_back({items, -1});
    // A null target still leaves a record but keeps the scripted answer for the next run.
    if (chosen == nullptr) return false;
    chosen->clear();
    if (MultiScript().empty()) return false;
    const std::vector<int> picks = MultiScript().front();
    MultiScript().pop_front();
    // Walking the rows instead of the picks gives row order and drops repeats: picks {2, 0, 2}
    // give items[0], then items[2].
    for (std::size_t row = 0; row < items.size(); ++row)
        if (std::find(picks.begin(), picks.end(), static_cast<int>(row)) != picks.end()) chosen->push_back(items[row]);
    return !chosen->empty();
}

void ScriptItemListMultiChoices(std::vector<std::vector<int>> answers) {
    MultiScript() = std::deque<std::vector<int>>(answers.begin(), answers.end());
}

namespace {

std::deque<std::vector<int>>& TickScript() {
    static std::deque<std::vector<int>> script;
    return script;
}

}  // namespace

void RunItemTickList(const std::vector<int>& items, std::vector<int>* ticked, const std::vector<int>& disabled) {
    if (ticked == nullptr) return;
    ItemTickListRuns().push_back({items, *ticked, disabled});
    if (TickScript().empty()) return;
    const std::vector<int> rows = TickScript().front();
    TickScript().pop_front();
    ticked->clear();
    for (std::size_t row = 0; row < items.size(); ++row) {
        const int item = items[row];
        // Ticks are matched by row index but disabled entries by item id, so one disabled id bars
        // every row that holds it.
        if (std::find(rows.begin(), rows.end(), static_cast<int>(row)) != rows.end() &&
            std::find(disabled.begin(), disabled.end(), item) == disabled.end())
            ticked->push_back(item);
    }
}

void ScriptItemTickLists(std::vector<std::vector<int>> answers) {
    TickScript() = std::deque<std::vector<int>>(answers.begin(), answers.end());
}

std::vector<SItemTickListRun>& ItemTickListRuns() {
    static std::vector<SItemTickListRun> runs;
    return runs;
}
