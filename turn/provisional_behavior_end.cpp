// Provisional end of a scheduled action.
#include "turn/provisional_behavior_end.h"

#include <cstddef>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"

// An id outside the officer table is ignored. An officer without an action passes through
// unchanged, as behaviorId is tested before it indexes the records; otherwise the record is freed
// before the link is dropped.
void EndBushouBehavior(int officerId) {
    if (officerId < 0 || officerId >= CBushou::kCount) return;
    CGame& game = GetGameData();
    CBushou& officer = game.bushous[static_cast<std::size_t>(officerId)];
    if (officer.behaviorId >= 0 && officer.behaviorId < CBushouBehavior::kCount)
        game.bushouBehaviors[static_cast<std::size_t>(officer.behaviorId)].kind = 255;
    officer.behaviorId = -1;
}
