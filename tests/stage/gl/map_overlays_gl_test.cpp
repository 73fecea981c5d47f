// The map's overlays together as a player sees them: the demo map (scenario 0) at zoom level 3 on
// the OpenGL device (stage_gl_fixture.h), with an army's march to a neighbouring city stored as a
// command window stores it while the clock waits (its route arrows), an arc between two cities as
// the balloons ask for one, and the balloon of the city under the mouse drawn over the frame in
// 2-D as the game draws its window layers after the 3-D passes. Probes read the ribbon's colour
// along the route, the arc's core colour at its apex and the balloon's plate (its frame, its fill
// and its caption's letters). On a mismatch the picture is written next to the test's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "screens/mapinfo/map_balloon_windows.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/overlay/arch_marker.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/stage_arrows.h"
#include "tests/app/frame_test_support.h"
#include "tests/stage/gl/stage_gl_fixture.h"
#include "tests/support/march_armies.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The army's home city, the city it marches to, and the two ends of the arc.
constexpr int kOverlaysHomeCity = 0;
constexpr int kOverlaysTargetCity = 11;
constexpr int kOverlaysArcKind = 5;
constexpr int kOverlaysArmy = 0;
constexpr int kOverlaysRibbonTolerance = 24;
constexpr int kOverlaysArcTolerance = 8;
// A caption is read when its letters stand well apart from the plate: this many pixels at least
// this far from the fill (a name of two glyphs of 16 pixels lights far more).
constexpr int kOverlaysCaptionContrast = 80;
constexpr int kOverlaysCaptionPixels = 20;

class MapOverlaysGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "map_overlays_gl"; }

    void SetUp() override {
        StageGlTest::SetUp();
        if (HasFatalFailure()) return;
        ResetFrameState();
        ResetScreenSettings();
        ResetMapScreen();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapTargets();
        ResetBalloonManager();
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopPaused;
    }
    void TearDown() override {
        StrategyLoopMode = savedLoopMode_;
        ResetBalloonManager();
        DestroyMouseState();
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseGlyphTable();
        ReleaseRscStations();
        ReleasePrim2DContext();
        ReleaseMessageSet();
        ReleaseTextTables();
        ResetMapTargets();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapScreen();
        ResetFrameState();
        StageGlTest::TearDown();
    }

    // The game's 2-D side: its texts, the sprite stations, the colour table and the glyphs.
    void StartInterface() {
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        ASSERT_TRUE(CreatePrim2DContext());
        ASSERT_TRUE(CreateRscStations());
        BuildUiColorTable();
        ASSERT_TRUE(InitGlyphTable());
    }

    static vhgl::S_VECTOR4 CityPosition(int city) {
        const vhgl::S_MATRIX& m = GetStage().cityObjects.pool[static_cast<std::size_t>(city)].GetMatrix(0);
        return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }

    // The arc the balloons would add this frame, between the stage's update and its draw.
    void BeforeDraw() override {
        groups_ = GetStage().arrowTexMarker.groupCount;
        CArchMarker& marker = GetStage().archMarker;
        marker.Begin();
        marker.AddCityArc(GetPlaceFunc(kOverlaysHomeCity), GetPlaceFunc(kOverlaysTargetCity), kOverlaysArcKind);
        marker.End();
        arcQuads_ = marker.quadCount;
    }

    // The strategy frame's frame: after the stage's update the screen's input step (the balloons),
    // the views' update and their prims queued; in the scene the map's passes and the marker pass,
    // then the window layers' views and the 2-D list.
    void AfterUpdate() override {
        ResetGlyphDrawLists();
        GetBalloonManager().Update();
        GetWindowLayers().UpdateViews();
        GetWindowLayers().DrawAllViews();
    }
    [[nodiscard]] bool DrawsMarkers() const override { return true; }
    void AfterDraw() override {
        GetWindowLayers().DrawViews();
        FlushFrameDrawList();
        device_->FlushPrimitiveBatch();
    }

    // Army 0 of force 0, led by its ruler from city 0, on the map at the city's node.
    static CGunzeiFunc* PutArmy() {
        CGame& game = GetGameData();
        const std::uint16_t ruler = game.forces[0].rulerId;
        const std::uint16_t unit = CButai::kCount - 1;
        CGunzei& record =
            FormMarchArmy(kOverlaysArmy, ruler, unit, static_cast<std::uint8_t>(game.bushous[ruler].gundanId));
        game.bushous[ruler].cityId = kOverlaysHomeCity;
        game.butais[unit].cityId = kOverlaysHomeCity;
        CPlaceFunc* home = GetPlaceFunc(kOverlaysHomeCity);
        return LaunchGunzeiAtNode(&record, GetNodeElementIndex(GetTargetNode(home)), STargetRef::Place(home));
    }

    [[nodiscard]] static bool ScreenOfWorld(const vhgl::S_VECTOR4& p, float* sx, float* sy) {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(p);
        *sx = s.x;
        *sy = s.y;
        return s.w != 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x < kWidth && s.y < kHeight;
    }

    int savedLoopMode_ = kLoopPaused;
    std::uint32_t arcQuads_ = 0;
    std::uint32_t groups_ = 0;
};

TEST_F(MapOverlaysGlTest, RouteArrowsAnArcAndACityBalloonShowTogetherOverTheMap) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(GetStage().LoadObjects());
    StartInterface();
    ASSERT_FALSE(HasFatalFailure());

    CGunzeiFunc* army = PutArmy();
    ASSERT_NE(army, nullptr);
    CStage& stage = GetStage();
    stage.arrows.ShowArmyRoute(army, {STargetRef::Place(GetPlaceFunc(kOverlaysTargetCity))});
    const SRouteRecord* route = stage.arrows.data.FindRecord(army);
    ASSERT_NE(route, nullptr);

    // The plain city balloon: the capital's diplomacy balloon is off with the first display option.
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SystemButtonWin.switch273 = 0;
    for (auto& window : screen.m_CityInfoWins) window.visible = true;
    GetBalloonManager().Init();

    const vhgl::S_VECTOR4 home = CityPosition(kOverlaysHomeCity);
    const vhgl::S_VECTOR4 target = CityPosition(kOverlaysTargetCity);
    const float midX = (home.x + target.x) * 0.5f;
    const float midZ = (home.z + target.z) * 0.5f;
    // The first frames put the camera between the cities; then the mouse over the home city and a
    // fresh pick.
    DrawFrameAt(3, midX, midZ);
    float hx = 0.0f, hy = 0.0f;
    ASSERT_TRUE(ScreenOfWorld(home, &hx, &hy));
    CMouseState* mouse = GetMouseState();
    mouse->x = std::round(hx);
    mouse->y = std::round(hy);
    GetBalloonManager().repick = 1;
    DrawFrameAt(3, midX, midZ);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(stage.cameraCtrl.ZoomLevel(), 3);
    ASSERT_EQ(groups_, 1u) << "the stored route's one leg";
    ASSERT_EQ(arcQuads_, CArchMarker::kQuadsPerArc);
    const CBalloonManager& balloons = GetBalloonManager();
    ASSERT_EQ(balloons.current, STargetRef::Place(GetPlaceFunc(kOverlaysHomeCity)));
    const CCmnWindow& balloon = *balloons.windows[CBalloonManager::kCityBalloon];
    ASSERT_TRUE(balloon.IsVisible()) << "the city balloon";

    const std::string picture = "map_overlays_zoom3";
    const CArrowTexMarker& marker = stage.arrowTexMarker;
    // The ribbon: along the route past its first segment (over the first the colour rises from
    // nothing at the start), lifted as the marker pass lifts the lines from zoom level 3 out, the
    // route's colour as the display shows it (the vertex colour's bytes encoded).
    ASSERT_GE(route->nodeCount, 3u) << "a route with a road point between the cities";
    const std::uint32_t word = GetMarkerColor(CStageArrows::kTypeDefault, 1.0f);
    const Rgb ribbon{Encoded((word & 0xFF) / 255.0), Encoded((word >> 8 & 0xFF) / 255.0), Encoded((word >> 16 & 0xFF) / 255.0)};
    int ribbonHits = 0;
    int ribbonProbes = 0;
    for (std::uint32_t k = 2; k < route->nodeCount; ++k) {
        const vhgl::S_VECTOR4 a = marker.NodePosition(route->nodes[k - 1], CStageArrows::kTypeDefault);
        const vhgl::S_VECTOR4 b = marker.NodePosition(route->nodes[k], CStageArrows::kTypeDefault);
        for (float t : {0.2f, 0.3f, 0.4f, 0.5f, 0.6f}) {
            const float lift = 1.8f + 10.0f;
            const vhgl::S_VECTOR4 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + lift, a.z + (b.z - a.z) * t, 1.0f};
            float sx = 0.0f, sy = 0.0f;
            if (!ScreenOfWorld(p, &sx, &sy)) {
                ADD_FAILURE() << "segment " << k << " at " << t << " is off the screen";
                continue;
            }
            ++ribbonProbes;
            // The ribbon is a few pixels wide here: the pixel or one of its column neighbours.
            const int px = static_cast<int>(std::lround(sx));
            const int py = static_cast<int>(std::lround(sy));
            bool hit = false;
            for (int dy = -1; dy <= 1 && !hit; ++dy) hit = Distance(Pixel(px, py + dy), ribbon) <= kOverlaysRibbonTolerance;
            if (hit) {
                ++ribbonHits;
            } else {
                ADD_FAILURE() << "segment " << k << " at " << t << ", pixel " << px << ", " << py << ": "
                              << Pixel(px, py) << ", the route's colour " << ribbon;
            }
        }
    }
    if (ribbonHits != ribbonProbes) KeepPicture(picture);

    // The arc: its core colour at its apex, high over the ground between the cities (a quarter of
    // its length, at most 5000, over the higher end, which stands one unit over its city), and the
    // map again a dozen pixels above it.
    const vhgl::S_VECTOR4 a = CityPosition(kOverlaysHomeCity);
    const vhgl::S_VECTOR4 b = CityPosition(kOverlaysTargetCity);
    const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    const float apexY = std::max(a.y, b.y) + 1.0f + std::min(length * 0.25f, 5000.0f) + CArchMarker::kDrawLift;
    float ax = 0.0f, ay = 0.0f;
    ASSERT_TRUE(ScreenOfWorld(vhgl::S_VECTOR4{midX, apexY, midZ, 1.0f}, &ax, &ay)) << "the apex on the screen";
    const std::uint32_t core = CArchMarker::CoreColor(kOverlaysArcKind);
    const Rgb coreShown{Encoded((core >> 16 & 0xFF) / 255.0), Encoded((core >> 8 & 0xFF) / 255.0),
                        Encoded((core & 0xFF) / 255.0)};
    const int apexX = static_cast<int>(std::lround(ax));
    const int apexPy = static_cast<int>(std::lround(ay));
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{-1, 0}}) {
        const Rgb got = Pixel(apexX + dx, apexPy + dy);
        if (Distance(got, coreShown) > kOverlaysArcTolerance) {
            ADD_FAILURE() << "the arc's apex at (" << apexX + dx << ", " << apexPy + dy << "): " << got << ", its core "
                          << coreShown;
            KeepPicture(picture);
        }
    }
    if (Distance(Pixel(apexX, apexPy - 12), coreShown) <= kOverlaysArcTolerance) {
        ADD_FAILURE() << "the core's colour a dozen pixels over the apex too: the probe tells nothing";
        KeepPicture(picture);
    }

    // The balloon's plate: a dark fill of one colour inside a frame that stands apart from it,
    // both unlike the ground round the balloon, and the caption's letters in its middle light
    // enough against the fill to be read.
    const SViewPoint at = GetAbsolutePosition(balloon);
    const int w = balloon.width;
    const int h = balloon.height;
    const Rgb ground = Pixel(at.x - 6, at.y + h / 2);
    // The band between the durability row and the officers' row holds no text.
    const int band = at.y + 84;
    const Rgb fill = Pixel(at.x + 14, band);
    const Rgb frame = Pixel(at.x + w / 2, at.y + 1);
    bool plate = fill.r < 60 && fill.g < 60 && fill.b < 60 && Distance(fill, ground) > 60 && Distance(frame, ground) > 60 &&
                 Distance(frame, fill) > 6;
    // The fill runs across that empty band, from one side to the other.
    for (const auto& [fx, fy] : {std::pair{at.x + 12, band}, std::pair{at.x + w / 2, band},
                                 std::pair{at.x + w - 12, band}, std::pair{at.x + w - 12, band + 2}}) {
        plate = plate && Distance(Pixel(fx, fy), fill) <= 12;
    }
    // The frame runs round the plate: its top, bottom, left and right edges alike.
    for (const auto& [fx, fy] : {std::pair{at.x + w / 4, at.y + 1}, std::pair{at.x + w / 2, at.y + h - 2},
                                 std::pair{at.x + 1, at.y + h / 2}, std::pair{at.x + w - 2, at.y + h / 2}}) {
        plate = plate && Distance(Pixel(fx, fy), frame) <= 12;
    }
    if (!plate) {
        ADD_FAILURE() << "the balloon's plate at " << at.x << ", " << at.y << ": fill " << fill << ", frame " << frame
                      << ", the ground beside it " << ground;
        KeepPicture(picture);
    }
    int letters = 0;
    for (int y = at.y + 8; y < at.y + h - 8; ++y) {
        for (int x = at.x + w / 4; x < at.x + w * 3 / 4; ++x) letters += Distance(Pixel(x, y), fill) > kOverlaysCaptionContrast ? 1 : 0;
    }
    if (letters < kOverlaysCaptionPixels) {
        ADD_FAILURE() << "the caption's letters: " << letters << " pixels in the balloon's middle stand " << kOverlaysCaptionContrast
                      << " or more from the fill " << fill;
        KeepPicture(picture);
    }
}

}  // namespace
}  // namespace zorel::test
