/*
 * Three kinds of officer list run are answered from their own static queues, one entry a run, and
 * each logs officer ids with -1 for a null row. Single and multiple choices share one log;
 * checklists have another. An exhausted queue still yields an answer: the first row, all non-null
 * rows or the starting ticks respectively. The run with a cell provider logs its texts, then goes
 * on as a plain single choice.
 */
#include "lists/provisional_officer_list.h"

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "data/bushou.h"
#include "text/columns/bushou_columns.h"

namespace {

std::deque<int>& OfficerScript() {
    static std::deque<int> script;
    return script;
}

std::deque<std::vector<int>>& OfficerMultiScript() {
    static std::deque<std::vector<int>> script;
    return script;
}

}  // namespace

int RunOfficerListChoice(const std::vector<CBushou*>& rows) {
    std::vector<int> shown;
    for (const CBushou* officer : rows) shown.push_back(officer != nullptr ? officer->id : -1);
    OfficerListWindowRuns().push_back(shown);
    // Row 0 stands unless a script entry replaces it; with no rows, 0 is already out of range and
    // the result is -1.
    int pick = 0;
    if (!OfficerScript().empty()) {
        pick = OfficerScript().front();
        OfficerScript().pop_front();
    }
    if (pick < 0 || static_cast<std::size_t>(pick) >= rows.size() || rows[static_cast<std::size_t>(pick)] == nullptr)
        return -1;
    return rows[static_cast<std::size_t>(pick)]->id;
}

int RunOfficerListChoice(const std::vector<CBushou*>& rows, OfficerListCellProvider provider) {
    std::vector<std::string> cells;
    if (provider != nullptr) {
        for (const CBushou* officer : rows) {
            for (int column : kOfficerListDialogColumns) {
                int key = 0;
                cells.emplace_back(GetBushouColumnValue(column, officer, &key, provider, -1));
            }
        }
    }
    // An entry is added even without a provider, so the cell log gains one for each run through
    // this overload. With two rows and nine columns it holds 18 texts, the second row's starting
    // at index 9.
    OfficerListCellRuns().push_back(std::move(cells));
    return RunOfficerListChoice(rows);
}

std::vector<std::vector<std::string>>& OfficerListCellRuns() {
    static std::vector<std::vector<std::string>> runs;
    return runs;
}

void ScriptOfficerListChoices(std::vector<int> answers) { OfficerScript() = std::deque<int>(answers.begin(), answers.end()); }

std::vector<std::vector<int>>& OfficerListWindowRuns() {
    static std::vector<std::vector<int>> runs;
    return runs;
}

namespace {

std::deque<OfficerChecklistAnswer>& ChecklistScript() {
    static std::deque<OfficerChecklistAnswer> script;
    return script;
}

std::vector<int> IdsOf(const std::vector<CBushou*>& officers) {
    std::vector<int> ids;
    for (const CBushou* officer : officers) ids.push_back(officer != nullptr ? officer->id : -1);
    return ids;
}

}  // namespace

bool RunOfficerChecklist(const std::vector<CBushou*>& rows, const std::vector<CBushou*>& tickedAtStart,
                         const std::vector<CBushou*>& marked, std::vector<CBushou*>* ticked) {
    OfficerChecklistRuns().push_back({IdsOf(rows), IdsOf(tickedAtStart), IdsOf(marked)});
    std::vector<CBushou*> result = tickedAtStart;
    if (!ChecklistScript().empty()) {
        // Copied because pop_front destroys the front entry.
        const OfficerChecklistAnswer answer = ChecklistScript().front();
        ChecklistScript().pop_front();
        // A cancel returns before the assignment below, so the caller's *ticked keeps its old
        // content.
        if (!answer.chosen) return false;
        result.clear();
        for (const int row : answer.rows)
            if (row >= 0 && static_cast<std::size_t>(row) < rows.size()) result.push_back(rows[static_cast<std::size_t>(row)]);
    }
    if (ticked != nullptr) *ticked = result;
    return true;
}

void ScriptOfficerChecklist(std::vector<OfficerChecklistAnswer> answers) {
    ChecklistScript() = std::deque<OfficerChecklistAnswer>(answers.begin(), answers.end());
}

std::vector<OfficerChecklistRun>& OfficerChecklistRuns() {
    static std::vector<OfficerChecklistRun> runs;
    return runs;
}

std::vector<CBushou*> RunOfficerListMultiChoice(const std::vector<CBushou*>& rows) {
    std::vector<int> shown;
    for (const CBushou* officer : rows) shown.push_back(officer != nullptr ? officer->id : -1);
    OfficerListWindowRuns().push_back(shown);
    // The flags start all true when no script is left and all false otherwise, so an empty
    // scripted set chooses nothing while an exhausted script chooses everyone. They also make a
    // repeated index count once and keep the result in row order.
    std::vector<bool> picked(rows.size(), OfficerMultiScript().empty());
    if (!OfficerMultiScript().empty()) {
        for (const int row : OfficerMultiScript().front())
            if (row >= 0 && static_cast<std::size_t>(row) < rows.size()) picked[static_cast<std::size_t>(row)] = true;
        OfficerMultiScript().pop_front();
    }
    std::vector<CBushou*> chosen;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (picked[i] && rows[i] != nullptr) chosen.push_back(rows[i]);
    return chosen;
}

void ScriptOfficerListMultiChoices(std::vector<std::vector<int>> answers) {
    OfficerMultiScript() = std::deque<std::vector<int>>(answers.begin(), answers.end());
}
