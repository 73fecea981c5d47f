// The stage's set-up when main play starts, its release when the strategy frame is left, its
// frame, the device's loss and reset, the graphics quality and the post effects' values.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/shared_services.h"
#include "battle/screen/arrow_marker_buffer.h"
#include "data/environment.h"
#include "data/game.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/system/matrix.h"
#include "events/duel/duel_frame.h"
#include "library/social/social_wnd.h"
#include "march/figures/gunzei_manager.h"
#include "march/target_func.h"
#include "render/display_list_mgr.h"
#include "render/post_effect_manager.h"
#include "render/render_manager.h"
#include "render/stage_render_set.h"
#include "render/view.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "sound/jingle.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "stage/terrain/stream_banks.h"

namespace {

constexpr int kCities = 60;

// The post effects' weight by the distance from the eye to the point it looks at.
struct SDistanceWeight {
    float limit;
    float weight;
};
constexpr SDistanceWeight kFocusWeights[] = {
    {1300.0f, 1.0f},  {3700.0f, 1.0f},   {11000.0f, 1.0f}, {24000.0f, 1.0f},
    {48000.0f, 1.0f}, {174000.0f, 70.0f / 255.0f}, {300000.0f, 0.0f},
};

// After a battle: the camera module reads its input, a pending module takes the current one's
// place, then the module runs its steps.
void RebuildViewModuleAfterBattle() {
    HandleCurrentModuleInput();
    SwitchViewModule();
    StepViewModule();
}

}  // namespace

// The weight of the row before the first whose limit exceeds d (the first row's own weight when it
// is the first); 0 when none exceeds it.
float StageFocusWeight(float d) {
    constexpr std::size_t n = sizeof kFocusWeights / sizeof kFocusWeights[0];
    for (std::size_t i = 0; i < n; ++i) {
        if (kFocusWeights[i].limit > d) return kFocusWeights[i == 0 ? 0 : i - 1].weight;
    }
    return 0.0f;
}

void StepStageShaderClock(vhgl::S_SHADER_PARAMETER_BLOCK& common) {
    constexpr float kFrameStep = 1.0f / 60.0f;
    if (vhgl::kvTimer >= common.count) return;
    const float* now = common.parameters[vhgl::kvTimer].value;
    float next[4] = {now[0] + kFrameStep, now[1], now[2], kFrameStep};
    if (next[0] > next[2]) {
        next[0] -= next[2];
        next[1] += 1.0f;
    }
    (void)vhgl::UpdateShaderVectorParameter(common, vhgl::kvTimer, next);
}

bool CStage::Setup() {
    lastViewMatrix = vhgl::MatrixIdentity();
    cellGrid.fill(0);
    nearestCity = nullptr;
    rebuildPending = 0;
    landRestorePending = 0;
    viewResetPending = 0;
    currentSeason = -1;
    // The post-effect manager of this start-up has been handed no look yet: one kept from a
    // stage set up before would leave it without its fog.
    postEffectLook = -1;
    isSetUp = 1;
    if (!resources.CreateTextures()) return false;
    // The model registry's city models and textures (the set-up stops without them), then its
    // instances and the city part objects.
    SetModelResource(&models);
    if (!models.LoadCityModels() || !models.LoadCityTextures() || !models.LoadObjectTextures()) return false;
    (void)models.SetupInstances();
    (void)models.CreateInstanceRenderers();
    (void)models.SetupCityPartObjects();
    // The stage's shaders, then the land map's ground.
    if (!resources.CreateShaders()) return false;
    if (!resources.RestoreMapGround()) return false;
    (void)patternMap.Setup(resources);
    SetPatternMapValues(patternMap, false);
    stageData.desc = &desc;
    stageData.Allocate();
    (void)roadRender.StartStreamUpdateThread(desc, resources, roadData);
    (void)riverRender.Setup(desc, resources, riverData);
    (void)outside.Setup(desc, resources);
    (void)sky.Setup(desc, resources);
    SetSkyScales(sky, false);
    (void)cloud.Setup(desc, resources);
    (void)farCloud.Create(desc, resources);
    (void)lensFlare.Create(desc, resources);
    if (drawList.capacity() < kDrawListCapacity) drawList.reserve(kDrawListCapacity);
    for (CStageObjectCoordinator& coordinator : coordinators) (void)coordinator.Init(&allocator.Heap(), 0.0f);
    battleStructures.fill(nullptr);
    cityView.Reset();
    // The march's army manager takes the stage heap for its figure pools.
    (void)GetGunzeiManager().Init(&allocator.Heap());
    // 17. The arch marker with its vertex declaration; 18. the arrow texture marker, the route
    //     arrows drawing through it; 19. the figure table and the road-node plates.
    (void)archMarker.Setup(&resources, CArchMarker::CreateVertexDeclaration());
    (void)arrowTexMarker.Setup(&desc, &resources);
    (void)CreateArrowMarkerBuffer();
    (void)CreateMarkerStreams();
    arrows.marker = &arrowTexMarker;
    (void)arrows.Setup();
    (void)figures.Setup(&resources);
    (void)nodeMarker.Setup(&desc, &figures);
    // The battle screen's unit figure layer is made with its own class.
    ApplyGraphicsQuality();
    // Without a graphics system the worker has no thread: its step then runs when it is signalled.
    (void)StartWorker(backgroundWorker, WorkerKind::ThreadStageBackRead, [] {
        if (TakeStageBackgroundRequest()) GetStage().RunBackgroundStep();
    });
    return true;
}

void CStage::Release() {
    GetGunzeiManager().Release();
    StopWorker(backgroundWorker);
    // The road worker takes and gives back game-heap memory while it builds: it finishes before
    // anything else here gives memory back to the heap (the heap is the main thread's).
    roadRender.WaitForBuild();
    figures.Release();
    nodeMarker.Release();
    archMarker.Release();
    // The march's map models and the army manager are released by their own classes.
    battleObjects.ReleaseAll();
    // A building's looping kind effect and a gate's damage effect stop with the stage: their slots
    // go with the effect manager, and a handle kept over would be read by the next map's culling.
    for (CBuildingObject& building : buildingObjects.pool) building.StopEffects();
    buildingObjects.ReleaseAll();
    // Only the land map's 60 cities have a garrison and effects to stop.
    for (std::uint32_t i = 0; i < 60; ++i) cityObjects.pool[i].StopEffects();
    cityObjects.ReleaseAll();
    drawList.clear();
    for (CStageObjectCoordinator& coordinator : coordinators) coordinator.Release();
    for (CEffectSlot*& slot : stageEffect.placed) {
        if (slot != nullptr && slot->IsOwnedBy(&slot)) StopEffectSlot(slot, false, true);
    }
    stageEffect.placed.clear();
    stageEffect.Release();
    lensFlare.Release();
    farCloud.Release();
    cloud.Release();
    sky.Release();
    grass.Release();
    outside.Release();
    riverRender.Release();
    roadRender.Release();
    natureModels.Release();
    stageRender.Release();
    stageData.Free();
    desc.Release();
    desc.isBattleStage = 0;
    patternMap.Release();
    arrows.Release();
    arrowTexMarker.Release();
    DeleteArrowMarkerBuffer();
    cityView.Release();
    models.Release();
    resources.Release();
    ReleasePendingEffects();
    allocator.scratchA.Rewind();
    allocator.scratchB.Rewind();
    groundLoaded = 0;
    nearestCity = nullptr;
    isSetUp = 0;
}

void CStage::Update() {
    // Scratch B holds one frame's buffers.
    allocator.scratchB.Rewind();
    // 1. A season request whose transition capture is done starts the worker.
    SignalBackgroundIfReady();
    // 2. While the relationship screen is open only the stage sound steps, and silent.
    if (IsSocialWndShown()) {
        stageSound.SetActive(false);
        return;
    }
    // 3. The model registry's instances start the frame untaken, in the next set of their
    //    instance buffers (the nature objects' only while a battle map is shown).
    models.ClearInstanceCounts();
    models.RotateInstanceBuffers();
    if (IsBattleMap()) models.RotateNatureInstanceBuffers();
    // 4. Whether the view moved: on the land map the camera control wrote the view this frame; on
    //    a battle map the view's matrix differs from the last one (which it then becomes).
    bool viewChanged = !IsBattleMap() && cameraCtrl.applied;
    if (IsBattleMap()) {
        const vhgl::S_MATRIX& viewMatrix = GetMainView().view;
        if (std::memcmp(&viewMatrix, &lastViewMatrix, sizeof lastViewMatrix) != 0) {
            lastViewMatrix = viewMatrix;
            viewChanged = true;
        }
    }
    // 5. The land map back after a battle, the camera applied again on its next step and the
    //    camera module made again.
    if (landRestorePending != 0) {
        landRestorePending = 0;
        RestoreLandStage();
        cameraCtrl.forceApply = true;
        RebuildViewModuleAfterBattle();
        viewChanged = true;
    }
    // 6. A reset view.
    if (viewResetPending != 0) {
        viewResetPending = 0;
        viewChanged = true;
    }
    // 7. The scene passes' lights, from the display-list buffer last read.
    if (CDisplayListMgr* lists = GetDisplayListMgr(); lists != nullptr) {
        if (const StageRenderSet* renderSet = GetStageRenderSet(); renderSet != nullptr) {
            lists->ApplyPassLights(*renderSet);
        }
    }
    // 8. The environment's per-frame steps; the clouds take the current set's twelve values.
    CStageEnvironment& environment = GetStageEnvironment();
    environment.UpdateWaterParams();
    environment.UpdateTerrainParams();
    environment.UpdateGrassParams();
    cloud.SetValues(environment.cloudParams[static_cast<std::size_t>(environment.currentSet)]);
    // 9. The terrain's detail for the current view.
    CView& view = GetMainView();
    UpdateTerrainDetail(view);
    // 10. The visibility and the draw list rebuilt when asked or when the view moved.
    if (rebuildPending != 0 || viewChanged) {
        rebuildPending = 0;
        if (IsBattleMap()) {
            if (stageData.cellVisibilityMask != nullptr) {
                std::fill_n(stageData.cellVisibilityMask, CStageData::kVisibilityMaskSize, std::uint8_t{0});
            }
        } else {
            BuildCellVisibility(view);
        }
        CollectDrawObjects(view);
        (void)FindNearestCity();
    }
    // 11. On the land map the city view steps; the stage sound plays while the city view shows no
    //    city and is not kept silent (never on a battle map).
    if (!IsBattleMap()) cityView.Update();
    const bool ambience = !IsBattleMap() && static_cast<unsigned>(cityView.cityIndex) >= CCityView::kNoCity &&
                          cityView.suppressed == 0;
    stageSound.SetActive(ambience);
    // 12. The lens flare and the stage effect.
    lensFlare.Update();
    stageEffect.Update(0.002f);
    // 13. The ambience, while on, steps unless a jingle plays or the screen's frame (the default
    //    frame when none is current) holds the map's sound back.
    if (stageSound.active && !IsJingleActive() && GetActiveFrame().stageSoundBlock == 0) stageSound.Update();
    // 14. The sky; the far clouds only from beyond the midpoint of the two farthest zoom
    //    distances; the clouds.
    sky.Update();
    farCloud.visible = cameraCtrl.distance > (kZoomDistances[5] + kZoomDistances[4]) * 0.5f ? 1 : 0;
    cloud.Update(3.0f);
    // 15. The water's step: the stream water's shader takes the environment's values.
    resources.UpdateStreamWaterParameters();
    // 16. On a battle map the trees near the view, their detail levels and the wind's sway.
    if (desc.isBattleStage != 0) {
        natureModels.UpdateVisibleBlocks(view);
        natureModels.SelectLevels(view);
        natureModels.AnimateWind();
    }
    // 17. The grass, the terrain renderer and the pattern map.
    grass.Update();
    stageRender.Update(cameraCtrl);
    patternMap.Update();
    // 18. The placed objects of the draw list start and stop their effects.
    for (CArtificialObject* object : drawList) object->UpdateEffects();
    // 19. The post effects' values.
    UpdatePostEffectParameters();
    // 20. The shaders' clock, which the water's flow and the animated materials read.
    if (vhgl::CShaderStateManager* shaders = vhgl::PeekShaderStateManager()) StepStageShaderClock(shaders->Common());
    // 21. The route arrows on the land map.
    if (!IsBattleMap()) arrows.Update();
}

bool CStage::OnDeviceLost() {
    if (isSetUp == 0) return true;
    // The other parts drop their device objects with their own classes. Every block goes back to
    // the banks before the banks let go of their buffers.
    stageRender.ReleaseAllBlocks();
    sky.ReleaseDeviceResources();
    cloud.ReleasePlane();
    // Every road block is marked for the rebuild after the reset (once a running build has ended:
    // it clears the marks and writes the buffers the device lets go of).
    roadRender.WaitForBuild();
    if (roadData.blockMarks != nullptr) std::fill_n(roadData.blockMarks, roadData.BlockMarkBytes(), std::uint8_t{0xFF});
    outside.Release();
    stageRender.ReleaseDeviceBuffers();
    (void)resources.ReleaseDeviceTextures();
    models.ReleaseInstanceRenderers();
    if (IsBattleMap()) {
        models.ReleaseBattleInstances();
        models.ReleaseNatureInstances();
    }
    for (CVSBank* bank : GetVSBankList()) bank->ReleaseBuffers();
    for (CISBank* bank : GetISBankList()) bank->ReleaseBuffers();
    return true;
}

bool CStage::OnDeviceReset(std::uint32_t maxVertexIndex) {
    if (maxVertexIndex < kMinMaxVertexIndex || isSetUp == 0) return false;
    for (CVSBank* bank : GetVSBankList()) bank->CreateBuffers();
    for (CISBank* bank : GetISBankList()) bank->CreateBuffers();
    (void)resources.CreateRenderTargets();
    (void)resources.CreateTerritoryMap();
    if (!IsBattleMap()) resources.BindGroundMain();
    (void)models.CreateInstanceRenderers();
    (void)CreateMarkerStreams();
    if (IsBattleMap()) {
        (void)models.SetupBattleInstances();
        (void)models.SetupNatureInstances();
    }
    lastViewMatrix = vhgl::MatrixIdentity();
    // The calm water's shared quad, the terrain grid mesh, the outside area, the rivers and (on
    // the land map) the roads.
    (void)stageRender.calmWater.CreateSharedQuad();
    if (!IsBattleMap()) {
        CTerrainFarMesh& far = stageRender.farMesh;
        (void)far.BuildTerrainGridMesh();
        (void)far.CreateIndexBuffer();
        far.AssignTextures();
        far.RebuildIndices(cameraCtrl);
    }
    outside.BuildMesh();
    if (!IsBattleMap()) roadRender.Rebuild();
    // Every block at level 7 again, built anew by the next detail pass.
    stageRender.ReleaseAllBlocks();
    cloud.LoadTexture();
    if (!sky.RecreateDeviceResources()) return false;
    // The resources' last step: the new reflection target bound again and the shaders' variants
    // applied again.
    resources.BindReflectionTarget();
    resources.ApplyShaderVariants();
    riverRender.BuildStrips();
    riverRender.BuildJunctions();
    rebuildPending = 1;
    return true;
}

void CStage::ApplyGraphicsQuality() {
    const int q = std::min<int>(GetEnvironment().Screen().cgQuality, 2);
    if (q < 2) {
        cityView.walkersEnabled = true;
    } else {
        cityView.walkersEnabled = false;
        cityView.releaseCountdown = 2;
    }
    stageEffect.SetQuality(q);
    grass.dense = q < 2;
}

bool IsHighShadowQuality() { return std::min<int>(GetEnvironment().Screen().cgQuality, 2) < 2; }

CCity* CStage::FindNearestCity() {
    const CView& view = GetMainView();
    const float tx = view.target.x;
    const float tz = view.target.z;
    float best = std::numeric_limits<float>::max();
    nearestCity = nullptr;
    for (int i = 0; i < kCities; ++i) {
        const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(i));
        if (place == nullptr) continue;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        place->GetWorldPosition(&x, &y, &z);
        const float d = (x - tx) * (x - tx) + (z - tz) * (z - tz);
        if (d < best) {
            best = d;
            nearestCity = &GetGameData().cities[static_cast<std::size_t>(i)];
        }
    }
    return nearestCity;
}

namespace {

// The fog-table rows and fog-model sets of the stage's looks.
constexpr std::uint32_t kStageFogRowMapLayer = 0;
constexpr std::uint32_t kStageFogRowMapVolumes = 1;
constexpr std::uint32_t kStageFogRowBattleVolumes = 2;
constexpr std::uint32_t kStageFogSetMap = 0;
constexpr std::uint32_t kStageFogSetBattle = 1;

}  // namespace

void CStage::SetPostEffectLook(CPostEffectManager& manager, std::uint32_t row, std::uint16_t selector) {
    const auto look = static_cast<std::int32_t>(row << 16 | selector);
    if (look == postEffectLook) return;
    postEffectLook = look;
    manager.SetLook(row, selector);
    // The fog of the look: on the map layer A and the volumes of the map; on the battle field no
    // layer A.
    CHeightFogRenderer& fog = manager.heightFog;
    if (row == kLookBattleField) {
        fog.fogLayerA = SFogLayer{};
        manager.ReadFogVolumes(fog.volumeSet, kStageFogRowBattleVolumes, kStageFogSetBattle);
    } else {
        manager.ReadFogRow(fog.fogLayerA, kStageFogRowMapLayer);
        manager.ReadFogVolumes(fog.volumeSet, kStageFogRowMapVolumes, kStageFogSetMap);
    }
}

std::uint32_t StagePostEffectMask(bool battleMap, bool duelRunning, bool battleSceneRunning) {
    return battleMap && (duelRunning || battleSceneRunning) ? 0xC4u : 0xE4u;
}

void CStage::UpdatePostEffectParameters() {
    CPostEffectManager* manager = GetPostEffectManager();
    if (manager == nullptr) return;
    const bool battle = IsBattleMap();
    // The battle screen's scene that takes the camera over is the tactic cut-in.
    const CViewModuleBase* module = GetCurrentViewModule();
    const bool cutIn = module != nullptr && module->kind == kViewModuleCutIn;
    postEffectMask = StagePostEffectMask(battle, g_DuelSceneActive, cutIn);
    SetPostEffectLook(*manager, battle ? kLookBattleField : kLookMap, static_cast<std::uint16_t>(postEffectMask));
    if (battle) {
        postEffectFocus = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        return;
    }
    const CView& view = GetMainView();
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    postEffectFocus = {view.target.x, view.target.y, view.target.z, StageFocusWeight(d), 174000.0f, 70.0f / 255.0f,
                       300000.0f, 0.0f};
}
