// The army figures on the demo map as a player sees them, through the strategy frame's own path:
// an army of a force launched on a road out of its city, with its formation, and every frame the
// march's frame step (pruning, the figure clock's step, the visibility pass with the main view's
// camera, which draws the far markers), the far markers queued on the 2-D list as the map screen
// does, the unit figures' update, the stage's preparation, the march's figures made and posed in
// the unit-figure manager and its draw lists built, then the stage's passes, the flags' textures,
// the unit figures' passes and the 2-D list. Near (zoom 0) the soldiers stand where the army
// stands and its flags show their force's colour; far (zoom 4 and 5, the levels that show markers)
// the army's marker shows its force-tinted cloth there. With the map figures switched off the same
// pixels show the map. On a mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/frame.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "battle/war_mode.h"
#include "data/butai.h"
#include "data/force_color.h"
#include "data/game.h"
#include "march/army_launch.h"
#include "march/battle_resolve.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/march_hour.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "platform/sdl/test_events.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "tests/app/frame_test_support.h"
#include "tests/stage/gl/stage_gl_fixture.h"
#include "tests/support/march_armies.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/rsc_station.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

using namespace stagegl;

constexpr int kMarchingHomeCity = 0;
constexpr int kMarchingArmy = 0;
// How far out of its city (grid units) the army stands, in the open, clear of the city's walls.
constexpr double kMarchingClearOfCity = 8192.0;
constexpr double kMarchingHalfTurn = 3.14159265358979323846;
// Frames enough for the formation's 500 ms fade-in at the slowest figure clock step.
constexpr int kMarchingFrames = 40;
// A soldier of the map (figure kind 10, the foot soldier's model) and the middle of his body on
// the demo's box figure (demo/models/figure_set.txt: hips at 130, the spine above).
constexpr int kMarchingMapUnitKind = 10;
constexpr int kMarchingSoldierModel = 38;
constexpr float kMarchingBodyHeight = 170.0f;
// How far a soldier's pixel must lie from the bare map's.
constexpr int kMarchingFigureTolerance = 24;
// The window round the army's point the flags are counted in, and how many more of its pixels
// than on the bare map must show the force's colour.
constexpr int kMarchingWindow = 240;
constexpr int kMarchingFlagPixels = 30;
constexpr int kMarchingMarkerTolerance = 16;
// The marker's cloth sprite (the force-tinted fill over the framed base).
constexpr int kMarchingFillSprite = 869;
// Its cloth's texel (demo/atlas/stations.txt), which the force's colour tints.
constexpr int kMarchingClothR = 0xF4;
constexpr int kMarchingClothG = 0xF0;
constexpr int kMarchingClothB = 0xE4;

class MarchingFiguresGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "marching_figures_gl"; }

    void SetUp() override {
        StageGlTest::SetUp();
        if (HasFatalFailure()) return;
        ResetFrameState();
        ResetScreenSettings();
        ResetMapScreen();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapTargets();
        // The march's hours wait: the army stands where it was launched.
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopPaused;
    }
    void TearDown() override {
        StrategyLoopMode = savedLoopMode_;
        if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
        ReleaseRscStations();
        ReleasePrim2DContext();
        ResetMapTargets();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapScreen();
        ResetFrameState();
        ResetWarModeState();
        StageGlTest::TearDown();
    }

    // The demo map with its objects, the unit figures' models and the 2-D side the markers use.
    void StartMap() {
        StartScenario(0);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(GetStage().LoadObjects());
        ASSERT_TRUE(SetUpUnitModelSystem());
        ASSERT_TRUE(CreatePrim2DContext());
        ASSERT_TRUE(CreateRscStations());
        BuildUiColorTable();
    }

    // The strategy frame's update: the march's frame step, then the map screen's marker flush (the
    // camera is placed before each frame, so the stage's update coming first changes nothing),
    // then the unit figures' update.
    void AfterUpdate() override {
        UpdateMarchFrame();
        GetGunzeiManager().FlushArmyMarkers();
        UpdateUnitModels();
        PrepareUnitFlagText();
    }
    // The frame's late update after the stage's preparation: the march's figures made and posed
    // in the unit-figure manager, then its draw lists in the buffer being written.
    void BeforeDraw() override {
        DrawMarchFigures();
        BuildUnitModelDrawLists(GetMainView());
    }
    // The flags' textures and the unit figures' passes after the stage's, then the 2-D list.
    void AfterDraw() override {
        RenderUnitFlagTextures();
        DrawUnitModelPasses();
        FlushFrameDrawList();
        device_->FlushPrimitiveBatch();
    }

    // Army 0, led by the ruler of the first force in play from city 0, at the first node of the
    // city's road out of it; its formation from the figure manager.
    CGunzeiFunc* LaunchArmy() {
        CGame& game = GetGameData();
        for (int i = 0; i < CForce::kCount && force_ < 0; ++i) {
            if (game.forces[static_cast<std::size_t>(i)].IsValid()) force_ = i;
        }
        if (force_ < 0) return nullptr;
        const std::uint16_t ruler = game.forces[static_cast<std::size_t>(force_)].rulerId;
        const std::uint16_t unit = CButai::kCount - 1;
        CGunzei& record = FormMarchArmy(kMarchingArmy, ruler, unit, static_cast<std::uint8_t>(game.bushous[ruler].gundanId));
        game.bushous[ruler].cityId = kMarchingHomeCity;
        game.butais[unit].cityId = kMarchingHomeCity;
        CPlaceFunc* home = GetPlaceFunc(kMarchingHomeCity);
        const CNode* node = RoadNodeOutOf(GetTargetNode(home));
        if (node == nullptr) return nullptr;
        CGunzeiFunc* army = LaunchGunzeiAtNode(&record, GetNodeElementIndex(node), STargetRef::Place(home));
        if (army != nullptr && army->figure == nullptr) army->figure = GetGunzeiManager().AcquireFormation(army);
        return army;
    }

    // The first node along the city's first road at least kMarchingClearOfCity from it, where
    // the army stands in the open, clear of the city's walls.
    static const CNode* RoadNodeOutOf(const CNode* city) {
        if (city == nullptr) return nullptr;
        const CNode* previous = nullptr;
        const CNode* node = city;
        for (int step = 0; step < 16; ++step) {
            const CNode* next = nullptr;
            for (unsigned i = 0; i < node->GetMaxNeighbours() && next == nullptr; ++i) {
                const CNode* n = node->GetNeighbour(i);
                if (n != nullptr && n != previous) next = n;
            }
            if (next == nullptr) return nullptr;
            previous = node;
            node = next;
            const double dx = node->x - city->x;
            const double dz = node->z - city->z;
            if (std::sqrt(dx * dx + dz * dz) >= kMarchingClearOfCity) return node;
        }
        return nullptr;
    }

    [[nodiscard]] static vhgl::S_VECTOR4 WorldOf(const CGunzeiFunc& army) {
        SGridPoint p;
        army.GetPosition(&p.x, &p.z);
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, p);
        return world;
    }

    // Frames at the zoom level over the point, enough for the figures to fade in. Only the last
    // pair is shaded on the screen, the one the case reads: the frames before it are played and
    // drawn as ever, but the software renderer shades none of their screen-sized targets
    // (platform::sdl::SetScreenDrawsDropped); nothing of those reaches a later frame's picture.
    void DrawFramesAt(int level, const vhgl::S_VECTOR4& at, double yaw = 0.0) {
        constexpr int kPairs = kMarchingFrames / 2;
        for (int i = 0; i < kPairs && !HasFatalFailure(); ++i) {
            platform::sdl::SetScreenDrawsDropped(i + 1 < kPairs);
            DrawFrameAt(level, at.x, at.z, yaw);
        }
        platform::sdl::SetScreenDrawsDropped(false);
    }

    // The camera's turn that puts its eye in front of figures facing the yaw (the way their
    // force-coloured fronts show), found by placing the camera both ways round.
    static double YawFacing(int level, const vhgl::S_VECTOR4& at, float figureYaw) {
        for (double yaw : {static_cast<double>(figureYaw), static_cast<double>(figureYaw) + kMarchingHalfTurn}) {
            CView& view = GetMainView();
            GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{at.x, 0.0f, at.z, 1.0f}, GetZoomLevelDistance(level), yaw);
            (void)GetStage().cameraCtrl.Update(view);
            view.UpdateMatrices();
            const float front = (view.eye.x - at.x) * std::sin(figureYaw) + (view.eye.z - at.z) * std::cos(figureYaw);
            if (front > 0.0f) return yaw;
        }
        return 0.0;
    }

    [[nodiscard]] static bool ScreenOfWorld(const vhgl::S_VECTOR4& p, int* px, int* py) {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(p);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    // Whether a pixel shows the force's flag paint: the paint's strongest channel well above the
    // other two.
    static bool ShowsPaint(Rgb p, int own) {
        const int v[3] = {p.r, p.g, p.b};
        return v[own] > std::max(v[(own + 1) % 3], v[(own + 2) % 3]) + 50;
    }
    // The pixels of the window round the screen point that show the paint, in the picture.
    static int CountPaintPixels(const std::vector<std::uint32_t>& picture, int cx, int cy, int own) {
        int count = 0;
        for (int y = std::max(0, cy - kMarchingWindow); y < std::min(kHeight, cy + kMarchingWindow); ++y) {
            for (int x = std::max(0, cx - kMarchingWindow); x < std::min(kWidth, cx + kMarchingWindow); ++x) {
                count += ShowsPaint(RgbOf(picture[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)]), own) ? 1 : 0;
            }
        }
        return count;
    }
    [[nodiscard]] std::vector<std::uint32_t> Picture() {
        std::vector<std::uint32_t> picture;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        EXPECT_TRUE(tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &picture, &width, &height));
        EXPECT_EQ(width, static_cast<std::uint32_t>(kWidth));
        EXPECT_EQ(height, static_cast<std::uint32_t>(kHeight));
        if (width != static_cast<std::uint32_t>(kWidth) || height != static_cast<std::uint32_t>(kHeight)) picture.clear();
        return picture;
    }

    int force_ = -1;
    int savedLoopMode_ = kLoopPaused;
};

TEST_F(MarchingFiguresGlTest, NearTheSoldiersStandWhereTheArmyStandsAndItsFlagsShowItsColour) {
    StartMap();
    ASSERT_FALSE(HasFatalFailure());
    CGunzeiFunc* army = LaunchArmy();
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->figure, nullptr) << "the army has a formation";
    const vhgl::S_VECTOR4 at = WorldOf(*army);
    // The flags' paint: its strongest channel well above the other two.
    const std::uint32_t c = FlagPaintColour(force_);
    const int paint[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    const int own = paint[0] >= paint[1] && paint[0] >= paint[2] ? 0 : (paint[1] >= paint[2] ? 1 : 2);
    ASSERT_GT(paint[own], std::max(paint[(own + 1) % 3], paint[(own + 2) % 3]) + 80) << "force " << force_ << "'s colour is plain";

    // A first frame places the formation; the camera then looks along the army's heading.
    DrawFrameAt(0, at.x, at.z);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsFormationShown(army->figure));
    const double yaw = YawFacing(0, at, GetHeadingYaw(army->figure->displayHeading));

    // The map figures off (as while the system menu is open): the picture of the map alone.
    ArmyMarkersShown = 0;
    DrawFramesAt(0, at, yaw);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(GetStage().cameraCtrl.ZoomLevel(), 0);
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->ModelDrawList().CountLeading(), 0) << "no figure without the map figures";
    const std::vector<std::uint32_t> bare = Picture();
    ASSERT_FALSE(bare.empty());

    // Back on: the figures fade in again where the army stands, drawn as models.
    ArmyMarkersShown = 1;
    DrawFramesAt(0, at, yaw);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsFormationShown(army->figure));
    EXPECT_EQ(GetFigureFadeAlpha(*army->figure), 255) << "faded in";
    EXPECT_GT(manager->ModelDrawList().CountLeading(), 0) << "the army's figures are drawn as models";
    const std::vector<std::uint32_t> shown = Picture();
    ASSERT_FALSE(shown.empty());
    const std::string picture = "marching_figures_zoom0";

    // Each soldier of the map in the manager: the middle of his body, posed as he stands, shows
    // him where the bare map showed the ground.
    int probed = 0;
    int hits = 0;
    for (int i = 0; CUnitDataBase* figure = manager->ActiveList().At(i); ++i) {
        const CUnitMdStatusBase* status = figure->GetStatusComponent();
        if (status->figureKind != kMarchingMapUnitKind || status->modelId != kMarchingSoldierModel) continue;
        const vhgl::S_VECTOR4 foot = figure->GetPositionComponent()->position;
        const float k = figure->GetModelComponent()->GetScale();
        int px = 0;
        int py = 0;
        if (!ScreenOfWorld(vhgl::S_VECTOR4{foot.x, foot.y + kMarchingBodyHeight * k, foot.z, 1.0f}, &px, &py)) continue;
        ++probed;
        const std::size_t p = static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px);
        if (Distance(RgbOf(shown[p]), RgbOf(bare[p])) > kMarchingFigureTolerance) ++hits;
    }
    ASSERT_GT(probed, 0) << "no soldier of the army stands on the screen";
    // Soldiers further back may stand behind another: most show.
    if (hits * 2 < probed) {
        ADD_FAILURE() << hits << " of " << probed << " soldiers show over the map";
        KeepPicture(picture);
    }
    // The formation's flags light the window round the army's point with the force's colour.
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ScreenOfWorld(at, &cx, &cy)) << "the army's point is off the screen";
    const int withFlags = CountPaintPixels(shown, cx, cy, own);
    const int without = CountPaintPixels(bare, cx, cy, own);
    if (withFlags < without + kMarchingFlagPixels) {
        ADD_FAILURE() << withFlags << " pixels round the army's point " << cx << ", " << cy << " show the force's colour, "
                      << without << " on the bare map; wanted " << kMarchingFlagPixels << " more";
        KeepPicture(picture);
    }
}

// The markers stand in for the figures at zoom levels 4 and 5 (none further out).
TEST_F(MarchingFiguresGlTest, FarTheArmysMarkerShowsItsForceColouredCloth) {
    StartMap();
    ASSERT_FALSE(HasFatalFailure());
    CGunzeiFunc* army = LaunchArmy();
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->figure, nullptr);
    const int colorId = GetGameData().forces[static_cast<std::size_t>(force_)].colorId;
    const vhgl::S_VECTOR4 at = WorldOf(*army);

    // The fill sprite is centred on the army's point; its cloth's middle lies right of the pole
    // and above the sprite's middle (the cloth spans 6 % to 80 % of its height).
    const SPrimPoint size = GetSpriteSize(kMarchingFillSprite);
    ASSERT_GT(size.x, 8.0f);
    ASSERT_GT(size.y, 8.0f);
    const auto clothX = [&](int cx) { return cx + static_cast<int>(std::lround(size.x * 0.08f)); };
    const auto clothY = [&](int cy) { return cy + static_cast<int>(std::lround(size.y * (0.43f - 0.5f))); };
    // The cloth's texel tinted by the force's colour word, in linear light, as the display shows it.
    const std::uint32_t tint = GetFlagColour(colorId, 255);
    const Rgb cloth{Encoded(Linear(kMarchingClothR) * (tint & 0xFF) / 255.0),
                    Encoded(Linear(kMarchingClothG) * (tint >> 8 & 0xFF) / 255.0),
                    Encoded(Linear(kMarchingClothB) * (tint >> 16 & 0xFF) / 255.0)};

    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        kept_ = false;
        const std::string picture = "marching_markers_zoom" + std::to_string(level);
        ArmyMarkersShown = 0;
        DrawFramesAt(level, at);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(GetStage().cameraCtrl.ZoomLevel(), level);
        int cx = 0;
        int cy = 0;
        ASSERT_TRUE(ScreenOfWorld(at, &cx, &cy)) << "the army's point is off the screen";
        const Rgb bare = Pixel(clothX(cx), clothY(cy));

        ArmyMarkersShown = 1;
        DrawFramesAt(level, at);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(IsFormationShown(army->figure));
        ASSERT_TRUE(ScreenOfWorld(at, &cx, &cy));
        const Rgb seen = Pixel(clothX(cx), clothY(cy));
        if (Distance(seen, cloth) > kMarchingMarkerTolerance) {
            ADD_FAILURE() << "the marker's cloth at pixel " << clothX(cx) << ", " << clothY(cy) << ": " << seen
                          << ", wanted the tinted cloth " << cloth;
            KeepPicture(picture);
        }
        if (Distance(bare, cloth) <= 2 * kMarchingMarkerTolerance) {
            ADD_FAILURE() << "the map there already shows " << bare << ": the probe proves nothing";
            KeepPicture(picture);
        }
    }
}

}  // namespace
}  // namespace zorel::test
