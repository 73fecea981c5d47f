/*
 * Reads a stage's kind from its record and builds the kind-27 test on that lookup.
 */
#include "battle/provisional_stage_kind.h"

#include "data/game.h"

namespace {
constexpr int kStageKinds = 29;
}

int GetBattleStageKind(int stage) {
    // The unsigned cast makes a negative stage huge, so one comparison rejects both ends.
    if (static_cast<unsigned>(stage) >= CBattleStage::kCount) return -1;
    const int kind = GetGameData().battleStages[static_cast<std::size_t>(stage)].stageByte[0];
    return kind < kStageKinds ? kind : -1;
}

bool IsBattleStageKind27(int stage) { return GetBattleStageKind(stage) == 27; }

bool IsCloseShadowBattleStage(int stage) {
    (void)stage;
    return false;
}
