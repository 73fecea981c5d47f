// A popup window over the whole screen on the headless platform, made the game's input host, so a
// flow test or a headless tool can feed the mouse and keys a player would and the game's own
// loops read them.
#pragma once

#include <memory>

#include "app/screen_settings.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "platform/window.h"
#include "ui/toolkit/input_state.h"

namespace tools {

class HeadlessInputWindow {
public:
    HeadlessInputWindow() = default;
    HeadlessInputWindow(const HeadlessInputWindow&) = delete;
    HeadlessInputWindow& operator=(const HeadlessInputWindow&) = delete;
    ~HeadlessInputWindow() { Close(); }

    // Clears the fed input, opens and activates the window, makes it the input host and wakes the
    // pad and mouse states (the mouse's device comes with its first update). False when the
    // window cannot be made.
    bool Open(const char* className) {
        platform::HeadlessInput::Reset();
        platform::WindowDesc desc;
        desc.className = className;
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, GetScreenWidth(), GetScreenHeight()};
        window_ = platform::Window::Create(desc);
        if (window_ == nullptr) return false;
        window_->Show(platform::ShowState::Normal);
        platform::WindowFeed::Activated(*window_, true);
        g_open = this;
        SetInputHostSource(&Host);
        (void)GetPadState();
        (void)GetMouseState();
        RefreshInputStates();
        return true;
    }

    // Ends the input states and the host, closes the window and clears the fed input.
    void Close() {
        if (g_open != this) return;
        DestroyPadState();
        DestroyMouseState();
        SetInputHostSource(nullptr);
        g_open = nullptr;
        window_.reset();
        platform::HeadlessInput::Reset();
    }

    [[nodiscard]] platform::Window* Get() const { return window_.get(); }

private:
    static InputHost Host() {
        InputHost host;
        if (g_open != nullptr) {
            host.window = g_open->window_.get();
            host.input = &g_open->input_;
            host.mouseInside = true;
        }
        return host;
    }

    static inline HeadlessInputWindow* g_open = nullptr;
    std::unique_ptr<platform::Window> window_;
    platform::InputSystem input_;
};

}  // namespace tools
