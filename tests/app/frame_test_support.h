// What the frame-stack and frame-step tests share: a frame that notes its operations in the call
// log, and a fixture that puts the stack, the services and the job table back to the start.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/background_jobs.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/graphics_services.h"
#include "ui/system/filter_win_mgr.h"
#include "tests/support/frame_clock_scope.h"

namespace zorel::test {

class LoggingFrame : public CFrame {
public:
    explicit LoggingFrame(std::string name) : name_(std::move(name)) {}

    void Update() override { Note("update"); }
    void UpdateLate() override {
        ++lateUpdates;
        Note("late update");
    }
    void Draw() override { Note("draw"); }
    void Step() override {}
    [[nodiscard]] bool HasEnded() const override { return state != 0; }
    void Enter() override {
        ++enters;
        Note("enter");
    }
    void Leave() override {
        ++leaves;
        Note("leave");
    }

    int enters = 0;
    int leaves = 0;
    int lateUpdates = 0;

private:
    void Note(const char* what) { frame_services::RecordFrameCall(name_ + " " + what); }
    std::string name_;
};

// The stack, the services, the job table and the graphics lock back to the start; no filter
// window manager.
inline void ResetFrameState() {
    ReleaseFilterWinMgr();
    ResetFrameStack();
    frame_services::ResetFrameServices();
    ResetBackgroundJobTable();
    graphics_services::ResetGraphicsServices();
}

class FrameFixture : public ::testing::Test {
protected:
    // The frames a case plays take no wall-clock time.
    ScopedFrameClock frameClock_;
    void SetUp() override {
        ResetFrameState();
        frame_services::StartFrameCallLog();
    }
    void TearDown() override { ResetFrameState(); }

    static std::vector<std::string> Calls() { return frame_services::TakeFrameCallLog(); }
};

}  // namespace zorel::test
