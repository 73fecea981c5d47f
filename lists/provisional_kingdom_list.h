// Stand-in until the list views are built.
// The state-title list window, until the list views are built. It runs at once over
// the title ids it is given and answers from a script the tests set: each scripted answer is an
// index into the titles (-1 or an index out of range: the player leaves the list without a
// choice); once the script is used up nothing is chosen. Every run records the titles shown.
#pragma once

#include <vector>

// Runs the list in single choice; the chosen title, -1 when the list was left without one.
[[nodiscard]] int RunKingdomListChoice(const std::vector<int>& titles);
void ScriptKingdomListChoices(std::vector<int> answers);
[[nodiscard]] std::vector<std::vector<int>>& KingdomListRuns();
// For tests: no script and no run recorded.
void ResetProvisionalKingdomList();
