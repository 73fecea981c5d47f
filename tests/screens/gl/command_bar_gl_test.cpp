// The main command bar over the strategic map as a player sees it, on SDL's offscreen driver: the
// tour's scripted player starts a plain new game; on the map's first pass the player's city is
// put in focus close up with an offer in its market plate. The presented frame (land, cities,
// roads, armies, the header, the system buttons, the bar's city buttons and the plate), sampled
// on a grid over the whole screen, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a
// mismatch the frame is written beside the test's output). Then a click on a place button opens its
// menu and a right click closes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "app/static_init.h"
#include "data/environment.h"
#include "data/game.h"
#include "platform/backend.h"
#include "march/target_func.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "stage/camera/map_focus.h"
#include "text/message_manager.h"
#include "platform/process.h"
#include "screens/strategy_screen.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/png_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"


namespace zorel::test::command_bar_scene {
namespace {

namespace fs = std::filesystem;
using zorel::probes::SPictureProbe;

constexpr int kCbFrameLimit = 20000;
constexpr int kCbSettleFrames = 40;
constexpr int kCbMenuFrames = 120;
// The grid over the whole screen and its tolerance.
constexpr int kCbGridColumns = 32;
constexpr int kCbGridRows = 18;
constexpr int kCbGridTolerance = 8;
constexpr std::uint32_t kCbOfferMessage = 13378;

struct CbScene {
    bool onMap = false;
    bool done = false;
    bool capture = false;
    bool captured = false;
    mapgl::MapFrame frame;
    std::string seen;
    std::string reference;
    int off = -1;
    std::string picture;
    int cityButtons = 0;
    bool plateShown = false;
    std::string plateMiss;
    int clickedId = -1;
    int frames = 0;
    bool menuRan = false;
    bool menuEnded = false;
    std::string failure;
};
CbScene g_cb;

void CbBeforePresent() {
    if (!g_cb.capture) return;
    g_cb.capture = false;
    g_cb.captured = tour::ReadPresentedFrame(&g_cb.frame.pixels, &g_cb.frame.width, &g_cb.frame.height);
}

// The player's city in focus, close up, with an officer's offer in the market's plate.
bool CbLookAtTheBar() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    const int city = player->GetPresentCityId();
    (void)GetMapFocus().FocusCity(city, 0);
    screen.SetFocusCity(city);
    // Close enough for the city's buildings, far enough for the land, roads and armies around it.
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) place->GetWorldPosition(&cx, &cy, &cz);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(2), 0.0);
    CBtnMainCmdBase& bar = screen.m_MainCmdWin;
    SNinmujouSerifuInfo& plate = bar.records[0];
    plate.active = 1;
    plate.officer = GetPlayerBushouId();
    plate.startDay = GetGameData().GetDayCount();
    plate.endDay = plate.startDay + 30;
    GetMessageManager().ClearArgs();
    GetMessageManager().SetBushouArgs(plate.officer, -1, -1, -1, -1);
    const char* text = GetMessage(kCbOfferMessage);
    plate.text.fill('\0');
    if (text != nullptr) std::snprintf(plate.text.data(), plate.text.size(), "%s", text);
    for (int i = 0; i < kCbSettleFrames; ++i)
        if (RunFrame() != 0) return false;
    g_cb.captured = false;
    g_cb.capture = true;
    if (RunFrame() != 0 || !g_cb.captured) return false;
    g_cb.cityButtons = bar.CountVisibleCityButtons();
    const CMainNinmujouSerifuPlate& shown = bar.plates[0];
    g_cb.plateShown = shown.IsVisible();
    if (g_cb.plateShown) {
        SPictureProbe probe{g_cb.frame.pixels, static_cast<int>(g_cb.frame.width), static_cast<int>(g_cb.frame.height), {}};
        const SViewRect r = shown.GetAbsoluteRect();
        probe.ExpectMarks("speech plate text", SViewRect{r.x + 64, r.y + 10, 200, 40}, r.x + 272, 4);
        g_cb.plateMiss = probe.misses;
    }
    const SViewRect whole{0, 0, static_cast<int>(g_cb.frame.width), static_cast<int>(g_cb.frame.height)};
    const mapgl::ReferenceCheck check = mapgl::CheckAgainstReference(
        "command_bar_scene", mapgl::GridOf(g_cb.frame, whole, kCbGridColumns, kCbGridRows), kCbGridTolerance);
    g_cb.seen = check.seen;
    g_cb.reference = check.reference;
    g_cb.off = check.off;
    const char* keep = std::getenv("ZOREL_COMMAND_BAR_PICTURE");
    if (g_cb.off != 0 || !g_cb.plateMiss.empty() || keep != nullptr) {
        const std::string name = keep != nullptr ? std::string(keep) : fs::absolute("command_bar_scene.png").string();
        g_cb.picture = databuild::WritePng(name, g_cb.frame.width, g_cb.frame.height, g_cb.frame.pixels) ? name : "(not written)";
    }
    return true;
}

// A click on the first shown place button opens its menu (its button is highlighted while the
// menu runs); a right click closes it again.
void CbQueueTheClick() {
    CBtnMainCmdBase& bar = GetStrategyWinMgr().m_MainCmdWin;
    const CCityCmdButton* button = nullptr;
    for (int id : {cmdid::kCityStreets, cmdid::kCityGate, cmdid::kCityOffice}) {
        if (bar.CityButton(id).IsVisible() && bar.CityButton(id).IsEnabled()) {
            button = &bar.CityButton(id);
            break;
        }
    }
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    if (button == nullptr) {
        g_cb.failure = "no place button is shown";
        g_cb.done = true;
        RequestQuit();
        return;
    }
    g_cb.clickedId = button->GetId();
    const SViewRect r = button->GetAbsoluteRect();
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
    player.Queue([button] {
        if (button->forcedHover == 0 && ++g_cb.frames <= kCbMenuFrames) return false;
        g_cb.frames = 0;
        g_cb.menuRan = button->forcedHover != 0;
        return true;
    });
    player.QueueFrames(10);
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2 + 200, 1);
    player.Queue([button] {
        if (button->forcedHover != 0 && ++g_cb.frames <= kCbMenuFrames) return false;
        g_cb.menuEnded = button->forcedHover == 0;
        g_cb.done = true;
        RequestQuit();
        return true;
    });
}

void CbAfterPass() {
    if (g_cb.onMap) return;
    g_cb.onMap = true;
    if (!CbLookAtTheBar()) {
        g_cb.failure = "the bar's frame was not read";
        g_cb.done = true;
        RequestQuit();
        return;
    }
    CbQueueTheClick();
}

void CbCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCbFrameLimit || g_cb.done) return;
    g_cb.failure = "the scene did not come to its end";
    g_cb.done = true;
    RequestQuit();
}

class CommandBarGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string home = fs::absolute("command_bar_home").string();
        std::error_code error;
        fs::remove_all(home, error);
        tour::UseHomeFolders(home);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_cb = CbScene{};
        ASSERT_TRUE(SetSetupScenario(0));
        ASSERT_TRUE(SetNewGameKey(7));
        script_ = PlainNewGameScript();
        SetNewGameSetupScript(&script_);
        InstallYesNoBoxDouble([](const char*) { return true; });
        static const SMessageWinDouble readsOn{nullptr, [] { return true; }};
        InstallMessageWinDouble(&readsOn);
        InstallHelpOnceDouble([](int) {});
        StrategyLoopSettings& loop = GetStrategyLoopSettings();
        saved_ = loop;
        // The map's passes run (the bar's scene is set up on the first).
        loop.runClockAtSpeed = 2;
        loop.resumePausedClock = false;
        loop.afterPass = &CbAfterPass;
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
        tour::GetScriptedPlayer().Install(
            &CbCheckFrameLimit, [] { (void)tour::GetScriptedPlayer().AnswerOpening(kStartChoiceNewGame); },
            &CbBeforePresent);
    }
    void TearDown() override {
        tour::GetScriptedPlayer().Uninstall();
        GetStrategyLoopSettings() = saved_;
        InstallYesNoBoxDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        InstallHelpOnceDouble(nullptr);
        SetNewGameSetupScript(nullptr);
        ResetNewGameSetup();
        if (started_) platform::ShutDown();
        SetDataArchiveFolder(".");
    }
    NewGameSetupScript script_;
    StrategyLoopSettings saved_;
    bool started_ = false;
};

TEST_F(CommandBarGlTest, TheBarFloatsOverThePlayersCityAndAClickOpensAPlaceMenu) {
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        (void)AppMain();
    }
    ASSERT_TRUE(g_cb.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_cb.failure.empty()) << g_cb.failure << " (frame in " << g_cb.picture << ")";
    EXPECT_GT(g_cb.cityButtons, 0) << "no city button floats over the city";
    EXPECT_TRUE(g_cb.plateShown) << "the speech plate is not shown";
    EXPECT_EQ(g_cb.plateMiss, "") << "the frame in " << g_cb.picture;
    EXPECT_EQ(g_cb.off, 0) << g_cb.off << " cells of the screen off the reference in " << g_cb.picture
                           << "; the grid seen:\n"
                           << g_cb.seen;
    EXPECT_TRUE(g_cb.menuRan) << "the click on " << g_cb.clickedId << " opened no menu";
    EXPECT_TRUE(g_cb.menuEnded) << "the right click did not close the menu";
}

}  // namespace
}  // namespace zorel::test::command_bar_scene
