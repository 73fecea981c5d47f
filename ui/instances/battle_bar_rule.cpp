#include "ui/instances/battle_bar_rule.h"

#include "battle/war_mode.h"
#include "ui/toolkit/view.h"

bool IsBattleSystemBarDue() {
    const CWarField* root = GetWarField();
    return root != nullptr && !root->hideBattleWindows && root->IsBattleInProgress();
}

void FollowBattleFlags(CCmnView& bar) { bar.visible = IsBattleSystemBarDue() ? 1 : 0; }
