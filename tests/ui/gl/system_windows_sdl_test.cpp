// The system's own windows as the player sees them, on the sdl back end under SDL's offscreen video
// driver: the game's start-up of the window and the graphics device on the demo data, then each
// window stands in a presented frame and its elements are probed at their layout places: the text
// input dialog with a time typed into it as SDL key and text events (back, caption, bar, the edit
// field with the text in it, the caret, OK and cancel), the system menu (back, rule, each entry with
// its label, one of them greyed out, and the close button) and the slot window with a save among
// empty slots (back, each line with its number, the save's officer, portrait, mode, date and file
// time, the scroll bar and the close button).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_main.h"
#include "app/application.h"
#include "app/data_archive.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "data/environment.h"
#include "data/save_header.h"
#include "events/story/event_manager.h"
#include "events/story/two_d_scene.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "tests/ui/gl/presented_frame.h"
#include "tests/ui/gl/sdl_game_start.h"
#include "text/text_tables.h"
#include "tools/databuild/scene_table_writer.h"
#include "tools/tour/window_probes.h"
#include "ui/system/save_load_win.h"
#include "ui/system/system_menu.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;

// The probe of the frame about to be presented, once it is armed: what it missed, and the frame
// written when it missed anything.
struct WindowFrameCheck {
    std::function<void(zorel::probes::SPictureProbe&)> probe;
    int wait = -1;  // presents still to come before the probe (-1: not armed)
    bool probed = false;
    std::string misses;
    std::string picture;
};
WindowFrameCheck g_windowCheck;

void WatchWindowFrame() {
    if (g_windowCheck.wait < 0 || g_windowCheck.probed || g_windowCheck.wait-- > 0) return;
    g_windowCheck.probed = true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (device == nullptr || !tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height)) {
        g_windowCheck.misses = "the frame cannot be read back";
        return;
    }
    zorel::probes::SPictureProbe probe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    g_windowCheck.probe(probe);
    g_windowCheck.misses = probe.misses;
    if (g_windowCheck.misses.empty()) return;
    g_windowCheck.picture = (fs::temp_directory_path() / ("zorel_system_windows_" + std::to_string(::getpid()) + ".png")).string();
    if (!zorel::test::WritePresentedFrame(g_windowCheck.picture)) g_windowCheck.picture = "(not written)";
}

class SystemWindowsSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        home_ = fs::temp_directory_path() / ("zorel_system_windows_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
        ResetScreenSettings();
        const zorel::test::SdlGameStart start = zorel::test::StartSdlGameWindow();
        if (start == zorel::test::SdlGameStart::kNoWindow) GTEST_SKIP() << "the video driver gives no window here";
        ASSERT_EQ(start, zorel::test::SdlGameStart::kStarted);
        // The windows' backs, plates, buttons and texts are drawn with the demo data's sprite
        // stations and font.
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        ASSERT_TRUE(InitGame()) << GetInitGameFailure() << ": " << GetDataArchiveFailure();
        ScreenSettings& s = GetScreenSettings();
        s.configuredWidth = s.width = 1280;
        s.configuredHeight = s.height = 720;
        s.screenMode = kScreenModeWindow;
        ApplyScreenSettings();
        ASSERT_EQ(PushFrame(&frame_), 0);
        // Keys reach the game only while its window is the active one; each frame takes every
        // waiting window message, so that what was typed has arrived by the next frame.
        platform::WindowFeed::Activated(*GetApplication()->GetWindow(), true);
        frame_services::FrameServices services = frame_services::GetFrameServices();
        savedServices_ = services;
        services.handleOneWindowMessage = [] {
            while (GetApplication()->HandleOneMessage()) {
            }
        };
        frame_services::InstallFrameServices(services);
        servicesInstalled_ = true;
        g_windowCheck = WindowFrameCheck{};
    }
    void TearDown() override {
        g_windowCheck = WindowFrameCheck{};
        if (servicesInstalled_) frame_services::InstallFrameServices(savedServices_);
        frame_.layers.Clear();
        PopFrame(&frame_);
        ShutdownGame();
        SetDataArchiveFolder(".");
        zorel::test::StopSdlGameWindow();
        ResetScreenSettings();
        platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Frames as a modal loop runs them: the windows take their input, then the frame.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            GetWindowLayers().UpdateMouse();
            (void)RunFrame();
        }
    }
    // The probe run on the frame presented after `settle` more, within a few dozen frames.
    static void ProbeAfter(int settle, std::function<void(zorel::probes::SPictureProbe&)> probe) {
        g_windowCheck = WindowFrameCheck{};
        g_windowCheck.probe = std::move(probe);
        g_windowCheck.wait = settle;
        zorel::test::PresentWatch watch(&WatchWindowFrame);
        for (int i = 0; i < settle + 30 && !g_windowCheck.probed; ++i) Frames(1);
        EXPECT_TRUE(g_windowCheck.probed) << "no frame was presented";
        EXPECT_EQ(g_windowCheck.misses, "") << "the frame in " << g_windowCheck.picture;
    }
    // A key as the window system reports typing: down with its text, a frame, up, a frame.
    static void Type(char key) {
        ASSERT_TRUE(platform::sdl::PushKeyEvent(key, true));
        const char text[2] = {key, '\0'};
        ASSERT_TRUE(platform::sdl::PushTextEvent(text));
        Frames(1);
        ASSERT_TRUE(platform::sdl::PushKeyEvent(key, false));
        Frames(1);
    }

    CStaticObjectsScope staticObjects_;
    fs::path home_;
    CPlainFrame frame_;
    frame_services::FrameServices savedServices_;
    bool servicesInstalled_ = false;
};

TEST_F(SystemWindowsSdlTest, TheTextInputDialogShowsTheTypedTextInItsFieldWithTheCaretAfterIt) {
    CInputStringDlg& dialog = GetInputStringDlg();
    dialog.Setup("comment", 40, 1, "");
    dialog.Open();
    ASSERT_TRUE(platform::IsTextInputOpen());
    Frames(14);  // the shade fades in
    for (char c : std::string("12:30")) Type(c);
    ASSERT_STREQ(dialog.edit.Text(), "12:30");
    ASSERT_EQ(dialog.edit.caret, 5);
    // The caret blinks from the last key on: lit for its first half second, when the frame is probed.
    ProbeAfter(2, [&dialog](zorel::probes::SPictureProbe& probe) {
        EXPECT_LT(dialog.blinkTick, 30) << "the caret is not lit";
        zorel::probes::ProbeTextInputDialog(dialog, true, probe);
    });
    dialog.Close();
}

TEST_F(SystemWindowsSdlTest, TheSystemMenuShowsEachEntryWithItsLabelAndTheGreyedOneToo) {
    // Load greyed out (no save yet), the hero-story entry shown.
    const std::uint8_t enabled[kSystemMenuEntries] = {1, 0, 1, 1, 1, 1, 1, 1, 1};
    CSystemMenuWinBase menu;
    menu.SetEntries(enabled, true);
    menu.Open();
    ASSERT_EQ(menu.usedButtons, kSystemMenuEntries);
    ProbeAfter(3, [&menu](zorel::probes::SPictureProbe& probe) { zorel::probes::ProbeSystemMenu(menu, probe); });
    menu.Close();
}

TEST_F(SystemWindowsSdlTest, TheSlotWindowShowsASaveAmongEmptySlotsWithTheScrollBarAtRestAndChosen) {
    // Six slots, the third a save: it is the latest, so the lines start at it.
    std::array<SSaveSlotHeader, 6> headers{};
    for (SSaveSlotHeader& header : headers) InitSaveHeader(header);
    SSaveSlotHeader& saved = headers[2];
    std::memcpy(saved.magic.data(), kSaveMagic, kSaveMagicLength);
    saved.fileTime = {2026, 12, 29, 8, 30, 0, 0, 2};
    std::strcpy(saved.officerName.data(), "Garen");
    saved.scenarioMode = 0;
    saved.officerId = 0;  // his portrait
    saved.year = 190;
    std::array<SSaveSlotHeader*, 6> list{};
    for (std::size_t i = 0; i < headers.size(); ++i) list[i] = &headers[i];
    CSaveLoadSelectWinBase window;
    window.SetSlotList(list.data(), static_cast<int>(list.size()));
    window.FindLatestSlot();
    window.saveMode = true;
    window.Open();
    ASSERT_EQ(window.top, 2);
    ASSERT_TRUE(window.scrollBar.IsVisible());
    ASSERT_GE(BuildSaveLineTexts(window.lines[0].header, window.lines[0].slotNumber, true).portrait, 0);
    ProbeAfter(3, [&window](zorel::probes::SPictureProbe& probe) { zorel::probes::ProbeSaveLoadWindow(window, probe); });
    // The save chosen, its line left pressed as a choice leaves it: the line's texts turn dark red on
    // its lit face and still read (they were faint on a face as dark as the resting one).
    window.lines[0].SetPressed(true);
    ProbeAfter(3, [&window](zorel::probes::SPictureProbe& probe) { zorel::probes::ProbeSaveLoadWindow(window, probe); });
    window.Close();
}

// A two-dimensional scene of the common scene table: while its first page waits, its key guide
// stands left of its auto and skip buttons in the presented frame, the guide's plate over the
// screen and its text of the game text table on the plate.
TEST_F(SystemWindowsSdlTest, TheTwoDimensionalSceneShowsItsKeyGuideBesideItsButtons) {
    databuild::ScenePageSource first;
    first.cols[8] = 0;                      // a text page
    first.cols[9] = 7;                      // that waits
    first.cols[14] = 90;                    // 90 frames
    databuild::ScenePageSource last = first;
    last.cols[9] = -1;
    std::vector<std::uint8_t> table;
    ASSERT_TRUE(databuild::WriteSceneTable({first, last}, &table));
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonScenes, databuild::WriteScenePack({table})));
    const std::uint8_t speed = GetEnvironment().playConfig[1];
    GetEnvironment().playConfig[1] = 3;  // the pages read on by themselves
    SetEventSkipBit(false);
    const SViewRect guide{1280 - 184 - 8 - k2DSceneKeyGuideWidth, 720 - 49 + 24 - k2DSceneKeyGuideHeight,
                          k2DSceneKeyGuideWidth, k2DSceneKeyGuideHeight};
    ASSERT_GT(std::strlen(GetGameText(k2DSceneKeyGuideText)), 0u) << "the demo's text table has the guide's row";
    g_windowCheck = WindowFrameCheck{};
    g_windowCheck.probe = [&guide](zorel::probes::SPictureProbe& probe) {
        probe.Expect("key guide plate", guide, 30);
        // The text runs from the plate's left; its right end is bare plate.
        const SViewRect text{guide.x + 6, guide.y + 5, guide.width / 2, guide.height - 10};
        probe.ExpectMarks("key guide text", text, guide.x + guide.width - 8, 4);
    };
    g_windowCheck.wait = 30;
    {
        zorel::test::PresentWatch watch(&WatchWindowFrame);
        EXPECT_TRUE(Run2DCommandScene(0));
    }
    GetEnvironment().playConfig[1] = speed;
    EXPECT_TRUE(g_windowCheck.probed) << "no frame was presented while the scene ran";
    EXPECT_EQ(g_windowCheck.misses, "") << "the frame in " << g_windowCheck.picture;
}

}  // namespace
