// The header over the strategic map as a player sees it, on SDL's offscreen driver: the tour's
// scripted player starts a plain new game and the clock runs at its top speed. On the map's first
// pass the header with its clock, sampled on a grid over the header's rectangle of the presented
// frame, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the frame is
// written beside the test's output). Then, while the hours run, the player clicks the clock's
// button: the clock holds, the game pauses, and its hours stand still while frames go on.
// Beside it, a new game's clock as the game leaves it, stopped: its stopped sign on the frame, a
// speed chosen while it stands, and the click that starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::header_scene {
namespace {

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

struct HsScene {
    bool onMap = false;
    bool done = false;
    mapgl::ReferenceCheck header;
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

// The header over the land at zoom 3, against its reference.
bool HsLookAtHeader() {
    GetStage().cameraCtrl.MoveToNow(
        vhgl::S_VECTOR4{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f},
        GetZoomLevelDistance(3), 0.0);
    if (!mapgl::ReadFrameAfter(kHsSettleFrames)) return false;
    const SViewRect header = GetStrategyWinMgr().m_HeaderWin.GetAbsoluteRect();
    const SViewRect band{header.x, header.y, kHsBandWidth, kHsBandHeight};
    g_hs.header = mapgl::CheckAgainstReference(
        "header_scene", mapgl::GridOf(mapgl::ShownFrame(), band, kHsGridColumns, kHsGridRows), kHsGridTolerance);
    if (g_hs.header.off != 0 || mapgl::WritingReferences()) g_hs.picture = mapgl::KeepFrame(mapgl::ShownFrame(), "header_scene");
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
        g_hs = HsScene{};
        mapgl::MapGameOptions options;
        options.home = "header_scene_home";
        // The clock runs on the map; a clock the player holds stays held.
        options.clockSpeed = 2;
        options.resumePausedClock = false;
        options.afterPass = &HsAfterPass;
        options.everyFrame = &HsCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(HeaderSceneGlTest, TheHeaderShowsItsClockAndTheClockHoldsTheHours) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_hs.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_hs.failure.empty()) << g_hs.failure;
    EXPECT_EQ(g_hs.header.off, 0) << g_hs.header.off << " cells of the header off the reference in " << g_hs.picture
                                  << "; the grid seen:\n"
                                  << g_hs.header.seen;
    EXPECT_TRUE(g_hs.running) << "the clock did not run on the map";
    EXPECT_TRUE(g_hs.clicked) << "the click on the clock was not played";
    EXPECT_TRUE(g_hs.held) << "the click on the clock's button does not hold the clock";
    EXPECT_TRUE(g_hs.loopPaused) << "the held clock does not pause the game";
    EXPECT_TRUE(g_hs.hoursStood) << "the hours went on from " << g_hs.hourBefore << " to " << g_hs.hourAfter;
}

// The clock as a new game starts it: stopped. Its speed image on the presented frame is the
// stopped sign, which is ink right through its middle (the pause sign's two bars would leave the
// ground showing between them); a click on the faster button changes the speed and leaves the
// clock stopped; a click on the clock starts it at that speed.
struct HsStopped {
    bool onMap = false;
    bool done = false;
    std::string failure;
    std::string picture;
    int frames = 0;
    bool stoppedAtStart = false;
    int speedBefore = -1;
    // The brightness of the speed image's middle and of the points left and right of it.
    int middle = -1;
    int sides = -1;
    int speedAfterFaster = -1;
    bool stillStopped = false;
    bool runsAfterClock = false;
    int timeBefore = -1;
};
HsStopped g_hsStopped;

int HsBrightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// The clock's speed image on the frame just read: its middle against the two points either side
// of it where a pause sign's bars would stand.
void HsReadStoppedSign() {
    const CPrimSprt& image = GetStrategyWinMgr().m_HeaderWin.timeControl.button.prims.speed.image;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const int cx = static_cast<int>((image.left + image.right) / 2.0f);
    const int cy = static_cast<int>((image.top + image.bottom) / 2.0f);
    const int half = static_cast<int>((image.right - image.left) / 2.0f);
    const auto at = [&frame](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height)) return 0;
        return frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
    };
    // The mark spans about two thirds of the sprite; a pause sign's bars stand a fifth of the
    // sprite's half-width out from its middle.
    const int d = std::max(1, half * 22 / 100);
    g_hsStopped.middle = HsBrightness(at(cx, cy));
    g_hsStopped.sides = (HsBrightness(at(cx - d, cy)) + HsBrightness(at(cx + d, cy))) / 2;
    if (mapgl::WritingReferences() || g_hsStopped.middle + 90 < g_hsStopped.sides)
        g_hsStopped.picture = mapgl::KeepFrame(frame, "header_stopped_clock");
}

// The frame read, the faster button clicked, then the clock's button.
void HsQueueTheStoppedClock() {
    CTimeControl& clock = GetStrategyWinMgr().m_HeaderWin.timeControl;
    g_hsStopped.stoppedAtStart = StrategyLoopMode == kLoopPaused && clock.button.stopped != 0;
    g_hsStopped.speedBefore = GetGameData().state.speed;
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        HsReadStoppedSign();
        return true;
    });
    player.QueueClick(clock.speedButtons[1]);
    player.Queue([] {
        if (++g_hsStopped.frames < kHsSettleFrames) return false;
        g_hsStopped.frames = 0;
        g_hsStopped.speedAfterFaster = GetGameData().state.speed;
        g_hsStopped.stillStopped = StrategyLoopMode == kLoopPaused && GetStrategyWinMgr().m_HeaderWin.IsClockPaused();
        g_hsStopped.timeBefore = HsClockTime();
        return true;
    });
    player.QueueClick(clock.button);
    player.Queue([] {
        if (++g_hsStopped.frames < kHsClickFrames) return false;
        g_hsStopped.runsAfterClock = StrategyLoopMode == kLoopRun && HsClockTime() != g_hsStopped.timeBefore &&
                                     GetGameData().state.speed == g_hsStopped.speedAfterFaster;
        g_hsStopped.done = true;
        RequestQuit();
        return true;
    });
}

// The map stands with its clock as the game started it: the loop paused, the header and its
// clock shown and taking clicks.
bool HsMapStandsPaused() {
    // The records are not read while a job of the set-up or the map rewrites them.
    if (CountBackgroundJobs() > 0 || StrategyLoopMode != kLoopPaused) return false;
    if (GetGameData().state.isPlaying == 0) return false;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const CTimeControl& clock = screen.m_HeaderWin.timeControl;
    return screen.IsVisible() && clock.IsVisible() && clock.IsEnabled() && clock.speedButtons[1].IsEnabled();
}

// Every frame: once the map has stood paused for a while, the scene's passes are queued.
void HsStoppedEveryFrame() {
    if (!g_hsStopped.onMap && !g_hsStopped.done) {
        if (!HsMapStandsPaused() || !tour::GetScriptedPlayer().Idle()) {
            g_hsStopped.frames = 0;
        } else if (++g_hsStopped.frames >= kHsSettleFrames) {
            g_hsStopped.onMap = true;
            g_hsStopped.frames = 0;
            // The stopped clock runs no pass of play: the frames are drawn from here on.
            tour::GetScriptedPlayer().DrawFromHere();
            HsQueueTheStoppedClock();
        }
    }
    if (tour::GetScriptedPlayer().Frames() <= kHsFrameLimit || g_hsStopped.done) return;
    g_hsStopped.failure = "the scene did not come to its end";
    g_hsStopped.done = true;
    RequestQuit();
}

class HeaderStoppedClockGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hsStopped = HsStopped{};
        mapgl::MapGameOptions options;
        options.home = "header_stopped_home";
        // The clock as the game starts it.
        options.clockSpeed = -1;
        options.resumePausedClock = false;
        options.everyFrame = &HsStoppedEveryFrame;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(HeaderStoppedClockGlTest, TheStoppedClockShowsTheStoppedSignAndSpeedingUpKeepsItStopped) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_hsStopped.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_hsStopped.failure.empty()) << g_hsStopped.failure;
    ASSERT_TRUE(g_hsStopped.stoppedAtStart) << "the clock does not start stopped";
    EXPECT_GE(g_hsStopped.middle + 90, g_hsStopped.sides)
        << "the stopped clock's sign is dark in its middle (a pause sign: it reads as running), "
        << g_hsStopped.middle << " against " << g_hsStopped.sides << " beside it, in " << g_hsStopped.picture;
    EXPECT_EQ(g_hsStopped.speedAfterFaster, std::min(g_hsStopped.speedBefore + 1, 2)) << "the faster button";
    EXPECT_TRUE(g_hsStopped.stillStopped) << "choosing a speed started the stopped clock";
    EXPECT_TRUE(g_hsStopped.runsAfterClock) << "the click on the clock did not start it at the speed chosen";
}

}  // namespace
}  // namespace zorel::test::header_scene
