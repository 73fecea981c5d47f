// The scripted modal-loop harness of the interface toolkit: a headless game window (client area
// the size of the screen in effect) that is active, the input devices fed through HeadlessInput,
// a frame of its own on the frame stack and the manual clock. A script gives, per pass, the
// cursor, the mouse buttons held and the keys pressed or released; each pass feeds them, runs
// RunFrame (which updates the input states) and then the pass of a modal loop (UpdateMouse, the
// activated control), and notes a trace: hovered, pressed and activated ids and the cursor kind.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "platform/headless/input_feed.h"
#include "platform/headless/window_headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/app/frame_test_support.h"
#include "tests/engine/input_fixture.h"
#include "tests/support/manual_clock.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

// One pass of a script.
struct ScriptPass {
    int x = 0;
    int y = 0;
    int buttons = 0;  // mouse buttons held (1 left, 2 right, 4 middle)
    std::vector<std::pair<std::uint8_t, bool>> keys = {};  // key codes going down (true) or up
    bool active = true;                                    // the game window has the input focus
    bool inside = true;                                    // the system reports the cursor over it
};

// What a pass left: hovered, pressed and activated ids and the cursor kind.
struct PassTrace {
    int hovered = -1;
    int pressed = -1;
    int activated = -1;
    int cursor = 0;
    friend bool operator==(const PassTrace&, const PassTrace&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const PassTrace& t) {
    return out << "{hover " << t.hovered << ", press " << t.pressed << ", activated " << t.activated << ", cursor "
               << t.cursor << "}";
}

// A frame that does nothing of its own.
class HarnessFrame : public CPlainFrame {};

class ToolkitHarness : public InputDeviceTest {
protected:
    void SetUp() override {
        ResetFrameState();
        ResetScreenSettings();
        InputDeviceTest::SetUp();
        // The harness's frames start with bare layers: a test of the message window attaches it.
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.attachFrameWindows = nullptr;
        services.detachFrameWindows = nullptr;
        frame_services::InstallFrameServices(services);

        platform::WindowDesc desc;
        desc.className = "toolkit";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, GetScreenWidth(), GetScreenHeight()};
        window_ = platform::Window::Create(desc);
        ASSERT_NE(window_, nullptr);
        window_->Show(platform::ShowState::Normal);
        platform::WindowFeed::Activated(*window_, true);
        g_harness = this;
        SetInputHostSource(&Host);

        ASSERT_EQ(PushFrame(&frame_), 0);
        (void)GetPadState();
        (void)GetMouseState();
        RefreshInputStates();  // the mouse's device comes with its first update
        ASSERT_NE(FindPadState()->Device(), nullptr);
        ASSERT_NE(FindMouseState()->Device(), nullptr);
    }

    void TearDown() override {
        frame_.layers.Clear();
        PopFrame(&frame_);
        DestroyPadState();
        DestroyMouseState();
        SetInputHostSource(nullptr);
        g_harness = nullptr;
        window_.reset();
        InputDeviceTest::TearDown();
        ResetFrameState();
        ResetScreenSettings();
    }

    // Feeds one pass's input to the window and the devices.
    void Feed(const ScriptPass& pass) {
        if (pass.active != window_->IsActive()) platform::WindowFeed::Activated(*window_, pass.active);
        inside_ = pass.inside;
        platform::WindowFeed::MouseMoved(*window_, pass.x, pass.y);
        for (int button = 0; button < 3; ++button) {
            const bool down = (pass.buttons & (1 << button)) != 0;
            if (down != ((buttons_ & (1 << button)) != 0)) platform::HeadlessInput::PushMouseButton(button, down);
        }
        buttons_ = pass.buttons;
        for (const auto& [code, down] : pass.keys) platform::HeadlessInput::PushKey(code, down);
    }

    // One pass of a modal loop: the frame (with its input update), then the dispatch.
    PassTrace RunPass(const ScriptPass& pass) {
        Feed(pass);
        (void)RunFrame();
        CWindowLayerSet& layers = GetWindowLayers();
        layers.UpdateMouse();
        PassTrace trace;
        trace.hovered = layers.GetHoveredControlId();
        trace.pressed = layers.pressed != nullptr ? layers.pressed->GetId() : -1;
        trace.activated = layers.GetActivatedControlId();
        trace.cursor = layers.cursorKind;
        return trace;
    }

    std::vector<PassTrace> RunScript(const std::vector<ScriptPass>& script) {
        std::vector<PassTrace> traces;
        for (const ScriptPass& pass : script) traces.push_back(RunPass(pass));
        return traces;
    }

    // Only the input update (what RunFrame does first).
    void UpdateInput(const ScriptPass& pass) {
        Feed(pass);
        RefreshInputStates();
    }

    CWindowLayerSet& Layers() { return frame_.layers; }
    platform::Window& Window() { return *window_; }

    ScopedManualClock clock_{ManualClock::kDefaultFrequency, 1'000'000};
    HarnessFrame frame_;

private:
    static InputHost Host() {
        InputHost host;
        if (g_harness != nullptr) {
            host.window = g_harness->window_.get();
            host.input = &g_harness->input_;
            host.mouseInside = g_harness->inside_;
        }
        return host;
    }

    static inline ToolkitHarness* g_harness = nullptr;
    std::unique_ptr<platform::Window> window_;
    int buttons_ = 0;
    bool inside_ = true;
};

}  // namespace zorel::test
