// The strategy loop's turn of the main bar: the clicked or queued control id becomes a place menu,
// the government office, a speech plate's letter, a mission-letter slot or a player-officer
// command; and the place window the player officer was in when the loop last stopped.
#include "command/seichou_commands.h"
#include "command/visit_command.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_bar_calls.h"
#include "screens/commands/main_command_bar.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMenuOffsetX = 53;
constexpr int kMenuOffsetY = 6;
constexpr int kMenuResumeOffice = 1;
constexpr int kMenuResumeVisit = 2;

[[nodiscard]] bool MenuOnlyOfficeEntry() {
    if (!IsPlayerCommandShown(cmdid::kOfficeEnter)) return false;
    for (int id = cmdid::kOfficeEnter + 1; id <= cmdid::kOfficeEntryLast; ++id)
        if (IsPlayerCommandShown(id)) return false;
    return true;
}

void MenuRunPlace(CBtnMainCmdBase& bar, int id) {
    CCityCmdButton& button = bar.CityButton(id);
    button.forcedHover = 1;
    if (id == cmdid::kCityOffice && MenuOnlyOfficeEntry()) {
        RunSeichouMainWindowForPlayer();
    } else {
        RunPlaceMenu(id, button.x + kMenuOffsetX, button.y + kMenuOffsetY);
    }
    button.forcedHover = 0;
}

}  // namespace

bool OpenMainCommandMenu() {
    if (g_StrategyScreen == nullptr) return true;
    CStrategyWinMgr& screen = *g_StrategyScreen;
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
        RunSeichouMainWindowForPlayer();
    } else if (state == kMenuResumeVisit) {
        RunHoumonCommand(true);
    }
}
