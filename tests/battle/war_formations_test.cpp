// Groups and formation lines: membership, the slots the links give, the middle of a line and its
// free end, and a unit's direction of movement.
#include "battle/war_formations.h"

#include <gtest/gtest.h>

#include "battle/ai/unit_contacts.h"
#include "battle/war_field_grid.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/test_path_cells.h"

namespace zorel::test {
namespace {

namespace wbf = battle_butai_field;

// The tests write group and formation links straight into the units' records and then ask the
// formation functions what they make of them. A formation is a leader, a next link from each
// follower towards it, and a signed slot number that is positive on the leader's +x side when it
// faces +z. Links hold unit indices, so a unit must have joined before a link to it can be
// followed. Movement direction and loose membership also depend on the unit's path and its contact
// list, which the tests refresh before asking.
class WarFormationsTest : public BattleStageTest {
protected:
    // Unit index i on side 0 at x, facing +z, linked to next and standing in slot.
    CWarUnit& Member(int index, float x, int next, int slot, int leader = 0) {
        // The unit index also picks the officer, so Member takes indices 0 to 7.
        static constexpr int kOfficers[] = {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kPi, W::kQing};
        CWarUnit& u = Join(index, kOfficers[index], 0, x, 10000.0f);
        wbf::SetFormationLeader(*u.record, leader);
        wbf::SetFormationNext(*u.record, next);
        wbf::SetFormationSlot(*u.record, slot);
        return u;
    }
};

TEST_F(WarFormationsTest, TheMiddleSlotIsHalfTheEndsTruncatedTowardZero) {
    CWarUnit& leader = Member(0, 10000.0f, -1, 0);
    EXPECT_EQ(GetFormationMiddleUnit(&leader), &leader) << "the leader alone";
    const struct {
        int right;
        int left;
        int middleIndex;  // -1: the leader
    } cases[] = {{3, -1, 1}, {1, -2, -1}, {2, -2, -1}};
    // Slots 1 and right on one side, left on the other, each linked to the leader.
    CWarUnit& one = Member(1, 11600.0f, 0, 1);
    // This slot and the next one are placeholders that the loop overwrites. Only the stored slots
    // change between the cases, so they alone decide the middle.
    CWarUnit& right = Member(2, 12000.0f, 0, 1);
    CWarUnit& left = Member(3, 8000.0f, 0, -1);
    // The middle slot is the sum of the outermost slots halved: 3 and -1 give 1, which is unit 1.
    // For 1 and -2 the half is -0.5, which truncates to 0, the leader; rounding down would give
    // -1, where nobody stands.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " " << c.left);
        wbf::SetFormationSlot(*right.record, c.right);
        wbf::SetFormationSlot(*left.record, c.left);
        // The question is put to a follower, so the function has to find the leader from the
        // member's record first.
        CWarUnit* middle = GetFormationMiddleUnit(&one);
        EXPECT_EQ(middle, c.middleIndex < 0 ? &leader : GetWarUnitObject(c.middleIndex));
    }
}

TEST_F(WarFormationsTest, ALinkChainLongerThan40OrBrokenGivesNoSlot) {
    CWarUnit& leader = Member(0, 10000.0f, -1, 0);
    CWarUnit& a = Member(1, 11600.0f, 2, 2);
    CWarUnit& b = Member(2, 13200.0f, 1, 1);  // a and b point at each other
    // The 9 shows that a failed search still writes the output, setting it to 0.
    int slot = 9;
    EXPECT_FALSE(GetFormationSlotOf(&leader, &a, &slot)) << "a loop runs out of its 40 links";
    EXPECT_EQ(slot, 0);
    // The chain is now 1 to 2 to 0 and reaches the leader after two links.
    wbf::SetFormationNext(*b.record, 0);
    EXPECT_TRUE(GetFormationSlotOf(&leader, &a, &slot));
    EXPECT_EQ(slot, 2);
    // The other call matches the stored slot; this one derives it, taking the size from the two
    // links and the sign from the side on which the unit stands.
    EXPECT_TRUE(MeasureFormationSlot(&leader, &a, &slot));
    EXPECT_EQ(slot, 2) << "two links, on the leader's +x side as it faces +z";
    // No unit 7 has joined in this test, so the walk stops at the first link.
    wbf::SetFormationNext(*a.record, 7);
    EXPECT_FALSE(GetFormationSlotOf(&leader, &a, &slot)) << "a link to a missing unit";
    EXPECT_TRUE(GetFormationSlotOf(&leader, &leader, &slot));
    EXPECT_EQ(slot, 0);
}

TEST_F(WarFormationsTest, ALeaderAloneOffersBothEndsAndTheNearerFirst) {
    CWarUnit& leader = Member(0, 10000.0f, -1, 0);
    // The leader's free ends lie at x 8400 and 11600. From 4000 they are 4400 and 7600 away, so
    // slot -1 wins.
    CWarUnit& comer = Join(5, W::kLi, 0, 4000.0f, 10000.0f);
    SWarVec4 point;
    int slot = 0;
    int index = 5;
    ASSERT_TRUE(FindFormationEndSlot(&index, &point, &slot, &comer, 0));
    SWarVec4 left;
    // The point returned by the search must agree with the one computed from its slot, or a unit
    // would walk to a place other than the slot it is given.
    ASSERT_TRUE(GetFormationSlotPoint(&left, &leader, slot));
    EXPECT_FLOAT_EQ(point.x, left.x);
    EXPECT_EQ(slot, -1) << "the end nearer the comer, on the leader's -x side";
    EXPECT_FLOAT_EQ(point.x, 8400.0f);
    EXPECT_EQ(index, 0);
    // A failed search overwrites index with -1, so a caller must not expect its earlier value to
    // survive.
    EXPECT_FALSE(FindFormationEndSlot(&index, &point, &slot, &comer, 9));
    EXPECT_EQ(index, -1);
}

TEST_F(WarFormationsTest, GroupsAndTheDirectionOfMovement) {
    CWarUnit& u = Join(4, W::kCao, 0, CentreX(50), CentreZ(50));
    // The arguments are side 0, group 4, place 0 and unit 4. The group table and the unit's own
    // planner group are separate records, and the checks below set them at odds before making them
    // agree.
    battle_field::SetGroupMember(world_.Game().battle, 0, 4, 0, 4);
    wbf::SetPlannerGroup(*u.record, -1);
    EXPECT_TRUE(IsWarUnitGroupMarked(&u)) << "the leader of group 4 without a group of its own";
    EXPECT_EQ(GetWarGroupLeaderIndex(&u), -1);
    wbf::SetPlannerGroup(*u.record, 4);
    EXPECT_TRUE(IsWarGroupLeader(&u));
    EXPECT_EQ(GetWarGroupMemberSlot(&u), 0);
    // The unit stands at cell (50, 50), so a single path cell at (48, 50) gives (-2, 0), which is
    // scaled to length 1.
    TestPathCells path(u, {{48, 50}});
    const SWarVec4 west = GetWarUnitMoveDirection(&u);
    EXPECT_FLOAT_EQ(west.x, -1.0f);
    EXPECT_FLOAT_EQ(west.z, 0.0f);
    // The direction now comes from the path cells and not from the unit's place: (48, 50) to (48,
    // 53) is (0, 3), scaled to (0, 1). The repeated last cell is a step of no length, which has no
    // direction to give.
    path.Set({{48, 50}, {48, 53}, {48, 53}});
    const SWarVec4 north = GetWarUnitMoveDirection(&u);
    EXPECT_FLOAT_EQ(north.z, 1.0f);
    path.Set({});
    u.facing = 0.0f;
    EXPECT_FLOAT_EQ(GetWarUnitMoveDirection(&u).z, 1.0f) << "the heading, 0 facing +z";
}

// Two ships of one kind group without a formation are loose members, unless an enemy stands
// within 5000 of the group's leader.
TEST_F(WarFormationsTest, AGroupsShipsAreLooseUnlessAnEnemyIsNearItsLeader) {
    CGame& game = world_.Game();
    CWarUnit& leader = Member(0, 10000.0f, -1, 0);
    CWarUnit& other = Member(1, 11600.0f, -1, 0);
    for (CWarUnit* u : {&leader, &other}) u->record->GetButai()->kindId3 = 22;
    // Place 0 of group 3 holds the leader and place 1 the other ship. Both have -1 as their next
    // link, so no formation joins them.
    battle_field::SetGroupMember(game.battle, 0, 3, 0, 0);
    battle_field::SetGroupMember(game.battle, 0, 3, 1, 1);
    // The limit is strict: at exactly 5000 the enemy does not count as near, at 4999 it does. Both
    // stand at the same z, so the distance is the difference in x.
    const struct {
        float enemyX;
        bool loose;
    } cases[] = {{10000.0f + 5000.0f, true}, {10000.0f + 4999.0f, false}};
    CWarUnit& enemy = Join(2, W::kLiu, 1, 0.0f, 10000.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemyX);
        wbf::SetPosition(*enemy.record, c.enemyX, 0.0f, 10000.0f);
        // The contacts were built for the enemy's earlier position, so they are cleared and
        // rebuilt after each move; otherwise the second case would be judged by the first
        // distance.
        ClearWarUnitContacts(&leader);
        BuildWarUnitContacts(&leader);
        EXPECT_EQ(HasWarGroupLooseMembers(0, 3), c.loose);
    }
}

}  // namespace
}  // namespace zorel::test
