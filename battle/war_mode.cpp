// The battle mode's controller, its states, and the per-battle objects' lifetime.
#include "battle/war_mode.h"

#include <algorithm>
#include <cstddef>

#include "app/call_log.h"
#include "app/game_heap.h"
#include "battle/figures/unit_model_system.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_field.h"
#include "battle/war_duels.h"
#include "battle/war_advice.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "library/social/social_wnd.h"
#include "march/battle_record_fields.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"

namespace {

// Drives a battle as a state machine whose requests go through nextState: UpdateWarMode adopts the
// request at the start of the next update, so a state asked for in one update acts in the
// following one. The start state calls BeginWarMode, the run state feeds clock ticks to
// StepWarMode, and the end of the battle leads either through the result presentation or straight
// to closed. BeginWarMode and ResetWarMode form a pair tied by the active flag, and may repeat
// between one CreateWarMode and one DestroyWarMode. The pause flag and the test tick live outside
// the controller and outlast it.
constexpr std::uint32_t kWarFadeUnits = 60;
constexpr unsigned kMsgWithdrawQuestion = 12860;
// The last tick of the clock, 39. Higher readings are cut down to it.
constexpr int kWarLastTick = kWarClockTicks - 1;
constexpr int kGuidedScenarioA = 51;
constexpr int kGuidedScenarioB = 53;
// The guidance byte: bit 0x2 asks for the guided battle of scenario 53, bit 0x4 switches it off.
constexpr int kGuidanceAsked = 0x2;
constexpr int kGuidanceOff = 0x4;
constexpr int kStageKindPass = 27;
constexpr float kBillboardScalePass = 0.35f;
constexpr float kBillboardScale = 1.0f;
// The game data's battle-mode byte: 2 while a battle of battle mode runs.
constexpr std::uint8_t kSceneModeWar = 2;

CWarMode* g_warMode = nullptr;
// Shared by the withdrawal question and SetBattleScreenBusy. It is a plain flag and not a count,
// so the last write wins.
bool g_battlePaused = false;
// Negative means the game's clock is read; 0 is a valid test tick.
int g_tickForTest = -1;

// An index out of range gives -1, which matches no pass stage, so the billboards then take the
// normal scale.
int StageKindOf(int stageIndex) {
    if (stageIndex < 0 || stageIndex >= CBattleStage::kCount) return -1;
    return GetGameData().battleStages[static_cast<std::size_t>(stageIndex)].stageByte[0];
}

// The guidance of a guided battle has reached its last step (no advice object: no wait).
bool GuidanceFinished() {
    const CWarAdvice* advice = GetWarAdvice();
    if (advice == nullptr || !IsGuidedScenario()) return true;
    const int scenario = GetScenarioNumber();
    if (scenario != kGuidedScenarioA && scenario != kGuidedScenarioB) return true;
    return advice->IsGuidanceFinished(scenario);
}

// The pending command is dropped with the selection and the unit command window closed.
void DropCommandAndSelection(CWarField& root, bool keepSelection) {
    // With no command pending nothing is touched, so a bare selection survives a pause.
    if (root.cmdPending == 0) return;
    root.CancelCommand(keepSelection);
    if (root.unitCmdWin.IsOpen()) root.CloseUnitCmdWindow();
}

}  // namespace

CWarMode::CWarMode() {
    // Undone by DestroyBattleResult in DestroyWarMode, not by the destructor. Deleting the
    // controller any other way would skip it.
    InitBattleResult(*this);
    state = kWarStateNotPrepared;
    nextState = kWarStateNotPrepared;
    stageIndex = -1;
}

CWarMode::~CWarMode() = default;

// The two states differ here, so the first update moves from -1 to idle. Until this has run a new
// controller has -1 in both and its updates do nothing.
bool CWarMode::Prepare() {
    state = kWarStateNotPrepared;
    nextState = kWarStateIdle;
    leftLatch = 0;
    rightLatch = 0;
    // Taken from the clock now, so the first update does not count ticks from before this call.
    lastTick = std::min(GetWarClockTick(), kWarLastTick);
    stageIndex = -1;
    endSequence.endState = -1;
    endSequence.endNextState = -1;
    return true;
}

CWarMode* GetWarMode() { return g_warMode; }

// A second call keeps the existing controller. The controller is made first and the field before
// the objects; DestroyWarMode goes the other way round.
void CreateWarMode() {
    if (g_warMode == nullptr) g_warMode = new CWarMode();
    CreateWarField();
    CreateWarObjects();
}

void DestroyWarMode() {
    DestroyWarObjects();
    DestroyWarField();
    // Objects and field are torn down even when there is no controller.
    if (g_warMode == nullptr) return;
    g_warMode->state = kWarStateNotPrepared;
    g_warMode->nextState = kWarStateNotPrepared;
    DestroyBattleResult(*g_warMode);
    delete g_warMode;
    g_warMode = nullptr;
}

int GetWarClockTick() { return g_tickForTest >= 0 ? g_tickForTest : GetGameData().state.tick; }
void SetWarClockTickForTest(int tick) { g_tickForTest = tick; }

// Counts forward round the 40-tick clock: from 38 to 3 is 3 - 38 + 40 = 5. The unsigned
// subtraction wraps and the added 40 brings it back, which needs lastTick within 0 to 39. A full
// turn between two reads gives 0.
std::uint32_t WarElapsedTicks(int lastTick, int tick) {
    const auto cur = static_cast<std::uint32_t>(std::min(tick, kWarLastTick));
    return (cur - static_cast<std::uint32_t>(lastTick) + kWarClockTicks) % kWarClockTicks;
}

void UpdateWarMode() {
    CWarMode* mode = g_warMode;
    if (mode == nullptr) return;
    if (mode->nextState != mode->state) mode->state = mode->nextState;
    const int cur = std::min(GetWarClockTick(), kWarLastTick);
    const std::uint32_t elapsed = WarElapsedTicks(mode->lastTick, cur);
    // Stored in every state, so ticks that pass while the battle stands or a question is shown are
    // dropped and not made up later.
    mode->lastTick = cur;
    switch (mode->state) {
    case kWarStateStart:
        BeginWarMode(mode->stageIndex);
        // Cleared after BeginWarMode, which reads it to choose between a fresh and a resumed
        // battle.
        mode->resumeFlag = 0;
        BeginBattleLayerHide(true, false);
        SetBattleLayerHideDepth(0);
        FadeInScreenAndWait(kWarFadeUnits);
        break;
    case kWarStateRun:
        // While a presentation plays the battle stands: its frames bring no ticks.
        StepWarMode(IsBattlePresentationActive() ? 0u : elapsed);
        break;
    case kWarStateEnd:
        StepBattleResult(*mode);
        if (mode->endSequence.endState == kBattleResultDone) {
            CloseBattleResult(*mode);
            mode->nextState = kWarStateWaitInput;
            // Cleared on entering the wait, so a flag left from earlier cannot end it at once.
            mode->doneFlag = 0;
        }
        break;
    case kWarStateWaitInput:
        if (mode->doneFlag != 0) mode->nextState = kWarStateClosed;
        break;
    default:
        break;
    }
}

void StepWarMode(std::uint32_t elapsed) {
    CWarMode* mode = g_warMode;
    CWarField* root = GetWarField();
    if (mode == nullptr || root == nullptr) return;
    const CFilterWinMgr* filter = GetFilterWinMgr();
    // Both latches are dropped, so a button pressed before the window came up is not completed as
    // a click in the battle afterwards.
    if (IsSocialWndShown() || (filter != nullptr && filter->IsVisible())) {
        mode->leftLatch = 0;
        mode->rightLatch = 0;
        return;
    }
    // A pause also cancels the pending command along with the selection, which the windows above
    // do not.
    if (g_battlePaused) {
        mode->leftLatch = 0;
        mode->rightLatch = 0;
        DropCommandAndSelection(*root, false);
        return;
    }
    (void)UpdateWarField(elapsed);
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->Step(elapsed);
    // An ended battle still steps until its announcement is over.
    if (!root->IsBattleOver() || root->announcing != 0) return;
    if (mode->state == kWarStateEnd) {
        root->CloseBattle();
        return;
    }
    if (root->IsBattleDecided()) {
        // Nothing has been changed yet, so each later step asks again until the guidance is
        // through.
        if (!GuidanceFinished()) return;
        mode->nextState = kWarStateEnd;
        ArmBattleResult(*mode);
        root->CloseBattle();
        return;
    }
    // The battle is over but not decided, so there is no result to present and the mode closes
    // directly.
    mode->nextState = kWarStateClosed;
    root->CloseBattle();
}

// Sets up all objects for one stage in a fixed order, where later steps use what earlier ones
// built. Missing objects are skipped, but without a controller or a field nothing happens and the
// run state is not requested.
void BeginWarMode(int stageIndex) {
    CWarMode* mode = g_warMode;
    CWarField* root = GetWarField();
    if (mode == nullptr || root == nullptr) return;
    const bool resume = mode->resumeFlag != 0;
    RequestViewModule(kViewModuleBattle, true);
    ClearUnitBillboards();
    RebuildUnitBillboards(StageKindOf(stageIndex) == kStageKindPass ? kBillboardScalePass : kBillboardScale);
    // Made for each battle and destroyed in ResetWarMode, while the other objects stay from battle
    // to battle.
    CreateWarEffectSlots();
    if (CWarPlanner* planner = GetWarPlanner()) {
        planner->ResetTimers();
        planner->ResetGroups();
    }
    if (CWarStatusTimers* timers = GetWarStatusTimers()) timers->Reset();
    if (!resume) ForgetBeatenOfficers();
    (void)root->Prepare(resume);
    root->SetupStage(stageIndex, resume);
    if (CWarAreaGrid* area = GetWarAreaGrid()) (void)area->Load(stageIndex);
    if (CWarGateManager* gates = GetWarGateManager()) gates->Build();
    if (CWarProjectileManager* projectiles = GetWarProjectileManager()) {
        projectiles->OpenLineBatch(4096, 8192);
        // The zeroing has to precede SetClocks below, or it would wipe the resumed time.
        if (!projectiles->Register()) projectiles->clocks.fill(0);
        // A resumed battle's flights go on from its battle time.
        if (resume) projectiles->SetClocks(static_cast<std::uint32_t>(battle_field::GetBattleTime(GetGameData().battle)) * CWarProjectileManager::kMsPerStep);
    }
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->Reset();
    if (CWarBlockAreas* blocks = GetWarBlockAreas()) {
        blocks->Empty();
        blocks->Populate();
    }
    if (CWarGrid* grid = GetWarGrid()) (void)grid->Build(&GetGameHeap());
    // Separate from the load above, and run once the block areas and the grid are in place.
    if (CWarAreaGrid* area = GetWarAreaGrid()) area->BuildAreaOrders();
    // The engines that find no gate to stand before take their place by a fixed weapon, so
    // those stand first.
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->PlaceStageFixedWeapons();
    BuildWarField(resume);
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) {
        // Weapons are placed before the shots a resumed battle had in flight are restored.
        weapons->PlaceFromBattleBase();
        if (resume) weapons->RestoreShotsInFlight();
    }
    root->PlanInitialPaths();
    if (!resume) root->PlaceEnemyAtCamp();
    root->MarkWallRampUnits();
    if (CWarCampFlags* flags = GetWarCampFlags()) flags->Setup();
    if (CWarUnitTimers* timers = GetWarUnitTimers()) timers->Start();
    ResetWarGroupPlans();
    // The state itself is still start during this call; the first step comes with the next update.
    mode->nextState = kWarStateRun;
    GetGameData().state.sceneMode = kSceneModeWar;
    SetUnitModelBattleDrawing(true);
    PlaySituationBgm();
    // Allows ResetWarMode to act.
    mode->active = 1;
}

void ResetWarMode() {
    CWarMode* mode = g_warMode;
    // Without a begun battle, or on a second call, nothing is undone twice.
    if (mode == nullptr || mode->active == 0) return;
    GetGameData().state.sceneMode = 0;
    ResetWarGroupPlans();
    if (CWarCampFlags* flags = GetWarCampFlags()) flags->Clear();
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->Release();
    if (CWarProjectileManager* projectiles = GetWarProjectileManager()) {
        // Undoes the Register and OpenLineBatch calls of BeginWarMode.
        projectiles->Clear();
        projectiles->Unregister();
        projectiles->ReleaseLineBatch();
    }
    if (CWarGrid* grid = GetWarGrid()) grid->Release();
    if (CWarField* root = GetWarField()) {
        root->CloseBattle();
        (void)root->Clear();
    }
    if (CWarStatusTimers* timers = GetWarStatusTimers()) timers->Clear();
    DestroyWarEffectSlots();
    ClearUnitBillboards();
    ClearUnitBillboards();
    RebuildUnitBillboards(kBillboardScalePass);
    // The state follows at the next update, so IsWarRunning can still be true right after this
    // call.
    mode->nextState = kWarStateIdle;
    SetUnitModelBattleDrawing(false);
    RequestViewModule(kViewModuleMap, true);
    mode->active = 0;
}

bool IsWarRunning() { return g_warMode != nullptr && g_warMode->state == kWarStateRun; }

bool IsWarModeClosed() {
    if (g_warMode == nullptr) return false;
    // An open unit command window delays the closed report, so the caller has to ask again.
    if (const CWarField* root = GetWarField(); root != nullptr && root->unitCmdWin.IsOpen()) return false;
    return g_warMode->state == kWarStateClosed;
}

bool IsBattlePaused() { return g_battlePaused; }
void SetBattleScreenBusy(bool on) { g_battlePaused = on; }

bool IsBattleTopViewForbidden() {
    const CWarField* field = GetWarField();
    return field != nullptr && field->topViewForbidden;
}

void ResetBattleRecords(bool ask) {
    CGame& game = GetGameData();
    if (!ask) {
        const CWarField* root = GetWarField();
        // A decided battle in the run state keeps its records; in other states they are cleared.
        if (IsWarRunning() && root != nullptr && root->IsBattleDecided()) return;
        for (CBattleButai& unit : game.battleButais) unit.Clear();
        game.battle.Clear();
        return;
    }
    // While this is set StepWarMode returns before moving the field. The flag is lowered before
    // the answer is looked at, so a no leaves the battle running.
    g_battlePaused = true;
    if (CWarField* root = GetWarField()) ResetWarFieldWindows(root);
    GetMessageManager().ClearArgs();
    const bool yes = RunYesNoBox(GetMessage(kMsgWithdrawQuestion), true);
    g_battlePaused = false;
    if (!yes) return;
    // Tested after the answer, so a yes given once the battle no longer runs does nothing. No
    // records are cleared on this path.
    if (CWarField* root = GetWarField(); root != nullptr && IsWarRunning()) root->Withdraw();
}

bool HasWarModeObjects() {
    // The effect slots are not asked for, since they do not exist until BeginWarMode makes them.
    // Status timers, gates and camp flags are left out too; the start tests them for null and goes
    // on without them.
    return g_warMode != nullptr && GetWarField() != nullptr && GetWarMissionState() != nullptr && GetWarPlanner() != nullptr &&
           GetWarGrid() != nullptr && GetWarAreaGrid() != nullptr && GetWarProjectileManager() != nullptr &&
           GetWarHeikiManager() != nullptr && GetWarBlockAreas() != nullptr && GetWarUnitTimers() != nullptr &&
           GetWarOperate() != nullptr;
}

bool IsCityInRunningBattle(int cityId) {
    constexpr int kSides = 2;
    constexpr unsigned kSideSlots = 10;
    if (!IsWarRunning() || cityId < 0 || cityId >= CCity::kCount) return false;
    const CGame& game = GetGameData();
    const int base = battle_field::GetBattleBaseId(game.battle);
    if (base < 0 || base >= CBattleBase::kCount) return false;
    for (int side = 0; side < kSides; ++side) {
        for (unsigned n = 0; n < kSideSlots; ++n) {
            // Two sides of ten slots, 20 looks at most. A slot whose id is outside the unit table
            // is passed over before it is used as an index.
            const int unit = game.battleBases[static_cast<std::size_t>(base)].GetSideButaiId(side, n);
            if (unit >= 0 && unit < CButai::kCount && game.butais[static_cast<std::size_t>(unit)].cityId == cityId)
                return true;
        }
    }
    return false;
}

int GetScenarioNumber() {
    const int scenario = GetGameData().state.scenarioNo;
    return scenario < CScenario::kIdLimit ? scenario : -1;
}

bool IsGuidedScenario() {
    const int scenario = GetScenarioNumber();
    if (scenario == kGuidedScenarioA) return true;
    const int guidance = GetBattleGuidance(GetGameData().state);
    // Scenario 53 needs bit 0x2 and no bit 0x4: a guidance of 0x2 is guided, 0x6 and 0 are not.
    // Scenario 51 was accepted above whatever the byte holds.
    return scenario == kGuidedScenarioB && (guidance & kGuidanceAsked) != 0 && (guidance & kGuidanceOff) == 0;
}

void ResetBattleAdvice() {
    if (CWarAdvice* advice = GetWarAdvice()) advice->Reset();
}
bool HasBattleAdvice() { return GetWarAdvice() != nullptr; }

void ResetWarModeState() {
    // Comes first because the later lines reset values that DestroyWarMode leaves alone.
    DestroyWarMode();
    TearDownUnitModelSystem();
    g_battlePaused = false;
    g_tickForTest = -1;
    SetWarFieldPresent(false);
    // A battle started and never ended leaves the main screen's layers marked hidden.
    SetBattleLayerHideDepth(0);
    SetBattleLayersHidden(false);
}
