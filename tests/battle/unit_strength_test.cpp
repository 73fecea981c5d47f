// A battle unit's values with the tactics acting on it, the amounts that fall due over time and
// the side score of a battle base.
#include "battle/unit_strength.h"

#include <gtest/gtest.h>

#include "battle/side_score.h"
#include "battle/tactic_fields.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

namespace sbf = battle_butai_field;

// Gives the tests one unit at cell (40, 40) and four blank tactics, 40 to 43. A test writes
// parameters into a tactic record and puts the tactic in the unit's slots with Act, so a value
// read from the unit depends on both.
class UnitStrengthTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        unit = &Join(0, W::kCao, 0, CentreX(40), CentreZ(40), 5000);
        for (int id : {40, 41, 42, 43}) {
            // The id has to be set again after Clear, because a slot whose tactic record does not
            // carry a valid id counts as empty.
            CTactics& t = world_.Game().tactics[static_cast<std::size_t>(id)];
            t.Clear();
            t.id = static_cast<std::uint16_t>(id);
        }
    }
    // Tactic id with the attack modifier m (and scaling selector 255: no scaling).
    void Attack(int id, int m) {
        // The modifier is kept in one byte, so -30 is stored as 226. The negative parts expected
        // below hold only if it is read back as a signed value.
        world_.Game().tactics[static_cast<std::size_t>(id)].param[tactic_field::kAttackModifier] = static_cast<std::uint8_t>(m);
    }
    void Act(std::initializer_list<int> tactics) {
        unsigned n = 0;
        // Empty every slot first, so that no tactic of an earlier Act stays behind a shorter list.
        // The list may hold at most sbf::kTactics entries.
        for (unsigned k = 0; k < sbf::kTactics; ++k) sbf::SetTactic(*unit->record, k, -1, 0);
        for (int t : tactics) sbf::SetTactic(*unit->record, n++, t, 0);
    }
    CWarUnit* unit = nullptr;
};

// Effects of one sign never exceed the strongest single one; opposite signs add up.
TEST_F(UnitStrengthTest, TheTacticPartIsTheSumHeldToTheStrongestEffect) {
    Attack(40, 30);
    Attack(41, 30);
    Attack(42, -30);
    Attack(43, -50);
    // For {40, 41} the sum of 60 is held to 30, and for {42, 43} the sum of -80 is held to -50.
    // With {40, 41, 42} the plain sum, 30, already lies within the limits.
    const struct {
        std::initializer_list<int> tactics;
        int part;
    } cases[] = {
        {{}, 0}, {{40, 41}, 30}, {{42, 43}, -50}, {{40, 43}, -20}, {{40, 41, 42}, 30}, {{41, 42, 43}, -50},
    };
    for (const auto& c : cases) {
        Act(c.tactics);
        EXPECT_EQ(GetWarUnitTacticPart(unit->record, kWarValueAttack), c.part);
    }
    world_.Game().tactics[40].param[tactic_field::kScalingSelector] = 1;
    Act({40});
    // Act passes 0 as the last argument, which would leave the factor at 1, so the slot is written
    // again with 50 to make the scaling show.
    sbf::SetTactic(*unit->record, 0, 40, 50);
    EXPECT_EQ(GetWarUnitTacticPart(unit->record, kWarValueAttack), 45) << "30 x (50 / 100 + 1)";
    EXPECT_FLOAT_EQ(GetTacticLevelFactor(40, 3, 50), 1.0f) << "another selector";
}

TEST_F(UnitStrengthTest, TheAttackStaysWithin1And999) {
    world_.Game().butais[100].troops = 5000;
    Attack(40, -100);
    Attack(41, 100);
    Act({40});
    const int lowered = GetWarUnitAttack(unit->record);
    Act({});
    const int plain = GetWarUnitAttack(unit->record);
    // The floor matters when the plain attack is 100 or less: 80 would give -20 and is held at 1.
    EXPECT_EQ(lowered, std::max(plain - 100, 1));
    // Raise several inputs at once to press against the ceiling. Only the bounds are checked, so
    // the test does not depend on the exact formula.
    world_.Game().heikas[0].attr[1] = 250;
    world_.Game().butais[100].thirdCount = 20000;
    Act({41});
    sbf::SetRampage(*unit->record, 1);
    sbf::SetFormationFlag(*unit->record, 1);
    EXPECT_LE(GetWarUnitAttack(unit->record), 999);
    EXPECT_GE(GetWarUnitAttack(unit->record), 1);
    // Without a record the result is 0, below the floor of 1 that a real unit keeps.
    EXPECT_EQ(GetWarUnitAttack(nullptr), 0);
    EXPECT_EQ(GetWarUnitTroopValue(nullptr), 0);
}

TEST_F(UnitStrengthTest, PeriodicAmountsOfConsecutiveWindowsAddUp) {
    int total = 0;
    for (int e = 1; e <= 40; ++e) {
        battle_field::SetBattleTime(world_.Game().battle, e);
        // Each window is one step long and ends at e. Its amount is the difference of two
        // rounded-down totals, 2 then 3 (5 - 2), so the fractions are not lost and 40 windows give
        // exactly 100.
        total += GetPeriodicAmount(1, 100.0f, 40.0f);
    }
    EXPECT_EQ(total, 100);
    battle_field::SetBattleTime(world_.Game().battle, 77);
    // The window runs from 40 to 77 and gives 41 - 21 = 20. Rounding 37 * 7 / 13 directly would
    // give 19.
    EXPECT_EQ(GetPeriodicAmount(37, 7.0f, 13.0f), 77 * 7 / 13 - 40 * 7 / 13);
    EXPECT_EQ(GetPeriodicAmount(5, 100.0f, 0.0f), 0);
    EXPECT_EQ(GetPeriodicAmount(5, 0.0f, 40.0f), 0);
}

TEST_F(UnitStrengthTest, AbilityFactorsAndEffectFlags) {
    world_.Game().tactics[40].param[tactic_field::kScalingSelector] = 1;
    CWarUnit& other = Join(1, W::kLiu, 1, CentreX(60), CentreZ(60));
    EXPECT_FLOAT_EQ(GetTacticAbilityFactor(40, unit, unit), 1.0f);
    world_.Officer(W::kCao).ability[1] = 90;
    world_.Officer(W::kLiu).ability[1] = 60;
    sbf::SetOfficerFlag(*unit->record, 0, 0);  // the leaders are on the field
    sbf::SetOfficerFlag(*other.record, 0, 0);
    EXPECT_FLOAT_EQ(GetTacticAbilityFactor(40, unit, &other), 1.5f) << "a difference of 30 counts as 20";
    EXPECT_FLOAT_EQ(GetTacticAbilityFactor(300, unit, &other), 1.0f);
    world_.Game().tactics[41].param[tactic_field::kFlagA] = 1;
    world_.Game().tactics[42].param[tactic_field::kEffectClass] = 2;
    // Tactic 41 sits in the second slot, so the flag is found only if the search goes past the
    // first. Tactic 42 has its class set but is not acting yet.
    Act({40, 41});
    EXPECT_TRUE(HasEffectFlagA(unit->record));
    EXPECT_FALSE(HasEffectClass2(unit->record));
    Act({42});
    EXPECT_TRUE(HasEffectClass2(unit->record));
    world_.Game().tactics[42].id = 0xFFFF;
    EXPECT_FALSE(HasEffectClass2(unit->record)) << "a slot naming no tactic record is empty";
    EXPECT_FALSE(HasEffectFlagA(nullptr));
}

TEST_F(UnitStrengthTest, TheSideScoreStartsAt7000AndStaysWithinItsRange) {
    EXPECT_EQ(ScoreBattleBaseSide(kBase, 2, -1, -1, -1), 7000) << "a bad side of a valid base";
    EXPECT_EQ(ScoreBattleBaseSide(-1, 0, -1, -1, -1), 7000) << "no base, no unit, no officer";
    CButai& butai = world_.Game().butais[100];
    butai.counter = 0;
    battle_base_field::SetCommanderLost(Base(), 0);
    EXPECT_EQ(ScoreBattleBaseSide(kBase, 0, 100, -1, -1), 2500) << "unfed and leaderless, held at the floor";
    // A counter above 0 lifts the unfed deduction, and passing base -1 below keeps the lost
    // commander of kBase out of the score.
    butai.counter = 30;
    CCity& city = world_.City(butai.cityId);
    city.yariJukuren = 3000;
    world_.Game().heikas[0].attr[0] = 0;
    EXPECT_EQ(ScoreBattleBaseSide(-1, 0, 100, -1, -1), 7000 + 6000 + 3000) << "training and a ruler of class 0";
    // The towns count through the city they share with the unit. Starting from 16000, they must
    // add at least 4000 to reach the ceiling.
    for (std::size_t n = 0; n < 3; ++n) {
        world_.Game().towns[n].cityId = butai.cityId;
        world_.Game().towns[n].scenarioCode = 4;
    }
    world_.Game().townKinds[4].codeA = 4;
    world_.Game().townKinds[4].codeB = 2;
    EXPECT_EQ(ScoreBattleBaseSide(-1, 0, 100, -1, -1), 20000) << "fortified towns, held at the ceiling";
}

}  // namespace
}  // namespace zorel::test
