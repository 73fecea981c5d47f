// What battles pay: the shares of kills and losses against the other side's strength, the
// structure and breakthrough pay, victories, missions and the marching armies' pay.
#include <gtest/gtest.h>

#include "battle/battle_rewards.h"
#include "data/game.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;

// Two armies at battle base 3: unit 1 (leader kXiahou, deputies kDian and kLi) in side 0's
// slot 0, unit 2 (leader kGuan) in side 1's slot 0.
class BattleRewardsTest : public ::testing::Test {
protected:
    // The deputies are written after the armies exist, because AddArmy sets the leader alone. Unit
    // 2 is left without deputies, and neither side is given a strength, so a test that needs a
    // share of the other side must set one.
    void SetUp() override {
        world.BuildStandardScenario();
        (void)world.AddArmy(1, World::kXiahou, 3000);
        (void)world.AddArmy(2, World::kGuan, 3000);
        CButai& unit = world.Game().butais[1];
        unit.bushouId[1] = World::kDian;
        unit.bushouId[2] = World::kLi;
        base = &world.AddBattle(3, {1}, {2});
    }

    // Holds either an officer's standing or a change of it, so one type serves for the snapshot
    // and for the expected difference.
    struct Pay {
        int renown;
        int merit;
        int exp0;
        int exp1;
    };
    // Copies the numbers out of the officer record. A snapshot taken before a call therefore keeps
    // its values while the record changes.
    Pay Of(int officer) {
        const CBushou& o = world.Officer(officer);
        return {o.repute[1], o.merit, o.abilityExp[0], o.abilityExp[1]};
    }
    // Compares differences and not totals, so whatever the standard scenario gave the officer
    // beforehand has no effect on the result.
    void ExpectPay(int officer, Pay before, Pay delta) {
        const Pay now = Of(officer);
        EXPECT_EQ(now.renown - before.renown, delta.renown) << "renown of " << officer;
        EXPECT_EQ(now.merit - before.merit, delta.merit) << "merit of " << officer;
        EXPECT_EQ(now.exp0 - before.exp0, delta.exp0) << "experience 0 of " << officer;
        EXPECT_EQ(now.exp1 - before.exp1, delta.exp1) << "experience 1 of " << officer;
    }
    // Reads the merit kept for a slot in the battle base, which is booked apart from the merit of
    // the officers themselves.
    int SlotMerit(int side = 0, unsigned slot = 0) const { return base->GetTallyAmount(side, slot); }

    TestWorld world;
    // Points at a record inside world. A test that calls AddBattle again must store the new
    // address here before it uses SlotMerit.
    CBattleBase* base = nullptr;
};

TEST_F(BattleRewardsTest, KillsPayTheLeaderAndHalvedSharesToTheDeputies) {
    base->SetSideAmount(1, 9000);
    const Pay leader = Of(World::kXiahou);
    const Pay second = Of(World::kDian);
    const Pay third = Of(World::kLi);
    RewardBattleKills(base, 0, 0, 100);
    // The leader's merit of 20 is halved to 10 for each deputy. Renown does not follow that
    // halving, and the experience goes to the leader alone.
    ExpectPay(World::kXiahou, leader, {2, 20, 1, 1});
    ExpectPay(World::kDian, second, {5, 10, 0, 0});
    ExpectPay(World::kLi, third, {5, 10, 0, 0});
    // The slot is credited with the leader's 20, not with the 40 that the three officers received
    // together.
    EXPECT_EQ(SlotMerit(), 20);
}

TEST_F(BattleRewardsTest, AnEmptyOtherSideOrANothingPaysNothing) {
    const Pay leader = Of(World::kXiahou);
    // No strength has been set for side 1, so there is nothing to take a share of. The calls after
    // SetSideAmount fail for other reasons: no kills, side 2, slot 10 past the last, and no base.
    RewardBattleKills(base, 0, 0, 100);
    ChargeBattleLosses(base, 0, 0, 100);
    base->SetSideAmount(1, 9000);
    RewardBattleKills(base, 0, 0, 0);
    RewardBattleKills(base, 2, 0, 100);
    RewardBattleKills(base, 0, 10, 100);
    RewardBattleKills(nullptr, 0, 0, 100);
    ExpectPay(World::kXiahou, leader, {0, 0, 0, 0});
    EXPECT_EQ(SlotMerit(), 0);
}

// Each call pays the difference of the running total's share, so the merit of many small hits
// adds up to that of one large hit.
TEST_F(BattleRewardsTest, SmallHitsEarnTheMeritOfOneLargeHit) {
    base->SetSideAmount(1, 9000);
    // 40 hits of 5 are 200 kills, worth 40 merit, at the same rate as the 100 kills for 20 above.
    // The running total has to advance after each payment, since the next share is measured from
    // it.
    for (int n = 0; n < 40; ++n) {
        RewardBattleKills(base, 0, 0, 5);
        (void)base->AddTallyTotal(0, 0, 5);
    }
    EXPECT_EQ(SlotMerit(), 40);
    EXPECT_EQ(world.Officer(World::kXiahou).merit, 40);
}

TEST_F(BattleRewardsTest, LossesChargeTheSlotButNotBelowNothing) {
    base->SetSideAmount(1, 9000);
    // A renown of 100 leaves room for the full loss of 11. The slot starts with 5, less than its
    // charge, and must stop at 0 rather than turn negative.
    world.Officer(World::kXiahou).repute[1] = 100;
    base->SetTallyAmount(0, 0, 5);
    const Pay leader = Of(World::kXiahou);
    ChargeBattleLosses(base, 0, 0, 1000);  // p = 200 x 50 / 100 = 100
    EXPECT_EQ(Of(World::kXiahou).renown - leader.renown, -11);
    EXPECT_EQ(SlotMerit(), 0);
    // The slot is found from unit id 2, which stands on side 1. The strength that matters is then
    // side 0's, which this test never set.
    ChargeUnitLosses(2, base, 1000);  // side 1 against side 0's strength 0: nothing
    EXPECT_EQ(SlotMerit(1, 0), 0);
}

TEST_F(BattleRewardsTest, StructureDamagePaysAtLeastOne) {
    const Pay leader = Of(World::kXiahou);
    const Pay second = Of(World::kDian);
    // One point of damage still pays everybody: a deputy's half of 1 is raised to 1 again. Unlike
    // kills, this pay does not need the other side's strength, which is 0 here.
    RewardStructureDamage(base, 0, 0, 1);
    ExpectPay(World::kXiahou, leader, {1, 1, 1, 1});
    ExpectPay(World::kDian, second, {1, 1, 0, 0});
    EXPECT_EQ(SlotMerit(), 1);
}

TEST_F(BattleRewardsTest, ABreakthroughPaysOncePerSlot) {
    const Pay leader = Of(World::kXiahou);
    RewardBattleBreakthrough(base, 0, 0);
    // The test sets the mark between the two calls. The second call finds it and pays nothing, so
    // the totals stay at a single payment: 10 for the leader, 5 for a deputy.
    base->tally[0][0].mark = 1;
    RewardBattleBreakthrough(base, 0, 0);
    ExpectPay(World::kXiahou, leader, {1, 10, 0, 0});
    EXPECT_EQ(world.Officer(World::kDian).merit, 5);
    EXPECT_EQ(SlotMerit(), 10);
}

TEST_F(BattleRewardsTest, AVictoryWithoutALeaderTakesTheUnitOutOfItsSlot) {
    world.Game().butais[1].bushouId[0] = -1;
    RewardBattleVictory(base, 0, 0);
    // The missing leader empties the slot, yet the payment goes through: the deputies get their 10
    // and the slot is credited as usual.
    EXPECT_EQ(base->GetSideButaiId(0, 0), -1);
    EXPECT_EQ(world.Officer(World::kDian).merit, 10) << "the deputies are still paid";
    EXPECT_EQ(SlotMerit(), 10);
}

TEST_F(BattleRewardsTest, TheWinnersFollowTheMainCampsAndTheUnitsLeft) {
    struct Case {
        int d0;
        int d1;
        bool side0Units;
        bool side1Units;
        int winner;  // -1 nobody
    };
    // A fallen main camp decides first, and the units left count only while both camps stand. In
    // the second row side 1 wins by the camp but has no unit, so nobody is paid.
    const Case cases[] = {
        {1000, 0, true, true, 0},   {0, 1000, false, false, 1}, {1000, 1000, true, false, 0},
        {1000, 1000, false, true, 1}, {1000, 1000, true, true, -1},
    };
    for (const Case& c : cases) {
        // A new battle for each row brings back both units and an empty tally, so the merit read
        // below belongs to this row alone.
        base = &world.AddBattle(3, {1}, {2});
        if (!c.side0Units) base->butaiId[0][0] = -1;
        if (!c.side1Units) base->butaiId[1][0] = -1;
        base->SetTaikyuu(0, c.d0);
        base->SetTaikyuu(1, c.d1);
        RewardBattleWinners(base);
        EXPECT_EQ(SlotMerit(0, 0), c.winner == 0 && c.side0Units ? 10 : 0) << c.d0 << " " << c.d1;
        EXPECT_EQ(SlotMerit(1, 0), c.winner == 1 && c.side1Units ? 10 : 0) << c.d0 << " " << c.d1;
    }
}

TEST_F(BattleRewardsTest, SlotsAreFoundSide0FirstAtEachIndex) {
    // Both start at 5, a value the search would not return here, to show that a miss overwrites
    // the outputs with -1 instead of leaving them alone.
    int side = 5;
    int slot = 5;
    EXPECT_TRUE(FindBattleBaseSlot(base, 2, &side, &slot));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(slot, 0);
    EXPECT_FALSE(FindBattleBaseSlot(base, 7, &side, &slot));
    EXPECT_EQ(side, -1);
    EXPECT_EQ(GetBattleSlotOfficer(base, 0, 0, 2), &world.Officer(World::kLi));
    // Officer index 0 is the leader, 1 and 2 are the deputies, and 3 is past the end.
    EXPECT_EQ(GetBattleSlotOfficer(base, 0, 0, 3), nullptr);
    EXPECT_EQ(GetBattleSlotOfficer(base, 1, 0, 1), nullptr) << "an empty officer entry";
}

TEST_F(BattleRewardsTest, MissionsAndTheMarchingArmiesPay) {
    // The second argument is a unit id, not a side: 1 finds kXiahou's unit on side 0, and its slot
    // is credited with the 15.
    RewardBattleMission(base, 1, 3);
    EXPECT_EQ(world.Officer(World::kXiahou).merit, 15);
    EXPECT_EQ(SlotMerit(), 15);
    const Pay leader = Of(World::kGuan);
    RewardArmyUnitBattle(&world.Game().butais[2], 1);
    ExpectPay(World::kGuan, leader, {1, 1, 1, 1});
    RewardArmyUnitMerit(&world.Game().butais[1], 30);
    // The 15 of the mission plus 60 from this call, twice the 30 passed in. kDian's 30 below is
    // likewise the sum over both calls.
    EXPECT_EQ(world.Officer(World::kXiahou).merit, 75);
    EXPECT_EQ(world.Officer(World::kDian).merit, 30);
}

}  // namespace
