// The army figures on the demo map as a player sees them, through the strategy frame's own path:
// an army of a force launched on a road out of its city, with its formation, and every frame the
// march's frame step (pruning, the figure clock's step, the visibility pass with the main view's
// camera, which draws the figures and the far markers), the far markers queued on the 2-D list as
// the map screen does, the stage's preparation, the figures' late step and the unit figures'
// submission, then the stage's passes (the unit figures in its object pass) and the 2-D list.
// Near (zoom 0, the camera turned to the soldiers' fronts) the soldiers' tabards show their
// force's colour where the army stands; far (zoom 4 and 5, the levels that show markers) the
// army's marker shows its force-tinted cloth there. With the map figures switched off the same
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
#include "battle/provisional_unit_figure_models.h"
#include "battle/provisional_unit_figures.h"
#include "battle/provisional_unit_models.h"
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
// The soldiers are lit by the models' fixed sun: 0.55 + 0.45 max(0, n . l) of the force's colour.
constexpr float kMarchingLightLow = 0.55f;
constexpr int kMarchingFigureTolerance = 14;
// The middle of a soldier's tabard front on its model: its height and how far forward it stands.
constexpr float kMarchingTabardHeight = 150.0f;
constexpr float kMarchingTabardFront = 17.0f;
// The window round the army's point the figures (soldiers and flags) are counted in, and how many
// of its pixels must show the force's colour.
constexpr int kMarchingWindow = 160;
constexpr int kMarchingFigurePixels = 30;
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
    // camera is placed before each frame, so the stage's update coming first changes nothing).
    void AfterUpdate() override {
        UpdateMarchFrame();
        GetGunzeiManager().FlushArmyMarkers();
    }
    // The frame's late update after the stage's preparation: the figures' camera step and the
    // unit figures into the buffer being written.
    void BeforeDraw() override {
        DrawMarchFigures();
        SubmitUnitFigures();
    }
    // The 2-D list after the 3-D passes.
    void AfterDraw() override {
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

    // Frames at the zoom level over the point, enough for the figures to fade in.
    void DrawFramesAt(int level, const vhgl::S_VECTOR4& at, double yaw = 0.0) {
        for (int i = 0; i < kMarchingFrames / 2 && !HasFatalFailure(); ++i) DrawFrameAt(level, at.x, at.z, yaw);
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

    // How far a pixel is from the force's colour under the nearest light the models give a face.
    static int FromLitForceColour(Rgb seen, const UiColor& force) {
        int best = 255;
        for (int step = 0; step <= 45; ++step) {
            const double light = kMarchingLightLow + 0.01 * step;
            const Rgb lit{Encoded(force.r / 255.0 * light), Encoded(force.g / 255.0 * light), Encoded(force.b / 255.0 * light)};
            best = std::min(best, Distance(seen, lit));
        }
        return best;
    }

    // The pixels of the window round the screen point that show the force's lit colour.
    int CountForcePixels(int cx, int cy, const UiColor& force) {
        int count = 0;
        for (int y = std::max(0, cy - kMarchingWindow); y < std::min(kHeight, cy + kMarchingWindow); y += 2) {
            for (int x = std::max(0, cx - kMarchingWindow); x < std::min(kWidth, cx + kMarchingWindow); x += 2) {
                count += FromLitForceColour(Pixel(x, y), force) <= kMarchingFigureTolerance ? 1 : 0;
            }
        }
        return count;
    }

    int force_ = -1;
    int savedLoopMode_ = kLoopPaused;
};

TEST_F(MarchingFiguresGlTest, NearTheSoldiersShowTheirForceColourWhereTheArmyStands) {
    StartMap();
    ASSERT_FALSE(HasFatalFailure());
    CGunzeiFunc* army = LaunchArmy();
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->figure, nullptr) << "the army has a formation";
    const UiColor colour = GetForceColor(GetGameData().forces[static_cast<std::size_t>(force_)].colorId, 255);
    const vhgl::S_VECTOR4 at = WorldOf(*army);

    // A first frame places the formation; the camera then looks at the soldiers' fronts.
    DrawFrameAt(0, at.x, at.z);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsFormationShown(army->figure));
    const double yaw = YawFacing(0, at, GetHeadingYaw(army->figure->displayHeading));

    // The map figures off (as while the system menu is open): the picture of the map alone.
    ArmyMarkersShown = 0;
    DrawFramesAt(0, at, yaw);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(GetStage().cameraCtrl.ZoomLevel(), 0);
    std::vector<std::uint32_t> bare;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ASSERT_TRUE(tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &bare, &width, &height));
    ASSERT_EQ(width, static_cast<std::uint32_t>(kWidth));
    ASSERT_EQ(height, static_cast<std::uint32_t>(kHeight));

    // Back on: the figures fade in again where the army stands.
    ArmyMarkersShown = 1;
    DrawFramesAt(0, at, yaw);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(IsFormationShown(army->figure));
    EXPECT_EQ(GetFigureFadeAlpha(*army->figure), 255) << "faded in";
    EXPECT_GT(SubmittedUnitFigureCopies(), 0u) << "the figures went to the unit list";

    // Each soldier of the army's force in the figure table: the middle of its tabard's front
    // (demo/models/unit_figures.txt: 110-190 high, its face at z 17), posed as the figure stands.
    const CMapFigureTable* table = GetMapFigureTable();
    ASSERT_NE(table, nullptr);
    int probed = 0;
    int hits = 0;
    int bareHits = 0;
    const std::string picture = "marching_figures_zoom0";
    for (int id = 0; id < CMapFigureTable::kFigures; ++id) {
        const CMapFigureTable::SMapFigure* figure = table->FindFigure(id);
        if (figure == nullptr || figure->releaseMarked || figure->figureKind != kFigureKindSoldier ||
            figure->model != kFigureModelFootSoldier || figure->force != force_ || !(figure->scale > 0.0f))
            continue;
        const float k = figure->scale;
        const float sn = std::sin(figure->heading);
        const float cs = std::cos(figure->heading);
        const vhgl::S_VECTOR4 front{figure->position.x + kMarchingTabardFront * k * sn, figure->position.y + kMarchingTabardHeight * k,
                                    figure->position.z + kMarchingTabardFront * k * cs, 1.0f};
        int px = 0;
        int py = 0;
        if (!ScreenOfWorld(front, &px, &py)) continue;
        ++probed;
        const Rgb seen = Pixel(px, py);
        if (FromLitForceColour(seen, colour) <= kMarchingFigureTolerance) ++hits;
        const Rgb before = RgbOf(bare[static_cast<std::size_t>(py) * width + static_cast<std::size_t>(px)]);
        if (FromLitForceColour(before, colour) <= 3 * kMarchingFigureTolerance) ++bareHits;
    }
    ASSERT_GT(probed, 0) << "no soldier of the army's force stands on the screen";
    // Soldiers further back may stand behind another's head or spear: most fronts show.
    if (hits * 2 < probed) {
        ADD_FAILURE() << hits << " of " << probed << " soldiers' tabards show the force's colour (" << int{colour.r} << ", "
                      << int{colour.g} << ", " << int{colour.b} << " linear) lit";
        KeepPicture(picture);
    }
    if (bareHits != 0) {
        ADD_FAILURE() << "without the figures " << bareHits << " of those pixels already show the force's colour: the probe proves nothing";
        KeepPicture(picture);
    }
    // The formation's flags and the soldiers together light the window round the army's point.
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ScreenOfWorld(at, &cx, &cy)) << "the army's point is off the screen";
    const int shown = CountForcePixels(cx, cy, colour);
    if (shown < kMarchingFigurePixels) {
        ADD_FAILURE() << shown << " pixels round the army's point " << cx << ", " << cy << " show the force's colour, wanted "
                      << kMarchingFigurePixels << " or more";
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
