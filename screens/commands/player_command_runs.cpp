/*
 * Carries out the player officer's commands for the dispatch table, which holds pointers to these
 * functions. A false answer keeps the menu open for the rows that close it when the command ran,
 * so the return values steer the menu as well. City works, block works and shops go through
 * templates because they differ in the command type alone. The one lasting state is the sortie
 * runner pointer; the command objects built here live for a single call.
 */
#include "screens/commands/player_command_runs.h"

#include "command/city_works.h"
#include "command/dokuritsu_command.h"
#include "command/enkai_command.h"
#include "command/hataage_command.h"
#include "command/item_shop.h"
#include "command/koushou_command.h"
#include "command/leave_audience.h"
#include "command/move_command.h"
#include "command/player_joumon_cmd.h"
#include "command/return_home.h"
#include "command/seichou_commands.h"
#include "command/sortie_exec.h"
#include "command/town_commands.h"
#include "command/visit_command.h"
#include "data/bushou.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/player_dispatch.h"
#include "screens/strategy_screen.h"
#include "turn/ten_day_action.h"
#include "ui/toolkit/window_layers.h"

namespace player_runs {

namespace {

// Market, farmland and scholar: Reset, Init with the player, Run, Apply when the run goes ahead.
template <typename Work>
bool RunsCityWork() {
    Work work;
    work.Reset();
    work.Init(1300, -1, -1, -1);
    return work.Run() && work.Apply();
}

// Barracks and patrol: Reset, InitDefault, Run, Apply when the run goes ahead.
template <typename Work>
bool RunsBlockWork() {
    Work work;
    work.Reset();
    work.InitDefault();
    return work.Run() && work.Apply();
}

// The shops: Reset, BuildList, Run.
template <typename Shop>
bool RunsShop() {
    Shop shop;
    shop.Reset();
    shop.BuildList();
    // There is no Apply step for the shops: the answer of Run is the result.
    return shop.Run();
}

bool RunsDriverSortie(int officer, int city) {
    CCmdShutsujinExec sortie;
    sortie.Init(officer, city);
    return sortie.Run();
}

// Not null at any time: it starts on the default and SetSortieRunner swaps null for that default,
// so RunSortie calls it without a check.
SortieRunner g_runsSortie = &RunsDriverSortie;

}  // namespace

bool RunTownCommandA() { return personal_cmd::RunKaijuuCommand(cmdid::kTownCommandA, -1); }
bool RunTownCommandB() { return personal_cmd::RunKaijuuCommand(cmdid::kTownCommandB, -1); }

// The move of the player's officer, with the army he is in; he picks the destination.
bool RunMove() {
    GetWindowLayers().ClearFocus();
    CCmdIdouExec move;
    // Init comes before the officer and the army are set, so that it cannot overwrite them; the
    // army lookup in turn needs the officer id.
    move.Init();
    move.officerId = GetPlayerBushouId();
    move.armyId = FindBushouGunzei(move.officerId);
    return move.Run();
}

// Applies the halt command to the player's officer. If ConfirmDropPendingVisit answers false,
// nothing is applied and the menu stays; otherwise the result is true whatever Apply returns.
bool RunMarch() {
    CCmdTeishiExec halt;
    halt.officerId = GetPlayerBushouId();
    if (!ConfirmDropPendingVisit(halt.officerId)) return false;
    (void)halt.Apply();
    return true;
}

bool RunMarket() { return RunsCityWork<CCmdShijouExec>(); }
bool RunFarmland() { return RunsCityWork<CCmdNouchiExec>(); }
bool RunScholar() { return RunsCityWork<CCmdGakushaExec>(); }
bool RunBarracks() { return RunsBlockWork<CCmdHeishaExec>(); }
bool RunPatrol() { return RunsBlockWork<CCmdJunsatsuExec>(); }

bool RunOffice() {
    (void)RunSeichouMainWindow();
    return true;
}

bool RunNegotiation() {
    CCmdKoushouExec negotiation;
    negotiation.envoy = GetPlayerBushouId();
    return negotiation.Run();
}

bool RunStay() {
    CCmdGaikouStayExec stay;
    stay.Init();
    return stay.Run();
}

bool RunRaiseBanner() { return RunHataageCommand(); }

bool RunAudience() {
    CCmdEkkenExec audience;
    audience.Init();
    return audience.Run();
}

bool RunReturnHome() {
    CPlayerJoumonCmdA home;
    home.Prepare();
    return home.Run();
}

// Without a focused city the officer's own city is used: focus -1 and city id 5 pass 5 to the
// runner. Without an officer as well, -1 is passed on.
bool RunSortie() {
    GetWindowLayers().ClearFocus();
    const CBushou* officer = GetPlayerBushou();
    int city = GetFocusedCommandCity();
    if (city < 0 && officer != nullptr) city = officer->GetCityId();
    return g_runsSortie(GetPlayerBushouId(), city);
}

// Run is reached only after Confirm answers true; a false from either one makes row 244 leave the
// menu open.
bool RunLeaveService() {
    CCmdShupponExec leave(-1);
    return leave.Confirm() && leave.Run();
}

bool RunSearch() {
    TenDayAction search;
    search.Init(-1);
    return search.ConfirmAndAnnounce() && search.Start();
}

bool RunVisit() { return RunHoumonStreetsCommand(); }
bool RunItemPurchase() { return RunsShop<CCmdItemKounyuuExec>(); }
bool RunItemSale() { return RunsShop<CCmdItemBaikyakuExec>(); }
bool RunBanquet() { return RunEnkaiCommand(); }
bool RunIndependence() { return RunDokuritsuCommand(); }

bool RunMissionSlot(int id) {
    GetStrategyWinMgr().m_NinmujouWin.SelectSlot(id);
    return false;
}

// Null restores the built-in runner. The returned pointer is the one to hand back when a temporary
// runner is done.
SortieRunner SetSortieRunner(SortieRunner runner) {
    const SortieRunner previous = g_runsSortie;
    g_runsSortie = runner != nullptr ? runner : &RunsDriverSortie;
    return previous;
}

}  // namespace player_runs
