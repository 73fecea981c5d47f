// The strategy loop (see field_operate.h).
#include "app/field_operate.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/app_main.h"
#include "app/application.h"
#include "app/call_log.h"
#include "app/finale.h"
#include "app/frame_stack.h"
#include "app/hour_handlers.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/step_profile.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "command/main_screen_layers.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "events/story/event_runner.h"
#include "library/social/social_run.h"
#include "march/battle_record_fields.h"
#include "march/battle_resolve.h"
#include "march/battlefield.h"
#include "march/figures/gunzei_manager.h"
#include "march/target_func.h"
#include "platform/window.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/bushou_getters.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/city_values.h"
#include "rules/force_names.h"
#include "rules/force_relations.h"
#include "rules/game_start.h"
#include "rules/labels.h"
#include "rules/player.h"
#include "screens/commands/new_game_opening.h"
#include "screens/mission_letter_bar.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/scenery/city_view.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/one_report_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

// The numeric order of the modes matters: Run keeps looping while the value is at least kLoopRun
// and below kLoopLeave, and a value in that range that is neither running nor paused goes to
// StrategyEndTick.
int StrategyLoopMode = kLoopPaused;
std::uint32_t StrategyLoopEntryFlag = 0;
// Holds the game clock while the loop stays in kLoopRun, so frames, input and battle checks go on.
// StartWarMode sets it; FinishWarMode, RecoverFromRefusedBattle and the control's constructor
// clear it.
std::uint8_t ClockPauseFlag = 0;
std::uint8_t EventsSuppressed = 0;

namespace {

constexpr int kMsgBattleQuestion = 12574;
constexpr int kFadeUnits = 60;
constexpr int kBgmStopFadeMs = 1000;
constexpr int kOfficerCount = 1300;
constexpr int kCityCount = 60;
constexpr int kBattleStageCount = 90;
// Limits one unit's troops, not the sum: in SideSoldiers units of 40000 and 10000 troops count as
// 30000 + 10000 = 40000.
constexpr int kSoldierSumCap = 30000;
// The timing code of the story events at the start of play.
constexpr int kEventsAtPlayStart = 16;
// The event battle flag: the player's battles start without a question.
constexpr std::size_t kEventBattleFlag = 0;

StrategyLoopSettings g_settings;

// When the program's objects were set up, for the start-up time that ZOREL_REPORT_FIRST_TICK asks
// for: the time and processor time from start-up to the first pass of the strategy loop.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();
// Run can be entered again in the same process, for instance after a load, so this keeps the
// report to the first entry.
bool g_firstTickReported = false;

// Prints nothing unless the environment variable is set; its value does not matter. The wall time
// counts from the set-up of this file's objects, the processor time is what std::clock gives for
// the process. Flushed at once, so a reader of the stream gets the line while the game runs on.
void ReportFirstTick() {
    if (g_firstTickReported || std::getenv("ZOREL_REPORT_FIRST_TICK") == nullptr) return;
    g_firstTickReported = true;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - g_programStart;
    const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::fprintf(stderr, "zorel: first strategy tick after %.3f s (processor %.3f s)\n", wall.count(), cpu);
    std::fflush(stderr);
}

bool IsMainWindowMinimised() {
    const CApplication* application = GetApplication();
    const platform::Window* window = application != nullptr ? application->GetWindow() : nullptr;
    // Without an application or a window this is false, so the clock is not held back for want of
    // one.
    return window != nullptr && window->GetShowState() == platform::ShowState::Minimised;
}

// The input state and disable counter of all 19 layers of the current frame back to 0.
void ResetWindowLayers() {
    GetWindowLayers().ResetLayerStates();
}

// The place kind of a battle stage: 1 a city, 0 the field, 2 a gate, -1 none.
int BattlePlaceKind(int stage) {
    // The field stages lie on both sides of the gates: 70 and 88 give 0, 80 gives 2, and 90 or a
    // negative stage gives -1.
    if (stage >= 0 && stage < 60) return 1;
    if ((stage >= 60 && stage < 78) || (stage >= 86 && stage < 90)) return 0;
    if (stage >= 78 && stage < 86) return 2;
    return -1;
}

int SideSoldiers(const CGame& game, const CBattleBase& base, int side) {
    int sum = 0;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const int butai = base.GetSideButaiId(side, n);
        // An empty slot is skipped and does not end the list, so units behind a gap still count.
        if (butai < 0) continue;
        sum += std::clamp(static_cast<int>(game.butais[static_cast<std::size_t>(butai)].troops), 0, kSoldierSumCap);
    }
    return sum;
}

bool SideHasUnits(const CBattleBase& base, int side) {
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        if (base.GetSideButaiId(side, n) >= 0) return true;
    }
    return false;
}

// The army's map place, so that the camera can look at it.
void FocusArmy(int army) {
    // The index is used unchecked, so callers pass a valid army. An army without a place, or a
    // place without its object, leaves the camera where it is.
    const CGunzei& record = GetGameData().gunzeis[static_cast<std::size_t>(army)];
    const int place = record.GetPlaceIndex();
    if (const CPlaceFunc* target = place >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(place)) : nullptr) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        target->GetWorldPosition(&x, &y, &z);
        GetMapFocus().FocusPosition(vhgl::S_VECTOR4{x, y, z, 1.0f}, 0);
    }
}

// The armies taking part in a battlefield, by index, each once: only they can be in contact with
// an enemy, so the walk of a frame costs the battles there are, not every army slot.
std::vector<int> ArmiesOnBattlefields(const CBattlefieldManager& manager) {
    std::vector<int> armies;
    for (const CBattlefield* battlefield = manager.GetFirstActive(); battlefield != nullptr; battlefield = battlefield->next) {
        for (const SBattlefieldMember* m = battlefield->GetFirstMember(); m != nullptr; m = m->next) {
            if (m->army != nullptr) armies.push_back(m->army->GetIndex());
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort has to come first: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7. It also makes DetectPlayerBattle look at the lowest army
    // index first.
    std::sort(armies.begin(), armies.end());
    armies.erase(std::unique(armies.begin(), armies.end()), armies.end());
    return armies;
}

// The main command bar's pass: the council summons after an arrival, the hover reason, and the
// clicked or queued control's command.
void StepMainCommandBar() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CBtnMainCmdBase& bar = screen.m_MainCmdWin;
    // The arrival flag stays set until the bar has a focused city, so the summons waits for one
    // instead of being lost.
    if (screen.m_ArrivalFlags[0] != 0 && MainBarFocusedCity() >= 0) {
        bar.CheckCouncilSummons();
        screen.m_ArrivalFlags[0] = 0;
    }
    bar.ShowHoverText();
    (void)OpenMainCommandMenu();
}

// The hour's rules run before the hook, so the hook sees their results. The day limit is tested at
// hour 0 alone and a negative limit turns it off: with quitAtDay 3 the quit is asked for at the
// first hour 0 whose day count is 3 or more.
void RunNewHour(int hour) {
    RunClockHour(hour);
    if (g_settings.onHour != nullptr) g_settings.onHour(hour);
    if (hour == 0 && g_settings.quitAtDay >= 0 && GetGameData().GetDayCount() >= g_settings.quitAtDay) RequestQuit();
}

}  // namespace

StrategyLoopSettings& GetStrategyLoopSettings() { return g_settings; }

namespace {

std::uint32_t LoopFadeUnits() { return g_settings.instantFades ? 0 : kFadeUnits; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Questions and answers about the player's battles

const char* BuildBattleQuestion(int army, const CBattlefield& battlefield) {
    // Fills the message manager's arguments and then fetches the text, so the arguments must all
    // be in place before GetMessage. A battlefield without a battle base still gives a question,
    // with commanders -1, no soldiers and an empty place name.
    const CGame& game = GetGameData();
    const CBattleBase* base = battlefield.GetBattleBase();
    std::array<int, 2> leader = {-1, -1};
    std::array<int, 2> soldiers = {0, 0};
    int stage = -1;
    int placeIndex = -1;
    if (base != nullptr) {
        for (int side = 0; side < 2; ++side) {
            leader[static_cast<std::size_t>(side)] = base->GetCommanderId(side);
            soldiers[static_cast<std::size_t>(side)] = SideSoldiers(game, *base, side);
        }
        stage = battle_base_field::GetStageId(*base);
        placeIndex = battle_base_field::GetPlaceIndex(*base);
        // The side of the player's army comes first.
        const int leaderForce = leader[0] >= 0 ? GetBushouForceId(&game.bushous[static_cast<std::size_t>(leader[0])]) : -1;
        const int armyForce = GetBushouForceId(army >= 0 && game.gunzeis[static_cast<std::size_t>(army)].GetLeaderId() >= 0
                                                   ? &game.bushous[static_cast<std::size_t>(game.gunzeis[static_cast<std::size_t>(army)].GetLeaderId())]
                                                   : nullptr);
        // Commanders and soldier counts swap together or the numbers would stand beside the wrong
        // names. If side 0 is the enemy with 5000 men and side 1 the player's with 3000, the
        // question gets 3000 first and 5000 second.
        if (AreForcesHostile(armyForce, leaderForce, false, true)) {
            std::swap(leader[0], leader[1]);
            std::swap(soldiers[0], soldiers[1]);
        }
    }
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArgs(leader[0], leader[1], -1, -1, -1);
    messages.SetNumberArgs(soldiers[0], soldiers[1], 0, 0, 0);
    // Zero-filled, and the copy below takes at most 127 bytes, so the text stays terminated even
    // when a long name is cut. Without a name it stays empty.
    char place[128] = {};
    // The name of the battle's place, filtered by the kind of its stage.
    if (const char* name = placeIndex >= 0 ? GetPlaceLabel(placeIndex, BattlePlaceKind(stage)) : nullptr)
        std::strncpy(place, name, sizeof place - 1);
    messages.SetStringArgs(place, "", "");
    messages.SetStringArg("", 3);
    messages.SetStringArg("", 4);
    return GetMessage(kMsgBattleQuestion);
}

// Lets the map fight the battle without the player's direction: finds the side with the player's
// unit and gives its command to the officer SelectTopBushou picks from that side. Changes nothing
// when there is no battle base or the player is on neither side.
void DeclinePlayerBattle(CBattlefield& battlefield) {
    CBattleBase* base = battlefield.GetBattleBase();
    if (base == nullptr) return;
    const CGame& game = GetGameData();
    int side = -1;
    // The break leaves the slot loop alone; the test of side in this condition is what ends the
    // search over the sides.
    for (int s = 0; s < 2 && side < 0; ++s) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            if (IsPlayerBushouInButaiById(base->GetSideButaiId(s, n))) {
                side = s;
                break;
            }
        }
    }
    if (side < 0) return;
    const int leader = base->GetCommanderId(side);
    const int leaderForce = leader >= 0 ? GetBushouForceId(&game.bushous[static_cast<std::size_t>(leader)]) : -1;
    std::vector<CBushou*> candidates;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const int butai = base->GetSideButaiId(side, n);
        if (butai < 0) continue;
        const CButai& unit = game.butais[static_cast<std::size_t>(butai)];
        // Officer 0 of the unit stands for it, so a unit adds at most one candidate.
        const int officer = unit.GetBushouId(0);
        if (officer < 0 || officer >= kOfficerCount) continue;
        // Units fighting on this side for another force are passed over, so command stays with the
        // force of the present commander.
        if (GetCityForceIdById(unit.cityId) != leaderForce) continue;
        candidates.push_back(&GetGameData().bushous[static_cast<std::size_t>(officer)]);
    }
    const int chosen = SelectTopBushou(candidates);
    // A result outside 0-1299 leaves the commander as it was.
    if (chosen >= 0 && chosen < kOfficerCount) base->SetCommanderId(side, chosen);
}

// Decides whether Run must bring back the place window for a player whose location kind is 2.
// Behaviour kinds 20, 23, 24 and 29 count as not busy, every other kind as busy: 21 gives true, 23
// false, 35 true.
bool IsPlayerBusyInCity() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->GetLocationKind() != 2) return false;
    // The unsigned cast turns a negative id into a large one, so the one comparison below keeps
    // both kinds of bad id away from the table and reports the player as busy.
    const auto action = static_cast<std::uint16_t>(player->behaviorId);
    if (action >= CBushouBehavior::kCount) return true;
    const int kind = GetGameData().bushouBehaviors[action].kind;
    if (kind < 20 || kind > 29) return true;
    return kind != 20 && kind != 23 && kind != 24 && kind != 29;
}

// ---------------------------------------------------------------------------------------------
// The control

CFieldOperate::CFieldOperate() {
    // The control covers the whole screen. Clearing the clock pause here keeps a pause left by an
    // earlier loop from holding the clock of this one.
    x = 0;
    y = 0;
    width = GetScreenWidth();
    height = GetScreenHeight();
    layer = kLayer;
    ClockPauseFlag = 0;
    GetStrategyWinMgr().Init();
}

CFieldOperate::~CFieldOperate() {
    // A loop left early (a load, a quit) still takes its battle buttons off the layers.
    battleButtons.Close();
    GetWindowLayers().RemoveView(this);
    // This handler and the system button handlers hold the address of this control, which is a
    // local of RunFieldOperate, so they must be gone before it returns.
    GetStrategyWinMgr().m_HeaderWin.timeControl.SetNotifyHandler<CFieldOperate>(nullptr, nullptr);
    // The screen's handlers call this control: none of them outlives it.
    GetStrategyWinMgr().m_SystemButtonWin.handlers = {};
    GetStrategyWinMgr().Clear();
}

void CFieldOperate::Input() {
    // Passes input on to the activated control. The test against this is needed because the
    // control is itself on the layers: forwarding to itself would recurse without end.
    CCmnControl* captured = GetWindowLayers().activated;
    if (captured != nullptr && captured != this) captured->Input();
}

void RunFieldOperate() {
    CFieldOperate control;
    control.Run();
    // Music is stopped for a quit alone; when the loop ends for another reason it plays on into
    // whatever follows.
    if (IsQuitRequested()) StopBgm(kBgmStopFadeMs);
}

// Puts the map screen up with its handlers, at the start of play and again after a battle has
// ended or been refused. The clock setting at the end depends on StrategyLoopMode, so a caller
// that wants the clock running sets the mode before calling.
void CFieldOperate::RegisterMapScreenHandlers() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Open();
    screen.m_SystemButtonWin.handlers = {[this] { OnClockSpeedChanged(); }, [this] { RunSelectionMenu(); }, [this] { RunSystemMenu(); }, [this] { OnRelationshipScreen(); },
                       [this] { OnToggleMapOverlay(); }, [this] { OnScenarioTasks(); }};
    screen.m_HeaderWin.timeControl.SetNotifyHandler(this, &CFieldOperate::OnClockSpeedChanged);
    screen.m_MainCmdWin.Show(true);
    screen.SetMapHudShown(true);
    screen.m_Leaving = false;
    if (StrategyLoopMode != kLoopRun) {
        screen.SetClockSpeed(kClockCodeFirst + 3);
    } else {
        // Turns the stored speed back into a clock code, the reverse of OnClockSpeedChanged.
        // Speeds above 2 are held at 2: stored 1 gives kClockCodeFirst + 1, stored 5 gives
        // kClockCodeFirst + 2.
        screen.SetClockSpeed(std::min<int>(GetGameData().state.speed, 2) + kClockCodeFirst);
    }
}

void CFieldOperate::RegisterBattleHandlers() {
    rightWindowOpen = true;
    // The position in the array decides which button calls what. The system menu comes before the
    // selection menu here, the other way round from the map screen's list.
    auto& h = battleButtons.handlers;
    h[0].Set(this, &CFieldOperate::RunSystemMenu);
    h[1].Set(this, &CFieldOperate::RunSelectionMenu);
    h[2].Set(this, &CFieldOperate::OnBattleEndQuestion);
    h[3].Set(this, &CFieldOperate::OnBattleRelationshipScreen);
    h[4].Set(this, &CFieldOperate::OnBattleDisplayToggle);
}

// Carries the header's clock state over to the game: the speed into the saved state, running or
// paused into StrategyLoopMode. SetClockSpeed is followed by a direct call of this where the loop
// itself starts the clock.
void CFieldOperate::OnClockSpeedChanged() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int code = screen.m_HeaderWin.ClockCode();
    // Codes that are not speeds leave the stored speed alone, so the speed from before a pause is
    // still there afterwards.
    if (IsClockSpeedCode(code)) GetGameData().state.speed = static_cast<std::uint8_t>(code - kClockCodeFirst);
    if (screen.m_HeaderWin.IsClockPaused()) {
        // Pausing changes a running loop alone, so an ending or a leave already asked for is kept.
        if (StrategyLoopMode == kLoopRun) StrategyLoopMode = kLoopPaused;
    } else {
        StrategyLoopMode = kLoopRun;
    }
}

void CFieldOperate::OnToggleMapOverlay() {
    CStage& stage = GetStage();
    stage.mapOverlay = stage.mapOverlay != 0 ? 0 : 1;
}

void CFieldOperate::OnScenarioTasks() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (screen.m_InfoPending) screen.CloseInfoWindows();
    screen.m_InfoPending = false;
}

void CFieldOperate::OnRelationshipScreen() {
    // A page of the message window steps aside while the screen is up.
    CMessageWin& message = GetMessageWin();
    // Remembered so that a message window that was not active before is not switched on
    // afterwards.
    const bool page = message.IsActive();
    if (page) message.SetActive(false);
    OpenSocialWnd(-1);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.ClosePopupAndInfo();
    RunSocialWnd();
    if (page) message.SetActive(true);
    screen.m_InfoPending = false;
}

void CFieldOperate::OnBattleEndQuestion() { ResetBattleRecords(true); }

// The unit plates' style switch of the battle display setting.
void CFieldOperate::OnBattleDisplayToggle() {
    if (CWarViewSettings* settings = GetWarViewSettings()) settings->TogglePlates();
}

void CFieldOperate::OnBattleRelationshipScreen() {
    OpenSocialWnd(-1);
    RunSocialWnd();
}

// ---------------------------------------------------------------------------------------------
// The loop

void CFieldOperate::Run() {
    (void)RunFrameLight(2);
    CGame& game = GetGameData();
    game.state.isPlaying = 1;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;

    // Read and cleared at once: the flag describes this entry, and the next Run without a load
    // must count as a fresh start.
    const bool resumed = JustLoadedFlag != 0;
    JustLoadedFlag = 0;
    StrategyLoopEntryFlag = resumed ? 0 : 1;
    OneReportWindow().Open();
    GetWindowLayers().AddView(this);
    onLayer = true;
    battleButtons.Open();
    ResetWindowLayers();
    RegisterMapScreenHandlers();
    // Play begins paused whatever the header shows; the first paused pass then puts a running
    // clock display on hold.
    StrategyLoopMode = kLoopPaused;

    int kind = player->GetLocationKind();
    // Kinds outside 0-6 become -1. Kinds 0-2 then show a city, while -1 and 3-6 fall through to
    // the branches for a saved battle or a camera that follows the player.
    if (kind < 0 || kind > 6) kind = -1;
    const bool hero = IsHeroScenarioRunning();
    // A fresh start outside the hero story opens on the overview; the move to the player's city
    // comes further down, after the opening events. The order of the branches matters, since this
    // one wins over the player's location.
    if (!resumed && !hero) {
        GetStage().cameraCtrl.MoveToZoomLevel(1, kOverviewZoomLevel, true);
        game.player.cameraFollow = 0;
    } else if (kind >= 0 && kind <= 2) {
        // A city outside 0-59 is passed on as -1.
        const int city = player->GetPresentCityId();
        (void)GetMapFocus().FocusCity(city >= 0 && city < kCityCount ? city : -1, 0);
        game.player.cameraFollow = 0;
    } else if (resumed && game.state.sceneMode == kSceneFieldBattle) {
        // A battle was running when the game was saved: it starts again.
        if (!StartWarMode(battle_field::GetStageId(game.battle), true)) RecoverFromRefusedBattle();
    } else {
        game.player.cameraFollow = 1;
    }
    if (!resumed) StopCityViewSound();

    StepViewModule();
    if (resumed) {
        PlaySituationBgm();
    } else {
        MapIntroPending = true;
    }
    // Map input is off from here until just before the loop, across the fades, events and camera
    // moves of the opening.
    GetMapFocus().mapInputEnabled = false;

    // IsPlayerBusyInCity is true for location kind 2 alone, so ResumePlaceWindow gets 1 or 2 here.
    if (kind == 1 || IsPlayerBusyInCity()) {
        const int first = RunFrame();
        ResumePlaceWindow(kind);
        const int second = RunFrame();
        // Both frames run before their results are looked at. With kLoopLeave set the main loop
        // further down is not entered and Run goes on to its closing steps.
        if (first != 0 || second != 0) StrategyLoopMode = kLoopLeave;
    } else if (!resumed) {
        ShowMainScreenLayers(false, true);
        if (!hero) FadeInScreenAndWait(LoopFadeUnits());
    } else {
        FadeInScreenAndWait(LoopFadeUnits());
    }

    if (!resumed) {
        // The start events run before the camera goes to the player's city and before the opening,
        // so they come first on the screen. A resumed game skips this whole block, or its events
        // would play again after each load.
        ++PlayStartCounter;
        CheckEvents(kEventsAtPlayStart, false);
        if (!hero) {
            const int city = GetPlayerCityId();
            CMapFocus& focus = GetMapFocus();
            // Open the view, wait for the move to end, then focus the city: the wait keeps the
            // focus from cutting into a camera move still under way.
            focus.OpenOnCity(city);
            focus.WaitCameraMove();
            (void)focus.FocusCity(city, 0);
            game.player.cameraFollow = 0;
        }
        // In the hero story the opening is marked as pending instead of being started here.
        if (hero) MarkPlayerOpeningPending(true);
        else StartPlayerOpening();
        if (player->GetState() == 2 || hero) MapIntroPending = false;
        if (player->GetState() == 2) OpenMissionLetterBar();
    } else {
        FreshStartFlag = false;
    }

    // The test against kLoopLeave is needed because OnClockSpeedChanged sets kLoopRun for any
    // running clock, which would undo a leave asked for by the frames above.
    if (g_settings.runClockAtSpeed >= 0 && StrategyLoopMode < kLoopLeave) {
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.SetClockSpeed(kClockCodeFirst + std::min(g_settings.runClockAtSpeed, 2));
        OnClockSpeedChanged();
    }

    GetMapFocus().mapInputEnabled = true;
    ReportFirstTick();
    // Each tick has a loop of its own and returns when the mode changes or a quit is asked for;
    // this loop then picks the tick for the new mode.
    while (!IsQuitRequested() && StrategyLoopMode >= kLoopRun && StrategyLoopMode < kLoopLeave) {
        if (StrategyLoopMode == kLoopRun) {
            StrategyLoopTick();
        } else if (StrategyLoopMode == kLoopPaused) {
            StrategyPausedTick();
        } else {
            StrategyEndTick();
        }
    }

    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Close();
    screen.SetMapHudShown(false);
    rightWindowOpen = false;
    battleButtons.Close();
    GetWindowLayers().RemoveView(this);
    onLayer = false;
    OneReportWindow().Close();
    game.state.isPlaying = 0;
}

// One pass advances the clock if nothing holds it, takes input, runs a frame and then looks for
// battles to start or finish and for a winner. A held clock skips the hour and the music but not
// the rest of the pass.
void CFieldOperate::StrategyLoopTick() {
    CGame& game = GetGameData();
    while (!IsQuitRequested() && StrategyLoopMode == kLoopRun) {
        bool mayRun = ClockPauseFlag == 0;
        // On the map a camera zoomed beyond the limit holds the clock; in a field battle the zoom
        // has no such effect.
        if (mayRun && game.state.sceneMode != kSceneFieldBattle && GetStage().cameraCtrl.ZoomLevel() > kClockZoomLimit) {
            mayRun = false;
        }
        // A battlefield is marked for battle mode but battle mode has not begun: time waits, or
        // the map would move on under a battle about to start.
        if (mayRun && !battleActive && GetBattlefieldManager().GetWarBattlefield() != nullptr) mayRun = false;
        if (mayRun && !IsMainWindowMinimised()) {
            const int hour = game.AdvanceClock();
            // Passes that do not reach a new hour get kNoNewHour, so the hourly rules run once for
            // an hour and not once for a pass.
            if (hour != kNoNewHour) RunNewHour(hour);
            StepScope music(ProfileStep::kSituationMusic);
            PlaySituationBgm();
        }

        GetWindowLayers().UpdateMouse();
        StepMainCommandBar();
        // The camera keeps answering the mouse and keys once a pass.
        HandleCurrentModuleInput();

        // The command bar or the view input may have opened a menu that quit, paused or left the
        // game; then no further frame or battle check of this loop may run.
        if (IsQuitRequested() || StrategyLoopMode != kLoopRun) break;
        if (RunFrame() != 0) {
            StrategyLoopMode = kLoopLeave;
            break;
        }

        DetectPlayerBattle();
        GetBattlefieldManager().ArmAll();
        if (IsWarModeClosed()) (void)FinishWarMode();
        const int winner = GetUnifyingForce();
        // The mode ends this loop, and Run calls StrategyEndTick next.
        if (winner >= 0 && winner < CForce::kCount) StrategyLoopMode = kLoopEnd;
        if (g_settings.afterPass != nullptr) g_settings.afterPass();
    }
}

// Starts battle mode for a battle already marked, else looks for an army in contact on a
// battlefield with the player's unit and asks. Deals with at most one army per pass.
void CFieldOperate::DetectPlayerBattle() {
    const CWarMode* warMode = GetWarMode();
    if ((warMode != nullptr && warMode->state == kWarStateRun) || battleActive) return;
    CBattlefieldManager& manager = GetBattlefieldManager();
    // A battlefield already marked starts without a question, which also covers one marked
    // elsewhere than in the loop below.
    if (const CBattlefield* pending = manager.GetWarBattlefield()) {
        StartWarForBattleBase(pending->battleBaseId);
        return;
    }
    for (const int army : ArmiesOnBattlefields(manager)) {
        CGunzeiFunc* target = GetGunzeiFunc(static_cast<std::uint32_t>(army));
        if (target == nullptr || (target->flags & kGunzeiFlagAsked) != 0 || !target->IsPlayerUnitInBattlefield()) continue;
        bool fight = true;
        // With the event flag set there is no question and no camera move, and fight stays true.
        // It also stays true when FindBattlefield gives nothing.
        if (GetGameData().state.stepByte[kEventBattleFlag] == 0) {
            FocusArmy(army);
            // The camera arrives before the question box opens, so the player sees the army being
            // asked about.
            GetMapFocus().WaitCameraMove();
            if (CBattlefield* battlefield = manager.FindBattlefield(target, false, false)) {
                fight = AskToFight(army, *battlefield);
                if (!fight) DeclinePlayerBattle(*battlefield);
            }
        }
        if (fight) {
            target->MarkBattleForWarMode();
            if (const CBattlefield* pending = manager.GetWarBattlefield()) StartWarForBattleBase(pending->battleBaseId);
        }
        // Set for yes and no alike; without it a declined battle would be asked about again on the
        // next pass.
        target->flags |= kGunzeiFlagAsked;
        // Starting or declining a battle may have changed the battlefields the list was made from,
        // so the remaining armies wait for a new list on the next pass.
        return;
    }
}

bool CFieldOperate::AskToFight(int army, CBattlefield& battlefield) {
    return RunYesNoBox(BuildBattleQuestion(army, battlefield), true);
}

// Runs the same input, music and frame as the running tick, but never advances the clock and looks
// for no new battles. It still finishes a battle that has closed, since battle mode can end while
// the game is paused.
void CFieldOperate::StrategyPausedTick() {
    while (!IsQuitRequested() && StrategyLoopMode == kLoopPaused) {
        // A rule, an event or a window that paused the game (a letter for the player, say) leaves
        // the clock's look as it was: off the battle, the clock shows the game stopped, so that one
        // click runs it.
        if (CStrategyWinMgr& screen = GetStrategyWinMgr(); !screen.m_HeaderWin.IsClockPaused()) {
            const CWarMode* warMode = GetWarMode();
            if (!battleActive && (warMode == nullptr || warMode->state != kWarStateRun)) screen.SetClockSpeed(kClockCodeHold);
        }
        PlaySituationBgm();
        GetWindowLayers().UpdateMouse();
        StepMainCommandBar();
        HandleCurrentModuleInput();
        (void)GetGunzeiManager().Update(0, &GetMainView());
        if (RunFrame() != 0) {
            StrategyLoopMode = kLoopLeave;
            break;
        }
        if (IsWarModeClosed()) {
            // Must come before FinishWarMode, whose RegisterMapScreenHandlers reads the mode:
            // still paused, it would set kClockCodeFirst + 3 instead of the player's stored speed.
            // If FinishWarMode has to wait, the running tick tries again.
            StrategyLoopMode = kLoopRun;
            (void)FinishWarMode();
        }
        // Restarts a paused clock without a click when both settings ask for it. Outside a battle
        // alone: during one the pause belongs to battle mode.
        if (g_settings.resumePausedClock && g_settings.runClockAtSpeed >= 0 && StrategyLoopMode == kLoopPaused) {
            const CWarMode* warMode = GetWarMode();
            if (!battleActive && (warMode == nullptr || warMode->state != kWarStateRun)) {
                GetStrategyWinMgr().SetClockSpeed(kClockCodeFirst + std::min(g_settings.runClockAtSpeed, 2));
                OnClockSpeedChanged();
            }
        }
    }
}

void CFieldOperate::StrategyEndTick() {
    int winner = -1;
    // Stops at the lowest-numbered city that has an owner and takes that force as the winner; -1
    // goes to the finale if no city has one.
    for (int city = 0; city < kCityCount && winner < 0; ++city) winner = GetCityForceIdById(city);
    ResetWindowLayers();
    GetGunzeiManager().markersSuspended = 1;
    const std::array<SLayerSwitch, 6> layers = {
        {{9, false, false}, {7, false, false}, {8, false, false}, {3, false, false}, {2, false, false}, {1, false, false}}};
    GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), false, false);
    // The ending flag covers exactly the run of the finale and is taken back below.
    GetStrategyWinMgr().SetEndingFlag(1);
    RunFinale(winner);
    StrategyLoopMode = kLoopLeave;
    GetActiveFrame().state = 2;
    GetStrategyWinMgr().SetEndingFlag(0);
    GetStrategyWinMgr().m_Leaving = true;
}

// ---------------------------------------------------------------------------------------------
// Battle mode

bool CFieldOperate::StartWarMode(int stage, bool resumed) {
    // Battle mode needs every one of its objects; without one the battle is refused.
    if (!HasWarModeObjects()) return false;
    // From here on the map screen is being taken down. A false return after this point leaves it
    // dark with the clock paused, so the caller must follow it with RecoverFromRefusedBattle, as
    // both callers do.
    FadeOutScreenAndWait(LoopFadeUnits());
    (void)RunFrame();
    ClockPauseFlag = 1;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Close();
    screen.SetMapHudShown(false);
    RegisterBattleHandlers();
    CGame& game = GetGameData();
    if (resumed) {
        if (const CBattlefield* pending = GetBattlefieldManager().GetWarBattlefield()) {
            for (const SBattlefieldMember* m = pending->GetFirstMember(); m != nullptr; m = m->next) {
                // kCount stands for a member without an army and fails the range test below, so
                // the walk goes on to the next member until a valid army is found.
                const std::uint16_t index = m->army != nullptr ? m->army->GetIndex() : CGunzeiFunc::kCount;
                if (index < CGunzeiFunc::kCount && game.gunzeis[index].IsValid()) {
                    FocusArmy(index);
                    break;
                }
            }
        }
    }
    // The camera as the map left it is kept for the way back.
    HandleCurrentModuleInput();
    // FinishWarMode restores this view, so it has to be saved before the stage switches to the
    // battle.
    if (CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) module->SaveView();

    SBattleStageRequest request;
    int battleStage = -1;
    if (stage >= 0 && stage < kBattleStageCount) {
        const CBattleStage& record = game.battleStages[static_cast<std::size_t>(stage)];
        // Stage bytes beyond their tables become -1 in the request, so no index outside the tables
        // is handed to the stage.
        request.stageIndex = record.stageByte[0] < kStageBattleStages ? record.stageByte[0] : -1;
        request.settingIndex = record.stageByte[1] < kBattleSettings ? record.stageByte[1] : -1;
        request.battleKind = record.id < CBattleStage::kCount ? record.id : -1;
        battleStage = stage;
    }
    const int startMonth = std::min<int>(game.state.startMonth, kMonthsPerYear - 1);
    // Whole months since the start month, wrapped to the year, three to a season and counted from
    // 0: start month 4 plus two full months of play is month 6, season 6 / 3 = 2.
    request.season = ((game.GetDayCount() + startMonth * kDaysPerMonth) / kDaysPerMonth % kMonthsPerYear) / 3;
    screen.CloseInfoWindows();
    CBalloonManager& balloons = GetBalloonManager();
    if (balloons.HasPending()) {
        balloons.ClearPending();
        balloons.CloseAll();
    }
    GetMapFocus().rememberedTarget.Clear();
    if (!GetStage().EnterBattleStage(request)) return false;

    if (CWarMode* warMode = GetWarMode()) {
        warMode->stageIndex = battleStage;
        warMode->resumeFlag = resumed ? 1 : 0;
        // Asks for the start by setting the next state; the current state is left for battle mode
        // to change.
        warMode->nextState = kWarStateStart;
    }
    if (CWarOperate* input = GetWarOperate()) input->AttachToLayer();
    // Set after the stage has accepted the battle, so a refused one leaves it false and the map's
    // clock rules stay in force.
    battleActive = true;
    return true;
}

void CFieldOperate::StartWarForBattleBase(int battleBase) {
    // A base number outside the table is ignored before anything on the screen has changed.
    if (battleBase < 0 || battleBase >= CBattleBase::kCount) return;
    const int stage = battle_base_field::GetStageId(GetGameData().battleBases[static_cast<std::size_t>(battleBase)]);
    if (!StartWarMode(stage, false)) RecoverFromRefusedBattle();
}

// The stage has refused the battle. Trying it again on every pass would keep the clock paused
// and the screen hidden for good; instead play goes on and the map fights the battle out.
void CFieldOperate::RecoverFromRefusedBattle() {
    rightWindowOpen = false;
    RegisterMapScreenHandlers();
    ClockPauseFlag = 0;
    CGame& game = GetGameData();
    // Left at the field battle, this would keep the zoom limit from holding the clock on the map.
    if (game.state.sceneMode == kSceneFieldBattle) game.state.sceneMode = 0;
    CBattlefieldManager& manager = GetBattlefieldManager();
    if (CBattlefield* pending = manager.GetWarBattlefield()) {
        // The battlefield is used here while still marked; the mark goes afterwards.
        DeclinePlayerBattle(*pending);
        // As after a declined question: its armies are not asked again.
        for (const SBattlefieldMember* m = pending->GetFirstMember(); m != nullptr; m = m->next) {
            if (m->army != nullptr) m->army->flags |= kGunzeiFlagAsked;
        }
        // Without this DetectPlayerBattle would start the same battle on the next pass, and the
        // running tick would hold the clock for it.
        manager.SetWarBattlefield(nullptr);
    }
    FadeInScreenAndWait(LoopFadeUnits());
}

bool CFieldOperate::FinishWarMode() {
    // Nothing has been changed yet, so the call can simply be repeated. The running tick does so
    // each pass while battle mode is closed, and the clock stays held by ClockPauseFlag until it
    // succeeds.
    if (IsBattleResultInProgress()) return false;
    rightWindowOpen = false;
    RegisterMapScreenHandlers();
    // The stage takes the land map back on its next update, with no view reset of its own.
    CStage& stage = GetStage();
    stage.landRestorePending = 1;
    stage.viewResetPending = 0;
    // The counterpart of SaveView in StartWarMode: the camera returns to where the map left it.
    if (CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) module->RestoreView();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (stage.cameraCtrl.ZoomLevel() == kOverviewZoomLevel) screen.controlEnabled.fill(false);
    battleActive = false;
    ClockPauseFlag = 0;
    (void)GetGunzeiManager().Update(0, &GetMainView());
    if (CWarOperate* input = GetWarOperate()) input->DetachFromLayer();
    if (CWarMode* warMode = GetWarMode()) {
        warMode->nextState = kWarStateLeave;
        ResetWarMode();
        warMode->stageIndex = -1;
    }
    FadeInScreenAndWait(LoopFadeUnits());

    CBattlefieldManager& manager = GetBattlefieldManager();
    if (CBattlefield* pending = manager.GetWarBattlefield()) {
        if (const CBattleBase* base = pending->GetBattleBase()) {
            std::array<bool, 2> beaten{};
            const bool bothHold = SideHasUnits(*base, 0) && SideHasUnits(*base, 1);
            for (int side = 0; side < 2; ++side) {
                // A side is beaten when it has no units left. GetTaikyuu at 0 counts against it
                // only while both sides still have units: if side 0 is empty and side 1 has units
                // but a value of 0, side 0 alone is beaten.
                beaten[static_cast<std::size_t>(side)] =
                    !SideHasUnits(*base, side) || (bothHold && base->GetTaikyuu(static_cast<unsigned>(side)) == 0);
            }
            // With neither side beaten the battlefield stays as it is and goes on as a battle on
            // the map.
            if (beaten[0] || beaten[1]) {
                // Passes the side that was not beaten: side 0 beaten gives 1, side 1 beaten gives
                // 0. If both are beaten, side 0 is looked at first and 1 is passed.
                ResolveBattleSide(*pending, beaten[0] ? 1 : 0, true);
                pending->flags |= CBattlefield::kFlagEnded;
                pending->ReleaseMembers();
            }
        }
    }
    // Comes last because the settling above finds the battlefield through this mark. Clearing it
    // lets the clock run and lets DetectPlayerBattle turn to other armies.
    manager.SetWarBattlefield(nullptr);
    return true;
}
