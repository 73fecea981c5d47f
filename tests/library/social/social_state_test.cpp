// The screen's shared state: the search match, who may have a node, the ring and drawing
// orders, and what the reset of an opening keeps.
#include <gtest/gtest.h>

#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

// Fills the one shared SocialState and a small test world, then asks the free functions that read
// them: the search match, the node eligibility and the two orders. Officer 700 serves in the Wei
// corps and is the player's officer in every test, so "known", "same force" and "same city" are
// measured from him. The last test goes the other way, dirtying the shared state and letting the
// window's ResetState show which fields it puts back.
class SocialStateTest : public SocialTestBase {
protected:
    static constexpr int kPlayer = 700;
    void SetUp() override {
        SocialTestBase::SetUp();
        Serving(kPlayer, kWeiCorps);
        world.SetPlayer(kPlayer);
    }
};

TEST_F(SocialStateTest, TheSearchMatchBitByBit) {
    Serving(701, kWeiCorps);          // own force and city
    Serving(702, kWuCorps);           // another force and city
    Free(703);                        // no force
    // Knowledge is held by the player's officer about 701, and 702 is left unknown, so the known
    // and unknown filters must split the two.
    world.Officer(kPlayer).SetKnowsBushou(701, true);
    // The code 4 is matched with skill 4 in searchSkills below; 702 does not have it and fails the
    // same filter.
    world.Officer(701).profileCodeD = 4;
    CGame& game = world.Game();
    // Conditions are added to a base such as kSocSearchAll and narrow it. An officer without a
    // force is treated in two ways: 703 passes the same-force condition but fails the force list,
    // because there he would have to match an entry.
    const struct {
        std::uint16_t filter;
        int officer;
        bool shown;
        const char* what;
    } cases[] = {
        {kSocSearchAll, 1299, true, "all"},
        {kSocSearchAll, 1300, false, "no officer"},
        {kSocSearchKnown, 701, true, "known"},
        {kSocSearchKnown, 702, false, "not known"},
        {kSocSearchUnknown, 702, true, "unknown"},
        {kSocSearchUnknown, 701, false, "known is not unknown"},
        {kSocSearchAll | kSocSearchSameForce, 701, true, "same force"},
        {kSocSearchAll | kSocSearchSameForce, 702, false, "other force"},
        {kSocSearchAll | kSocSearchSameForce, 703, true, "no force passes"},
        {kSocSearchAll | kSocSearchSameCity, 702, false, "other city"},
        {kSocSearchAll | kSocSearchSameCity, 701, true, "same city"},
        {kSocSearchAll | kSocSearchForceList, 702, true, "force listed"},
        {kSocSearchAll | kSocSearchForceList, 701, false, "force not listed"},
        {kSocSearchAll | kSocSearchForceList, 703, false, "no force, no match"},
        {kSocSearchAll | kSocSearchCityList, 703, true, "city listed"},
        {kSocSearchAll | kSocSearchCityList, 701, false, "city not listed"},
        {kSocSearchAll | kSocSearchSkillList, 701, true, "skill listed"},
        {kSocSearchAll | kSocSearchSkillList, 702, false, "no skill"},
        {kSocSearchAll | kSocSearchVisitable, 1200, false, "beyond the visit table"},
        {kSocSearchAll | kSocSearchWinOver, 701, false, "own force"},
        {kSocSearchAll | kSocSearchRecruit, 702, false, "not a free officer"},
        {kSocSearchKnown | kSocSearchSameForce, kPlayer, true, "the player himself"},
    };
    // The three lists stay filled for every case and count only when their own bit is set: 701
    // passes the same-force case although the force list holds nothing but Wu.
    SocialState().searchForces = {&game.forces[kWuForce]};
    SocialState().searchCities = {&game.cities[kFreeCity]};
    SocialState().searchSkills = {&game.skills[4]};
    for (const auto& c : cases) {
        SocialState().searchFilter = c.filter;
        EXPECT_EQ(IsSocialNodeShown(c.officer), c.shown) << c.what;
    }
}

TEST_F(SocialStateTest, WhoMayHaveANode) {
    // The post and the kind are judged together with the id. Officer 701 at post 14 passes with
    // kind 5 and fails with kind 6, while 996 passes with kind 9 at post 0 but not at post 15.
    const struct {
        int id, post, kind;
        bool eligible;
    } cases[] = {{701, 0, 0, true},  {701, 14, 5, true},   {701, 14, 6, false}, {701, 15, 0, false},
                 {996, 15, 9, false}, {996, 0, 9, true},   {701, 19, 0, false}, {701, 20, 0, false}};
    for (const auto& c : cases) {
        CBushou b;
        // The record is cleared first because the post and the kind are set on top of it. It
        // stands outside the world's officer table, so the answer has to come from the record
        // passed in.
        b.ClearWithId(c.id);
        b.post = static_cast<std::uint8_t>(c.post);
        b.kind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(IsSocialNodeEligible(&b), c.eligible) << c.id << " post " << c.post << " kind " << c.kind;
    }
    EXPECT_FALSE(IsSocialNodeEligible(nullptr));
}

TEST_F(SocialStateTest, TheRingOrder) {
    SocialState().centre = kPlayer;
    Free(710);
    Free(711);
    // 710 is ahead in closeness, 5 against 0, and 711 gets an intimacy of 127 towards the centre.
    // The first key must decide before the second is looked at.
    Close(710, kPlayer, 5);
    Close(711, kPlayer, 0);
    world.Officer(711).intimacy[kPlayer] = 127;
    EXPECT_TRUE(CompareSocialRingOrder(710, 711)) << "closeness before intimacy";
    // Asking both ways round checks that the order is strict, as std::sort requires of a
    // comparison: two elements may not each come before the other.
    EXPECT_FALSE(CompareSocialRingOrder(711, 710));
    Serving(712, kWeiCorps);           // the centre's city, corps and force
    Serving(713, kWeiCorps);
    // 713 is placed like 712 and then moved to another city, so 712, who shares the centre's city,
    // goes first.
    world.Officer(713).cityId = kFreeCity;  // his force only
    EXPECT_TRUE(CompareSocialRingOrder(712, 713));
    // Nothing set here tells 720 and 730 apart but their ids, so the lower id settles the order.
    Free(720);
    Free(730);
    EXPECT_TRUE(CompareSocialRingOrder(720, 730)) << "the lower id first";
    EXPECT_FALSE(CompareSocialRingOrder(730, 720));
}

TEST_F(SocialStateTest, TheDrawingOrder) {
    SocialState().centre = 700;
    CSocialButton& centre = Node(700);
    CSocialButton& a = Node(701);
    CSocialButton& b = Node(702);
    a.width = b.width = 40;
    // True means that the first node is drawn earlier and so lies beneath the second. The centre
    // is therefore never before another node.
    EXPECT_FALSE(CompareSocialDrawOrder(&centre, &a)) << "the centre on top";
    EXPECT_TRUE(CompareSocialDrawOrder(&a, &centre));
    EXPECT_TRUE(CompareSocialDrawOrder(&a, &b)) << "equal widths: by id";
    // With equal widths 701 went before 702; at 56 against 40 the wider 702 goes first and lies
    // underneath, so the width outranks the id.
    b.width = 56;
    EXPECT_TRUE(CompareSocialDrawOrder(&b, &a)) << "wider first";
    a.flags |= kSocNodePulse;
    EXPECT_TRUE(CompareSocialDrawOrder(&b, &a)) << "the pulsing one above";
    // 702 is still the wider one and 701 still pulses, both of which put 702 underneath; the hover
    // flag alone turns the order round.
    b.flags |= kSocNodeHoverTarget;
    EXPECT_TRUE(CompareSocialDrawOrder(&a, &b)) << "the hover target above all but the centre";
    // 500 is neither of the two nodes. Both comparisons then give false, which makes them equal,
    // so a stable sort leaves them as they stand.
    SocialState().announcedBushou = 500;
    EXPECT_FALSE(CompareSocialDrawOrder(&a, &b)) << "during an announcement the others keep their order";
    EXPECT_FALSE(CompareSocialDrawOrder(&b, &a));
}

TEST_F(SocialStateTest, TheResetOfAnOpeningKeepsTheShownListAndTheAnnouncedOfficer) {
    // A reference to the shared state, so the values read after ResetState are the ones it left
    // there.
    SocialScreenState& s = SocialState();
    s.shown = {&Node(700)};
    s.announcedBushou = 7;
    // The slot and the drag flag are treated differently by the reset: the slot keeps its 1 while
    // the flag goes back to 0.
    s.dragShortcutSlot = 1;
    s.dragShortcut = 1;
    s.searchFilter = 0x30;
    s.centre = 5;
    s.dragPressX = 9;
    s.markCycle = 8;
    s.newlyActionable = 1;
    wnd.ResetState();
    EXPECT_EQ(s.searchFilter, kSocSearchAll);
    // The centre and the drag position go back to -1, not 0, because 0 is itself a valid officer
    // id and coordinate.
    EXPECT_EQ(s.centre, -1);
    EXPECT_EQ(s.dragPressX, -1);
    EXPECT_EQ(s.markCycle, 0);
    EXPECT_EQ(s.newlyActionable, 0);
    EXPECT_EQ(s.shown.size(), 1u);
    EXPECT_EQ(s.announcedBushou, 7);
    EXPECT_EQ(s.dragShortcutSlot, 1);
    EXPECT_EQ(s.dragShortcut, 0);
    EXPECT_EQ(wnd.graphPrim1.mode, 1);
    EXPECT_EQ(wnd.graphPrim2.mode, 0);
    EXPECT_EQ(wnd.announcementGuard, 10);
}

}  // namespace
}  // namespace zorel::test
