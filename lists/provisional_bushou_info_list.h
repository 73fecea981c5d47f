// Stand-in until the list views are built.
// The officer information list that the map's plates and menus open over a list of officers: a
// run records the officers (in the order given), the value and the layer-hiding option, and
// returns at once as if the player had closed the list. Tests read the runs. Main thread only.
#pragma once

#include <vector>

class CBushou;

struct SBushouInfoListRun {
    std::vector<int> officers;  // ids, null entries left out
    int value = -1;
    bool hideLayers = false;
};

// (named apart from the officer information browse of lists/info_bushou_list.h)
void RunBushouInfoListOfPlates(const std::vector<CBushou*>& list, int value, int second, int third, bool hideLayers,
                              const char* caption, int last);
[[nodiscard]] std::vector<SBushouInfoListRun>& BushouInfoListRuns();
// For tests: no run recorded.
void ResetBushouInfoListRuns();
