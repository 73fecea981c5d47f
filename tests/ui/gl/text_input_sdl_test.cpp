// The text input dialog on the sdl back end under SDL's offscreen video driver (no display): the
// kind-1 dialog opens the system's text input in the sdl window, a comment typed as SDL key and
// text events arrives through it and shows in the dialog, and Enter brings it back.
#include <gtest/gtest.h>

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
#include "platform/sdl/test_events.h"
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

TEST_F(SdlTextInputTest, ACommentTypedThroughTheSystemComesBackOnEnter) {
    CInputStringDlg& dialog = GetInputStringDlg();
    dialog.Setup("comment", 40, 1, "");
    dialog.Open();
    ASSERT_TRUE(platform::IsTextInputOpen());
    ASSERT_TRUE(platform::sdl::IsSystemTextInputActive());
    Frames(14);  // the shade fades in
    // Each key goes down, types and comes up within one frame. A system with no input method of
    // its own types plain letters: they go in as the full-shape letters of the mode the dialog
    // set, while the digits and signs a comment takes stay single bytes.
    for (char c : std::string("12:30 Lu")) {
        ASSERT_TRUE(platform::sdl::PushKeyEvent(c, true));
        ASSERT_TRUE(platform::sdl::PushTextEvent(std::string(1, c).c_str()));
        ASSERT_TRUE(platform::sdl::PushKeyEvent(c, false));
        Frames(1);
    }
    EXPECT_EQ(std::string(dialog.edit.Text()), "12:30 " + platform::Utf8ToCp950Dropping("\uFF2C\uFF55"));
    // Enter decides: the dialog's own loop then finds OK.
    ASSERT_TRUE(platform::sdl::PushKeyEvent('\r', true));
    Frames(1);
    ASSERT_TRUE(platform::sdl::PushKeyEvent('\r', false));
    EXPECT_TRUE(dialog.RunLoop());
    dialog.Close();
    EXPECT_FALSE(platform::IsTextInputOpen());
    EXPECT_FALSE(platform::sdl::IsSystemTextInputActive());
}

}  // namespace
