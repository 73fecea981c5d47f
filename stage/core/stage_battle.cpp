// The switch between the land map and a battle map.
#include "stage/core/stage.h"

bool CStage::EnterBattleStage(const SBattleStageRequest& request) {
    (void)request;
    return false;
}

void CStage::RestoreLandStage() {}
