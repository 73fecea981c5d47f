// The debate's frame (see debate_frame.h).
#include "events/debate/debate_frame.h"

#include <array>
#include <cstddef>
#include <vector>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/main_frame.h"
#include "app/screen_settings.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/unit_model_system.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "events/debate/debate_hall.h"
#include "events/debate/debate_manager.h"
#include "events/duel/duel_manager.h"
#include "events/match/match_backdrop.h"
#include "events/match/match_camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_entry.h"
#include "events/match/match_manager.h"
#include "events/match/match_rules.h"
#include "events/one_on_one_scene.h"
#include "render/display_list_mgr.h"
#include "render/render_manager.h"
#include "render/shadow_scene.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "ui/prims/prim_modifiers.h"
#include "sound/sound_entry.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/stage_environment.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/system/cut_in_banner.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"

bool g_DebateSceneActive = false;

namespace zessen {

namespace {

constexpr int kDebateSplitMaskEntry = 874;
constexpr int kDebateEffectSetEntry = 879;
constexpr int kDebateDefaultSet = 33;
constexpr float kDebateFieldOfView = 0.6109f;
constexpr float kDebateNear = 100.0f;
constexpr float kDebateFar = 10000000.0f;
constexpr float kDebateCameraScale = 0.475f;
// Layers 1, 5 and 8-10 of the hall; the map view adds layer 2. Layers 1 and 5 are the hall's own
// and draw with its views; 8-10 are the screen's, drawn over its windows.
constexpr std::uint32_t kDebateEffectLayers = 0x722;
constexpr std::uint32_t kDebateHallEffectLayers = 0x22;
constexpr std::uint32_t kDebateScreenLayersInOrder[] = {0x100, 0x200, 0x400};
constexpr std::uint32_t kDebateMapViewLayers = 0x4;
constexpr std::uint32_t kDebateLoadingLayers = 0x700;
constexpr float kDebateEffectStep = 0.032f;
constexpr float kDebateMusicVolume = 0.5f;
// Device codes of the stencil passes: compare always, equal, not equal; keep and replace.
constexpr std::uint32_t kDebateStencilAlways = 7;
constexpr std::uint32_t kDebateStencilEqual = 2;
constexpr std::uint32_t kDebateStencilNotEqual = 5;
constexpr std::uint32_t kDebateStencilKeep = 0;
constexpr std::uint32_t kDebateStencilReplace = 2;
// The mask's side of the screen holds this stencil value.
constexpr std::uint32_t kDebateMaskValue = 1;
// The second view draws the figures' layer.
constexpr std::uint32_t kDebateSecondViewLayers = 0x4;

// The hall's cameras: view 0 from behind the near place and to its left, view 1 from behind the
// far one and to its left, both looking over the hall's middle at the debaters' height.
constexpr float kDebateEyeBack = 1400.0f;
constexpr float kDebateEyeAside = 520.0f;
constexpr float kDebateEyeHeight = 400.0f;
constexpr float kDebateTargetHeight = 150.0f;
// Where along the hall the negotiation's look aims: toward the envoy from the host's end when the
// host is the player's officer, else toward the host from the envoy's end.
constexpr float kNegotiationTargetHostIsPlayer = -120.0f;
constexpr float kNegotiationTarget = -180.0f;
constexpr float kNegotiationTargetKind2 = 170.0f;

DebateSceneRunner g_debateSceneRunner = nullptr;
// Written by the loading job, read on the main thread once the job is done.
std::vector<std::uint8_t> g_debateSplitMask;
// The effect sets of the hall: the debate's own (879), then its kind's.
std::array<std::vector<std::uint8_t>, 2> g_debateEffectSets;
// What the job loads, set on the main thread before it starts.
SDebateSceneLists g_debateLoadLists;
int g_debateLoadKind = 0;

// The hall itself: the backdrop pair of the debate's kind.
SMatchBackdrop& DebateHall() {
    static SMatchBackdrop hall;
    return hall;
}

// The hall seen from one end: the eye behind the target and to its left as seen from there, at
// the eye's height, the target at the debaters' height, `targetZ` along the hall from its origin.
void DebateLookIntoTheHall(CView& view, bool fromNear, float targetZ = 0.0f) {
    const float side = fromNear ? -1.0f : 1.0f;
    const float z = kMatchSceneOrigin[2] + targetZ;
    const vhgl::S_VECTOR4 eye{kMatchSceneOrigin[0] + side * kDebateEyeAside, kDebateEyeHeight, z + side * kDebateEyeBack, 1.0f};
    const vhgl::S_VECTOR4 target{kMatchSceneOrigin[0], kDebateTargetHeight, z, 1.0f};
    const float aspect = static_cast<float>(GetScreenWidth()) / static_cast<float>(GetScreenHeight() > 0 ? GetScreenHeight() : 1);
    view.SetLookAt(eye, target, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, kDebateFieldOfView, kDebateNear, kDebateFar, aspect,
                   kDebateCameraScale);
    view.fovDegrees = 35.0f;
    view.UpdateMatrices();
}

// While the negotiation's parties talk the main view takes the negotiation's look; the second
// view keeps the debate's.
void AimTheHall(bool negotiating) {
    if (negotiating) {
        const DebateRequest& r = g_CurrentDebateRequest;
        const int player = r.missionValues[0];
        const SHallAim aim = NegotiationHallAim(player >= 0 && r.parties[kSeatHost] == player, r.kind);
        DebateLookIntoTheHall(GetMainView(), aim.fromNear, aim.targetZ);
    } else {
        DebateLookIntoTheHall(GetMainView(), true);
    }
    DebateLookIntoTheHall(GetViewSet().views[1], false);
}

// The figures' load lists: each officer's motion set with whether he is officer 283.
std::vector<SOneOnOneParticipant> DebateParticipants(const SDebateSceneLists& lists) {
    std::vector<SOneOnOneParticipant> participants;
    for (const auto& [motionSet, special] : lists.motionSets) participants.push_back(SOneOnOneParticipant{motionSet, special ? 1 : 0});
    return participants;
}

void OnDebateSceneJob(int jobState, int /*frames*/) {
    if (jobState == kJobWaiting || jobState == kJobRunning) return;
    if (jobState == kJobDone) {
        (void)GetActiveFrame().fade.Start(CFade::kFadeIn, 0);
        RemoveBackgroundJob(&LoadDebateScene);
        GetBushouCutInBanner().Reset();
        return;
    }
    GetActiveFrame().state = 2;
    if (jobState != kJobCancelled) {
        RemoveBackgroundJob(&LoadDebateScene);
        GetBushouCutInBanner().Reset();
    }
}

}  // namespace

SDebateHelp DebateCommandHelp(int command, int spirit, int spiritMaximum, bool blocked) {
    static constexpr std::array<SDebateHelp, kMatchCommandCount> kOwn{{
        {13418, {1409, -1}},
        {13419, {42, 1409}},
        {13420, {44, -1}},
        {13421, {42, 50}},
        {13422, {43, 44}},
    }};
    if (command < 0 || command >= kMatchCommandCount) return {};
    if (spirit < g_MatchCommandCost[static_cast<std::size_t>(command)]) return {13423, {1409, -1}};
    if (command == MATCH_CHARGE && spirit >= spiritMaximum) return {13462, {1409, -1}};
    if (command == MATCH_GUARD && blocked) return {13425, {-1, -1}};
    return kOwn[static_cast<std::size_t>(command)];
}

SHallAim NegotiationHallAim(bool hostIsPlayer, int kind) {
    if (hostIsPlayer) return {kNegotiationTargetHostIsPlayer, false};
    return {kind == 2 ? kNegotiationTargetKind2 : kNegotiationTarget, true};
}

int DebateLightingSet(int kind) { return kind >= 0 && kind <= 3 ? kDebateDefaultSet + kind : -1; }

SDebateEffectPair DebateEffectPair(int kind) {
    switch (kind) {
        case 0: return {868, 880};
        case 1: return {872, 882};
        case 3: return {866, 883};
        default: return {870, 881};
    }
}

// The bytes of an archive entry (none when it is missing or cannot be read).
void ReadDebateEntry(int entry, std::vector<std::uint8_t>* out) {
    out->clear();
    const std::uint32_t size = ArchiveEntryExists(entry) ? GetArchiveEntrySize(entry) : 0;
    if (size == 0) return;
    out->resize(size);
    if (ReadArchiveEntry(entry, out->data(), 0, size) == nullptr) out->clear();
}

void LoadDebateScene() {
    g_debateSplitMask.clear();
    for (std::vector<std::uint8_t>& set : g_debateEffectSets) set.clear();
    if (CFigureResourceSet* set = GetFigureResourceSet(); set != nullptr)
        (void)set->LoadDebateFigures(vhgl::GetGraphicsDevice(), g_debateLoadKind, g_debateLoadLists.models, g_debateLoadLists.animations,
                                     DebateParticipants(g_debateLoadLists));
    if (IsCurrentBackgroundJobCancelled()) return;
    const SDebateEffectPair pair = DebateEffectPair(g_debateLoadKind);
    (void)DebateHall().Load(pair.coordinator, pair.coordinator + 1);
    if (IsCurrentBackgroundJobCancelled()) return;
    // The effect sets are only read here: the effects are made from them on the main thread.
    ReadDebateEntry(kDebateEffectSetEntry, &g_debateEffectSets[0]);
    ReadDebateEntry(pair.effects, &g_debateEffectSets[1]);
    if (IsCurrentBackgroundJobCancelled()) return;
    ReadDebateEntry(kDebateSplitMaskEntry, &g_debateSplitMask);
}

bool WaitForDebateSceneLoad() {
    while (IsBackgroundReaderStarted() && IsBackgroundJobRegistered(&LoadDebateScene)) {
        PollBackgroundJobs();
        WaitForBackgroundJob(&LoadDebateScene);
        PollBackgroundJobs();
        if (frame_services::IsQuitRequested()) return false;
    }
    return true;
}

std::uint32_t GetDebateSplitMaskSize() { return static_cast<std::uint32_t>(g_debateSplitMask.size()); }

void MakeDebateSceneEffects(CFrame& frame) {
    CRenderManager* effects = GetRenderManager();
    frame.sceneEffectKinds = 0;
    if (effects != nullptr)
        for (const std::vector<std::uint8_t>& set : g_debateEffectSets)
            if (!set.empty()) frame.sceneEffectKinds += effects->LoadSceneEffects(set.data(), set.size());
    for (std::vector<std::uint8_t>& set : g_debateEffectSets) set.clear();
}

void FightDebateOutWithoutScene() {
    if (g_CurrentDebateRequest.missionDebate != 0) (void)RunMissionDebate();
    else (void)g_CurrentDebateRequest.RunAutomaticDebate();
}

void InstallDebateSceneRunner(DebateSceneRunner runner) { g_debateSceneRunner = runner; }

DebateSceneRunner GetDebateSceneRunner() { return g_debateSceneRunner; }

void CFrame::Enter() {
    const float aspect = static_cast<float>(GetScreenWidth()) / static_cast<float>(GetScreenHeight() > 0 ? GetScreenHeight() : 1);
    view.SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2000.0f, 1.0f}, *vhgl::GetUpVector(), 0.0f,
                   kDebateFieldOfView, kDebateNear, kDebateFar, aspect, kDebateCameraScale);
    view.UpdateMatrices();
    savedView = GetMainView();
    savedSecondView = GetViewSet().views[1];
    const int set = DebateLightingSet(g_CurrentDebateRequest.kind);
    GetStageEnvironment().SelectSet(set >= 0 ? set : kDebateDefaultSet, 0.0f);
    lit = true;
    g_DebateSceneActive = true;
    g_OneOnOneSceneActive = true;
    savedMusic = IsBgmPlaying() ? GetCurrentBgm() : -1;
    SaveStageMapState(&savedMap);
    // The hall's camera module keeps the player's camera input off the views.
    EnterSceneViewModule(kViewModuleDebate);
    AimTheHall(false);
    negotiationLook = false;
    // The hall's people and lamps are figures while it shows, and only they are drawn.
    SetDebateFiguresShown(true);
    SetUnitModelOneOnOneMode(true);
    CManager& manager = GetDebateManager();
    manager.present = true;
    manager.sceneFades = true;
    // In a mission debate the envoy's side argues as the negotiation has it, without buttons.
    manager.noButtons = g_CurrentDebateRequest.missionDebate != 0;
    manager.Begin();
    event_match::SetCurrentMatchManager(&manager);
    // Without a mission the hall is dark until its introduction fades it in.
    if (g_CurrentDebateRequest.missionDebate == 0) FadeOutScreenAndWait(0);
    g_MatchFrameRate = frameUpdateRate;
    hoveredCommand = -1;
    sceneLists = CollectDebateSceneLists(g_CurrentDebateRequest);
    g_debateLoadLists = sceneLists;
    g_debateLoadKind = g_CurrentDebateRequest.kind;
    // Without the reader (a run with no worker) the hall is loaded at once.
    if (!IsBackgroundReaderStarted() || !RegisterBackgroundJob(&LoadDebateScene, &OnDebateSceneJob)) LoadDebateScene();
}

void CFrame::Leave() {
    if (IsBackgroundJobRegistered(&LoadDebateScene)) {
        CancelBackgroundJobs();
        WaitForBackgroundJob(&LoadDebateScene);
        RemoveBackgroundJob(&LoadDebateScene);
        GetBushouCutInBanner().Reset();
    }
    g_MatchFrameRate = 1.0f;
    if (uiOpen) ui.Close();
    uiOpen = false;
    buttonsShown = false;
    CManager& manager = GetDebateManager();
    // A debate left before its end settles nothing.
    if (manager.phase != DP_DONE) DebateMatchResult() = MatchResult{2, 0};
    if (event_match::GetCurrentMatchManager() == &manager) event_match::SetCurrentMatchManager(nullptr);
    manager.present = false;
    manager.sceneFades = false;
    manager.noButtons = false;
    manager.left = false;
    // A debate left while the map is looked at leaves the map's lighting as it is.
    const bool inMap = manager.mapShown;
    manager.End();
    if (mapDrawn) FollowMapView(false);
    aimHall = false;
    DebateHall().Release();
    if (CFigureResourceSet* set = GetFigureResourceSet(); set != nullptr) set->ReleaseDebateFigures();
    SetUnitModelOneOnOneMode(false);
    SetDebateFiguresShown(false);
    // Left while the map is looked at: the map's own module is already the one to go back to.
    if (inMap) GetViewModuleSlot()->previousKind = kViewModuleMap;
    LeaveSceneViewModule();
    GetMainView() = savedView;
    GetViewSet().views[1] = savedSecondView;
    RestoreStageMapState(savedMap);
    savedMap = SStageMapState{};
    if (lit && !inMap) GetStageEnvironment().RestorePreviousSet(0.0f);
    lit = false;
    g_DebateSceneActive = false;
    g_OneOnOneSceneActive = false;
    g_debateSplitMask.clear();
    if (CRenderManager* effects = GetRenderManager(); effects != nullptr && sceneEffectKinds > 0) effects->ReleaseSceneEffects();
    sceneEffectKinds = 0;
    if (maskTexture != nullptr) (void)maskTexture->Release();
    maskTexture = nullptr;
    maskMade = false;
    if (savedMusic >= 0) {
        PlayBgm(savedMusic, kDebateMusicVolume);
        savedMusic = -1;
    }
}

void CFrame::Update() {
    if (frame_services::IsQuitRequested()) return;
    CRenderManager* effects = GetRenderManager();
    if (IsBackgroundJobRegistered(&LoadDebateScene)) {
        CBushouCutInBanner& banner = GetBushouCutInBanner();
        if (g_CurrentDebateRequest.missionDebate != 0) {
            if (banner.active != 0) banner.counter += 2;
        } else {
            event_match::ui::CInfoLoadingWinBase& loading = GetDebateManager().loading;
            if (!loading.opened) loading.Open();
            PlaceMatchScreenEffects(view, GetScreenHeight());
            if (effects != nullptr) effects->UpdateEffectLayers(&view, kDebateLoadingLayers, kDebateEffectStep);
        }
        return;
    }
    CManager& manager = GetDebateManager();
    // Done, or a wait of the debate was left: the frame ends.
    if (manager.phase == DP_DONE || manager.left) {
        state = 1;
        return;
    }
    // The map looked at from the hall: the map's own passes in place of the hall's.
    if (manager.mapShown != mapDrawn) FollowMapView(manager.mapShown);
    if (mapDrawn) {
        manager.Update();
        if (IsStrategyMapReady()) {
            UpdateStrategyMap();
        } else {
            SwitchViewModule();
            StepViewModule();
        }
        return;
    }
    // Back in the negotiation after a mission's debate: the screen window goes.
    if (uiOpen && manager.phase <= DP_MISSION_CONCLUSION) {
        ui.Close();
        uiOpen = false;
        buttonsShown = false;
    }
    // The screen window comes with the debaters and goes when the exchanges are over.
    if (manager.sceneReady && manager.phase >= DP_DEBATE_MUSIC && manager.phase < DP_FINISH && !uiOpen &&
        manager.phase != DP_MAP_VIEW) {
        ui.Open();
        uiOpen = true;
        buttonsShown = true;
        // The columns open with the window: what was asked of them before is behind them.
        columnsSeen = manager.columns.requests;
    }
    if (uiOpen && buttonsShown && manager.phase >= DP_FINISH) {
        ui.HideButtonGroups();
        buttonsShown = false;
    }
    MakeSplitMask();
    SwitchViewModule();
    StepViewModule();
    manager.Update();
    // The negotiation's look from its set-up to its conclusion but for its debate, the debate's
    // look otherwise; aimed again when back from the map.
    const bool negotiating = g_CurrentDebateRequest.missionDebate != 0 && manager.sceneReady &&
                             manager.phase >= DP_MISSION_OPENING && manager.phase <= DP_MISSION_CONCLUSION;
    if (aimHall || negotiating != negotiationLook) {
        AimTheHall(negotiating);
        negotiationLook = negotiating;
        aimHall = false;
    }
    // The screen effects stand before the camera the screen layers are given.
    PlaceMatchScreenEffects(view, GetScreenHeight());
    if (effects != nullptr) {
        const std::uint32_t layers = kDebateEffectLayers | (manager.phase == DP_MAP_VIEW ? kDebateMapViewLayers : 0U);
        effects->UpdateEffectLayers(&view, layers, kDebateEffectStep);
    }
    if (manager.sceneReady) DebateHall().Update();
    UpdateUnitModels();
    // The figures' pass takes the lights of the hall's set.
    if (CDisplayListMgr* lists = GetDisplayListMgr(); lists != nullptr && GetStageRenderSet() != nullptr)
        lists->ApplyPassLights(*GetStageRenderSet());
    FollowWindows();
}

void CFrame::UpdateLate() {
    if (mapDrawn) {
        if (IsStrategyMapReady()) BuildStrategyMapLate();
        return;
    }
    CRenderManager* effects = GetRenderManager();
    if (effects == nullptr) return;
    const bool loading = IsBackgroundJobRegistered(&LoadDebateScene);
    effects->BuildEffectLayers(&view, loading ? kDebateLoadingLayers : kDebateEffectLayers);
    if (!loading && GetDebateManager().twoViews) effects->BuildEffectLayers(&GetViewSet().views[1], kDebateSecondViewLayers);
    if (loading || !GetDebateManager().sceneReady) return;
    CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr || !lists->BeginWrite()) return;
    StartFrameShadows();
    BuildUnitModelDrawLists(GetMainView());
    lists->StoreViewState(lists->writeIndex);
    // While the exchange shows in two views, the second has its own shadow lists.
    FinishFrameShadows(GetDebateManager().twoViews);
    lists->EndWrite();
}

void CFrame::Draw() {
    if (mapDrawn) {
        if (IsStrategyMapReady()) DrawStrategyMap();
        else FlushFrameDrawList();
        return;
    }
    CRenderManager* effects = GetRenderManager();
    if (effects != nullptr) {
        view.ApplyViewport();
        if (IsBackgroundJobRegistered(&LoadDebateScene)) {
            effects->DrawEffectLayers(kDebateLoadingLayers, false);
            effects = nullptr;
        } else {
            DrawHallViews();
        }
    }
    // The 2-D list with the screen's effect layers its prims place, then those none placed: the
    // rounds' banners and the hints stand over the header and the command columns.
    g_EffectLayersDrawn = 0;
    FlushFrameDrawList();
    for (const std::uint32_t layer : kDebateScreenLayersInOrder)
        if ((g_EffectLayersDrawn & layer) == 0 && effects != nullptr) effects->DrawEffectLayers(layer, false);
}

void CFrame::FollowMapView(bool shown) {
    mapDrawn = shown;
    // On the map its own figures draw; in the hall only the hall's.
    SetUnitModelOneOnOneMode(!shown);
    aimHall = !shown;
}

void CFrame::MakeSplitMask() {
    if (maskMade || IsBackgroundJobRegistered(&LoadDebateScene)) return;
    maskMade = true;
    MakeDebateSceneEffects(*this);
    if (g_debateSplitMask.empty()) return;
    maskTexture = LoadTextureFromMemory(g_debateSplitMask.data(), static_cast<std::uint32_t>(g_debateSplitMask.size()), false);
    mask.texture = GetPackTexture(maskTexture, 0);
    mask.left = 0.0f;
    mask.top = 0.0f;
    mask.right = static_cast<float>(GetScreenWidth());
    mask.bottom = static_cast<float>(GetScreenHeight());
    mask.uvLeft = 0.0f;
    mask.uvTop = 0.0f;
    mask.uvRight = 1.0f;
    mask.uvBottom = kDebateSplitMaskHeight;
    mask.colour = 0xFFFFFFFFu;
    mask.SetHidden(mask.texture == nullptr);
}

// The hall and its people seen from the main view, from the display lists being read, after the
// shadow maps of the view they are seen through.
void DrawHallScene(std::uint32_t shadowView) {
    // Shadow maps and hall alike are drawn again from the start next frame.
    const vhgl::CFrameOnlyDraws frameOnly;
    GetViewSet().RefreshDrawCameras();
    GetViewSet().ApplyViewport();
    (void)DrawFrameShadows(shadowView);
    DebateHall().Draw();
    DrawUnitModelPasses();
}

void CFrame::DrawHallViews() {
    CRenderManager* effects = GetRenderManager();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // The screen is split only while the exchange shows in two views; without the mask view 0
    // takes the whole screen.
    const bool masked = GetDebateManager().twoViews && device != nullptr && g_Prim2DContext != nullptr && mask.texture != nullptr;
    if (masked) {
        device->Clear(vhgl::kClearStencil, 0, 1.0f, 0);
        vhgl::S_DX9_RENDER_STATE saved;
        saved.Assign(device);
        if (device->Begin2D()) {
            g_Prim2DContext->ClearStateCache();
            g_Prim2DContext->ResetDrawStates(device, 1);
            device->SetColorWriteEnable(0, 0, 0);
            device->SetStencilEnable(1);
            device->SetStencilFunc(kDebateStencilAlways, kDebateMaskValue, 0xFFu);
            device->SetStencilOps(kDebateStencilKeep, kDebateStencilKeep, kDebateStencilReplace);
            device->SetStencilWriteMask(0xFFu);
            // The clear texels fail the alpha test and leave the stencil at 0.
            (void)mask.Draw(device, g_Prim2DContext);
            g_Prim2DContext->ResetDrawStates(device, 1);
            device->End2D();
            g_Prim2DContext->ClearStateCache();
        }
        saved.Apply(device);
        device->SetStencilEnable(1);
        device->SetStencilOps(kDebateStencilKeep, kDebateStencilKeep, kDebateStencilKeep);
        device->SetStencilFunc(kDebateStencilEqual, kDebateMaskValue, 0xFFu);
    }
    // The hall and its people, once they stand.
    CDisplayListMgr* lists = GetDisplayListMgr();
    const bool scene = GetDebateManager().sceneReady && lists != nullptr && lists->BeginRead();
    if (scene) DrawHallScene(0);
    view.ApplyViewport();
    effects->DrawEffectLayers(kDebateHallEffectLayers, masked);
    if (masked) {
        device->SetStencilEnable(1);
        device->SetStencilOps(kDebateStencilKeep, kDebateStencilKeep, kDebateStencilKeep);
        device->SetStencilFunc(kDebateStencilNotEqual, kDebateMaskValue, 0xFFu);
        // The other side of the line: the hall again, seen through view 1.
        if (scene) {
            CView& main = GetMainView();
            const vhgl::S_CAMERA kept = main;
            static_cast<vhgl::S_CAMERA&>(main) = static_cast<const vhgl::S_CAMERA&>(GetViewSet().views[1]);
            main.UpdateMatrices();
            DrawHallScene(1);
            static_cast<vhgl::S_CAMERA&>(main) = kept;
            main.UpdateMatrices();
        }
        GetViewSet().views[1].ApplyViewport();
        device->SetStencilFunc(kDebateStencilNotEqual, kDebateMaskValue, 0xFFu);
        effects->DrawEffectLayers(kDebateSecondViewLayers, true);
        view.ApplyViewport();
        device->SetStencilEnable(0);
        device->SetStencilFunc(kDebateStencilAlways, 0, 0xFFu);
    }
    if (scene) lists->EndRead();
}

void CFrame::FollowWindows() {
    CManager& manager = GetDebateManager();
    const int id = layers.GetHoveredControlId();
    const int hovered = id >= event_match::ui::kFirstPlayerCommandId &&
                                id < event_match::ui::kFirstPlayerCommandId + event_match::ui::kMatchCommands
                            ? id - event_match::ui::kFirstPlayerCommandId
                            : -1;
    hoveredCommand = hovered;
    if (!uiOpen) return;
    if (hovered >= 0) {
        const CUnit& a = manager.debaters[0];
        const SDebateHelp h = DebateCommandHelp(hovered, a.spiritTarget, a.spiritMaximum, manager.blocked[0]);
        // Each message has its own arguments: the line is built again only when the message changes.
        if (h.message != helpMessage) {
            CMessageManager& messages = GetMessageManager();
            messages.ClearArgs();
            for (std::size_t n = 0; n < h.arguments.size(); ++n)
                if (h.arguments[n] >= 0) messages.SetStringArg(GetSystemText(h.arguments[n]), static_cast<int>(n));
            // Cut to its line on a whole character; the message is text, never a format.
            (void)CopyBig5Text(help.data(), help.size(), GetMessage(static_cast<std::uint32_t>(h.message)), help.size() - 1);
            helpMessage = h.message;
        }
        narration.Ask(help.data());
    }
    const int abilityA = ui.header.GetAbility(0);
    const int abilityB = ui.header.GetAbility(1);
    const bool choosing = manager.phase == DP_CHOOSE && g_CurrentDebateRequest.automatic == 0;
    for (std::size_t c = 0; c < static_cast<std::size_t>(event_match::ui::kMatchCommands); ++c) {
        const int command = static_cast<int>(c);
        ui.player.buttons[c].SetEnabled(choosing && manager.CanUseCommand(0, command));
        ui.enemy.buttons[c].SetEnabled(manager.CanUseCommand(1, command));
        ui.enemy.buttons[c].button.compare =
            hovered < 0 ? -1 : ikkiuchi::DuelCompareMark(hovered, command, abilityA, abilityB);
    }
    // The declared stance stays marked on the opponent's buttons while the player chooses.
    ui.enemy.FollowHint(manager.stance);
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
    GetDebateManager().Step();
}

void RunDebateScene() {
    if (g_debateSceneRunner != nullptr) {
        g_debateSceneRunner();
        return;
    }
    RunDebateHall();
}

void RunDebateHall() {
    CFrame frame;
    RunMatchSceneFrame(frame);
}

}  // namespace zessen
