// Provisional until the command menus (the main command bar) are built: the bar is told that an
// officer's scheduled action he leads has ended. Until then the calls are counted for the tests.
#pragma once

void ProvisionalNotifyBehaviorEnded(int officerId);
[[nodiscard]] int GetProvisionalBehaviorEndedCount();
void ResetProvisionalBehaviorEndedCount();
