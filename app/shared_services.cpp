#include "app/shared_services.h"

#include <cstring>

#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "platform/sync.h"
#include "render/post_effect_manager.h"
#include "render/view_passes.h"
#include "stage/core/stage.h"
#include "ui/system/filter_win_mgr.h"

// ---------------------------------------------------------------------------------------------
// The shared random generator

namespace {

// The one generator of the whole program: seed := seed x 1103515245 + 12345, a draw is
// (seed >> 16) mod n.
constexpr std::uint32_t kRandomMultiplier = 1103515245u;
constexpr std::uint32_t kRandomIncrement = 12345u;

std::uint32_t g_randomSeed = 0;

}  // namespace

int NextRandom(int n) {
    g_randomSeed = g_randomSeed * kRandomMultiplier + kRandomIncrement;
    if (n <= 1) return 0;
    return static_cast<int>((g_randomSeed >> 16) % static_cast<std::uint32_t>(n));
}

std::uint32_t GetRandomSeed() { return g_randomSeed; }
void SetRandomSeed(std::uint32_t seed) { g_randomSeed = seed; }

// ---------------------------------------------------------------------------------------------
// Text parameters

int Base62DigitValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 36;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The graphics lock

// The device's lock first, then the graphics lock: the order in which the device itself takes
// them when it allocates from its pool (taking the graphics lock alone and then calling the
// device could lock against a loader thread inside the device).
void LockGraphicsSystem() {
    const graphics_services::GraphicsServices& services = graphics_services::GetGraphicsServices();
    if (services.deviceLock != nullptr) services.deviceLock->Enter();
    if (services.lock != nullptr) services.lock->Enter();
}

void UnlockGraphicsSystem() {
    const graphics_services::GraphicsServices& services = graphics_services::GetGraphicsServices();
    if (services.lock != nullptr) services.lock->Leave();
    if (services.deviceLock != nullptr) services.deviceLock->Leave();
}

// ---------------------------------------------------------------------------------------------
// The post-effect manager

namespace {

CPostEffectManager* g_postEffectManager = nullptr;

}  // namespace

CPostEffectManager* CreatePostEffectManager() {
    if (g_postEffectManager == nullptr) g_postEffectManager = GameNew<CPostEffectManager>();
    return g_postEffectManager;
}

CPostEffectManager* GetPostEffectManager() { return g_postEffectManager; }

void ReleasePostEffectManager() {
    if (g_postEffectManager != nullptr) g_postEffectManager->Release();
    GameDelete(g_postEffectManager);
    g_postEffectManager = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The filter window manager's caption

void SetFilterCaption(const char* text) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->SetCaptionText(text);
}

// ---------------------------------------------------------------------------------------------
// Stage forwarders

bool SetupStage() { return GetStage().Setup(); }
void UpdateStage() { GetStage().Update(); }
void UpdateStageLate() { GetStage().PrepareDraw(); }
// The stage's passes and its markers, from the display-list buffer being read.
void DrawStage() {
    CStage& stage = GetStage();
    (void)stage.Draw();
    (void)stage.DrawMarkers();
}
void DrawStageOverlays() {
    CStage& stage = GetStage();
    stage.DrawFadeOverlay();
    stage.DrawLensFlare();
}
void PrepareStage(bool flag, const vhgl::S_MATRIX& matrix) {
    CStage& stage = GetStage();
    stage.drawPrepared = flag ? 1 : 0;
    stage.lastViewMatrix = matrix;
}
bool IsStageReaderBusy() { return GetStage().IsBackgroundBusy(); }
void SetStageSeason(std::uint8_t season) { GetStage().currentSeason = season; }
