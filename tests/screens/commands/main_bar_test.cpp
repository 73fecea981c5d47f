// The main command bar: its tables, the pending command codes, the overlap pass that keeps its
// buttons, plates and gauge apart, and where the city buttons float over the focused city.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "engine/system/matrix.h"
#include "march/target_func.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/player_dispatch.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "tests/screens/map_fixture.h"

namespace zorel::test {
namespace {

// Covers three sides of the command bar: its fixed tables and pending codes, the overlap pass on
// hand-made rectangles, and the placing of the seven city buttons on a live map. The first two
// groups call plain functions and need no city. The placement tests share a fixture that ties
// place 0 to a city object; each of them sets the focus or the object's node matrices first, then
// calls Layout(false), which must come last because it reads them, and compares the buttons'
// absolute rectangles with positions projected here independently.
TEST(MainBarTables, PendingCodesQueueTheirCommands) {
    // Indexed by pending code: code 0 gives 228 and code 23 gives 240. Code 6 gives -1 yet still
    // counts as in range, so it is consumed like the others; a result of -1 alone does not tell
    // whether a code was taken.
    constexpr std::array<int, 24> kIds = {228, 229, 230, 246, 231, 222, -1,  236, 237, 238, 223, 224,
                                          225, 235, 247, 245, 248, 249, 226, 227, 239, 244, 251, 240};
    for (int code = 0; code < 24; ++code) {
        CBtnMainCmdBase bar;
        bar.pendingCommand = code;
        EXPECT_EQ(bar.TakePendingCommand(), kIds[static_cast<std::size_t>(code)]) << code;
        EXPECT_EQ(bar.pendingCommand, -1) << "a code in range is taken: " << code;
        EXPECT_EQ(bar.TakePendingCommand(), -1) << "once only: " << code;
    }
    // -1 is the idle value and 24 is the first code past the table. These are refused without
    // being cleared, unlike code 6.
    for (int code : {-1, -7, 24, 1000}) {
        CBtnMainCmdBase bar;
        bar.pendingCommand = code;
        EXPECT_EQ(bar.TakePendingCommand(), -1) << code;
        EXPECT_EQ(bar.pendingCommand, code) << "a code out of range stays stored";
    }
}

TEST(MainBarTables, CityButtonsNodesAndGaugePlaces) {
    EXPECT_EQ(kMainBarCityNodes, (std::array<int, 7>{2, 7, 12, 17, 22, 23, 24}));
    EXPECT_EQ(kMainBarButtonKinds, (std::array<int, 6>{45, 46, 48, 49, 43, 44}));
    struct Case {
        int kind;
        int button;
    };
    // The kinds sit on both sides of the places where the answer changes: 10 gives 6 but 11 gives
    // 4, 20 gives 4 but 21 gives 6, 29 gives 6 but 30 gives 5. Kinds with no button of their own,
    // -1 included, fall to 4.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {30, 5}, {3, 6}, {10, 6}, {21, 6},
                          {22, 6}, {29, 6}, {5, 4}, {11, 4}, {20, 4}, {49, 4}, {-1, 4}};
    for (const Case& c : cases) EXPECT_EQ(GaugeButtonOfActionKind(c.kind), c.button) << c.kind;
}

// ---------------------------------------------------------------------------------------------
// The overlap pass

[[nodiscard]] SMainBarRect InArea(int dx, int dy, int w, int h, int index, bool plate) {
    // Offsets count from the area's own corner, so the cases hold wherever the command area lies
    // on the screen.
    const SViewRect a = GetCommandArea();
    return {a.x + dx, a.y + dy, w, h, index, plate};
}

TEST(MainBarOverlaps, TouchingAndInsideCount) {
    const SMainBarRect a{0, 0, 10, 10, 0, false};
    struct Case {
        const char* what;
        SMainBarRect b;
        bool overlap;
    };
    // The first rectangle spans 0 to 10 on both axes. A neighbour starting at 10 shares an edge
    // and counts as overlapping; one starting at 11 does not.
    const Case cases[] = {{"apart", {20, 0, 10, 10, 1, false}, false},
                          {"touching edges", {10, 10, 10, 10, 1, false}, true},
                          {"inside", {2, 2, 3, 3, 1, false}, true},
                          {"one unit apart below", {0, 11, 10, 10, 1, false}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RectsOverlap(a, c.b), c.overlap) << c.what;
        // Swapped arguments must give the same answer, so the order in which a pair is compared
        // cannot matter.
        EXPECT_EQ(RectsOverlap(c.b, a), c.overlap) << c.what;
    }
}

TEST(MainBarOverlaps, CoincidentButtonsArePushedApartByHalfTheUpperHeightPlusOne) {
    std::array<SMainBarRect, 2> rects = {InArea(300, 40, 72, 72, 0, false), InArea(300, 40, 72, 72, 1, false)};
    const int top = rects[0].y;
    // The result counts moves, and one move shifts both rectangles of a pair.
    EXPECT_EQ(ResolveRectOverlaps(rects.data(), 2), 1);
    // The shift is 72 / 2 + 1 = 37 each way, which puts the tops 74 apart and leaves a gap of 2.
    // Without the extra one they would be 72 apart, still touching, and touching counts as an
    // overlap.
    EXPECT_EQ(rects[1].y, top - 37) << "the later one moves up";
    EXPECT_EQ(rects[0].y, top + 37) << "the earlier one down";
    EXPECT_EQ(rects[0].x, rects[1].x);
    EXPECT_FALSE(RectsOverlap(rects[0], rects[1]));
}

TEST(MainBarOverlaps, AGaugeInsideAPlatePushesThePlate) {
    // The plate is collected first, the gauge after it; the gauge lies wholly inside.
    std::array<SMainBarRect, 2> rects = {InArea(200, 30, 288, 64, 0, true), InArea(250, 40, 158, 44, -1, false)};
    // Copies are needed because the pass rewrites the array in place.
    const SMainBarRect plate = rects[0];
    const SMainBarRect gauge = rects[1];
    const int moves = ResolveRectOverlaps(rects.data(), 2);
    EXPECT_GE(moves, 1);
    EXPECT_NE(rects[0].y, plate.y) << "the plate moved";
    EXPECT_FALSE(RectsOverlap(rects[0], rects[1]));
    // m = (44 + 10 - min(10, 0)) / 2 + 1 = 28: the gauge up and the plate down, once.
    EXPECT_EQ(moves, 1);
    // The plate's top goes from 30 to 58 and the gauge's from 40 to 12, so the gauge ends at 56,
    // two above the plate.
    EXPECT_EQ(rects[0].y - plate.y, 28);
    EXPECT_EQ(rects[1].y - gauge.y, -28);
}

TEST(MainBarOverlaps, ThePassStopsAfterAThousandMoves) {
    // Rectangles as tall as the whole area can never be put apart inside it.
    const SViewRect a = GetCommandArea();
    std::array<SMainBarRect, 3> rects = {InArea(10, 0, 72, a.height, 0, false), InArea(10, 0, 72, a.height, 1, false),
                                         InArea(10, 0, 72, a.height, 2, false)};
    // Getting exactly the limit back shows that the cap ended the loop, not a settled layout.
    EXPECT_EQ(ResolveRectOverlaps(rects.data(), 3), kMainBarOverlapMoveLimit);
    EXPECT_EQ(kMainBarOverlapMoveLimit, 1000);
}

// ---------------------------------------------------------------------------------------------
// City buttons over the focused city

class MainBarPlacement : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        Screen().m_FocusTarget = GetPlaceFunc(0);
        city_ = static_cast<CCityObject*>(PlaceObject(0));
        ASSERT_NE(city_, nullptr);
        CPlaceFunc* place = GetPlaceFunc(0);
        savedIndex_ = place->mapObjectIndex;
        // The index is the object's position in the stage's pool, found by pointer subtraction,
        // which is valid only because the object is an element of that pool.
        place->mapObjectIndex = static_cast<std::int32_t>(city_ - GetStage().cityObjects.pool.data());
        // Confirms that the place now leads to the very object whose matrices the tests write.
        ASSERT_EQ(CityObjectOfPlace(place), city_);
        saved_ = city_->matrices;
    }
    void TearDown() override {
        // The city object belongs to the stage, so its matrices and the place's index go back
        // before the base fixture is torn down.
        if (city_ != nullptr) city_->matrices = saved_;
        GetPlaceFunc(0)->mapObjectIndex = savedIndex_;
        Screen().m_FocusTarget = nullptr;
        MapScreenFixture::TearDown();
    }
    // Node i's translation on the ground under the pixel.
    void PutNode(int node, MapPixel pixel) {
        // Only the translation row changes; the node's rotation and scale stay as they were.
        const vhgl::S_VECTOR4 w = WorldAt(pixel);
        vhgl::S_MATRIX& m = city_->matrices[static_cast<std::size_t>(node)];
        m.m[3][0] = w.x;
        m.m[3][1] = w.y;
        m.m[3][2] = w.z;
    }
    CCityObject* city_ = nullptr;
    std::int32_t savedIndex_ = -1;
    std::array<vhgl::S_MATRIX, CCityObject::kMatrices> saved_{};
};

TEST_F(MainBarPlacement, ButtonsCentreOnTheRaisedNodeAndStayInTheCommandArea) {
    CBtnMainCmdBase& bar = Screen().m_MainCmdWin;
    const SViewRect area = GetCommandArea();
    const int cx = area.x + area.width / 2;
    const int cy = area.y + area.height / 2;
    // Buttons 0-2 inside the area and far apart, 3 far off to the left, 4 far below, the rest
    // spread along the middle.
    const std::array<MapPixel, 7> pixels = {MapPixel{float(cx - 300), float(cy)}, MapPixel{float(cx), float(cy)},
                                            MapPixel{float(cx + 300), float(cy)}, MapPixel{-5000.0f, float(cy - 200)},
                                            MapPixel{float(cx - 150), 9000.0f},   MapPixel{float(cx + 150), float(cy - 200)},
                                            MapPixel{float(cx + 450), float(cy + 200)}};
    // Entry i of the node table is the matrix that button i follows, so pixel i becomes the spot
    // for button i.
    for (int i = 0; i < 7; ++i) PutNode(kMainBarCityNodes[static_cast<std::size_t>(i)], pixels[static_cast<std::size_t>(i)]);
    bar.Layout(false);
    const auto absolute = [&](int i) { return bar.cityButtons[static_cast<std::size_t>(i)].GetAbsoluteRect(); };
    for (int i : {0, 1, 2}) {
        const SViewRect& r = absolute(i);
        const vhgl::S_VECTOR4 w = WorldAt(pixels[static_cast<std::size_t>(i)]);
        // The expected corner is worked out as the node lifted by 100 in world height, projected,
        // cut to whole pixels, then moved by 36, half the button's 72, to centre it.
        const vhgl::S_VECTOR4 q = Project({w.x, w.y + 100.0f, w.z, 1.0f});
        EXPECT_EQ(r.x, static_cast<int>(q.x) - 36) << i;
        EXPECT_EQ(r.y, static_cast<int>(q.y) - 36) << i << ": the node raised by 100";
        EXPECT_EQ(r.width, 72);
        EXPECT_EQ(r.height, 72);
    }
    // Only the clamped axis is checked for buttons 3 and 4.
    EXPECT_EQ(absolute(3).x, area.x) << "off to the left: at the area's left edge";
    EXPECT_EQ(absolute(4).y, area.y + area.height - 72) << "far below: at the area's bottom edge";
}

// From the posed layout model to the screen: each button floats over its own district or quarter
// of the layout (button 0 over layout node 7, 1 over 6, 2 over 4, 3 over 5, 4 over 3, 5 over 1,
// 6 over 2), not over the city's own point.
TEST_F(MainBarPlacement, EachButtonFloatsOverItsOwnPlaceOfTheLayout) {
    CBtnMainCmdBase& bar = Screen().m_MainCmdWin;
    const SViewRect area = GetCommandArea();
    const float cx = static_cast<float>(area.x + area.width / 2);
    const float cy = static_cast<float>(area.y + area.height / 2);
    std::array<vhgl::S_MATRIX, CCityObject::kMatrices> out{};
    // With identity matrices the translations alone decide where the composed nodes land.
    for (vhgl::S_MATRIX& m : out) m = vhgl::MatrixIdentity();
    const auto put = [&](std::size_t k, MapPixel pixel) {
        const vhgl::S_VECTOR4 w = WorldAt(pixel);
        out[k].m[3][0] = w.x;
        out[k].m[3][1] = w.y;
        out[k].m[3][2] = w.z;
    };
    put(0, MapPixel{cx, cy + 100.0f});
    // Layout nodes 1-7 on a row across the middle 100 pixels apart, the city's own point below.
    for (std::size_t k = 1; k <= 7; ++k) put(k, MapPixel{cx + 100.0f * (static_cast<float>(k) - 4.0f), cy});
    // Must run before Layout, since it fills the city's matrices from the layout nodes.
    CCityObject::ComposeMatrices(out.data(), city_->matrices);
    bar.Layout(false);
    constexpr std::array<std::size_t, 7> kLayoutNode = {7, 6, 4, 5, 3, 1, 2};
    for (std::size_t i = 0; i < 7; ++i) {
        // The expectation starts from the layout node, not from the composed matrices, so a wrong
        // link in either the composing or the button's node table shows up.
        const vhgl::S_MATRIX& n = out[kLayoutNode[i]];
        const vhgl::S_VECTOR4 q = Project({n.m[3][0], n.m[3][1] + 100.0f, n.m[3][2], 1.0f});
        const SViewRect r = bar.cityButtons[i].GetAbsoluteRect();
        EXPECT_EQ(r.x, static_cast<int>(q.x) - 36) << i;
        EXPECT_EQ(r.y, static_cast<int>(q.y) - 36) << i;
    }
}

TEST_F(MainBarPlacement, NothingFloatsWithoutAFocusedCity) {
    CBtnMainCmdBase& bar = Screen().m_MainCmdWin;
    Screen().m_FocusTarget = nullptr;
    // An active record is set so that the hidden plates result from the missing focus and not from
    // an empty list.
    bar.records[0].active = 1;
    bar.Layout(false);
    EXPECT_EQ(bar.CountVisibleCityButtons(), 0);
    for (const CMainNinmujouSerifuPlate& p : bar.plates) EXPECT_EQ(p.visible, 0);
    EXPECT_EQ(bar.gauge.visible, 0);
    for (const CMainCmdButton& b : bar.mainButtons) EXPECT_EQ(b.visible, 0) << "the main buttons never show";
    bar.ResetPlates();
}

}  // namespace
}  // namespace zorel::test
