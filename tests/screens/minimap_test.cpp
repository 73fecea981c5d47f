// The minimap: world, grid and minimap points for the corners and the centre of the picture, the
// pings of new history entries (more than five at once, the same place again, nothing from before
// the open, none without a place), the dot of a city without an owner, the view's outline where a
// corner looks above the horizon, and the mouse: a click moves the look-at point, a drag starts
// only past 10 pixels, the heading button turns the camera.
#include "screens/minimap_win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/force_color.h"
#include "data/game.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/history.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/map_input_harness.h"
#include "tests/support/map_camera.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/layout_anchors.h"

namespace zorel::test {
namespace {

class MinimapTest : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        PutMapCameraAtZoomLevel(2);
        GetStage().cameraCtrl.SnapToCurrent();
        // The camera's allowed area as the stage's reset gives it.
        GetStage().cameraCtrl.boundsMin = CCameraCtrl::kMapBoxMin;
        GetStage().cameraCtrl.boundsMax = CCameraCtrl::kMapBoxMax;
        savedView_ = GetMainView();
    }
    void TearDown() override {
        Win().Close();
        GetMainView() = savedView_;
        MapScreenHarness::TearDown();
    }
    static CMinimapWinBase& Win() { return Screen().m_MinimapWin; }
    static CMinimapCtrl& Map() { return Win().map; }
    void OpenWindow() { static_cast<CMinimapWinBase&>(Win()).Open(); }
    // The picture's size in pixels, and the control's screen origin.
    static SPrimPoint Picture() { return GetSpriteSize(993); }
    static SPrimPoint Origin() {
        const SAnchor at = GetMinimapWinAnchor();
        return {static_cast<float>(at.x), static_cast<float>(at.y)};
    }
    static void PlaceMapAtOrigin() { Map().UpdateViewFootprint(Origin().x, Origin().y); }
    static SPrimPoint ToMinimap(float wx, float wz) {
        const float world[4] = {wx, 0.0f, wz, 1.0f};
        float out[4] = {};
        Map().WorldToMinimap(world, out);
        return {out[0], out[1]};
    }
    static void AddEntry(int x, int z) { (void)AddJishouEntry(1, 0, "", "", x, z); }
    static std::vector<int> PingXs() { return {Map().pingMapX.begin(), Map().pingMapX.end()}; }
    static std::vector<int> Timers() { return {Map().pingTimer.begin(), Map().pingTimer.end()}; }
    static SCameraState& Camera() { return GetStage().cameraCtrl; }

    CView savedView_;
};

TEST_F(MinimapTest, TheCornersAndTheCentreGoFromWorldToMinimapToGridAndBack) {
    PlaceMapAtOrigin();
    const SPrimPoint o = Origin();
    const SPrimPoint size = Picture();
    ASSERT_GT(size.x, 0.0f);
    // The first cell of the picture lands on its top-left pixel, the cell past its last on the
    // bottom-right one; the centre on the middle.
    const struct {
        const char* what;
        int cx;
        int cz;
        SPrimPoint pixel;
    } cases[] = {{"top left", 128, 130, {o.x, o.y}},
                 {"top right", 128 + 1184, 130, {o.x + size.x, o.y}},
                 {"bottom left", 128, 130 + 860, {o.x, o.y + size.y}},
                 {"bottom right", 128 + 1184, 130 + 860, {o.x + size.x, o.y + size.y}},
                 {"centre", 128 + 592, 130 + 430, {o.x + size.x / 2.0f, o.y + size.y / 2.0f}}};
    const float cellsPerPixel = 1184.0f / size.x;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Anywhere inside the cell: the world point is truncated to its cell.
        const SPrimPoint p = ToMinimap(c.cx * 250.0f + 125.0f, c.cz * 250.0f + 249.0f);
        EXPECT_NEAR(p.x, c.pixel.x, 0.01f);
        EXPECT_NEAR(p.y, c.pixel.y, 0.01f);
        SMinimapCell cell;
        ASSERT_TRUE(Map().IsOnMapGrid(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), &cell));
        EXPECT_NEAR(cell.x, c.cx, cellsPerPixel);
        EXPECT_NEAR(cell.z, c.cz, 860.0f / size.y);
        float world[4] = {};
        MinimapCellToWorld(cell, world);
        EXPECT_FLOAT_EQ(world[0], cell.x * 250.0f);
        EXPECT_FLOAT_EQ(world[2], cell.z * 250.0f);
    }
    // Far enough left of the picture the grid ends.
    SMinimapCell cell;
    EXPECT_FALSE(Map().IsOnMapGrid(static_cast<int>(o.x) - 40, static_cast<int>(o.y), &cell));
    EXPECT_FALSE(Map().IsOnMapGrid(static_cast<int>(o.x), static_cast<int>(o.y) + 200, &cell));
}

TEST_F(MinimapTest, MoreThanFiveNewEntriesFillTheFreeSlotsNewestFirstAndThenRestartSlotZero) {
    OpenWindow();
    for (int i = 1; i <= 7; ++i) AddEntry(i * 1000, 5000);
    Map().Update();
    // Newest first: entries 7 to 3 take slots 0-4, then 2 and 1 both restart slot 0.
    EXPECT_EQ(PingXs(), (std::vector<int>{1000, 6000, 5000, 4000, 3000}));
    EXPECT_EQ(Timers(), (std::vector<int>{0, 0, 0, 0, 0}));
    // A ping runs 0, 2, ..., 58 and frees its slot.
    for (int frame = 0; frame < 29; ++frame) Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{58, 58, 58, 58, 58}));
    Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST_F(MinimapTest, APlaceThatPingsAgainRestartsItsOwnSlot) {
    OpenWindow();
    AddEntry(9000, 7000);
    AddEntry(2000, 3000);
    Map().Update();
    EXPECT_EQ(PingXs(), (std::vector<int>{2000, 9000, 0, 0, 0}));
    for (int frame = 0; frame < 3; ++frame) Map().Update();
    AddEntry(9000, 7000);
    Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{8, 0, -1, -1, -1})) << "no second slot for the same place";
    // Even once its slot has run out, the place takes its own slot back before a free one.
    for (int frame = 0; frame < 30; ++frame) Map().Update();
    ASSERT_EQ(Timers(), (std::vector<int>{-1, -1, -1, -1, -1}));
    AddEntry(9000, 7000);
    Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{-1, 0, -1, -1, -1}));
}

TEST_F(MinimapTest, EntriesFromBeforeTheOpenAndEntriesWithoutAPlaceDoNotPing) {
    for (int i = 1; i <= 40; ++i) AddEntry(i * 100, 100);
    OpenWindow();
    Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{-1, -1, -1, -1, -1}));
    AddEntry(0, 4000);
    AddEntry(4000, 0);
    Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{-1, -1, -1, -1, -1}));
    // The ping's place is taken with the position of the last draw.
    PlaceMapAtOrigin();
    AddEntry(4000, 4000);
    Map().Update();
    EXPECT_EQ(Timers(), (std::vector<int>{0, -1, -1, -1, -1}));
    const SPrimPoint at = ToMinimap(4000.0f, 4000.0f);
    EXPECT_FLOAT_EQ(Map().pingPos[0].x, at.x);
    EXPECT_FLOAT_EQ(Map().pingPos[0].y, at.y);
}

TEST_F(MinimapTest, ACityWithoutAnOwnerShowsItsDotInTheLastColour) {
    OpenWindow();
    Prim2DContext context;
    Prim2DContext* const saved = g_Prim2DContext;
    g_Prim2DContext = &context;
    Map().Draw();
    g_Prim2DContext = saved;
    EXPECT_EQ(context.RangeCount(), 1) << "the whole block as one range";
    context.EmptyDrawList();
    const auto dot = [](int city) { return Map().prims.cityDots[static_cast<std::size_t>(city)][0].colour; };
    EXPECT_EQ(dot(World::kLuoyang), PrimColourOf(GetForceColor(69, 255)));
    const unsigned wei = GetGameData().forces[World::kWei].colorId;
    EXPECT_EQ(dot(World::kXuchang), PrimColourOf(GetForceColor(wei, 255)));
    EXPECT_FALSE(Map().prims.clipOff.enabled);
    EXPECT_TRUE(Map().prims.clipOn.enabled);
    EXPECT_EQ(Map().prims.clipOn.width, kMinimapWinWidth);
}

TEST_F(MinimapTest, ACornerLookingAboveTheHorizonTakesTheFarPointAtTheLookAtDistance) {
    OpenWindow();
    CView& view = GetMainView();
    view.Setup(nullptr);
    // Level, 1000 above the ground, looking 40000 towards -z from the middle of the map.
    const vhgl::S_VECTOR4 eye{180000.0f, 1000.0f, 150000.0f, 1.0f};
    const vhgl::S_VECTOR4 target{180000.0f, 1000.0f, 110000.0f, 1.0f};
    view.SetEye(eye);
    view.SetTarget(target);
    view.UpdateMatrices();
    PlaceMapAtOrigin();
    const auto& lines = Map().prims.footprint;
    const SPrimPoint c0 = lines[0].start;  // bottom left
    const SPrimPoint c1 = lines[0].end;    // bottom right
    const SPrimPoint c3 = lines[1].end;    // top right
    const SPrimPoint c2 = lines[2].end;    // top left
    EXPECT_EQ(lines[3].start.x, c2.x);
    EXPECT_EQ(lines[3].end.x, c0.x);
    const SPrimPoint near = ToMinimap(eye.x, eye.z);
    const SPrimPoint far = ToMinimap(target.x, target.z);
    // The lower corners meet the ground a few thousand units ahead; the upper ones never do and
    // stay on the far plane, as far ahead as the look-at point.
    for (const SPrimPoint& p : {c0, c1}) EXPECT_NEAR(p.y, near.y, 2.0f);
    for (const SPrimPoint& p : {c2, c3}) EXPECT_NEAR(p.y, far.y, 1.5f);
    EXPECT_LT(c2.x, far.x);
    EXPECT_GT(c3.x, far.x);
}

TEST_F(MinimapTest, AClickMovesTheLookAtPointAndADragStartsOnlyPastTenPixels) {
    OpenWindow();
    PlaceMapAtOrigin();
    const int px = static_cast<int>(Origin().x) + 70;
    const int py = static_cast<int>(Origin().y) + 50;
    SMinimapCell cell;
    ASSERT_TRUE(Map().IsOnMapGrid(px + 5, py + 5, &cell));
    GetGameData().player.cameraFollow = 1;
    // Press, a move of 5 + 5 pixels, release: no drag, one jump to the released cell.
    (void)RunScript({{px, py, 0}, {px, py, kMouseLeft}, {px + 5, py + 5, kMouseLeft}});
    EXPECT_FALSE(Win().dragging);
    EXPECT_EQ(Win().pressX, px);
    (void)RunPass({px + 5, py + 5, 0});
    EXPECT_EQ(Win().pressX, -1);
    EXPECT_EQ(GetGameData().player.cameraFollow, 0) << "a manual move stops following the player";
    EXPECT_NEAR(Camera().moveToLookAt.x, cell.x * 250.0, 1.0);
    EXPECT_NEAR(Camera().moveToLookAt.z, cell.z * 250.0, 1.0);

    // 6 + 5 pixels start a drag; the look-at point follows the pointer while it is held.
    (void)RunScript({{px, py, 0}, {px, py, kMouseLeft}, {px + 6, py + 5, kMouseLeft}});
    EXPECT_TRUE(Win().dragging);
    ASSERT_TRUE(Map().IsOnMapGrid(px + 20, py, &cell));
    (void)RunPass({px + 20, py, kMouseLeft});
    EXPECT_NEAR(Camera().moveToLookAt.x, cell.x * 250.0, 1.0);
    (void)RunPass({px + 20, py, 0});
    EXPECT_FALSE(Win().dragging);

    // At the whole-map level nothing moves.
    const double before = Camera().moveToLookAt.x;
    PutMapCameraAtZoomLevel(5);
    (void)RunScript({{px - 30, py, 0}, {px - 30, py, kMouseLeft}, {px - 30, py, 0}});
    EXPECT_EQ(Camera().moveToLookAt.x, before);
}

TEST_F(MinimapTest, TheHeadingButtonTurnsTheCameraAndNeverStartsADrag) {
    OpenWindow();
    Camera().yaw = 1.0;
    Win().Update();
    ASSERT_TRUE(Win().headingButton.IsEnabled());
    const SViewRect r = Win().headingButton.GetAbsoluteRect();
    const int bx = r.x + r.width / 2;
    const int by = r.y + r.height / 2;
    (void)RunScript({{bx, by, 0}, {bx, by, kMouseLeft}, {bx - 20, by - 20, kMouseLeft}, {bx, by, kMouseLeft},
                     {bx, by, 0}});
    EXPECT_EQ(Win().pressX, -1) << "a press on the button is not a press on the map";
    EXPECT_FALSE(Win().dragging);
    EXPECT_DOUBLE_EQ(Camera().moveToYaw, 0.0);
    EXPECT_EQ(Camera().steps, 64u);
    // Up to zoom level 3 the button may be pressed; beyond it, it is greyed.
    PutMapCameraAtZoomLevel(3);
    Win().Update();
    EXPECT_TRUE(Win().headingButton.IsEnabled());
    PutMapCameraAtZoomLevel(4);
    Win().Update();
    EXPECT_FALSE(Win().headingButton.IsEnabled());
}

}  // namespace
}  // namespace zorel::test
