// The screen-mode dialog on the sdl back end under SDL's offscreen video driver (no display): the
// game's own start-up of the window and the graphics device, then the dialog stands in a presented
// frame (its back, each row shown, the chosen one lit, OK, cancel and the scroll bar), its OK switches
// the window from 1280 x 720 to 1024 x 768 and back, the device is reset each time, and the settings
// file holds the values of the last change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_main.h"
#include "app/application_services.h"
#include "app/data_archive.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/ui/gl/presented_frame.h"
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

// What a presented frame showed of the dialog, probed once it has stood a few frames: the misses
// by element, and the frame written when there are any.
struct DialogCheck {
    const CScreenModeSelDlg* dialog = nullptr;
    int presents = 0;
    bool probed = false;
    std::string misses;
    std::string picture;
};
DialogCheck g_check;

using zorel::test::PixelBox;

void ExpectDialogElement(const char* name, const PixelBox& box, std::uint32_t backdrop, int least, int grid = 7,
                         int tolerance = 24) {
    const int unlike = zorel::test::UnlikeClear(box, backdrop, grid, tolerance);
    if (unlike < least) {
        g_check.misses += std::string(name) + " (" + std::to_string(unlike) + " of " + std::to_string(grid * grid) +
                          " points unlike the backdrop); ";
    }
}

PixelBox DialogBoxOf(const CCmnControl& view) {
    const SViewRect r = view.GetAbsoluteRect();
    return {r.x, r.y, r.width, r.height};
}

// The dialog as laid out: its back round the rows, each row shown with its label, the chosen
// row's check mark, OK, cancel and the scroll bar.
void ProbeDialog(const CScreenModeSelDlg& dialog) {
    const SViewPoint at = GetAbsolutePosition(dialog);
    const std::uint32_t clear = zorel::test::PresentedPixel(at.x + 310 - 24, at.y + 56 + 215);
    // The back's frame above the first row, where no row lies.
    ExpectDialogElement("back", {at.x + 310, at.y + 56, 380, 16}, clear, 20, 7, 12);
    // The back's inner edge beside the rows, left of them.
    const std::uint32_t back = zorel::test::PresentedPixel(at.x + 322, at.y + 76 + 195);
    for (const CScreenModeButton& row : dialog.buttons) {
        if (!row.IsVisible()) continue;
        const std::string name = std::to_string(row.modeWidth) + "x" + std::to_string(row.modeHeight) +
                                 (row.mode != 0 ? " full" : " window") + " row";
        const PixelBox box = DialogBoxOf(row);
        // Its face, right of its label, against the back.
        ExpectDialogElement(name.c_str(), {box.x + 200, box.y + 4, 100, box.height - 8}, back, 20, 5, 12);
        // Its label against its own face.
        const std::uint32_t face = zorel::test::PresentedPixel(box.x + box.width - 20, box.y + box.height / 2);
        const std::string label = name + " label";
        ExpectDialogElement(label.c_str(), {box.x + 34, box.y + 5, 40, 20}, face, 8, 15, 24);
        if (&row == dialog.modeGroup.selected) {
            const std::string mark = name + " check mark";
            // A thin stroke in its 24 x 20 box: a mark of the row's height would leave the box clear.
            ExpectDialogElement(mark.c_str(), {box.x + 3, box.y + 7, 24, 20}, face, 6, 7, 24);
        }
    }
    // The buttons below the back, against the clear colour, and the scroll bar in the back.
    ExpectDialogElement("ok button", DialogBoxOf(dialog.okButton), clear, 20);
    ExpectDialogElement("cancel button", DialogBoxOf(dialog.cancelButton), clear, 20);
    ExpectDialogElement("scroll bar", DialogBoxOf(dialog.scrollBar), back, 10, 7, 12);
    g_check.probed = true;
    if (g_check.misses.empty()) return;
    g_check.picture = (fs::temp_directory_path() / ("zorel_screen_mode_" + std::to_string(::getpid()) + ".png")).string();
    if (!zorel::test::WritePresentedFrame(g_check.picture)) g_check.picture = "(not written)";
}

// Before each present: the dialog, once it has stood a few frames.
void WatchDialog() {
    if (g_check.dialog == nullptr || g_check.probed || !g_check.dialog->IsVisible()) return;
    if (++g_check.presents == 3) ProbeDialog(*g_check.dialog);
}

// Presses the dialog's OK from inside the mouse dispatch, as a click would, once the entry is
// chosen and the dialog has been seen (or, when no frame shows it, after a while, so that the
// scene ends and says so).
class CPressOk : public CCmnControl {
public:
    void Input() override {
        if (dialog == nullptr || entry < 0) return;
        if (!g_check.probed && ++waited < 300) return;
        waited = 0;
        dialog->modeGroup.Select(&dialog->buttons[static_cast<std::size_t>(entry)]);
        dialog->OnSelect();
        entry = -1;
        GetWindowLayers().PressControl(&dialog->okButton);
    }
    CScreenModeSelDlg* dialog = nullptr;
    int entry = -1;
    int waited = 0;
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
        // The game's subsystems on the demo data built beside the test program: the dialog's
        // back, rows and buttons are drawn with its sprite stations and font.
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        ASSERT_TRUE(InitGame()) << GetInitGameFailure();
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
        ShutdownGame();
        SetDataArchiveFolder(".");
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
    // The dialog run with OK on the entry, pressed once a presented frame has shown the dialog.
    bool RunWithOk(int entry) {
        CScreenModeSelDlg dialog;
        press_.dialog = &dialog;
        press_.entry = entry;
        g_check = DialogCheck{};
        g_check.dialog = &dialog;
        const bool applied = [&] {
            zorel::test::PresentWatch watch(&WatchDialog);
            return dialog.Run();
        }();
        g_check.dialog = nullptr;
        press_.dialog = nullptr;
        EXPECT_TRUE(g_check.probed) << "the dialog never stood in a presented frame";
        EXPECT_EQ(g_check.misses, "") << "the dialog in " << g_check.picture;
        return applied;
    }

    CStaticObjectsScope staticObjects_;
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
