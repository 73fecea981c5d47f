// The small helpers over the battle records: troop classes, stage kinds, the current battle, the
// siege-weapon slots of a battle base, a battle unit's officers, the labels and the draws.
#include "battle/battle_records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/battle_base.h"
#include "data/city.h"
#include "text/text_tables.h"
#include "rules/random.h"
#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

// Adds nothing to the stage fixture. It gives these tests their own suite name while world_, Join,
// Base and UseStage come from the base class.
class BattleRecordsTest : public BattleStageTest {};

TEST_F(BattleRecordsTest, TroopClassesAndTheirTriangle) {
    CGame& game = world_.Game();
    // The class of a troop kind is read from attr[0] of its record, so kinds 0-7 are given classes
    // here. Kind 7 gets 200, far outside the five types, and must answer false everywhere, as
    // kinds 5 and 6 do.
    const int classes[] = {0, 1, 2, 3, 4, 5, 6, 200};
    for (int k = 0; k < 8; ++k) game.heikas[static_cast<std::size_t>(k)].attr[0] = static_cast<std::uint8_t>(classes[k]);
    const struct {
        int kind;
        bool is0, is1, is2, is3, is4;
    } cases[] = {
        {0, true, false, false, false, false}, {1, false, true, false, false, false}, {2, false, false, true, false, false},
        {3, false, false, false, true, false}, {4, false, false, false, false, true}, {5, false, false, false, false, false},
        {6, false, false, false, false, false}, {7, false, false, false, false, false}, {40, false, false, false, false, false},
        {-1, false, false, false, false, false},
    };
    // All five predicates are asked for each kind, so a kind that matched two types at once would
    // fail as well as one that matched none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(IsHeikaType0(c.kind), c.is0);
        EXPECT_EQ(IsHeikaType1(c.kind), c.is1);
        EXPECT_EQ(IsHeikaType2(c.kind), c.is2);
        EXPECT_EQ(IsHeikaType3(c.kind), c.is3);
        EXPECT_EQ(IsHeikaType4(c.kind), c.is4);
    }
    // The arguments are troop kinds, not classes. Kinds 0-2 carry the equal class number here, so
    // the cycle reads 0 over 1, 1 over 2 and 2 over 0. Disadvantage is the same relation with its
    // arguments swapped.
    EXPECT_TRUE(HasHeikaAdvantage(0, 1));
    EXPECT_TRUE(HasHeikaAdvantage(1, 2));
    EXPECT_TRUE(HasHeikaAdvantage(2, 0));
    EXPECT_FALSE(HasHeikaAdvantage(1, 0));
    EXPECT_TRUE(HasHeikaDisadvantage(1, 0));
    EXPECT_FALSE(HasHeikaDisadvantage(0, 1));
    EXPECT_TRUE(IsSameHeikaType(3, 3));
    // Equal classes are not enough: both kinds must belong to one of the types 0-4, so a kind can
    // fail to be of the same type as itself.
    EXPECT_FALSE(IsSameHeikaType(5, 5)) << "class 5 is of no type of the five";
    EXPECT_FALSE(IsSameHeikaType(6, 6));
    EXPECT_TRUE(IsSiegeHeikaKind(27));
    EXPECT_FALSE(IsSiegeHeikaKind(25));
    EXPECT_FALSE(AreOpposingSides(0, 0));
    // Two different numbers do not make opposing sides. 2 is no side, so the pair is refused
    // although its values differ.
    EXPECT_FALSE(AreOpposingSides(2, 1));
    EXPECT_TRUE(AreOpposingSides(1, 0));
}

TEST_F(BattleRecordsTest, StageKindsByIndex) {
    // Index 20 reaches a stage record, so its row comes out false because of the kind stored there
    // and not because of the index.
    world_.Game().battleStages[20].stageByte[0] = 29;  // no kind
    const struct {
        int stage;
        bool below16, k16to26, k27, k28;
    } cases[] = {
        {BattleStages::kCity, true, false, false, false},  {BattleStages::kField, false, true, false, false},
        {BattleStages::kKind27, false, false, true, false}, {BattleStages::kGate, false, false, false, true},
        {20, false, false, false, false},                   {90, false, false, false, false},
        {-1, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(IsStageIndexKindBelow16(c.stage), c.below16);
        EXPECT_EQ(IsStageIndexKind16To26(c.stage), c.k16to26);
        EXPECT_EQ(IsStageIndexKind27(c.stage), c.k27);
        EXPECT_EQ(IsStageIndexKind28(c.stage), c.k28);
    }
    // The kind and the walls-and-gates count are bytes of their own.
    CBattleStage& city = world_.Game().battleStages[BattleStages::kCity];
    city.stageByte[2] = 2;
    // The kind is still 3 after byte 2 was written, which agrees with the below-16 row of the city
    // stage above.
    EXPECT_EQ(GetStageIndexKind(BattleStages::kCity), 3);
    EXPECT_EQ(battle_stage_field::GetWallCount(city), 2);
}

TEST_F(BattleRecordsTest, TheDecidedTest) {
    Join(0, W::kCao, 0, 0.0f, 0.0f);
    Join(1, W::kLiu, 1, 0.0f, 0.0f);
    Base().SetTaikyuu(0, 4000);
    Base().SetTaikyuu(1, 4000);
    EXPECT_FALSE(IsCurrentBattleDecided()) << "battle mode does not run";
    // The same battle is undecided before and after this step, but for different reasons: first
    // battle mode is missing, then it runs with both main camps standing and units on both sides.
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    EXPECT_FALSE(IsCurrentBattleDecided());
    Base().SetTaikyuu(1, 0);
    EXPECT_TRUE(IsCurrentBattleDecided()) << "side 1's main camp fell";
    // Side 1's camp is still at 0 here, so the change of stage alone turns the answer back to
    // false.
    UseStage(BattleStages::kKind27);
    EXPECT_FALSE(IsCurrentBattleDecided()) << "kind 27 ignores the main camps";
    Base().butaiId[1].fill(-1);
    EXPECT_TRUE(IsCurrentBattleDecided()) << "side 1 has no unit";
    // Join(0, ...) put its unit in butais[100], so that unit's city has to count as part of the
    // battle.
    EXPECT_TRUE(IsCityInCurrentBattle(world_.Game().butais[100].cityId));
    EXPECT_FALSE(IsCityInCurrentBattle(60));
    // Side 1 still has no unit, so a true answer would remain if the base id were not checked
    // first. With 500 there is no battle base to judge.
    battle_field::SetBattleBaseId(world_.Game().battle, 500);
    EXPECT_FALSE(IsCurrentBattleDecided());
    DestroyWarMode();
}

TEST_F(BattleRecordsTest, GatesOfBattleBases) {
    CGame& game = world_.Game();
    game.battleBases[3].placeId = 365;
    game.battleBases[4].placeId = 380;
    game.battleBases[5].placeId = 12;
    // Place 365 gives gate 5, which fits an offset of 360. By the same offset place 380 would be
    // 20, and it is refused just as place 12 below the offset is.
    EXPECT_EQ(GetBattleBaseGateId(3), 5);
    EXPECT_EQ(GetBattleBaseGateId(4), -1);
    EXPECT_EQ(GetBattleBaseGateId(5), -1);
    EXPECT_EQ(GetBattleBaseGateId(500), -1);
    int side = 0;
    int slot = 0;
    // One flat number covers side and slot: 0-9 are side 0's slots, 10-19 side 1's slots 0-9, and
    // 20-24 side 0's slots 10-14. So 22 is side 0, slot 22 - 10 = 12, and 13 is side 1, slot 3. 25
    // lies one past the end and also serves as the "nothing placed" result below.
    ASSERT_TRUE(SplitSiegeBattleIndex(22, &side, &slot));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(slot, 12);
    ASSERT_TRUE(SplitSiegeBattleIndex(13, &side, &slot));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(slot, 3);
    EXPECT_FALSE(SplitSiegeBattleIndex(25, &side, &slot));
}

TEST_F(BattleRecordsTest, ArmingABattleBase) {
    namespace bbase = battle_base_field;
    CGame& game = world_.Game();
    // A weapon's durability is taken from valueA of its kind. Setting it to 1500 for the kinds
    // checked below fixes what the slots must show after placing.
    for (int k : {22, 26, 27, 28}) game.heikas[static_cast<std::size_t>(k)].valueA = 1500;
    // The city of stage 5 arms slots 10-14 of side 0 with its five weapons.
    UseStage(BattleStages::kCity);
    CCity& city = game.cities[BattleStages::kCity];
    ASSERT_TRUE(city.IsValid());
    // Entry n goes to slot 10 + n: 26 lands in slot 10 and 28 in slot 13. Entry 2 holds 40, which
    // is not accepted as a weapon, and its slot 12 stays at -1 without the later entries moving
    // up.
    city.kindId = {26, 27, 40, 28, 5};
    Join(0, W::kCao, 0, 0.0f, 0.0f);
    Join(1, W::kLiu, 1, 0.0f, 0.0f);
    EXPECT_EQ(PlaceBattleBaseHeiki(kBase, true, -1, false), 25) << "nothing placed for a unit";
    EXPECT_EQ(bbase::GetHeikiKind(Base(), 0, 10), 26);
    EXPECT_EQ(bbase::GetHeikiKind(Base(), 0, 12), -1);
    EXPECT_EQ(bbase::GetHeikiKind(Base(), 0, 13), 28);
    EXPECT_EQ(bbase::GetHeikiDurability(Base(), 0, 10), 1500) << "grade 0: the base durability";
    EXPECT_EQ(bbase::GetHeikiMaxDurability(Base(), 0, 13), 1500);
    // A unit carrying a weapon sets it up in its side's first free slot.
    game.butais[101].heikaId2 = 27;
    // Slots 0-3 are taken by kind 18, while 39 in slots 4-9 counts as free. The search therefore
    // stops at slot 4, and the result is the flat index 10 + 4 = 14.
    for (unsigned n = 0; n < 10; ++n) bbase::SetHeikiKind(Base(), 1, n, n < 4 ? 18 : 39);
    EXPECT_EQ(PlaceBattleBaseHeiki(kBase, false, 101, false), 14) << "slot 4 of side 1";
    EXPECT_EQ(bbase::GetHeikiKind(Base(), 1, 4), 27);
    // 0xFF means that the unit carries nothing. Placing moves the weapon out of the unit, so it
    // cannot be set up twice.
    EXPECT_EQ(game.butais[101].heikaId2, 0xFF);
    // A full side places nothing and keeps the carried kind.
    for (unsigned n = 0; n < 10; ++n) bbase::SetHeikiKind(Base(), 1, n, 18);
    game.butais[101].heikaId2 = 26;
    EXPECT_EQ(PlaceBattleBaseHeiki(kBase, false, 101, false), 25);
    EXPECT_EQ(game.butais[101].heikaId2, 26);
    // A wall ramp of a unit of side 0.
    EXPECT_EQ(PlaceBattleBaseHeiki(kBase, false, 100, true), 0);
    EXPECT_EQ(bbase::GetHeikiKind(Base(), 0, 0), 22);
    EXPECT_EQ(bbase::GetHeikiDurability(Base(), 0, 0), 1500);
    EXPECT_EQ(PlaceBattleBaseHeiki(500, true, 100, false), 25);
}

TEST_F(BattleRecordsTest, OfficersOfABattleUnit) {
    CWarUnit& unit = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CButai& butai = world_.Game().butais[100];
    butai.bushouId = {static_cast<std::int16_t>(W::kCao), static_cast<std::int16_t>(W::kXun), static_cast<std::int16_t>(W::kDian)};
    namespace bb = battle_butai_field;
    // A flag of 255 marks an officer as not present, while 0 and 1 both count as present. Entry 0
    // is the leader, entries 1 and 2 the deputies.
    bb::SetOfficerFlag(*unit.record, 0, 0);
    bb::SetOfficerFlag(*unit.record, 1, 255);
    bb::SetOfficerFlag(*unit.record, 2, 1);
    world_.Officer(W::kCao).ability = {70, 40, 30, 20};
    world_.Officer(W::kXun).ability = {10, 90, 95, 20};
    world_.Officer(W::kDian).ability = {90, 60, 20, 20};
    EXPECT_EQ(GetBattleButaiLeader(unit.record), W::kCao);
    // The deputy index counts present deputies, not entries: kXun in entry 1 is passed over, so
    // index 0 is kDian and index 1 finds nobody.
    EXPECT_EQ(GetBattleButaiDeputy(unit.record, 0), W::kDian) << "the first present deputy";
    EXPECT_EQ(GetBattleButaiDeputy(unit.record, 1), -1);
    EXPECT_EQ(GetBattleButaiBestAbility1(unit.record), 60) << "kXun is not present";
    // Here the leader's 30 beats kDian's 20, and kXun's 95 is left out. The best is sought over
    // the leader and the present deputies together.
    EXPECT_EQ(GetBattleButaiBestAbility2(unit.record), 30);
    // This one is the leader's own value and no maximum: kDian's 90 does not count.
    EXPECT_EQ(GetButaiLeaderAbility0(&butai), 70);
    // Out of range: no unit or no leader gives 0.
    EXPECT_EQ(GetButaiLeaderAbility0(nullptr), 0);
    butai.bushouId[0] = 1300;
    EXPECT_EQ(GetButaiLeaderAbility0(&butai), 0);
    EXPECT_EQ(GetBattleButaiLeader(unit.record), -1);
    EXPECT_EQ(GetBattleButaiLeader(nullptr), -1);
    // The third count and the attachments of kinds 0-6.
    butai.thirdCount = 12000;
    bb::SetAttachment(*unit.record, 0, 2, 300, 7);
    bb::SetAttachment(*unit.record, 1, 7, 500, 8);
    // 12000 of the unit plus 300 of attachment 0, whose kind is 2. The 500 of attachment 1 are
    // left out because kind 7 is past the range.
    EXPECT_EQ(GetBattleButaiTotalCount(unit.record), 12300);
}

TEST_F(BattleRecordsTest, LabelsAndDraws) {
    EXPECT_STREQ(GetBattleLabelText(25), "");
    EXPECT_STREQ(GetBattleLabelText(-1), "");
    EXPECT_STREQ(GetBattleLabelText(0), GetSystemText(637));
    // The labels come from a table and not from an offset: label 0 is text 637, but label 24 is
    // text 1387 and not 661.
    EXPECT_STREQ(GetBattleLabelText(24), GetSystemText(1387));
    battle_field::SetBattleTime(world_.Game().battle, 77);
    EXPECT_EQ(GetWarClock(), 77);
    // The first argument passes through, then come a 1 and the battle clock, then the other four
    // in order. A draw therefore repeats for the same arguments at the same clock and can change
    // when the clock moves.
    EXPECT_EQ(DrawBattleRandom(10, 1, 2, 3, 4), SeededRandom(10, 1, 77, 1, 2, 3, 4));
    for (int k = 0; k < 20; ++k) {
        EXPECT_FALSE(RollBattleChance(0, k, 1, 2));
        EXPECT_TRUE(RollBattleChance(100, k, 1, 2));
    }
    // The battle record still holds time 77, so the 0 comes from the missing war field and not
    // from the stored time.
    SetWarFieldPresent(false);
    EXPECT_EQ(GetWarClock(), 0) << "no battle root";
}

}  // namespace
}  // namespace zorel::test
