#include "lists/provisional_item_list.h"

#include <cstddef>
#include <deque>

namespace {

std::deque<int>& Script() {
    static std::deque<int> script;
    return script;
}

}  // namespace

int RunItemListChoice(const std::vector<int>& items, int receiverId) {
    ItemListWindowRuns().push_back({items, receiverId});
    if (Script().empty()) return -1;
    const int pick = Script().front();
    Script().pop_front();
    if (pick < 0 || static_cast<std::size_t>(pick) >= items.size()) return -1;
    return items[static_cast<std::size_t>(pick)];
}

void ScriptItemListChoices(std::vector<int> answers) { Script() = std::deque<int>(answers.begin(), answers.end()); }

std::vector<SItemListRun>& ItemListWindowRuns() {
    static std::vector<SItemListRun> runs;
    return runs;
}
