// The battle root: construction, the per-battle preparation and clearing, the close and the draw.
#include "battle/war_field.h"
#include "battle/war_rout_banners.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "battle/battle_camps.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/battle_setup.h"
#include "battle/battle_tables.h"
#include "battle/war_field_grid.h"
#include "battle/ai/unit_paths.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "engine/device/graphics_device.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "sound/library/se_player.h"
#include "sound/sound_entry.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kWaterTerrainId = 7;
constexpr int kCentralFirst = 96;
constexpr int kCentralEnd = 176;
constexpr std::uint32_t kSideSlots = 10;
constexpr int kCloseSoundCategories = 10;
constexpr int kCloseSoundFadeMode = 2;
constexpr int kCloseSoundFadeMs = 500;
// The order arrows are drawn with the stage's shader of lines and markers.
constexpr SArrowRenderSettings kWarArrowSettings{12};
constexpr int kWarKeyGuideLeft = 440;
constexpr int kWarKeyGuideRight = 170;
constexpr int kWarKeyGuideBottom = 44;
constexpr int kWarKeyGuideHeight = 32;
constexpr int kWarKeyGuideFirstPage = 6;
// The soft copy of the field lies on the fixed windows' layer, under the windows it backs.
constexpr int kWarBgFilterLayer = 7;

CWarField* g_warField = nullptr;
// The root a test asked for, outside the game heap.
std::optional<CWarField> g_testWarField;

}  // namespace

void CWarTalk::Reset() {
    kind = -1;
    officers = {-1, -1};
    pending = 0;
    officerC = -1;
}

void SWarDuelRequest::Reset() {
    flags.fill(0);
    officers = {-1, -1};
    units = {-1, -1};
    positions = {};
}

CWarField::CWarField() {
    // The members' own initialisers give the rest: lists empty, ids -1, volume 1, flags clear.
    bgFilter.layer = kWarBgFilterLayer;
    unitCmdWin.Reset();
    talk.Reset();
    duelResult.Reset();
}

CWarField::~CWarField() = default;

int CWarField::ListSize(const WarUnitList& list) { return CountLeadingEntries20(list.data()); }

bool CWarField::RemoveFromList(WarUnitList& list, const CWarUnit* unit) { return RemoveFromTable20(list.data(), unit); }

bool CWarField::Prepare(bool resume) {
    // 1. Lists, pointers and the per-battle bytes.
    EmptyList(units);
    EmptyList(selection);
    clickedUnit = nullptr;
    markedUnit = nullptr;
    commandTarget = {-1, -1, -1};
    commanderUnit = {nullptr, nullptr};
    stageIndex = -1;
    deployPhase = 0;
    deployMessageShown = 0;
    encounterTalksPending = 0;
    pauseByte = 0;
    overFlag = 0;
    watchingMode = 0;
    waypointMarker = 0;
    aimMarker = 0;
    cmdPending = 0;
    // 2. Balloons.
    butaiBalloon.Reset();
    jinBalloon.Reset();
    gateBalloon.Reset();
    heikiBalloon.Reset();
    tacticsBalloon.Open();
    commandBalloon.Open();
    // 3. Counters.
    frameElapsed = 0;
    frameCount = 0;
    speedCode = 0;
    pendingDamage = PendingDamage{};
    engagements = {};
    strengthRef = 0;
    goalUnit = -1;
    guideLineShown = 0;
    guideLineMessage = 0;
    breachUnit = nullptr;
    // 4, 5. The arrows and the area lines.
    arrowMarker.SetRenderSettings(&kWarArrowSettings);
    arrowMarker.legs.Reset();
    areaLines.Release();
    areaLines.Open();
    // 6. The windows.
    OpenBattleWindows();
    windowsOpen = 1;
    markerHold[0] = 0;
    markerHold[1] = 0;
    duelRequest.Reset();
    // 7, 8. Figure expiry and effect chains.
    if (CWarFigureExpiry* expiry = GetWarFigureExpiry()) expiry->Reset();
    if (CWarEffectChains* chains = GetWarEffectChains()) {
        for (int c = 0; c < CWarEffectChains::kChains; ++c) chains->ResetChain(c, resume);
    }
    // 9. The scene window.
    if (CBattleSceneWin* scene = CreateBattleSceneWin()) scene->ClearRequest();
    ClearDefeatNotices();
    // 10. Missions.
    if (CWarMissionState* missions = GetWarMissionState()) (void)missions->Reset();
    // 11. Sound, the start bytes, the command targets, the game end.
    volume = 1.0f;
    ambience = 0;
    battleSounds = {0, 0};
    fallenCamps.fill(0);
    resumed = 0;
    startJoined = 0;
    startReentered = 0;
    startJoinedAnnouncement = 0;
    startCutInRequested = 0;
    markersCommand = 0;
    EmptyList(cmdTargets);
    gameEndFlag = 0;
    gameEndDone = 0;
    // Every battle announces its own result.
    resultAnnounced = 0;
    reviewFollowUp = 0;
    // 12. The water level: the first water cell of each central row, the last such row kept.
    waterLevel = -1.0f;
    for (int row = kCentralFirst; row < kCentralEnd; ++row) {
        for (int column = kCentralFirst; column < kCentralEnd; ++column) {
            if (GetTerrainIdAtCell(column, row) != kWaterTerrainId) continue;
            waterLevel = CellToWorld(column, row).y;
            break;
        }
    }
    // 13.
    freeCameraEffect = nullptr;
    unitMarkerVariant = 0;
    helpPending = 0;
    suspended = 0;
    return true;
}

int CWarField::Clear() {
    freeCameraEffect = nullptr;
    unitMarkerVariant = 0;
    DestroyBattleSceneWin();
    ClearDefeatNotices();
    if (CWarEffectChains* chains = GetWarEffectChains()) {
        for (int c = 0; c < CWarEffectChains::kChains; ++c) {
            chains->ClearChain(c);
        }
    }
    if (CWarFigureExpiry* expiry = GetWarFigureExpiry()) expiry->DestroyAll();
    CloseBattleWindows();
    arrowMarker.legs.Reset();
    areaLines.Release();
    frameElapsed = 0;
    frameCount = 0;
    clickedUnit = nullptr;
    markedUnit = nullptr;
    commandTarget = {-1, -1, -1};
    EmptyList(selection);
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        ClearWarUnitPath(unit);
        // The soldiers' figures leave the table with the battle.
        unit->ReleaseFigures();
    }
    EmptyList(units);
    narration.Close();
    tacticsBalloon.Close();
    commandBalloon.Close();
    heikiBalloon.Reset();
    gateBalloon.Reset();
    jinBalloon.Reset();
    butaiBalloon.Reset();
    if (CApplication* app = GetApplication()) app->UpdateCursor();
    return 0;
}

void CWarField::CloseBattle() {
    if (windowsOpen == 0) return;
    const int winner = battle_field::GetWinnerSide(GetGameData().battle);
    if (winner == 0 || winner == 1) {
        windowsOpen = 0;
        CloseBattleWindows();
        for (std::uint32_t slot = 0; slot < kSideSlots; ++slot) {
            const int unit = GetBattleBaseSideButaiId(1 - winner, static_cast<int>(slot));
            if (unit >= 0 && unit < CButai::kCount) RecordCall("CloseBattle: unit encounter");
        }
    }
    // The battle's sound effects fade out with it, every category over half a second.
    for (int category = 0; category < kCloseSoundCategories; ++category) StopSeCategory(category, kCloseSoundFadeMode, kCloseSoundFadeMs);
}

void CWarField::Draw() {
    if (windowsOpen == 0) return;
    if (!BeginViewPass("order arrows", GetMainView(), nullptr, EPassTarget::Terrain)) return;
    if (deployPhase == 0) arrowMarker.Draw(vhgl::GetGraphicsDevice());
    areaLines.Draw();
    EndViewPass();
}

void UpdateWarFieldLate() {
    CWarField* root = GetWarField();
    if (root == nullptr || root->windowsOpen == 0) return;
    root->arrowMarker.BuildArrows();
    root->areaLines.Update();
}

void CWarField::OpenBattleWindows() {
    // The copy of the field goes first on its layer, so that it holds what lies under the windows.
    GetWindowLayers().AddView(&bgFilter);
    const CWarViewSettings* settings = GetWarViewSettings();
    plates.SetUp(settings == nullptr || settings->plateStyle != 0);
    effectAnimeUi.Open();
    butaiBalloon.Attach();
    jinBalloon.Attach();
    gateBalloon.Attach();
    heikiBalloon.Attach();
    headerWin.Open();
    headerWin.speedChanged.Set(this, &CWarField::OnSpeedChanged);
    gunzeiInfoWin.Open();
    userButaiInfoWin.Open();
    userButaiInfoWin.playerUnitButton.Set(this, &CWarField::OnPlayerUnitButton);
    minimapWin.Open();
    ninmuInfo.Open();
    ninmuInfo.Rebuild();
    (void)jishouLogWin.Init();
    jishouLogWin.SetVisible(true);
    // The key guide's line runs along the bottom between the unit faces and the minimap.
    keyGuideWin.SetIdAndRect(-1, SViewRect{kWarKeyGuideLeft, GetScreenHeight() - kWarKeyGuideBottom,
                                           std::max(GetScreenWidth() - kWarKeyGuideLeft - kWarKeyGuideRight, 0), kWarKeyGuideHeight});
    keyGuideWin.Open();
    keyGuideWin.SetGuideText(kWarKeyGuideFirstPage);
    cursorGuide.Open();
}

void CWarField::OnSpeedChanged() {
    const int code = headerWin.timeControl.speedCode;
    if (code >= kTimeSpeedIdFirst && code < kTimeSpeedIdFirst + 3) GetGameData().state.speed = static_cast<std::uint8_t>(code - kTimeSpeedIdFirst);
    // The game clock is held from the start of battle mode until the battle's clock lets it go.
    const std::uint8_t hold = headerWin.pauseByte;
    ClockPauseFlag = hold;
    pauseByte = hold;
    if (hold != 0) {
        if (StrategyLoopMode == kLoopRun) StrategyLoopMode = kLoopPaused;
    } else {
        StrategyLoopMode = kLoopRun;
    }
}

void CWarField::OnPlayerUnitButton() {
    CWarUnit* unit = FindPlayerWarUnit();
    if (unit == nullptr) return;
    if (unit->record != nullptr) FocusCameraOnWarUnit(battle_butai_field::GetIndex(*unit->record));
    SelectUnit(unit, IsControlKeyDown());
}

void CWarField::CloseBattleWindows() {
    plates.TearDown();
    effectAnimeUi.Close();
    butaiBalloon.Detach();
    jinBalloon.Detach();
    gateBalloon.Detach();
    heikiBalloon.Detach();
    headerWin.Close();
    gunzeiInfoWin.Close();
    userButaiInfoWin.Close();
    minimapWin.Close();
    ninmuInfo.Close();
    ResetControlTransform(jishouLogWin.setTransform);
    GetWindowLayers().RemoveView(&jishouLogWin.setTransform);
    GetWindowLayers().RemoveView(&jishouLogWin.resetTransform);
    jishouLogWin.Close();
    cursorGuide.Close();
    keyGuideWin.Close();
    DetachFromLayer(&bgFilter);
    if (unitCmdWin.IsOpen()) CloseUnitCmdWindow(true, false);
}

void CWarField::EndDeployment() {
    butaiSetWin.Close();
    deployPhase = 0;
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        int camp = -1;
        if (FindCampAt(p[0], p[2], &camp) && camp >= 0) PlaceUnitNear(unit, p[0], p[1], p[2]);
    }
    // The time control's own speed applies again.
    speedCode = 0;
    pauseByte = 0;
    deployMessageShown = 1;
}

bool CWarField::IsBattleInProgress() const {
    const std::uint8_t mode = GetGameData().state.sceneMode;
    return windowsOpen != 0 || mode == 2;
}

void ResetWarFieldWindows(CWarField* root) {
    if (root == nullptr) return;
    root->jinBalloon.Reset();
    root->jinBalloon.position = {0.0f, 0.0f, 0.0f, 1.0f};
    root->gateBalloon.Reset();
    root->heikiBalloon.Reset();
    root->butaiBalloon.Reset();
}

CWarUnit* GetHoveredWarUnit() {
    CWarField* root = GetWarField();
    if (root == nullptr) return nullptr;
    if (const CBattleButai* face = root->userButaiInfoWin.GetHoveredUnit()) {
        const int hovered = battle_butai_field::GetIndex(*face);
        if (hovered >= 0 && hovered < kWarUnitCount) return &root->unitStore[static_cast<std::size_t>(hovered)];
    }
    if (root->plates.hoveredKind == 0) return root->plates.hoveredUnit;
    return nullptr;
}

CWarField* GetWarField() { return g_warField; }

void CreateWarField() {
    if (g_warField == nullptr) g_warField = GameNew<CWarField>();
}

void DestroyWarField() {
    // The units' soldiers leave the figure table with them (a game loaded over a battle).
    if (g_warField != nullptr) {
        for (CWarUnit& unit : g_warField->unitStore) unit.ReleaseFigures();
        // A field that goes in the middle of its battle (a game loaded over it) takes its windows
        // off the screen's layers, so that no mouse dispatch reaches them afterwards.
        GetWindowLayers().RemoveViewsWithin(g_warField, sizeof(CWarField));
    }
    if (g_warField != nullptr && g_testWarField && g_warField == &*g_testWarField) {
        g_testWarField.reset();
    } else {
        GameDelete(g_warField);
    }
    g_warField = nullptr;
}

void SetWarFieldPresent(bool present) {
    if (g_warField != nullptr) DestroyWarField();
    if (!present) return;
    g_testWarField.emplace();
    g_warField = &*g_testWarField;
}
