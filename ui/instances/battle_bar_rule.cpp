#include "ui/instances/battle_bar_rule.h"

#include "battle/war_mode.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "ui/toolkit/view.h"

bool IsBattleSystemBarDue() {
    // The battle mode byte, not the battle windows: a battle left by withdrawal keeps its windows
    // open until the next decided battle, but the player is back on the map, whose own system
    // buttons stand where the bar would.
    const CWarField* root = GetWarField();
    return root != nullptr && !root->hideBattleWindows && GetGameData().state.sceneMode == kSceneFieldBattle;
}

void FollowBattleFlags(CCmnView& bar) { bar.visible = IsBattleSystemBarDue() ? 1 : 0; }
