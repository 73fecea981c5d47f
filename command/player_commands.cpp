#include "command/player_commands.h"

#include <string>

#include "app/call_log.h"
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
#include "command/town_commands.h"
#include "command/visit_command.h"
#include "rules/player.h"
#include "screens/commands/player_dispatch.h"
#include "turn/ten_day_action.h"

namespace {

// Market, farmland and scholar: Reset, Init with the player, Run, Apply when the run goes ahead.
template <typename Work>
bool RunNaiseiWork() {
    Work work;
    work.Reset();
    work.Init(1300, -1, -1, -1);
    return work.Run() && work.Apply();
}

// Barracks and patrol: Reset, InitDefault, Run, Apply when the run goes ahead.
template <typename Work>
bool RunBlockWork() {
    Work work;
    work.Reset();
    work.InitDefault();
    return work.Run() && work.Apply();
}

// The move of the player's officer, with the army he is in; he picks the destination.
bool RunMove() {
    CCmdIdouExec move;
    move.Init();
    move.officerId = GetPlayerBushouId();
    move.armyId = FindBushouGunzei(move.officerId);
    return move.Run();
}

bool RunHalt() {
    CCmdTeishiExec halt;
    halt.officerId = GetPlayerBushouId();
    if (!ConfirmDropPendingVisit(halt.officerId)) return false;
    (void)halt.Apply();
    return true;
}

bool RunReturnHome() {
    CPlayerJoumonCmdA home;
    home.Prepare();
    return home.Run();
}

// The shop: Reset, BuildList, Run.
template <typename Shop>
bool RunShop() {
    Shop shop;
    shop.Reset();
    shop.BuildList();
    return shop.Run();
}

}  // namespace

bool RunPlayerCommandObject(int type) {
    switch (type) {
    case 228: return RunNaiseiWork<CCmdShijouExec>();
    case 229: return RunNaiseiWork<CCmdNouchiExec>();
    case 230: return RunNaiseiWork<CCmdGakushaExec>();
    case 231: return RunBlockWork<CCmdHeishaExec>();
    case 246: return RunBlockWork<CCmdJunsatsuExec>();
    case 226:
    case 242: return RunMove();
    case 227: return RunHalt();
    case 241: return RunReturnHome();
    case 247: return RunHoumonStreetsCommand();
    case 239: return RunHataageCommand();
    case 248: return RunShop<CCmdItemKounyuuExec>();
    case 249: return RunShop<CCmdItemBaikyakuExec>();
    case 250: return RunEnkaiCommand();
    case 251: return RunDokuritsuCommand();
    case 224:
    case 225: return personal_cmd::RunKaijuuCommand(type, -1);
    case 235:
        RunSeichouAudience();
        return true;
    case 236:
    case 238: {
        CCmdKoushouExec negotiation;
        negotiation.envoy = GetPlayerBushouId();
        return negotiation.Run();
    }
    case 237: {
        CCmdGaikouStayExec stay;
        stay.Init();
        return stay.Run();
    }
    case 240: {
        CCmdEkkenExec audience;
        audience.Init();
        return audience.Run();
    }
    case 244: {
        CCmdShupponExec leave(-1);
        return leave.Confirm() && leave.Run();
    }
    case 245: {
        TenDayAction search;
        search.Init(-1);
        return search.ConfirmAndAnnounce() && search.Start();
    }
    default:
        // The commands of the other personal orders are built with their own subsystems; until
        // then the dispatcher records the type and nothing is carried out.
        RecordCall("PlayerCommand " + std::to_string(type));
        return false;
    }
}

int DispatchPlayerCommand(int type) { return RunPlayerCommand(type) ? 1 : 0; }
