#include "lists/provisional_info_lists.h"

#include <cstddef>
#include <utility>

#include "data/town.h"

namespace {

int& TownListChoice() {
    static int row = kInfoListNone;
    return row;
}

}  // namespace

std::vector<SInfoListRun>& InfoListRuns() {
    static std::vector<SInfoListRun> runs;
    return runs;
}

void RunInfoListView(EInfoListView view, std::vector<int> rows, int mode, int tab, int guide) {
    InfoListRuns().push_back(SInfoListRun{view, std::move(rows), mode, tab, guide});
}

void ResetProvisionalInfoLists() {
    InfoListRuns().clear();
    TownListChoice() = kInfoListNone;
}

void ScriptTownListChoice(int row) { TownListChoice() = row; }

void CIchiranTownList::SetTowns(const std::vector<CTown*>& list) {
    towns.clear();
    for (CTown* town : list) {
        if (town != nullptr) towns.push_back(town);
    }
}

bool CIchiranTownList::RunModal(int, int) {
    std::vector<int> ids;
    ids.reserve(towns.size());
    for (const CTown* town : towns) ids.push_back(town->id);
    InfoListRuns().push_back(SInfoListRun{EInfoListView::Town, std::move(ids), mode, tabValue, kInfoListNone});
    currentRow = TownListChoice();
    TownListChoice() = kInfoListNone;
    return currentRow != kInfoListNone;
}

CTown* CIchiranTownList::GetCurrentTown() const {
    if (currentRow < 0 || static_cast<std::size_t>(currentRow) >= towns.size()) return nullptr;
    return towns[static_cast<std::size_t>(currentRow)];
}
