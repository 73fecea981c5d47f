// The list balloons on the map fixture's officers: where they are drawn near the screen's edges,
// the frame each kind draws, and nothing drawn for an officer or a skill outside the records.
#include "screens/mapinfo/list_balloons.h"

#include <gtest/gtest.h>

#include "app/screen_settings.h"
#include "tests/screens/map_fixture.h"
#include "tests/ui/bare_stations.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

TEST(ListBalloonPlacementTest, ABalloonPastAnEdgeIsMovedInsideByItsSizeAndFour) {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    struct Case {
        SViewPoint at;
        SViewPoint drawn;
    };
    const Case cases[] = {
        {{100, 100}, {100, 100}},
        {{w - 332, h - 64}, {w - 332, h - 64}},          // exactly fits, with the gap
        {{w - 331, 100}, {w - 332, 100}},                 // one unit past the right edge
        {{100, h - 20}, {100, h - 64}},                   // past the bottom
        {{w - 10, h - 10}, {w - 332, h - 64}},            // the corner
    };
    for (const Case& c : cases) {
        const SViewPoint p = ClampListBalloonPoint(c.at, kListBushouBalloonWidth, kListBushouBalloonHeight);
        EXPECT_EQ(p.x, c.drawn.x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(p.y, c.drawn.y) << c.at.x << "," << c.at.y;
    }
}

class ListBalloonTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        officer.OpenOnFrame();
        affinity.OpenOnFrame();
        skill.OpenOnFrame();
    }
    void TearDown() override {
        officer.CloseOnFrame();
        affinity.CloseOnFrame();
        skill.CloseOnFrame();
        MapFixture::TearDown();
    }
    // The balloon drawn on a list of its own: the box of its first range (the frame), or none.
    struct Drawn {
        int ranges = 0;
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
    };
    static Drawn DrawOnce(CCmnWindow& balloon) {
        ScopedBareStations stations;
        Prim2DContext context;
        Prim2DContext* const saved = g_Prim2DContext;
        g_Prim2DContext = &context;
        balloon.Draw();
        g_Prim2DContext = saved;
        Drawn drawn;
        drawn.ranges = context.RangeCount();
        if (drawn.ranges > 0) {
            const auto* frame = static_cast<const CPrimSprt*>(context.Entry(0).first);
            drawn.left = frame->left;
            drawn.top = frame->top;
            drawn.width = frame->right - frame->left;
        }
        return drawn;
    }

    CListBushouBalloon officer;
    CListBushouShinkinkanBalloon affinity;
    CBushouInfoTokugiBalloon skill;
};

TEST_F(ListBalloonTest, SetUpHiddenWithTheFourFigureColumnsAndTheReportedSize) {
    EXPECT_FALSE(officer.IsVisible());
    EXPECT_FALSE(officer.IsActive());
    EXPECT_EQ(officer.columns, (std::array<int, 4>{30, 31, 32, 33}));
    EXPECT_EQ(DrawOnce(officer).ranges, 0);
    // Both officer kinds and the skill balloon report the officer balloon's size to their lists.
    for (const CListBalloon* b : {static_cast<CListBalloon*>(&officer), static_cast<CListBalloon*>(&affinity),
                                  static_cast<CListBalloon*>(&skill)}) {
        EXPECT_EQ(b->GetSize().width, 328);
        EXPECT_EQ(b->GetSize().height, 60);
    }
    EXPECT_EQ(skill.width, 416);
}

TEST_F(ListBalloonTest, AnOfficerBalloonDrawsItsFrameInsideTheScreen) {
    officer.ShowAt(World::kCao, GetScreenWidth() - 100, GetScreenHeight() - 10);
    EXPECT_TRUE(officer.IsVisible());
    EXPECT_EQ(officer.bushouId, World::kCao);
    const Drawn drawn = DrawOnce(officer);
    EXPECT_GT(drawn.ranges, 0);
    EXPECT_FLOAT_EQ(drawn.left, static_cast<float>(GetScreenWidth() - 332));
    EXPECT_FLOAT_EQ(drawn.top, static_cast<float>(GetScreenHeight() - 64));
    EXPECT_FLOAT_EQ(drawn.width, 328.0f);

    // The closeness balloon's frame is wider than its window; it is moved by the window's width.
    affinity.ShowAt(World::kCao, 40, 50);
    const Drawn wide = DrawOnce(affinity);
    EXPECT_FLOAT_EQ(wide.left, 40.0f);
    EXPECT_FLOAT_EQ(wide.top, 50.0f);
    EXPECT_FLOAT_EQ(wide.width, 370.0f);
}

TEST_F(ListBalloonTest, NothingIsDrawnForAnOfficerOrSkillOutsideTheRecords) {
    for (const int id : {-1, 1300, 4000}) {
        officer.ShowAt(id, 40, 50);
        EXPECT_TRUE(officer.IsVisible());
        EXPECT_EQ(DrawOnce(officer).ranges, 0) << id;
    }
    skill.SetVisible(true);
    for (const int id : {-1, 30, 31}) {
        skill.skillId = id;
        EXPECT_EQ(DrawOnce(skill).ranges, 0) << id;
    }
    skill.skillId = 29;
    const Drawn drawn = DrawOnce(skill);
    EXPECT_GT(drawn.ranges, 0);
    EXPECT_FLOAT_EQ(drawn.width, 416.0f);
    // Hiding ends the drawing and takes the skill balloon off its layer.
    skill.Close();
    EXPECT_FALSE(skill.IsVisible());
    EXPECT_EQ(DrawOnce(skill).ranges, 0);
}

}  // namespace
}  // namespace zorel::test
