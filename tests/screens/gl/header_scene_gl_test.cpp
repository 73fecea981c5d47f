// The header over the strategic map as a player sees it, on SDL's offscreen driver: the tour's
// scripted player starts a plain new game and the clock runs at its top speed. On the map's first
// pass the header with its clock, sampled on a grid over the header's rectangle of the presented
// frame, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the frame is
// written beside the test's output). Then, while the hours run, the player clicks the clock's
// button: the clock holds, the game pauses, and its hours stand still while frames go on.
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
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

}  // namespace
}  // namespace zorel::test::header_scene
