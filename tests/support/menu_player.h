// A player scripted frame by frame on the headless back ends: the mouse moved and its button
// pressed and released through the headless window and input, one step per frame, from the frame
// services' sound update (install StepMenuPlayer there). Each click runs to its release before the
// script looks at the screen again, so that no button is left held into the next step.
#pragma once

#include <functional>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "platform/window.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

// The mouse as the player moves it: a click is a move onto the point, a press and a release, each
// a few frames apart (a tap: the press and the release inside one frame). A click on a control
// presses only once the control lights up under the pointer (a window that is still opening
// takes none). Input fed now is read by the next frame.
struct MenuMouse {
    static constexpr int kHoverWait = 600;

    platform::Window* window = nullptr;
    const CCmnControl* target = nullptr;
    int x = 0;
    int y = 0;
    int phase = -1;  // -1 idle, else the step of the click
    int waited = 0;
    bool tap = false;
    int button = 0;  // 0 left, 1 right

    [[nodiscard]] bool Busy() const { return phase >= 0; }
    void ClickAt(int px, int py) {
        x = px;
        y = py;
        target = nullptr;
        phase = 0;
        waited = 0;
        tap = false;
        button = 0;
    }
    void ClickOn(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        ClickAt(r.x + r.width / 2, r.y + r.height / 2);
        target = &control;
    }
    void RightClickAt(int px, int py) {
        ClickAt(px, py);
        button = 1;
    }
    void TapAt(int px, int py) {
        ClickAt(px, py);
        tap = true;
    }
    void TapOn(const CCmnControl& control) {
        ClickOn(control);
        tap = true;
    }
    void MoveTo(int px, int py) const { platform::WindowFeed::MouseMoved(*window, px, py); }
    void Step() {
        if (phase < 0) return;
        if (phase == 0) MoveTo(x, y);
        if (phase == 2 && target != nullptr && GetWindowLayers().hovered != target) {
            // Not under the pointer yet: wait, and give up on a control that never lights up.
            if (++waited > kHoverWait) phase = -1;
            return;
        }
        if (phase == 2) platform::HeadlessInput::PushMouseButton(button, true);
        if (phase == (tap ? 2 : 4)) platform::HeadlessInput::PushMouseButton(button, false);
        phase = phase >= 6 ? -1 : phase + 1;
        if (phase < 0) tap = false;
    }
};

// The frame hook's player: the mouse first, then the test's script, once per counted frame.
struct MenuPlayer {
    // The game is ended after this many counted frames: a script that waits for what never comes.
    static constexpr int kFrameLimit = 20000;

    MenuMouse mouse;
    int frames = 0;
    // Runs whenever the mouse is idle.
    std::function<void()> script;
    // Looks at every counted frame, a click under way or not.
    std::function<void()> watch;
    // Runs whenever the mouse is idle, before the script (the fixture's own bookkeeping).
    std::function<void()> beforeScript;
};
inline MenuPlayer g_player;

// The frames run unpaced under the tests' manual clock: while the worker has a job (the title
// waits for the film's first batch) a frame waits for the job on the worker to end and is not
// counted; a job still waiting starts at the next frame's poll. True while there is a job.
inline bool WaitForTheBackgroundJobs() {
    if (CountBackgroundJobs() == 0) return false;
    for (int i = 0; i < kBackgroundJobSlots; ++i) {
        const BackgroundJobSlot slot = GetBackgroundJobSlot(i);
        if (slot.state == kJobRunning) WaitForBackgroundJob(slot.job);
    }
    return true;
}

inline void StepMenuPlayer() {
    if (WaitForTheBackgroundJobs()) return;
    if (++g_player.frames > MenuPlayer::kFrameLimit) {
        RequestQuit();
        return;
    }
    if (g_player.watch) g_player.watch();
    if (g_player.mouse.Busy()) {
        g_player.mouse.Step();
        return;
    }
    if (g_player.beforeScript) g_player.beforeScript();
    if (g_player.script) g_player.script();
}

}  // namespace zorel::test
