// The overview map: its round hit area, the way back from a map point to the graph plane, and
// the dots of the shown nodes.
#include <gtest/gtest.h>

#include "library/social/social_minimap.h"
#include "tests/library/social/social_fixture.h"
#include "ui/sprites/layout_anchors.h"

namespace zorel::test {
namespace {

class SocialMiniMapTest : public SocialTestBase {
protected:
    void SetUp() override {
        SocialTestBase::SetUp();
        map.Open();
    }
    void TearDown() override {
        map.Close();
        SocialTestBase::TearDown();
    }
    [[nodiscard]] int CentreX() const { return map.x + kSocialMiniMapWidth / 2; }
    [[nodiscard]] int CentreY() const { return map.y + kSocialMiniMapHeight / 2; }
    CSocialMiniMapBase& map = GetSocialMiniMap();
};

TEST_F(SocialMiniMapTest, OpensAtTheCornerAnchor) {
    const SAnchor at = GetSocialMinimapAnchor();
    EXPECT_EQ(map.x, at.x);
    EXPECT_EQ(map.y, at.y);
    EXPECT_EQ(map.width, 196);
    EXPECT_EQ(map.height, 132);
}

TEST_F(SocialMiniMapTest, TheCircleHitsUpTo55PixelsAndNeverWhileHidden) {
    struct Case {
        int dx;
        int dy;
        bool hit;
    };
    for (const Case& c : {Case{55, 0, true}, Case{56, 0, false}, Case{0, -55, true}, Case{38, 38, true},
                          Case{39, 39, false}}) {
        SCOPED_TRACE(c.dx * 1000 + c.dy);
        EXPECT_EQ(map.HitTest(CentreX() + c.dx, CentreY() + c.dy), c.hit);
    }
    map.SetVisible(false);
    EXPECT_FALSE(map.HitTest(CentreX(), CentreY()));
}

TEST_F(SocialMiniMapTest, AMapPointGoesBackToThePlaneWithinItsRange) {
    int x = 0;
    int y = 0;
    EXPECT_TRUE(map.MiniMapToWorld(CentreX(), CentreY(), &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(map.MiniMapToWorld(CentreX() + 10, CentreY() - 20, &x, &y));
    EXPECT_EQ(x, 581);
    EXPECT_EQ(y, -1163);
    EXPECT_TRUE(map.MiniMapToWorld(CentreX() - 55, CentreY() + 54, &x, &y));
    EXPECT_EQ(x, -3200);
    EXPECT_FALSE(map.MiniMapToWorld(CentreX() + 55, CentreY(), &x, &y)) << "3200 is off the plane";
    EXPECT_FALSE(map.MiniMapToWorld(CentreX(), CentreY() - 60, &x, &y));
}

TEST_F(SocialMiniMapTest, OnlyVisibleShownNodesLeaveADot) {
    CSocialButton& a = Node(700);
    CSocialButton& b = Node(701);
    a.SetRect({100, 200, 40, 40});
    b.SetRect({0, 0, 40, 40});
    wnd.SetVisible(true);
    a.SetVisible(true);
    b.SetVisible(false);
    SocialState().shown = {&a, &b};
    map.Update();
    EXPECT_EQ(map.dotCount, 1u);
    SocialState().shown.clear();
    map.Update();
    EXPECT_EQ(map.dotCount, 0u);
}

}  // namespace
}  // namespace zorel::test
