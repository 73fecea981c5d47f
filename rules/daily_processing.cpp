// The day's processing and the services after a command.
#include "rules/daily_processing.h"

#include <algorithm>
#include <cstddef>

#include "app/field_operate.h"
#include "app/step_profile.h"
#include "command/move_command.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "turn/daily_steps.h"
#include "turn/ninmujou_handlers.h"
#include "turn/coworker_events.h"
#include "turn/daily_invitation.h"
#include "turn/officer_action.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMsgGoToRulerArmy = 13320;
constexpr int kGoodwillKind = 30;
constexpr int kInUnit = 4;

// A flag, not a counter: a second refresh on the running map clears it, and the repause after that
// leaves the clock running.
bool g_resumedByCommand = false;

}  // namespace

void RunDailyProcessing() {
    {
        // The inner braces end this scope right after the handlers, so the later steps are not
        // counted in the profile step.
        StepScope letters(ProfileStep::kHour0Letters);
        RunNinmujouHandlers();
    }
    RunRecordPassHandlers();
    RunDueRecordHandlers();
    RollPlayerCoworkerKizuna();
    RunDailyQuestCheck();
    // Old marks go before the city loop sets the new ones; clearing afterwards would wipe the
    // day's requests.
    ClearLetterHelpMarks();
    for (int city = 0; city < 60; ++city) MarkCityLetterHelpRequest(city);
    RunCoworkerEvents();
    RefreshMainCityPanel();
    RunDailyInvitation();
    GetStrategyWinMgr().m_MainCmdWin.UpdatePlates();
}

void RefreshMapAfterCommand() {
    if (StrategyLoopMode != kLoopPaused) {
        g_resumedByCommand = false;
        return;
    }
    StrategyLoopMode = kLoopRun;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Speeds above 2 are capped, since the clock code three past the first is the one
    // RepauseMapAfterCommand sets for the pause: speed 2 gives the first code plus 2, and so does
    // speed 5.
    screen.SetClockSpeed(kClockCodeFirst + std::min<int>(GetGameData().state.speed, 2));
    const int zoom = GetStage().cameraCtrl.ZoomLevel();
    screen.ShowCityInfoWin(zoom == 0 || zoom == 1);
    g_resumedByCommand = true;
}

void RepauseMapAfterCommand() {
    if (g_resumedByCommand) {
        StrategyLoopMode = kLoopPaused;
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.SetClockSpeed(kClockCodeFirst + 3);
        screen.ShowCityInfoWin(true);
    }
    // Cleared on both paths, so a second call without a new refresh changes nothing.
    g_resumedByCommand = false;
}

// Takes one of two ways. With the ruler in a unit and a letter of a kind other than 30, the
// player's officer may form an army bound for the ruler's army; otherwise an ordinary move command
// goes to the ruler's city. Officers who are not idle are left where they are.
void ConfirmAndMoveBushou(int forceId, int officerId) {
    if (forceId < 0 || forceId >= CForce::kCount || officerId < 0 || officerId >= CBushou::kCount) return;
    if (!IsBushouIdle(officerId)) return;
    CGame& game = GetGameData();
    const CBushou* ruler = FindBushou(game.forces[static_cast<std::size_t>(forceId)].GetRulerId());
    CBushou* officer = FindBushou(officerId);
    if (ruler == nullptr || officer == nullptr) return;
    int letterKind = -1;  // -1 none (case N)
    if (officer->ninmujouId >= 0 && officer->ninmujouId < CNinmujou::kCount)
        letterKind = game.ninmujous[static_cast<std::size_t>(officer->ninmujouId)].letterKind;
    // Both -1, for no assignment, and a stored 0xFF count as having no letter.
    const bool hasLetter = letterKind >= 0 && letterKind != 0xFF;
    if (ruler->GetLocationKind() == kInUnit) {
        if (!hasLetter) return;
        // Kind 30 skips the question and falls through to the city move below, even though the
        // ruler is in a unit. For the other kinds only the player's officer goes on, and the
        // ruler's army must be found.
        if (letterKind != kGoodwillKind) {
            const int army = GetBushouGunzeiId(ruler);
            if (officerId != GetPlayerBushouId() || army < 0) return;
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetForceArg(forceId, 0);
            m.SetPlaceArgAt(game.gunzeis[static_cast<std::size_t>(army)].placeIndex, 1);
            m.SetGunzeiArg(army, 2);
            if (!RunYesNoBox(GetMessage(kMsgGoToRulerArmy), false)) return;
            (void)FormGunzeiAtBushou(officerId, -1, false, army);
            RefreshMapAfterCommand();
            if (g_OfficeOpen != 0) g_OfficeLeaveRequest = 1;
            return;
        }
    }
    // This is the ruler's city id, while the officer is compared by the city he is present in; if
    // they match there is no journey to make.
    const int home = ruler->GetCityId();
    if (home == officer->GetPresentCityId()) return;
    CCmdIdouExec move;
    move.officerId = officerId;
    move.place = home;
    move.armyId = GetBushouGunzeiId(officer);
    // Run stands first in the condition because it carries out the move; behind the office test it
    // would be skipped whenever the office is closed.
    if (move.Run() && g_OfficeOpen != 0) g_OfficeLeaveRequest = 1;
}

void ShowCommandMenuLayers(CCmnControl* window, bool on) {
    const SLayerSwitch layers[2] = {{7, on, false}, {8, on, false}};
    GetWindowLayers().SetLayersActive(layers, 2, true, false);
    if (window != nullptr) window->SetVisible(on);
}

SNaiseiWorkResult* ResetNaiseiWorkResult(SNaiseiWorkResult* result) {
    if (result == nullptr) return nullptr;
    // Kept aside because the assignment below replaces the whole record with its initial values,
    // among them gainRate 1000 and flag 1.
    const std::int32_t behavior = result->behavior;
    *result = SNaiseiWorkResult{};
    result->behavior = behavior;
    return result;
}
