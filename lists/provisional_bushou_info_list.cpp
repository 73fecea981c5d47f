// Stand-in until the list views are built.
#include "lists/provisional_bushou_info_list.h"

#include <utility>

#include "data/bushou.h"

std::vector<SBushouInfoListRun>& BushouInfoListRuns() {
    // Built on the first call and kept until exit; the reference lets callers change the recorded
    // runs themselves.
    static std::vector<SBushouInfoListRun> runs;
    return runs;
}

void ResetBushouInfoListRuns() { BushouInfoListRuns().clear(); }

void RunBushouInfoListOfPlates(const std::vector<CBushou*>& list, int value, int, int, bool hideLayers, const char*,
                              int) {
    SBushouInfoListRun run;
    run.value = value;
    run.hideLayers = hideLayers;
    // Ids are copied rather than pointers, and an empty list still records a run.
    for (const CBushou* officer : list)
        if (officer != nullptr) run.officers.push_back(officer->id);
    BushouInfoListRuns().push_back(std::move(run));
}
