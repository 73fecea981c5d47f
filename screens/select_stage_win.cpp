/*
 * Passes the window's result list, callbacks and click mode to the map-target selection and
 * returns its answer.
 */
#include "screens/select_stage_win.h"

#include "screens/strategy_screen.h"

bool CCmnSelectStageWinBase::RunSelection() {
    if (results == nullptr) return false;
    return RunMapTargetSelection(GetStrategyWinMgr(), results, callbacks, clickMode);
}
