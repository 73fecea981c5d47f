// The entries of the duel and the debate and their request and result records.
#include "events/match/match_entry.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/background_jobs.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/system/math_types.h"
#include "platform/clock.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/duel/duel_frame.h"
#include "events/match/match_effects.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/system/cut_in_banner.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/still_bg_win_mgr.h"

DuelRequest g_CurrentDuelRequest;
DebateRequest g_CurrentDebateRequest;
int g_MatchFaceVariant = 0;

namespace {

constexpr int kMatchEntryLeavingMode = 3;
constexpr int kMatchEntryAdvantageStep = 5;
constexpr int kMatchEntryAdvantageFloor = 20;
constexpr int kMatchEntryDuelEffect = 221;
constexpr int kMatchEntryDebateEffect = 222;
constexpr int kMatchEntryIntroSe = 391;
constexpr int kMatchEntryIntroFrames = 60;
constexpr std::uint32_t kMatchEntryFade = 30;
constexpr int kMatchEntryCityCount = 60;
constexpr int kMatchEntryOfficerCount = 1300;
constexpr int kMatchEntryBannerSlot = 3;
constexpr int kMatchEntryBannerVariant = 2;

// No match is held once quitting was asked or the strategy loop leaves play.
bool MatchRefused() { return frame_services::IsQuitRequested() || StrategyLoopMode >= kMatchEntryLeavingMode; }

const MatchResult* Unheld(MatchResult& record) {
    record = MatchResult{2, 0};
    return &record;
}

// The introduction: the effect at the screen's centre with its sound, for 60 frames or until the
// frame loop ends; then the effect is let go.
void PlayMatchIntro(int effect) {
    std::array<SEffectAttachment, 1> intro{};
    (void)StartAttachedEffect(intro, effect, -1, -1, vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f},
                              vhgl::S_VECTOR4{0.0f, 0.0f, 1.0f, 1.0f}, true);
    (void)PlaySe(kMatchEntryIntroSe);
    for (int n = 0; n < kMatchEntryIntroFrames; ++n) {
        // Over whatever screen plays the introduction, before that screen's camera.
        PlaceMatchScreenEffects(GetMainView(), GetScreenHeight());
        if (RunFrame() != 0) break;
    }
    ReleaseAttachments(intro.data(), intro.size());
}

}  // namespace

void PlayDebateIntroduction() { PlayMatchIntro(kMatchEntryDebateEffect); }

namespace {

// Shows the officer's face in the slot: asks for it until it is there, quitting is asked or the
// portrait cache's own limit of attempts has passed. A face that can never show (no officer, an
// id outside the portraits, no portrait cache) is not waited for. The screen is black meanwhile,
// and the wait takes no frames: each attempt waits for the load in hand and takes in what it
// brought, so that a match lasts as many frames whatever the cache held before.
void WaitForMatchFace(int officer, int slot, int variant = -1) {
    const int face =
        officer >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), variant >= 0 ? variant : g_MatchFaceVariant) : -1;
    if (face < 0 || face >= kPortraitCount || !IsPortraitCacheCreated()) return;
    for (int n = 0; n < kPortraitGiveUpFrames && !frame_services::IsQuitRequested(); ++n) {
        RequestPortrait(face, slot);
        if (PortraitSlotFace(slot) == face) return;
        while (!IsBackgroundReaderIdle()) platform::SleepMs(0);
        PollBackgroundJobs();
        PollPortraitCache();
    }
}

// The second officer's face starts loading into the slot, without a wait.
void PreloadMatchFace(int officer, int slot) {
    const int face = officer >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), g_MatchFaceVariant) : -1;
    if (face >= 0 && face < kPortraitCount) RequestPortrait(face, slot);
}

std::vector<SStillBgEntry> CopyStillBackgrounds() {
    const CStillBgWinMgr* manager = GetStillBgWinMgr();
    return manager != nullptr ? manager->stack : std::vector<SStillBgEntry>{};
}

// What the match disturbed goes back: the device's bindings (the scene's shaders and textures,
// released with it, are held by no one after it), the caption's guide, the still backgrounds.
void RestoreAfterMatch(const std::vector<SStillBgEntry>& backgrounds) {
    if (vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) (void)device->ResetBindings();
    if (CFilterWinMgr* filter = GetFilterWinMgr(); filter != nullptr) {
        filter->Caption().captionImage = -1;
        filter->SystemButtons().ShowButtons(false);
    }
    if (CStillBgWinMgr* manager = GetStillBgWinMgr(); manager != nullptr) manager->SetBackgroundList(backgrounds);
}

// The camera of a duel inside a field battle.
struct SMatchEntryCamera {
    vhgl::S_VECTOR4 eye{};
    vhgl::S_VECTOR4 target{};
    float fovDegrees = 0.0f;
};

SMatchEntryCamera SaveMatchCamera() {
    const CView& view = GetMainView();
    return SMatchEntryCamera{view.eye, view.target, view.fovDegrees};
}

// The battle's camera exactly as it was, and its camera module switched as it asked meanwhile.
void RestoreMatchCamera(const SMatchEntryCamera& saved) {
    CView& view = GetMainView();
    view.SetEye(saved.eye);
    view.SetTarget(saved.target);
    view.fovDegrees = saved.fovDegrees;
    view.SetFieldOfView(saved.fovDegrees * kViewDegreesToRadians);
    view.UpdateMatrices();
    SwitchViewModule();
    StepViewModule();
}

// What a mission debate takes from the map and gives back: the map camera's block and the city
// whose window was open.
struct SMissionDebateMap {
    SCameraBlock camera;
    int city = -1;
    bool screenOpen = false;
    bool commandBarShown = false;
};

SMissionDebateMap TakeMapForMissionDebate() {
    SMissionDebateMap kept;
    kept.camera = GetStage().cameraCtrl.Block();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Open is the window's own state: the command that starts the debate may have faded its
    // layer out for the while it runs, and the window is open all the same.
    if (screen.m_CityInfoWin.CCmnView::IsVisible() && screen.m_CityInfoWin.city >= 0 && screen.m_CityInfoWin.city < kMatchEntryCityCount)
        kept.city = screen.m_CityInfoWin.city;
    screen.CloseInfoWindows();
    screen.ShowOnMapInfoWins(false);
    // The screen's windows go with the map; the hall's look at the map opens them on its own.
    kept.screenOpen = screen.IsVisible();
    kept.commandBarShown = screen.IsMainCmdWinShown();
    if (kept.screenOpen) screen.Close();
    return kept;
}

void GiveMapBackAfterMissionDebate(const SMissionDebateMap& kept) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_DebateMode = false;
    if (kept.screenOpen) {
        screen.Open();
        screen.m_MainCmdWin.Show(kept.commandBarShown);
    }
    screen.ShowOnMapInfoWins(true);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.SetBlock(kept.camera);
    camera.changed = true;
    if (kept.city >= 0) {
        screen.SetFocusCity(kept.city);
        GetMapFocus().JumpToCity(kept.city);
    } else {
        screen.SetMapHudShown(true);
    }
}

}  // namespace

MatchResult& DuelMatchResult() {
    static MatchResult record;
    return record;
}

MatchResult& DebateMatchResult() {
    static MatchResult record;
    return record;
}

void RunMatchSceneFrame(CFrame& frame) {
    if (PushFrame(&frame) != kFrameRunning) return;
    for (;;) {
        frame.Step();
        frame.layers.UpdateMouse();
        if (RunFrame() != 0) break;
    }
    PopFrame(&frame);
}

void DuelRequest::Init(int a, int b, int field, int blow, int /*unused*/, int autoCommands, int battle, const float* at) {
    first = a;
    second = b;
    fieldBattle = static_cast<std::uint8_t>(field);
    oneBlow = static_cast<std::uint8_t>(blow);
    quiet = 0;
    automatic = static_cast<std::uint8_t>(autoCommands);
    battleRecord = battle;
    position = at == nullptr ? std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f} : std::array<float, 4>{at[0], at[1], at[2], at[3]};
}

const MatchResult* DuelRequest::StartDuel() const {
    if (MatchRefused()) return Unheld(DuelMatchResult());
    if (!GetStage().IsBattleMap()) StopStageAmbientSe();
    g_CurrentDuelRequest = *this;
    const SMatchEntryCamera camera = SaveMatchCamera();
    g_MatchFaceVariant = 0;
    PreloadMatchFace(second, 1);
    PlayMatchIntro(kMatchEntryDuelEffect);
    FadeOutScreenAndWait(kMatchEntryFade);
    WaitForMatchFace(first, 0);
    WaitForMatchFace(second, 1);
    const std::vector<SStillBgEntry> backgrounds = CopyStillBackgrounds();
    ikkiuchi::RunDuelScene();
    const MatchResult* result = &DuelMatchResult();
    RestoreAfterMatch(backgrounds);
    if (fieldBattle != 0) RestoreMatchCamera(camera);
    FadeInScreenAndWait(kMatchEntryFade);
    return result;
}

void DebateRequest::Init(int a, int b, int autoCommands, int debateKind, int flag2) {
    *this = DebateRequest{};
    first = a;
    second = b;
    automatic = static_cast<std::uint8_t>(autoCommands);
    kind = debateKind;
    flagB = static_cast<std::uint8_t>(flag2);
}

const MatchResult* DebateRequest::StartDebate() const {
    if (MatchRefused()) return Unheld(DebateMatchResult());
    StopStageAmbientSe();
    g_CurrentDebateRequest = *this;
    g_MatchFaceVariant = 1;
    const std::vector<SStillBgEntry> backgrounds = CopyStillBackgrounds();
    const bool mission = missionDebate != 0;
    SMissionDebateMap map;
    if (mission) {
        map = TakeMapForMissionDebate();
    } else {
        PreloadMatchFace(second, 1);
        PlayDebateIntroduction();
    }
    FadeOutScreenAndWait(kMatchEntryFade);
    if (mission) {
        // The banner's portrait is there before the banner waits for it frame by frame, so that
        // the negotiation takes as many frames however fast the portrait loads.
        const int player = GetPlayerBushouId();
        WaitForMatchFace(player >= 0 && player < kMatchEntryOfficerCount ? player : kBannerFallbackOfficer,
                         kMatchEntryBannerSlot, kMatchEntryBannerVariant);
        PrepareCutInBanner(player);
    } else {
        WaitForMatchFace(first, 0);
        WaitForMatchFace(second, 1);
    }
    // The debate is held in the hall; a mission's negotiation runs around it there.
    zessen::RunDebateScene();
    const MatchResult* result = &DebateMatchResult();
    // The banner stood for the scene's loading.
    if (mission) GetBushouCutInBanner().Reset();
    RestoreAfterMatch(backgrounds);
    if (mission) GiveMapBackAfterMissionDebate(map);
    FadeInScreenAndWait(kMatchEntryFade);
    return result;
}

int DebateRequest::DisadvantagedStartPoints() const {
    if (advantage <= 0) return 100;
    return std::max(kMatchEntryAdvantageFloor, 100 - kMatchEntryAdvantageStep * std::min(advantage, 100));
}
