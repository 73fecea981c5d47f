// The season change on the stage's worker "ThreadStageBackRead": the request code handed over
// under the global background lock, the worker started from the frame once the transition's
// screen capture is done.
#include "data/game.h"
#include "platform/sync.h"
#include "stage/core/stage.h"

namespace {

constexpr std::int32_t kBackgroundIdle = 0;
constexpr std::int32_t kBackgroundRequested = 1;
constexpr std::int32_t kBackgroundReady = 2;
constexpr std::int32_t kRequestSeasonReload = 1;

platform::CriticalSection& BackgroundLock() {
    static platform::CriticalSection lock;
    return lock;
}

std::int32_t g_requestCode = -1;

}  // namespace

bool TakeStageBackgroundRequest() {
    platform::CriticalSectionGuard guard(BackgroundLock());
    return g_requestCode == kRequestSeasonReload;
}

bool CStage::RequestSeasonChange() {
    if (IsBattleMap()) return true;
    if (GetGameData().GetSeason() == currentSeason) return false;
    if (backgroundWorker.HasThread()) WaitForWorker(backgroundWorker);
    {
        platform::CriticalSectionGuard guard(BackgroundLock());
        g_requestCode = kRequestSeasonReload;
    }
    backgroundState = kBackgroundRequested;
    return true;
}

void CStage::SignalBackgroundIfReady() {
    // The post effects take the transition's capture with their own class: until they do, the
    // request is ready at the next frame.
    if (backgroundState == kBackgroundRequested) backgroundState = kBackgroundReady;
    if (backgroundState != kBackgroundReady) return;
    backgroundState = kBackgroundIdle;
    if (backgroundWorker.HasThread()) {
        SignalWorker(backgroundWorker);
        // The step itself is short until the resources reload the season's textures in it; the
        // frame waits for it, so that a season change takes the same frames on every run.
        WaitForWorker(backgroundWorker);
    } else if (TakeStageBackgroundRequest()) {
        RunBackgroundStep();
    }
}

void CStage::RunBackgroundStep() {
    currentSeason = GetGameData().GetSeason();
    (void)resources.SwitchSeason();
    stageRender.farMesh.AssignTextures();
    // The land map holds no trees: the season leaves their blocks empty.
    natureModels.Clear();
    natureModels.BuildBlocks();
    rebuildPending = 1;
    fadeLevel = 1.0f;
}

bool CStage::IsBackgroundBusy() { return !IsWorkerDone(backgroundWorker); }

bool CStage::IsBackgroundIdle() { return backgroundState == kBackgroundIdle && !IsBackgroundBusy(); }
