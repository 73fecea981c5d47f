/*
 * Drives CApplication on the headless platform and checks what reaches the window, the settings
 * key and the application's services. The fixture installs services that only record or give a
 * preset answer through one global log, so a test feeds window events, pumps the messages and then
 * compares the log. Settings, window configuration and graphics configuration are global too and
 * are put back around each test. Some tests build a CApplication of their own, others go through
 * CreateApplication, whose shared instance the fixture destroys. The tests run from reading and
 * fitting the settings through the start and the window procedure to changes of the screen mode.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "app/application_services.h"
#include "app/graphics_services.h"
#include "app/screen_settings.h"
#include "platform/folders.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "platform/headless/window_headless.h"
#include "platform/instance.h"
#include "platform/settings.h"

namespace {

namespace gfxh = platform::gfx::headless;
using application_services::ApplicationServices;
using platform::Message;
using platform::MessageKind;
using platform::ShowState;

// What the installed services saw.
struct ServiceLog {
    int silenced = 0;
    int volumesApplied = 0;
    int quitConfirms = 0;
    // An answer, not a record: closeAllowed, cursorKind and resetSucceeds are set by a test and
    // handed back by the services, while the other fields collect what was called.
    bool closeAllowed = true;
    int cursorKind = 6;
    // The stage, unit model, view and device services share this one list, so their order among
    // each other can be compared.
    std::vector<std::string> calls;
    bool resetSucceeds = true;
    std::vector<std::vector<int>> resets;  // width, height, windowed
};
// The service lambdas capture nothing and reach the log as a global; it lives longer than any
// application that may still call them.
ServiceLog g_log;

// Gives each test a fresh log and services that write to it. A test that needs another answer
// changes g_log, or installs an altered copy of the services.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = ServiceLog{};
        ResetScreenSettings();
        platform::headless::ResetWindowConfig();
        gfxh::ResetConfig();
        // Starting from the defaults keeps the services not replaced below at their default
        // behaviour.
        ApplicationServices s = application_services::DefaultApplicationServices();
        s.silenceSound = [] { ++g_log.silenced; };
        s.applySoundVolumes = [] { ++g_log.volumesApplied; };
        s.quitConfirm = [] { ++g_log.quitConfirms; };
        s.isCloseAllowed = [] { return g_log.closeAllowed; };
        s.currentCursorKind = [] { return g_log.cursorKind; };
        s.stageDeviceLost = [] { g_log.calls.push_back("stage lost"); };
        s.stageDeviceReset = [] { g_log.calls.push_back("stage reset"); };
        s.unitModelDeviceReset = [] { g_log.calls.push_back("unit models reset"); };
        s.refreshViews = [] { g_log.calls.push_back("views"); };
        s.resetGraphicsDevice = [](int width, int height, bool windowed) {
            g_log.calls.push_back("device reset");
            // Recorded before the answer is given, so a refused reset leaves its trace as well. A
            // windowed 1280 x 720 reset reads {1280, 720, 1}, a full-screen one ends in 0.
            g_log.resets.push_back({width, height, windowed ? 1 : 0});
            return g_log.resetSucceeds;
        };
        application_services::InstallApplicationServices(s);
    }
    void TearDown() override {
        // Comes before the services are reset, so that whatever the shutdown calls still finds the
        // ones of this test.
        DestroyApplication();
        application_services::ResetApplicationServices();
        ResetScreenSettings();
        platform::headless::ResetWindowConfig();
        gfxh::ResetConfig();
    }

    // Changes only the screen and keeps the rest of the window configuration. The work area is
    // given as left, top, right, bottom and may be smaller than the screen.
    static void SetScreen(int width, int height, platform::WindowRect workArea) {
        platform::headless::WindowConfig config = platform::headless::GetWindowConfig();
        config.screen = platform::ScreenInfo{width, height, workArea};
        platform::headless::SetWindowConfig(config);
    }

    static platform::SettingsStore OpenKey() {
        platform::SettingsStore store;
        // EXPECT rather than ASSERT, because a gtest ASSERT needs a function that returns void.
        EXPECT_TRUE(store.Open(platform::kSystemConfigKey));
        return store;
    }

    // Opens the key anew and so reads what is stored, not what the application holds. Any result
    // but Ok gives nullopt, so a value that cannot be read as a number is not mistaken for 0.
    static std::optional<std::uint32_t> Stored(const char* name) {
        platform::SettingsStore store = OpenKey();
        std::uint32_t value = 0;
        if (store.QueryNumber(name, value) != platform::SettingResult::Ok) return std::nullopt;
        return value;
    }

    static Message UserMessage() {
        Message message;
        message.kind = MessageKind::User;
        return message;
    }

    // Modes made here differ in size alone. The format is the one that DisplayModeAvailability
    // later marks as unsupported.
    static platform::gfx::DisplayMode Mode(std::uint32_t w, std::uint32_t h) {
        return {w, h, 60, platform::gfx::Format::X8R8G8B8};
    }
};

// ---------------------------------------------------------------------------------------------
// Reading and fitting the screen settings

struct SettingValue {
    // One value put into the key before the read. With number empty, text is stored as a string,
    // which gives a value of the wrong type under a known name.
    const char* name;
    std::optional<std::uint32_t> number;  // a string value when empty
    const char* text = "";
};

// What the key holds and what the record holds go in, with the desktop and the modes; the last
// three fields are the expected size and mode. The configured size counts where the key gives
// nothing usable: a stored width of 2560 is ignored and 1600 stays.
struct FitCase {
    const char* what;
    std::vector<SettingValue> key;
    int configuredWidth;
    int configuredHeight;
    int desktopWidth;
    int desktopHeight;
    // Empty and an empty list differ: without a value the default modes stay, while an empty list
    // means a display without a single mode.
    std::optional<std::vector<platform::gfx::DisplayMode>> modes;  // default modes when empty
    int width;
    int height;
    int mode;
};

TEST_F(ApplicationTest, ReadScreenSettingsFitsTheSizeAndTheMode) {
    // Sizes are limited to 1024 to 1920 by 720 to 1200, so 800 x 600 becomes 1024 x 720 and 2500 x
    // 1600 becomes 1920 x 1200. Then the desktop counts: 1920 x 1080 on 1366 x 768 drops to 1280 x
    // 720, and on a desktop 1200 wide even that is too wide, leaving 1024 x 768. Last come the
    // display modes: a 1600 x 900 window has no mode that holds it when only 1024 x 768 exists.
    const std::vector<FitCase> cases = {
        {"a width outside its range is ignored", {{"SCREEN_W", 2560}}, 1600, 900, 1920, 1080, {}, 1600, 900, 0},
        {"the configured size is clamped", {}, 800, 600, 1920, 1080, {}, 1024, 720, 0},
        {"the configured size is clamped from above", {}, 2500, 1600, 2560, 1600,
         std::vector<platform::gfx::DisplayMode>{Mode(2560, 1600)}, 1920, 1200, 0},
        {"a size above the desktop falls back to 1280 x 720", {{"SCREEN_W", 1920}, {"SCREEN_H", 1080}}, 1280, 720,
         1366, 768, {}, 1280, 720, 0},
        {"a desktop below 1280 x 720 falls back to 1024 x 768", {{"SCREEN_W", 1280}, {"SCREEN_H", 800}}, 1280, 720,
         1200, 800, {}, 1024, 768, 0},
        {"a missing full-screen mode runs windowed at that size",
         {{"SCREEN_W", 1366}, {"SCREEN_H", 768}, {"SCREEN_MODE", 1}}, 1280, 720, 1920, 1080, {}, 1366, 768, 0},
        {"an existing full-screen mode is kept", {{"SCREEN_W", 1920}, {"SCREEN_H", 1080}, {"SCREEN_MODE", 1}}, 1280,
         720, 1920, 1080, {}, 1920, 1080, 1},
        {"values of another type are ignored",
         {{"SCREEN_W", std::nullopt, "1600"}, {"SCREEN_H", std::nullopt, "900"}, {"SCREEN_MODE", std::nullopt, "1"}},
         1280, 720, 1920, 1080, {}, 1280, 720, 0},
        {"no fitting mode: the first standard one that exists", {{"SCREEN_W", 1600}, {"SCREEN_H", 900}}, 1280, 720,
         1920, 1080, std::vector<platform::gfx::DisplayMode>{Mode(1024, 768)}, 1024, 768, 0},
        {"no mode at all: a 1280 x 720 window", {{"SCREEN_MODE", 1}}, 1600, 900, 1920, 1080,
         std::vector<platform::gfx::DisplayMode>{}, 1280, 720, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetScreenSettings();
        // Brings the default modes back first, so a case without a list does not inherit that of
        // the case before.
        gfxh::ResetConfig();
        if (c.modes) gfxh::SetDisplayModes(*c.modes);
        // The work area is 40 lower than the desktop, yet the 1920 x 1080 case keeps its size: the
        // fit goes by the whole screen.
        SetScreen(c.desktopWidth, c.desktopHeight, {0, 0, c.desktopWidth, c.desktopHeight - 40});
        {
            platform::SettingsStore store = OpenKey();
            // The previous case wrote its fitted values back, so the key is emptied before this
            // case's values go in.
            for (const std::string& name : store.ValueNames()) ASSERT_TRUE(store.Delete(name));
            for (const SettingValue& v : c.key) {
                if (v.number) {
                    ASSERT_TRUE(store.SetNumber(v.name, *v.number));
                } else {
                    ASSERT_TRUE(store.SetString(v.name, v.text));
                }
            }
        }
        // Set after ResetScreenSettings, which would overwrite it, and before the read, which
        // falls back on it.
        GetScreenSettings().configuredWidth = static_cast<std::uint16_t>(c.configuredWidth);
        GetScreenSettings().configuredHeight = static_cast<std::uint16_t>(c.configuredHeight);

        CApplication application;
        // Works without Init, so neither a window nor the instance lock is needed.
        application.ReadScreenSettings();

        const ScreenSettings& s = GetScreenSettings();
        EXPECT_EQ(s.configuredWidth, c.width);
        EXPECT_EQ(s.configuredHeight, c.height);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.screenMode, c.mode);
        EXPECT_EQ(GetScreenWidth(), c.width);
        EXPECT_EQ(GetScreenHeight(), c.height);
        // The fitted values are written back as numbers.
        EXPECT_EQ(Stored("SCREEN_W"), static_cast<std::uint32_t>(c.width));
        // Holds for a key that began empty or with strings too: the read leaves numbers behind in
        // each case.
        EXPECT_EQ(Stored("SCREEN_H"), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(Stored("SCREEN_MODE"), static_cast<std::uint32_t>(c.mode));
    }
}

TEST_F(ApplicationTest, ReadScreenSettingsTakesTheOtherValuesInTheirRanges) {
    {
        platform::SettingsStore store = OpenKey();
        ASSERT_TRUE(store.SetNumber("CG_QUALITY", 3));  // out of range: the record's value stays
        ASSERT_TRUE(store.SetNumber("CURSOR_MODE", 2));
        ASSERT_TRUE(store.SetString("MOVIE_MODE", "2"));  // another type
    }
    // A reference to the global record, so the checks below see what the read has changed.
    ScreenSettings& s = GetScreenSettings();
    s.cgQuality = 0;
    s.cursorMode = 0;
    // The limit applies to the record's own value as well: the key's string is ignored, and 9
    // still comes out as 2.
    s.filmMode = 9;  // limited to 2

    CApplication application;
    application.ReadScreenSettings();

    EXPECT_EQ(s.cgQuality, 0);
    EXPECT_EQ(s.cursorMode, 2);
    EXPECT_EQ(s.filmMode, 2);
    EXPECT_EQ(Stored("CG_QUALITY"), 0u);
    EXPECT_EQ(Stored("CURSOR_MODE"), 2u);
    // The string "2" has been replaced by a number; otherwise Stored would give nullopt here.
    EXPECT_EQ(Stored("MOVIE_MODE"), 2u);
}

TEST_F(ApplicationTest, ReadScreenSettingsLeavesAKeyThatHoldsItsValuesUnwritten) {
    // With this mode and desktop 1280 x 720 needs no fitting. A fitted value would differ from the
    // stored one and cause a write, which is what the test rules out.
    gfxh::SetDisplayModes({Mode(1280, 720)});
    SetScreen(1920, 1080, {0, 0, 1920, 1040});
    {
        platform::SettingsStore store = OpenKey();
        for (auto [name, value] : {std::pair{"SCREEN_W", 1280u}, std::pair{"SCREEN_H", 720u}, std::pair{"SCREEN_MODE", 0u},
                                   std::pair{"CG_QUALITY", 1u}, std::pair{"CURSOR_MODE", 0u}, std::pair{"MOVIE_MODE", 0u}}) {
            ASSERT_TRUE(store.SetNumber(name, value));
        }
    }
    // A comment of the file's own lasts only until the file is written again.
    const std::string file = platform::SettingsFilePath(platform::kSystemConfigKey);
    // Appended behind the settings, so the stored values stay readable. The temporary stream
    // closes the file before the application reads it.
    std::ofstream(file, std::ios::app) << "# by hand\n";
    // Reads the file afresh at each call. The comment serves as the mark of a rewrite, which the
    // values alone could not show, as they would be the same.
    const auto commentKept = [&file] {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("# by hand") != std::string::npos;
    };
    CApplication application;
    application.ReadScreenSettings();
    EXPECT_EQ(GetScreenSettings().cgQuality, 1);
    EXPECT_TRUE(commentKept()) << "the key was written again";

    // A value out of its range is written over with the one in use.
    {
        platform::SettingsStore store = OpenKey();
        ASSERT_TRUE(store.SetNumber("CG_QUALITY", 3));
    }
    // Storing the 3 has rewritten the file and dropped the first comment, so a new one is needed
    // to notice the next write.
    std::ofstream(file, std::ios::app) << "# by hand\n";
    application.ReadScreenSettings();
    // The 3 is refused and the 1 from the first read is still in the record, so the 1 goes back
    // into the key.
    EXPECT_EQ(Stored("CG_QUALITY"), 1u);
    EXPECT_FALSE(commentKept());
}

// Full screen needs a mode of exactly that size; a window needs one at least as large. 1366 x 768
// therefore passes only as a window, inside 1600 x 900, and a 1700 wide window fits no mode.
TEST_F(ApplicationTest, DisplayModeAvailability) {
    gfxh::SetDisplayModes({Mode(1280, 720), Mode(1600, 900)});
    CApplication application;
    EXPECT_TRUE(application.IsDisplayModeAvailable(1280, 720, true));
    EXPECT_FALSE(application.IsDisplayModeAvailable(1366, 768, true));
    EXPECT_TRUE(application.IsDisplayModeAvailable(1366, 768, false));
    EXPECT_FALSE(application.IsDisplayModeAvailable(1700, 900, false));
    // A texture of the display's format must be possible in that mode.
    gfxh::SetFormatSupported(platform::gfx::Format::X8R8G8B8, false);
    EXPECT_FALSE(application.IsDisplayModeAvailable(1280, 720, true));
}

// ---------------------------------------------------------------------------------------------
// Start

TEST_F(ApplicationTest, InitMakesTheWindowAndTheUserFolders) {
    ASSERT_TRUE(CreateApplication());
    CApplication* application = GetApplication();
    ASSERT_NE(application, nullptr);
    platform::Window* window = application->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title(), "\xE4\xBD\x90\xE9\x9B\xB7\xE7\x88\xBE");  // the Big5 title as UTF-8
    EXPECT_EQ(window->ClassName(), kMainWindowClassName);
    EXPECT_EQ(window->GetShowState(), ShowState::Normal);

    // 1280 x 720 with the frame, centred on a 1920 x 1080 screen (a task bar at the bottom is
    // not taken off).
    const platform::FrameExtras extras = window->Extras();
    EXPECT_EQ(application->GetFrameExtras(), extras);
    // The drawing area keeps 1280 x 720 and the frame comes on top. With a frame 16 wide in all, w
    // would be 1296, the left edge (1920 - 1296) / 2 = 312 and the right edge 1608.
    const int w = 1280 + extras.Width();
    const int h = 720 + extras.Height();
    EXPECT_EQ(window->GetWindowRect(), (platform::WindowRect{(1920 - w) / 2, (1080 - h) / 2, (1920 - w) / 2 + w,
                                                             (1080 - h) / 2 + h}));
    EXPECT_EQ(window->ClientRect().Width(), 1280);

    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    EXPECT_EQ(folder, platform::DocumentsFolder() + "/VarnHolt/Zorel");
    // The start itself must have made the folders, as the path functions are asked only
    // afterwards.
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/TC_SAVEDATA"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/TC_TPERSON"));
    std::string officers;
    ASSERT_TRUE(GetRegisteredOfficerFolder(officers));
    EXPECT_EQ(officers, folder + "/TC_TPERSON");

    EXPECT_TRUE(application->HasInputSystem());
    EXPECT_TRUE(application->GetDeviceProbe().hardwareVertexProcessing);
    // A second call gives the result of the first start.
    EXPECT_TRUE(CreateApplication());
    EXPECT_EQ(GetApplication(), application);
}

TEST_F(ApplicationTest, ASecondStartEndsQuietlyWithZero) {
    // Takes the lock under the application's own name and so plays the running game within the
    // same process.
    platform::SingleInstance running;
    ASSERT_EQ(running.Acquire(kInstanceMutexName), platform::InstanceResult::First);

    EXPECT_FALSE(CreateApplication());
    // Tells this refusal from a failed start, since CreateApplication returns false for both.
    // DestroyApplication clears the mark, and AppMain below begins anew.
    EXPECT_TRUE(AnotherInstanceRuns());
    DestroyApplication();
    EXPECT_FALSE(AnotherInstanceRuns());

    ::testing::internal::CaptureStderr();
    // A failed start would give 1 and a line on standard error; a second start is no error and
    // gives neither.
    EXPECT_EQ(AppMain(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(running.TakeFrontRequest()) << "the running game was asked to come to the front";
}

TEST_F(ApplicationTest, WindowIsCentredBesideATaskBarAtTheLeft) {
    SetScreen(1920, 1080, {60, 0, 1920, 1080});
    CApplication application;
    ASSERT_TRUE(application.Init());
    const platform::FrameExtras extras = application.GetWindow()->Extras();
    const int w = 1280 + extras.Width();
    // Here the work area does count, as it begins at 60 and leaves 1860: with a window 1296 wide
    // the left edge would be 60 + 282 = 342.
    EXPECT_EQ(application.GetWindow()->GetWindowRect().left, 60 + (1860 - w) / 2);
}

TEST_F(ApplicationTest, ASecondInstanceIsRefusedAndBringsTheFirstToTheFront) {
    CApplication first;
    ASSERT_TRUE(first.Init());
    // Minimised first, so that the Normal state checked below can only come from the second
    // start's request.
    first.GetWindow()->Show(ShowState::Minimised);
    first.PumpMessages();

    CApplication second;
    EXPECT_FALSE(second.Init());
    EXPECT_EQ(second.GetWindow(), nullptr);

    // However long the request takes to come over the socket.
    while (platform::headless::FrontRequests(*first.GetWindow()) == 0) {
        first.PumpMessages();
        std::this_thread::yield();
    }
    EXPECT_EQ(platform::headless::FrontRequests(*first.GetWindow()), 1u);
    EXPECT_EQ(first.GetWindow()->GetShowState(), ShowState::Normal);

    // Once the first has ended, a new start runs.
    first.Shutdown();
    CApplication third;
    EXPECT_TRUE(third.Init());
}

// Each block ends its application's life before the next Init, so nothing held by one start can be
// the reason that another fails.
TEST_F(ApplicationTest, InitFailsWithoutAWindowOrADevice) {
    {
        platform::headless::WindowConfig config = platform::headless::GetWindowConfig();
        config.failCreate = true;
        platform::headless::SetWindowConfig(config);
        CApplication application;
        EXPECT_FALSE(application.Init());
        // Back to a window that can be made, otherwise the device cases below would fail for the
        // wrong reason.
        platform::headless::ResetWindowConfig();
    }
    {
        gfxh::SetFailure(gfxh::Failure::CreateDevice, true);
        CApplication application;
        EXPECT_FALSE(application.Init());
        gfxh::SetFailure(gfxh::Failure::CreateDevice, false);
    }
    {
        gfxh::SetFailure(gfxh::Failure::DisplayMode, true);
        CApplication application;
        EXPECT_FALSE(application.Init());
        gfxh::SetFailure(gfxh::Failure::DisplayMode, false);
    }
    {
        // Software vertex processing is enough.
        gfxh::SetFailure(gfxh::Failure::HardwareVertexProcessing, true);
        CApplication application;
        EXPECT_TRUE(application.Init());
        EXPECT_FALSE(application.GetDeviceProbe().hardwareVertexProcessing);
    }
}

// ---------------------------------------------------------------------------------------------
// The window procedure

TEST_F(ApplicationTest, MinimisingSilencesOnceAndRestoringBringsTheVolumesBack) {
    CApplication application;
    ASSERT_TRUE(application.Init());
    platform::Window& window = *application.GetWindow();

    window.Show(ShowState::Minimised);
    application.PumpMessages();
    // More messages and a repaint arrive while minimised. The sound must not be silenced again for
    // them, nor the volumes brought back.
    window.Post(UserMessage());
    window.Invalidate();
    application.PumpMessages();
    EXPECT_EQ(g_log.silenced, 1);
    EXPECT_EQ(g_log.volumesApplied, 0);
    EXPECT_TRUE(application.IsMuted());

    window.Show(ShowState::Normal);
    application.PumpMessages();
    // The same check after restoring: a later message does not apply the volumes a second time.
    window.Post(UserMessage());
    application.PumpMessages();
    EXPECT_EQ(g_log.silenced, 1);
    EXPECT_EQ(g_log.volumesApplied, 1);
    EXPECT_FALSE(application.IsMuted());
}

TEST_F(ApplicationTest, LosingTheActivationInFullScreenMinimises) {
    CApplication application;
    ASSERT_TRUE(application.Init());
    platform::Window& window = *application.GetWindow();

    // In a window nothing happens.
    platform::WindowFeed::Activated(window, false);
    application.PumpMessages();
    EXPECT_EQ(window.GetShowState(), ShowState::Normal);

    // Active again first, so that the next event is a real loss of activation. The mode is changed
    // in the record alone, without a device reset, which is enough for the handler.
    platform::WindowFeed::Activated(window, true);
    GetScreenSettings().screenMode = kScreenModeFull;
    platform::WindowFeed::Activated(window, false);
    application.PumpMessages();
    EXPECT_EQ(window.GetShowState(), ShowState::Minimised);
    // Minimising by this way silences the sound just as a direct Show does, and once only.
    EXPECT_EQ(g_log.silenced, 1);
}

TEST_F(ApplicationTest, CloseAsksTheQuitConfirmationAndNeverDestroys) {
    CApplication application;
    ASSERT_TRUE(application.Init());
    platform::Window& window = *application.GetWindow();

    platform::WindowFeed::CloseRequested(window);
    application.PumpMessages();
    EXPECT_EQ(g_log.quitConfirms, 1);
    EXPECT_FALSE(window.IsDestroyed());

    // While a close is not allowed (a film plays) the close item is grey and a close waits: it is
    // asked once, on the first frame on which closing is allowed again.
    g_log.closeAllowed = false;
    platform::WindowFeed::CloseRequested(window);
    application.PumpMessages();
    // The second pump shows that a waiting close is not asked merely because messages are handled
    // again.
    application.PumpMessages();
    EXPECT_EQ(g_log.quitConfirms, 1);
    EXPECT_FALSE(window.IsCloseEnabled());
    EXPECT_FALSE(window.IsDestroyed());

    g_log.closeAllowed = true;
    // Gives the pump a repaint to work on once closing is allowed; the close item is usable again
    // after it.
    window.Invalidate();
    application.PumpMessages();
    EXPECT_TRUE(window.IsCloseEnabled());
    EXPECT_EQ(g_log.quitConfirms, 2) << "the held close is asked";
    application.PumpMessages();
    EXPECT_EQ(g_log.quitConfirms, 2) << "once";
    // The frame step's one message a frame asks it as well.
    g_log.closeAllowed = false;
    platform::WindowFeed::CloseRequested(window);
    // Empties the queue while closing is held off: the close is taken out but waits. The single
    // call after the loop then has no new close to handle and still asks the held one.
    while (application.HandleOneMessage()) {
    }
    g_log.closeAllowed = true;
    (void)application.HandleOneMessage();
    EXPECT_EQ(g_log.quitConfirms, 3);

    // Once quit has been requested a close asks nothing more.
    ApplicationServices s = application_services::GetApplicationServices();
    s.isQuitRequested = [] { return true; };
    application_services::InstallApplicationServices(s);
    platform::WindowFeed::CloseRequested(window);
    application.PumpMessages();
    EXPECT_EQ(g_log.quitConfirms, 3);
    EXPECT_FALSE(window.IsDestroyed());
}

TEST_F(ApplicationTest, CursorFollowsTheFrameWhileTheMouseIsInside) {
    CApplication application;
    ASSERT_TRUE(application.Init());
    platform::Window& window = *application.GetWindow();
    g_log.cursorKind = 3;

    platform::WindowFeed::MouseMoved(window, 10, 10);
    application.PumpMessages();
    EXPECT_TRUE(application.IsMouseInside());
    EXPECT_EQ(window.CursorKind(), 0);  // the set-cursor came before the mouse was inside

    platform::WindowFeed::MouseMoved(window, 12, 10);
    application.PumpMessages();
    EXPECT_EQ(window.CursorKind(), 3);

    g_log.cursorKind = 6;  // keep
    // Kind 6 leaves the window's cursor alone, so the 3 from the move before stays.
    platform::WindowFeed::MouseMoved(window, 14, 10);
    application.PumpMessages();
    EXPECT_EQ(window.CursorKind(), 3);

    platform::WindowFeed::MouseLeft(window);
    application.PumpMessages();
    EXPECT_FALSE(application.IsMouseInside());
    // Outside the window the cursor goes to 0 even though the service still answers 6, so the
    // place of the mouse is looked at before the kind.
    application.UpdateCursor();
    EXPECT_EQ(window.CursorKind(), 0);
}

// ---------------------------------------------------------------------------------------------
// Screen-mode changes

TEST_F(ApplicationTest, ResetDeviceTellsTheStageAroundTheReset) {
    ASSERT_TRUE(CreateApplication());
    CApplication& application = *GetApplication();
    ASSERT_TRUE(application.ResetDevice());
    // The stage hears of the loss before the device is reset, and the views are refreshed before
    // the stage and the unit models are told that it is back.
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"stage lost", "device reset", "views", "stage reset",
                                                     "unit models reset"}));
    EXPECT_EQ(g_log.resets.back(), (std::vector<int>{1280, 720, 1}));
    // A reset that the application makes itself leaves no reported reset pending, unlike one that
    // arrives through OnDeviceReset.
    EXPECT_FALSE(application.GetResolver().IsResetDone());

    // A failed reset stops before anything is rebuilt.
    g_log.calls.clear();
    g_log.resetSucceeds = false;
    EXPECT_FALSE(application.ResetDevice());
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"stage lost", "device reset"}));
}

TEST_F(ApplicationTest, FailedStartResetFallsBackToA1280x720Window) {
    {
        // Stored before CreateApplication, since the start reads the key and takes full screen
        // from it.
        platform::SettingsStore store = OpenKey();
        ASSERT_TRUE(store.SetNumber("SCREEN_W", 1920));
        ASSERT_TRUE(store.SetNumber("SCREEN_H", 1080));
        ASSERT_TRUE(store.SetNumber("SCREEN_MODE", 1));
    }
    ASSERT_TRUE(CreateApplication());
    CApplication& application = *GetApplication();
    ASSERT_EQ(GetScreenSettings().screenMode, kScreenModeFull);
    // Stays false for the fallback too, so the test also shows that a second failure brings no
    // third attempt.
    g_log.resetSucceeds = false;
    ApplyScreenSettings();

    // An ASSERT, because the two entries are indexed next: first the full-screen reset as
    // configured, then the 1280 x 720 window.
    ASSERT_EQ(g_log.resets.size(), 2u);
    EXPECT_EQ(g_log.resets[0], (std::vector<int>{1920, 1080, 0}));
    EXPECT_EQ(g_log.resets[1], (std::vector<int>{1280, 720, 1}));
    const ScreenSettings& s = GetScreenSettings();
    EXPECT_EQ(s.screenMode, kScreenModeWindow);
    EXPECT_EQ(s.configuredWidth, 1280);
    EXPECT_EQ(s.height, 720);
    // Back in a framed window of that size.
    platform::Window& window = *application.GetWindow();
    EXPECT_EQ(window.Style(), platform::kWindowStyleFramed);
    EXPECT_EQ(window.ClientRect().Width(), 1280);
    EXPECT_EQ(window.ClientRect().Height(), 720);
}

TEST_F(ApplicationTest, FullScreenStyleAndBackToTheWindow) {
    CApplication application;
    ASSERT_TRUE(application.Init());
    platform::Window& window = *application.GetWindow();
    // The place Init chose, kept to compare with after the round trip through full screen.
    const platform::WindowRect windowed = window.GetWindowRect();

    GetScreenSettings().screenMode = kScreenModeFull;
    ASSERT_TRUE(application.ResetDevice());
    EXPECT_NE(window.Style() & platform::kWindowStylePopup, 0u);
    // ResetDevice has already changed the style; this call puts the window at the screen's corner,
    // at exactly 1280 x 720 without a frame.
    application.ApplyWindowMode();
    EXPECT_EQ(window.GetWindowRect(), (platform::WindowRect{0, 0, 1280, 720}));

    GetScreenSettings().screenMode = kScreenModeWindow;
    // On the way back ResetDevice alone restores both the frame and the old rectangle;
    // ApplyWindowMode is not called here.
    ASSERT_TRUE(application.ResetDevice());
    EXPECT_EQ(window.Style(), platform::kWindowStyleFramed);
    EXPECT_EQ(window.GetWindowRect(), windowed);
}

TEST_F(ApplicationTest, PendingScreenModeRunsOnceAfterAReportedReset) {
    CApplication application;
    ASSERT_TRUE(application.Init());
    // Plays a reset reported from outside ResetDevice: the stage and the unit models are told, but
    // the log shows neither a loss nor a device reset of the application's own.
    application.GetResolver().OnDeviceReset(nullptr);
    EXPECT_TRUE(application.GetResolver().IsResetDone());
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"stage reset", "unit models reset"}));
    // Takes the mark back, so a later call finds no reported reset to act on.
    application.ApplyPendingScreenMode();
    EXPECT_FALSE(application.GetResolver().IsResetDone());
}

}  // namespace
