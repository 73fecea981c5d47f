// Provisional: the item list window asked for one item in single-selection mode (tab 1), until
// the list views are built. It runs at once and gives the choice a test scripted: each scripted
// answer is an index into the rows (-1: nothing chosen); once the script is used up nothing is
// chosen. Every run records the item ids it was shown and the officer it was shown for.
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
