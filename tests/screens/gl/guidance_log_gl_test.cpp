// The guidance line and the event log as a player sees them, on SDL's offscreen driver at
// 1280 x 720: a new game is played onto the map; three history entries are written and the log
// takes them in one a slide; the lower left of the presented frame, where the log stacks its
// rows above the guidance line, matches its reference; then the main city panel is opened on the
// player's city, the pointer rests on the city's flag, and the whole frame, with the panel, the
// city's balloon, the log and the guidance line together, matches its own reference
// (ZOREL_WRITE_GOLDEN=1 writes them anew; on a mismatch the frame is written beside the test's
// output).
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "march/target_func.h"
#include "platform/sdl/test_events.h"
#include "render/view_set.h"
#include "stage/overlay/balloon_manager.h"
#include "rules/history.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "text/message_manager.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::guidance_log_scene {
namespace {

constexpr int kGlFrameLimit = 20000;
constexpr int kGlSettleFrames = 40;
constexpr int kGlReadFrames = 60;
constexpr int kGlColumns = 22;
constexpr int kGlRows = 10;
constexpr int kGlTolerance = 8;
constexpr int kGlWholeColumns = 32;
constexpr int kGlWholeRows = 18;
// The city's flag plate from its middle on the screen, and the frames the pointer takes to arrive.
constexpr int kGlFlagLeft = 70;
constexpr int kGlFlagUp = 30;
constexpr int kGlPointerFrames = 3;

struct GlScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int drawnRows = 0;
    std::string guidance;
    mapgl::ReferenceCheck corner;
    std::string picture;
    // The whole frame with the city panel and the city's balloon over the map as well.
    bool wholeRead = false;
    bool panelShown = false;
    bool balloonShown = false;
    int wholeRows = 0;
    mapgl::ReferenceCheck whole;
    std::string wholePicture;
    std::string failure;
};
GlScene g_gl;

void MessageManagerText(int message, int force) {
    (void)AddForceJishouEntry(0, force, GetMessageManager().GetText(static_cast<std::uint32_t>(message)), 0, 0);
}

// The city panel opened on the player's city and the city's balloon, over the map with the log
// and the guidance line.
void GlShowThePanel(int city, float cx, float cy, float cz) {
    CStrategyWinMgr& s = GetStrategyWinMgr();
    s.m_CityInfoWin.SetCity(city);
    s.m_CityInfoWin.Open();
    // The city's focus put down, as when the player leaves its commands: on the open map the
    // pointer over the city's flag brings up its balloon at the screen's next input step.
    s.SetFocusCity(-1);
    for (int i = 0; i < kGlSettleFrames; ++i)
        if (RunFrame() != 0) return;
    const vhgl::S_VECTOR4 at = GetMainView().WorldToScreen(vhgl::S_VECTOR4{cx, cy, cz, 1.0f});
    (void)platform::sdl::PushMouseMotion(static_cast<int>(at.x) - kGlFlagLeft, static_cast<int>(at.y) - kGlFlagUp);
    for (int i = 0; i < kGlPointerFrames; ++i)
        if (RunFrame() != 0) return;
    GetBalloonManager().repick = 1;
    s.HandleMapInput();
    for (int i = 0; i < kGlSettleFrames; ++i)
        if (RunFrame() != 0) return;
    mapgl::AskForFrame();
    for (int i = 0; i < kGlReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return;
    g_gl.wholeRead = mapgl::FrameRead();
    g_gl.panelShown = s.m_CityInfoWin.IsVisible();
    const CCmnWindow* balloon = GetBalloonManager().windows[CBalloonManager::kCityBalloon];
    g_gl.balloonShown = balloon != nullptr && balloon->IsVisible();
    g_gl.wholeRows = s.m_JishouLogWin.drawnRows;
    if (!g_gl.wholeRead) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const SViewRect all{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
    g_gl.whole = mapgl::CheckAgainstReference("map_panels_whole", mapgl::GridOf(frame, all, kGlWholeColumns, kGlWholeRows),
                                              kGlTolerance);
    if (g_gl.whole.off != 0 || mapgl::WritingReferences()) g_gl.wholePicture = mapgl::KeepFrame(frame, "map_panels_scene");
}

void GlShowTheLog() {
    CStrategyWinMgr& s = GetStrategyWinMgr();
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) {
        g_gl.failure = "no player officer";
        return;
    }
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(player->GetPresentCityId())))
        place->GetWorldPosition(&cx, &cy, &cz);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(3), 0.0);
    for (int i = 0; i < kGlSettleFrames; ++i)
        if (RunFrame() != 0) return;
    // Three plain messages of the game's table, each titled with a force of the scenario.
    MessageManagerText(13640, 0);
    MessageManagerText(12570, 1);
    MessageManagerText(12571, 2);
    for (int i = 0; i < kGlSettleFrames; ++i)
        if (RunFrame() != 0) return;
    mapgl::AskForFrame();
    for (int i = 0; i < kGlReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return;
    g_gl.read = mapgl::FrameRead();
    g_gl.drawnRows = s.m_JishouLogWin.drawnRows;
    g_gl.guidance = s.m_LineNaviWin.text;
    if (!g_gl.read) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const int h = static_cast<int>(frame.height);
    const SViewRect corner{0, h - 330, 660, 270};
    g_gl.corner = mapgl::CheckAgainstReference("guidance_log_corner", mapgl::GridOf(frame, corner, kGlColumns, kGlRows),
                                               kGlTolerance);
    if (g_gl.corner.off != 0 || mapgl::WritingReferences()) g_gl.picture = mapgl::KeepFrame(frame, "guidance_log_scene");
    GlShowThePanel(player->GetPresentCityId(), cx, cy, cz);
}

void GlAfterPass() {
    if (g_gl.onMap) return;
    g_gl.onMap = true;
    GlShowTheLog();
    g_gl.done = true;
    RequestQuit();
}

void GlCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kGlFrameLimit || g_gl.done) return;
    g_gl.failure = "the scene did not come to its end";
    g_gl.done = true;
    RequestQuit();
}

class GuidanceLogSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gl = GlScene{};
        mapgl::MapGameOptions options;
        options.home = "guidance_log_scene_home";
        options.afterPass = &GlAfterPass;
        options.everyFrame = &GlCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(GuidanceLogSceneGlTest, TheLogStacksItsNewestRowsAboveTheGuidanceLine) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_gl.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_gl.failure.empty()) << g_gl.failure;
    ASSERT_TRUE(g_gl.read) << "the frame was not read";
    EXPECT_EQ(g_gl.drawnRows, 3);
    EXPECT_FALSE(g_gl.guidance.empty()) << "the guidance line has a hint";
    EXPECT_EQ(g_gl.corner.off, 0) << g_gl.corner.off << " cells of the lower left off the reference in " << g_gl.picture
                                  << "; the grid seen:\n"
                                  << g_gl.corner.seen;
    ASSERT_TRUE(g_gl.wholeRead) << "the frame with the panel was not read";
    EXPECT_TRUE(g_gl.panelShown) << "the city panel";
    EXPECT_TRUE(g_gl.balloonShown) << "the city's balloon under the pointer";
    EXPECT_EQ(g_gl.wholeRows, 3) << "the log beside the panel";
    EXPECT_EQ(g_gl.whole.off, 0) << g_gl.whole.off << " cells of the frame off the reference in " << g_gl.wholePicture
                                 << "; the grid seen:\n"
                                 << g_gl.whole.seen;
}

}  // namespace
}  // namespace zorel::test::guidance_log_scene
