// The overview map: its round hit area, the way back from a map point to the graph plane, and
// the dots of the shown nodes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/scene/camera.h"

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

// The seen area's outline. A camera straight over the plane whose target lies on it: the far plane
// stands on the plane, so the corners are the far plane's, a rectangle around the target as wide
// as the view's aspect makes it. A camera looking along the plane: the rays that miss it keep
// their far-plane corners, and nothing runs off to infinity.
TEST(SocialMiniMapOutlineTest, TheOutlineIsWhereTheViewMeetsThePlaneOrItsFarCorners) {
    constexpr double kCentreX = 500.0;
    constexpr double kCentreY = 300.0;
    constexpr float kFov = 0.8f;
    constexpr float kAspect = 1.6f;
    vhgl::CCamera down;
    down.SetLookAt({640.0f, -320.0f, -1000.0f, 1.0f}, {640.0f, -320.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, 0.0f,
                   kFov, 30.0f, 1000000.0f, kAspect, 1.0f);
    std::array<SPrimPoint, 4> corners{};
    ASSERT_TRUE(GetSocialMiniMapOutline(down, kCentreX, kCentreY, &corners));
    const double halfHeight = 1000.0 * std::tan(kFov / 2.0) * kSocialMiniMapScale;
    const double halfWidth = halfHeight * kAspect;
    const double midX = kCentreX + 640.0 * kSocialMiniMapScale;
    const double midY = kCentreY - 320.0 * kSocialMiniMapScale;
    for (const SPrimPoint& c : corners) {
        EXPECT_NEAR(std::fabs(c.x - midX), halfWidth, 0.01);
        EXPECT_NEAR(std::fabs(c.y - midY), halfHeight, 0.01);
    }
    EXPECT_NEAR(corners[0].x + corners[3].x, 2.0 * midX, 0.01) << "opposite corners about the target";
    EXPECT_NEAR(corners[1].y + corners[2].y, 2.0 * midY, 0.01);
    EXPECT_NE(corners[0].x, corners[1].x) << "corner 1 lies across from corner 0";

    // Eye 10 above the plane looking along it 2000 away: the upper rays miss the plane.
    vhgl::CCamera along;
    along.SetLookAt({0.0f, 0.0f, -10.0f, 1.0f}, {0.0f, 2000.0f, -10.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 0.0f}, 0.0f, kFov,
                    30.0f, 1000000.0f, kAspect, 1.0f);
    ASSERT_TRUE(GetSocialMiniMapOutline(along, kCentreX, kCentreY, &corners));
    const double farReach = 2000.0 / std::cos(kFov / 2.0) * 2.0 * kSocialMiniMapScale;
    int onFar = 0;
    for (const SPrimPoint& c : corners) {
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        EXPECT_LE(std::hypot(c.x - kCentreX, c.y - kCentreY), farReach);
        if (std::fabs(c.y - (kCentreY + 2000.0 * kSocialMiniMapScale)) < 0.01) ++onFar;
    }
    EXPECT_EQ(onFar, 2) << "two corners stay on the far plane";
}

}  // namespace
}  // namespace zorel::test
