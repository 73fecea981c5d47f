// The system menu of the map screen: CFieldOperate::RunSystemMenu and the menu's enable mask.
#include <array>
#include <cstdint>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "lists/help_list.h"
#include "lists/jisseki_list.h"
#include "march/figures/gunzei_manager.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/config_dlg.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/game_end_confirm.h"
#include "ui/system/save_load_flow.h"
#include "ui/system/system_menu.h"
#include "ui/system/version_info_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMsgReturnToTitle = 13594;
constexpr int kMsgLeaveHeroStory = 13593;
constexpr int kMenuFadeUnits = 30;
constexpr int kTitleSoundFadeMs = 500;
constexpr int kHeroStoryBgmFadeMs = 1000;
constexpr int kSeCategories = 10;
constexpr int kSeStopMode = 2;
constexpr int kFrameLeave = 2;
constexpr int kSceneModeBattle = 2;
constexpr int kCoverFilterLevel = 1;
constexpr int kCoverFilterLayer = 15;

// The layers the menu switches off over the map, in the order of the call; on again in reverse.
constexpr std::array<int, 6> kMenuLayers = {1, 2, 3, 8, 7, 9};

// Hands all the layers over in one call. The reverse order when switching on gives 9, 7, 8, 3, 2,
// 1, so the last layer switched off is the first to come back.
void SwitchMenuLayers(bool on) {
    std::array<SLayerSwitch, kMenuLayers.size()> entries{};
    for (std::size_t i = 0; i < kMenuLayers.size(); ++i) {
        const int layer = on ? kMenuLayers[kMenuLayers.size() - 1 - i] : kMenuLayers[i];
        entries[i] = SLayerSwitch{layer, on, false};
    }
    GetWindowLayers().SetLayersActive(entries.data(), static_cast<int>(entries.size()), false, false);
}

void SetFrameState(int state) {
    if (CFrame* frame = GetCurrentFrame()) frame->state = state;
}

std::uint32_t MenuFadeUnits() { return GetStrategyLoopSettings().instantFades ? 0 : kMenuFadeUnits; }

// The strategy frame ends: the loop leaves and the frame's state says what follows.
void LeavePlay(int frameState) {
    StrategyLoopMode = kLoopLeave;
    SetFrameState(frameState);
    GetStrategyWinMgr().m_Leaving = true;
}

// The screen goes black under a filter before play is left for the set-up.
void CoverAndFadeOut() {
    // The filter is up before the fade starts and stays through one more frame, so it is taken
    // away only after the screen has faded.
    CFilter cover;
    cover.Show(kCoverFilterLevel, kCoverFilterLayer);
    FadeOutScreenAndWait(MenuFadeUnits());
    (void)RunFrame();
    cover.Hide();
}

}  // namespace

// Fills kSystemMenuEntries bytes, 1 for an entry that can be chosen. All start at 1 and only
// saving and loading can be taken away.
void BuildSystemMenuMask(std::uint8_t* mask) {
    for (int i = 0; i < kSystemMenuEntries; ++i) mask[i] = 1;
    bool canSave = EventsSuppressed == 0;
    // With no player officer the place checks are skipped. Otherwise kinds 0, 1, 3 and 4 leave
    // saving alone, 2 allows it unless the player is busy in the city, and 5, 6 and values outside
    // 0 to 6 forbid it.
    if (const CBushou* player = GetPlayerBushou()) {
        const int location = player->GetLocationKind();
        if (location == 2 && IsPlayerBusyInCity()) canSave = false;
        if (location < 0 || location > 6 || location == 5 || location == 6) canSave = false;
    }
    if (GetGameData().state.sceneMode == kSceneModeBattle) {
        const CWarField* battle = GetWarField();
        // In battle mode either the battle view or advice in a guided scenario forbids saving;
        // advice alone does not.
        if ((battle != nullptr && battle->battleView) || (HasBattleAdvice() && IsGuidedScenario())) canSave = false;
    }
    mask[kMenuSave] = canSave ? 1 : 0;
    mask[kMenuLoad] = ScanSaveSlots() > 0 ? 1 : 0;
}

// Takes the map screen's layers and windows away, then shows the menu again after each entry until
// play is left or the menu is closed. Only an ordinary close puts the layers, the filter windows
// and the battle's menuOpen back; the paths that leave play skip this, since the strategy loop
// ends.
void CFieldOperate::RunSystemMenu() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (CWarField* battle = GetWarField()) battle->menuOpen = true;
    ArmyMarkersShown = 0;
    SwitchMenuLayers(false);
    CFilterWinMgr* manager = GetFilterWinMgr();
    const SHiddenFilterWinMgr hidden = HideFilterWinMgrForMenu(manager);
    if (screen.m_InfoPending) {
        screen.CloseInfoWindows();
        screen.m_InfoPending = false;
    }

    std::uint8_t mask[kSystemMenuEntries] = {};
    int previous = 0;
    for (bool again = true; again;) {
        // Built anew on each pass, because the entry just run may have changed what can be saved
        // or loaded.
        BuildSystemMenuMask(mask);
        const int scenario = GetGameData().state.scenarioNo;
        const bool heroStory = scenario < 100 && IsHeroScenario(scenario);
        const int choice = RunSystemMenuWindow(mask, previous, heroStory);
        // The last valid entry is handed back to the menu window on the next pass; a value out of
        // range leaves it alone.
        if (choice >= 0 && choice < kSystemMenuEntries) previous = choice;
        switch (choice) {
        case kMenuSave:
            (void)SaveGameFlow();
            break;
        case kMenuLoad:
            if (!LoadGameFlow()) break;
            FadeOutScreenAndWait(MenuFadeUnits());
            (void)RunFrame();
            LeavePlay(kFrameLeave);
            again = false;
            break;
        case kMenuSettings:
            (void)RunPlayConfigSettingDlg();
            break;
        case kMenuAchievements:
            RunJissekiList();
            break;
        case kMenuHelp:
            RunHelpList();
            break;
        case kMenuVersion:
            (void)RunVersionInfoWin();
            break;
        case kMenuTitle: {
            // The flag is cleared while the question is up. A no puts the old value back; a yes
            // leaves it at 0 for what follows.
            const std::uint8_t held = EventsSuppressed;
            EventsSuppressed = 0;
            if (!RunYesNoBox(GetMessage(kMsgReturnToTitle), true)) {
                EventsSuppressed = held;
                break;
            }
            StopBgm(kTitleSoundFadeMs);
            if (GetActiveSeManager() != nullptr) {
                for (int category = 0; category < kSeCategories; ++category) {
                    StopSeCategory(category, kSeStopMode, kTitleSoundFadeMs);
                }
            }
            CoverAndFadeOut();
            LeavePlay(kFrameLeave);
            SelectHeroScenario(-1);
            if (manager != nullptr) {
                manager->Caption().captionImage = -1;
                manager->SystemButtons().ShowButtons(false);
            }
            again = false;
            break;
        }
        case kMenuLeaveHeroStory:
            if (!RunYesNoBox(GetMessage(kMsgLeaveHeroStory), true)) break;
            StopBgm(kHeroStoryBgmFadeMs);
            CoverAndFadeOut();
            LeavePlay(kFrameLeave);
            again = false;
            break;
        case kMenuQuit:
            if (!QuitConfirm()) break;
            // Leaves play like the other exits, but with kFrameQuit as the frame's state instead
            // of kFrameLeave.
            LeavePlay(kFrameQuit);
            again = false;
            break;
        default:
            again = false;
            // The menu can also end because quitting was requested. This is LeavePlay without the
            // frame state, which stays as it was, and nothing is put back on the screen.
            if (IsQuitRequested()) {
                StrategyLoopMode = kLoopLeave;
                screen.m_Leaving = true;
                break;
            }
            RestoreFilterWinMgrAfterMenu(manager, hidden);
            SwitchMenuLayers(true);
            if (CWarField* battle = GetWarField()) battle->menuOpen = false;
            break;
        }
    }
    // Reached from every exit, so the markers switched off at the start are on again whatever was
    // chosen.
    ArmyMarkersShown = 1;
}
