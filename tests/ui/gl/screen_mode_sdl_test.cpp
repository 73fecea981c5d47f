// The screen-mode dialog on the sdl back end under SDL's offscreen video driver (no display): the
// game's own start-up of the window and the graphics device, then the dialog's OK switches the
// window from 1280 x 720 to 1024 x 768 and back, the device is reset each time, and the settings
// file holds the values of the last change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/application_services.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "platform/backend.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/ui/gl/sdl_game_start.h"
#include "ui/system/screen_mode_dlg.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;

// The device resets the dialog asks for: each one the game's own, counted, with its size.
std::vector<std::string> g_resets;
bool (*g_gameReset)(int width, int height, bool windowed) = nullptr;

bool CountedReset(int width, int height, bool windowed) {
    const bool ok = g_gameReset != nullptr && g_gameReset(width, height, windowed);
    g_resets.push_back(std::to_string(width) + "x" + std::to_string(height) + (windowed ? " window" : " full") +
                       (ok ? "" : " failed"));
    return ok;
}

// Presses the dialog's OK from inside the mouse dispatch, as a click would, once the entry is
// chosen.
class CPressOk : public CCmnControl {
public:
    void Input() override {
        if (dialog == nullptr || entry < 0) return;
        dialog->modeGroup.Select(&dialog->buttons[static_cast<std::size_t>(entry)]);
        dialog->OnSelect();
        entry = -1;
        GetWindowLayers().PressControl(&dialog->okButton);
    }
    CScreenModeSelDlg* dialog = nullptr;
    int entry = -1;
};

class ScreenModeSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card either
        home_ = fs::temp_directory_path() / ("zorel_screen_mode_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
        ResetScreenSettings();
        application_services::ApplicationServices services = application_services::GetApplicationServices();
        g_gameReset = services.resetGraphicsDevice;
        services.resetGraphicsDevice = &CountedReset;
        application_services::InstallApplicationServices(services);
        const zorel::test::SdlGameStart start = zorel::test::StartSdlGameWindow();
        if (start == zorel::test::SdlGameStart::kNoWindow) GTEST_SKIP() << "the video driver gives no window here";
        ASSERT_EQ(start, zorel::test::SdlGameStart::kStarted);
        // The game starts in a 1280 x 720 window.
        ScreenSettings& s = GetScreenSettings();
        s.configuredWidth = s.width = 1280;
        s.configuredHeight = s.height = 720;
        s.screenMode = kScreenModeWindow;
        ApplyScreenSettings();
        ASSERT_EQ(ClientSize(), "1280x720");
        ASSERT_EQ(PushFrame(&frame_), 0);
        press_.layer = 18;
        GetWindowLayers().AddView(&press_);
        g_resets.clear();
    }
    void TearDown() override {
        GetWindowLayers().RemoveView(&press_);
        frame_.layers.Clear();
        PopFrame(&frame_);
        zorel::test::StopSdlGameWindow();
        application_services::ResetApplicationServices();
        ResetScreenSettings();
        platform::ShutDown();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    static std::string ClientSize() {
        const platform::WindowRect r = GetApplication()->GetWindow()->ClientRect();
        return std::to_string(r.Width()) + "x" + std::to_string(r.Height());
    }
    static std::string Stored() {
        platform::SettingsStore store;
        if (!store.Open(platform::kSystemConfigKey)) return "no key";
        std::uint32_t w = 0;
        std::uint32_t h = 0;
        std::uint32_t mode = 9;
        (void)store.QueryNumber("SCREEN_W", w);
        (void)store.QueryNumber("SCREEN_H", h);
        (void)store.QueryNumber("SCREEN_MODE", mode);
        return std::to_string(w) + "x" + std::to_string(h) + " mode " + std::to_string(mode);
    }
    // The dialog run with OK on the entry.
    bool RunWithOk(int entry) {
        CScreenModeSelDlg dialog;
        press_.dialog = &dialog;
        press_.entry = entry;
        const bool applied = dialog.Run();
        press_.dialog = nullptr;
        return applied;
    }

    fs::path home_;
    CPlainFrame frame_;
    CPressOk press_;
};

TEST_F(ScreenModeSdlTest, OkSwitchesTheWindowTo1024x768AndBackResettingTheDeviceEachTime) {
    ASSERT_TRUE(RunWithOk(FindScreenModeEntry(1024, 768, false)));
    EXPECT_EQ(ClientSize(), "1024x768");
    EXPECT_EQ(g_resets, (std::vector<std::string>{"1024x768 window"}));
    EXPECT_EQ(Stored(), "1024x768 mode 0");

    ASSERT_TRUE(RunWithOk(FindScreenModeEntry(1280, 720, false)));
    EXPECT_EQ(ClientSize(), "1280x720");
    EXPECT_EQ(g_resets, (std::vector<std::string>{"1024x768 window", "1280x720 window"}));
    EXPECT_EQ(Stored(), "1280x720 mode 0");
}

}  // namespace
