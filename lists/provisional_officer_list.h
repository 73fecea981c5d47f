// Stand-in until the list views are built.
// The officer list window asked for one officer in single-selection mode, until the
// list views are built. It runs at once and gives the choice a test scripted: each scripted
// answer is an index into the rows (-1: nothing chosen); once the script is used up the first
// row is chosen. Every run records the officer ids it was shown.
#pragma once

#include <string>
#include <vector>

class CBushou;

// The chosen officer's id, -1 when none was chosen (or the list is empty).
int RunOfficerListChoice(const std::vector<CBushou*>& rows);

// The list's cell provider for the dialog columns (148, 149, 151-155, 157 and 179): a list run
// inside a command dialog asks it for those columns of every row, and each run records the
// texts it was given, row by row in the columns' order.
using OfficerListCellProvider = const char* (*)(int column, const CBushou* officer, int* key);
inline constexpr int kOfficerListDialogColumns[] = {148, 149, 151, 152, 153, 154, 155, 157, 179};
int RunOfficerListChoice(const std::vector<CBushou*>& rows, OfficerListCellProvider provider);
[[nodiscard]] std::vector<std::vector<std::string>>& OfficerListCellRuns();
void ScriptOfficerListChoices(std::vector<int> answers);
[[nodiscard]] std::vector<std::vector<int>>& OfficerListWindowRuns();

// Provisional: the officer list window in its checklist mode (rows ticked and unticked), until
// the list views are built. It runs at once: each scripted answer names the rows ticked when the
// list is closed with a choice, or cancels it; once the script is used up the list closes with
// its starting ticks. Every run records the ids shown, those ticked at the start and those marked.
struct OfficerChecklistAnswer {
    bool chosen = true;
    std::vector<int> rows;  // row indexes ticked at the close
};
struct OfficerChecklistRun {
    std::vector<int> shown;
    std::vector<int> ticked;
    std::vector<int> marked;
};
// True when the list ended with a choice; *ticked then holds the ticked officers.
bool RunOfficerChecklist(const std::vector<CBushou*>& rows, const std::vector<CBushou*>& tickedAtStart,
                         const std::vector<CBushou*>& marked, std::vector<CBushou*>* ticked);
void ScriptOfficerChecklist(std::vector<OfficerChecklistAnswer> answers);
[[nodiscard]] std::vector<OfficerChecklistRun>& OfficerChecklistRuns();

// The same window in multiple-choice mode: each scripted answer is a set of row indexes (rows out
// of range are passed over); once the script is used up every row is chosen. The chosen
// officers in row order; every run records the officer ids it was shown.
std::vector<CBushou*> RunOfficerListMultiChoice(const std::vector<CBushou*>& rows);
void ScriptOfficerListMultiChoices(std::vector<std::vector<int>> answers);
