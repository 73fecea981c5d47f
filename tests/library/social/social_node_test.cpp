// The officer node: its paints refuse a set index out of range, its pulse runs once, small
// nodes show no label, and the link line by bond and closeness.
#include <gtest/gtest.h>

#include "data/kizuna.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/social_painters.h"
#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

// Officer 701's node is linked to 700 and lit, and that pair is what the link line tests below
// work on. The tests change node 701 or the shared screen state, call Update or a draw method by
// hand, then read the node's look or the prims of the set they drew into.
class SocialNodeTest : public SocialTestBase {
protected:
    void SetUp() override {
        SocialTestBase::SetUp();
        Free(700);
        Free(701);
        Node(701).link = 700;
        Node(701).flags |= kSocNodeLit;
    }
};

// Two separate ranges are checked at their edges: officer ids, where 1299 is the last node and
// 1300 gives null, and the set index of the two draw methods, where -1 and 1300 are refused with
// false and 0 is accepted.
TEST_F(SocialNodeTest, NoNodeForAnIdOutOfRangeAndNoPaintForASetOutOfRange) {
    EXPECT_EQ(wnd.GetNode(1300), nullptr);
    EXPECT_EQ(wnd.GetNode(-1), nullptr);
    EXPECT_EQ(wnd.GetNode(1299), &Node(1299));
    EXPECT_FALSE(Node(701).DrawNode(1300));
    EXPECT_FALSE(Node(701).DrawLinkLine(1300));
    EXPECT_FALSE(Node(701).DrawNode(-1));
    EXPECT_TRUE(Node(701).DrawNode(0));
    EXPECT_TRUE(Node(701).DrawLinkLine(0));
}

TEST_F(SocialNodeTest, APulseRunsSixtySixFramesThenClearsItself) {
    CSocialButton& n = Node(701);
    n.flags |= kSocNodePulse;
    n.pulseAge = 0;
    // The age grows by 2 a frame, so 66 updates bring it to 132 with the flag still set. The 67th
    // update drops the flag, and the phase is read after one more.
    for (int frame = 0; frame < 66; ++frame) n.Update();
    EXPECT_NE(n.flags & kSocNodePulse, 0u);
    EXPECT_EQ(n.pulseAge, 132);
    n.Update();
    EXPECT_EQ(n.flags & kSocNodePulse, 0u);
    n.Update();
    EXPECT_EQ(n.pulsePhase, 0) << "at rest";
}

TEST_F(SocialNodeTest, MarksCycleOnlyOverSetBitsAndStopDuringAPair) {
    CSocialButton& n = Node(701);
    n.Update();
    EXPECT_EQ(n.markIndex, -1) << "no mark bits";
    // Bit 2 of the flags stands for mark 2. With no other mark bit set there is nothing to move on
    // to, so five updates leave the index where it is.
    n.flags |= 0x4u;
    for (int frame = 0; frame < 5; ++frame) n.Update();
    EXPECT_EQ(n.markIndex, 2) << "a single mark stays";
    n.flags |= 0x1u;
    // Marks 0 and 2 are now both set. The search for the next one starts after 2, passes the end
    // and comes round to 0, but it moves only in a frame where the shared cycle counter is 0.
    SocialState().markCycle = 0;
    n.Update();
    EXPECT_EQ(n.markIndex, 0) << "on to the next set bit, round the end";
    SocialState().markCycle = 10;
    n.Update();
    EXPECT_EQ(n.markIndex, 0) << "only when the cycle is at 0";
    // Both mark bits are still set here, so the -1 comes from the pair kind alone.
    SocialState().pairKind = 1;
    n.Update();
    EXPECT_EQ(n.markIndex, -1);
}

TEST_F(SocialNodeTest, ASmallNodeShowsNoLabel) {
    SocialState().displaySwitch[1] = 1;
    // The limit lies between 48 and 50: a node 48 wide counts as small and loses its label, one 50
    // wide keeps it.
    const struct {
        int width;
        bool small, label;
    } cases[] = {{48, true, false}, {50, false, true}, {128, false, true}};
    for (const auto& c : cases) {
        CSocialButton& n = Node(701);
        n.x = 0;
        n.y = 0;
        n.width = n.height = c.width;
        ASSERT_TRUE(n.DrawNode(3));
        EXPECT_EQ(n.plateLook.small, c.small) << c.width;
        EXPECT_EQ(n.plateLook.labelShown, c.label) << c.width;
    }
    // The node keeps the width of 128 from the last row, which showed a label, so only the switch
    // can have hidden it now.
    SocialState().displaySwitch[1] = 0;
    ASSERT_TRUE(Node(701).DrawNode(3));
    EXPECT_FALSE(Node(701).plateLook.labelShown) << "the switch off";
}

TEST_F(SocialNodeTest, TheLinkLineByBondAndCloseness) {
    // Without a bond the line starts at closeness 50 and stops being cool at 70. With a bond it is
    // drawn even at -80, and closeness only picks the colour.
    const struct {
        bool bond;
        int closeness;
        bool drawn, cool;
    } cases[] = {{false, 49, false, true}, {false, 50, true, true},  {false, 69, true, true},
                 {false, 70, true, false}, {true, -80, true, true},  {true, 90, true, false}};
    for (const auto& c : cases) {
        // A row without a bond writes partner -1 and kind 255, which also wipes the bond left by
        // the row before.
        world.SetBond(701, 0, c.bond ? 700 : -1, c.bond ? 7 : 255);
        Close(701, 700, c.closeness);
        const SSocialLinkLook look = GetSocialLinkLook(Node(701));
        EXPECT_EQ(look.drawn, c.drawn) << "bond " << c.bond << " closeness " << c.closeness;
        // The colour means nothing for a line that is not drawn, so the first row's value for it
        // is not compared.
        if (look.drawn) {
            EXPECT_EQ(look.cool, c.cool) << "bond " << c.bond << " closeness " << c.closeness;
        }
    }
    // The last row left a bond and closeness 90, which draws a line, so the leaf flag alone must
    // suppress it.
    Node(701).flags |= kSocNodeLeafOnly;
    EXPECT_FALSE(GetSocialLinkLook(Node(701)).drawn) << "no line for a leaf";
}

// Between bond partners the line shows their family tie (sworn group 5, spouses 4, parent and
// child 3, siblings 6, in that order of precedence); without a family tie the bond itself.
TEST_F(SocialNodeTest, TheLinkOfBondPartnersShowsTheirFamilyKind) {
    // The last value sets two ties at once and is the row that tests precedence: sworn and married
    // together must give 5, not 4.
    enum Tie { kNoTie, kSworn, kSpouse, kParent, kSibling, kSwornSpouse };
    const struct {
        const char* what;
        Tie tie;
        int kind;
    } cases[] = {
        {"no tie", kNoTie, 7},   {"sworn", kSworn, 5},       {"spouses", kSpouse, 4},
        {"parent", kParent, 3},  {"siblings", kSibling, 6},  {"sworn spouses", kSwornSpouse, 5},
    };
    // Each case takes three new ids, 720 to 722 first and 735 to 737 last, so no tie set for one
    // case can reach the next.
    int a = 720;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int b = a + 1;
        const int father = a + 2;
        Free(a);
        Free(b);
        Free(father);
        Node(a).link = b;
        Node(a).flags |= kSocNodeLit;
        // The bond is entered from both sides with kind 7, the value the first row must get back
        // when no family tie replaces it.
        world.SetBond(a, 0, b, 7);
        world.SetBond(b, 0, a, 7);
        Close(a, b, 90);
        if (c.tie == kSworn || c.tie == kSwornSpouse) {
            world.SetSwornGroup(a, a);
            world.SetSwornGroup(b, a);
        }
        if (c.tie == kSpouse || c.tie == kSwornSpouse) world.Marry(a, b);
        if (c.tie == kParent) world.SetParents(a, b, -1);
        if (c.tie == kSibling) {
            // The two become siblings through one shared parent; the other parent stays at -1.
            world.SetParents(a, father, -1);
            world.SetParents(b, father, -1);
        }
        EXPECT_EQ(GetSocialLinkLook(Node(a)).kind, c.kind);
        a += 3;
    }
}

TEST_F(SocialNodeTest, TheBondEffectFollowsTheBondKindAndOnlyTheFirstThreeBondsShowKindsOneAndTwo) {
    auto& bonds = GetGameData().kizunas;
    // The bond table belongs to the shared game data, so a full copy is kept and put back after
    // the loop.
    const auto saved = bonds;
    // Kinds 1 and 2 give 260 and 261 for bonds 0 to 2 but nothing for bond 3, while kinds 3 and 4
    // give 262 and 263 for later bonds too. Kinds 0 and 5 have no effect, nor do the bond ids 100
    // and -1.
    const struct {
        int bond, kind, effect;
    } cases[] = {{0, 1, 260}, {2, 2, 261}, {3, 1, -1}, {3, 2, -1}, {7, 3, 262},
                 {9, 4, 263}, {4, 0, -1},  {5, 5, -1}, {100, 3, -1}, {-1, 3, -1}};
    for (const auto& c : cases) {
        // The check keeps an id such as -1 from indexing the table; it goes to the function alone.
        if (c.bond >= 0 && c.bond < CKizuna::kCount)
            bonds[static_cast<std::size_t>(c.bond)].bondState = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(GetSocialBondEffectKind(c.bond), c.effect) << "bond " << c.bond << " kind " << c.kind;
    }
    bonds = saved;
}

TEST(SocialPulseRingTest, ARingWaitsForItsPhaseThenSpreadsAndFades) {
    // Ring k starts at phase k and spreads over 38 phases from scale 1 to 2.5 while its alpha
    // falls from 255 to 0. Phase 21 of ring 2 is 19 of 38, halfway: 1 + 1.5 / 2 = 1.75, and 127.5
    // cut to 127.
    const struct {
        int phase, k;
        bool shown;
        float scale;
        std::uint32_t alpha;
    } cases[] = {
        {1, 2, false, 0.0f, 0},  {2, 2, true, 1.0f, 255},  {21, 2, true, 1.75f, 127},
        {40, 2, true, 2.5f, 0},  {7, 8, false, 0.0f, 0},   {8, 8, true, 1.0f, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " ring " << c.k);
        float scale = 0.0f;
        std::uint32_t alpha = 0;
        ASSERT_EQ(GetSocialPulseRing(c.phase, c.k, &scale, &alpha), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(scale, c.scale, 1e-4f);
        EXPECT_EQ(alpha, c.alpha);
    }
}

TEST_F(SocialNodeTest, APulseDrawsItsFourRingsOverThePlateEachFromItsPhase) {
    ScopedBareStations stations;
    CSocialButton& n = Node(701);
    n.x = 0;
    n.y = 0;
    n.width = n.height = 100;
    n.hoverStep = 20;
    // Ring i starts at phase 2 * i, so the four start at 2, 4, 6 and 8, and phase 5 shows two of
    // them. At phase 42 the first is past its full spread and still counts as shown.
    const struct {
        bool pulse;
        int phase;
        int rings;  // rings shown, from the first
    } cases[] = {{false, 10, 0}, {true, 0, 0}, {true, 2, 1}, {true, 5, 2}, {true, 7, 3}, {true, 8, 4}, {true, 42, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pulse " << c.pulse << " phase " << c.phase);
        n.flags = c.pulse ? (n.flags | kSocNodePulse) : (n.flags & ~kSocNodePulse);
        n.pulsePhase = c.phase;
        ASSERT_TRUE(n.DrawNode(3));
        SSocialNodePrims& prims = *GetSocialNodePrimSet(3);
        ASSERT_FALSE(prims.mask.IsHidden());
        for (int i = 1; i <= 4; ++i) {
            CPrimSprt& ring = prims.rings[i];
            ASSERT_EQ(!ring.IsHidden(), i <= c.rings) << "ring " << i;
            if (ring.IsHidden()) continue;
            float scale = 0.0f;
            std::uint32_t alpha = 0;
            ASSERT_TRUE(GetSocialPulseRing(c.phase, 2 * i, &scale, &alpha));
            SPrimPoint at;
            SPrimPoint size;
            ring.GetPosition(&at.x, &at.y);
            ring.GetSize(&size.x, &size.y);
            // The plate is 100 wide at the origin, so a ring's width is 100 times its scale and
            // its middle must stay at 50 however far it has spread.
            EXPECT_NEAR(size.x, 100.0f * scale, 0.01f) << "ring " << i;
            EXPECT_NEAR(at.x + size.x / 2.0f, 50.0f, 0.01f) << "round the plate's centre";
            EXPECT_EQ(ring.colour >> 24, alpha) << "ring " << i;
        }
    }
}

TEST_F(SocialNodeTest, TheCurrentTimerMarkStandsAtThePlatesCentre) {
    ScopedBareStations stations;
    CSocialButton& n = Node(701);
    n.x = 0;
    n.y = 0;
    // A plate of 152 has its centre at 76, so the mark of 48 must cover 52 to 100. Index -1 hides
    // it.
    n.width = n.height = 152;
    n.hoverStep = 20;
    for (const int mark : {-1, 0, 1, 2, 3}) {
        SCOPED_TRACE(mark);
        n.markIndex = mark;
        ASSERT_TRUE(n.DrawNode(3));
        CPrimSprt& prim = GetSocialNodePrimSet(3)->timerMark;
        ASSERT_EQ(prim.IsHidden(), mark < 0);
        if (mark < 0) continue;
        SPrimPoint at;
        SPrimPoint size;
        prim.GetPosition(&at.x, &at.y);
        prim.GetSize(&size.x, &size.y);
        EXPECT_NEAR(at.x + size.x / 2.0f, 76.0f, 0.01f);
        EXPECT_NEAR(at.y + size.y / 2.0f, 76.0f, 0.01f);
        EXPECT_NEAR(size.x, 48.0f, 0.01f);
    }
}

TEST_F(SocialNodeTest, APairsChangingBondCrossFadesItsLine) {
    ScopedBareStations stations;
    // The alpha rises over 24 steps and falls over the next 24. Step 12 gives 255 * 12 / 24, cut
    // to 127; step 25 gives 255 less 10.6 cut to 10, so 245.
    const struct {
        int counter;
        std::uint32_t alpha;
    } cases[] = {{0, 0}, {12, 127}, {24, 255}, {25, 245}, {36, 128}, {48, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetSocialBondChangeAlpha(c.counter), c.alpha) << c.counter;

    world.SetBond(701, 0, 700, 7);
    Close(701, 700, 90);
    CSocialButton& n = Node(701);
    n.flags |= kSocNodePair;
    // In announcement state 2 the line takes its alpha from the bond change counter; the same line
    // in state 1 is checked as opaque below.
    wnd.pairAnnouncementState = 2;
    SocialState().pairKind = 1;
    SocialState().pairBondA = 7;
    SocialState().pairBondB = 8;
    for (const auto& c : cases) {
        SocialState().bondChangeCounter = c.counter;
        ASSERT_TRUE(n.DrawLinkLine(3));
        ASSERT_TRUE(n.linkLook.drawn) << c.counter;
        EXPECT_EQ(GetSocialLinkQuads(3)[1].colours[0] >> 24, c.alpha) << c.counter;
    }
    // Out of the bond change the line is opaque again.
    wnd.pairAnnouncementState = 1;
    ASSERT_TRUE(n.DrawLinkLine(3));
    EXPECT_EQ(GetSocialLinkQuads(3)[1].colours[0] >> 24, 255u);
    // The announcement state and pair kind go back to -1 so that the pair set up here does not
    // outlast the test.
    wnd.pairAnnouncementState = -1;
    SocialState().pairKind = -1;
}

TEST_F(SocialNodeTest, TheHitTestIsTheProjectedCircle) {
    wnd.SetVisible(true);
    CSocialButton& n = Node(701);
    n.SetVisible(true);
    n.x = 100;
    n.y = 100;
    n.width = n.height = 40;
    // The circle has its centre at (120, 120) and radius 20, so (140, 120) lies on the rim and
    // still counts as a hit. (136, 136) is about 22.6 away and misses, though it is inside the
    // square.
    EXPECT_TRUE(n.HitTest(120, 120));
    EXPECT_TRUE(n.HitTest(140, 120));
    EXPECT_FALSE(n.HitTest(136, 136)) << "the square's corner lies outside the circle";
    wnd.SetVisible(false);
    EXPECT_FALSE(n.HitTest(120, 120)) << "hidden with the screen";
}

}  // namespace
}  // namespace zorel::test
