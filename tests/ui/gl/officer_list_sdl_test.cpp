// The officer list as the player sees it, on the sdl back end under SDL's offscreen video driver
// with the demo data: the window's plate, the tab strip, the header's column buttons, the 13 lines
// with the officers' names and the scroll bar; clicks on a column header re-sort the lines, and the
// mouse over a line hovers it. The help list over the same start: its tabs, a read topic's title
// and the unread markers. And a new game from the start menu to the officer it plays, through the
// officer list the set-up opens, clicked through SDL's events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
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
#include "data/game.h"
#include "lists/bushou_list.h"
#include "lists/help_list.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/window.h"
#include "app/game_steps.h"
#include "setup/new_game_setup.h"
#include "setup/setup_frame.h"
#include "setup/start_menu.h"
#include "tests/rules/test_world.h"
#include "tests/setup/officer_choice_path.h"
#include "tests/support/golden_file.h"
#include "ui/system/yes_no_box.h"
#include "tests/ui/gl/presented_frame.h"
#include "tests/ui/gl/sdl_game_start.h"
#include "tools/tour/list_probes.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;

using ListPictureProbe = std::function<void(zorel::probes::SPictureProbe&)>;

struct OfficerListFrameCheck {
    ListPictureProbe probe;
    int wait = -1;
    bool probed = false;
    std::string misses;
    std::string picture;
};
OfficerListFrameCheck g_officerListCheck;

void WatchOfficerListFrame() {
    if (g_officerListCheck.wait < 0 || g_officerListCheck.probed || g_officerListCheck.wait-- > 0) return;
    g_officerListCheck.probed = true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (device == nullptr || !tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height)) {
        g_officerListCheck.misses = "the frame cannot be read back";
        return;
    }
    zorel::probes::SPictureProbe probe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    g_officerListCheck.probe(probe);
    g_officerListCheck.misses = probe.misses;
    const char* keep = std::getenv("ZOREL_OFFICER_LIST_PICTURE");
    if (g_officerListCheck.misses.empty() && keep == nullptr) return;
    g_officerListCheck.picture =
        keep != nullptr ? std::string(keep)
                        : (fs::temp_directory_path() / ("zorel_officer_list_" + std::to_string(::getpid()) + ".png")).string();
    if (!zorel::test::WritePresentedFrame(g_officerListCheck.picture)) g_officerListCheck.picture = "(not written)";
}

class OfficerListSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        home_ = fs::temp_directory_path() / ("zorel_officer_list_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        ResetScreenSettings();
        const zorel::test::SdlGameStart start = zorel::test::StartSdlGameWindow();
        if (start == zorel::test::SdlGameStart::kNoWindow) GTEST_SKIP() << "the video driver gives no window here";
        ASSERT_EQ(start, zorel::test::SdlGameStart::kStarted);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        ASSERT_TRUE(InitGame()) << GetInitGameFailure() << ": " << GetDataArchiveFailure();
        ScreenSettings& s = GetScreenSettings();
        s.configuredWidth = s.width = 1280;
        s.configuredHeight = s.height = 720;
        s.screenMode = kScreenModeWindow;
        ApplyScreenSettings();
        ASSERT_EQ(PushFrame(&frame_), 0);
        started_ = true;
        // The mouse reaches the game through its window's messages, each frame taking every one.
        platform::WindowFeed::Activated(*GetApplication()->GetWindow(), true);
        frame_services::FrameServices services = frame_services::GetFrameServices();
        savedServices_ = services;
        services.handleOneWindowMessage = [] {
            while (GetApplication()->HandleOneMessage()) {
            }
        };
        frame_services::InstallFrameServices(services);
    }
    void TearDown() override {
        if (started_) frame_services::InstallFrameServices(savedServices_);
        if (started_) {
            frame_.layers.Clear();
            PopFrame(&frame_);
            ShutdownGame();
        }
        SetDataArchiveFolder(".");
        zorel::test::StopSdlGameWindow();
        ResetScreenSettings();
        platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
    static void Probe(const CIchiranListBase& list) {
        Probe([&list](zorel::probes::SPictureProbe& probe) { zorel::probes::ProbeIchiranList(list, probe); });
    }
    static void Probe(ListPictureProbe check) {
        g_officerListCheck = OfficerListFrameCheck{};
        g_officerListCheck.probe = std::move(check);
        g_officerListCheck.wait = 2;
        {
            zorel::test::PresentWatch watch(&WatchOfficerListFrame);
            for (int i = 0; i < 40 && !g_officerListCheck.probed; ++i) {
                GetWindowLayers().UpdateMouse();
                (void)RunFrame();
            }
        }
        EXPECT_TRUE(g_officerListCheck.probed) << "no frame was presented";
        EXPECT_EQ(g_officerListCheck.misses, "") << "the frame in " << g_officerListCheck.picture;
        g_officerListCheck = OfficerListFrameCheck{};
    }

    CStaticObjectsScope staticObjects_;
    frame_services::FrameServices savedServices_;
    fs::path home_;
    CPlainFrame frame_;
    bool started_ = false;
};

TEST_F(OfficerListSdlTest, TheListShowsItsLinesHeaderAndBarAndAHeaderClickReSorts) {
    zorel::test::TestWorld world;
    world.BuildStandardScenario();
    std::vector<CBushou*> officers;
    for (int id = 0; id < 30; ++id) {
        CBushou& o = world.Officer(id);
        o.condition = 0;
        officers.push_back(&o);
    }
    CIchiranBushouList list;
    list.Open();
    list.Setup(officers, kIchiranModeSingle, -1);
    Probe(list);
    // A click on the force column's header sorts by it, a second one turns the order.
    std::vector<CBushou*> before;
    list.GetRowRecords(&before);
    std::vector<std::vector<CBushou*>> orders;
    for (int click = 0; click < 2; ++click) {
        GetWindowLayers().activated = &list.columnButtons[1];
        list.columnButtons[1].Click();
        GetWindowLayers().activated = nullptr;
        orders.emplace_back();
        list.GetRowRecords(&orders.back());
    }
    EXPECT_EQ(list.sortColumn, list.visibleColumnIds[1]);
    EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), orders[1].begin(), orders[1].end()));
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_EQ(list.lineObjects[0].row.record, orders[1].front());
    Probe(list);
    // The mouse over the first line hovers it, and the list still shows whole.
    const SViewRect first = list.lineObjects[0].GetAbsoluteRect();
    ASSERT_TRUE(platform::sdl::PushMouseMotion(first.x + 300, first.y + 16));
    Probe(list);
    EXPECT_TRUE(list.lineObjects[0].IsHovered());
    EXPECT_EQ(list.lineObjects[0].DrawState(), 1);
    list.Close();
}

// The help list: its plate, its six tabs, a read topic's title and the unread marker on the
// topics not yet read, where the read one shows the bare line.
TEST_F(OfficerListSdlTest, TheHelpListShowsItsTabsTitlesAndTheUnreadMarker) {
    GetEnvironment().playConfig.fill(0);
    MarkHelpTopicSeen(0);
    CHelpIchiranList list;
    list.Open();
    list.Setup();
    ASSERT_EQ(list.tab.GetTabCount(), kHelpListTabCount);
    Probe([&list](zorel::probes::SPictureProbe& probe) { zorel::probes::ProbeHelpList(list, probe); });
    EXPECT_FALSE(list.lineObjects[0].unreadShown);
    EXPECT_TRUE(list.lineObjects[1].unreadShown);
    list.Close();
}

// The player's mouse on the screen: a click moves onto the control, waits until it lights up
// under the pointer, then presses and releases, a few frames apart.
struct OfficerChoiceMouse {
    const CCmnControl* target = nullptr;
    int x = 0;
    int y = 0;
    int phase = -1;
    int waited = 0;
    void ClickOn(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        x = r.x + r.width / 2;
        y = r.y + r.height / 2;
        target = &control;
        phase = 0;
        waited = 0;
    }
    void Step() {
        if (phase == 0) (void)platform::sdl::PushMouseMotion(x, y);
        if (phase == 2 && GetWindowLayers().hovered != target) {
            if (++waited > 600) phase = -1;
            return;
        }
        if (phase == 2) (void)platform::sdl::PushMouseButton(0, true, x, y);
        if (phase == 4) (void)platform::sdl::PushMouseButton(0, false, x, y);
        phase = phase >= 6 ? -1 : phase + 1;
    }
};

struct OfficerChoiceWalk {
    zorel::test::OfficerChoicePath* path = nullptr;
    OfficerChoiceMouse mouse;
    const CCmnControl* afterProbe = nullptr;
    int frames = 0;
    std::vector<std::string> misses;
};
OfficerChoiceWalk g_officerChoice;

// Once per frame: the mouse's click under way, else the picture of a list that stands open is
// probed before the click the walk asks for next.
void StepOfficerChoice() {
    OfficerChoiceWalk& walk = g_officerChoice;
    if (++walk.frames > 20000) {
        frame_services::RequestQuit();
        return;
    }
    if (walk.mouse.phase >= 0) {
        walk.mouse.Step();
        return;
    }
    if (g_officerListCheck.wait >= 0) {
        if (!g_officerListCheck.probed) return;
        if (!g_officerListCheck.misses.empty())
            walk.misses.push_back(g_officerListCheck.misses + " in " + g_officerListCheck.picture);
        g_officerListCheck = OfficerListFrameCheck{};
    }
    if (walk.afterProbe != nullptr) {
        walk.mouse.ClickOn(*walk.afterProbe);
        walk.afterProbe = nullptr;
        return;
    }
    const CCmnControl* next = walk.path->Next();
    if (next == nullptr) return;
    const CIchiranBushouList* list = zorel::test::OfficerChoicePath::OpenList();
    if (list == nullptr) {
        walk.mouse.ClickOn(*next);
        return;
    }
    g_officerListCheck = OfficerListFrameCheck{};
    g_officerListCheck.probe = [list](zorel::probes::SPictureProbe& probe) { zorel::probes::ProbeIchiranList(*list, probe); };
    g_officerListCheck.wait = 2;
    walk.afterProbe = next;
}

// The start menu's answers given in the case under way: a new game once, then the end.
int g_officerChoiceMenus = 0;

int OfficerChoiceStartMenu() { return g_officerChoiceMenus++ == 0 ? kStartChoiceNewGame : kStartChoiceEnded; }

// The start menu's new game reaches the player selection; its button opens the officer list on
// the demo data (13 lines, tabs, header and bar in the presented frame); a click on a header
// sorts it (the frame probed again) and a click on the first line gives the officer played. The
// headless flow test walks the same way to the same rows and officer (one golden file).
TEST_F(OfficerListSdlTest, ANewGameOpensTheListAndItsClicksChooseTheOfficer) {
    zorel::test::OfficerChoicePath path;
    g_officerChoice = OfficerChoiceWalk{};
    g_officerChoice.path = &path;
    frame_services::FrameServices services = frame_services::GetFrameServices();
    services.updateSound = &StepOfficerChoice;
    frame_services::InstallFrameServices(services);
    const YesNoBoxDouble savedYesNo = GetYesNoBoxDouble();
    InstallYesNoBoxDouble([](const char*) { return true; });
    g_officerChoiceMenus = 0;
    SetStartMenuScript(&OfficerChoiceStartMenu);
    SetNewGameSetupScript(&path.script);
    TitlePending = false;
    {
        zorel::test::PresentWatch watch(&WatchOfficerListFrame);
        CSetupFlow flow;
        flow.Run();
    }
    frame_services::ClearQuitRequest();
    SetNewGameSetupScript(nullptr);
    SetStartMenuScript(nullptr);
    InstallYesNoBoxDouble(savedYesNo);
    const std::vector<std::string> misses = g_officerChoice.misses;
    g_officerChoice = OfficerChoiceWalk{};
    ASSERT_EQ(path.step, zorel::test::OfficerChoicePath::kChosen) << "the walk stopped at the list's step " << path.step;
    EXPECT_EQ(path.lines, kIchiranLineCount);
    EXPECT_NE(path.opened, path.sorted) << "the header's click sorted the rows";
    for (const std::string& miss : misses) ADD_FAILURE() << "the list's frame: " << miss;
    zorel::test::ExpectMatchesGolden(path.Seen(), zorel::test::OfficerChoicePath::kGolden);
}

}  // namespace
