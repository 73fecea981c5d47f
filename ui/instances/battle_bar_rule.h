// The battle screen's system-button bar lives with the strategy loop and is opened by it; its
// draw only makes it follow the battle: each frame its own visible flag is set exactly while a
// battle runs and the battle windows are not hidden.
#pragma once

class CCmnView;

[[nodiscard]] bool IsBattleSystemBarDue();
// The bar's draw: its visible flag := IsBattleSystemBarDue().
void FollowBattleFlags(CCmnView& bar);
