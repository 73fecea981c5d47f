// The battle units' table and the lookups and side tests over it.
#include "battle/war_unit.h"

#include <gtest/gtest.h>

#include "battle/tactic_fields.h"
#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

// Join(index, officer, side, x, z) puts a unit in the table; its record in `butais` is 100 +
// index, so unit 4 has its officers in butais[104].
class WarUnitTest : public BattleStageTest {};

TEST_F(WarUnitTest, AnEmptyTableFindsNothing) {
    world_.SetPlayer(W::kCao);
    // Side 0 has a commander and he is the player, but with no unit on the field he still counts
    // as being on neither side.
    SetCommander(0, W::kCao);
    EXPECT_EQ(FindPlayerWarUnit(), nullptr);
    EXPECT_EQ(FindWarUnitByOfficer(0), nullptr);
    EXPECT_EQ(FindWarUnitByIndex(0), nullptr);
    EXPECT_EQ(FindWarUnitByButaiId(100), nullptr);
    EXPECT_EQ(GetWarUnitIndexOfOfficer(W::kCao), -1);
    EXPECT_EQ(FindNearestWarUnitOfSide(0, 0.0f, 0.0f), nullptr);
    EXPECT_FALSE(IsPlayerOnSide0());
    EXPECT_FALSE(IsPlayerOnSide(1));
    WarUnitList list;
    // Filled with a real object first: the nulls below then show that the collector clears the
    // whole list even when it returns false.
    list.fill(GetWarUnitObject(3));
    EXPECT_FALSE(CollectPlayerCommandableUnits(list));
    for (const CWarUnit* entry : list) EXPECT_EQ(entry, nullptr);
    // Without a field there is no table at all, which differs from an empty one: callers get null
    // from GetWarUnitTable and have to allow for it.
    SetWarFieldPresent(false);
    EXPECT_EQ(GetWarUnitTable(), nullptr);
    EXPECT_EQ(GetWarUnitObject(0), nullptr);
    EXPECT_FALSE(AddWarUnitToTable(nullptr));
}

// Indexes run from 0 to 19, and the two units take 4 and 9. The lookups in the table are made
// while it is initialised, before the record is altered at the end.
TEST_F(WarUnitTest, LookupsByIndexUnitAndOfficer) {
    CWarUnit& wei = Join(4, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& shu = Join(9, W::kLiu, 1, 5000.0f, 1000.0f);
    world_.Game().butais[104].bushouId[2] = static_cast<std::int16_t>(W::kXun);
    const struct {
        const char* name;
        CWarUnit* found;
        CWarUnit* expected;
    } cases[] = {
        {"index 4", FindWarUnitByIndex(4), &wei},
        {"index 9", FindWarUnitByIndex(9), &shu},
        {"index 20 is none", FindWarUnitByIndex(20), nullptr},
        {"index -1 is none", FindWarUnitByIndex(-1), nullptr},
        {"an index no unit holds", FindWarUnitByIndex(5), nullptr},
        {"unit 109", FindWarUnitByButaiId(109), &shu},
        {"unit 1000 is none", FindWarUnitByButaiId(1000), nullptr},
        {"unit -1 is none", FindWarUnitByButaiId(-1), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, c.expected);
    }
    EXPECT_EQ(GetWarUnitIndexOfOfficer(W::kXun), 4) << "a deputy lists his unit";
    EXPECT_EQ(GetWarUnitIndexOfOfficer(W::kLiu), 9);
    EXPECT_EQ(GetWarUnitIndexOfOfficer(1300), -1);
    // A record whose index is out of range counts as none.
    world_.Game().battleButais[9].id = 20;
    // The unit is still in the table; only its record's id changed. The lookups go by that id, so
    // an id out of range hides the unit from the officer search too.
    EXPECT_EQ(FindWarUnitByIndex(9), nullptr);
    EXPECT_EQ(GetWarUnitIndexOfOfficer(W::kLiu), -1);
}

TEST_F(WarUnitTest, AUnitJoinsTheTableOnceAndInOrder) {
    CWarUnit& first = Join(6, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& second = Join(2, W::kLiu, 1, 0.0f, 0.0f);
    // A repeated unit is refused and adds no second entry, as the empty third place below
    // confirms.
    EXPECT_FALSE(AddWarUnitToTable(&first)) << "a unit listed twice";
    const WarUnitList& table = *GetWarUnitTable();
    EXPECT_EQ(table[0], &first);
    EXPECT_EQ(table[1], &second);
    EXPECT_EQ(table[2], nullptr);
    // The first unit in joining order wins a tie: both carry the officer.
    world_.Game().butais[102].bushouId[1] = static_cast<std::int16_t>(W::kXun);
    // Units 2 and 6 both hold the officer. The search follows the table, where 6 joined first, so
    // it returns 6 and not the lower index.
    world_.Game().butais[106].bushouId[2] = static_cast<std::int16_t>(W::kXun);
    EXPECT_EQ(GetWarUnitIndexOfOfficer(W::kXun), 6);
}

TEST_F(WarUnitTest, ThePlayersUnitAndHisSide) {
    CWarUnit& wei = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& shu = Join(1, W::kLiu, 1, 0.0f, 0.0f);
    world_.Game().butais[101].bushouId[1] = static_cast<std::int16_t>(W::kGuan);
    // With no unit the player's side still reads 0, while IsPlayerOnSide0 is false; the side
    // number alone does not prove that he is on the field. IsPlayerSideOrEnemy(2) is true in those
    // cases, being the opposite of 1 throughout the table.
    const struct {
        const char* name;
        int player;
        CWarUnit* unit;
        int side;
        bool onSide0;
        bool which1;
        bool which2;
    } cases[] = {
        {"the leader of side 0", W::kCao, &wei, 0, true, true, false},
        {"a deputy on side 1", W::kGuan, &shu, 1, false, false, true},
        {"in no unit", W::kZhang, nullptr, 0, false, false, true},
        {"no player officer", -1, nullptr, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_.SetPlayer(c.player);
        EXPECT_EQ(FindPlayerWarUnit(), c.unit);
        EXPECT_EQ(GetPlayerWarUnitSide(), c.side);
        EXPECT_EQ(IsPlayerOnSide0(), c.onSide0);
        EXPECT_EQ(IsPlayerOnSide(1), c.unit == &shu);
        EXPECT_EQ(IsPlayerSideOrEnemy(1), c.which1);
        EXPECT_EQ(IsPlayerSideOrEnemy(2), c.which2);
        EXPECT_FALSE(IsPlayerSideOrEnemy(3));
        // With no player unit neither of these holds, not even for the unit on side 0.
        EXPECT_EQ(IsPlayerSideUnit(&wei), c.unit == &wei);
        EXPECT_EQ(IsPlayerSideUnit(&shu), c.unit == &shu);
    }
    // A deputy's unit is his force's by its leader only: kGuan serves Shu under kLiu.
    world_.SetPlayer(W::kGuan);
    EXPECT_TRUE(IsPlayerForceUnit(&shu));
    EXPECT_FALSE(IsPlayerForceUnit(&wei));
    EXPECT_EQ(GetWarUnitCorpsForce(&shu), W::kShu);
    EXPECT_EQ(GetWarUnitCorpsForce(&wei), W::kWei);
    EXPECT_FALSE(IsPlayerSideUnit(nullptr));
}

TEST_F(WarUnitTest, CommandersOfTheSides) {
    CWarUnit& wei = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& escort = Join(1, W::kXiahou, 0, 0.0f, 0.0f);
    CWarUnit& shu = Join(2, W::kLiu, 1, 0.0f, 0.0f);
    SetCommander(0, W::kCao);
    SetCommander(1, W::kZhang);  // in no unit
    // The argument is a side, not an officer: 0 finds the unit of side 0's commander. Side 1 has a
    // commander but he rides in no unit, and side 2 does not exist, so both give null.
    EXPECT_EQ(FindWarUnitByOfficer(0), &wei);
    EXPECT_EQ(FindWarUnitByOfficer(1), nullptr);
    EXPECT_EQ(FindWarUnitByOfficer(2), nullptr);
    EXPECT_TRUE(IsSideCommanderUnit(&wei));
    EXPECT_FALSE(IsSideCommanderUnit(&escort));
    EXPECT_FALSE(IsSideCommanderUnit(&shu));
    // Being commander depends on the officer alone: he is recognised although he has no unit.
    world_.SetPlayer(W::kZhang);
    EXPECT_TRUE(IsPlayerSideCommander());
    world_.SetPlayer(W::kXiahou);
    EXPECT_FALSE(IsPlayerSideCommander());
    // A unit without record is never the commander's unit.
    CWarUnit* released = GetWarUnitObject(0);
    // The object remains but has lost its record, so the lookups have to test the record before
    // reading it.
    released->record = nullptr;
    EXPECT_FALSE(IsSideCommanderUnit(released));
    EXPECT_EQ(FindWarUnitByIndex(0), nullptr);
    EXPECT_TRUE(IsWarUnitOnSide1(&shu));
    EXPECT_FALSE(IsWarUnitOnSide1(nullptr));
}

TEST_F(WarUnitTest, TheNearestUnitOfASide) {
    // Seen from the origin this unit is at 2000 and the next two at 1000 each, while the enemy
    // stands on the spot itself: he must be passed over for his side, not his distance.
    Join(0, W::kCao, 0, 2000.0f, 0.0f);
    CWarUnit& near = Join(1, W::kXiahou, 0, 0.0f, 1000.0f);
    CWarUnit& tie = Join(2, W::kCaoRen, 0, 1000.0f, 0.0f);
    Join(3, W::kLiu, 1, 0.0f, 0.0f);
    EXPECT_EQ(FindNearestWarUnitOfSide(0, 0.0f, 0.0f), &near) << "the first of two at the same distance";
    // From here the third unit is only 10 away and the second about 1407, so joining order no
    // longer matters.
    EXPECT_EQ(FindNearestWarUnitOfSide(0, 1000.0f, 10.0f), &tie);
    // The closest unit is 198000 away, so the result is null although side 0 has units.
    EXPECT_EQ(FindNearestWarUnitOfSide(0, 200000.0f, 0.0f), nullptr) << "only below 100000 counts";
    EXPECT_EQ(FindNearestWarUnitOfSide(2, 0.0f, 0.0f), nullptr);
}

TEST_F(WarUnitTest, UnitsHoldingOurOfficers) {
    CWarUnit& wei = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& shu = Join(1, W::kLiu, 1, 0.0f, 0.0f);
    CWarUnit& other = Join(2, W::kGuan, 1, 0.0f, 0.0f);
    // Two Wei officers ride in kLiu's unit, none in kGuan's.
    world_.Game().butais[101].bushouId[1] = static_cast<std::int16_t>(W::kXun);
    world_.Game().butais[101].bushouId[2] = static_cast<std::int16_t>(W::kDian);
    WarUnitList list;
    // The first unit decides whose officers are sought, and the list gets an entry for each
    // officer found, not for each unit. A caller that counts entries counts officers.
    ASSERT_TRUE(CollectUnitsHoldingOurOfficers(&wei, list));
    EXPECT_EQ(list[0], &shu);
    EXPECT_EQ(list[1], &shu) << "once for each officer";
    EXPECT_EQ(list[2], nullptr);
    EXPECT_TRUE(HoldsOurOfficer(&wei, &shu));
    EXPECT_FALSE(HoldsOurOfficer(&wei, &other));
    EXPECT_FALSE(CollectUnitsHoldingOurOfficers(&other, list)) << "Shu's officers ride on their own side only";
}

TEST_F(WarUnitTest, WhoMayGiveTheUnitOrders) {
    world_.SetPlayer(W::kCao);
    CWarUnit& own = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& enemy = Join(1, W::kLiu, 1, 0.0f, 0.0f);
    SetCommander(0, W::kCao);
    SetCommander(1, W::kLiu);
    CGame& game = world_.Game();
    constexpr int kBlocking = 41;
    // Set on tactic 41 only; tactic 40 serves as the one that leaves the unit free.
    game.tactics[kBlocking].param[tactic_field::kBlocksOrders] = 1;
    const struct {
        const char* name;
        int tactic;
        int rampage;
        int block;
        int rout;
        int follow;
        bool commandable;
    } cases[] = {
        {"free", -1, 0, 0, 0, 0, true},
        {"an order-blocking tactic", kBlocking, 0, 0, 0, 0, false},
        {"a tactic without the flags", 40, 0, 0, 0, 0, true},
        {"rampaging", -1, 1, 0, 0, 0, false},
        {"an order block", -1, 0, 3, 0, 0, false},
        {"routing", -1, 0, 0, 1, 0, false},
        {"following an officer", -1, 0, 0, 0, 1, false},
    };
    // All five states are written in each round, so none carries over, and each blocked case has
    // exactly one cause.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 5 rather than the first, so the blocking flag must be found beyond slot 0.
        battle_butai_field::SetTactic(*own.record, 5, c.tactic, 1);
        battle_butai_field::SetRampage(*own.record, c.rampage);
        battle_butai_field::SetOrderBlockCount(*own.record, c.block);
        battle_butai_field::SetRoutTimer(*own.record, c.rout);
        battle_butai_field::SetFollowFlag(*own.record, c.follow);
        // Control and command are separate: the unit stays the player's own in every case, even
        // when it cannot take orders.
        EXPECT_TRUE(IsPlayerControlledUnit(&own));
        EXPECT_EQ(IsPlayerCommandable(own.record), c.commandable);
        WarUnitList list;
        // The collector returns false when it finds no unit, and the list then starts with null.
        EXPECT_EQ(CollectPlayerCommandableUnits(list), c.commandable);
        EXPECT_EQ(list[0], c.commandable ? &own : nullptr);
    }
    EXPECT_FALSE(IsPlayerControlledUnit(&enemy));
    EXPECT_FALSE(IsPlayerCommandable(enemy.record));
    // The computer may command the enemy but not the player's unit, even though that one is under
    // no block here except the last case's follow flag.
    EXPECT_TRUE(IsComputerCommandable(&enemy));
    EXPECT_FALSE(IsComputerCommandable(&own)) << "the player's own";
    EXPECT_FALSE(IsPlayerCommandable(nullptr));
}

TEST_F(WarUnitTest, CountdownsFreeUnitsAndBonds) {
    world_.SetPlayer(W::kCao);
    CWarUnit& own = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& enemy = Join(1, W::kLiu, 1, 0.0f, 0.0f);
    CWarUnit& third = Join(2, W::kGuan, 1, 0.0f, 0.0f);
    EXPECT_FALSE(HasUnitCountdown(&own));
    battle_butai_field::SetCollapseCountdown(*own.record, 5);
    EXPECT_TRUE(HasUnitCountdown(&own));
    // The first countdown is cleared so that the second has to count by itself.
    battle_butai_field::SetCollapseCountdown(*own.record, 0);
    battle_butai_field::SetStruckCountdown(*own.record, 1);
    EXPECT_TRUE(HasUnitCountdown(&own));
    EXPECT_FALSE(HasUnitCountdown(nullptr));

    CGame& game = world_.Game();
    // The enemy is free at first; type 2, the AI flag and field state 3 then each rule him out.
    // The first two are undone before the next is tried, so one cause is tested at a time.
    game.heikas[0].attr[0] = 0;
    EXPECT_TRUE(IsFreeNonType2WarUnit(&enemy));
    game.heikas[0].attr[0] = 2;
    EXPECT_FALSE(IsFreeNonType2WarUnit(&enemy)) << "type 2";
    game.heikas[0].attr[0] = 0;
    enemy.aiFlag = 1;
    EXPECT_FALSE(IsFreeNonType2WarUnit(&enemy));
    enemy.aiFlag = 0;
    battle_butai_field::SetFieldState(*enemy.record, 3);
    EXPECT_FALSE(IsFreeNonType2WarUnit(&enemy)) << "garrisoned";

    // Called with the enemy's index and the player's. The mark lands on the other unit and holds
    // its leader, while the player's own stays at -1.
    MarkBondCandidate(1, 0);
    EXPECT_EQ(enemy.bondCandidate, W::kLiu);
    EXPECT_EQ(own.bondCandidate, -1);
    MarkBondCandidate(1, 2);
    EXPECT_EQ(third.bondCandidate, -1) << "neither is the player's";
    // Index 20 names no unit, so even the player's valid index leaves no mark.
    MarkBondCandidate(0, 20);
    EXPECT_EQ(own.bondCandidate, -1);
}

}  // namespace
}  // namespace zorel::test
