/*
 * Runs append to one function-local static vector, which callers can edit through the returned
 * reference and which grows until it is reset.
 */
#include "lists/provisional_info_lists.h"

#include <utility>

std::vector<SInfoListRun>& InfoListRuns() {
    static std::vector<SInfoListRun> runs;
    return runs;
}

void RunInfoListView(EInfoListView view, std::vector<int> rows, int mode, int tab, int guide) {
    InfoListRuns().push_back(SInfoListRun{view, std::move(rows), mode, tab, guide});
}

void ResetProvisionalInfoLists() { InfoListRuns().clear(); }
