// Stand-in until the list views are built.
// The item list window asked for one item in single-selection mode (tab 1), or for
// several in multiple-selection mode, until the list views are built. It runs at once and gives
// the choice a test scripted: each scripted answer is an index into the rows (-1: nothing
// chosen), or for the multiple choice a set of indexes (empty: the list was cancelled); once the
// script is used up nothing is chosen. Every run records the item ids it was shown and the
// officer it was shown for (-1 for the multiple choice).
#pragma once

#include <vector>

// The chosen item's id, -1 when none was chosen (or the list is empty).
int RunItemListChoice(const std::vector<int>& items, int receiverId);
void ScriptItemListChoices(std::vector<int> answers);
struct SItemListRun {
    std::vector<int> items;
    int receiverId = -1;
};
[[nodiscard]] std::vector<SItemListRun>& ItemListWindowRuns();

// The multiple choice: true when the list was left with at least one item checked, whose ids go
// to *chosen in row order (emptied first).
[[nodiscard]] bool RunItemListMultiChoice(const std::vector<int>& items, std::vector<int>* chosen);
void ScriptItemListMultiChoices(std::vector<std::vector<int>> answers);

// The tick list (mode 1) over the offer of a shop: its rows start ticked as *ticked says, the
// disabled rows cannot be ticked, and the run leaves in *ticked the items ticked when the list
// closed. A scripted answer is the set of row indexes ticked at the close (disabled rows are
// left out); without one the ticks come back as they went in. The run is recorded with the
// ticks it started with.
void RunItemTickList(const std::vector<int>& items, std::vector<int>* ticked, const std::vector<int>& disabled);
void ScriptItemTickLists(std::vector<std::vector<int>> answers);
struct SItemTickListRun {
    std::vector<int> items;
    std::vector<int> ticked;
    std::vector<int> disabled;
};
[[nodiscard]] std::vector<SItemTickListRun>& ItemTickListRuns();
