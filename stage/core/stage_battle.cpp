// The switch between the land map and a battle map: the battle stage read over the battle grid
// with its models, textures, lighting and a fixed camera start; and back to the land map without
// reading its ground again.
#include <algorithm>
#include <cstdint>

#include "app/data_archive.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "engine/scene/model_attachment.h"
#include "engine/system/matrix.h"
#include "render/render_manager.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"

namespace {

// The lighting set of each setting, before the season is added.
constexpr int kBattleLightingBase[kBattleSettings] = {4, 8, 12, 24, 20, 16, 28};

// The battle kinds with model packs of their own, and the game's byte that picks the second one.
constexpr int kBattleKindOwnPackA = 23;
constexpr int kBattleKindOwnPackB = 79;
constexpr int kBattlePackOfKindA = 8;
constexpr int kBattlePackOfKindB = 7;
constexpr std::size_t kBattleEventFlagByte = 0;

// Where the battle camera starts.
constexpr vhgl::S_VECTOR4 kBattleCameraEye{37.0f, 40.0f, 189.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kBattleCameraTarget{37.0f, 20.0f, 109.0f, 1.0f};
constexpr float kBattleCameraFieldOfView = 0.48869219f;
constexpr float kBattleCameraNear = 30.0f;
constexpr float kBattleCameraFar = 296000.0f;
constexpr float kBattleCameraLens = 0.475f;
constexpr std::uint8_t kBattleDetailStep = 4;

}  // namespace

int BattleKindPack(int battleKind, int settingIndex, std::uint8_t eventFlag) {
    if (battleKind == kBattleKindOwnPackB) return kBattlePackOfKindB;
    if (battleKind == kBattleKindOwnPackA && eventFlag == 0) return kBattlePackOfKindA;
    return settingIndex;
}

int BattleLightingSet(int settingIndex, int season) {
    if (settingIndex < 0 || settingIndex >= kBattleSettings) return -1;
    return kBattleLightingBase[settingIndex] + season;
}

bool CStage::EnterBattleStage(const SBattleStageRequest& request) {
    // The roads' worker reads the land map's heights while it builds: the battle map's grid takes
    // their place only once a running build has ended.
    roadRender.WaitForBuild();
    lastViewMatrix = vhgl::MatrixIdentity();
    if (stageRender.IsSetUp()) stageRender.ReleaseAllBlocks();
    const std::int32_t modeBefore = stageData.stageMode;
    if (!LoadBattleStage(request.stageIndex)) {
        // A file that failed past its header has already put the battle grid in place.
        if (stageData.stageMode != modeBefore) RestoreLandStage();
        return false;
    }
    // From here on the land map has been put aside: a failure takes it back before it returns.
    CStageRender& render = stageRender;
    render.blendMesh.highlight = false;
    render.farMesh.highlight = false;
    render.farMesh.Drop();
    battleSeason = request.season;
    battleSetting = request.settingIndex;
    ResetDisplayLists();

    const int pack = BattleKindPack(request.battleKind, request.settingIndex,
                                    GetGameData().state.stepByte[kBattleEventFlagByte]);
    if (!models.LoadBattleModels(pack) || !models.LoadBattleNatureModels(request.settingIndex)) {
        RestoreLandStage();
        return false;
    }
    const int lighting = BattleLightingSet(request.settingIndex, request.season);
    if (lighting >= 0) GetStageEnvironment().SelectSet(lighting, 0.0f);
    if (!resources.SetBattleGround(battleStyleA, static_cast<std::uint32_t>(request.season),
                                   static_cast<std::uint32_t>(request.settingIndex), battleStyleB)) {
        RestoreLandStage();
        return false;
    }
    desc.BuildUvTableA(kBattleDetailStep);
    desc.BuildUvTableB(kBattleDetailStep);
    outside.enabled = 0;
    outside.allowed = 0;
    stageEffect.effectsEnabled = 1;
    (void)resources.PrepareWaterShaders();
    grass.ResetScene();
    grass.BuildGrassMap();
    SetSkyScales(sky, true);
    cloud.LoadTexture();

    CView& view = GetMainView();
    const int width = std::max(GetScreenWidth(), 1);
    const int height = std::max(GetScreenHeight(), 1);
    view.SetLookAt(kBattleCameraEye, kBattleCameraTarget, *vhgl::GetUpVector(), 0.0f, kBattleCameraFieldOfView,
                   kBattleCameraNear, kBattleCameraFar, static_cast<float>(width) / static_cast<float>(height),
                   kBattleCameraLens);
    view.fovDegrees = kBattleCameraFieldOfView / kViewDegreesToRadians;
    view.UpdateMatrices();
    UpdateTerrainDetail(view);
    BuildCellVisibility(view);

    SetPatternMapValues(patternMap, true);
    for (std::uint32_t i = 0; i < buildingObjects.capacity; ++i) buildingObjects.pool[i].StopEffects();
    if (CRenderManager* effects = GetRenderManager()) effects->StopAllEffects();
    rebuildPending = 1;
    return true;
}

void CStage::RestoreLandStage() {
    lastViewMatrix = vhgl::MatrixIdentity();
    resources.ReleaseBattleTextures();
    ResetDisplayLists();
    battleObjects.ReleaseAll();
    // The structure slots named objects of the battle pool, now released.
    battleStructures.fill(nullptr);
    models.ReleaseBattleNatureModels();
    models.ReleaseBattleModels();
    if (stageRender.IsSetUp()) stageRender.ReleaseAllBlocks();

    GetStageEnvironment().SelectSeasonSet(GetGameData().GetSeason(), 0.0f);
    if (groundLoaded != 0) stageData.UseMainTerrain();
    // The battle map's grid stood in the land map's: the cities and buildings take theirs back.
    if (stageData.stageMode == kStageModeLand) MarkLandCells();

    CStageRender& render = stageRender;
    render.blendMesh.highlight = render.highlight;
    render.farMesh.highlight = render.highlight;
    if (render.IsSetUp() && !IsBattleMap()) {
        render.farMesh.Drop();
        (void)render.farMesh.Recreate();
    }

    (void)LoadRivers();
    (void)resources.SwitchSeason();
    (void)resources.RestoreMapGround();
    render.farMesh.AssignTextures();
    (void)resources.PrepareWaterShaders();

    natureModels.Clear();
    natureModels.BuildBlocks();
    grass.ResetScene();
    outside.enabled = 1;
    outside.allowed = 1;
    stageEffect.effectsEnabled = 1;
    SetSkyScales(sky, false);
    cloud.LoadTexture();
    SetPatternMapValues(patternMap, false);
    rebuildPending = 1;

    for (std::uint32_t i = 0; i < cityObjects.capacity && (cityObjects.pool[i].flags & CArtificialObject::kInUse) != 0; ++i) {
        SeatObject(cityObjects.pool[i]);
    }
    for (std::uint32_t i = 0;
         i < buildingObjects.capacity && (buildingObjects.pool[i].flags & CArtificialObject::kInUse) != 0; ++i) {
        SeatObject(buildingObjects.pool[i]);
    }
    roadRender.Rebuild();
    if (CRenderManager* effects = GetRenderManager()) effects->StopAllEffects();
    // The placed effects were stopped with every other: they are placed again from the file.
    stageEffect.placed.clear();
    if (LoadStageEffectFile()) (void)PlaceStageEffects(GetArchiveEntrySize(kStageEffectEntry));
}
