// Frames that answer a map-target selection run of a test: pushed on the frame stack, each frame
// takes the next step of a script, either a click on a map target (what a left click on it does
// in the pick mode: the target joins the screen's pick list) or a click on a command control (the
// control is the frame's captured one). A step waits for the pick loop to run (a selection
// window's opening animation runs frames before it). A script run out ends the frame when a run
// still waits, so that the test fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "march/target_ref.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

struct SelectionStep {
    STargetRef target;
    int control = -1;
};

class SelectionFrames : public CPlainFrame {
public:
    void Start(std::vector<SelectionStep> steps) {
        Stop();
        steps_.assign(steps.begin(), steps.end());
        ASSERT_EQ(PushFrame(this), 0);
        pushed_ = true;
    }
    void Stop() {
        if (!pushed_) return;
        GetWindowLayers().ClearFocus();
        PopFrame(this);
        pushed_ = false;
    }
    void Update() override {
        if (onFrame) onFrame();
        // Only a waiting run is ended: any other loop meets a running frame.
        state = 0;
        if (!GetStrategyWinMgr().m_TargetPickActive) return;
        if (steps_.empty()) {
            if (GetStrategyWinMgr().m_TargetPickActive) state = kFrameQuit;
            return;
        }
        const SelectionStep step = steps_.front();
        steps_.pop_front();
        if (step.control >= 0) {
            button_.id = step.control;
            GetWindowLayers().activated = &button_;
        } else {
            GetStrategyWinMgr().AddClickedTarget(step.target);
        }
    }
    [[nodiscard]] bool Done() const { return steps_.empty(); }
    // Run first in every frame (a look at the map while the run waits).
    std::function<void()> onFrame;

private:
    std::deque<SelectionStep> steps_;
    CCmnControl button_;
    bool pushed_ = false;
};

}  // namespace zorel::test
