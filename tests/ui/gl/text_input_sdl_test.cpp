// The text input dialog on the sdl back end under SDL's offscreen video driver (no display): the
// kind-1 dialog opens the system's text input in the sdl window, "12:30" typed as SDL key and
// text events arrives through it and shows in the dialog, and Enter brings it back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

class SdlTextInputTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBlockSize = 256 * 1024;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
        platform::WindowDesc desc;
        desc.className = "main";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, 1280, 720};
        window_ = platform::Window::Create(desc);
        if (window_ == nullptr) GTEST_SKIP() << "the video driver gives no window here";
        window_->Show(platform::ShowState::Normal);
        platform::WindowFeed::Activated(*window_, true);
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kBlockSize));
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        ASSERT_NE(system_, nullptr);
        g_test = this;
        SetInputHostSource(&Host);
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.handleOneWindowMessage = &Pump;
        frame_services::InstallFrameServices(services);
        ASSERT_EQ(PushFrame(&frame_), 0);
        (void)GetPadState();
        (void)GetMouseState();
        RefreshInputStates();
    }
    void TearDown() override {
        frame_.layers.Clear();
        PopFrame(&frame_);
        DestroyPadState();
        DestroyMouseState();
        SetInputHostSource(nullptr);
        frame_services::ResetFrameServices();
        g_test = nullptr;
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        window_.reset();
        platform::ShutDown();
    }

    static InputHost Host() {
        InputHost host;
        if (g_test != nullptr) {
            host.window = g_test->window_.get();
            host.input = &g_test->input_;
            host.mouseInside = true;
        }
        return host;
    }
    // Every waiting window message, as the frame step's message service takes them.
    static void Pump() {
        if (g_test == nullptr) return;
        platform::Message message;
        while (g_test->window_->Peek(&message, platform::PeekMode::Remove)) g_test->window_->Dispatch(message);
    }

    static void PushKey(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            (void)RunFrame();
            GetWindowLayers().UpdateMouse();
        }
    }

    static inline SdlTextInputTest* g_test = nullptr;
    std::unique_ptr<platform::Window> window_;
    platform::InputSystem input_;
    std::uint8_t* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    CPlainFrame frame_;
};

TEST_F(SdlTextInputTest, ATimeTypedThroughTheSystemComesBackOnEnter) {
    CInputStringDlg& dialog = GetInputStringDlg();
    dialog.Setup("comment", 40, 1, "");
    dialog.Open();
    ASSERT_TRUE(platform::IsTextInputOpen());
    ASSERT_TRUE(SDL_IsTextInputActive());
    Frames(14);  // the shade fades in
    const struct {
        SDL_Scancode key;
        const char* text;
    } typed[] = {{SDL_SCANCODE_1, "1"}, {SDL_SCANCODE_2, "2"}, {SDL_SCANCODE_SEMICOLON, ":"},
                 {SDL_SCANCODE_3, "3"}, {SDL_SCANCODE_0, "0"}, {SDL_SCANCODE_A, "a"}};
    for (const auto& t : typed) {
        PushKey(t.key, true);
        PushText(t.text);
        Frames(1);
        PushKey(t.key, false);
        Frames(1);
    }
    EXPECT_STREQ(dialog.edit.Text(), "12:30");
    // Enter decides: the dialog's own loop then finds OK.
    PushKey(SDL_SCANCODE_RETURN, true);
    Frames(1);
    PushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(dialog.RunLoop());
    dialog.Close();
    EXPECT_FALSE(platform::IsTextInputOpen());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
