// The strategy loop's turn of the main bar: the clicked or queued control id becomes a place menu,
// the government office, a speech plate's letter, a mission-letter slot or a player-officer
// command; and the place window the player officer was in when the loop last stopped.
#include "command/seichou_commands.h"
#include "command/visit_command.h"
#include "march/target_func.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/place_menus.h"
#include "screens/commands/sub_menu_frame.h"
#include "screens/commands/player_dispatch.h"
#include "screens/commands/main_command_bar.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMenuOffsetX = 53;
constexpr int kMenuOffsetY = 6;
constexpr int kMenuResumeOffice = 1;
constexpr int kMenuResumeVisit = 2;
constexpr int kMenuCityLimit = 60;
constexpr int kMenuNoCity = 255;

// The place menu of the button, built on the stack and run at the button.
template <class Menu>
void MenuRunAt(CBtnMainCmdBase& bar, const CCityCmdButton& button) {
    Menu menu;
    (void)RunSubCommandMenu(menu, &bar, button.x + kMenuOffsetX, button.y + kMenuOffsetY, true);
}

void MenuRunPlace(CBtnMainCmdBase& bar, int id) {
    CCityCmdButton& button = bar.CityButton(id);
    button.forcedHover = 1;
    if (id == cmdid::kCityOffice && IsOnlySeichouWindowShown()) {
        (void)RunPlayerCommand(cmdid::kOfficeEnter);
    } else if (id == cmdid::kCityOffice) {
        MenuRunAt<CBtnSubCmdSeichou>(bar, button);
    } else if (id == cmdid::kCityGate) {
        MenuRunAt<CBtnSubCmdJoumon>(bar, button);
    } else {
        MenuRunAt<CBtnSubCmdShigai>(bar, button);
    }
    button.forcedHover = 0;
}

}  // namespace

bool OpenMainCommandMenu() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CBtnMainCmdBase& bar = screen.m_MainCmdWin;
    CWindowLayerSet& layers = GetWindowLayers();
    int id = bar.TakePendingCommand();
    if (id >= 0) {
        layers.ClearFocus();
    } else {
        id = layers.GetActivatedControlId();
    }
    if (id < 0) return true;
    if (id >= cmdid::kCityOffice && id <= cmdid::kCityStreets) {
        MenuRunPlace(bar, id);
        return true;
    }
    if (id >= cmdid::kSpeechPlateFirst && id <= cmdid::kSpeechPlateLast) {
        return bar.RunPlate(PlateIdToSlot(id - cmdid::kSpeechPlateFirst));
    }
    if (id >= cmdid::kMissionSlotFirst && id <= cmdid::kMissionSlotLast) {
        screen.m_NinmujouWin.SelectSlot(id);
        return true;
    }
    return RunPlayerCommand(id);
}

void ResumePlaceWindow(int state) {
    if (state == kMenuResumeOffice) {
        const int player = GetPlayerBushouId();
        const CTargetFunc* focus = GetStrategyWinMgr().m_FocusTarget;
        const int city = focus != nullptr && focus->IsPlace() && focus->GetIndex() < kMenuCityLimit ? focus->GetIndex() : kMenuNoCity;
        SSeichouAudienceArgs args;
        args.Fill(player, city);
        EnterSeichou(player, city);
        (void)RunSeichouMainWindow(args);
    } else if (state == kMenuResumeVisit) {
        RunHoumonCommand(true);
    }
}
