// Stand-in until the list views are built.
// The information list views of the map screen's information menu (and the event
// history window), until the list views are built. A run takes its rows, the view's mode, tab and
// guide, records them and returns at once as if the player had closed the view. Tests read the runs.
#pragma once

#include <vector>

enum class EInfoListView {
    Force,
    EventHistory,
};

inline constexpr int kInfoListNone = -1;

struct SInfoListRun {
    EInfoListView view = EInfoListView::Force;
    std::vector<int> rows;  // the record ids, in the order shown
    int mode = kInfoListNone;
    int tab = kInfoListNone;
    int guide = kInfoListNone;
};

void RunInfoListView(EInfoListView view, std::vector<int> rows, int mode, int tab, int guide);
[[nodiscard]] std::vector<SInfoListRun>& InfoListRuns();
// For tests: no run recorded.
void ResetProvisionalInfoLists();
