/*
 * Checks where windows and mapped rectangles land for several screen sizes, together with small
 * index, buffer and geometry helpers. The layout tests are tables: each row names a screen size
 * and the expected numbers, and a scoped ScreenSize puts that size in force while the helper is
 * called. The helpers read the size from shared screen settings, so the scope has to be alive
 * before the call. The remaining tests need no table or only a table of plain values, and
 * concentrate on the limits: last index, empty list, full buffer and null pointer.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "app/screen_settings.h"
#include "tests/ui/screen_size_scope.h"
#include "engine/system/rotation.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/interface_helpers.h"

namespace {

using zorel::test::ScreenSize;

// Most rows come in pairs at 1280 and 1366 wide, so a position that is fixed where it should
// follow the screen shows up in the second one.
TEST(LayoutAnchors, FollowTheScreenSize) {
    struct Case {
        const char* what;
        int width, height;
        // Held as a callable and not as a finished anchor, because the table is built before any
        // row's screen size is in force.
        std::function<SAnchor()> anchor;
        SAnchor expected;
    };
    // A dialog is centred across and sits 38 below the centred height. At 1280 x 720 a 600 x 400
    // one gets x = (1280 - 600) / 2 = 340 and y = 160 + 38 = 198. One 700 high gets 10 + 38 = 48
    // and so runs past the lower edge, which the last row expects.
    const Case cases[] = {
        {"dialog", 1280, 720, [] { return GetDialogAnchor(600, 400); }, {340, 198}},
        {"wide selection", 1280, 720, [] { return GetSelectWinAnchor(true); }, {504, 652}},
        {"narrow selection", 1280, 720, [] { return GetSelectWinAnchor(false); }, {570, 652}},
        {"main info", 1280, 720, GetMainInfoWinAnchor, {1078, 72}},
        {"match player info", 1280, 720, GetMatchPlayerInfoAnchor, {32, 42}},
        {"match player parameters", 1280, 720, GetMatchPlayerParamAnchor, {132, 482}},
        {"hero chart map, wide", 1280, 720, GetHeroChartMapAnchor, {32, 444}},
        {"hero chart info, wide", 1280, 720, GetHeroChartInfoAnchor, {930, 500}},
        {"hero chart map, narrow", 1024, 720, GetHeroChartMapAnchor, {0, 444}},
        {"hero chart info, narrow", 1024, 720, GetHeroChartInfoAnchor, {802, 500}},
        {"battle scene", 1280, 720, GetBattleSceneWinAnchor, {170, 549}},
        {"battle log under the battle minimap", 1280, 720, GetBattleJishouLogWinAnchor, {1058, 524}},
        {"battle balloon", 1280, 720, GetBattleBalloonWinAnchor, {1078, 72}},
        {"social menu and legend", 1280, 720, [] { return SAnchor{GetSocialMenuWinAnchor().y, GetSocialLegendAnchor().y}; },
         {74, 78}},
        {"match enemy info at 1366", 1366, 768, GetMatchEnemyInfoAnchor, {1366 - 34 - 272, 19 + 24}},
        {"dialog at 1366", 1366, 768, [] { return GetDialogAnchor(600, 400); }, {383, 222}},
        {"wide selection at 1366", 1366, 768, [] { return GetSelectWinAnchor(true); }, {547, 700}},
        {"match player parameters at 1366", 1366, 768, GetMatchPlayerParamAnchor, {134, 528}},
        {"battle minimap at 1366", 1366, 768, GetBattleMinimapWinAnchor, {1187, 620}},
        {"a dialog taller than the screen below the band is not clamped", 1280, 720,
         [] { return GetDialogAnchor(600, 700); }, {340, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop, so each row is measured under its own size.
        const ScreenSize size(c.width, c.height);
        const SAnchor got = c.anchor();
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
    }
    // A margin is a fortieth of the screen in whole pixels: 1366 / 40 is 34.15 and gives 34, 1280
    // gives 32, and a height of 720 gives 18.
    EXPECT_EQ(SideMargin(1366), 34);
    EXPECT_EQ(SideMargin(1280), 32);
    EXPECT_EQ(TopMargin(720), 18);
    // Outside the loop no row's size is in force any more, so the last check brings its own.
    const ScreenSize size(1280, 720);
    EXPECT_EQ(GetSelectHenseiWinRect(), (SAnchorRect{16, 664, 350, 28}));
}

// Covering takes the larger of the two scales and contain the smaller, and the picture is centred
// either way. On 1024 x 720 the scales are 0.8 and 1: covering keeps 1280 wide and starts at (1024
// - 1280) / 2 = -128, while contain gives 1024 x 576 and leaves 72 above and below.
TEST(InterfaceHelpers, MapDesignRectToScreenCoversOrContains) {
    struct Case {
        int width, height;
        bool contain;
        SDesignPoint point, size;
    };
    const Case cases[] = {
        {1024, 720, false, {-128.0f, 0.0f}, {1280.0f, 720.0f}},
        {1024, 720, true, {0.0f, 72.0f}, {1024.0f, 576.0f}},
        {1280, 720, false, {0.0f, 0.0f}, {1280.0f, 720.0f}},
        {1920, 1080, true, {0.0f, 0.0f}, {1920.0f, 1080.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.contain ? " contain" : ""));
        const ScreenSize size(c.width, c.height);
        SDesignPoint point;
        SDesignPoint extent;
        // The full design frame goes in, so the point is the pure offset and the extent the scaled
        // frame.
        MapDesignRectToScreen({0.0f, 0.0f}, {1280.0f, 720.0f}, &point, &extent, c.contain);
        EXPECT_FLOAT_EQ(point.x, c.point.x);
        EXPECT_FLOAT_EQ(point.y, c.point.y);
        EXPECT_FLOAT_EQ(extent.x, c.size.x);
        EXPECT_FLOAT_EQ(extent.y, c.size.y);
    }
}

// The return value says whether the index moved, not whether a step was allowed: with one entry,
// wrapping leads back to 0 and gives false. With a count of 0 the index is left as it stands, even
// at 3, so no division or wrap by zero takes place.
TEST(InterfaceHelpers, IndexSteps) {
    struct Case {
        bool forward;
        int index, count;
        bool wrap;
        int after;
        bool changed;
    };
    const Case cases[] = {
        {true, 4, 5, true, 0, true},   {true, 4, 5, false, 4, false}, {true, 2, 5, false, 3, true},
        {false, 0, 5, true, 4, true},  {false, 0, 1, true, 0, false}, {false, 3, 5, false, 2, true},
        {true, 0, 1, true, 0, false},  {true, 3, 0, true, 3, false},  {false, 3, 0, true, 3, false},
        {false, 0, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.forward ? "forward " : "back ") << c.index << " of " << c.count);
        int index = c.index;
        const bool changed = c.forward ? StepIndexForward(index, c.count, c.wrap) : StepIndexBack(index, c.count, c.wrap);
        EXPECT_EQ(index, c.after);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(InterfaceHelpers, OneLiners) {
    std::array<unsigned char, 100> bytes{};
    // Starts with 96 of 100 bytes used. A request for 8 is refused and leaves the count alone, and
    // one for 4 still fits exactly.
    LinearBuffer buffer{bytes.data(), 96, 100};
    EXPECT_EQ(buffer.Alloc(8), nullptr);
    EXPECT_EQ(buffer.used, 96u);
    EXPECT_EQ(buffer.Alloc(4), bytes.data() + 96);
    EXPECT_EQ(buffer.used, 100u);
    // Added to the 100 bytes used, the largest size would wrap round to 99 and seem to fit; the
    // check must not be fooled by that sum.
    EXPECT_EQ(buffer.Alloc(static_cast<std::size_t>(-1)), nullptr) << "no wrap-around";

    SIntRect rect;
    // Index 3 is the last one accepted; 4 is turned down by the return value.
    ASSERT_TRUE(GetHeroChartRectInt(3, &rect));
    EXPECT_EQ(rect.x, 1046);
    EXPECT_EQ(rect.width, 186);
    EXPECT_FALSE(GetHeroChartRectInt(4, &rect));

    SIntPoint point{1919, -1};
    RoundTripIntPoint(&point);
    EXPECT_EQ(point.x, 1919);
    // Null is allowed and does nothing; reaching the next line is the test.
    RoundTripIntPoint(nullptr);

    // Starts from values that differ from the identity in both components checked, so a call
    // without effect would fail.
    vhgl::S_QUATERNION q{1.0f, 2.0f, 3.0f, 4.0f};
    vhgl::SetIdentityQuaternion(&q);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
}

}  // namespace
