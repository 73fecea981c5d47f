// The start-up and release tables, and their steps: each calls its subsystem's own start-up or
// release.

#include "app/game_steps.h"

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/file_reader.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/render_targets.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "data/content_tables.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "data/edit_data.h"
#include "data/kao_set_change.h"
#include "data/system_data.h"
#include "events/story/event_manager.h"
#include "library/social/social_wnd.h"
#include "engine/device/graphics_device.h"
#include "march/march_save.h"
#include "render/display_list_mgr.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "rules/message_records.h"
#include "setup/hero_story.h"
#include "sound/game_sound.h"
#include "stage/core/stage.h"
#include "text/font_big_glyphs.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "render/render_manager.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The start-up steps

// The keyboard state (with its device while the window is active) and the mouse state.
bool CreateInputStates() {
    (void)GetPadState();
    (void)GetMouseState();
    return true;
}
// The 2-D draw context and the sprite stations (steps of this file, so that the tables' checks
// see them).
bool CreatePrim2DContextStep() { return CreatePrim2DContext(); }
bool CreateRscStationsStep() { return CreateRscStations(); }
// The relationship screen, through a function of this file as well.
bool InitSocialWndStep() { return InitSocialWnd(); }
// The sound side's steps, through functions of this file so the tables stay checkable when built.
bool InitSoundManagersStep() { return InitSoundManagers(); }
bool LoadSoundDataStep() { return LoadSoundData(); }
bool ApplySoundVolumesStep() { return ApplySoundVolumes(); }
// The text tables of entry 1049.
bool LoadTextTablesStep() { return LoadTextTables(); }
// The glyph table with the standard font, and the text renderer's big-glyph cache.
bool InitGlyphTableStep() { return InitGlyphTable(); }
bool InitTextRendererStep() { return InitTextRenderer(); }
bool CreateItemPictureCacheStep() { return CreateItemPictureCache(); }
bool CreateHelpPictureCacheStep() { return CreateHelpPictureCache(); }
// The portrait cache, then the small faces of the additional content into its extra slots (on
// the main thread, where every picture is uploaded).
bool CreatePortraitCacheStep() {
    if (!CreatePortraitCache()) return false;
    LoadExtraSmallPortraits();
    return true;
}
// The message set of the message manager (entry 1050), whose messages then read the game's
// records.
bool LoadMessageSetStep() {
    if (!LoadMessageSet()) return false;
    InstallGameMessageSource();
    return true;
}
bool CreateStillBgWinMgrStep() { return CreateStillBgWinMgr(); }
// The story events' manager, through functions of this file so the tables stay checkable.
bool CreateEventManagerStep() { return CreateEventManager(); }
void ReleaseEventManagerStep() { ReleaseEventManager(); }
bool InitHeroStoryProgressStep() { return InitHeroStoryProgress(); }
// The fade filter, then the filter window manager (only the second one's result counts).
bool CreateFilterWinMgrStep() {
    CreateFadeFilter();
    return CreateFilterWinMgr();
}
// The face-set change table.
bool LoadFaceSetChangeTableStep() { return LoadFaceSetChangeTable(); }
// The stage's static data: the road graph of the node file (entry 316), the map army index and
// the army tree over the stage's heap, the battlefields and the environment file (entry 314).
bool InitStageStep() { return InitStage(); }
// The map targets, road nodes and armies.
bool RebuildMarchStateStep() {
    RebuildMarchState();
    return true;
}
// The tables of scenario 0; then the runtime lists and a whole new game on them, so that every
// screen finds valid records, with the just-loaded mark cleared.
bool LoadScenarioData0() { return LoadScenarioData(0); }
bool SetupNewGameStep() {
    RebuildRuntimeLists();
    SetupNewGame();
    JustLoadedFlag = 0;
    return true;
}
// The render manager made and initialised; a nonzero Init stops start-up. A row that fails has
// no release row run for it, so a failed Init gives back at once what it built. Its device
// resources are made and freed under the graphics lock, which takes the device's own lock first,
// as the device itself and every other holder of both take them.
bool InitRenderManager() {
    CRenderManager* effects = CreateRenderManager();
    LockGraphicsSystem();
    const bool ready = effects != nullptr && effects->Init() == 0;
    if (!ready) ReleaseRenderManager();
    UnlockGraphicsSystem();
    if (ready) return true;
    DestroyRenderManager();
    return false;
}
// The view set: built, set up with its block, scene and pass contexts and its views, and the
// scene's technique names registered with the technique table. A failed set-up gives back what it
// made at once: the row's release runs only for a row that succeeded.
bool CreateViewSetStep() {
    CreateViewSet();
    if (!InitViewSet()) {
        GetViewSet().Release();
        return false;
    }
    RegisterViewTechniques(*GetViewSet().scene);
    return true;
}
// The display-list manager with its work blocks, then set up (its lock, lists, shadow mappers and
// channel); a failed set-up gives back what it made at once.
bool CreateDisplayListMgrStep() {
    if (!CreateDisplayListMgr()) return false;
    if (GetDisplayListMgr()->Init()) return true;
    ReleaseDisplayListMgr();
    return false;
}
// The stage render set, built in the game heap and set up with its default lights and fog.
bool CreateStageRenderSetStep() {
    if (!CreateStageRenderSet()) return false;
    GetStageRenderSet()->Init();
    return true;
}
// The camera-module holder, then the storage its modules are built in.
bool CreateViewModuleSlotStep() {
    if (!CreateViewModuleSlot()) return false;
    ViewModuleSlot* slot = GetViewModuleSlot();
    return slot != nullptr && slot->AllocStorage();
}
// The additional-content tables, made current; the file layer hands them every content item.
bool GetContentPackTablesStep() {
    (void)GetContentPackTables();
    return true;
}
// The system data and the officer-editor data: their defaults, then their files; a missing
// file is written with the defaults, a damaged one is kept beside first, and one that cannot be
// read is left alone while the defaults serve this run.
bool ResetSystemDataStep() {
    ResetSystemData();
    return true;
}
bool LoadSystemDataStep() { return LoadSystemDataAtStartUp(); }
bool ResetEditDataStep() {
    ResetEditData();
    return true;
}
bool LoadEditDataStep() { return LoadEditDataAtStartUp(); }


bool InitDataArchiveStep() { return InitDataArchive(); }
bool InitRenderTargetSetStep() { return InitRenderTargetSet(); }

// ---------------------------------------------------------------------------------------------
// The release steps

// The device draws its queued batch and drops its shader bindings before anything is released.
void FinishPendingDeviceWorkStep() { vhgl::FinishPendingDeviceWork(); }
void ReleaseContentPackTablesStep() { ReleaseContentPackTables(); }
void ReleaseViewModuleSlotStep() { ReleaseViewModuleSlot(); }
void ReleaseStageRenderSetStep() { DestroyStageRenderSet(); }
void ReleaseDisplayListMgrStep() { ReleaseDisplayListMgr(); }
// The technique table's shaders dropped, then the view set's scene, contexts and block.
void ClearViewTechniques() { ReleaseTechniqueShaders(); }
void ReleaseViewSet() { GetViewSet().Release(); }
void ReleaseRenderManagerStep() {
    LockGraphicsSystem();
    ReleaseRenderManager();
    UnlockGraphicsSystem();
    DestroyRenderManager();
}
void ReleaseStageResources() { GetStage().ReleaseStaticData(); }
void ReleaseGameRuntimeStep() { ReleaseGameRuntime(); }
void ReleaseFaceSetChangeTableStep() { ReleaseFaceSetChangeTable(); }
// The filter window manager, the fade filter's texture and the still-background manager.
void ReleaseFilterAndStillBg() {
    ReleaseFilterWinMgr();
    ReleaseFadeFilter();
    ReleaseStillBgWinMgr();
}
void DestroyMessageSet() {
    RemoveGameMessageSource();
    ReleaseMessageSet();
}
void ReleasePictureCaches() {
    ReleaseHelpPictureCache();
    ReleaseItemPictureCache();
    ReleasePortraitCache();
}
void ReleaseTextSystem() {
    ReleaseTextRenderer();
    ReleaseGlyphTable();
    ReleaseTextTables();
}
void ReleaseInputStates() {
    DestroyPadState();
    DestroyMouseState();
}
void ReleaseRscStationsStep() { ReleaseRscStations(); }
void ShutdownSoundManagersStep() { ShutdownSoundManagers(); }
void ReleasePrim2DContextStep() { ReleasePrim2DContext(); }

void ReleaseRenderTargetsStep() { DestroyRenderTargetSet(); }
void ShutdownDataArchiveStep() { ShutdownDataArchive(); }

// ---------------------------------------------------------------------------------------------
// The tables

constexpr std::array<GameStep, kGameStepCount> kGameSteps = {{
    {"CreateInputStates", &CreateInputStates, false},
    {"InitDataArchive", &InitDataArchiveStep, true},
    {"CreatePrim2DContext", &CreatePrim2DContextStep, false},
    {"LoadTextTables", &LoadTextTablesStep, true},
    {"InitGlyphTable", &InitGlyphTableStep, true},
    {"InitTextRenderer", &InitTextRendererStep, true},
    {"CreateRscStations", &CreateRscStationsStep, true},
    {"InitSoundManagers", &InitSoundManagersStep, true},
    {"LoadSoundData", &LoadSoundDataStep, false},
    {"InitRenderTargetSet", &InitRenderTargetSetStep, false},
    {"CreatePortraitCache", &CreatePortraitCacheStep, true},
    {"CreateItemPictureCache", &CreateItemPictureCacheStep, true},
    {"CreateHelpPictureCache", &CreateHelpPictureCacheStep, true},
    {"LoadMessageSet", &LoadMessageSetStep, true},
    {"CreateStillBgWinMgr", &CreateStillBgWinMgrStep, true},
    {"CreateFilterWinMgr", &CreateFilterWinMgrStep, true},
    {"LoadFaceSetChangeTable", &LoadFaceSetChangeTableStep, false},
    {"InitStage", &InitStageStep, true},
    {"RebuildMarchState", &RebuildMarchStateStep, false},
    {"LoadScenarioData", &LoadScenarioData0, true},
    {"SetupNewGame", &SetupNewGameStep, false},
    {"CreateEventManager", &CreateEventManagerStep, false},
    {"InitHeroStoryProgress", &InitHeroStoryProgressStep, true},
    {"InitSocialWnd", &InitSocialWndStep, true},
    {"InitRenderManager", &InitRenderManager, true},
    {"CreateViewSet", &CreateViewSetStep, false},
    {"CreateDisplayListMgr", &CreateDisplayListMgrStep, false},
    {"CreateStageRenderSet", &CreateStageRenderSetStep, false},
    {"CreateViewModuleSlot", &CreateViewModuleSlotStep, false},
    {"GetContentPackTables", &GetContentPackTablesStep, false},
    {"ResetSystemData", &ResetSystemDataStep, false},
    {"LoadSystemData", &LoadSystemDataStep, false},
    {"ResetEditData", &ResetEditDataStep, false},
    {"LoadEditData", &LoadEditDataStep, false},
    {"ApplySoundVolumes", &ApplySoundVolumesStep, false},
}};

constexpr int RowOf(std::string_view name) {
    for (int i = 0; i < kGameStepCount; ++i) {
        if (std::string_view(kGameSteps[static_cast<std::size_t>(i)].name) == name) return i;
    }
    return -1;
}

template <class... Names>
constexpr GameStepMask Rows(Names... names) {
    GameStepMask mask = 0;
    for (std::string_view name : {std::string_view(names)...}) mask |= GameStepMask{1} << RowOf(name);
    return mask;
}

constexpr std::array<ReleaseStep, kReleaseStepCount> kReleaseSteps = {{
    {"FinishPendingDeviceWork", &FinishPendingDeviceWorkStep, kReleaseAlways},
    {"ReleaseContentPackTables", &ReleaseContentPackTablesStep, Rows("GetContentPackTables")},
    {"ReleaseViewModuleSlot", &ReleaseViewModuleSlotStep, Rows("CreateViewModuleSlot")},
    {"ReleaseStageRenderSet", &ReleaseStageRenderSetStep, Rows("CreateStageRenderSet")},
    {"ReleaseDisplayListMgr", &ReleaseDisplayListMgrStep, Rows("CreateDisplayListMgr")},
    {"ClearViewTechniques", &ClearViewTechniques, Rows("CreateViewSet")},
    {"ReleaseViewSet", &ReleaseViewSet, Rows("CreateViewSet")},
    {"ReleaseRenderManager", &ReleaseRenderManagerStep, Rows("InitRenderManager")},
    {"ReleaseEventManager", &ReleaseEventManagerStep, Rows("CreateEventManager")},
    {"ReleaseGameRuntime", &ReleaseGameRuntimeStep, kReleaseAlways},
    {"ReleaseStageResources", &ReleaseStageResources, Rows("InitStage")},
    {"ReleaseFaceSetChangeTable", &ReleaseFaceSetChangeTableStep, Rows("LoadFaceSetChangeTable")},
    {"ReleaseFilterAndStillBg", &ReleaseFilterAndStillBg, Rows("CreateStillBgWinMgr", "CreateFilterWinMgr")},
    {"DestroyMessageSet", &DestroyMessageSet, Rows("LoadMessageSet")},
    {"ReleasePictureCaches", &ReleasePictureCaches,
     Rows("CreatePortraitCache", "CreateItemPictureCache", "CreateHelpPictureCache")},
    {"ReleaseRenderTargets", &ReleaseRenderTargetsStep, Rows("InitRenderTargetSet")},
    {"ShutdownSoundManagers", &ShutdownSoundManagersStep, Rows("InitSoundManagers", "LoadSoundData")},
    // Always: a failed start keeps the stations loaded before the failing one (nothing without a
    // table).
    {"ReleaseRscStations", &ReleaseRscStationsStep, kReleaseAlways},
    {"ReleaseTextSystem", &ReleaseTextSystem, Rows("InitTextRenderer", "InitGlyphTable", "LoadTextTables")},
    {"ReleasePrim2DContext", &ReleasePrim2DContextStep, Rows("CreatePrim2DContext")},
    {"ShutdownDataArchive", &ShutdownDataArchiveStep, Rows("InitDataArchive")},
    {"ReleaseInputStates", &ReleaseInputStates, Rows("CreateInputStates")},
    {"ReleaseGameRuntime", &ReleaseGameRuntimeStep, kReleaseAlways},
}};

// Every row named, with a function, and every release row releasing something that exists.
constexpr bool AreTablesWhole() {
    for (const GameStep& step : kGameSteps) {
        if (step.name == nullptr || step.name[0] == '\0' || step.init == nullptr) return false;
    }
    for (const ReleaseStep& step : kReleaseSteps) {
        if (step.name == nullptr || step.name[0] == '\0' || step.release == nullptr || step.releases == 0) return false;
    }
    return true;
}
static_assert(AreTablesWhole());
static_assert(kGameStepCount <= 64, "the built rows are kept in one mask");

GameStepMask g_built = 0;
bool g_logging = false;
std::vector<std::string> g_log;
GameStepProbe g_probe = nullptr;

FlowScript g_flowScript = nullptr;
FlowObserver g_flowObserver = nullptr;

}  // namespace

std::span<const GameStep> GetGameSteps() { return kGameSteps; }
std::span<const ReleaseStep> GetReleaseSteps() { return kReleaseSteps; }

int FindGameStep(std::string_view name) { return RowOf(name); }

GameStepMask GetBuiltGameSteps() { return g_built; }
void SetBuiltGameSteps(GameStepMask built) { g_built = built; }

void StartGameStepLog() {
    g_log.clear();
    g_logging = true;
}

void StopGameStepLog() {
    g_logging = false;
    g_log.clear();
}

void RecordGameStep(std::string_view name) {
    if (g_logging) g_log.emplace_back(name);
}

std::vector<std::string> TakeGameStepLog() {
    std::vector<std::string> log;
    log.swap(g_log);
    return log;
}

void SetGameStepProbe(GameStepProbe probe) { g_probe = probe; }
GameStepProbe GetGameStepProbe() { return g_probe; }

void SetFlowScript(FlowScript script) { g_flowScript = script; }
void ResetFlowScript() { g_flowScript = nullptr; }

bool RunFlowOverride(int flowIndex, int& next) {
    if (g_flowScript == nullptr) return false;
    next = IsQuitRequested() ? kFlowQuit : g_flowScript(flowIndex);
    return true;
}

void SetFlowObserver(FlowObserver observer) { g_flowObserver = observer; }

int ObserveFlow(int flowIndex, int next) { return g_flowObserver != nullptr ? g_flowObserver(flowIndex, next) : next; }
