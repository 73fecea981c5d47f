/*
 * Answers a single yes/no question by testing the player's officer first and then the state of the
 * strategy screen; the first test that fails ends it with false.
 */
#include "rules/map_result.h"

#include "data/bushou.h"
#include "events/story/event_runner.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"

namespace {

// The screen mode the player's council takes.
constexpr int kMapResultCouncilMode = 13;

}  // namespace

bool CanShowResultOnMap() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->GetLocationKind() != 0) return false;
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (screen.m_CmdWinBusy) return false;
    if (screen.m_InfoPending || screen.pendingMode == kMapResultCouncilMode) return false;
    return !IsStoryEventRunning();
}
