// The runs behind the dispatcher's rows: each builds the player officer's command object (or a
// driver) on its stack, runs it and applies it when the run goes ahead. True when the command was
// carried out. The layers and the menu's answer are the dispatcher's. Main thread only.
#pragma once

namespace player_runs {

bool RunTownCommandA();
bool RunTownCommandB();
bool RunMove();
bool RunMarch();
bool RunMarket();
bool RunFarmland();
bool RunScholar();
bool RunBarracks();
bool RunOffice();
bool RunNegotiation();
bool RunStay();
bool RunRaiseBanner();
bool RunAudience();
bool RunReturnHome();
bool RunSortie();
bool RunLeaveService();
bool RunSearch();
bool RunPatrol();
bool RunVisit();
bool RunItemPurchase();
bool RunItemSale();
bool RunBanquet();
bool RunIndependence();
// The mission-letter slot of the id on the screen's letter window; never a command.
bool RunMissionSlot(int id);

// The sortie from the gate: the driver run for (officer, city); true when it was applied. Tests
// put their own in its place; the previous one is returned.
using SortieRunner = bool (*)(int officer, int city);
SortieRunner SetSortieRunner(SortieRunner runner);

}  // namespace player_runs
