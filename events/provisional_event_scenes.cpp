// Provisional event scenes: a run is recorded with the officer slots it would read.
#include "events/provisional_event_scenes.h"

#include <string>

#include "app/call_log.h"

SEventManagerState& GetEventManagerState() {
    static SEventManagerState state;
    return state;
}

void RunEventScene(int scene) {
    const SEventManagerState& m = GetEventManagerState();
    EventSceneRuns().push_back({scene, m.officerSlot});
    RecordCall("RunEventScene " + std::to_string(scene));
}

std::vector<SEventSceneRun>& EventSceneRuns() {
    static std::vector<SEventSceneRun> runs;
    return runs;
}

void ResetProvisionalEventScenes() {
    EventSceneRuns().clear();
    GetEventManagerState() = SEventManagerState{};
}
