// The strategy frame as the game sets it up, on the headless device, for the benchmarks of the
// map's frame: the demo archive's world (bench/support/archive_world.h), start-up's render side
// (bench/stage/frame_render_side.h), the stage, a scenario started (or none: the demo ground
// alone) and the frame's set-up job run here. What Start made is given back when the object goes:
// the frame left, a started game's armies and records put back as before any game (so that the
// next benchmark's stage finds no army standing on a road graph that went with this one's heap),
// the stage and the render side reset.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/main_frame.h"
#include "bench/stage/frame_render_side.h"
#include "bench/support/archive_world.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "engine/device/graphics_device.h"
#include "march/march_save.h"
#include "rules/game_start.h"
#include "stage/core/stage.h"

namespace bench {

class HeadlessStrategyFrame {
public:
    HeadlessStrategyFrame() = default;
    HeadlessStrategyFrame(const HeadlessStrategyFrame&) = delete;
    HeadlessStrategyFrame& operator=(const HeadlessStrategyFrame&) = delete;
    ~HeadlessStrategyFrame() {
        if (entered_) {
            frame_.Leave();
            if (started_) {
                RebuildMarchState();
                ResetGameData();
            }
            CStage::ResetForTests();
            ResetPlayRender();
        }
    }

    // The world on a game heap of heapRegion bytes, the render side, the stage, scenario number
    // `scenario` started (none when it is negative) and the frame set up; false, with the reason
    // in *why, at the first step that fails.
    [[nodiscard]] bool Start(std::size_t heapRegion, int scenario, std::string* why) {
        std::string error;
        if (!world_.BuildWithDemoArchive(heapRegion, &error)) return Fail(why, "no demo archive: " + error);
        render_.emplace();
        if (!render_->Ready()) return Fail(why, "start-up's render side cannot be set up on the headless device");
        CStage::ResetForTests();
        if (!InitStage()) return Fail(why, "no stage");
        if (scenario >= 0 && (!LoadScenarioData(scenario) || !StartNewGame(scenario))) {
            return Fail(why, "scenario " + std::to_string(scenario) + " does not start");
        }
        started_ = scenario >= 0;
        StrategySetupDone = 0;
        entered_ = true;
        CMainFrame::BackgroundSetup();
        if (StrategySetupDone == 0) return Fail(why, "the strategy frame's set-up fails on the headless device");
        return true;
    }

    [[nodiscard]] CMainFrame& Frame() { return frame_; }
    [[nodiscard]] vhgl::CDX9GraphicsDevice* Device() const { return render_ ? render_->Device() : nullptr; }

private:
    static bool Fail(std::string* why, const std::string& what) {
        *why = what;
        return false;
    }

    ArchiveWorld world_;
    std::optional<FrameRenderSide> render_;
    CMainFrame frame_;
    bool entered_ = false;
    bool started_ = false;
};

}  // namespace bench
