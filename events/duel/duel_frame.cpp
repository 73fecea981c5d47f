// The duel's frame (see duel_frame.h).
#include "events/duel/duel_frame.h"

#include <algorithm>

#include "app/background_jobs.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "battle/figures/unit_model_system.h"
#include "engine/device/graphics_device.h"
#include "engine/system/math_types.h"
#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"
#include "events/match/match_camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_manager.h"
#include "app/shared_services.h"
#include "render/display_list_mgr.h"
#include "render/post_effect_manager.h"
#include "render/render_manager.h"
#include "render/shadow_scene.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "stage/scenery/stage_environment.h"
#include "sound/sound_entry.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"

bool g_DuelSceneActive = false;

namespace ikkiuchi {

namespace {

// The game view's layers 1 (mask 2) and 5 (0x20), and layers 8-10 of the frame's view.
constexpr std::uint32_t kDuelSceneLayer = 0x2;
constexpr std::uint32_t kDuelGroundLayer = 0x20;
constexpr std::uint32_t kDuelScreenLayers = 0x700;
constexpr std::uint32_t kDuelScreenLayersInOrder[] = {0x100, 0x200, 0x400};
constexpr float kDuelEffectStep = 0.032f;
constexpr float kDuelSceneLayerStepPerUnit = 0.016f;

// The view from above the arena's centre the duel opens with, before its camera motions play;
// the frame's own view keeps it for the screen effects.
void DuelFrameLookAtArena(CView& view) {
    const vhgl::S_VECTOR4 eye{kMatchSceneOrigin[0], 2000.0f, kMatchSceneOrigin[2] + 1.0f, 1.0f};
    const vhgl::S_VECTOR4 target{kMatchSceneOrigin[0], 0.0f, kMatchSceneOrigin[2], 1.0f};
    const float aspect = static_cast<float>(GetScreenWidth()) / static_cast<float>(std::max(1, GetScreenHeight()));
    view.SetLookAt(eye, target, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.6109f, 100.0f, 10000000.0f, aspect, 0.475f);
    view.fovDegrees = 35.0f;
    view.UpdateMatrices();
}

// The load's end: the screen is dark until the introduction brings the arena up; a cancelled or
// failed load ends the frame.
void OnDuelSceneJob(int jobState, int /*frames*/) {
    if (jobState == kJobWaiting || jobState == kJobRunning) return;
    if (jobState == kJobDone) {
        (void)GetActiveFrame().fade.Start(CFade::kFadeOut, 0);
        RemoveBackgroundJob(&LoadDuelScene);
        return;
    }
    GetActiveFrame().state = 2;
    if (jobState != kJobCancelled) RemoveBackgroundJob(&LoadDuelScene);
}

}  // namespace

void CFrame::Enter() {
    savedView = GetMainView();
    mapLook.Keep();
    // Every duel hands its look to the post effects again: the map's was put back after the last.
    event_match::GetDuelSceneLook().changed = true;
    GetStageEnvironment().SelectSet(kLightingSet, 0.0f);
    lit = true;
    savedMusic = IsBgmPlaying() ? GetCurrentBgm() : -1;
    SaveStageMapState(&savedMap);
    // The duel's camera module keeps the map's camera input off the view; the arena is looked at
    // from above until the duel's camera motions play.
    EnterSceneViewModule(kViewModuleDuel);
    DuelFrameLookAtArena(GetMainView());
    DuelFrameLookAtArena(view);
    // The riders cast their shadows as far as the arena reaches.
    g_DuelSceneActive = true;
    // With the background reader the scene loads there while the introduction speaks.
    const bool background = IsBackgroundReaderStarted();
    GetDuelManager().Begin(!background);
    g_MatchFrameRate = frameUpdateRate;
    arena.Place();
    layers.AddView(&arena);
    ui.Open();
    hoveredCommand = -1;
    columnsSeen = 0;
    if (background && !RegisterBackgroundJob(&LoadDuelScene, &OnDuelSceneJob)) GetDuelManager().LoadScene();
}

void CFrame::Leave() {
    if (IsBackgroundJobRegistered(&LoadDuelScene)) {
        CancelBackgroundJobs();
        WaitForBackgroundJob(&LoadDuelScene);
        RemoveBackgroundJob(&LoadDuelScene);
    }
    ui.Close();
    layers.RemoveView(&arena);
    g_MatchFrameRate = 1.0f;
    GetDuelManager().End();
    g_DuelSceneActive = false;
    LeaveSceneViewModule();
    RestoreStageMapState(savedMap);
    savedMap = SStageMapState{};
    GetMainView() = savedView;
    if (lit) GetStageEnvironment().RestorePreviousSet(0.0f);
    lit = false;
    mapLook.PutBack();
    if (savedMusic >= 0) {
        PlayBgm(savedMusic, 0.5f);
        savedMusic = -1;
    }
}

void CFrame::Update() {
    if (frame_services::IsQuitRequested()) return;
    CManager& manager = GetDuelManager();
    CRenderManager* effects = GetRenderManager();
    if (IsBackgroundJobRegistered(&LoadDuelScene)) {
        if (!manager.loading.opened) manager.loading.Open();
        PlaceMatchScreenEffects(view, GetScreenHeight());
        if (effects != nullptr) effects->UpdateEffectLayers(&view, kDuelScreenLayers, kDuelEffectStep);
        return;
    }
    if (manager.phase == DUEL_DONE) {
        state = 1;
        return;
    }
    AdvanceMatchTimeScaleRamp();
    manager.Update();
    // The arena's look, once the scene stands.
    if (manager.sceneReady) event_match::ApplyMatchSceneLook(event_match::GetDuelSceneLook());
    // The screen effects stand before the frame's own view, which the screen layers are given: the
    // arena's camera moves, and an effect's particles stay where they were born.
    PlaceMatchScreenEffects(view, GetScreenHeight());
    if (effects != nullptr) {
        effects->UpdateEffectLayers(&GetMainView(), kDuelSceneLayer, kDuelSceneLayerStepPerUnit * GetMatchStep());
        effects->UpdateEffectLayers(&GetMainView(), kDuelGroundLayer, kDuelEffectStep);
        effects->UpdateEffectLayers(&view, kDuelScreenLayers, kDuelEffectStep);
    }
    SwitchViewModule();
    StepViewModule();
    UpdateUnitModels();
    // The figures' pass takes the lights of the arena's set.
    if (CDisplayListMgr* lists = GetDisplayListMgr(); lists != nullptr && GetStageRenderSet() != nullptr)
        lists->ApplyPassLights(*GetStageRenderSet());
    FollowWindows();
}

void CFrame::UpdateLate() {
    if (frame_services::IsQuitRequested()) return;
    CRenderManager* effects = GetRenderManager();
    if (IsBackgroundJobRegistered(&LoadDuelScene)) {
        if (effects != nullptr) effects->BuildEffectLayers(&view, kDuelScreenLayers);
        return;
    }
    if (GetDuelManager().phase == DUEL_DONE) return;
    if (effects != nullptr) {
        effects->BuildEffectLayers(&GetMainView(), kDuelSceneLayer | kDuelGroundLayer);
        effects->BuildEffectLayers(&view, kDuelScreenLayers);
    }
    if (!GetDuelManager().sceneReady) return;
    CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr || !lists->BeginWrite()) return;
    StartFrameShadows();
    BuildUnitModelDrawLists(GetMainView());
    lists->StoreViewState(lists->writeIndex);
    FinishFrameShadows(false);
    lists->EndWrite();
}

void CFrame::Draw() {
    CManager& manager = GetDuelManager();
    if (frame_services::IsQuitRequested() || !manager.sceneReady || manager.phase == DUEL_DONE) return;
    CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr || !lists->BeginRead()) return;
    CRenderManager* effects = GetRenderManager();
    {
        // The scene, shadows to finished picture, is drawn again from the start next frame.
        const vhgl::CFrameOnlyDraws frameOnly;
        GetViewSet().RefreshDrawCameras();
        GetViewSet().ApplyViewport();
        (void)DrawFrameShadows(0);
        // The arena and its riders go into the post effects' scene and come out in the duel's look.
        CPostEffectManager* postEffects = GetPostEffectManager();
        if (postEffects != nullptr && postEffects->pfx.IsInitialised()) (void)postEffects->pfx.BeginScene();
        manager.backdrop.Draw();
        DrawUnitModelPasses();
        if (effects != nullptr) effects->DrawEffectLayers(kDuelSceneLayer | kDuelGroundLayer, false);
        if (postEffects != nullptr) postEffects->ApplyPostEffects();
    }
    lists->EndRead();
    // The 2-D list with the effect layers its prims place; the layers none placed after it.
    g_EffectLayersDrawn = 0;
    FlushFrameDrawList();
    for (const std::uint32_t layer : kDuelScreenLayersInOrder)
        if ((g_EffectLayersDrawn & layer) == 0 && effects != nullptr) effects->DrawEffectLayers(layer, false);
}

void CFrame::FollowWindows() {
    CManager& manager = GetDuelManager();
    const int id = layers.GetHoveredControlId();
    const int hovered = id >= event_match::ui::kFirstPlayerCommandId &&
                                id < event_match::ui::kFirstPlayerCommandId + event_match::ui::kMatchCommands
                            ? id - event_match::ui::kFirstPlayerCommandId
                            : -1;
    if (hovered != hoveredCommand) {
        hoveredCommand = hovered;
        manager.SetHoveredCommand(hovered);
    }
    for (std::size_t c = 0; c < static_cast<std::size_t>(event_match::ui::kMatchCommands); ++c) {
        ui.player.buttons[c].SetEnabled(manager.enabled[0][c]);
        ui.enemy.buttons[c].SetEnabled(manager.enabled[1][c]);
        ui.enemy.buttons[c].button.compare = manager.compareMarks[c];
    }
    // The stance the opponent let slip stays marked on his buttons while the player chooses.
    ui.enemy.FollowHint(manager.enemyStance);
    event_match::FollowCommandColumns(manager.columns, &columnsSeen, ui.player, ui.enemy);
    if (manager.advantageShown != advantageOn) {
        advantageOn = manager.advantageShown;
        if (advantageOn) {
            ui.header.ShowAdvantage();
        } else {
            ui.header.HideAdvantage();
        }
    }
}

void CFrame::StepMatch() {
    CManager& manager = GetDuelManager();
    const CMouseState* mouse = GetMouseState();
    manager.SetClick(mouse != nullptr && mouse->IsClick(1));
    manager.Step();
}

void RunDuelScene() {
    CFrame frame;
    RunMatchSceneFrame(frame);
}

}  // namespace ikkiuchi
