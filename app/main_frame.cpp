// The strategy frame (see main_frame.h).
#include "app/main_frame.h"

#include <new>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "battle/figures/unit_model_system.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_duels.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "events/story/event_runner.h"
#include "march/march_hour.h"
#include "march/figures/gunzei_manager.h"
#include "march/target_func.h"
#include "render/display_list_mgr.h"
#include "render/post_effect_manager.h"
#include "render/render_manager.h"
#include "render/shadow_scene.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "rules/city_lists.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "ui/play_windows.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/system/cut_in_banner.h"

std::atomic<std::uint8_t> StrategySetupDone{0};

namespace {

// The effect layers the frame updates and builds, and those drawn before the stage overlays.
constexpr std::uint32_t kEffectLayersUpdated = 0x3f71;
constexpr std::uint32_t kEffectLayersFirst = 0x21;
// The effect layers drawn after the 2-D list (6, 8, 9, 10, 13).
constexpr std::uint32_t kEffectLayersAfterFlush[] = {0x40, 0x100, 0x200, 0x400, 0x2000};
constexpr float kEffectTimeStep = 0.032f;

// Where the map focus starts without a player officer.
constexpr float kMapCentreX = 180000.0f;
constexpr float kMapCentreZ = 152500.0f;

constexpr int kWarStatesToReset[] = {kWarStateStart, kWarStateRun, kWarStateClosed};

StrategySetupStepHook g_stepHook = nullptr;

// Before each step: false once the job has been cancelled (its loads give up then as well).
bool SetupStep(int step) {
    if (g_stepHook != nullptr) g_stepHook(step);
    return !IsBackgroundJobCancelled();
}

// The shadow scene with its shaders, and the shadow targets when there are none yet, handed to
// the display lists' mappers; false without room for the scene.
bool BuildShadowScene() {
    if (!CreateShadowScene()) return false;
    ShadowScene& shadows = *GetShadowScene();
    shadows.Init();
    (void)shadows.LoadShaders();
    if (GetShadowTexture() == nullptr && GetShadowDepthSurface() == nullptr) (void)CreateShadowTargets();
    ApplyShadowTargets();
    return true;
}

// The map focus at the map's centre, or at the player officer's home city.
void PlaceMapFocus() {
    CMapFocus& focus = GetMapFocus();
    focus.FocusPosition(vhgl::S_VECTOR4{kMapCentreX, 0.0f, kMapCentreZ, 1.0f}, 0);
    if (GetPlayerBushou() == nullptr) return;
    const int city = GetPlayerCityId();
    if (const CPlaceFunc* place = city >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(city)) : nullptr) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        place->GetWorldPosition(&x, &y, &z);
        focus.FocusPosition(vhgl::S_VECTOR4{x, y, z, 1.0f}, 0);
    }
}

bool ShouldResetWarMode(const CWarMode& warMode) {
    for (int state : kWarStatesToReset) {
        if (warMode.state == state) return true;
    }
    return false;
}

}  // namespace

void CMainFrame::BackgroundSetup() {
    if (!SetupStep(1)) return;
    if (!BuildShadowScene()) return;
    if (!SetupStep(2)) return;
    // The post effects' device resources are made under the graphics lock.
    CPostEffectManager* postEffects = CreatePostEffectManager();
    if (postEffects == nullptr) return;
    LockGraphicsSystem();
    const bool postEffectsReady = postEffects->Init();
    UnlockGraphicsSystem();
    if (!postEffectsReady) return;
    if (!SetupStep(3)) return;
    // The unit figures: made, loaded, their device resources, models bound and billboards built;
    // the set-up ends at the first step that fails.
    if (!SetUpUnitModelSystem()) return;
    RequestViewModule(kViewModuleMap, true);
    if (!SetupStep(4)) return;
    CreateWarMode();
    if (CWarMode* warMode = GetWarMode()) (void)warMode->Prepare();
    if (!SetupStep(5)) return;
    // The stage, then its data files in this order, on this loader job. The ground, the objects
    // and the rivers must read; without the effect file the stage only has no placed effects.
    if (!SetupStage()) return;
    CStage& stage = GetStage();
    if (!stage.LoadGround() || !stage.LoadObjects() || !stage.LoadRivers()) return;
    (void)stage.LoadStageEffectFile();
    // The roads' first build, then the map's focus.
    stage.roadRender.InitialBuild();
    if (!SetupStep(6)) return;
    PlaceMapFocus();
    if (!SetupStep(7)) return;
    // The story events' runner and its scripts; without the scripts no event fires in this game.
    const bool runner = CreateEventRunner() || GetEventRunner() != nullptr;
    if (runner) (void)LoadEventScripts();
    StrategySetupDone.store(runner ? 1 : 0, std::memory_order_release);
}

void CMainFrame::OnSetupJob(int jobState, int /*frameCount*/) {
    if (jobState == kJobWaiting || jobState == kJobRunning) return;
    if (jobState == kJobDone) {
        FadeOutScreenAndWait(0);
    } else {
        GetActiveFrame().state = kFrameLeavePlay;
    }
    RemoveBackgroundJob(&CMainFrame::BackgroundSetup);
    GetBushouCutInBanner().Reset();
    if (StrategySetupDone == 0) {
        GetActiveFrame().state = kFrameLeavePlay;
    } else {
        (void)GetStage().PlaceStageEffects(GetArchiveEntrySize(kStageEffectEntry));
    }
}

bool IsStrategyFrameReady() { return !IsBackgroundJobRegistered(&CMainFrame::BackgroundSetup); }

bool IsStrategyMapReady() { return StrategySetupDone != 0 && IsStrategyFrameReady(); }

void SetStrategySetupStepHook(StrategySetupStepHook hook) { g_stepHook = hook; }

void CMainFrame::RefreshStage() { PrepareStage(false, vhgl::S_MATRIX{}); }

void CMainFrame::Enter() {
    loadingTicks = 0;
    StrategySetupDone = 0;
    (void)RegisterBackgroundJob(&CMainFrame::BackgroundSetup, &CMainFrame::OnSetupJob);
}

void CMainFrame::Update() {
    if (!IsStrategyFrameReady()) {
        loadingTicks += 2;
        CBushouCutInBanner& banner = GetBushouCutInBanner();
        if (banner.active != 0) banner.counter += 2;
        // Until the set-up ends the frame only shows the loading screen: it waits on the set-up.
        AwaitBackgroundJobThisFrame(&CMainFrame::BackgroundSetup);
        return;
    }
    if (StrategySetupDone == 0) return;
    UpdateStrategyMap();
}

void UpdateStrategyMap() {
    // The key retainers' skills follow the present posts in every frame.
    RebuildCityJuushinSkillLists();
    UpdateMarchFrame();
    SwitchViewModule();
    StepViewModule();
    UpdateWarMode();
    UpdateStage();
    UpdateUnitModels();
    PrepareUnitFlagText();
    if (CDisplayListMgr* lists = GetDisplayListMgr(); lists != nullptr && GetStageRenderSet() != nullptr) {
        lists->ApplyPassLights(*GetStageRenderSet());
    }
    if (CRenderManager* effects = GetRenderManager()) {
        effects->UpdateEffectLayers(&GetMainView(), kEffectLayersUpdated, kEffectTimeStep);
    }
}

void CMainFrame::UpdateLate() {
    // What the late update makes (the banner's prims, the display lists, shadow and effect lists,
    // plates laid out over the figures) is only ever drawn: a frame nobody sees builds none of it.
    if (AreFramesUnseen()) return;
    DrawCutInBanner();
    if (StrategySetupDone == 0 || !IsStrategyFrameReady()) return;
    BuildStrategyMapLate();
}

void BuildStrategyMapLate() {
    // The running battle's order arrows and area lines for the frame's draw.
    if (IsWarRunning()) UpdateWarFieldLate();
    if (CRenderManager* effects = GetRenderManager()) effects->BuildEffectLayers(&GetMainView(), kEffectLayersUpdated);
    // Without a buffer to write (the next one is still held) nothing is submitted this frame: the
    // buffer being read stays as it is.
    CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr || !lists->BeginWrite()) return;
    // The shadow job of the buffer being written goes to the worker while the scene submits.
    StartFrameShadows();
    UpdateStageLate();
    DrawMarchFigures();
    BuildUnitModelDrawLists(GetMainView());
    // The unit plates follow the figures once the frame's camera is known.
    if (CWarViewSettings* plateSettings = GetWarViewSettings()) plateSettings->LayoutUnitPlates();
    lists->StoreViewState(lists->writeIndex);
    FinishFrameShadows(false);
    lists->EndWrite();
}

void CMainFrame::Draw() {
    if (StrategySetupDone == 0 || !IsStrategyFrameReady()) {
        FlushFrameDrawList();
        return;
    }
    DrawStrategyMap();
}

void DrawStrategyMap() {
    // The 3-D scene only from a buffer finished since the last read. It goes into the post
    // effects' scene texture after the shadow maps, gets its height fog and its first effect
    // layers, and is finished by the post effect; the 2-D list comes after all of it (the
    // finished scene covers the whole screen).
    // The flags' textures are painted before anything of the scene shows them.
    RenderUnitFlagTextures();
    CDisplayListMgr* lists = GetDisplayListMgr();
    const bool scene = lists != nullptr && lists->BeginRead();
    CRenderManager* effects = GetRenderManager();
    if (scene) {
        // Everything of the scene, from its shadow maps to its finished picture, is drawn again
        // from the start next frame: nothing of it outlives the frame.
        const vhgl::CFrameOnlyDraws frameOnly;
        // The draw cameras follow the views before anything of the scene is drawn (the height fog
        // takes its camera from them), and view 0's viewport is applied.
        GetViewSet().RefreshDrawCameras();
        GetViewSet().ApplyViewport();
        (void)DrawFrameShadows(0);
        CPostEffectManager* postEffects = GetPostEffectManager();
        if (postEffects != nullptr && postEffects->pfx.IsInitialised()) (void)postEffects->pfx.BeginScene();
        DrawStage();
        DrawUnitModelPasses();
        // The arrows in the air of a running battle, in the scene before its fog.
        if (CWarProjectileManager* projectiles = IsWarRunning() ? GetWarProjectileManager() : nullptr) projectiles->Draw();
        // Its order arrows and the lines round its area.
        if (CWarField* root = IsWarRunning() ? GetWarField() : nullptr) root->Draw();
        if (postEffects != nullptr) postEffects->DrawHeightFog();
        if (effects != nullptr) effects->DrawEffectLayers(kEffectLayersFirst, false);
        if (postEffects != nullptr) postEffects->ApplyPostEffects();
        // The stage's overlay passes: the season fade and the lens flare.
        DrawStageOverlays();
    }
    // The effect prims of the flush draw their layers at their place; the rest come after it.
    g_EffectLayersDrawn = 0;
    FlushFrameDrawList();
    for (std::uint32_t layer : kEffectLayersAfterFlush) {
        if ((g_EffectLayersDrawn & layer) == 0 && effects != nullptr) effects->DrawEffectLayers(layer, false);
    }
    if (scene) lists->EndRead();
}

void CMainFrame::Leave() {
    vhgl::FinishPendingDeviceWork();
    if (CountBackgroundJobs() > 0) {
        CancelBackgroundJobs();
        WaitForBackgroundJob(&CMainFrame::BackgroundSetup);
    }
    RemoveBackgroundJob(&CMainFrame::BackgroundSetup);
    DestroyEventRunner();
    GetStage().Release();
    // The map focus goes with the stage it looked at: a game entered next (a loaded one too) must
    // not find the close-up, followed army or remembered target of this one, whose leaving would
    // clear the clock mode the loaded game brought.
    ResetMapFocus();
    // The display lists go with the stage they drew; the view set stays until shut-down.
    ResetDisplayLists();
    if (CWarMode* warMode = GetWarMode()) {
        if (ShouldResetWarMode(*warMode) || IsQuitRequested()) ResetWarMode();
        DestroyWarMode();
    }
    // The main screen's layers hidden for a battle or by an event go back with the game that hid
    // them: a game left in the middle of a battle would have the next game's first battle find
    // them marked hidden, skip its own hiding and then show them once more than it hid them,
    // which leaves the battle's system buttons closed.
    SetBattleLayerHideDepth(0);
    SetBattleLayersHidden(false);
    TearDownUnitModelSystem();
    ReleasePostEffectManager();
    DestroyShadowScene();
    if (CRenderManager* effects = GetRenderManager()) effects->StopAllEffects();
}
