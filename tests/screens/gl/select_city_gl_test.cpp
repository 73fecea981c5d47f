// A city selection over the strategic map as a player sees it, on SDL's offscreen driver: a new
// game is played onto the map; on the map's first pass a goodwill selection (kind 15) opens over
// the player's city with every city of the other forces as a candidate. The camera stands over
// the region, the candidates' plates are lit and the player's own are dimmed; the presented
// frame, sampled on a grid over the whole screen, matches its reference (ZOREL_WRITE_GOLDEN=1
// writes it anew; on a mismatch the frame is written beside the test's output). A right click on
// the map cancels the selection, which gives every plate back unlocked and the camera where it
// was.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/city.h"
#include "data/game.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::select_city_scene {
namespace {

constexpr int kScFrameLimit = 20000;
constexpr int kScSettleFrames = 40;
constexpr int kScReadFrames = 60;
constexpr int kScGoodwillKind = 15;
constexpr int kScGridColumns = 32;
constexpr int kScGridRows = 18;
constexpr int kScGridTolerance = 8;

struct ScScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int frames = 0;
    int candidates = 0;
    int litShown = 0;
    int dimmedShown = 0;
    // The brightest fill of a dimmed plate and the brightest of a lit one, as seen.
    int brightestDimmed = -1;
    int brightestLit = -1;
    double distanceDuring = 0.0;
    bool chose = true;
    bool unlockedAfter = false;
    bool cameraBack = false;
    std::string cameraSeen;
    mapgl::ReferenceCheck screen;
    std::string picture;
    std::string failure;
};
ScScene g_sc;

int ScLight(std::uint32_t pixel) {
    return static_cast<int>(((pixel >> 16) & 0xFFu) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu));
}

// The shown city plates: each one's fill, a little inside its left edge, lit or dimmed.
void ScLookAtThePlates() {
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    for (const auto& plate : GetStrategyWinMgr().m_CityInfoWins) {
        if (!plate.IsVisible()) continue;
        const SViewRect r = plate.GetAbsoluteRect();
        if (r.x < 0 || r.y < 0 || r.x + r.width >= static_cast<int>(frame.width) || r.y + r.height >= static_cast<int>(frame.height))
            continue;
        const int light = ScLight(probe.At(r.x + 3, r.y + r.height / 2));
        if (plate.selectionLock != 0) {
            ++g_sc.dimmedShown;
            g_sc.brightestDimmed = std::max(g_sc.brightestDimmed, light);
        } else {
            ++g_sc.litShown;
            g_sc.brightestLit = std::max(g_sc.brightestLit, light);
        }
    }
}

// Queued on the scripted player, so that the selection's own loop runs the frames: the view
// settles, one frame is read and looked at, and a right click cancels.
void ScQueueTheLook() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        if (++g_sc.frames < kScSettleFrames) return false;
        g_sc.frames = 0;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead() && ++g_sc.frames <= kScReadFrames) return false;
        g_sc.read = mapgl::FrameRead();
        if (!g_sc.read) return true;
        g_sc.distanceDuring = GetStage().cameraCtrl.distance;
        ScLookAtThePlates();
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        g_sc.screen = mapgl::CheckAgainstReference("select_city_scene", mapgl::GridOf(frame, whole, kScGridColumns, kScGridRows),
                                                   kScGridTolerance);
        if (g_sc.screen.off != 0 || mapgl::WritingReferences()) g_sc.picture = mapgl::KeepFrame(frame, "select_city_scene");
        return true;
    });
    player.QueueClickAt(640, 400, 1);
}

// The goodwill selection over the player's city, every city of another force a candidate.
void ScRunTheSelection() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) {
        g_sc.failure = "no player officer";
        return;
    }
    const int home = player->GetPresentCityId();
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(home))) place->GetWorldPosition(&cx, &cy, &cz);
    // No city in focus: the selection takes its own copy of the camera and gives it back.
    GetStrategyWinMgr().SetFocusCity(-1);
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(3), 0.0);
    for (int i = 0; i < kScSettleFrames; ++i)
        if (RunFrame() != 0) return;
    SCameraState before;
    camera.GetState(before);

    const int ownForce = GetPlayerForceId();
    std::vector<CCity*> candidates;
    for (CCity& city : GetGameData().cities) {
        if (city.IsValid() && GetCityForceId(&city) != ownForce) candidates.push_back(&city);
    }
    g_sc.candidates = static_cast<int>(candidates.size());

    ScQueueTheLook();
    {
        CCmnSelectCityWin window;
        window.selectionKind = kScGoodwillKind;
        window.Open();
        window.SetCandidates(candidates);
        g_sc.chose = window.Run();
        window.Close();
    }
    bool unlocked = true;
    for (const auto& plate : GetStrategyWinMgr().m_CityInfoWins) unlocked = unlocked && plate.selectionLock == 0;
    g_sc.unlockedAfter = unlocked;
    // The glide back lands on the camera as it was.
    for (int i = 0; i < kScSettleFrames; ++i)
        if (RunFrame() != 0) break;
    g_sc.cameraBack = SameCameraState(camera, before);
    if (!g_sc.cameraBack) {
        g_sc.cameraSeen = "distance " + std::to_string(camera.distance) + " / " + std::to_string(before.distance) + ", x " +
                          std::to_string(camera.lookAt.x) + " / " + std::to_string(before.lookAt.x) + ", y " +
                          std::to_string(camera.lookAt.y) + " / " + std::to_string(before.lookAt.y) + ", yaw " +
                          std::to_string(camera.yaw) + " / " + std::to_string(before.yaw) + ", steps " +
                          std::to_string(camera.step) + "-" + std::to_string(camera.steps) + " / " +
                          std::to_string(before.step) + "-" + std::to_string(before.steps) + ", flags " +
                          std::to_string(camera.overview) + std::to_string(camera.far) + std::to_string(camera.scripted) +
                          std::to_string(camera.levelChanged) + std::to_string(camera.savedLookAtValid) +
                          std::to_string(camera.savedPitchValid) + " / " + std::to_string(before.overview) +
                          std::to_string(before.far) + std::to_string(before.scripted) + std::to_string(before.levelChanged) +
                          std::to_string(before.savedLookAtValid) + std::to_string(before.savedPitchValid) + ", pitch " +
                          std::to_string(camera.pitch) + " / " + std::to_string(before.pitch);
    }
}

void ScAfterPass() {
    if (g_sc.onMap) return;
    g_sc.onMap = true;
    ScRunTheSelection();
    g_sc.done = true;
    RequestQuit();
}

void ScCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kScFrameLimit || g_sc.done) return;
    g_sc.failure = "the scene did not come to its end";
    g_sc.done = true;
    RequestQuit();
}

class SelectCitySceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sc = ScScene{};
        mapgl::MapGameOptions options;
        options.home = "select_city_scene_home";
        options.afterPass = &ScAfterPass;
        options.everyFrame = &ScCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(SelectCitySceneGlTest, TheCandidatesAreLitTheOthersDimmedAndACancelGivesTheMapBack) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_sc.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_sc.failure.empty()) << g_sc.failure;
    ASSERT_TRUE(g_sc.read) << "the selection's frame was not read";
    EXPECT_GT(g_sc.candidates, 0);
    EXPECT_EQ(g_sc.distanceDuring, 174000.0) << "the region view";
    EXPECT_GT(g_sc.litShown, 0) << "no candidate plate in view";
    EXPECT_GT(g_sc.dimmedShown, 0) << "no dimmed plate in view";
    EXPECT_LT(g_sc.brightestDimmed, g_sc.brightestLit) << "the frame in " << g_sc.picture;
    EXPECT_EQ(g_sc.screen.off, 0) << g_sc.screen.off << " cells of the screen off the reference in " << g_sc.picture
                                  << "; the grid seen:\n"
                                  << g_sc.screen.seen;
    EXPECT_FALSE(g_sc.chose) << "a right click cancels";
    EXPECT_TRUE(g_sc.unlockedAfter);
    EXPECT_TRUE(g_sc.cameraBack) << g_sc.cameraSeen;
}

}  // namespace
}  // namespace zorel::test::select_city_scene
