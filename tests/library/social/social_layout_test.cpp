// The graph on the plane: node sizes, edge lengths, the angles of children, the closeness
// rings, and the two transitions between layouts.
#include <gtest/gtest.h>

#include <cmath>

#include "march/map_math.h"
#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

// The cases check the plane's geometry in whole pixels: edge lengths, node sizes, the rectangles
// that a layout writes into a node's slots, and the two transitions stepped one frame at a time.
// Relations come first, then BuildGraph or BuildRings, then the matching layout, since each step
// uses the one before. Up is negative y, and the centre's node lies around the origin.
class SocialLayoutTest : public SocialTestBase {
protected:
    static constexpr int kCentre = 700;

    void SetUp() override {
        SocialTestBase::SetUp();
        Free(kCentre);
    }
    // A node's x and y are its top left corner, so half the size is added. The vector's z carries
    // the screen's y.
    [[nodiscard]] SIntVector CentreOf(int id) {
        const CSocialButton& n = Node(id);
        return {n.x + n.width / 2, n.y + n.height / 2};
    }
};

TEST_F(SocialLayoutTest, EdgeLengthsFollowClosenessAndShrinkBeyondTheSixthLevel) {
    Free(701);
    const struct {
        int closeness, level, length;
    } cases[] = {{90, 0, 60},  {0, 0, 170},  {-20, 0, 185}, {-50, 0, 200}, {-100, 0, 209},
                 {0, 6, 170},  {0, 7, 136},  {0, 8, 108},   {100, 0, 40},  {50, 0, 125}};
    // Past level 6 each level keeps four fifths, rounded down: 170 becomes 136 at level 7, and
    // 108.8 becomes 108 at level 8.
    for (const auto& c : cases) {
        Close(701, kCentre, c.closeness);
        EXPECT_EQ(GetSocialEdgeLength(kCentre, 701, c.level), c.length)
            << "closeness " << c.closeness << " level " << c.level;
    }
}

TEST_F(SocialLayoutTest, NodeSizesFollowStanding) {
    // Each limit is tried with the value on it and the one just below: 1000 gives 96, 999 gives
    // 72.
    const struct {
        int standing, size;
    } cases[] = {{2000, 128}, {1999, 96}, {1000, 96}, {999, 72}, {500, 72}, {499, 56}, {200, 56}, {199, 40}, {0, 40}};
    for (const auto& c : cases) {
        world.Officer(kCentre).intimacyTotal = static_cast<std::uint16_t>(c.standing);
        EXPECT_EQ(GetSocialNodeSize(kCentre), c.size) << "standing " << c.standing;
    }
}

TEST_F(SocialLayoutTest, ASingleChildStandsStraightUpAndDeeperAsIfThereWereTwo) {
    Free(701);
    Close(701, kCentre, 90);
    Free(702);
    Close(702, 701, 90);
    Close(702, kCentre, -100);
    wnd.BuildGraph(kCentre);
    ASSERT_EQ(ParentOf(702), 701);
    wnd.Layout(0);
    EXPECT_EQ(Node(kCentre).slot[0], (SSocialSlot{-20, -20, 40, 40}));
    // Closeness 90 gives an edge of 60, and the half sizes add 20 + 20, so the centres are 100
    // apart. The child's centre is (0, -100) and its corner (-20, -120).
    EXPECT_EQ(Node(701).slot[0], (SSocialSlot{-20, -120, 40, 40})) << "60 + two half sizes straight up";
    // span 160 at level 1, two slots of 80: the first at -40 degrees from the parent's edge
    const int cx = static_cast<int>(100 * std::sin(-40.0 * M_PI / 180.0));
    // The casts drop the fraction as the layout does: -64.3 and -176.6 become -64 and -176, which
    // puts the corner at (-84, -196).
    const int cy = static_cast<int>(-100 - 100 * std::cos(-40.0 * M_PI / 180.0));
    EXPECT_EQ(Node(702).slot[0], (SSocialSlot{cx - 20, cy - 20, 40, 40}));
    EXPECT_EQ(Node(702).slotLevel[0], 2);
    EXPECT_EQ(Node(702).link, 701);
    EXPECT_EQ(Node(702).branch, 701);
    EXPECT_EQ(Node(702).root, kCentre);
    EXPECT_EQ(SocialState().shown.size(), 3u);
}

TEST_F(SocialLayoutTest, RingsHoldWhatFitsAndLeaveAGapAfterTheClosest) {
    for (int i = 0; i < 10; ++i) {
        Free(800 + i);
        Close(800 + i, kCentre, 90);
    }
    Free(820);
    Close(820, kCentre, 60);
    SocialState().centre = kCentre;
    wnd.BuildRings();
    wnd.LayoutRings(0);
    int inner = 0;
    for (int i = 0; i < 10; ++i) {
        // Node positions are whole pixels, so a measured radius can miss the ring's by a little; 3
        // pixels are allowed.
        const int radius = IntVectorLength(CentreOf(800 + i));
        EXPECT_TRUE(std::abs(radius - 160) <= 3 || std::abs(radius - 320) <= 3) << 800 + i << " at " << radius;
        if (std::abs(radius - 160) <= 3) ++inner;
    }
    EXPECT_EQ(inner, 7);
    // the three on the second ring at 22.5, 142.5 and 262.5 degrees
    for (int k = 0; k < 3; ++k) {
        // Three nodes share the circle, hence steps of 120 degrees. For k = 0 the point is (122,
        // -295). Ids 800 to 806 filled the inner ring, so the overflow starts at 807.
        const double a = (k * 120.0 + 22.5) * M_PI / 180.0;
        const SIntVector at = CentreOf(807 + k);
        EXPECT_EQ(at.x, static_cast<int>(320 * std::sin(a)));
        EXPECT_EQ(at.z, static_cast<int>(-320 * std::cos(a)));
        EXPECT_NE(Node(807 + k).flags & kSocNodeOuterRing, 0u);
    }
    EXPECT_NEAR(IntVectorLength(CentreOf(820)), 640, 3);
    // Level 4 is 4 x 160 = 640: the closest take levels 1 and 2, and level 3 at 480 stays empty as
    // the gap.
    EXPECT_EQ(Node(820).slotLevel[0], 4);
}

TEST_F(SocialLayoutTest, AGraphOfTheCentreAloneHasNoRings) {
    wnd.BuildGraph(kCentre);
    wnd.Layout(0);
    ASSERT_EQ(SocialState().shown.size(), 1u);
    EXPECT_EQ(SocialState().shown.front(), &Node(kCentre));
    SocialState().centre = kCentre;
    wnd.BuildRings();
    wnd.LayoutRings(0);
    // The second layout must not list the centre twice.
    EXPECT_EQ(SocialState().shown.size(), 1u);
    for (const auto& c : {SIntVector{0, 0}}) EXPECT_EQ(CentreOf(kCentre), c);
}

TEST_F(SocialLayoutTest, ARecentreEasesInOverSixFrames) {
    Free(701);
    Close(701, kCentre, 90);
    // The closeness goes both ways, so that 700 still has a parent once 701 is the centre.
    Close(kCentre, 701, 90);
    wnd.BuildGraph(kCentre);
    wnd.Layout(0);
    const int startY = Node(kCentre).y;
    wnd.recentreTarget = 701;
    wnd.previousMode = kSocModeTree;
    wnd.transitionStep = 0;
    // A frame takes 2 counts, so a length of 12 lasts six frames.
    wnd.transitionLength = 12;
    std::vector<int> ys;
    for (int frame = 0; frame < 6; ++frame) {
        wnd.StepRecentre();
        ys.push_back(Node(kCentre).y);
    }
    EXPECT_EQ(wnd.transitionLength, 0) << "done after six frames";
    EXPECT_EQ(wnd.recentreTarget, -1);
    EXPECT_EQ(SocialState().centre, 701);
    const int endY = Node(kCentre).slot[1].y;
    // With no distance to travel every step would be 0, and the loop below would pass without
    // showing any easing.
    ASSERT_NE(endY, startY);
    EXPECT_EQ(ys.front(), startY) << "the first frame stands still";
    int lastStep = 0;
    for (std::size_t i = 1; i < ys.size(); ++i) {
        const int step = std::abs(ys[i] - ys[i - 1]);
        EXPECT_GE(step, lastStep) << "faster every frame";
        lastStep = step;
    }
}

TEST_F(SocialLayoutTest, TheChangeAnimationHidesTheNewlyActionableThenFadesThemIn) {
    Free(701);
    Close(701, kCentre, 90);
    Free(702);
    Close(702, kCentre, 90);
    wnd.BuildGraph(kCentre);
    // The flag goes on between the build and the layout, because it is Layout that turns it into
    // kSocNodeWasActionable for the animation.
    Node(701).flags |= kSocNodeNewlyActionable;
    wnd.Layout(0);
    ASSERT_NE(Node(701).flags & kSocNodeWasActionable, 0u);
    const SSocialSlot home = Node(701).slot[0];
    wnd.previousMode = kSocModeTree;
    wnd.transitionStep = 0;
    wnd.transitionLength = 100;
    for (int frame = 0; frame < 25; ++frame) wnd.StepChangeAnimation();
    EXPECT_EQ(Node(701).width, 0) << "out of sight for 25 frames";
    EXPECT_EQ(Node(702).flags & kSocNodeCustomAlpha, 0u) << "the others keep full opacity";
    // The 26th call brings the node back to its place, still fully transparent. The 24 calls of
    // the loop below raise the alpha and complete the 50 frames, 100 counts at 2 a frame.
    wnd.StepChangeAnimation();
    EXPECT_EQ(Node(701).x, home.x);
    EXPECT_EQ(Node(701).width, home.width);
    EXPECT_EQ(Node(701).customAlpha, 0);
    int last = 0;
    for (int frame = 26; frame < 50; ++frame) {
        wnd.StepChangeAnimation();
        EXPECT_GT(Node(701).customAlpha, last) << "frame " << frame;
        last = Node(701).customAlpha;
        EXPECT_EQ(Node(702).customAlpha, 255);
    }
    EXPECT_EQ(wnd.transitionLength, 0) << "done after 50 frames";
    EXPECT_EQ(wnd.pendingMode, kSocModeTree);
}

}  // namespace
}  // namespace zorel::test
