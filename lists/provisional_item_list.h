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
