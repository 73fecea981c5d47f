#include "screens/select_stage_win.h"

#include "screens/strategy_screen.h"

bool CCmnSelectStageWinBase::RunSelection() {
    if (results == nullptr) return false;
    return GetStrategyWinMgr().RunTargetSelection(results, isTarget, confirm, onControl, onHover,
                                                  kTargetSelectionKind, -1);
}
