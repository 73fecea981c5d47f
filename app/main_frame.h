// The strategy frame: the screen of play on the strategic map and in battle. Entering it
// registers one background job that builds, on the "BackRead" thread, what the map and the
// battles need (shadow maps, post effects, unit figures, the battle mode, the stage parts, the
// map focus and the event runner); until the job is done the frame only counts its loading ticks
// and keeps the cut-in banner moving. Afterwards its update, late update and draw drive the
// stage, the camera modules, the battle mode, the unit figures and the effect layers. Leaving it
// cancels the job and tears all of it down again, whatever part of it was built.
#pragma once

#include <atomic>
#include <cstdint>

#include "app/frame.h"

// Set by the set-up job when it has finished with success; 0 at enter. The frame reads it every
// frame while the job still runs on its thread, which stores it last, with release order, once
// what it built is in place.
extern std::atomic<std::uint8_t> StrategySetupDone;

// A frame state of 2 ends play on the map for the resume or the setup flow.
inline constexpr int kFrameLeavePlay = 2;

class CMainFrame final : public CFrame {
public:
    [[nodiscard]] bool IsStageFrame() const override { return true; }
    void RefreshStage() override;
    void Update() override;
    void UpdateLate() override;
    void Draw() override;
    void Step() override {}
    [[nodiscard]] bool HasEnded() const override { return state != kFrameRunning; }
    void Enter() override;
    void Leave() override;

    // The set-up job and its per-poll callback on the main thread.
    static void BackgroundSetup();
    static void OnSetupJob(int jobState, int frameCount);

    // +2 per frame while the set-up runs.
    int loadingTicks = 0;
};

// True once the set-up job has left the job table, whatever its result.
[[nodiscard]] bool IsStrategyFrameReady();
// True once the set-up has built the map: the frame's map passes below may run.
[[nodiscard]] bool IsStrategyMapReady();

// The strategic map's own passes of a frame, the strategy frame's work once its set-up is done:
// the update (march, camera module, battle mode, stage, figures, effect layers), the late update
// that fills the display lists, and the draw of the 3-D map, its effects and the 2-D list. A
// scene that shows the map from inside itself (the debate's look at the map) runs them too.
void UpdateStrategyMap();
void BuildStrategyMapLate();
void DrawStrategyMap();

// Test hook: called on the "BackRead" thread before each step (1-7) of the set-up job.
using StrategySetupStepHook = void (*)(int step);
void SetStrategySetupStepHook(StrategySetupStepHook hook);
