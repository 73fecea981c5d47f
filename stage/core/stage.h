// The map stage: one object that owns every part of the 3-D map as a member, built in a fixed
// order on first use and destroyed in the reverse order at exit. Start-up reads its static data
// (InitStage), the strategy frame sets it up when main play starts (Setup and the reads of the
// ground, objects, rivers and effect placements on its loader job "BackRead"), updates it every
// frame and releases it when it is left; shutdown releases the static data.
//
// A season change reloads the season's textures on the stage's own worker
// "ThreadStageBackRead": the request code is handed over under the global background lock, the
// worker's done flag under the worker's lock. A stage whose worker has no thread (no graphics
// system, as in the tests) runs the step on the main thread when the worker is signalled, so that
// both threads can be stepped in one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/worker_threads.h"
#include "engine/system/math_types.h"
#include "march/target_ref.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage_allocator.h"
#include "stage/core/stage_base.h"
#include "stage/objects/battle_object.h"
#include "stage/objects/building_object.h"
#include "stage/objects/city_object.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/nature_model.h"
#include "stage/objects/stage_object_coordinator.h"
#include "stage/overlay/arch_marker.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/overlay/figure_manager.h"
#include "stage/overlay/node_marker.h"
#include "stage/overlay/stage_arrows.h"
#include "stage/scenery/city_view.h"
#include "stage/scenery/cloud.h"
#include "stage/scenery/curve_web.h"
#include "stage/scenery/grass_render.h"
#include "stage/scenery/lens_flare.h"
#include "stage/scenery/outside.h"
#include "stage/scenery/pattern_map.h"
#include "stage/scenery/river_render.h"
#include "stage/scenery/road_render.h"
#include "stage/scenery/sky.h"
#include "stage/scenery/stage_effect.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_sound.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/stage_render.h"

class CArchive;
class CArtificialObject;
class CArtificialObjectManager;
class CFileHeader;
class CCity;
class CPlaceFunc;
struct SShadowRecord;
namespace vhgl {
class CCamera;
class CDX9GraphicsDevice;
class CSceneCoordinatorBase;
struct S_CAMERA;
struct S_SHADER_PARAMETER_BLOCK;
}  // namespace vhgl

inline constexpr int kStageGroundEntry = 315;
inline constexpr int kStageNodeEntry = 316;
inline constexpr int kStageRiverEntry = 317;
inline constexpr int kStageObjectEntry = 318;
inline constexpr int kStageBattleFirstEntry = 319;
inline constexpr int kStageBattleStages = 29;
inline constexpr int kStageEffectEntry = 348;

// The battle map a battle asks for (out-of-range bytes of its record as -1).
struct SBattleStageRequest {
    int stageIndex = -1;    // battle stage file 0-28
    int season = 0;         // 0-3
    int settingIndex = -1;  // 0-6: lighting set, battle kind pack and nature kind
    int battleKind = -1;    // 0-89
};

// The settings of a battle map (lighting, model pack and trees).
inline constexpr int kBattleSettings = 7;
// The battle models' pack of a battle kind: the setting's own, but for the two kinds that have
// theirs (one of them only while the game's event battle flag is clear).
[[nodiscard]] int BattleKindPack(int battleKind, int settingIndex, std::uint8_t eventFlag);
// The stage environment's lighting set of a setting (0-6) in a season (0-3); -1 for no setting.
[[nodiscard]] int BattleLightingSet(int settingIndex, int season);

class CPostEffectManager;

class CStage : public CStageBase {
public:
    static constexpr std::uint32_t kCellGridSize = 403200;
    static constexpr std::uint32_t kDrawListCapacity = 6866;
    static constexpr std::uint32_t kRoadGraphHeapSize = 1835008;
    static constexpr int kCoordinators = 4;
    static constexpr int kBattleStructureSlots = 12;
    // The least maximum vertex index a device must report to draw the stage.
    static constexpr std::uint32_t kMinMaxVertexIndex = 65532;

    CStage();
    virtual ~CStage();

    // Start-up and shutdown: the allocator's heap, the road and river networks (sharing the curve
    // heap), the road graph and road curves of node.stgn, the army indexes, the battlefields and
    // the environment file. False when node.stgn cannot be read (missing,
    // wrong magic or version) or the army tree, the battlefields or the environment fail.
    [[nodiscard]] bool LoadStaticData();
    void ReleaseStaticData();

    // Main play: the 22 set-up steps (false at the first failed resource or model load, what was
    // done left in place) and their release.
    [[nodiscard]] bool Setup();
    void Release();
    // Once a frame on the main thread.
    void Update();

    // The stage data files of the set-up job (each false when its file cannot be read).
    [[nodiscard]] bool LoadGround();
    [[nodiscard]] bool LoadObjects();
    [[nodiscard]] bool LoadRivers();
    [[nodiscard]] bool LoadStageEffectFile();
    // On the main thread once the set-up job has finished: the pending effect file's placements
    // started (kinds 0-4); false without a pending file or with a wrong header.
    [[nodiscard]] bool PlaceStageEffects(std::uint32_t entrySize);
    // Battle stage k (0-28).
    [[nodiscard]] bool LoadBattleStage(int k);
    // The same readers over bytes in memory (the loaders' second half).
    [[nodiscard]] bool ReadGround(const std::uint8_t* data, std::uint32_t size);
    [[nodiscard]] bool ReadObjects(const std::uint8_t* data, std::uint32_t size);
    [[nodiscard]] bool ReadRivers(const std::uint8_t* data, std::uint32_t size);
    [[nodiscard]] bool ReadBattleStage(const std::uint8_t* data, std::uint32_t size);
    // The placements of an effect file in memory; false with a wrong header.
    [[nodiscard]] bool ReadStageEffects(const std::uint8_t* data, std::uint32_t size);

    // The switch to a battle map (stage_battle.cpp): false when the battle stage file, its models
    // or its textures cannot be loaded (the land map is then restored); and back to the land map.
    [[nodiscard]] bool EnterBattleStage(const SBattleStageRequest& request);
    void RestoreLandStage();

    // The season change: false when the loaded season is the game's; true otherwise, and on a
    // battle map true with nothing done.
    [[nodiscard]] bool RequestSeasonChange();
    // The worker's step: the season's textures reloaded, a rebuild and the fade asked for.
    void RunBackgroundStep();
    // Update's first step: a request whose screen capture is done starts the worker (or runs the
    // step here when the worker has no thread).
    void SignalBackgroundIfReady();
    // No request waits and the worker has finished (or was never started).
    [[nodiscard]] bool IsBackgroundIdle();
    // The worker has not reported done.
    [[nodiscard]] bool IsBackgroundBusy();

    // The device's loss and reset; the reset needs a device that indexes at least 65532 vertices.
    [[nodiscard]] bool OnDeviceLost();
    [[nodiscard]] bool OnDeviceReset(std::uint32_t maxVertexIndex);
    void ApplyGraphicsQuality();

    // The terrain's detail for a view (terrain_detail.h): the two detail steps and the near state
    // by the camera distance (the camera control's on the land map, the view's own on a battle
    // map), then every block's level.
    void UpdateTerrainDetail(const vhgl::CCamera& view);
    // Every block's level by its distance from the eye and the view; the changes go to the
    // terrain renderer, at most 1150 of each list a frame.
    void SelectBlockDetail(const vhgl::S_VECTOR4& eye, const vhgl::S_MATRIX& viewProjection);
    // The cell visibility mask made again for the view cut off at 50,000.
    void BuildCellVisibility(const vhgl::CCamera& view);
    CCity* FindNearestCity();
    void UpdatePostEffectParameters();
    // Hands a new scene look (tone and light-shaft row, technique selector) and its fog records to
    // the post-effect manager; nothing when it is the look handed last.
    void SetPostEffectLook(CPostEffectManager& manager, std::uint32_t row, std::uint16_t selector);

    // The frame's drawing (stage_draw.cpp). Nothing is prepared or drawn while the relationship
    // screen is open or the season worker is busy; a frame is prepared once and drawn once.
    // PrepareDraw sorts the draw list's objects and the nature models into the current display
    // buffer, paints the territory map and lays out the route arrows.
    void PrepareDraw();
    // The reflection, terrain, object and figure passes, then the device's bindings cleared; false
    // when nothing was drawn.
    bool Draw();
    // The marker pass: false when it did not open.
    bool DrawMarkers();
    // In 2-D: the season change's captured picture over the screen, fading over 30 frames (at
    // full opacity while the worker is busy).
    void DrawFadeOverlay();
    // In 2-D: the lens flare, the device's render states kept.
    void DrawLensFlare();
    // The draw list made again for the camera: the battle objects on a battle map; on the land map
    // the cities and buildings up to zoom level 3, beyond it none (their effects stopped).
    void CollectDrawObjects(const vhgl::CCamera& camera);
    // The boxes of the objects near the view's eye into the shadow job's caster list (128 at most).
    void CollectShadowCasters(SOrientedBoxList& list);
    // The same objects added to a shadow coordinator.
    void AddShadowCasters(vhgl::CSceneCoordinatorBase& coordinator);
    // The water's height on the map for the reflection.
    [[nodiscard]] float ReflectionWaterHeight() const;

    // The cell grid (stage_cells.cpp): a word per cell, the object's index in its pool in the low
    // half and the cell's flags in the high half; 720 rows of 560 cells, each covering 2 x 2
    // terrain cells on the land map and one terrain cell on a battle map. Rectangles are of
    // terrain cells, clamped to the terrain before the grid is written.
    static constexpr std::uint16_t kCellBuilding = 0x01;
    static constexpr std::uint16_t kCellCity = 0x02;
    static constexpr std::uint16_t kCellWall = 0x04;
    static constexpr std::uint16_t kCellStructure = 0x08;
    static constexpr std::uint16_t kCellRampStructure = 0x10;
    static constexpr std::uint16_t kCellCover = 0x20;
    static constexpr std::uint16_t kNoCellObject = 0xFFFF;
    struct SCellRect {
        std::int32_t x0 = 0;
        std::int32_t z0 = 0;
        std::int32_t x1 = 0;
        std::int32_t z1 = 0;
    };
    [[nodiscard]] static std::uint16_t CellObjectIndex(std::uint32_t word) { return static_cast<std::uint16_t>(word & 0xFFFF); }
    [[nodiscard]] static std::uint16_t CellFlags(std::uint32_t word) { return static_cast<std::uint16_t>(word >> 16); }
    // The grid word over terrain cell (x, z) of the current map; null off the terrain.
    [[nodiscard]] std::uint32_t* CellAt(std::int32_t x, std::int32_t z);
    // The terrain cells an object covers (upper bounds exclusive), from its position and its
    // kind's footprint.
    [[nodiscard]] static SCellRect ObjectCellRect(const CArtificialObject& object);
    // Object i's cells emptied and the object freed; false when it is not in use.
    bool RemoveObjectCells(CArtificialObjectManager& manager, std::uint32_t i);
    void RemoveCityCells();
    void RemoveBuildingCells();
    // A structure of the kind on a battle map at the centre of terrain cell (cx, cz), seated and
    // written to the grid; null without a free object.
    CBattleObject* PlaceBattleObject(int kind, std::int32_t cx, std::int32_t cz);
    // The object set on the ground at its position (its kind's model decides how deep) and placed.
    void SeatObject(CArtificialObject& object);
    // The cities and buildings over the rectangle (one cell more on every side; the whole land
    // map for null) seated again, then the terrain's normals there.
    void ReseatRect(const SCellRect* rect);
    // The land map's grid from the city and building pools, each bound to its road node: towns
    // not yet found and places without a city lose their buildings.
    void FillLandCells();
    // The land map's grid written again from the cities and buildings in use, each keeping the
    // road node it was bound to: the way back from a battle map, whose grid took its place.
    void MarkLandCells();
    // The battle map's grid from the battle pool, then the terrain's structures.
    void FillBattleCells();
    // The structures the battle map's terrain asks for (none in battle style 2).
    void FinishBattleCells();

    [[nodiscard]] std::int32_t StageMode() const { return stageData.stageMode; }
    [[nodiscard]] bool IsBattleMap() const { return stageData.stageMode == kStageModeBattle; }

    // For tests: the stage as a program start has it, every member destroyed and built again in
    // order (Release and ReleaseStaticData run first). Only while no other thread uses it.
    static void ResetForTests();

    // The members, in construction order.
    CStageMemberMark allocatorMark{"CStageAllocator"};
    CStageAllocator allocator;
    CStageMemberMark resourcesMark{"CStageResource"};
    CStageResource resources;
    CStageMemberMark modelsMark{"CModelResource"};
    CModelResource models;
    CStageMemberMark flagsMark{"flags"};
    vhgl::S_MATRIX lastViewMatrix{};
    std::uint8_t groundLoaded = 0;
    std::uint8_t rebuildPending = 0;
    std::uint8_t nearChanged = 1;
    std::uint8_t drawPrepared = 0;
    std::uint8_t farView = 0;
    std::uint8_t terrainPassEnabled = 1;
    std::uint8_t objectPassEnabled = 1;
    std::uint8_t isSetUp = 0;
    std::uint8_t landRestorePending = 0;
    std::uint8_t viewResetPending = 0;
    std::int32_t currentSeason = -1;
    std::uint8_t battleStyleA = 0;
    std::uint8_t battleStyleB = 0;
    // The season and the setting of the battle map shown last.
    std::int32_t battleSeason = 0;
    std::int32_t battleSetting = -1;
    // How far the second water level of a battle stage lies below the first (the second
    // reflection's).
    float secondWaterOffset = 0.0f;
    CStageMemberMark cameraMark{"CCameraCtrl"};
    CCameraCtrl cameraCtrl;
    CStageMemberMark descMark{"CStageDesc"};
    CStageDesc desc;
    CStageMemberMark patternMark{"CPatternMap"};
    CPatternMap patternMap;
    CStageMemberMark dataMark{"CStageData"};
    CStageData stageData;
    CStageMemberMark renderMark{"CStageRender"};
    CStageRender stageRender;
    CStageMemberMark roadDataMark{"CRoadData"};
    CRoadData roadData;
    CStageMemberMark roadRenderMark{"CRoadRender"};
    CRoadRender roadRender;
    CStageMemberMark riverDataMark{"CRiverData"};
    CRiverData riverData;
    CStageMemberMark riverRenderMark{"CRiverRender"};
    CRiverRender riverRender;
    CStageMemberMark outsideMark{"COutside"};
    COutside outside;
    CStageMemberMark grassMark{"CGrassRender"};
    CGrassRender grass;
    CStageMemberMark skyMark{"CSky"};
    CSky sky;
    CStageMemberMark cloudMark{"CCloud"};
    CCloud cloud;
    CStageMemberMark farCloudMark{"CFarCloud"};
    CFarCloud farCloud;
    CStageMemberMark lensFlareMark{"CLensFlare"};
    CLensFlare lensFlare;
    CStageMemberMark effectMark{"CStageEffect"};
    CStageEffect stageEffect;
    CStageMemberMark soundMark{"CStageSound"};
    CStageSound stageSound;
    CStageMemberMark cityViewMark{"CCityView"};
    CCityView cityView;
    CStageMemberMark drawListMark{"draw list"};
    std::vector<CArtificialObject*> drawList;
    CStageMemberMark coordinatorsMark{"CStageObjectCoordinator"};
    std::array<CStageObjectCoordinator, kCoordinators> coordinators;
    CStageMemberMark cityObjectsMark{"CCityObject"};
    CCityObjectManager cityObjects;
    CStageMemberMark buildingObjectsMark{"CBuildingObject"};
    CBuildingObjectManager buildingObjects;
    CStageMemberMark battleObjectsMark{"CBattleObjectManager"};
    CBattleObjectManager battleObjects;
    CStageMemberMark structureSlotsMark{"battle structure slots"};
    std::array<CBattleObject*, kBattleStructureSlots> battleStructures{};
    // How many buildings the land map's fill walked (it stops at the first one not in use; a town
    // building it took out of use keeps its cells).
    std::uint32_t landBuildingsFilled = 0;
    CStageMemberMark natureMark{"CNatureModelManager"};
    CNatureModelManager natureModels;
    CStageMemberMark cellGridMark{"cell grid"};
    std::array<std::uint32_t, kCellGridSize> cellGrid;
    CStageMemberMark archMarkerMark{"CArchMarker"};
    CArchMarker archMarker;
    CStageMemberMark arrowMarkerMark{"CArrowTexMarker"};
    CArrowTexMarker arrowTexMarker;
    CStageMemberMark arrowsMark{"CStageArrows"};
    CStageArrows arrows;
    CStageMemberMark figuresMark{"CFigureManager"};
    CFigureManager figures;
    CStageMemberMark nodeMarkerMark{"CNodeMarker"};
    CNodeMarker nodeMarker;
    CStageMemberMark backgroundMark{"background"};
    CWorkerThread backgroundWorker;
    std::int32_t backgroundState = 0;
    float fadeLevel = 0.0f;
    std::uint8_t fadeSkip = 0;
    CCity* nearestCity = nullptr;
    // The road graph's heap inside the stage allocator's, given to the node manager.
    void* roadGraphBlock = nullptr;
    // The post effects' values of the last frame.
    std::uint32_t postEffectMask = 0;
    std::array<float, 8> postEffectFocus{};
    // The scene look last handed to the post-effect manager (row << 16 | selector), or -1.
    std::int32_t postEffectLook = -1;
    // The post effect's variant request: 1 asks the next post-effect run for the variant of its
    // technique, which then sets it to 2.
    std::int32_t postEffectVariantRequest = 0;
    // The map-target selection's candidates, and whether a list was given.
    std::uint8_t targetListSet = 0;
    std::vector<STargetRef> targetList;
    // The target the map marks for its objects while a selection from a city runs: the map
    // screen hands it the target its pointer marker refers to whenever the balloons' pointed
    // target moves off that one.
    STargetRef markedTarget;
    // The map's overlay switch (the field operation toggles it) and whether the map presents
    // something to the player (a city's visit, say).
    std::uint8_t mapOverlay = 0;
    std::uint8_t presenting = 0;
    // Set while the government office runs.
    std::uint8_t officeMode = 0;

private:
    // The passes of Draw (stage_draw_passes.cpp).
    void DrawReflectionPass(const vhgl::S_CAMERA& view, const SShadowRecord* shadow, vhgl::CDX9GraphicsDevice* device);
    void DrawTerrainPass(const vhgl::S_CAMERA& view, const SShadowRecord* shadow, vhgl::CDX9GraphicsDevice* device);
    void DrawObjectPass(const vhgl::S_CAMERA& view, const SShadowRecord* shadow, vhgl::CDX9GraphicsDevice* device);
    // The sections of each file after its header was checked.
    bool ReadGroundSections(CArchive& archive);
    bool ReadObjectSections(CArchive& archive);
    // A refused object file: both pools and the grid emptied; false.
    bool RefuseObjects();
    bool ReadRiverSections(CArchive& archive);
    bool ReadBattleSections(const CFileHeader& header, CArchive& archive);
    // The effect file between its load and its placements.
    void* pendingEffectFile_ = nullptr;
    std::uint32_t pendingEffectSize_ = 0;
    void ReleasePendingEffects();
};

[[nodiscard]] CStage& GetStage();
// The worker's side of the hand-over: true when the request code (read under the global
// background lock) asks for a season reload.
[[nodiscard]] bool TakeStageBackgroundRequest();
// Graphics quality 0 or 1.
[[nodiscard]] bool IsHighShadowQuality();
// The current display buffer's shadow record while the shadows are of high quality, else null.
[[nodiscard]] SShadowRecord* GetStageShadowSet();
// The post effects' focus weight at a distance from the eye to the point it looks at.
[[nodiscard]] float StageFocusWeight(float distance);
// The shaders' clock (time, cycles, period, step) one frame on: a sixtieth of a second, the
// period taken off and a cycle counted once the time passes it; marked changed only when it did.
void StepStageShaderClock(vhgl::S_SHADER_PARAMETER_BLOCK& common);
// The fourth byte of land-map terrain cell (x, z); -1 off the 1440 x 1120 map.
[[nodiscard]] int GetTerrainAttributeAt(std::int32_t x, std::int32_t z);
// The city (places 0-59) or building (places 60-359) object a valid place holds; null otherwise.
[[nodiscard]] CCityObject* CityObjectOfPlace(const CPlaceFunc* place);
[[nodiscard]] CBuildingObject* BuildingObjectOfPlace(const CPlaceFunc* place);
// The stage's static data read once a run; false stops the start-up.
[[nodiscard]] bool InitStage();
// The post effects' mask of the stage: 0xE4, or 0xC4 on a battle map while a duel runs or one of
// the battle screen's scenes has taken the camera over.
[[nodiscard]] std::uint32_t StagePostEffectMask(bool battleMap, bool duelRunning, bool battleSceneRunning);
