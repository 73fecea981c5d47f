// The clicks of a command dialog that runs on the map (the corps re-organisation, the transfer
// order): each step is fed in a frame in which the map's pick waits and the dialog's stage is
// open (the dialog's own opening takes frames first): a click on a map target, or a click on a
// command control (the frame's captured control). Run out while the pick waits, the frame ends
// the run, so that the test fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "screens/strategy_screen.h"
#include "tests/screens/selection_frames.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class MapDialogClicks : public CPlainFrame {
public:
    explicit MapDialogClicks(std::function<bool()> stageOpen) : stageOpen_(std::move(stageOpen)) {}
    void Start(std::vector<SelectionStep> steps) {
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
        state = 0;
        if (onFrame) onFrame();
        if (!GetStrategyWinMgr().m_TargetPickActive || !stageOpen_()) return;
        if (steps_.empty()) {
            state = kFrameQuit;
            return;
        }
        const SelectionStep step = steps_.front();
        steps_.pop_front();
        if (beforeStep) beforeStep(step);
        if (step.control >= 0) {
            button_.id = step.control;
            GetWindowLayers().activated = &button_;
        } else {
            GetStrategyWinMgr().AddClickedTarget(step.target);
        }
    }
    // Run first in every frame, and before each step is fed.
    std::function<void()> onFrame;
    std::function<void(const SelectionStep&)> beforeStep;

private:
    std::function<bool()> stageOpen_;
    std::deque<SelectionStep> steps_;
    CCmnControl button_;
    bool pushed_ = false;
};

}  // namespace zorel::test
