// The command menu over a city as a player sees it, on SDL's offscreen driver at 1280 x 720: a new
// game is played onto the map; on the map's first pass the camera stands over the player's city
// and the city's menu opens beside it with its six buttons. The presented frame, sampled on a
// grid over the whole screen, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a
// mismatch the frame is written beside the test's output), and the menu's own rectangle is the
// menu background's, not the map's.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "march/target_func.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::city_menu_scene {
namespace {

constexpr int kCmFrameLimit = 20000;
constexpr int kCmSettleFrames = 40;
constexpr int kCmReadFrames = 60;
constexpr int kCmGridColumns = 32;
constexpr int kCmGridRows = 18;
constexpr int kCmMenuColumns = 4;
constexpr int kCmMenuRows = 12;
constexpr int kCmGridTolerance = 8;
constexpr int kCmMenuX = 560;
constexpr int kCmMenuY = 260;

struct CmScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int shownButtons = 0;
    int height = 0;
    mapgl::ReferenceCheck screen;
    mapgl::ReferenceCheck menu;
    std::string picture;
    std::string failure;
};
CmScene g_cm;

void CmOpenTheMenu() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) {
        g_cm.failure = "no player officer";
        return;
    }
    const int city = player->GetPresentCityId();
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) place->GetWorldPosition(&cx, &cy, &cz);
    CStrategyWinMgr& s = GetStrategyWinMgr();
    s.SetFocusCity(-1);
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(3), 0.0);
    for (int i = 0; i < kCmSettleFrames; ++i)
        if (RunFrame() != 0) return;

    COnMapCityCommandWin& menu = s.m_CityCmdWin;
    menu.SetCity(city);
    menu.Open();
    menu.SetPosition(kCmMenuX, kCmMenuY);
    for (int i = 0; i < COnMapCityCommandWin::kButtons; ++i) g_cm.shownButtons += menu.Button(i).visible != 0 ? 1 : 0;
    g_cm.height = menu.height;
    for (int i = 0; i < kCmSettleFrames; ++i)
        if (RunFrame() != 0) return;
    mapgl::AskForFrame();
    for (int i = 0; i < kCmReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return;
    g_cm.read = mapgl::FrameRead();
    if (!g_cm.read) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
    g_cm.screen = mapgl::CheckAgainstReference("city_menu_scene", mapgl::GridOf(frame, whole, kCmGridColumns, kCmGridRows),
                                               kCmGridTolerance);
    const SViewRect rect = menu.GetAbsoluteRect();
    g_cm.menu = mapgl::CheckAgainstReference("city_menu_buttons", mapgl::GridOf(frame, rect, kCmMenuColumns, kCmMenuRows),
                                             kCmGridTolerance);
    if (g_cm.screen.off != 0 || g_cm.menu.off != 0 || mapgl::WritingReferences())
        g_cm.picture = mapgl::KeepFrame(frame, "city_menu_scene");
    menu.Close();
}

void CmAfterPass() {
    if (g_cm.onMap) return;
    g_cm.onMap = true;
    CmOpenTheMenu();
    g_cm.done = true;
    RequestQuit();
}

void CmCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCmFrameLimit || g_cm.done) return;
    g_cm.failure = "the scene did not come to its end";
    g_cm.done = true;
    RequestQuit();
}

class CityMenuSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_cm = CmScene{};
        mapgl::MapGameOptions options;
        options.home = "city_menu_scene_home";
        options.afterPass = &CmAfterPass;
        options.everyFrame = &CmCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(CityMenuSceneGlTest, TheCityMenuOpensBesideThePlayersCity) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_cm.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_cm.failure.empty()) << g_cm.failure;
    ASSERT_TRUE(g_cm.read) << "the menu's frame was not read";
    EXPECT_GE(g_cm.shownButtons, 4);
    EXPECT_GT(g_cm.height, 40);
    EXPECT_EQ(g_cm.menu.off, 0) << g_cm.menu.off << " cells of the menu off the reference in " << g_cm.picture
                                << "; the grid seen:\n"
                                << g_cm.menu.seen;
    EXPECT_EQ(g_cm.screen.off, 0) << g_cm.screen.off << " cells of the screen off the reference in " << g_cm.picture
                                  << "; the grid seen:\n"
                                  << g_cm.screen.seen;
}

}  // namespace
}  // namespace zorel::test::city_menu_scene
