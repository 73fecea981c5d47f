// The relationship graph: who hangs under whom, the other roots, leaf-only officers, the
// officer set and the closeness rings.
#include <gtest/gtest.h>

#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

// These cases give a few officers bonds and closeness, run BuildGraph or BuildRings on the
// fixture's window and read back parents, child lists and flags. Relations have to be in place
// before the build, which works from them. SetUp adds a ruler next to the centre, so that an
// officer whom the centre does not take has another root to hang under. Whoever is placed only by
// a late pass is marked leaf-only and takes no children.
class SocialGraphTest : public SocialTestBase {
protected:
    static constexpr int kCentre = 700;
    static constexpr int kRuler = 800;

    void SetUp() override {
        SocialTestBase::SetUp();
        Free(kCentre);
        Ruler(kRuler, kWuForce);
    }
};

TEST_F(SocialGraphTest, TheCentreTakesBondsAndClosenessOfSeventy) {
    Free(701);
    Close(701, kCentre, 70);
    // He likes the ruler more, at 90, yet 70 toward the centre is enough: the centre takes his own
    // before the ruler is considered.
    Close(701, kRuler, 90);
    Free(702);
    Close(702, kCentre, 69);
    Close(702, kRuler, 90);
    Free(703);
    // The bond is entered on both officers, each naming the other.
    world.SetBond(703, 0, kCentre, 7);
    world.SetBond(kCentre, 0, 703, 7);
    Close(703, kCentre, -50);
    Close(703, kRuler, 90);
    wnd.BuildGraph(kCentre);
    EXPECT_EQ(SocialState().centre, kCentre);
    EXPECT_EQ(ParentOf(701), kCentre) << "closeness 70";
    EXPECT_EQ(ParentOf(702), kRuler) << "closeness 69 waits, and the ruler he likes takes him";
    EXPECT_EQ(ParentOf(703), kCentre) << "a bond, whatever the closeness";
    EXPECT_EQ(ParentOf(kRuler), -1) << "an unrelated ruler is no child of the centre";
    EXPECT_TRUE(Has(wnd.otherRoots, kRuler));
    EXPECT_EQ(wnd.children[kCentre], (std::vector<std::int16_t>{701, 703})) << "children in id order";
}

TEST_F(SocialGraphTest, OnlyStandingAboveTwoThousandMakesANotableRoot) {
    Free(710).intimacyTotal = 2000;
    Free(711).intimacyTotal = 2001;
    wnd.BuildGraph(kCentre);
    EXPECT_FALSE(Has(wnd.otherRoots, 710));
    EXPECT_TRUE(Has(wnd.otherRoots, 711));
    // The ruler's id 800 is above 711, so the list is not simply in id order.
    EXPECT_EQ(wnd.otherRoots.front(), kRuler) << "rulers before notables";
}

TEST_F(SocialGraphTest, TheRulersForceJoinsHimByGauge) {
    Free(701);
    Close(701, kCentre, 90);
    // gauge, closeness toward the centre's child, the parent, leaf-only
    const struct {
        int gauge, closeness, parent;
        bool leaf;
    } cases[] = {
        {100, 80, kRuler, false},  // taken before the centre's tree looks for him
        {90, 80, 701, false},      // the centre's tree is asked first
        {90, 0, kRuler, false},
        {89, 0, kRuler, true},     // only the late pass by force, as a leaf
    };
    for (const auto& c : cases) {
        // Each row needs an empty window, or the parent and flags of the row before would still be
        // there. The world is kept, so 701 stays the centre's child at 90 and only officer 720
        // changes.
        ResetSocialWndForTest();
        CBushou& b = Serving(720, kWuCorps);
        b.gauge = static_cast<std::uint8_t>(c.gauge);
        Close(720, 701, c.closeness);
        wnd.BuildGraph(kCentre);
        EXPECT_EQ(ParentOf(720), c.parent) << "gauge " << c.gauge << " closeness " << c.closeness;
        EXPECT_EQ((Node(720).flags & kSocNodeLeafOnly) != 0, c.leaf) << "gauge " << c.gauge;
    }
}

TEST_F(SocialGraphTest, TheLastPassHangsAnOfficerUnderWhomHeLikesMostEvenBelowZero) {
    Free(730);
    // Both values are negative and far below 70, so no earlier pass wants him. The last one
    // compares them, and -30 beats -80.
    Close(730, kCentre, -30);
    Close(730, kRuler, -80);
    wnd.BuildGraph(kCentre);
    EXPECT_EQ(ParentOf(730), kCentre);
    EXPECT_NE(Node(730).flags & kSocNodeLeafOnly, 0u);
    EXPECT_TRUE(wnd.leftovers.empty());
}

TEST_F(SocialGraphTest, ALeafOnlyOfficerNeverGetsChildren) {
    Free(740);
    // At 30 he misses the limit of 70 and comes in late as a leaf. Officer 741 then likes him best
    // at 90 but is refused, and -90 toward the ruler beats -100 toward the centre.
    Close(740, kCentre, 30);
    Free(741);
    Close(741, 740, 90);
    Close(741, kCentre, -100);
    Close(741, kRuler, -90);
    wnd.BuildGraph(kCentre);
    EXPECT_EQ(ParentOf(740), kCentre);
    EXPECT_TRUE(wnd.children[740].empty());
    EXPECT_EQ(ParentOf(741), kRuler) << "refused by the leaf, he takes the best other place";
    EXPECT_EQ(wnd.nodes[kCentre].countedChildren, 0) << "leaves are not counted";
}

TEST_F(SocialGraphTest, AnOfficerSetOfOneHoldsTheGraphToTwo) {
    Free(750);
    Free(751);
    Close(751, kCentre, 90);
    wnd.officerSet = {750};
    wnd.BuildGraph(kCentre);
    int inGraph = 0;
    // The centre is in none of these lists, so a sum of 1 means two officers in the graph. Officer
    // 751, who would qualify at 90, and the ruler both stay out because the set does not name
    // them.
    for (const auto& list : wnd.children) inGraph += static_cast<int>(list.size());
    inGraph += static_cast<int>(wnd.otherRoots.size() + wnd.leftovers.size());
    EXPECT_EQ(inGraph, 1);
    EXPECT_EQ(ParentOf(750), kCentre);
    EXPECT_EQ(ParentOf(751), -1);
}

TEST_F(SocialGraphTest, ClosenessRingsByThresholds) {
    const struct {
        int id, closeness;
        bool bond;
        int ring;
    } cases[] = {{761, 80, false, 0}, {762, 79, false, 1}, {763, 50, false, 1}, {764, 49, false, 2},
                 {765, 20, false, 2}, {766, 19, false, 3}, {767, -60, true, 0}};
    for (const auto& c : cases) {
        Free(c.id);
        Close(c.id, kCentre, c.closeness);
        if (c.bond) {
            world.SetBond(c.id, 0, kCentre, 7);
            world.SetBond(kCentre, 0, c.id, 7);
        }
    }
    // BuildRings runs here without BuildGraph, so the centre has to be set by hand.
    SocialState().centre = kCentre;
    wnd.BuildRings();
    for (const auto& c : cases)
        EXPECT_TRUE(Has(wnd.rings[static_cast<std::size_t>(c.ring)], c.id)) << "officer " << c.id;
    EXPECT_FALSE(Has(wnd.rings[3], kCentre));
}

}  // namespace
}  // namespace zorel::test
