// The header over the strategic map as a player sees it, on SDL's offscreen driver: the tour's
// scripted player starts a plain new game and the clock runs at its top speed. On the map's first
// pass the header with its clock, sampled on a grid over the header's rectangle of the presented
// frame, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the frame is
// written beside the test's output). Then, while the hours run, the player clicks the clock's
// button: the clock holds, the game pauses, and its hours stand still while frames go on.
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
#include "platform/process.h"
#include "screens/strategy_screen.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/png_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test::header_scene {
namespace {

namespace fs = std::filesystem;
using zorel::probes::SPictureProbe;

constexpr int kHsFrameLimit = 20000;
constexpr int kHsSettleFrames = 30;
// Frames the click on the clock is given to hold it, and the frames it must then stand still.
constexpr int kHsClickFrames = 60;
constexpr int kHsHeldFrames = 180;
// The grid over the header band (the clock below it included) and its tolerance.
constexpr int kHsGridColumns = 24;
constexpr int kHsGridRows = 6;
constexpr int kHsGridTolerance = 8;
constexpr int kHsBandWidth = 760;
constexpr int kHsBandHeight = 110;

struct HsFrame {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct HsScene {
    bool onMap = false;
    bool done = false;
    bool capture = false;
    bool captured = false;
    HsFrame frame;
    std::string seen;
    std::string reference;
    int off = -1;
    std::string picture;
    // Frames counted by the step of the scene under way.
    int frames = 0;
    bool running = false;
    bool clicked = false;
    bool held = false;
    bool loopPaused = false;
    bool hoursStood = false;
    int hourBefore = -1;
    int hourAfter = -1;
    std::string failure;
};
HsScene g_hs;

std::string HsKeepFrame(const HsFrame& frame, const std::string& name) {
    const std::string path = fs::absolute(name + ".png").string();
    return databuild::WritePng(path, frame.width, frame.height, frame.pixels) ? path : "(not written)";
}

void HsBeforePresent() {
    if (!g_hs.capture) return;
    g_hs.capture = false;
    g_hs.captured = tour::ReadPresentedFrame(&g_hs.frame.pixels, &g_hs.frame.width, &g_hs.frame.height);
}

// The header band's grid: cells sampled at their centres over the band at the header's corner.
std::string HsGridOf(const HsFrame& frame, int left, int top) {
    const SPictureProbe probe{frame.pixels, static_cast<int>(frame.width), static_cast<int>(frame.height), {}};
    std::string text;
    char cell[8];
    for (int row = 0; row < kHsGridRows; ++row) {
        for (int column = 0; column < kHsGridColumns; ++column) {
            const int x = left + (2 * column + 1) * kHsBandWidth / (2 * kHsGridColumns);
            const int y = top + (2 * row + 1) * kHsBandHeight / (2 * kHsGridRows);
            std::snprintf(cell, sizeof cell, "%06x", probe.At(x, y) & 0xFFFFFFu);
            if (column > 0) text += ' ';
            text += cell;
        }
        text += '\n';
    }
    return text;
}

int HsCellsOff(const std::string& seen, const std::string& reference) {
    std::istringstream a(seen);
    std::istringstream b(reference);
    std::vector<std::uint32_t> x;
    std::vector<std::uint32_t> y;
    for (std::string word; a >> word;) x.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    for (std::string word; b >> word;) y.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    if (x.size() != y.size()) return static_cast<int>(std::max(x.size(), y.size()));
    int off = 0;
    for (std::size_t i = 0; i < x.size(); ++i) off += SPictureProbe::Distance(x[i], y[i]) > kHsGridTolerance ? 1 : 0;
    return off;
}

// The header over the land at zoom 3, against its reference.
bool HsLookAtHeader() {
    GetStage().cameraCtrl.MoveToNow(
        vhgl::S_VECTOR4{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f},
        GetZoomLevelDistance(3), 0.0);
    for (int i = 0; i < kHsSettleFrames; ++i)
        if (RunFrame() != 0) return false;
    g_hs.captured = false;
    g_hs.capture = true;
    if (RunFrame() != 0 || !g_hs.captured) return false;
    const SViewRect header = GetStrategyWinMgr().m_HeaderWin.GetAbsoluteRect();
    g_hs.seen = HsGridOf(g_hs.frame, header.x, header.y);
    const std::string path = DemoFolder() + "/../tests/screens/gl/header_scene.txt";
    if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1")
        std::ofstream(path) << g_hs.seen;
    std::stringstream reference;
    reference << std::ifstream(path).rdbuf();
    g_hs.reference = reference.str();
    g_hs.off = HsCellsOff(g_hs.seen, g_hs.reference);
    if (g_hs.off != 0) g_hs.picture = HsKeepFrame(g_hs.frame, "header_scene");
    return true;
}

// The clock's time as one count.
int HsClockTime() {
    const GameStateBlock& clock = GetGameData().state;
    return (clock.dayCount * 24 + clock.hour) * 1000 + clock.tick;
}

// Queued on the scripted player, so that the strategy loop runs the clock between its frames: the
// clock runs a while, the player clicks its button, the game holds, and the hours stand still.
void HsQueueTheClick() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        if (g_hs.frames == 0) g_hs.hourBefore = HsClockTime();
        if (++g_hs.frames < kHsSettleFrames) return false;
        g_hs.frames = 0;
        g_hs.running = StrategyLoopMode == kLoopRun && HsClockTime() != g_hs.hourBefore;
        return true;
    });
    const SViewRect r = GetStrategyWinMgr().m_HeaderWin.timeControl.button.GetAbsoluteRect();
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
    player.Queue([] {
        if (StrategyLoopMode != kLoopPaused && ++g_hs.frames <= kHsClickFrames) return false;
        g_hs.frames = 0;
        g_hs.clicked = true;
        g_hs.loopPaused = StrategyLoopMode == kLoopPaused;
        g_hs.held = GetStrategyWinMgr().m_HeaderWin.IsClockPaused();
        g_hs.hourBefore = HsClockTime();
        return true;
    });
    player.Queue([] {
        if (++g_hs.frames < kHsHeldFrames) return false;
        g_hs.hourAfter = HsClockTime();
        g_hs.hoursStood = g_hs.hourAfter == g_hs.hourBefore && StrategyLoopMode == kLoopPaused;
        g_hs.done = true;
        RequestQuit();
        return true;
    });
}

void HsAfterPass() {
    if (g_hs.onMap) return;
    g_hs.onMap = true;
    if (!HsLookAtHeader()) {
        g_hs.failure = "the header's frame was not read";
        g_hs.done = true;
        RequestQuit();
        return;
    }
    HsQueueTheClick();
}

void HsCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kHsFrameLimit || g_hs.done) return;
    g_hs.failure = "the scene did not come to its end";
    g_hs.done = true;
    RequestQuit();
}

class HeaderSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string home = fs::absolute("header_scene_home").string();
        std::error_code error;
        fs::remove_all(home, error);
        tour::UseHomeFolders(home);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_hs = HsScene{};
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
        // The clock runs on the map; a clock the player holds stays held.
        loop.runClockAtSpeed = 2;
        loop.resumePausedClock = false;
        loop.afterPass = &HsAfterPass;
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
        tour::GetScriptedPlayer().Install(
            &HsCheckFrameLimit, [] { (void)tour::GetScriptedPlayer().AnswerOpening(kStartChoiceNewGame); },
            &HsBeforePresent);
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

TEST_F(HeaderSceneGlTest, TheHeaderShowsItsClockAndTheClockHoldsTheHours) {
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        (void)AppMain();
    }
    ASSERT_TRUE(g_hs.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_hs.failure.empty()) << g_hs.failure;
    EXPECT_EQ(g_hs.off, 0) << g_hs.off << " cells of the header off the reference in " << g_hs.picture
                           << "; the grid seen:\n"
                           << g_hs.seen;
    EXPECT_TRUE(g_hs.running) << "the clock did not run on the map";
    EXPECT_TRUE(g_hs.clicked) << "the click on the clock was not played";
    EXPECT_TRUE(g_hs.held) << "the click on the clock's button does not hold the clock";
    EXPECT_TRUE(g_hs.loopPaused) << "the held clock does not pause the game";
    EXPECT_TRUE(g_hs.hoursStood) << "the hours went on from " << g_hs.hourBefore << " to " << g_hs.hourAfter;
}

}  // namespace
}  // namespace zorel::test::header_scene
