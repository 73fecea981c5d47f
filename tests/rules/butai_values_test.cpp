// The unit queries and values: combined abilities, strength values, aptitude, battle places and
// the field-battle control mode; and the small record lists and battle helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/call_log_fixture.h"
#include "data/town.h"
#include "battle/tactic_fields.h"
#include "battle/war_mode.h"
#include "command/force_sort_context.h"
#include "march/battlefield.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"
#include "rules/city_lists.h"
#include "rules/record_lists.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// The tests that form a unit clear its records again at their end. The war mode state is kept
// outside the world, so it is reset before and after each test; ControlMode would otherwise leave
// its war field switched on.
class ButaiValuesTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        ResetWarModeState();
        for (const int id : {W::kCao, W::kXun, W::kDian, W::kLiu, W::kGuan, W::kZhang}) {
            world.Officer(id).ability[0] = 50;
            world.Officer(id).condition = 0;
        }
        // Troop kind 0 strikes with 100; kind 1 is of class 0 with 200.
        CHeika& plain = world.Game().heikas[0];
        plain.id = 0;
        plain.attr[1] = 100;
        plain.attr[3] = 40;
        CHeika& cavalry = world.Game().heikas[1];
        cavalry.id = 1;
        cavalry.attr[0] = 0;
        cavalry.attr[1] = 200;
    }
    void TearDown() override {
        ResetWarModeState();
        RulesWorldTest::TearDown();
    }

    CButai& Unit(int id) { return world.Game().butais[static_cast<std::size_t>(id)]; }
    // Army and unit `id` led by the officer, with the deputies standing in the unit too.
    CButai& Form(int id, int leader, std::vector<int> deputies = {}, int troops = 1000) {
        // AddArmy is expected to fill unit `id` as well as army `id`, so its result can be dropped
        // and the unit looked up by the same number.
        static_cast<void>(world.AddArmy(id, leader, troops));
        CButai& unit = Unit(id);
        for (std::size_t n = 0; n < deputies.size(); ++n) {
            // Place 0 is left to the leader, so {kXun, kDian} go to places 1 and 2.
            unit.bushouId[n + 1] = static_cast<std::int16_t>(deputies[n]);
            CBushou& deputy = world.Officer(deputies[n]);
            // A deputy is recorded on both sides: the unit names him, and his own record points
            // back at the unit and gives no city.
            deputy.locationKind = 4;
            deputy.gunzeiOrButaiId = static_cast<std::int16_t>(id);
            deputy.presentCityId = 0xFF;
        }
        return unit;
    }
    // The bond goes through the one record 7, so a second call overwrites the first and a test can
    // have a single bond at a time.
    void Bond(int deputy, int leader, int grade) {
        CKizuna& bond = world.Game().kizunas[7];
        bond.id = 7;
        bond.bondState = 0;
        bond.bondGrade = static_cast<std::uint8_t>(grade);
        world.SetBond(deputy, 0, leader, 7);
    }
};

TEST_F(ButaiValuesTest, CombinedAbilitiesPowersAndAptitude) {
    struct Case {
        std::string name;
        std::vector<int> deputies;
        int deputyAbility;
        int bondGrade;  // -1 none
        int thirdCount;
        int kind;
        int ability0;
        int attack;
    };
    // A fifth of 54 is 10.8, cut to 10, hence 60; the bond adds 10 more for 70. The attack equals
    // the ability while the strike is 100. A third count of 10001 leaves the ability at 50 but
    // lifts the attack to 60. With kind 1 the strike of 200 doubles 50 to 100, and the aptitude
    // adds a tenth, 110.
    const std::vector<Case> cases = {
        // Leader alone: 50; attack (10 x 100 x 50 x 10 / 10000) = 50.
        {"no deputies", {}, 0, -1, 10000, 0, 50, 50},
        {"a deputy of 54 adds a fifth", {W::kXun}, 54, -1, 10000, 0, 60, 60},
        {"a deputy of 54 with a kind-4 bond adds 20", {W::kXun}, 54, 4, 10000, 0, 70, 70},
        {"third count 10001 adds a fifth", {}, 0, -1, 10001, 0, 50, 60},
        // 100 + trunc(20 + 10) + 20.
        {"a leader of 100, a bonded and a plain deputy of 100", {W::kXun, W::kDian}, 100, 4, 10000, 0, 150, 150},
        {"aptitude 1 of class 0 raises the attack", {}, 0, -1, 10000, 1, 50, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deputyAbility == 100) world.Officer(W::kCao).ability[0] = 100;
        CButai& unit = Form(100, W::kCao, c.deputies);
        for (const int d : c.deputies) world.Officer(d).ability[0] = static_cast<std::uint8_t>(c.deputyAbility);
        // The bond goes to the first deputy alone, so in the row with two, kDian counts as the
        // plain one.
        if (c.bondGrade >= 0) Bond(c.deputies.front(), W::kCao, c.bondGrade);
        unit.thirdCount = static_cast<std::uint16_t>(c.thirdCount);
        unit.heikaId = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(GetButaiAbility0(&unit), c.ability0);
        EXPECT_EQ(GetButaiAttackPower(&unit, 0), c.attack);
        world.SetBond(W::kXun, 0, -1, -1);
        world.Officer(W::kCao).ability[0] = 50;
        for (const int d : c.deputies) world.Officer(d).ability[0] = 50;
        // Army and unit are both emptied and the officers moved out of the unit, so Form can reuse
        // number 100 in the next row.
        world.Game().gunzeis[100].Clear();
        unit.Clear();
        world.Officer(W::kCao).locationKind = 0;
        for (const int d : c.deputies) world.Officer(d).locationKind = 0;
    }
}

// The skill is worth one step on top of the leader's own aptitude, with 3 as the ceiling: 2
// becomes 3, and 3 stays 3.
TEST_F(ButaiValuesTest, AptitudeWithTheClassSkillStaysAtThree) {
    CButai& unit = Form(100, W::kGuan);
    unit.heikaId = 1;
    world.Officer(W::kGuan).aptitude[0] = 3;
    EXPECT_EQ(GetButaiLeaderAptitude(&unit), 3);
    world.Officer(W::kGuan).aptitude[0] = 2;
    world.Game().juushinSkills[14].value = 0;
    world.Officer(W::kGuan).juushinSkillId = 14;  // the governor of Xinye, the unit's city
    // The skills are read from lists kept per city; without the rebuild the getter would still see
    // the city without skill 14.
    RebuildCityJuushinSkillLists();
    EXPECT_EQ(GetButaiLeaderAptitude(&unit), 3);
    world.Officer(W::kGuan).aptitude[0] = 3;
    EXPECT_EQ(GetButaiLeaderAptitude(&unit), 3) << "held at 3";
    world.Officer(W::kGuan).aptitude[0] = 9;
    EXPECT_EQ(GetButaiLeaderAptitude(&unit), 0) << "a byte of 4 or more reads as none, plus one is 0";
    // The skill is still in force here, yet it adds nothing when the troop kind has no class to
    // match.
    unit.heikaId = 0;
    EXPECT_EQ(GetButaiLeaderAptitude(&unit), 0) << "a kind without a class";
    world.Officer(W::kGuan).juushinSkillId = 0xFF;
    world.Officer(W::kGuan).locationKind = 0;
    world.Game().gunzeis[100].Clear();
    unit.Clear();
    RebuildCityJuushinSkillLists();
}

TEST_F(ButaiValuesTest, BattlePlacesForceAndFreeRecords) {
    CButai& unit = Form(100, W::kLiu);
    EXPECT_EQ(GetButaiForceId(&unit), W::kShu);
    // With unit 100 taken the search still answers 0, the lowest free number.
    EXPECT_EQ(FindFreeButai(), 0);
    EXPECT_FALSE(IsButaiFree(&unit));
    std::vector<CButai*> list;
    EXPECT_EQ(ListCityButai(&list, &world.City(W::kXinye)), 1);
    EXPECT_EQ(ListCityButai(&list, &world.City(W::kXuchang)), 0);
    // Listed in bases 7 and 3: the lower one, side 1 slot 4.
    world.Game().battleBases[7].butaiId[0][2] = 100;
    world.Game().battleBases[3].butaiId[1][4] = 100;
    int side = -1;
    int slot = -1;
    EXPECT_EQ(FindButaiBattle(100, &side, &slot), 3);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(slot, 4);
    // A unit in no base gives -1 and also overwrites the side left at 1 by the call before.
    EXPECT_EQ(FindButaiBattle(1000, &side, &slot), -1);
    EXPECT_EQ(side, -1);
    EXPECT_FALSE(IsPlayerInBattleBase(3));
    world.SetPlayer(W::kLiu);
    EXPECT_TRUE(IsPlayerInBattleBase(3));
    // The player is still the unit's leader here, so the false comes from the base number.
    EXPECT_FALSE(IsPlayerInBattleBase(500));
    EXPECT_TRUE(IsBushouInGunzeiOfButaiById(100, W::kLiu));
    EXPECT_FALSE(IsOtherButaiInBattleWithTroops(&world.Game().battleBases[3], 100));
    world.Game().battleBases[7].Clear();
    world.Game().battleBases[3].Clear();
    world.Officer(W::kLiu).locationKind = 0;
    world.Game().gunzeis[100].Clear();
    unit.Clear();
}

TEST_F(ButaiValuesTest, ControlMode) {
    CButai& own = Form(100, W::kGuan);
    CButai& other = Form(101, W::kZhang);
    world.SetPlayer(W::kGuan);
    CBattleBase& base = world.Game().battleBases[0];
    base.butaiId[0][0] = 100;
    base.butaiId[0][1] = 101;
    EXPECT_EQ(GetButaiControlMode(&other), 0) << "no battle unit stands for it";
    // Record 0 stands for unit 101, and the mode is read through it; before a record carries the
    // unit's number the answer is 0.
    world.Game().battleButais[0].butaiId = 101;
    SetWarFieldPresent(true);
    // A tactic that holds the unit where it stands: one of the two that take the unit from its
    // controller.
    constexpr int kHoldingTactic = 40;
    world.Game().tactics[kHoldingTactic].param[tactic_field::kHoldsUnit] = 1;
    struct Case {
        const char* name;
        int sideLeader;
        int control;
        int hold;
        bool special;
        int expected;
    };
    // The player as side leader gets 2 even with control byte 0. Under another leader the byte
    // decides, and a move lock or a holding tactic overrides it; those two rows use byte 2 so that
    // their 0 does not come from the byte.
    const Case cases[] = {
        {"the player leads the side", W::kGuan, 0, 0, false, 2},
        {"another leads: control byte 0", W::kZhang, 0, 0, false, 0},
        {"another leads: control byte 1", W::kZhang, 1, 0, false, 2},
        {"another leads: control byte 2 but held", W::kZhang, 2, 1, false, 0},
        {"another leads: a special tactic", W::kZhang, 2, 0, true, 0},
        {"no side leader: the force's top leader, the player's governor, commands", -1, 0, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base.commanderId[0] = static_cast<std::int16_t>(c.sideLeader);
        CBattleButai& record = world.Game().battleButais[0];
        // The record is reused from row to row, so all three fields are written each time; tactic
        // -1 takes away the holding tactic set by the row before.
        battle_butai_field::SetControl(record, c.control);
        battle_butai_field::SetMoveLock(record, c.hold);
        battle_butai_field::SetTactic(record, 3, c.special ? kHoldingTactic : -1, 1);
        EXPECT_EQ(GetButaiControlMode(&other), c.expected);
    }
    world.Game().battleButais[1].butaiId = 100;
    EXPECT_EQ(GetButaiControlMode(&own), 2) << "the player's own unit";
    world.Game().tactics[kHoldingTactic].param[tactic_field::kHoldsUnit] = 0;
    world.Game().battleButais[0].Clear();
    world.Game().battleButais[1].Clear();
    base.Clear();
    for (const int id : {W::kGuan, W::kZhang}) world.Officer(id).locationKind = 0;
    world.Game().gunzeis[100].Clear();
    world.Game().gunzeis[101].Clear();
    own.Clear();
    other.Clear();
}

TEST_F(ButaiValuesTest, TacticsAndSkills) {
    CButai& unit = Form(100, W::kCao);
    world.Game().tactics[11].tacticCost = 230;
    world.Game().tactics[30].tacticCost = 40;
    world.Game().tactics[30].codeA = 1;
    world.Officer(W::kCao).auxId = 30;
    std::vector<const CTactics*> list;
    // From auxId 30 the getter makes two different lists: the flag true gives tactic 250, false
    // gives tactic 30 itself.
    EXPECT_EQ(ListButaiTactics(&unit, &list, true), 1);
    EXPECT_EQ(list.front(), &world.Game().tactics[250]);
    EXPECT_EQ(ListButaiTactics(&unit, &list, false), 1);
    EXPECT_EQ(list.front(), &world.Game().tactics[30]);
    world.Officer(W::kCao).aptitude[0] = 0;
    // 255 lies above the cap of 200, so it cannot be mistaken for a cost; below, 230 is cut to 200
    // and 40 stays as it is.
    EXPECT_EQ(GetButaiTacticValue(&unit, 11), 255) << "no aptitude for class 0";
    world.Officer(W::kCao).aptitude[0] = 2;
    EXPECT_EQ(GetButaiTacticValue(&unit, 11), 200) << "capped";
    EXPECT_EQ(GetButaiTacticValue(&unit, 30), 40);
    world.Officer(W::kCao).auxId = -1;
    EXPECT_EQ(ListButaiTactics(&unit, &list, true), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(GetButaiSkillValue(&unit, 30), 0);
    world.Officer(W::kCao).locationKind = 0;
    world.Game().gunzeis[100].Clear();
    unit.Clear();
}

bool NoOfficer(const CBushou*) { return false; }

TEST_F(ButaiValuesTest, RecordListsAndSmallHelpers) {
    std::vector<CBushou*> officers;
    EXPECT_EQ(ListBushouIf(&officers, nullptr), CBushou::kCount);
    // The list still holds the officers from the call above, so the refusing predicate also shows
    // that old entries are cleared.
    EXPECT_EQ(ListBushouIf(&officers, &NoOfficer), 0);
    EXPECT_TRUE(officers.empty());

    std::vector<CCity*> cities;
    SetContextForceId(W::kWei);
    EXPECT_EQ(ListContextForceCities(&cities), 3);
    EXPECT_EQ(cities.front()->id, W::kXuchang);
    SetContextForceId(-1);
    EXPECT_EQ(ListContextForceCities(&cities), 0);
    // Only towns whose flag byte is still 0 pass the town test, in id order.
    std::vector<CTown*> towns;
    for (CTown& town : world.Game().towns) town.townCode = 1;
    // Town 5 is marked before town 2, yet they come back as 2, 5; 0xFF is refused just like 1.
    world.Game().towns[5].townCode = 0;
    world.Game().towns[2].townCode = 0;
    world.Game().towns[7].townCode = 0xFF;
    EXPECT_EQ(ListTownsForContext(&towns), 2);
    ASSERT_EQ(towns.size(), 2u);
    EXPECT_EQ(towns[0], &world.Game().towns[2]);
    EXPECT_EQ(towns[1], &world.Game().towns[5]);

    CBattleBase base;
    struct Stage {
        int stage;
        int expected;
    };
    // The values sit on the edges of the ranges: 0 and 59 give 1; 78, 80 and 85 give 2; 60, 70, 86
    // and 89 give 0; 90 and 255 have no class, -1.
    for (const Stage s : {Stage{255, -1}, Stage{90, -1}, Stage{80, 2}, Stage{70, 0}, Stage{0, 1}, Stage{59, 1},
                          Stage{60, 0}, Stage{78, 2}, Stage{85, 2}, Stage{86, 0}, Stage{89, 0}}) {
        battle_base_field::SetStageId(base, s.stage);
        EXPECT_EQ(GetBattleStageClass(&base), s.expected) << "stage " << s.stage;
    }
    EXPECT_EQ(GetBattleStageClass(nullptr), -1);

    // The third member picks the slot: 0 is empty text, 1 holds a letter, and 3 is one past the
    // last slot and reads as no text.
    std::array<std::array<char, 64>, 3> slots{};
    slots[1][0] = 'a';
    EXPECT_FALSE(HasCurrentTipText({slots.data(), slots.size(), 0}));
    EXPECT_TRUE(HasCurrentTipText({slots.data(), slots.size(), 1}));
    EXPECT_FALSE(HasCurrentTipText({slots.data(), slots.size(), 3}));
    // Non-zero start values show that the reset writes each field, the zeros too.
    SPolicyDialogParam param{{1, 2, 3, 4, 5, 6}};
    ResetPolicyDialogParam(&param);
    EXPECT_EQ(param.fields, (std::array<std::int32_t, 6>{-1, -1, -1, -1, 0, 0}));
    SPolicyDialogParamShort shortParam{{1, 2, 3, 4, 5}};
    ResetPolicyDialogParamShort(&shortParam);
    EXPECT_EQ(shortParam.fields, (std::array<std::int32_t, 5>{-1, -1, -1, -1, 0}));

    StartCallLog();
    ProcessBushouNinmujou(W::kZhang);
    EXPECT_TRUE(zorel::test::TakeLetterChecks().empty());
    world.GiveLetter(40, 3, {W::kZhang});
    ProcessBushouNinmujou(W::kZhang);
    // Taking the log empties it, so the last check sees just what the call with 1300 added.
    EXPECT_EQ(zorel::test::TakeLetterChecks(), std::vector<int>{40});
    ProcessBushouNinmujou(1300);
    EXPECT_TRUE(zorel::test::TakeLetterChecks().empty());
    StopCallLog();
}

}  // namespace
}  // namespace zorel::test
