// The map a new game opens on, on the headless back end: the plain new
// game played from the title onto the map, and on the map's first pass the player's city is looked
// for where the game placed it. The city stands on the land where its place is; the main view must
// show it (inside the screen, below the header and the clock), the minimap's dot of it must sit on
// the minimap where that ground is, and the save slot's summary map must place it on the same side
// of the other cities as the minimap does. Then the player clicks the minimap's heading button and
// the view, turned north, must agree with the minimap on which way the other cities lie. Zoomed
// out to the far view and to the whole map, each of his cities' plates (its ground's point when the
// map shows no plate of it) must still stand on the screen, clear of the header and the clock.
//
// Each case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "app/screen_settings.h"
#include "march/target_func.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "rules/city_values.h"
#include "screens/minimap_win.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/battle/headless_hand.h"
#include "ui/system/save_load_win.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::map_opening_twin {
namespace {

constexpr int kPassLimit = 20000;
// The header and the clock cover the top of the screen down to about this line.
constexpr float kHeaderBottom = 100.0f;
// How far (pixels) the minimap's dot may stand off the minimap's point of its city's ground.
constexpr float kDotReach = 6.0f;
// Frames given to the heading turn (64 steps of a sine ease: 32 frames) to end.
constexpr int kTurnFrames = 60;
constexpr std::size_t kNoCity = 60;
// World units from the player's city towards the other one, for the view's sense of direction.
constexpr float kStepTowards = 400.0f;

struct Seen {
    int passes = 0;
    bool looked = false;
    bool done = false;
    int city = -1;
    int other = -1;
    float screenX = 0.0f;
    float screenY = 0.0f;
    float screenW = 0.0f;
    bool inFront = false;
    float dotX = 0.0f;
    float dotY = 0.0f;
    float groundX = 0.0f;
    float groundY = 0.0f;
    // Which way (signs) the other city lies from the player's: on the minimap, on the save slot's
    // map and in the view turned north.
    int minimapDx = 0, minimapDy = 0;
    int previewDx = 0, previewDy = 0;
    int northDx = 0, northDy = 0;
    std::string failure;
    std::string where;
    // The player's cities that the far view or the whole map left off the screen or under the header.
    std::string farOff;
};
Seen g_seen;

bool Overlap(const SViewRect& a, const SViewRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int Sign(float v) { return v > 0.5f ? 1 : (v < -0.5f ? -1 : 0); }

vhgl::S_VECTOR4 CityGround(int city) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) place->GetWorldPosition(&x, &y, &z);
    return vhgl::S_VECTOR4{x, y, z, 1.0f};
}

// The centre of the minimap's dot of the city, as the last frame drew it.
SPrimPoint MinimapDot(int city) {
    const CPrimSprt& dot = GetStrategyWinMgr().m_MinimapWin.map.prims.cityDots[static_cast<std::size_t>(city)][0];
    return {(dot.left + dot.right) * 0.5f, (dot.top + dot.bottom) * 0.5f};
}

// The city of the land furthest from the player's, on the map in both directions.
int FarCity(int city) {
    const vhgl::S_VECTOR4 at = CityGround(city);
    int best = -1;
    float bestScore = 0.0f;
    for (int c = 0; c < static_cast<int>(kNoCity); ++c) {
        if (c == city || GetPlaceFunc(static_cast<std::uint32_t>(c)) == nullptr) continue;
        const vhgl::S_VECTOR4 p = CityGround(c);
        const float score = std::min(std::fabs(p.x - at.x), std::fabs(p.z - at.z));
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

void LookAtTheOpening() {
    const int city = GetPlayerCityId();
    if (city < 0 || city >= static_cast<int>(kNoCity)) {
        g_seen.failure = "the player has no city";
        return;
    }
    g_seen.city = city;
    // The view as the opening left it.
    const CView& view = GetMainView();
    const vhgl::S_VECTOR4 ground = CityGround(city);
    const vhgl::S_VECTOR4 shown = view.WorldToScreen(ground);
    g_seen.screenX = shown.x;
    g_seen.screenY = shown.y;
    g_seen.screenW = shown.w;
    const float fx = view.target.x - view.eye.x, fy = view.target.y - view.eye.y, fz = view.target.z - view.eye.z;
    const CCameraCtrl& opening = GetStage().cameraCtrl;
    std::ostringstream where;
    where << "look-at (" << opening.lookAt.x << ", " << opening.lookAt.z << ") distance " << opening.distance
          << ", city at (" << ground.x << ", " << ground.z << ")";
    g_seen.where = where.str();
    g_seen.inFront = fx * (ground.x - view.eye.x) + fy * (ground.y - view.eye.y) + fz * (ground.z - view.eye.z) > 0.0f;

    // The minimap's dot against the minimap's point of the city's ground.
    CMinimapWinBase& minimap = GetStrategyWinMgr().m_MinimapWin;
    const SPrimPoint dot = MinimapDot(city);
    g_seen.dotX = dot.x;
    g_seen.dotY = dot.y;
    const float world[4] = {ground.x, ground.y, ground.z, 1.0f};
    float on[4] = {};
    minimap.map.WorldToMinimap(world, on);
    g_seen.groundX = on[0];
    g_seen.groundY = on[1];

    // Which way another city lies, on the minimap and on the save slot's map.
    const int other = FarCity(city);
    g_seen.other = other;
    if (other < 0) {
        g_seen.failure = "no other city on the map";
        return;
    }
    const SPrimPoint otherDot = MinimapDot(other);
    g_seen.minimapDx = Sign(otherDot.x - dot.x);
    g_seen.minimapDy = Sign(otherDot.y - dot.y);
    const SPrimPoint mapAt{0.0f, 0.0f};
    const SPrimPoint a = SaveSlotMapCityPoint(city, mapAt);
    const SPrimPoint b = SaveSlotMapCityPoint(other, mapAt);
    g_seen.previewDx = Sign(b.x - a.x);
    g_seen.previewDy = Sign(b.y - a.y);
    g_seen.looked = true;

    // The player clicks the minimap's heading button: the view turns north.
    const SViewPoint at = GetAbsolutePosition(minimap.headingButton);
    const int x = at.x + minimap.headingButton.width / 2;
    const int y = at.y + minimap.headingButton.height / 2;
    CHeadlessHand& hand = CHeadlessHand::Get();
    QueueHandClick(hand.Port(), x, y, 0);
    // The pointer reaches the screen's windows through the window layers, as in the loop's passes.
    for (int frame = 0; frame < kTurnFrames || !hand.Port().idle(); ++frame) {
        GetWindowLayers().UpdateMouse();
        if (RunFrame() != 0) return;
    }
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    if (std::fabs(camera.yaw) > 0.01) {
        std::ostringstream out;
        out << "the heading button did not turn the view north (yaw " << camera.yaw << ")";
        g_seen.failure = out.str();
    }
    // A step from the middle of the view in the direction from the player's city to the other one:
    // both points stand near the middle of the screen, where the view's sense of direction shows.
    const vhgl::S_VECTOR4 from = CityGround(city);
    const vhgl::S_VECTOR4 to = CityGround(other);
    const float length = std::hypot(to.x - from.x, to.z - from.z);
    const CView& north = GetMainView();
    const vhgl::S_VECTOR4 middle{north.target.x, north.target.y, north.target.z, 1.0f};
    const vhgl::S_VECTOR4 toward{middle.x + (to.x - from.x) * kStepTowards / length, middle.y,
                                 middle.z + (to.z - from.z) * kStepTowards / length, 1.0f};
    const vhgl::S_VECTOR4 p = north.WorldToScreen(middle);
    const vhgl::S_VECTOR4 q = north.WorldToScreen(toward);
    g_seen.northDx = Sign(q.x - p.x);
    g_seen.northDy = Sign(q.y - p.y);
    // He zooms out to the far view over where he looks and then to the whole map: his cities stay
    // on the screen, clear of the header and the clock.
    for (int level = kFarZoomLevel; level <= kOverviewZoomLevel; ++level) {
        CCameraCtrl& camera = GetStage().cameraCtrl;
        camera.JumpToZoomLevel(level, vhgl::S_VECTOR4{static_cast<float>(camera.lookAt.x), 0.0f,
                                                      static_cast<float>(camera.lookAt.z), 1.0f});
        for (int frame = 0; frame < kTurnFrames; ++frame) {
            if (RunFrame() != 0) return;
        }
        // Where each of his cities shows: its plate when the map shows it, else its ground's point.
        const CView& far = GetMainView();
        const CStrategyWinMgr& screen = GetStrategyWinMgr();
        const SViewRect header = screen.m_HeaderWin.GetAbsoluteRect();
        const SViewRect clock = screen.m_HeaderWin.timeControl.GetAbsoluteRect();
        for (int c = 0; c < static_cast<int>(kNoCity); ++c) {
            if (GetCityForceIdById(c) != GetPlayerForceId()) continue;
            const vhgl::S_VECTOR4 on = far.WorldToScreen(CityGround(c));
            SViewRect shows{static_cast<int>(on.x), static_cast<int>(on.y), 1, 1};
            bool plate = false;
            for (int i = 0; i < screen.m_ShownCityCount; ++i) {
                if (screen.m_ShownCityWins[static_cast<std::size_t>(i)] != &screen.m_CityInfoWins[static_cast<std::size_t>(c)]) continue;
                shows = screen.m_CityInfoWins[static_cast<std::size_t>(c)].GetAbsoluteRect();
                plate = true;
            }
            const bool onScreen = shows.x >= 0 && shows.y >= 0 && shows.x + shows.width <= GetScreenWidth() &&
                                  shows.y + shows.height <= GetScreenHeight();
            if (onScreen && !Overlap(shows, header) && !Overlap(shows, clock)) continue;
            std::ostringstream out;
            out << " city " << c << (plate ? "'s plate" : "'s ground") << " at (" << shows.x << ", " << shows.y << ", "
                << shows.width << " x " << shows.height << ") at zoom level " << camera.ZoomLevel() << ", the header at ("
                << header.x << ", " << header.y << ", " << header.width << " x " << header.height << "), the clock at ("
                << clock.x << ", " << clock.y << ", " << clock.width << " x " << clock.height << ");";
            g_seen.farOff += out.str();
        }
    }
    g_seen.done = true;
}

void AfterPass() {
    if (++g_seen.passes > kPassLimit) {
        g_seen.failure = "the scene did not come to its end";
        RequestQuit();
        return;
    }
    if (g_seen.looked || !g_seen.failure.empty()) return;
    LookAtTheOpening();
    RequestQuit();
}

// The full-size scenario, and the demo's small one, whose player's city stands in the land's
// north-east corner.
class MapOpeningTwinTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_seen = Seen{};
        NewGameStartOptions options;
        options.home = "map_opening_twin_home";
        options.scenario = GetParam();
        options.afterPass = &AfterPass;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    CHeadlessGameRun run_;
};

TEST_P(MapOpeningTwinTest, TheMapOpensOnThePlayersCityAndEveryMapAgreesWhereItIs) {
    CHeadlessGameRun::Play();
    ASSERT_TRUE(g_seen.looked) << "the new game never reached the map " << g_seen.failure;
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());
    EXPECT_TRUE(g_seen.inFront) << "the player's city " << g_seen.city << " is behind the camera: " << g_seen.where;
    EXPECT_TRUE(g_seen.screenX >= 0.0f && g_seen.screenX < width && g_seen.screenY >= kHeaderBottom &&
                g_seen.screenY < height)
        << "the map opened with the player's city " << g_seen.city << " at (" << g_seen.screenX << ", "
        << g_seen.screenY << ") on a " << width << " x " << height << " screen";
    EXPECT_LE(std::hypot(g_seen.dotX - g_seen.groundX, g_seen.dotY - g_seen.groundY), kDotReach)
        << "the minimap's dot of city " << g_seen.city << " at (" << g_seen.dotX << ", " << g_seen.dotY
        << "), its ground at (" << g_seen.groundX << ", " << g_seen.groundY << ")";
    EXPECT_EQ(g_seen.previewDx, g_seen.minimapDx) << "city " << g_seen.other << " from " << g_seen.city;
    EXPECT_EQ(g_seen.previewDy, g_seen.minimapDy) << "city " << g_seen.other << " from " << g_seen.city;
    ASSERT_TRUE(g_seen.done);
    ASSERT_TRUE(g_seen.failure.empty()) << g_seen.failure;
    EXPECT_EQ(g_seen.northDx, g_seen.minimapDx) << "city " << g_seen.other << " from " << g_seen.city;
    EXPECT_EQ(g_seen.northDy, g_seen.minimapDy) << "city " << g_seen.other << " from " << g_seen.city;
    EXPECT_TRUE(g_seen.farOff.empty()) << "zoomed out, the player's cities off the screen or under the header:" << g_seen.farOff;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, MapOpeningTwinTest, ::testing::Values(1, 0));

}  // namespace
}  // namespace zorel::test::map_opening_twin
